// The rotate grip on the headless context: the off-centre arrow circle, a pick target and
// a drawn overlay copy; the node scaled to keep its size on screen; shown only when asked
// and outside a capture; the signed turn of every move measured from the press direction
// about the centre the owner gives at the press.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "Core/Entities/RotateGrip.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "GripTestSupport.h"
#include "Math/Transform3.h"

namespace {

using grip_test::Picture;
using grip_test::Vec3;

class RotateGripFrame : public grip_test::GripFrame {
protected:
    void SetUp() override {
        GripFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        grip = std::make_unique<core::RotateGrip>();
        grip->setParentNode(parent.get());
    }
    void TearDown() override {
        grip.reset();
        GripFrame::TearDown();
    }
    void update() { grip->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f); }
    // A whole gesture: a press at `press`, a move to each point, the release; the angles
    // the owner heard.
    std::vector<float> turns(const Vec3& press, const std::vector<Vec3>& moves) {
        owner.calls.clear();
        core::SubEntity* part = grip->gripSubEntity();
        grip->entity()->pressed(part, &press, event);
        for (const Vec3& point : moves) EXPECT_TRUE(grip->entity()->moved(part, point, {0, 0}));
        EXPECT_TRUE(grip->entity()->released(part, nullptr, event));
        std::vector<float> angles;
        for (const auto& call : owner.calls)
            if (call.what == "rotated") angles.push_back(call.angle);
        return angles;
    }

    std::unique_ptr<core::RotateGrip> grip;
    const engine3D::GUIPointerEvent event{0, 0, {10, 20}, 1};
};

using RotateGrip = RotateGripFrame;

TEST_F(RotateGrip, IsADraggableArrowCircleDrawnInTheOverlayAndPickedUndrawn) {
    core::Entity& entity = *grip->entity();
    EXPECT_EQ(entity.kind, core::Entity::eTypeGrip);
    EXPECT_TRUE(entity.isDraggable());
    EXPECT_FALSE(entity.isSelectable());
    EXPECT_EQ(entity.sceneNode.get(), grip->node());
    EXPECT_EQ(grip->node()->parent.get(), parent.get());
    EXPECT_EQ(entityScene.attached, std::vector<core::Entity*>{&entity});
    ASSERT_EQ(entity.subEntities().size(), 2u);

    const std::vector<Vec3> quad{{-43.928574f, -60.000004f, 5}, {60.000004f, -60.000004f, 5},
                                 {60.000004f, 43.92857f, 5},    {60.000004f, 43.92857f, 5},
                                 {-43.928574f, 43.92857f, 5},   {-43.928574f, -60.000004f, 5}};
    struct Part {
        core::SubEntity* part;
        const char* name;
        engine3D::Scene* scene;
        bool culled;
    };
    for (const Part& p : {Part{grip->gripSubEntity(), "rotateGrip", nullptr, false},
                          Part{grip->overlaySubEntity(), "rotateGripOverlay", scene.get(), true}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.part->name(), p.name);
        ASSERT_EQ(p.part->renderables().size(), 1u);
        engine3D::Renderable* r = p.part->renderable(0);
        EXPECT_EQ(r->getName(), p.name);
        EXPECT_EQ(r->getScene(), p.scene);
        EXPECT_EQ(r->cullFaceEnabled, p.culled);
        EXPECT_TRUE(r->isPickable());
        EXPECT_EQ(positions(p.part), quad);
        EXPECT_TRUE(hasImage(p.part, "controlPoint_arrowCircle")) << texturePath(p.part);
    }
    engine3D::Renderable* overlay = grip->overlaySubEntity()->renderable(0);
    EXPECT_EQ(overlay->getRenderLayers(), 64u);
    EXPECT_EQ(overlay->sortOrder, 12u);
    // Each renderable holds vertex data of its own.
    EXPECT_NE(overlay->getVertexData(), grip->gripSubEntity()->renderable(0)->getVertexData());

    EXPECT_FALSE(grip->isPressed());
    EXPECT_EQ(grip->pressedPosition.get(), core::RotateGrip::kUnsetPoint);
    EXPECT_FALSE(grip->entity()->isVisible()) << "hidden from its making";
    update();
    EXPECT_FALSE(grip->entity()->isVisible()) << "not shown until asked";

    grip.reset();
    EXPECT_EQ(entityScene.detached, std::vector<core::Entity*>{&entity});
    EXPECT_TRUE(parent->children.get().empty());
}

