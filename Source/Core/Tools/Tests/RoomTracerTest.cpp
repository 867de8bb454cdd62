// The room and terrain tracer driven through the editor's GUI layer: the rectangle's contour
// in corner order, the creation threshold, the terrain's values, corners fused with walls
// and the rectangle squared again, overlapping rooms and cut-short gestures leaving
// nothing, the trophies fed with the area gained, and what the tutorial hears.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Tests/DayTimeHostFakes.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/RoomTracer.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/Tests/TracerTestSupport.h"
#include "Core/Tools/ToolManager.h"

namespace {

using Vec2 = math::Vector2<float>;

// A room tracer with a look after each finger movement it handled.
using WatchedRoomTracer = velmora_test::Watched<core::RoomTracer>;

// Puts watched tracers in place of the manager's tools 2 and 3, so that a test can look at the
// plan after each movement of a drag and not only at its end.
class RoomTracer : public velmora_test::TracerHarness {
protected:
    void SetUp() override {
        TracerHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto room = std::make_unique<WatchedRoomTracer>(context, core::eRoomTracerRoom);
        auto terrain = std::make_unique<WatchedRoomTracer>(context, core::eRoomTracerTerrain);
        // The plain pointers are taken before the tracers are moved into the manager, which owns
        // them from then on.
        tracer = room.get();
        terrainTracer = terrain.get();
        // The room tracer is replaced first, which fixes the order in `originals`: 0 is the room
        // tracer, 1 the terrain tracer. The first test reads them by these indices.
        originals.push_back(toolManager->replaceTool(3, std::move(room)));
        originals.push_back(toolManager->replaceTool(2, std::move(terrain)));
        // The tutorial's floor areas below depend on this thickness: a drag of 5 m leaves 4.8 m
        // between the walls.
        site().architecture()->setDefaultWallThickness(0.2f);
    }

    // The tool made current, then one finger from `from` to `to` in plan metres.
    void draw(int tool, const Vec2& from, const Vec2& to, int steps = 6) {
        // A finished drag leaves the selection tool current, so the tracer is asked for before
        // every drag. Points are given in plan metres and turned into pixels, and the movement
        // passes through the GUI layer as a real finger's would.
        host->switchToolIfDifferent(tool);
        input().panFrom(pixelOf(from), pixelOf(to), steps);
    }
    // The contour's node positions from its first node on.
    static std::vector<Vec2> contourOf(arch::Room* room) {
        // The nodes are listed in contour order from the first one, so the result also shows where
        // the contour begins and which way it runs.
        std::vector<arch::Node*> nodes;
        room->contour()->appendNodes(nodes);
        std::vector<Vec2> out;
        for (arch::Node* node : nodes) out.push_back(node->position());
        return out;
    }
    // Compares point by point within a millimetre on each axis. The order counts: the same
    // rectangle begun at another corner is not the same here.
    static bool same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > 1e-3f || std::fabs(a[i].y - b[i].y) > 1e-3f) return false;
        return true;
    }
    static std::string text(const std::vector<Vec2>& points) {
        std::string out;
        for (const Vec2& p : points) out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
        return out;
    }

    WatchedRoomTracer* tracer = nullptr;
    WatchedRoomTracer* terrainTracer = nullptr;
    std::vector<std::unique_ptr<core::Tool>> originals;
};

// Looks at the tools the manager had made itself, which SetUp set aside, and not at the watched
// ones now in their place.
TEST_F(RoomTracer, TheToolManagerMakesATerrainAndARoomTracer) {
    auto* terrain = dynamic_cast<core::RoomTracer*>(originals[1].get());
    auto* room = dynamic_cast<core::RoomTracer*>(originals[0].get());
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(terrain->mode, core::eRoomTracerTerrain);
    EXPECT_EQ(room->mode, core::eRoomTracerRoom);
}

