// The selection model over a real scene: walls selected as runs of wall-path segments,
// elements as element records, the selected entities derived from the records (and what the
// 3D visit view leaves out), the answers derived from the runs, removals and node-list splits
// told by the storey, and the laziness of the derived entities.
#include "Core/Tools/SelectionModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using velmora_test::elementRecord;
using velmora_test::runRecord;
using velmora_test::Selections;
using Entities = std::vector<core::ElementEntity*>;

// Each test builds a small plan out of node paths, square rooms and sofas, feeds the model either
// entities or ready-made records, and compares the whole record list, so order and duplicates
// count as much as content. Walls are named by the node their segment starts at: the harness finds
// the piece from that node, then the entity of the piece. The first tests cover selecting,
// unselecting and clearing. The later ones hold the records fixed or let the storey change them,
// and check what is derived from them: entities under a camera state, node lists, control points.
// Entities are re-read after each change because they are computed from the records on demand.
class SelectionModel : public velmora_test::SelectionHarness {};

// With false as second argument select adds to what is held, with true it replaces it. A wall run
// already held is not added again, which sets walls apart from elements and from selectSegment,
// where a repeat gives a second record.
TEST_F(SelectionModel, AWallIsSelectedAsTheRunsOfItsPiecesEachOnce) {
    const std::vector<arch::Node*> free = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Wall* wall = chunkFrom(free[0]);
    ASSERT_NE(wall, nullptr);
    std::vector<arch::Wall*> pieces;
    wall->copyAllWallChunks(pieces);
    // One piece here means the single record below cannot come from merging several pieces. The
    // room wall further down covers that case.
    ASSERT_EQ(pieces.size(), 1u);

    model().select(entityOf(wall), false);
    EXPECT_EQ(model().getSelections(), Selections{runRecord(free[0], free[1])});
    model().select(entityOf(wall), false);
    EXPECT_EQ(model().getSelections(), Selections{runRecord(free[0], free[1])})
        << "selected again: nothing added";

    // A room's wall carries a slab over its piece; both stand along the same segment.
    const std::vector<arch::Node*> contour = nodesOf(square(0.0f, 2.0f)->contour());
    arch::Wall* roomWall = chunkFrom(contour[0]);
    ASSERT_NE(roomWall, nullptr);
    roomWall->copyAllWallChunks(pieces);
    ASSERT_GT(pieces.size(), 1u) << "a slab stands over the room's wall";
    // The pieces of this wall share one start and one end node, so they collapse into a single
    // run, added behind the free wall's run that is still held.
    model().select(entityOf(roomWall), false);
    EXPECT_EQ(model().getSelections(),
              (Selections{runRecord(free[0], free[1]), runRecord(contour[0], contour[1])}));
    // True drops both held runs first, so one record remains although the same run was already in
    // the list.
    model().select(entityOf(slabFrom(contour[0], true)), true);
    EXPECT_EQ(model().getSelections(), Selections{runRecord(contour[0], contour[1])})
        << "the slab selects the same run";
}

// The caller gives the start node alone and the run ends at the node after it. No search for an
// equal run is made, so the second call leaves two identical records, and a caller that wants each
// run once has to check for itself.
TEST_F(SelectionModel, SelectSegmentAppendsTheRunToTheNextNodeWithoutLookingForIt) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}});
    model().selectSegment(nodes[1], false);
    model().selectSegment(nodes[1], false);
    EXPECT_EQ(model().getSelections(),
              (Selections{runRecord(nodes[1], nodes[2]), runRecord(nodes[1], nodes[2])}));
    model().selectSegment(nodes[0], true);
    EXPECT_EQ(model().getSelections(), Selections{runRecord(nodes[0], nodes[1])});
}

// Each unselect takes away one matching record. With the sofa held twice, the first call leaves
// one record and the second empties the list, and from then on the entity reports itself
// unselected.
TEST_F(SelectionModel, AnElementSelectedTwiceIsHeldTwiceAndUnselectedOnce) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    arch::Object* other = sofaAt(4.0f, 1.0f);
    core::ElementEntity* entity = entityOf(sofa);
    ASSERT_NE(entity, nullptr);
    model().select(entity, false);
    model().select(entity, false);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa), elementRecord(sofa)}));
    EXPECT_TRUE(entity->isSelected()) << "the entities ask the model";
    EXPECT_FALSE(entityOf(other)->isSelected());
    EXPECT_TRUE(model().isSelected(entity));
    EXPECT_FALSE(model().isSelected(entityOf(other)));

    model().unselect(entity);
    EXPECT_EQ(model().getSelections(), Selections{elementRecord(sofa)});
    model().unselect(entity);
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_FALSE(entity->isSelected());
}

