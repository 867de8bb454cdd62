// The selection tool's state: the multi-selection setting clears the selection on every
// call, reset clears it unless a deletion runs and lets go of the pressed sub-entity, and
// the pressed entity follows the pressed sub-entity through its two computed properties.
#include "Core/Tools/SelectionTool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/ToolManager.h"

namespace {

using velmora_test::elementRecord;
using velmora_test::Selections;

class SelectionTool : public velmora_test::SelectionHarness {
protected:
    core::SelectionTool& tool() { return *toolManager->selectionTool(); }
};

// Counts the runs of a binding that reads the tool's pressed entity.
class PressedReader : public utilities::PropertyOwner {
public:
    explicit PressedReader(core::SelectionTool& tool) : tool(tool) {}
    // Runs again only when the property is read after the pressed entity changed, so the run count
    // shows whether the tool reported a change.
    std::uint32_t binding() {
        ++runs;
        seen = tool.pressedEntity();
        return value.nextCount();
    }
    core::SelectionTool& tool;
    core::Entity* seen = nullptr;
    int runs = 0;
    utilities::Property<std::uint32_t, PressedReader, &PressedReader::binding, &PressedReader::emptySlot>
        value{this};
};

TEST_F(SelectionTool, TheMultiSelectionSettingClearsTheSelectionOnEveryCall) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    EXPECT_FALSE(tool().isMultiSelection());
    // The second true repeats the setting already in force, which shows that the clearing hangs on
    // the call and not on a change of value. The list and the tap history are filled again in each
    // pass, or the later passes would find them empty anyway.
    for (bool setting : {true, true, false}) {
        model().setSelections({elementRecord(sofa)});
        tool().tapHistory.push_back(entityOf(sofa));
        tool().setMultiSelection(setting);
        EXPECT_EQ(tool().isMultiSelection(), setting);
        EXPECT_TRUE(model().getSelections().empty());
        EXPECT_TRUE(tool().tapHistory.empty());
    }
}

TEST_F(SelectionTool, ResetKeepsTheSelectionOnlyWhileItIsBeingDeleted) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    // Takes the first sub-entity of the map, so the sofa's entity must have at least one; which
    // one it is does not matter here.
    core::SubEntity* part = entityOf(sofa)->subEntities().begin()->second;
    for (bool destroying : {true, false}) {
        SCOPED_TRACE(destroying ? "deleting" : "idle");
        model().setSelections({elementRecord(sofa)});
        // Set again in each pass, because reset lets go of it whether or not a deletion runs; only
        // the selection depends on the flag.
        tool().pressedSubEntity.set(part);
        tool().destroying = destroying;
        tool().reset();
        EXPECT_EQ(model().getSelections(), destroying ? Selections{elementRecord(sofa)} : Selections{});
        EXPECT_EQ(tool().pressedSubEntity.get(), nullptr);
        EXPECT_EQ(tool().pressedEntity(), nullptr);
    }
    tool().destroying = false;
    // Requesting the selection tool while it is current resets it too.
    model().setSelections({elementRecord(sofa)});
    // Tool 1 is the selection tool and already current, so no tool change takes place; the emptied
    // list comes from the reset that the request makes on the current tool.
    toolManager->requestTool(1);
    EXPECT_TRUE(model().getSelections().empty());
}

TEST_F(SelectionTool, ThePressedEntityFollowsThePressedSubEntity) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    arch::Object* other = sofaAt(4.0f, 1.0f);
    core::SubEntity* part = entityOf(sofa)->subEntities().begin()->second;
    core::SubEntity* otherPart = entityOf(other)->subEntities().begin()->second;
    PressedReader reader(tool());
    // The first read runs the binding once, with nothing pressed, and ties it to the pressed
    // entity; without it the later counts would be one lower.
    reader.value.get();
    EXPECT_EQ(reader.seen, nullptr);

    tool().pressedSubEntity.set(part);
    reader.value.get();
    EXPECT_EQ(reader.seen, entityOf(sofa));
    EXPECT_EQ(reader.runs, 2);
    EXPECT_EQ(core::EntityTools::getInstance()->pressedEntity(), entityOf(sofa)) << "what the entities read";

    tool().pressedSubEntity.set(part);
    reader.value.get();
    EXPECT_EQ(reader.runs, 2) << "the same sub-entity again changes nothing";

    tool().pressedSubEntity.set(otherPart);
    reader.value.get();
    EXPECT_EQ(reader.seen, entityOf(other));
    tool().pressedSubEntity.set(nullptr);
    reader.value.get();
    EXPECT_EQ(reader.seen, nullptr);
    // Four runs: the first read, part, otherPart and null. Setting part a second time added none.
    EXPECT_EQ(reader.runs, 4);
}

} // namespace
