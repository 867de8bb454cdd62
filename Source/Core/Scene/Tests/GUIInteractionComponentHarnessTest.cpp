// The interaction component in the editing harness: rotation routed by the real selection,
// references to sub-entities forgotten when their entity goes, and a drag through the
// editor's GUI layer reaching the current tool at plan points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/Tests/GUIInteractionTestSupport.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"

namespace {

using velmora_test::Lines;

// Puts a recording tool in the place of tool 4, so a test can read from the log which calls the
// component passed on. The real tool is kept in `original` and put back at the end.
class GUIInteractionComponentHarness : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        // After a skip or a fatal failure in the base, the tool manager may not exist, so nothing
        // is replaced.
        if (IsSkipped() || HasFatalFailure()) return;
        auto recording = std::make_unique<velmora_test::RecordingTool>(context, 4, log);
        // The raw pointer has to be taken before the move, which leaves `recording` empty. The
        // tool manager owns the tool from then on.
        tracer = recording.get();
        original = toolManager->replaceTool(4, std::move(recording));
        toolManager->requestTool(4);
    }
    void TearDown() override {
        // Must come before the base's TearDown, while the tool manager still exists.
        if (toolManager) toolManager->replaceTool(4, std::move(original));
        EditingHarness::TearDown();
    }
    core::GUIInteractionComponent& component() { return *guiManager().interactionComponent(); }

    Lines log;
    velmora_test::RecordingTool* tracer = nullptr;
    std::unique_ptr<core::Tool> original;
};

TEST_F(GUIInteractionComponentHarness, ARotationGoesToTheToolOnlyWithASelection) {
    arch::Room* room = buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, 10);
    engine3D::GUIDeviceEvent ended(engine3D::eEventDeviceRotateEnded, 0);

    component().handleEvent(&rotate);
    component().handleEvent(&ended);
    EXPECT_TRUE(log.empty()) << "without a selection the camera turns";

    // The same two events as before are sent again, so the selection is the only thing that
    // changed between the empty log and the two lines.
    selection->select(site().elementEntityOf(room), true);
    component().handleEvent(&rotate);
    component().handleEvent(&ended);
    EXPECT_EQ(log, (Lines{"tool 4 gestureRotate", "tool 4 gestureRotateEnded"}));
}

TEST_F(GUIInteractionComponentHarness, AGoneEntityTakesItsSubEntityReferencesAlong) {
    core::ElementEntity* first = site().elementEntityOf(buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    core::ElementEntity* second = site().elementEntityOf(buildRoom({{6, 0}, {9, 0}, {9, 3}, {6, 3}}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The two references point into different entities, so removing one entity shows that the
    // other's reference is left alone.
    component().gripSubEntity = first->createSubEntity("grip");
    component().materialTarget = second->createSubEntity("target");

    component().elementEntityRemoved(first);
    EXPECT_EQ(component().gripSubEntity, nullptr);
    EXPECT_NE(component().materialTarget, nullptr);
    component().elementEntityRemoved(second);
    EXPECT_EQ(component().materialTarget, nullptr);
}

TEST_F(GUIInteractionComponentHarness, ADragAtPlanPointsReachesTheToolThroughTheLayer) {
    tracer->uses = {"panBegan", "panUpdated", "panEnded"};
    const math::Vector2<int> start = pixelOf({1.0f, 1.0f});
    const math::Vector2<int> end = pixelOf({3.0f, 1.0f});
    input().panFrom(start, end, 4);
    // The log may hold other calls of the tool as well, so only the lines about panning are kept.
    Lines pans;
    for (const std::string& line : log)
        if (line.find(" pan") != std::string::npos) pans.push_back(line);
    // The number of updates between start and end isn't fixed; only the first and the last line
    // are compared exactly.
    ASSERT_GE(pans.size(), 2u);
    EXPECT_EQ(pans.front(), "tool 4 panBegan " + velmora_test::at(start) + " start " +
                                velmora_test::at(start) + " touches 1");
    EXPECT_EQ(pans.back(), "tool 4 panEnded " + velmora_test::at(end));
    // The drag must also have led to at least one frame being requested or drawn by the host.
    EXPECT_GT(host->frameCount, 0);
}

} // namespace