TEST_F(RoomTracer, ADragGivesASelectedRoomOnItsRectangleUndoneInOneStep) {
    struct Case {
        Vec2 from;
        Vec2 to;
        std::vector<Vec2> contour;
    };
    // The contour begins at the pressed corner, goes first along y, reaches the corner under the
    // finger as its third node and returns. Dragging from (4, 3) to (0, 0) therefore gives (4, 3),
    // (4, 0), (0, 0), (0, 3): the same rectangle, but another first node.
    const Case cases[] = {
        {{0, 0}, {4, 3}, {{0, 0}, {0, 3}, {4, 3}, {4, 0}}},
        {{4, 3}, {0, 0}, {{4, 3}, {4, 0}, {0, 0}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.contour));
        facade->events.clear();
        // The expected name is asked for before the drag, while the new room does not exist yet.
        const std::string name = core::RoomEntity::defaultName(context.site(), false);
        const int done = host->history.index();
        draw(3, c.from, c.to);
        ASSERT_EQ(storey().rooms().size(), 1u);
        arch::Room* room = storey().rooms().front();
        EXPECT_TRUE(same(contourOf(room), c.contour)) << text(contourOf(room));
        EXPECT_TRUE(room->contour()->isClosed());
        EXPECT_EQ(room->name(), name);
        EXPECT_TRUE(room->isCeilingVisible());
        EXPECT_FALSE(room->isTerrain());
        EXPECT_TRUE(selection->isSelected(site().roomEntityOf(room)));
        EXPECT_EQ(facade->events, (std::vector<std::string>{"Room_Add_new"}));
        EXPECT_EQ(toolManager->currentToolIndex(), 1);
        // The drag passes through several movements, yet creation, resizing and release must come
        // to a single history step, which the undo below takes back whole.
        EXPECT_EQ(host->history.index(), done + 1) << "one step";

        // Besides testing the undo, this empties the storey for the next row, which draws over the
        // same rectangle and expects exactly one room.
        host->history.undo();
        EXPECT_TRUE(storey().rooms().empty());
        EXPECT_TRUE(storey().nodeLists().empty()) << "the contour goes with the room";
    }
}

TEST_F(RoomTracer, TheRoomIsCreatedOncePastHalfAMetreAndTheWallThicknessOnBothAxes) {
    setPlanScale(500.0f);
    struct Case {
        float thickness;
        Vec2 drag;
        bool created;
    };
    // In the first row 0.9 m along y does not make up for 0.4 m along x, which is below half a
    // metre. In the second 0.6 m passes both limits. In the third it passes half a metre but not
    // the thickness of 0.8 m, so the larger of the two limits decides.
    const Case cases[] = {
        {0.2f, {0.4f, 0.9f}, false},
        {0.2f, {0.6f, 0.6f}, true},
        {0.8f, {0.6f, 0.6f}, false},
    };
    // Each drag begins 0.7 m further along x, at -0.8, -0.1 and 0.6. The room kept from the second
    // row ends at 0.5, so the third drag starts clear of it.
    float x = -0.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.thickness) + " " + std::to_string(c.drag.x));
        site().architecture()->setDefaultWallThickness(c.thickness);
        // The room made in the second row is not undone, so each row counts from the number it
        // found.
        const std::size_t rooms = storey().rooms().size();
        int createdAtUpdate = 0;
        tracer->updates = 0;
        // Keeps the number of the first movement after which a room was there; a value above 0
        // proves that it appeared during the drag and not on release. The lambda refers to this
        // row's locals, so each row has to install its own before it draws.
        tracer->afterUpdate = [&](int update) {
            if (createdAtUpdate == 0 && storey().rooms().size() > rooms) createdAtUpdate = update;
        };
        draw(3, {x, -0.8f}, {x + c.drag.x, -0.8f + c.drag.y});
        x += 0.7f;
        EXPECT_EQ(storey().rooms().size(), rooms + (c.created ? 1 : 0));
        if (c.created) {
            EXPECT_GT(createdAtUpdate, 0);
        }
    }
}

