// How the selection model tells the element entities of its changes: only the entities that
// enter or leave the selected entities are signalled, an entity asked right after a change
// answers the new state without a frame, the frame brings every entity's selected state in
// line also when the change came from the camera or the storey, an entity deleted while
// selected is never signalled again, and a replaced selection tool lets go of the entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/InactiveTool.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/ToolManager.h"
#include "Utilities/IProperty.h"

namespace {

using velmora_test::elementRecord;
using velmora_test::runRecord;
using velmora_test::Selections;
using Entities = std::vector<core::ElementEntity*>;

// The selected bit as the entity's last update left it, read without asking the tools.
bool selectedBit(core::ElementEntity* entity) {
    return (entity->state.mutableValue() & core::Entity::eStateSelected) != 0;
}

bool holds(const Entities& entities, core::ElementEntity* entity) {
    return std::find(entities.begin(), entities.end(), entity) != entities.end();
}

// A room, a free wall path of two pieces and two sofas, each entity asked once.
class SelectionSignals : public velmora_test::SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        room = square(0.0f, 0.0f);
        nodes = path({{5.0f, 0.0f}, {7.0f, 0.0f}, {9.0f, 0.0f}});
        sofa = sofaAt(1.5f, 1.5f);
        other = sofaAt(6.0f, 4.0f);
        frame();
        core::StoreyNode& node = *site().currentStoreyNode();
        all = node.entities();
        for (core::WallEntity* entity : node.wallEntities.get()) all.push_back(entity);
        for (core::ControlPointEntity* entity : node.controlPointEntities.get()) all.push_back(entity);
        // The wall entities are registered ones too.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        for (core::ElementEntity* entity : all) {
            ASSERT_FALSE(entity->isSelected());
            signals[entity] = entity->selectionSignal.mutableValue();
        }
    }

    // The entities whose signal moved since the last call.
    Entities signalled() {
        Entities moved;
        for (core::ElementEntity* entity : all) {
            const std::uint32_t now = entity->selectionSignal.mutableValue();
            if (now != signals[entity]) moved.push_back(entity);
            signals[entity] = now;
        }
        return moved;
    }

    arch::Room* room = nullptr;
    std::vector<arch::Node*> nodes;
    arch::Object* sofa = nullptr;
    arch::Object* other = nullptr;
    Entities all;
    std::map<core::ElementEntity*, std::uint32_t> signals;
};

