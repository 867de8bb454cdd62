// The wall tracer driven through the editor's GUI layer: walls drawn by dragging, one undo
// step per wall with the room it closes, the length threshold, the ends aligned, fused and
// hooked by the merge solver, the plan limits, refused pans, the altitude by view, and
// gestures cut short or made invalid leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/TracerTestSupport.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/WallTracer.h"
#include "Engine3D/GUI/GUIGestureEvent.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Pixel = math::Vector2<int>;

// The tool manager's wall tracer with a look after each finger movement it handled.
using WatchedTracer = velmora_test::Watched<core::WallTracer>;

// Fixture that puts a watched tracer into slot 4 of the tool manager, so tests drive the real GUI
// path and can look at the model between two finger movements. The manager owns the watched
// tracer; `tracer` is only a borrowed pointer to it, while `original` owns the tool the manager
// built.
class WallTracer : public velmora_test::TracerHarness {
protected:
    void SetUp() override {
        TracerHarness::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so the outcome is
        // checked here before toolManager is used.
        if (IsSkipped() || HasFatalFailure()) return;
        auto watched = std::make_unique<WatchedTracer>();
        tracer = watched.get();
        original = toolManager->replaceTool(4, std::move(watched));
    }

    // Tool 4 made current (requesting it while current would give the selection tool), then one finger from
    // `from` to `to` in plan metres, the pan beginning exactly at `from`.
    void draw(const Vec2& from, const Vec2& to, int steps = 6) {
        // A committed or dropped wall leaves the selection tool current, so each draw has to bring
        // tool 4 back before its pan.
        host->switchToolIfDifferent(4);
        input().panFrom(pixelOf(from), pixelOf(to), steps);
    }
    // The free lists (open node lists) of the storey.
    std::vector<arch::NodeList*> openLists() {
        // Walls drawn on their own live in open lists and a room's contour in a closed one, so
        // this count falls when walls turn into a room.
        std::vector<arch::NodeList*> out;
        for (arch::NodeList* list : storey().nodeLists())
            if (!list->isClosed()) out.push_back(list);
        return out;
    }
    // Looked up by id on each call, never cached, because the list exists for part of a gesture
    // only. Callers check for null.
    arch::NodeList* preview() { return storey().findNodeList(tracer->previewNodeListId); }

    WatchedTracer* tracer = nullptr;
    std::unique_ptr<core::Tool> original;
};

// Compares each axis by itself, so the tolerance is the half side of a square and not a radius.
bool near(const Vec2& a, const Vec2& b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

TEST_F(WallTracer, IsToolFourOfTheToolManager) {
    // Slot 4 already holds the watched replacement at this point, so the check is made on the tool
    // that replaceTool handed back. Kind 0 is the argument ToolManager::createTools passes.
    EXPECT_NE(dynamic_cast<core::WallTracer*>(original.get()), nullptr);
    EXPECT_EQ(dynamic_cast<core::WallTracer*>(original.get())->kind, 0);
    EXPECT_FLOAT_EQ(scene().snapTolerance({0.0f, 0.0f, 0.0f}), 0.2f) << "the thresholds below rest on it";
}

// Draws a 4 by 3 rectangle one wall at a time. Each gesture must add exactly one history step and
// close its command group; the fourth also creates the room within its own step.
TEST_F(WallTracer, FourWallsCloseARoomThatIsUndoneWithTheFourthWall) {
    const std::vector<Vec2> corners = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        // The modulo brings the last wall from (0, 3) back to (0, 0), which closes the loop.
        draw(corners[i], corners[(i + 1) % corners.size()]);
        EXPECT_EQ(toolManager->currentToolIndex(), 1) << "the selection tool is current again";
        EXPECT_EQ(historySize(), static_cast<int>(i + 1));
        EXPECT_FALSE(host->hasCommandGroup());
    }
    ASSERT_EQ(storey().rooms().size(), 1u);
    arch::Room* room = storey().rooms().front();
    // 4 × 3 = 12 m². The absolute value makes the check independent of the direction in which the
    // contour runs.
    EXPECT_NEAR(std::fabs(room->contour()->unorderedPolygon().signedArea()), 12.0f, 1e-3f);
    for (const Vec2& corner : corners) {
        bool found = false;
        // The contour may start at any corner and run either way, so each expected corner is
        // searched among all its points.
        for (const Vec2& p : room->contour()->unorderedPolygon()) found = found || near(p, corner);
        EXPECT_TRUE(found) << corner.x << ", " << corner.y;
    }
    EXPECT_TRUE(openLists().empty()) << "the free walls became the room's contour";
    // Four gestures give five events: the closing wall announces the room first and then itself.
    EXPECT_EQ(facade->events,
              (std::vector<std::string>{"Free_wall_Add_new", "Free_wall_Add_new", "Free_wall_Add_new",
                                        "Create_new_room_from_free_walls", "Free_wall_Add_new"}));

    // One undo goes from four steps to three. It must remove the room and also turn its contour
    // back into the three free walls that stood before the last drag.
    host->history.undo();
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(openLists().size(), 3u) << "the room and the fourth wall go together";
    host->history.redo();
    EXPECT_EQ(storey().rooms().size(), 1u);
    EXPECT_TRUE(openLists().empty());
}