TEST_F(RoomTracer, BackAtTheStartNoSecondRoomAndTheReleaseCancels) {
    // From here on the tracer is called directly, not through the GUI layer, so that the finger
    // can turn back along chosen points.
    host->switchToolIfDifferent(3);
    engine3D::GUIGestureEvent event;
    aim(event, {0, 0}, {0, 0});
    ASSERT_TRUE(tracer->panBegan(&event));
    std::vector<std::size_t> rooms;
    // The first point is well past the creation threshold, (0.3, 0.3) is below it again and the
    // last is the start itself. The count is taken after each, which would show a room created
    // anew on the way back.
    for (const Vec2& at : {Vec2{3, 2}, Vec2{1, 1}, Vec2{0.3f, 0.3f}, Vec2{0, 0}}) {
        aim(event, {0, 0}, at);
        tracer->panUpdated(&event);
        rooms.push_back(storey().rooms().size());
    }
    EXPECT_EQ(rooms.front(), 1u) << "created on the way out";
    for (std::size_t count : rooms) EXPECT_LE(count, 1u) << "never a second room";
    // The release is still reported as handled although it cancels the room and leaves no history
    // step.
    EXPECT_TRUE(tracer->panEnded(&event));
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(historySize(), 0);
    EXPECT_EQ(marked(), 0);
}

TEST_F(RoomTracer, ATerrainHasTerrainSidesThatDoNotShowAndNoCeiling) {
    const std::string name = core::RoomEntity::defaultName(context.site(), true);
    draw(2, {0, 0}, {4, 3});
    ASSERT_EQ(storey().rooms().size(), 1u);
    arch::Room* room = storey().rooms().front();
    EXPECT_TRUE(room->isTerrain());
    EXPECT_FALSE(room->isCeilingVisible());
    EXPECT_EQ(room->name(), name);
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Add_new_terrain"}));
    std::vector<arch::Node*> nodes;
    room->contour()->appendNodes(nodes);
    ASSERT_EQ(nodes.size(), 4u);
    // Four nodes with two anchors of two sides each: all sixteen sides must be of terrain and
    // hidden.
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
                EXPECT_TRUE(node->anchorSide(anchor, side)->forTerrain());
                EXPECT_FALSE(node->anchorSide(anchor, side)->isVisible());
            }
}

TEST_F(RoomTracer, AFreeCornerNearAWallEndIsFusedWithItAndTheRectangleSquared) {
    // Held by id: the solver's frames take control points back and make them again.
    const arch::Id wall = existingWall({4, 3}, {7, 3})->id();
    // Looked up afresh at each call, for the reason given above; a pointer kept from the start
    // could refer to a control point that has since been taken back.
    const auto wallEnd = [&]() -> arch::ControlPoint* {
        arch::NodeList* list = storey().findNodeList(wall);
        return list != nullptr ? list->firstNode()->controlPoint() : nullptr;
    };
    std::vector<Vec2> lastFrame;
    bool fusedInLastFrame = false;
    // The state is copied after each movement, so the last copy shows the plan just before the
    // release. The third node, index 2, is the corner under the finger, and the size is tested
    // first so that the index exists.
    tracer->afterUpdate = [&](int) {
        if (storey().rooms().empty()) return;
        arch::Room* room = storey().rooms().front();
        lastFrame = contourOf(room);
        std::vector<arch::Node*> nodes;
        room->contour()->appendNodes(nodes);
        fusedInLastFrame = nodes.size() == 4 && nodes[2]->controlPoint() == wallEnd();
    };
    // The finger stops 0.1 m and 0.12 m away from the wall's end at (4, 3). Fusing moves the
    // corner onto it, and the two neighbours must follow to (0, 3) and (4, 0) instead of staying
    // at y 3.12 and x 4.1.
    draw(3, {0, 0}, {4.1f, 3.12f});
    EXPECT_TRUE(fusedInLastFrame);
    EXPECT_TRUE(same(lastFrame, {{0, 0}, {0, 3}, {4, 3}, {4, 0}})) << text(lastFrame);
    ASSERT_EQ(storey().rooms().size(), 1u);
    // The same contour is expected again after the release: letting go must not move the corners
    // that the last frame had already squared.
    EXPECT_TRUE(same(contourOf(storey().rooms().front()), {{0, 0}, {0, 3}, {4, 3}, {4, 0}}));
}