TEST_F(RotateGrip, KeepsItsPlacementAndItsSizeOnScreen) {
    const math::Quaternion<float> turned = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 0.5f);
    grip->setPosition({2, 1, 0});
    grip->setOrientation(turned);
    update();
    const float near = gripScale({2, 1, 0});
    math::Transform3<float> placed = grip->node()->transform.get();
    EXPECT_EQ(placed.position, (Vec3{2, 1, 0}));
    EXPECT_EQ(placed.orientation, turned);
    EXPECT_EQ(placed.scale, (Vec3{near, near, near}));

    // Zoomed in and moved: the scale follows, the placement is kept.
    usePlanCamera(64.0f);
    grip->setPosition({-1, 3, 0});
    update();
    placed = grip->node()->transform.get();
    const float zoomed = gripScale({-1, 3, 0});
    EXPECT_LT(zoomed, near);
    EXPECT_EQ(placed.position, (Vec3{-1, 3, 0}));
    EXPECT_EQ(placed.orientation, turned);
    EXPECT_EQ(placed.scale, (Vec3{zoomed, zoomed, zoomed}));
    grip->setOrientation({});
    EXPECT_EQ(grip->node()->transform.get().position, (Vec3{-1, 3, 0}));
    EXPECT_EQ(grip->node()->transform.get().scale, (Vec3{zoomed, zoomed, zoomed}));
}

TEST_F(RotateGrip, IsShownWhenAskedOutsideACapture) {
    expectShownWhenAskedOutsideACapture([this](bool asked) { grip->setVisible(asked); }, [this] { update(); },
                                        {grip->gripSubEntity(), grip->overlaySubEntity()});
}

// Centre at the origin, pressed at (1, 0): every move reports the whole turn from there,
// counter-clockwise seen from above positive; only x and y count.
TEST_F(RotateGrip, ReportsTheSignedTurnFromThePressDirection) {
    constexpr float pi = std::numbers::pi_v<float>;
    owner.centre = {0, 0, 0};
    const std::vector<float> angles =
        turns({1, 0, 0}, {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 3, 0}, {1, 0, 7}, {0, 2, -4}});
    const std::vector<float> expected{pi / 2, -pi / 2, pi, 0.0f, pi / 4, 0.0f, pi / 2};
    ASSERT_EQ(angles.size(), expected.size());
    for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-6f) << i;

    // About another centre, and pressed at a height: the same turns.
    owner.centre = {5, 5, 2};
    const std::vector<float> raised = turns({6, 5, 9}, {{5, 6, 0}, {4, 5, 2}, {5, 4, 1}});
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_NEAR(raised[0], pi / 2, 1e-6f);
    EXPECT_NEAR(raised[1], pi, 1e-6f);
    EXPECT_NEAR(raised[2], -pi / 2, 1e-6f);
}

TEST_F(RotateGrip, APressAndReleaseReachTheOwnerInOrder) {
    owner.centre = {1, 1, 0};
    core::SubEntity* part = grip->overlaySubEntity();
    const Vec3 press{2, 1, 0};
    grip->entity()->pressed(part, &press, event);
    EXPECT_TRUE(grip->isPressed());
    EXPECT_EQ(grip->pressedPosition.get(), press);
    EXPECT_EQ(grip->center(), (Vec3{1, 1, 0})) << "given by the owner at the press";
    EXPECT_TRUE(grip->entity()->moved(part, {1, 2, 0}, {0, 0}));
    EXPECT_TRUE(grip->entity()->released(part, nullptr, event));
    EXPECT_FALSE(grip->isPressed());
    EXPECT_EQ(grip->pressedPosition.get(), core::RotateGrip::kUnsetPoint);

    ASSERT_EQ(owner.calls.size(), 3u);
    EXPECT_EQ(owner.calls[0].what, "rotatePressed");
    EXPECT_EQ(owner.calls[1].what, "rotated");
    EXPECT_EQ(owner.calls[2].what, "rotateReleased");
    for (const auto& call : owner.calls) EXPECT_EQ(call.rotateGrip, grip.get());
}

