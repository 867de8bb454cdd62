// The wire's end grip on the headless context: the 28-unit square in the overlay, placed
// 20 above its end of the wire at the screen-constant scale; red for an invalid wire and
// the skin's accent colour for a valid one; shown only when asked and outside a capture;
// press, moves and release reported to the owner, each move measured from the press.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Validity.h"
#include "Core/Entities/TranslateGripWire.h"
#include "Core/Tests/Support/FakeWireGripOwner.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "WireTestSupport.h"

namespace {

using wire_test::Colour;
using wire_test::Vec3;

// The wire grips as the scene manager will run them: both grips hung on the grip nodes of
// one wire entity, shown, with their per-frame update after the site's.
class TranslateGripWireFrame : public wire_test::WireFrame {
protected:
    // The base SetUp may skip or fail, and returning from it does not end this one, so both are
    // checked before a grip is built. The grips are made in end order, which lets each test use an
    // end as an index.
    void SetUp() override {
        WireFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (std::uint8_t end : {std::uint8_t{0}, std::uint8_t{1}})
            grips.push_back(std::make_unique<core::TranslateGripWire>(end));
    }
    // A node holds only a bare pointer to its grip, so each grip still on a node is taken off
    // before it is destroyed, and both go before the base takes down the scene. A null scene node
    // means the grip was never hung or was already let go.
    void TearDown() override {
        for (const auto& grip : grips)
            if (engine3D::SceneNode* node = grip->sceneNode.get()) node->detachMovableObject(grip.get());
        grips.clear();
        WireFrame::TearDown();
    }

    // Hangs grip 0 and grip 1 on the entity's nodes of the same number and asks for both to be
    // shown. Place, colour and visibility are worked out in the update, so call gripFrame() before
    // reading them.
    void attach(core::WireEntity& entity) {
        for (int end = 0; end < 2; ++end) {
            entity.gripNode(end)->attachMovableObject(grips[end].get());
            grips[end]->wireEntity.set(&entity);
            grips[end]->setVisible(true);
        }
    }
    // The site's frame comes first so that the grips read the wire, camera and skin as that frame
    // left them.
    void gripFrame() {
        frame();
        for (const auto& grip : grips) grip->updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f);
    }
    // Both accessors return references into the live grip, so a test that compares before and
    // after must take a copy first.
    const Colour& colourOf(int end) { return grips[end]->gripSubEntity()->material()->getDiffuseColor(); }
    const math::Transform3<float>& placement(int end) { return grips[end]->gripSubEntity()->transform.get(); }

    std::vector<std::unique_ptr<core::TranslateGripWire>> grips;
    // One event serves for all presses and releases; the expected reports take their positions
    // from the picked points, not from it.
    const engine3D::GUIPointerEvent event{0, 0, {10, 20}, 1};
};

using TranslateGripWire = TranslateGripWireFrame;

TEST_F(TranslateGripWire, IsADraggableSquareInTheOverlay) {
    for (int end = 0; end < 2; ++end) {
        core::TranslateGripWire& grip = *grips[end];
        const std::string name = "TranslateGripWire_" + std::to_string(end);
        SCOPED_TRACE(name);
        // The same kind as the wall's side tabs, so the kind alone does not tell a wire grip from
        // a wall tab.
        EXPECT_EQ(grip.kind, core::Entity::eTypeTranslateGripWall);
        EXPECT_TRUE(grip.isDraggable());
        EXPECT_FALSE(grip.isSelectable());
        EXPECT_EQ(grip.end(), end);
        ASSERT_EQ(grip.subEntities().size(), 1u);
        core::SubEntity* part = grip.gripSubEntity();
        EXPECT_EQ(part->name(), name);
        ASSERT_EQ(part->renderables().size(), 1u);
        engine3D::Renderable* square = part->renderable(0);
        EXPECT_EQ(square->getName(), name);
        EXPECT_EQ(square->getScene(), scene.get());
        EXPECT_EQ(square->getRenderLayers(), 64u);
        // Face culling is off here, unlike on the move handle and the wall tabs.
        EXPECT_FALSE(square->cullFaceEnabled);
        EXPECT_TRUE(square->isPickable());
        EXPECT_EQ(square->getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_TRIANGLES));
        // Two counter-clockwise triangles sharing the diagonal from (-14, -14) to (14, 14),
        // centred on the origin so that the placement's position is the middle of the square.
        EXPECT_EQ(positions(part),
                  (std::vector<Vec3>{
                      {-14, -14, 0}, {14, -14, 0}, {14, 14, 0}, {14, 14, 0}, {-14, 14, 0}, {-14, -14, 0}}));
        EXPECT_EQ(grip.pressedPosition.mutableValue(), core::TranslateGripWire::kUnsetPoint);
        EXPECT_EQ(grip.wireEntity.mutableValue(), nullptr);
    }
    // Not shown until asked.
    grips[0]->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    EXPECT_FALSE(grips[0]->gripSubEntity()->isVisible());
}

