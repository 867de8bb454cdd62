// The wire tracer driven through the editor's GUI layer: the length threshold, ends snapped
// onto other wires' ends (never the wire's own), a wire made too short removed, the tool
// staying current, the plan limits, and one undo step per wire.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/Tests/TracerTestSupport.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/WireTracer.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// Fixture for the wire tracer the manager itself created in slot 5. No watching tool is needed:
// frames inside a gesture are reached by calling the tracer's pan operations directly.
class WireTracer : public velmora_test::TracerHarness {
protected:
    void draw(const Vec2& from, const Vec2& to, int steps = 6) {
        host->switchToolIfDifferent(5);
        input().panFrom(pixelOf(from), pixelOf(to), steps);
    }
    // A wire from a to b, built with commands in one closed group.
    arch::Wire* existingWire(const Vec2& a, const Vec2& b) {
        // The closed group makes the wire a single history step, so one undo removes it.
        host->beginCommandGroup("WireTracerTest::existingWire", false);
        arch::WireSnapshot snapshot;
        snapshot.startPoint = {a.x, a.y, 0.0f};
        snapshot.endPoint = {b.x, b.y, 0.0f};
        arch::Wire* wire = storey().createWire(snapshot);
        host->endCommandGroup();
        return wire;
    }
    // Null when slot 5 holds another type, which makes a wrong tool table show up at the first
    // use.
    core::WireTracer* tracer() { return dynamic_cast<core::WireTracer*>(toolManager->tool(5)); }
};

TEST_F(WireTracer, AShortDragMakesNoWireAndNoGroupButIsAnnounced) {
    setPlanScale(500.0f);
    // 0.15 m is 75 px at this scale: enough to be a drag, too short to be a wire. The event is
    // sent all the same, unlike the wall tracer's, which stays silent for a short pan.
    draw({0, 0}, {0.15f, 0});
    EXPECT_TRUE(storey().wires().empty());
    EXPECT_EQ(historySize(), 0);
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Add_new_wire"}));
}

TEST_F(WireTracer, TheStartSnapsOntoAnotherWiresEndOnlyWithSnappingOn) {
    // 500 px per metre: 0.05 m is 25 px.
    setPlanScale(500.0f);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "snapping on" : "snapping off");
        snap->snap = on;
        // The other wire runs from the origin towards negative x, away from the new one, so only
        // its end at (0, 0) is near the start at (0.05, 0).
        arch::Wire* other = existingWire({0, 0}, {-3, 0});
        draw({0.05f, 0.0f}, {0.05f, 0.8f});
        ASSERT_EQ(storey().wires().size(), 2u);
        // Picks whichever wire is not the existing one, without relying on the order of the list.
        arch::Wire* drawn =
            storey().wires().back() == other ? storey().wires().front() : storey().wires().back();
        EXPECT_NEAR(drawn->startPoint().x, on ? 0.0f : 0.05f, 1e-4f);
        EXPECT_NEAR(drawn->startPoint().y, 0.0f, 1e-4f);
        // Two undos, the drawn wire and then the existing one, give the second round an empty
        // storey.
        host->history.undo();
        host->history.undo();
        ASSERT_TRUE(storey().wires().empty());
    }
}

TEST_F(WireTracer, TheEndSnapsOntoOtherWiresEndsNeverItsOwn) {
    existingWire({3, 3}, {5, 3});
    // The release point is 0.08 m and 0.05 m off the end at (3, 3), about 0.09 m away in all.
    draw({0, 0}, {3.08f, 2.95f});
    ASSERT_EQ(storey().wires().size(), 2u);
    arch::Wire* drawn = storey().wires().back();
    EXPECT_NEAR(drawn->endPoint().x, 3.0f, 1e-4f);
    EXPECT_NEAR(drawn->endPoint().y, 3.0f, 1e-4f);

    // Brought back near its own start, the end stays under the finger.
    host->switchToolIfDifferent(5);
    engine3D::GUIGestureEvent event;
    aim(event, {-5, -5}, {-5, -5});
    core::WireTracer* wires = tracer();
    ASSERT_TRUE(wires->panBegan(&event));
    // The first movement goes 2 m out so that a wire exists; the second brings its end back to 0.1
    // m from its start.
    for (const Vec2& at : {Vec2{-3, -5}, Vec2{-4.9f, -5.0f}}) {
        aim(event, {-5, -5}, at);
        wires->panUpdated(&event);
    }
    ASSERT_NE(wires->wire, nullptr);
    // Snapping onto its own start would give -5.0, well outside the margin of 0.02 around -4.9.
    EXPECT_NEAR(wires->wire->endPoint().x, -4.9f, 0.02f);
    EXPECT_EQ(wires->wire->validity(), arch::eWireTooSmall) << "0.1 m long";
    EXPECT_TRUE(wires->panEnded(&event));
    // The two wires are those made earlier in the test. The pan's end is still reported as handled
    // although nothing is kept.
    EXPECT_EQ(storey().wires().size(), 2u) << "the release removes the wire made too short";
    EXPECT_EQ(toolManager->currentToolIndex(), 5);
}

TEST_F(WireTracer, TheToolStaysForASecondWireAndEachIsOneUndoStep) {
    draw({0, 0}, {3, 0});
    EXPECT_EQ(toolManager->currentToolIndex(), 5);
    EXPECT_TRUE(selection->isSelected(site().wireEntityOf(storey().wires().front())));
    // 10 px per metre over x = 40: x = 0 and x = 80 both on screen.
    setPlanScale(10.0f);
    centreOn(40.0f, 0.0f);
    // The finger really travels to x = 80, so the 50 found below comes from the clamp and not from
    // the edge of the screen.
    draw({0, 2}, {80.0f, 2.0f});
    ASSERT_EQ(storey().wires().size(), 2u);
    EXPECT_FLOAT_EQ(storey().wires().back()->endPoint().x, 50.0f) << "the plan ends at 50";
    EXPECT_EQ(historySize(), 2);
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Add_new_wire", "Add_new_wire"}));
    // Removes the second wire only; the first has its own step.
    host->history.undo();
    EXPECT_EQ(storey().wires().size(), 1u);

    input().tap(pixelOf({1, 1}));
    EXPECT_EQ(toolManager->currentToolIndex(), 1) << "a tap leaves the tool";
}

TEST_F(WireTracer, ATwoFingerPanAndATapWithTheSecondaryButtonAreRefused) {
    host->switchToolIfDifferent(5);
    input().twoFingerDrag(pixelOf({0, 0}), pixelOf({3, 0}), 6);
    EXPECT_TRUE(storey().wires().empty());
    EXPECT_FALSE(cameraManager->pans.empty());
    engine3D::GUIGestureEvent tap;
    tap.buttons = 2;
    // The tap is refused by the tool itself, so tool 5 stays current, whereas a plain tap would
    // switch to the selection tool.
    EXPECT_FALSE(tracer()->tapped(&tap));
    EXPECT_EQ(toolManager->currentToolIndex(), 5);
}

} // namespace