// Removal does not keep the order. From a, run 0-1, run 1-2, b, c, taking out run 1-2 at index 2
// moves c there: a, run 0-1, c, b. Taking out run 0-1 at index 1 then moves b there: a, b, c. Code
// that remembers an index into the selection cannot rely on it after an unselect.
TEST_F(SelectionModel, UnselectPutsTheLastRecordInThePlaceOfTheRemovedOne) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Object* a = sofaAt(1.0f, 3.0f);
    arch::Object* b = sofaAt(4.0f, 3.0f);
    arch::Object* c = sofaAt(7.0f, 3.0f);
    model().setSelections({elementRecord(a), runRecord(nodes[0], nodes[1]), runRecord(nodes[1], nodes[2]),
                           elementRecord(b), elementRecord(c)});
    model().unselect(entityOf(chunkFrom(nodes[1])));
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(a), runRecord(nodes[0], nodes[1]),
                                                   elementRecord(c), elementRecord(b)}));
    model().unselect(entityOf(chunkFrom(nodes[0])));
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(a), elementRecord(b), elementRecord(c)}));
}

// A slab has no record of its own: it is matched through the segment it stands on, so either slab
// of the piece removes the wall's run.
TEST_F(SelectionModel, UnselectingASlabTakesTheRunOfThePieceItCaps) {
    const std::vector<arch::Node*> contour = nodesOf(square(0.0f, 0.0f)->contour());
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    for (bool top : {true, false}) {
        SCOPED_TRACE(top ? "top slab" : "bottom slab");
        arch::Wall* slab = slabFrom(contour[0], top);
        ASSERT_NE(slab, nullptr);
        ASSERT_NE(entityOf(slab), nullptr);
        // The records are set anew on each pass because the unselect of the previous pass took the
        // run out. The sofa is there to show that nothing besides the run goes.
        model().setSelections({runRecord(contour[0], contour[1]), elementRecord(sofa)});
        model().unselect(entityOf(slab));
        EXPECT_EQ(model().getSelections(), Selections{elementRecord(sofa)});
    }
}

// Two effects are told apart: the host is asked to finish the dimension edit on each clear, while
// those who read the selection are notified when records really went away.
TEST_F(SelectionModel, ClearingEndsAPendingDimensionEditEvenWhenNothingIsSelected) {
    velmora_test::SelectionReader reader(model());
    // This first read sets the baseline of one run. Without it the read after the clear would be
    // the first, and a count of one would prove nothing.
    reader.value.get();
    model().clearSelection();
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_EQ(host->wallCotationEditionsFinished, 1);
    reader.value.get();
    EXPECT_EQ(reader.runs, 1) << "an empty selection cleared tells nobody";

    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    // Replacing goes through the same clear as clearSelection, so the count rises to 2 although
    // nothing was held before the sofa.
    model().select(entityOf(sofa), true);
    EXPECT_EQ(host->wallCotationEditionsFinished, 2) << "replacing clears first";
    model().clearSelection();
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_EQ(host->wallCotationEditionsFinished, 3);
}

// The filter works on the derived entities and leaves the records alone, which is why the room and
// the wall come back as soon as the view is left.
TEST_F(SelectionModel, TheVisitViewShowsOnlyTheSelectedObjects) {
    arch::Room* room = square(0.0f, 0.0f);
    const std::vector<arch::Node*> free = path({{5.0f, 0.0f}, {9.0f, 0.0f}});
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    const Selections held{elementRecord(room), runRecord(free[0], free[1]), elementRecord(sofa)};
    model().setSelections(held);
    const Entities all{entityOf(room), entityOf(chunkFrom(free[0])), entityOf(sofa)};
    EXPECT_EQ(model().getElementEntitySelections(), all);
    frame();
    for (core::ElementEntity* entity : all)
        EXPECT_TRUE(entity->isSelected()) << "the entities follow the model";

    struct Case {
        const char* name;
        std::int32_t camera;
        std::int32_t perspective;
        Entities expected;
    };
    // Both states have to match, camera 1 together with perspective 2. The rows with 1, 1 and 0, 2
    // each miss one half and show everything. The visit view appears twice to show that the filter
    // applies again after it was lifted.
    const Case cases[] = {
        {"visit view", 1, 2, {entityOf(sofa)}},
        {"aerial view", 1, 1, all},
        {"visit state under the plan camera", 0, 2, all},
        {"visit view again", 1, 2, {entityOf(sofa)}},
        {"plan view", 0, 1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cameraManager->cameraState.set(c.camera);
        cameraManager->perspectiveCameraState.set(c.perspective);
        EXPECT_EQ(model().getElementEntitySelections(), c.expected);
        EXPECT_EQ(model().getSelections(), held);
        // Every entity is checked both ways: a wall filtered out has to report itself unselected
        // even though its record is still held.
        for (core::ElementEntity* entity : all)
            EXPECT_EQ(entity->isSelected(),
                      std::find(c.expected.begin(), c.expected.end(), entity) != c.expected.end());
    }
}

// One run from node 0 to node 2 covers two segments and so yields two entities. Hiding the first
// drops that entity alone, and showing it again restores it in its old place without a new
// selection.
TEST_F(SelectionModel, AWallEntityThatIsNotVisibleIsNotSelected) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}});
    core::ElementEntity* first = entityOf(chunkFrom(nodes[0]));
    core::ElementEntity* second = entityOf(chunkFrom(nodes[1]));
    model().setSelections({runRecord(nodes[0], nodes[2])});
    EXPECT_EQ(model().getElementEntitySelections(), (Entities{first, second}));
    first->setVisible(false);
    EXPECT_EQ(model().getElementEntitySelections(), Entities{second});
    first->setVisible(true);
    EXPECT_EQ(model().getElementEntitySelections(), (Entities{first, second}));
}