TEST_F(WallTracer, OnlyAPanPastTheThresholdBuildsAndCommitsAWall) {
    // 500 px per metre: a pixel is 2 mm; the threshold is 1.5 × 0.2 = 0.3 m.
    setPlanScale(500.0f);
    struct Case {
        float length;
        bool built;
    };
    // At 500 px per metre these drags are 75, 105 and 155 px long, against a threshold of 150 px.
    // The middle one is longer than the 0.2 m snap tolerance yet still too short, so it tells the
    // two limits apart.
    const Case cases[] = {{0.15f, false}, {0.21f, false}, {0.31f, true}};
    float y = -0.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Each case gets its own row, at y = -0.3, 0.2 and 0.7, half a metre apart and so beyond
        // the snap tolerance of the others.
        y += 0.5f;
        facade->events.clear();
        // The model, the history and the save requests are all recorded before the drag, since a
        // refused wall must leave each of them as it was.
        const model_test::Canonical before = model_test::canonical(storey());
        const int steps = historySize();
        const int saves = host->saveRequests;
        draw({-0.5f, y}, {-0.5f + c.length, y});
        EXPECT_EQ(toolManager->currentToolIndex(), 1);
        EXPECT_FALSE(host->hasCommandGroup());
        if (c.built) {
            EXPECT_EQ(historySize(), steps + 1);
            EXPECT_EQ(openLists().size(), 1u);
            EXPECT_EQ(facade->events, (std::vector<std::string>{"Free_wall_Add_new"}));
        } else {
            EXPECT_EQ(model_test::canonical(storey()), before);
            EXPECT_EQ(historySize(), steps) << "no empty step in the history";
            EXPECT_EQ(host->saveRequests, saves);
            EXPECT_TRUE(facade->events.empty());
        }
    }
}

TEST_F(WallTracer, AStartNearAWallEndSharesItsControlPointFromTheFirstFrame) {
    // Held by id: the solver's frames take control points back and make them again.
    const arch::Id existing = existingWall({0, 0}, {4, 0})->id();
    // Finds the list and its last node afresh on each call, and gives null once the list is gone,
    // so no control point pointer is kept from one frame to the next.
    const auto existingEnd = [&]() -> arch::ControlPoint* {
        arch::NodeList* list = storey().findNodeList(existing);
        return list != nullptr ? list->lastNode()->controlPoint() : nullptr;
    };
    std::vector<bool> shared;
    tracer->afterUpdate = [&](int) {
        arch::NodeList* wall = preview();
        if (wall != nullptr) shared.push_back(wall->firstNode()->controlPoint() == existingEnd());
    };
    // The start is 0.1 m from the existing end at (4, 0), inside the 0.2 m tolerance.
    draw({4.1f, 0.0f}, {4.1f, 3.0f});
    // Without a recorded frame the comparison below would hold for two empty vectors and prove
    // nothing.
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(shared, std::vector<bool>(shared.size(), true));
    ASSERT_EQ(openLists().size(), 2u);
    arch::ControlPoint* end = existingEnd();
    ASSERT_NE(end, nullptr);
    std::vector<arch::Node*> nodes;
    // Collects the nodes standing on this control point: the existing wall's last node and the new
    // wall's first.
    end->appendNodes(nodes);
    EXPECT_EQ(nodes.size(), 2u) << "the committed wall starts on the existing end";
    // The new wall comes to the existing end; the end itself must not move towards the finger at x
    // = 4.1.
    EXPECT_TRUE(near({end->position().x, end->position().y}, {4.0f, 0.0f}));
}