TEST_F(SelectionSignals, AChangeReachesOnlyTheEntitiesEnteringOrLeaving) {
    core::ElementEntity* firstPiece = entityOf(chunkFrom(nodes[0]));
    core::ElementEntity* secondPiece = entityOf(chunkFrom(nodes[1]));
    ASSERT_GT(all.size(), 12u) << "the room, its walls and slabs, the pieces, the sofas, the points";
    struct Step {
        const char* name;
        std::function<void()> apply;
        Entities changed;
    };
    const Step steps[] = {
        {"a sofa", [&] { model().select(entityOf(sofa), true); }, {entityOf(sofa)}},
        {"the room added", [&] { model().select(entityOf(room), false); }, {entityOf(room)}},
        {"a run over both pieces added",
         [&] {
             model().setSelections({elementRecord(sofa), elementRecord(room), runRecord(nodes[0], nodes[2])});
         },
         {firstPiece, secondPiece}},
        {"the same sofa twice", [&] { model().select(entityOf(sofa), false); }, {}},
        {"the other sofa in place of all",
         [&] { model().select(entityOf(other), true); },
         {entityOf(sofa), entityOf(room), firstPiece, secondPiece, entityOf(other)}},
        {"cleared", [&] { model().clearSelection(); }, {entityOf(other)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        model().syncSignals();
        Entities moved = signalled();
        Entities expected = step.changed;
        std::sort(moved.begin(), moved.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(moved, expected);
        std::size_t marked = 0;
        for (core::ElementEntity* entity : all)
            if (entity->selectedDirty.state() != utilities::IProperty::State::Clean) ++marked;
        EXPECT_EQ(marked, expected.size()) << "only the signalled entities ask again";
        frame();
        const Entities& selected = model().getElementEntitySelections();
        for (core::ElementEntity* entity : all) EXPECT_EQ(selectedBit(entity), holds(selected, entity));
    }
}

TEST_F(SelectionSignals, AnEntityAskedRightAfterAChangeAnswersIt) {
    // No frame and no sync between a change and the question: isSelected brings the
    // signals in line itself, also inside a command group and through undo and redo.
    model().select(entityOf(sofa), true);
    EXPECT_TRUE(entityOf(sofa)->isSelected());
    EXPECT_FALSE(entityOf(other)->isSelected());
    model().select(entityOf(other), true);
    EXPECT_FALSE(entityOf(sofa)->isSelected()) << "left";
    EXPECT_TRUE(entityOf(other)->isSelected()) << "entered";

    host->beginCommandGroup("SelectionSignalsTest::select", false);
    model().setSelections({elementRecord(room)});
    host->endCommandGroup();
    EXPECT_TRUE(entityOf(room)->isSelected());
    EXPECT_FALSE(entityOf(other)->isSelected());
    host->history.undo();
    EXPECT_FALSE(entityOf(room)->isSelected()) << "undone";
    EXPECT_TRUE(entityOf(other)->isSelected());
    host->history.redo();
    EXPECT_TRUE(entityOf(room)->isSelected()) << "redone";
    EXPECT_FALSE(entityOf(other)->isSelected());
}

TEST_F(SelectionSignals, TheViewTheStoreyAndAHiddenWallChangeTheAnswer) {
    core::ElementEntity* firstPiece = entityOf(chunkFrom(nodes[0]));
    core::ElementEntity* secondPiece = entityOf(chunkFrom(nodes[1]));
    model().setSelections({elementRecord(room), runRecord(nodes[0], nodes[2]), elementRecord(sofa)});
    frame();
    const Entities held{entityOf(room), firstPiece, secondPiece, entityOf(sofa)};
    for (core::ElementEntity* entity : held) ASSERT_TRUE(selectedBit(entity));

    // The records stay; only what the list depends on besides them changes. The frame
    // alone (nobody asks an entity) brings the selected bits in line.
    cameraManager->cameraState.set(1);
    cameraManager->perspectiveCameraState.set(2);
    frame();
    for (core::ElementEntity* entity : held)
        EXPECT_EQ(selectedBit(entity), entity == entityOf(sofa)) << "the visit view shows only the objects";
    cameraManager->cameraState.set(0);
    cameraManager->perspectiveCameraState.set(1);
    frame();
    for (core::ElementEntity* entity : held) EXPECT_TRUE(selectedBit(entity)) << "back in the plan view";

    firstPiece->setVisible(false);
    EXPECT_FALSE(firstPiece->isSelected()) << "a hidden piece along a selected run";
    EXPECT_TRUE(secondPiece->isSelected());
    firstPiece->setVisible(true);
    EXPECT_TRUE(firstPiece->isSelected());

    arch::Storey* first = &storey();
    site().architecture()->createStorey();
    frame();
    for (core::ElementEntity* entity : held) {
        // Elements are looked up in the whole building, runs in the current storey only.
        const bool element = entity == entityOf(room) || entity == entityOf(sofa);
        EXPECT_EQ(entity->isSelected(), element);
        EXPECT_EQ(selectedBit(entity), element);
    }
    // The building keeps only its current storey.
    site().architecture()->destroyStorey(first);
}

TEST_F(SelectionSignals, AnEntityDeletedWhileSelectedIsNeverSignalledAgain) {
    // Both sofas selected and told; one is deleted with its entity, then the selection
    // changes: the change is told without reaching the deleted entity (the sanitizer build
    // sees any such touch), and undo brings a new entity that is told it is selected.
    model().setSelections({elementRecord(sofa), elementRecord(other)});
    frame();
    ASSERT_TRUE(selectedBit(entityOf(sofa)));
    const arch::Id id = sofa->id();

    host->beginCommandGroup("SelectionSignalsTest::destroy", false);
    storey().destroyObject(sofa);
    host->endCommandGroup();
    frame();
    EXPECT_EQ(model().getSelections(), Selections{elementRecord(other)});
    model().clearSelection();
    frame();
    EXPECT_FALSE(selectedBit(entityOf(other)));
    model().setSelections({elementRecord(other)});
    frame();
    EXPECT_TRUE(selectedBit(entityOf(other)));

    host->history.undo();
    frame();
    auto* back = dynamic_cast<arch::Object*>(site().architecture()->findElement(id));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(entityOf(back), nullptr);
    EXPECT_TRUE(entityOf(back)->isSelected()) << "the record came back with the sofa";
    EXPECT_TRUE(selectedBit(entityOf(back)));
}

TEST_F(SelectionSignals, AReplacedSelectionToolLetsGoOfTheEntitiesItTold) {
    model().setSelections({elementRecord(sofa), elementRecord(other)});
    frame();
    ASSERT_TRUE(entityOf(other)->isSelected());

    std::unique_ptr<core::Tool> original =
        toolManager->replaceTool(1, std::make_unique<core::InactiveTool>(context));
    EXPECT_FALSE(entityOf(other)->isSelected()) << "without a selection tool nothing is selected";
    frame();
    EXPECT_FALSE(selectedBit(entityOf(other)));
    // The entity goes while the handed-back model is told of no deletion.
    host->beginCommandGroup("SelectionSignalsTest::destroy", false);
    storey().destroyObject(sofa);
    host->endCommandGroup();
    frame();

    toolManager->replaceTool(1, std::move(original));
    EXPECT_TRUE(entityOf(other)->isSelected()) << "the restored model tells its selection anew";
    frame();
    EXPECT_TRUE(selectedBit(entityOf(other)));
    model().clearSelection();
    frame();
    EXPECT_FALSE(selectedBit(entityOf(other)));
}

} // namespace