// Node 1 ends the first run and starts the second, so destroying it removes both, while the run
// from node 2 to node 3 survives. Unlike unselect, this removal keeps the order of the remaining
// records.
TEST_F(SelectionModel, DestroyedElementsLeaveTheSelectionAndUndoBringsThemBack) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}, {6.0f, 0.0f}});
    arch::Object* s = sofaAt(1.0f, 3.0f);
    arch::Object* t = sofaAt(4.0f, 3.0f);
    const Selections before{runRecord(nodes[0], nodes[1]), elementRecord(s), runRecord(nodes[1], nodes[2]),
                            runRecord(nodes[2], nodes[3]), elementRecord(t)};
    model().setSelections(before);

    host->beginCommandGroup("SelectionModelTest::destroyNode", false);
    storey().destroyNode(nodes[1]);
    host->endCommandGroup();
    const Selections withoutNode{elementRecord(s), runRecord(nodes[2], nodes[3]), elementRecord(t)};
    EXPECT_EQ(model().getSelections(), withoutNode);

    // A separate command group makes this a separate undo step, so each undo below brings back one
    // destruction, the latest first, with the records at their former positions.
    host->beginCommandGroup("SelectionModelTest::destroyObject", false);
    storey().destroyObject(s);
    host->endCommandGroup();
    EXPECT_EQ(model().getSelections(), (Selections{runRecord(nodes[2], nodes[3]), elementRecord(t)}));

    // The removals were recorded in the groups that destroyed the elements.
    host->history.undo();
    EXPECT_EQ(model().getSelections(), withoutNode);
    host->history.undo();
    EXPECT_EQ(model().getSelections(), before);
}

// The model is told of the split directly, with n as the node that opens the second part. A run
// from a to e split at s becomes a to s and n to e, with both halves in the place of the old
// record.
TEST_F(SelectionModel, ANodeListSplitCutsTheRunsThatCrossIt) {
    const std::vector<arch::Node*> cut =
        path({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}, {4.0f, 0.0f}});
    const std::vector<arch::Node*> other = path({{0.0f, 2.0f}, {4.0f, 2.0f}});
    arch::Node* n = path({{0.0f, 4.0f}, {4.0f, 4.0f}})[0];
    arch::Object* sofa = sofaAt(2.0f, 6.0f);
    arch::Node* a = cut[0];
    arch::Node* s = cut[2];
    arch::Node* e = cut[4];
    struct Case {
        const char* name;
        Selections held;
        arch::Node* split;
        Selections expected;
        int infoLines;
    };
    // A split at the start would leave an empty first half, so the run simply moves its start to
    // n, and one info line is logged. A split at the end, or past the end as with a run a to
    // cut[1] split at cut[2], leaves the run whole.
    const Case cases[] = {
        {"split strictly inside the run", {runRecord(a, e)}, s, {runRecord(a, s), runRecord(n, e)}, 0},
        {"split at the run's start", {runRecord(a, e)}, a, {runRecord(n, e)}, 1},
        {"split at the run's end", {runRecord(a, e)}, e, {runRecord(a, e)}, 0},
        {"split beyond a shorter run", {runRecord(a, cut[1])}, s, {runRecord(a, cut[1])}, 0},
        {"a run on another list", {runRecord(other[0], other[1])}, s, {runRecord(other[0], other[1])}, 0},
        {"element records stay, in order",
         {elementRecord(sofa), runRecord(a, e), runRecord(other[0], other[1])},
         s,
         {elementRecord(sofa), runRecord(a, s), runRecord(n, e), runRecord(other[0], other[1])},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().setSelections(c.held);
        // The capture lives for one case, so each count of info lines starts from zero.
        platform::ScopedLogCapture log;
        model().nodeListSplit(a->nodeList(), c.split, n);
        EXPECT_EQ(model().getSelections(), c.expected);
        int infoLines = 0;
        for (const platform::LogEntry& entry : log.at(platform::kLogInfo))
            if (entry.text == "startNode == splitNode") ++infoLines;
        EXPECT_EQ(infoLines, c.infoLines);
    }
}