TEST_F(WallTracer, AnEndOnTheMiddleOfAWallGivesThatWallAJunction) {
    const arch::Id existing = existingWall({0, 0}, {4, 0})->id();
    draw({2.0f, 2.0f}, {2.0f, 0.0f});
    // One step for the existing wall and one for the drawn one, so the junction cut into the first
    // wall belongs to the second step.
    ASSERT_EQ(historySize(), 2);
    arch::NodeList* wall = storey().findNodeList(existing);
    ASSERT_NE(wall, nullptr);
    // The existing wall began with nodes at x = 0 and x = 4 only, so a node found at (2, 0) proves
    // that it was split there.
    arch::Node* junction = wall->findNodeAt({2.0f, 0.0f}, 1e-3f);
    ASSERT_NE(junction, nullptr);
    std::vector<arch::NodeList*> lists;
    junction->controlPoint()->appendNodeLists(lists);
    EXPECT_EQ(lists.size(), 2u) << "the new wall's end is the junction";
}

// Checks the selection after each finger movement and not only at the end, because the merge can
// change the preview's nodes on any frame.
TEST_F(WallTracer, ThePreviewWallIsSelectedOnEveryFrameWhereverItsEndsLand) {
    // The run recorded is the new wall's one segment, from its start node, even when the
    // merge then fuses or hooks an end; the entities the selection shows are its pieces.
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 to;
    };
    const Case cases[] = {
        {"in free space", {0.0f, 2.0f}, {0.0f, 5.0f}},
        {"the end on the middle of a wall", {2.0f, 2.0f}, {2.0f, 0.0f}},
        {"the end on a wall's end", {6.0f, 2.0f}, {4.0f, 0.05f}},
    };
    // One wall serves all three cases. The walls drawn by earlier cases stay on the storey, placed
    // so that the later ones do not cross them.
    existingWall({-1, 0}, {4, 0});
    core::SelectionModel* model = toolManager->selectionTool()->selectionModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int checked = 0;
        tracer->afterUpdate = [&](int) {
            arch::NodeList* wall = preview();
            if (wall == nullptr) return;
            // Counts the frames on which a preview was really examined; a gesture without one
            // would otherwise pass unchecked.
            ++checked;
            arch::Node* start = wall->firstNode();
            const core::SelectionModel::Selections expected = {
                {arch::Id(), start->id(), start->nextNode()->id()}};
            EXPECT_EQ(model->getSelections(), expected);
            const std::vector<core::ElementEntity*>& shown = model->getElementEntitySelections();
            // In a lambda a fatal assertion ends only the current callback. The gesture goes on
            // and the test is still marked as failed.
            ASSERT_FALSE(shown.empty());
            std::vector<arch::Wall*> own;
            // The wall's own pieces are gathered again on each frame and compared by pointer, so a
            // selected piece of the neighbouring wall would be caught.
            wall->appendWalls(own, false);
            for (core::ElementEntity* entity : shown) {
                arch::Wall* piece = entity->element.get()->asWall();
                ASSERT_NE(piece, nullptr);
                EXPECT_NE(std::find(own.begin(), own.end(), piece), own.end()) << "a piece of the new wall";
            }
        };
        draw(c.from, c.to);
        EXPECT_GT(checked, 0);
    }
}

TEST_F(WallTracer, AnEndNearTheStartsXLandsOnItSnappedWhileTheFingerRests) {
    bool snappedWhileResting = false;
    float restingX = 0.0f;
    // Both variables are overwritten on each movement, so after the draw they hold the state of
    // the last frame before the finger lifted.
    tracer->afterUpdate = [&](int) {
        arch::NodeList* wall = preview();
        if (wall == nullptr) return;
        restingX = wall->lastNode()->position().x;
        snappedWhileResting = wall->lastNode()->controlPoint()->snapX();
    };
    // The end is 0.12 m off the start's x, within the 0.2 m tolerance, and therefore lands on 1.0
    // instead of 1.12.
    draw({1.0f, 1.0f}, {1.12f, 4.0f});
    EXPECT_TRUE(snappedWhileResting);
    EXPECT_FLOAT_EQ(restingX, 1.0f);
    ASSERT_EQ(openLists().size(), 1u);
    arch::NodeList* wall = openLists().front();
    // Compared with ==, not within a tolerance: an end merely close to the start's x would leave
    // the wall slightly oblique.
    EXPECT_EQ(wall->lastNode()->position().x, wall->firstNode()->position().x) << "exactly vertical";
    EXPECT_FALSE(wall->lastNode()->controlPoint()->snapX()) << "the flag goes when the finger lifts";
}

TEST_F(WallTracer, AStartBeyondThePlanLimitIsClamped) {
    // The view is moved first so that x = 70 has a pixel on screen for the finger to touch.
    centreOn(70.0f, 0.0f);
    draw({70.0f, 0.0f}, {70.0f, 3.0f});
    ASSERT_EQ(openLists().size(), 1u);
    arch::NodeList* wall = openLists().front();
    // Both ends are brought from 70 to 50 while y is left alone, so the wall keeps its 3 m and is
    // long enough to be committed.
    EXPECT_FLOAT_EQ(wall->firstNode()->position().x, 50.0f);
    EXPECT_FLOAT_EQ(wall->lastNode()->position().x, 50.0f);
}