TEST_F(TranslateGripWire, SitsTwentyAboveItsEndAtTheScreenConstantScale) {
    arch::Wire* wire = addWire({1, 2, 0.5f}, {4, 6, 1.5f});
    attach(entityOf(wire));
    gripFrame();
    const float s = gripScale({0, 0, 0});
    // The lift is 20 world units and is not multiplied by the grip scale: 0.5 + 20 = 20.5 here,
    // and still exactly 20 after the zoom below.
    EXPECT_EQ(placement(0).position, (Vec3{1, 2, 20.5f}));
    EXPECT_EQ(placement(1).position, (Vec3{4, 6, 21.5f}));
    for (int end = 0; end < 2; ++end) EXPECT_EQ(placement(end).scale, (Vec3{s, s, s})) << end;
    EXPECT_TRUE(grips[0]->gripSubEntity()->isVisible());

    // The grips follow the wire and the zoom.
    wire->setPointsWithoutCommand({{0, 0, 0}, {-3, 0, 0}});
    usePlanCamera(64.0f);
    gripFrame();
    EXPECT_EQ(placement(0).position, (Vec3{0, 0, 20}));
    EXPECT_EQ(placement(1).position, (Vec3{-3, 0, 20}));
    // At 64 pixels per unit the scale is 1/64, so the 28-unit square spans 0.4375 in the world,
    // which is 28 pixels again.
    EXPECT_NEAR(placement(1).scale.x, 1.0f / 64.0f, 1e-6f);
    // A steady frame moves nothing.
    const std::uint32_t placed = grips[1]->transformDirtyBinding.cachedValue();
    gripFrame();
    EXPECT_EQ(grips[1]->transformDirtyBinding.cachedValue(), placed);
}

TEST_F(TranslateGripWire, IsRedWhileTheWireIsInvalidAndInTheAccentColourOtherwise) {
    arch::Wire* wire = addWire({0, 0, 0}, {3, 0, 0});
    attach(entityOf(wire));
    gripFrame();
    EXPECT_EQ(colourOf(0), wire_test::kAccent);
    EXPECT_EQ(colourOf(1), wire_test::kAccent);

    wire->setPointsWithoutCommand({{0, 0, 0}, {0.1f, 0, 0}});
    // Makes sure that a length of 0.1 really is invalid, or the red expected below would prove
    // nothing.
    ASSERT_EQ(wire->validity(), arch::eWireTooSmall);
    gripFrame();
    EXPECT_EQ(colourOf(0), wire_test::kRed);
    EXPECT_EQ(colourOf(1), wire_test::kRed);

    wire->setPointsWithoutCommand({{0, 0, 0}, {2, 0, 0}});
    gripFrame();
    EXPECT_EQ(colourOf(1), wire_test::kAccent);
    // A reloaded skin with another accent colour recolours them.
    const Colour green{0.0f, 1.0f, 0.0f, 1.0f};
    skin->accentuationColor.set(green);
    gripFrame();
    EXPECT_EQ(colourOf(0), green);
    EXPECT_EQ(colourOf(1), green);
}

