// Selection changes recorded in the open command group: undone and redone with the edits of
// the gesture, one command per change, none for an unchanged list, none outside a group,
// and the old list set before the children are undone, the new one after they are redone.
#include "Core/Scene/SetSelectionsCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using velmora_test::elementRecord;
using velmora_test::runRecord;
using velmora_test::Selections;

// Records the selection it finds each time it is undone or redone.
class WitnessCommand : public utilities::UndoCommand {
public:
    WitnessCommand(core::SelectionModel& model, std::vector<Selections>& undone,
                   std::vector<Selections>& redone)
        : mModel(model), mUndone(undone), mRedone(redone) {}
    // Stores a copy of the list as it stands at this moment, so later changes to the model do not
    // alter what was seen.
    void undo() override { mUndone.push_back(mModel.getSelections()); }
    void redo() override { mRedone.push_back(mModel.getSelections()); }

private:
    core::SelectionModel& mModel;
    std::vector<Selections>& mUndone;
    std::vector<Selections>& mRedone;
};

class SetSelectionsCommand : public velmora_test::SelectionHarness {
protected:
    // The commands of the last top-level group of the history that record selections.
    std::vector<core::SetSelectionsCommand*> selectionCommandsOfLastGroup() {
        // Looks only at the direct children of the last history entry, which must exist and be a
        // group: call it after endCommandGroup has closed a gesture that recorded something.
        // Commands of other kinds, such as the node move, are passed over.
        std::vector<core::SetSelectionsCommand*> found;
        auto* group = dynamic_cast<utilities::UndoCommandGroup*>(host->history.children().back().get());
        for (const std::unique_ptr<utilities::UndoCommand>& child : group->children())
            if (auto* command = dynamic_cast<core::SetSelectionsCommand*>(child.get()))
                found.push_back(command);
        return found;
    }
};

TEST_F(SetSelectionsCommand, UndoSetsTheOldListBeforeItsChildrenAndRedoTheNewOneAfterThem) {
    arch::Object* a = sofaAt(1.0f, 1.0f);
    arch::Object* b = sofaAt(4.0f, 1.0f);
    const Selections before{elementRecord(a)};
    const Selections after{elementRecord(b), elementRecord(a)};
    // The model starts on the old list although the command is built as if the change to the new
    // one had been made; the command is put together by hand so that a witness can be pushed as
    // its child.
    model().setSelections(before);
    core::SetSelectionsCommand command(model(), before, after);
    EXPECT_EQ(command.typeCode(), -1);
    std::vector<Selections> undone;
    std::vector<Selections> redone;
    // Pushing runs the child's redo once, while the model still holds the old list. That is the
    // first of the two entries in redone; the second comes from command.redo(), which redoes the
    // children before it sets the new list.
    command.push(std::make_unique<WitnessCommand>(model(), undone, redone));
    command.undo();
    command.redo();
    EXPECT_EQ(undone, std::vector<Selections>{before})
        << "the old list is in place when the children are undone";
    EXPECT_EQ(redone, (std::vector<Selections>{before, before})) << "the new list comes after the children";
    EXPECT_EQ(model().getSelections(), after);
}