TEST_F(WallTracer, AWallCrossingAnotherLeavesNothing) {
    existingWall({0, -2}, {0, 2});
    const model_test::Canonical before = model_test::canonical(storey());
    int markedDuringDrag = 0;
    tracer->afterUpdate = [&](int) { markedDuringDrag = marked(); };
    // The drag runs along y = 0.5 and crosses the existing wall at (0, 0.5).
    draw({-2.0f, 0.5f}, {2.0f, 0.5f});
    EXPECT_GT(markedDuringDrag, 0) << "the crossing shows while the finger rests";
    EXPECT_EQ(model_test::canonical(storey()), before);
    // The one step is the existing wall's; the refused wall adds none.
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    EXPECT_TRUE(facade->events.empty());
    EXPECT_FALSE(host->hasCommandGroup());
}

// A pan the tracer refuses must reach the camera whole, from its beginning to its end, without
// opening a trace or touching the storey.
TEST_F(WallTracer, TwoFingersAndSecondaryButtonsMoveTheCamera) {
    struct Case {
        const char* name;
        std::function<void()> gesture;
    };
    const Pixel from = pixelOf({-2.0f, 0.0f});
    const Pixel to = pixelOf({2.0f, 0.0f});
    const Case cases[] = {
        {"two fingers", [&] { input().twoFingerDrag(from, to, 6); }},
        {"the secondary button", [&] { input().dragPointer(from, to, 6, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->switchToolIfDifferent(4);
        // The record builds up over the cases, so it is emptied for the front and back checks to
        // concern this gesture alone.
        cameraManager->pans.clear();
        c.gesture();
        ASSERT_FALSE(cameraManager->pans.empty());
        EXPECT_EQ(cameraManager->pans.front(), "panBegan");
        EXPECT_EQ(cameraManager->pans.back(), "panEnded");
        EXPECT_TRUE(storey().nodeLists().empty());
        EXPECT_EQ(historySize(), 0);
        EXPECT_EQ(toolManager->currentToolIndex(), 4) << "a refused pan leaves the tool as it is";
        EXPECT_FALSE(tracer->isTracing());
    }
}

TEST_F(WallTracer, TheListAltitudeFollowsTheView) {
    // A room of the level at 2.5 over [0, 4]²; that level is current.
    model_test::PlanBuilder plan(storey());
    model_test::roomOn(storey(), plan, 2.5f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    storey().walls();
    const std::vector<arch::StoreyDesc*>& levels = site().architecture()->storeyDescs();
    // The level is found by its altitude because its index depends on which levels the storey
    // already has.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (std::fabs(levels[i]->altitude - 2.5f) < 1e-3f) site().selectStorey(static_cast<int>(i));
    // The first and third cases expect 2.5 because of this. With another level current, the loop
    // below would fail for a reason that has nothing to do with the tracer.
    ASSERT_FLOAT_EQ(site().currentStoreyAltitude(), 2.5f);

    struct Case {
        const char* name;
        arch::EditionMode mode;
        Vec3 from;
        Vec3 to;
        float altitude;
    };
    // The last two cases both start beside the room. In 3D the wall takes the altitude of the
    // ground under the finger, 0, while in plan it takes that of the current level, 2.5.
    const Case cases[] = {
        {"3D, on the room's floor", arch::eEditionMode3D, {1.0f, 1.0f, 2.5f}, {1.0f, 3.0f, 2.5f}, 2.5f},
        {"3D, on the ground beside it", arch::eEditionMode3D, {-3.0f, 1.0f, 0.0f}, {-3.0f, 3.0f, 0.0f}, 0.0f},
        {"the plan", arch::eEditionModePlan, {-5.0f, 1.0f, 2.5f}, {-5.0f, 3.0f, 2.5f}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == arch::eEditionModePlan)
            setPlanScale(50.0f);
        else
            lookAt({0.0f, -6.0f, 14.0f}, {0.0f, 2.0f, 0.0f});
        setMode(c.mode);
        // No case expects -1, so a gesture that never shows a preview fails the comparison.
        float previewAltitude = -1.0f;
        tracer->afterUpdate = [&](int) {
            if (arch::NodeList* wall = preview()) previewAltitude = wall->altitude();
        };
        const Vec2 a = toScreen(c.from);
        const Vec2 b = toScreen(c.to);
        host->switchToolIfDifferent(4);
        // Projection gives fractional pixels while the gesture takes whole ones, hence the
        // rounding.
        input().panFrom({static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y))},
                        {static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))}, 6);
        EXPECT_FLOAT_EQ(previewAltitude, c.altitude);
    }
}