TEST_F(RoomTracer, ARoomOverlappingAnotherIsCancelledOnRelease) {
    // The drag from (2, 1) to (6, 5) covers the part of this room from (2, 1) to (4, 3). Building
    // it accounts for the one history step that must still be the only one at the end.
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    const model_test::Canonical before = model_test::canonical(storey());
    int markedDuringDrag = 0;
    // Overwritten at each movement, so it ends with the marks of the last frame; this shows that
    // the overlap was seen before the release took everything back.
    tracer->afterUpdate = [&](int) { markedDuringDrag = marked(); };
    draw(3, {2, 1}, {6, 5});
    EXPECT_GT(markedDuringDrag, 0);
    EXPECT_EQ(model_test::canonical(storey()), before);
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    EXPECT_FALSE(host->hasCommandGroup());
}

TEST_F(RoomTracer, ATrophyGainsTheAreaGainedUntilItReachesTheArea) {
    struct Case {
        int value;
        int area;
        int areaAtStart;
        int gained;
    };
    // While the trophy is below the new area it gains the whole difference, 35 - 20 = 15, without
    // being capped: from 34 it goes to 49, past the area. At 35 or more it gains nothing.
    const Case cases[] = {
        {30, 35, 20, 15},
        {34, 35, 20, 15},
        {35, 35, 20, 0},
        {40, 35, 20, 0},
        // The storey's area shrank: nothing is taken away.
        {0, 20, 35, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::RoomTracer::trophyIncrement(c.value, c.area, c.areaAtStart), c.gained)
            << c.value << " " << c.area << " " << c.areaAtStart;

    core::testing::FakeDayTimeHost trophies;
    // A value far above any area drawn here: this trophy must be missing from the list of
    // increments, while each of the others gets the same gain.
    trophies.trophyValues["explorateur"] = 1000;
    // An earlier room makes the area at the start greater than zero, so the test can tell the area
    // gained from the total area.
    buildRoom({{10, 0}, {15, 0}, {15, 4}, {10, 4}});
    // Both totals are cut to whole numbers before they are subtracted, as the gain is expected to
    // be; subtracting first and cutting afterwards can differ by one.
    const int before = static_cast<int>(storey().indoorAreaSize());
    draw(3, {0, 0}, {4, 3});
    const int after = static_cast<int>(storey().indoorAreaSize());
    ASSERT_GT(after, before);
    std::vector<std::pair<std::string, int>> expected;
    for (const char* trophy : core::RoomTracer::kTrophies)
        if (std::string(trophy) != "explorateur") expected.push_back({trophy, after - before});
    EXPECT_EQ(trophies.increments, expected);
}

TEST_F(RoomTracer, TheTutorialHearsHowItsRoomStepEnded) {
    velmora_test::FakeEditorProjects projects;
    // A level at 2.7 with a room away from where the tests draw.
    model_test::PlanBuilder plan(storey());
    model_test::roomOn(storey(), plan, 2.7f, 2.5f, {{20, 20}, {25, 20}, {25, 25}, {20, 25}});
    storey().walls();
    // Finds the level by its altitude, within a millimetre, and selects it by index. If none
    // matches, the selection stays as it was. A frame is run afterwards, before anything is drawn.
    const auto selectLevel = [&](float altitude) {
        const std::vector<arch::StoreyDesc*>& levels = site().architecture()->storeyDescs();
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (std::fabs(levels[i]->altitude - altitude) < 1e-3f) site().selectStorey(static_cast<int>(i));
        frame();
    };
    struct Case {
        const char* name;
        core::ETutorialStep step;
        bool tutorialProject;
        float level;
        Vec2 to;
        core::ETutorialStepResult result;
        bool kept;
    };
    // The result and the fate of the room are separate: a room on the wrong level is reported as
    // another action and yet kept, while one that is too small is removed. With walls of 0.2 m, 5
    // by 4.3 leaves 4.8 × 4.1 = 19.68 m² and 5 by 4.4 leaves 4.8 × 4.2 = 20.16 m², on either side
    // of the limit.
    const Case cases[] = {
        {"upstairs, drawn on the ground level",
         core::eTraceRoomUpstairs,
         false,
         0.0f,
         {8, 6},
         core::eOtherAction,
         true},
        {"upstairs, drawn at 2.7", core::eTraceRoomUpstairs, false, 2.7f, {8, 6}, core::eSuccess, true},
        {"a pan too short", core::eTraceRoom, false, 0.0f, {0.3f, 0.3f}, core::eAborted, false},
        {"a room below the tutorial's size",
         core::eTraceRoom,
         true,
         0.0f,
         {4, 3},
         core::eRoomTooSmall,
         false},
        // The tutorial's 20 m² of floor inside the walls: 4.8 × 4.1 is short of it, 4.8 × 4.2 not.
        {"a room just under the tutorial's size",
         core::eTraceRoom,
         true,
         0.0f,
         {5, 4.3f},
         core::eRoomTooSmall,
         false},
        {"a room just over the tutorial's size",
         core::eTraceRoom,
         true,
         0.0f,
         {5, 4.4f},
         core::eSuccess,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectLevel(c.level);
        projects.tutorial = c.tutorialProject;
        host->tutorialStep = c.step;
        host->finishedSteps.clear();
        // Counted after the level is selected and before the drag, as the starting point for this
        // row.
        const std::size_t rooms = storey().rooms().size();
        draw(3, {0, 0}, c.to);
        EXPECT_EQ(host->finishedSteps, std::vector<core::ETutorialStepResult>{c.result});
        EXPECT_EQ(storey().rooms().size(), rooms + (c.kept ? 1 : 0));
        // Every row draws from the same corner, so a kept room has to be undone or the next one
        // would overlap it.
        if (c.kept) host->history.undo();
    }
    host->tutorialStep = core::eNoTutorialStep;
    host->finishedSteps.clear();
    projects.tutorial = false;
    draw(3, {0, 0}, {4, 3});
    EXPECT_TRUE(host->finishedSteps.empty()) << "outside the room steps the tutorial hears nothing";
}

TEST_F(RoomTracer, ATapHandsOverToTheSelectionToolWhateverTheButtons) {
    // Mask 1 is the first button and 2 the second; either way the tap ends the tracer's turn and
    // leaves no room behind.
    for (std::uint32_t buttons : {1u, 2u}) {
        SCOPED_TRACE(buttons);
        host->switchToolIfDifferent(3);
        input().tapPointer(pixelOf({1, 1}), buttons);
        EXPECT_EQ(toolManager->currentToolIndex(), 1);
        EXPECT_TRUE(storey().rooms().empty());
    }
}

TEST_F(RoomTracer, AToolSwitchOrTheTracersEndInTheMiddleOfADragLeavesNothing) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    const model_test::Canonical before = model_test::canonical(storey());
    int markedAtSwitch = 0;
    // The switch is requested from inside the drag, after the fourth of six movements, and the
    // finger goes on moving afterwards. The marks are counted just before it, to show that there
    // was something to clear.
    tracer->afterUpdate = [&](int update) {
        if (update != 4) return;
        markedAtSwitch = marked();
        toolManager->requestTool(1);
    };
    draw(3, {2, 1}, {6, 5});
    EXPECT_GT(markedAtSwitch, 0) << "the new room overlapped the old one when the tool changed";
    EXPECT_EQ(model_test::canonical(storey()), before);
    // The one step left is the building of the first room; the cut gesture must not add its own.
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(marked(), 0) << "no mark of the cut gesture stays on the plan";
    EXPECT_FALSE(tracer->isTracing());
    EXPECT_FALSE(host->hasCommandGroup());

    // This tracer belongs to the test and not to the manager, so that it can be destroyed in the
    // middle of a drag.
    auto own = std::make_unique<core::RoomTracer>(context, core::eRoomTracerRoom);
    engine3D::GUIGestureEvent event;
    aim(event, {2, 1}, {2, 1});
    ASSERT_TRUE(own->panBegan(&event));
    aim(event, {2, 1}, {6, 5});
    ASSERT_TRUE(own->panUpdated(&event));
    EXPECT_GT(marked(), 0);
    // No release comes, so the destructor alone has to take back the unfinished room, its marks
    // and the open command group.
    own.reset();
    EXPECT_EQ(model_test::canonical(storey()), before);
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(host->hasCommandGroup());
}

} // namespace