// The sofa contributes no list and no point. The room and the run are held twice on purpose: the
// lists repeat with them, but the points treat the two kinds differently.
TEST_F(SelectionModel, NodeListsAndControlPointsFollowTheRecordsInOrder) {
    arch::Room* room = square(0.0f, 4.0f);
    const std::vector<arch::Node*> nodes =
        path({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Object* sofa = sofaAt(1.5f, 5.5f);
    const arch::Id list = nodes[0]->nodeList()->id();
    model().setSelections({elementRecord(room), runRecord(nodes[1], nodes[3]), elementRecord(sofa),
                           elementRecord(room), runRecord(nodes[1], nodes[3])});

    arch::NodeList* contour = room->contour();
    const std::vector<arch::NodeList*> lists{contour, nodes[0]->nodeList(), contour, nodes[0]->nodeList()};
    EXPECT_EQ(model().getSelectedNodeLists(), lists);
    EXPECT_EQ(model().getSelectedNodeListIds(),
              (std::vector<arch::Id>{contour->id(), list, contour->id(), list}));

    // A room adds those of its points not listed yet (the model's own append); a run adds
    // its points from start to end every time.
    std::vector<arch::ControlPoint*> expected;
    room->appendControlPoints(expected);
    ASSERT_EQ(expected.size(), 4u);
    // Ten points in all: four from the first room record, three from the run, none from the sofa,
    // none from the repeated room since its points are already listed, and three again from the
    // repeated run.
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int i : {1, 2, 3}) expected.push_back(nodes[i]->controlPoint());
    EXPECT_EQ(model().getSelectedControlPoints(), expected);
    std::vector<arch::Id> ids;
    for (arch::ControlPoint* point : expected) ids.push_back(point->id());
    EXPECT_EQ(model().getSelectedControlPointIds(), ids);
}

// Starting at contour[1] the walk collects points 1, 2, 3 and 0, meets its start and stops, then
// the point of the run's own end node is added, five in all. With its two ends on different lists
// the run gives no node list and no entity.
TEST_F(SelectionModel, ARunWhoseEndLeftItsClosedListYieldsItsRingOnce) {
    // A stale run: its start on a room's closed contour, its end on another list. The walk
    // round the ring stops where it started instead of circling.
    const std::vector<arch::Node*> contour = nodesOf(square(0.0f, 4.0f)->contour());
    const std::vector<arch::Node*> free = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    model().setSelections({runRecord(contour[1], free[1])});
    std::vector<arch::ControlPoint*> expected;
    for (int i : {1, 2, 3, 0}) expected.push_back(contour[i]->controlPoint());
    expected.push_back(free[1]->controlPoint());
    EXPECT_EQ(model().getSelectedControlPoints(), expected);
    EXPECT_TRUE(model().getSelectedNodeLists().empty());
    EXPECT_TRUE(model().getElementEntitySelections().empty());
}

TEST_F(SelectionModel, TheSelectedEntitiesAreDerivedOnlyAfterAChange) {
    const std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}});
    // Taken before the storey change below, so that the old storey can still be named when it is
    // destroyed at the end.
    arch::Storey* first = &storey();
    model().setSelections({runRecord(nodes[0], nodes[1])});
    // Read after the records are set but before anything asks for the entities, so the one
    // derivation expected covers the first of the thousand reads and the rest are answered from
    // the kept result.
    const std::uint64_t start = model().entityDerivations();
    for (int i = 0; i < 1000; ++i) model().getElementEntitySelections();
    EXPECT_EQ(model().entityDerivations(), start + 1);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes run in this order and build on each other, none is undone in between. Each has
    // to invalidate the kept entities by itself.
    const Change changes[] = {
        {"the selection", [&] { model().selectSegment(nodes[1], false); }},
        {"the camera state", [&] { cameraManager->cameraState.set(1); }},
        {"the perspective camera state", [&] { cameraManager->perspectiveCameraState.set(2); }},
        {"the storey", [&] { site().architecture()->createStorey(); }},
    };
    std::uint64_t count = model().entityDerivations();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        for (int i = 0; i < 10; ++i) model().getElementEntitySelections();
        EXPECT_EQ(model().entityDerivations(), count + 1);
        // The baseline moves on after each change, so every row has to account for exactly one
        // derivation over its ten reads.
        count = model().entityDerivations();
    }
    EXPECT_TRUE(model().getElementEntitySelections().empty()) << "the new storey holds none of the runs";
    // The building keeps only its current storey.
    site().architecture()->destroyStorey(first);
}

} // namespace