TEST_F(TranslateGripWire, WithoutAWireEntityKeepsItsPlaceAndColour) {
    const Colour before = colourOf(0);
    grips[0]->setVisible(true);
    grips[0]->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    // With no wire there is no end to stand on: the grip keeps the identity placement, without
    // even the lift of 20.
    EXPECT_EQ(placement(0).position, (Vec3{}));
    EXPECT_EQ(placement(0).scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(colourOf(0), before);

    // Taken off a wire, it stays where and as it was.
    arch::Wire* wire = addWire({1, 1, 0}, {0.05f, 1, 0});
    // Cuts the wire from 0.95 to 0.05 long, which is too small, so the grip is red when it is let
    // go.
    wire->setPointsWithoutCommand({{1, 1, 0}, {1.05f, 1, 0}});
    attach(entityOf(wire));
    gripFrame();
    const math::Transform3<float> placed = placement(0);
    grips[0]->wireEntity.set(nullptr);
    // The wire is now 3 long and valid. A grip still bound to it would move to (2, 2, 20) and take
    // the accent colour, so the old place and the red show that neither is updated.
    wire->setPointsWithoutCommand({{2, 2, 0}, {5, 2, 0}});
    gripFrame();
    EXPECT_EQ(placement(0).position, placed.position);
    EXPECT_EQ(colourOf(0), wire_test::kRed);
}

TEST_F(TranslateGripWire, IsShownWhenAskedOutsideACapture) {
    attach(entityOf(addWire({0, 0, 0}, {3, 0, 0})));
    struct Case {
        bool asked;
        core::ECapturingMode capturing;
        bool shown;
    };
    // The cases run in order on one grip, so the last also checks that it comes back after having
    // been hidden.
    for (const Case& c : {Case{true, core::eCapturingNone, true}, Case{true, core::eCapturingPlan, false},
                          Case{false, core::eCapturingNone, false}, Case{true, core::eCapturing3D, false},
                          Case{true, core::eCapturingNone, true}}) {
        SCOPED_TRACE(testing::Message() << "asked " << c.asked << ", capturing " << c.capturing);
        grips[1]->setVisible(c.asked);
        host->capturing.set(c.capturing);
        gripFrame();
        // The request is kept apart from what is shown: a capture hides the grip but leaves the
        // request standing.
        EXPECT_EQ(grips[1]->visible.get(), c.asked);
        EXPECT_EQ(grips[1]->gripSubEntity()->isVisible(), c.shown);
        EXPECT_EQ(grips[1]->gripSubEntity()->renderable(0)->isEnabled(), c.shown);
    }
}

TEST_F(TranslateGripWire, ReportsEveryMoveFromThePressPoint) {
    // The owner is not handed to the grip; having one alive is enough for it to receive the
    // reports.
    velmora_test::FakeWireGripOwner owner;
    core::TranslateGripWire& grip = *grips[1];
    core::SubEntity* part = grip.gripSubEntity();
    const Vec3 press{3, 0, 20};
    grip.pressed(part, &press, event);
    EXPECT_TRUE(grip.moved(part, {3.5f, 1, 20}, {0, 0}));
    // Measured from the press, (5, -2, 21) - (3, 0, 20) = (2, -2, 1); measured from the previous
    // move it would be (1.5, -3, 1).
    EXPECT_TRUE(grip.moved(part, {5, -2, 21}, {0, 0}));
    // Back on the press point the displacement is zero, and it is still reported.
    EXPECT_TRUE(grip.moved(part, press, {0, 0}));
    EXPECT_TRUE(grip.released(part, nullptr, event));
    EXPECT_EQ(grip.pressedPosition.get(), core::TranslateGripWire::kUnsetPoint);

    struct Expected {
        const char* what;
        Vec3 displacement;
        Vec3 pressedPosition;
    };
    // The release row already carries the unset point: the grip clears its press point before it
    // tells the owner.
    const Expected expected[] = {
        {"pressed", {}, press},
        {"moved", {0.5f, 1, 0}, press},
        {"moved", {2, -2, 1}, press},
        {"moved", {0, 0, 0}, press},
        {"released", {}, core::TranslateGripWire::kUnsetPoint},
    };
    // Stops the test on a wrong count, since the loop indexes the expected rows by the number of
    // calls.
    ASSERT_EQ(owner.calls.size(), std::size(expected));
    for (std::size_t i = 0; i < owner.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(owner.calls[i].what, expected[i].what);
        EXPECT_EQ(owner.calls[i].grip, &grip);
        EXPECT_EQ(owner.calls[i].displacement, expected[i].displacement);
        EXPECT_EQ(owner.calls[i].pressedPosition, expected[i].pressedPosition);
    }
}

// A press without a picked point leaves nothing to measure from: a move then reports no
// displacement rather than one from the unset point, which would throw the wire's end some
// 3.4e38 away.
TEST_F(TranslateGripWire, AMoveWithoutAPressPointReportsNothing) {
    velmora_test::FakeWireGripOwner owner;
    core::TranslateGripWire& grip = *grips[0];
    core::SubEntity* part = grip.gripSubEntity();
    // Tried before any press and again after a press with a null point. Both moves return true,
    // yet neither reaches the owner.
    EXPECT_TRUE(grip.moved(part, {1, 1, 20}, {0, 0}));
    grip.pressed(part, nullptr, event);
    EXPECT_TRUE(grip.moved(part, {1, 1, 20}, {0, 0}));
    EXPECT_TRUE(grip.released(part, nullptr, event));
    ASSERT_EQ(owner.calls.size(), 2u);
    EXPECT_EQ(owner.calls[0].what, "pressed");
    EXPECT_EQ(owner.calls[1].what, "released");
}

TEST_F(TranslateGripWire, WithoutAnOwnerAGestureChangesOnlyThePressPoint) {
    core::TranslateGripWire& grip = *grips[0];
    core::SubEntity* part = grip.gripSubEntity();
    const Vec3 press{1, 2, 20};
    grip.pressed(part, &press, event);
    EXPECT_EQ(grip.pressedPosition.get(), press);
    EXPECT_TRUE(grip.moved(part, {2, 2, 20}, {0, 0}));
    // The return values are the same as with an owner, and the press point is still cleared.
    EXPECT_TRUE(grip.released(part, nullptr, event));
    EXPECT_EQ(grip.pressedPosition.get(), core::TranslateGripWire::kUnsetPoint);
}

// The wire goes while the grips hang on its nodes: they are left detached, and alive.
TEST_F(TranslateGripWire, LetGoWhenTheirWireGoes) {
    arch::Wire* wire = addWire({0, 0, 0}, {3, 0, 0});
    attach(entityOf(wire));
    gripFrame();
    // Cleared while the wire still exists, so that no grip keeps a pointer to an entity that goes
    // with it.
    for (const auto& grip : grips) grip->wireEntity.set(nullptr);
    storey().destroyWireWithoutCommand(wire);
    for (const auto& grip : grips) EXPECT_EQ(grip->sceneNode.get(), nullptr);
    ASSERT_EQ(site->sceneNode()->children.get().size(), 1u) << "the ground's node alone";
    // Updates the grips with neither node nor wire; there is nothing to compare, it only has to
    // run through.
    gripFrame();
}

} // namespace