// A pointer over the centre, a press on it, a vertical offset or a centre the owner could
// not find (NaN) leave no direction to measure from: no turn is reported, where the
// zero direction would otherwise read as a quarter turn.
TEST_F(RotateGrip, ReportsNoTurnWithoutADirection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 centre;
        Vec3 press;
        Vec3 move;
    };
    for (const Case& c : {Case{"move at the centre", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
                          Case{"move above the centre", {0, 0, 0}, {1, 0, 0}, {0, 0, 3}},
                          Case{"move within epsilon", {0, 0, 0}, {1, 0, 0}, {1e-8f, 0, 0}},
                          Case{"press at the centre", {2, 2, 0}, {2, 2, 0}, {3, 2, 0}},
                          Case{"NaN centre", {nan, nan, nan}, {1, 0, 0}, {0, 1, 0}},
                          Case{"NaN centre height", {0, 0, nan}, {1, 0, 0}, {0, 1, 0}}}) {
        SCOPED_TRACE(c.what);
        owner.centre = c.centre;
        EXPECT_TRUE(turns(c.press, {c.move}).empty());
        EXPECT_EQ(owner.calls.size(), 2u) << "the press and the release";
    }
    // A press without a picked point: nothing to measure from either.
    owner.centre = {};
    owner.calls.clear();
    core::SubEntity* part = grip->gripSubEntity();
    grip->entity()->pressed(part, nullptr, event);
    EXPECT_FALSE(grip->isPressed());
    EXPECT_TRUE(grip->entity()->moved(part, {0, 1, 0}, {0, 0}));
    EXPECT_EQ(owner.calls.size(), 1u);
}

TEST_F(RotateGrip, WithoutAnOwnerAGestureChangesOnlyThePressPoint) {
    core::ObjectGripOwner::setInstance(nullptr);
    core::SubEntity* part = grip->gripSubEntity();
    const Vec3 press{1, 0, 0};
    grip->entity()->pressed(part, &press, event);
    EXPECT_TRUE(grip->isPressed());
    EXPECT_TRUE(grip->entity()->moved(part, {0, 1, 0}, {0, 0}));
    EXPECT_TRUE(grip->entity()->released(part, nullptr, event));
    EXPECT_FALSE(grip->isPressed());
    EXPECT_TRUE(owner.calls.empty());
}

// In the plan, at two zooms: the arrow circle's ring where its quad lies around the node,
// as large as its grip units times the grip scale, the hole in its middle.
TEST_F(RotateGrip, IsDrawnAtItsPlaceAndSizeOnScreen) {
    grip->setVisible(true);
    for (const float orthoSize : {5.0f, 20.0f}) {
        SCOPED_TRACE(orthoSize);
        const float ppm = static_cast<float>(kSize) / orthoSize;
        usePlanCamera(ppm);
        update();
        const float s = gripScale({0, 0, 0});
        const Picture picture = draw();
        // The quad's middle, in metres: the ring's centre.
        const float middle = 0.5f * (60.000004f - 43.928574f) * s;
        const int row = static_cast<int>(pixelOf(-middle, ppm));
        const int column = static_cast<int>(pixelOf(middle, ppm));
        expectBlueRun(picture, row, false, -43.928574f * s, 60.000004f * s, ppm);
        expectBlueRun(picture, column, true, -60.000004f * s, 43.92857f * s, ppm);
        EXPECT_FALSE(blue(picture.at(column, row))) << "the hole";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Not drawn while hidden.
    grip->setVisible(false);
    update();
    EXPECT_EQ(blueRun(draw(), kSize / 2, false).first, -1);
}

} // namespace