TEST_F(WallTracer, ATapSwitchesToTheSelectionTool) {
    host->switchToolIfDifferent(4);
    engine3D::GUIGestureEvent tap;
    tap.position = pixelOf({1.0f, 1.0f});
    // Called directly first, to see that the tracer reports the tap as handled; the second half
    // sends the same tap through the GUI layer.
    EXPECT_TRUE(tracer->tapped(&tap));
    EXPECT_EQ(toolManager->currentToolIndex(), 1);

    host->switchToolIfDifferent(4);
    input().tap(pixelOf({1.0f, 1.0f}));
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    EXPECT_TRUE(storey().nodeLists().empty());
}

TEST_F(WallTracer, AToolSwitchInTheMiddleOfADragLeavesNothing) {
    existingWall({0, -2}, {0, 2});
    const model_test::Canonical before = model_test::canonical(storey());
    int markedAtSwitch = 0;
    tracer->afterUpdate = [&](int updates) {
        // The fourth of the six movements is already past the wall at x = 0, so the switch comes
        // while the preview is invalid and marked.
        if (updates != 4) return;
        markedAtSwitch = marked();
        // requestTool resets the current tool before it changes, so the gesture is abandoned from
        // inside the handling of its own movement. The two movements left must not revive it.
        toolManager->requestTool(1);
    };
    draw({-2.0f, 0.5f}, {2.0f, 0.5f}, 6);
    EXPECT_GT(markedAtSwitch, 0) << "the preview crossed the wall when the tool changed";
    EXPECT_EQ(model_test::canonical(storey()), before);
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(marked(), 0) << "no mark of the cut gesture stays on the plan";
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_FALSE(tracer->isTracing());
    EXPECT_TRUE(facade->events.empty());

    // The next gesture starts clean: a valid wall elsewhere is committed.
    draw({3.0f, 3.0f}, {5.0f, 3.0f});
    EXPECT_EQ(historySize(), 2);
}

TEST_F(WallTracer, ADestroyedTracerCancelsItsGesture) {
    existingWall({0, -2}, {0, 2});
    const model_test::Canonical before = model_test::canonical(storey());
    // This tracer belongs to the test and not to the manager, so it can be destroyed in mid
    // gesture. It gets its events by direct calls.
    auto own = std::make_unique<core::WallTracer>(0);
    engine3D::GUIGestureEvent event;
    event.touchCount = 1;
    event.startPosition = pixelOf({-2.0f, 0.5f});
    event.position = event.startPosition;
    ASSERT_TRUE(own->panBegan(&event));
    event.position = pixelOf({2.0f, 0.5f});
    ASSERT_TRUE(own->panUpdated(&event));
    // Shows that there is something to cancel; without a preview the checks after the destruction
    // would pass trivially.
    ASSERT_NE(storey().findNodeList(own->previewNodeListId), nullptr);
    EXPECT_GT(marked(), 0);
    // This is the smart pointer's reset: it destroys the tracer, so the cleanup under test is the
    // destructor's and no call to Tool::reset is made here.
    own.reset();
    EXPECT_EQ(model_test::canonical(storey()), before);
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(host->hasCommandGroup());
}

TEST_F(WallTracer, TheCameraHearsOfTheDragForItsAutoPan) {
    // Cleared first, so that the true expected below can only come from the drag.
    cameraManager->autoPanSuspended = false;
    draw({1.0f, 1.0f}, {3.0f, 1.0f}, 3);
    EXPECT_TRUE(cameraManager->autoPanSuspended) << "set when the pan began";
    // At least one update and the final stop.
    ASSERT_GE(cameraManager->autoPanCalls.size(), 2u);
    // The bound i + 1 leaves out the last call, which is the stop and is checked on its own.
    for (std::size_t i = 0; i + 1 < cameraManager->autoPanCalls.size(); ++i) {
        const auto& call = cameraManager->autoPanCalls[i];
        EXPECT_EQ(call.what, "update");
        EXPECT_FALSE(call.first);
        EXPECT_TRUE(call.second);
    }
    const auto& last = cameraManager->autoPanCalls.back();
    EXPECT_EQ(last.what, "stop");
    EXPECT_FALSE(last.first);
    const Pixel end = pixelOf({3.0f, 1.0f});
    EXPECT_EQ(last.position, (Vec2{static_cast<float>(end.x), static_cast<float>(end.y)}));
}

} // namespace