TEST_F(SetSelectionsCommand, AGesturesSelectionChangesAreUndoneAndRedoneWithItsEdits) {
    arch::Node* moved = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}})[1];
    arch::Object* a = sofaAt(1.0f, 3.0f);
    arch::Object* b = sofaAt(4.0f, 3.0f);
    arch::Object* c = sofaAt(7.0f, 3.0f);
    const Selections before{elementRecord(a), elementRecord(b)};
    model().setSelections(before);
    const std::size_t steps = host->history.children().size();
    EXPECT_EQ(model().getSelections(), before);

    host->beginCommandGroup("SetSelectionsCommandTest::gesture", false);
    // With false the new record joins the list at its front: [a, b] becomes [c, a, b], and the
    // unselect below leaves [c, b].
    model().select(entityOf(c), false);
    // An edit of the plan placed between the two selection changes, so that the group holds
    // commands of both kinds and undo has to bring back both.
    moved->setPosition({2.0f, 1.0f});
    model().unselect(entityOf(a));
    host->endCommandGroup();
    const Selections after{elementRecord(c), elementRecord(b)};
    EXPECT_EQ(model().getSelections(), after);
    // The whole gesture is one history entry, so a single undo takes back both selection changes
    // and the move.
    ASSERT_EQ(host->history.children().size(), steps + 1);
    EXPECT_EQ(selectionCommandsOfLastGroup().size(), 2u) << "each change is its own command";

    host->history.undo();
    EXPECT_EQ(model().getSelections(), before) << "the selection from before the gesture, in its order";
    EXPECT_EQ(moved->position(), (math::Vector2<float>{2.0f, 0.0f}));
    host->history.redo();
    EXPECT_EQ(model().getSelections(), after) << "the selection the gesture left";
    EXPECT_EQ(moved->position(), (math::Vector2<float>{2.0f, 1.0f}));

    // Replacing inside a gesture clears first: two steps again, undone together.
    host->beginCommandGroup("SetSelectionsCommandTest::replace", false);
    model().select(entityOf(a), true);
    host->endCommandGroup();
    EXPECT_EQ(model().getSelections(), Selections{elementRecord(a)});
    // From [c, b] the list goes to [] and then to [a], one command each; the undo runs back
    // through both and ends on [c, b].
    EXPECT_EQ(selectionCommandsOfLastGroup().size(), 2u);
    host->history.undo();
    EXPECT_EQ(model().getSelections(), after);
}

TEST_F(SetSelectionsCommand, AnUnchangedListRecordsNothing) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 4.0f}, {1.0f, 4.0f}, {2.0f, 4.0f}});
    arch::Object* a = sofaAt(1.0f, 1.0f);
    arch::Object* b = sofaAt(4.0f, 1.0f);
    model().setSelections({elementRecord(a)});
    host->beginCommandGroup("SetSelectionsCommandTest::same", false);
    model().setSelections({elementRecord(a)});
    // b was never selected and no run of the node list is, so neither the destroyed element nor
    // the split has a record to change.
    model().elementDestroyed(b);
    model().nodeListSplit(nodes[0]->nodeList(), nodes[1], nodes[2]);
    ASSERT_EQ(host->openGroups().size(), 1u);
    EXPECT_TRUE(host->openGroups().front()->children().empty());
    host->cancelCommandGroup();
    EXPECT_EQ(model().getSelections(), Selections{elementRecord(a)});
}

TEST_F(SetSelectionsCommand, AnUndoThatFindsTheOldListInPlaceTellsNobody) {
    arch::Object* a = sofaAt(1.0f, 1.0f);
    arch::Object* b = sofaAt(4.0f, 1.0f);
    const Selections before{elementRecord(a)};
    model().setSelections(before);
    host->beginCommandGroup("SetSelectionsCommandTest::change", false);
    model().setSelections({elementRecord(b)});
    host->endCommandGroup();
    // Puts the old list back without the history knowing, so the undo that follows finds nothing
    // to change.
    model().setSelectionsWithoutCommand(before);

    velmora_test::SelectionReader reader(model());
    reader.value.get();
    const int runs = reader.runs;
    host->history.undo();
    reader.value.get();
    EXPECT_EQ(reader.runs, runs);
    EXPECT_EQ(model().getSelections(), before);
    // Here the model goes from [a] to [b], a real change, so the reader's binding runs once more.
    host->history.redo();
    reader.value.get();
    EXPECT_EQ(reader.runs, runs + 1) << "the redo changes the list";
}

TEST_F(SetSelectionsCommand, OutsideAGroupAChangeIsNotUndoable) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 4.0f}, {2.0f, 4.0f}});
    arch::Object* a = sofaAt(1.0f, 1.0f);
    const std::size_t steps = host->history.children().size();
    const int index = host->history.index();
    model().select(entityOf(a), false);
    model().selectSegment(nodes[0], false);
    model().unselect(entityOf(a));
    model().clearSelection();
    model().setSelections({runRecord(nodes[0], nodes[1])});
    // Shows that the changes did reach the model, so the untouched history below is not the result
    // of calls that did nothing.
    EXPECT_EQ(model().getSelections(), Selections{runRecord(nodes[0], nodes[1])});
    EXPECT_EQ(host->history.children().size(), steps);
    EXPECT_EQ(host->history.index(), index);
}

} // namespace
