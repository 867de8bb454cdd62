// The resize tab on the headless context: an upright tab named by its kind, drawn in the
// overlay with both faces, hidden until asked; the node scaled to keep its size on
// screen; its outward axis from the node's world placement; the drag plane (the tab's own)
// fixed at the press; every move reported from the press point, whole and along the axis.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/ScaleGrip.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "GripTestSupport.h"
#include "Math/Transform3.h"

namespace {

using grip_test::Vec3;
using Quat = math::Quaternion<float>;

// The node's local x, y and z pointing along bx, bz × bx and bz.
Quat facing(const Vec3& bx, const Vec3& bz) {
    return Quat::fromBasis(bx, bz.cross(bx), bz);
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class ScaleGripFrame : public grip_test::GripFrame {
protected:
    void SetUp() override {
        GripFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        grip = std::make_unique<core::ScaleGrip>(0u);
        grip->setParentNode(parent.get());
    }
    void TearDown() override {
        grip.reset();
        GripFrame::TearDown();
    }
    void place(const Vec3& position, const Quat& orientation) {
        grip->node()->transform.set({position, orientation});
    }
    void update() { grip->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f); }
    static engine3D::GUIPointerEvent at(int x, int y) { return {0, 0, {x, y}, 1}; }
    void press(int x, int y) { grip->entity()->pressed(grip->subEntity(), nullptr, at(x, y)); }
    // The two displacements the owner hears of a move to (x, y).
    std::pair<Vec3, Vec3> move(float x, float y) {
        EXPECT_TRUE(grip->entity()->moved(grip->subEntity(), {}, {x, y}));
        EXPECT_EQ(owner.calls.back().what, "scaleMoved");
        return {owner.calls.back().along, owner.calls.back().raw};
    }

    std::unique_ptr<core::ScaleGrip> grip;
};

using ScaleGrip = ScaleGripFrame;

TEST_F(ScaleGrip, IsAnUprightTabNamedByItsKindHiddenUntilAsked) {
    const std::vector<Vec3> tab{{-29.618643f, 5, 0}, {29.618643f, 5, 0},   {29.618643f, 5, 60},
                                {29.618643f, 5, 60}, {-29.618643f, 5, 60}, {-29.618643f, 5, 0}};
    for (std::uint32_t kind = 0; kind < core::ScaleGrip::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const std::string name = kind <= 1                                           ? "horizontal"
                                 : kind == 2 || kind == 3 || kind == 8 || kind == 17 ? "vertical"
                                                                                     : "corner";
        core::ScaleGrip made(kind);
        core::Entity& entity = *made.entity();
        EXPECT_EQ(made.kind(), kind);
        EXPECT_EQ(entity.kind, core::Entity::eTypeGrip);
        EXPECT_TRUE(entity.isDraggable());
        EXPECT_FALSE(entity.isSelectable());
        EXPECT_EQ(entity.sceneNode.get(), made.node());
        ASSERT_EQ(entity.subEntities().size(), 1u);
        core::SubEntity* part = made.subEntity();
        EXPECT_EQ(part->name(), name);
        EXPECT_FALSE(part->isVisible());
        ASSERT_EQ(part->renderables().size(), 1u);
        engine3D::Renderable* r = part->renderable(0);
        EXPECT_EQ(r->getName(), "scaleGrip2D_" + name);
        EXPECT_EQ(r->getScene(), scene.get());
        EXPECT_EQ(r->getRenderLayers(), 64u);
        EXPECT_EQ(r->sortOrder, 13u);
        EXPECT_FALSE(r->cullFaceEnabled);
        EXPECT_TRUE(r->isPickable());
        EXPECT_EQ(positions(part), tab);
        EXPECT_TRUE(hasImage(part, "gripWall")) << texturePath(part);
        EXPECT_EQ(made.pressedPosition(), core::ScaleGrip::kUnsetPoint);
    }
    // Kinds past the table are corners.
    EXPECT_STREQ(core::ScaleGrip::kindName(26), "corner");
}

TEST_F(ScaleGrip, IsShownWhenAskedOutsideACaptureAndKeepsItsSizeOnScreen) {
    update();
    EXPECT_FALSE(grip->subEntity()->isVisible()) << "not until asked";
    expectShownWhenAskedOutsideACapture([this](bool asked) { grip->setVisible(asked); }, [this] { update(); },
                                        {grip->subEntity()});

    const Quat turned = facing({0, 1, 0}, {1, 0, 0});
    place({2, 3, 0}, turned);
    update();
    const float s = gripScale({2, 3, 0});
    EXPECT_EQ(grip->scale(), (Vec3{s, s, s}));
    EXPECT_EQ(grip->node()->transform.get(), (math::Transform3<float>{{2, 3, 0}, turned, {s, s, s}}));
    usePlanCamera(64.0f);
    const float zoomed = gripScale({2, 3, 0});
    EXPECT_EQ(grip->scale(), (Vec3{zoomed, zoomed, zoomed}));
    EXPECT_EQ(grip->node()->transform.get().position, (Vec3{2, 3, 0}));
}

TEST_F(ScaleGrip, ItsAxisIsTheNodesOutwardDirectionInTheWorld) {
    struct Case {
        const char* what;
        Quat parentTurn;
        Quat turn;
        Vec3 scale;
        Vec3 axis;
    };
    const Quat quarter = Quat::fromAxisAngle({0, 0, 1}, 1.5707964f);
    for (const Case& c :
         {Case{"unturned", {}, {}, {1, 1, 1}, {0, 0, 1}},
          Case{"out along +x", {}, facing({0, 1, 0}, {1, 0, 0}), {1, 1, 1}, {1, 0, 0}},
          Case{"down", {}, facing({1, 0, 0}, {0, 0, -1}), {3, 3, 3}, {0, 0, -1}},
          Case{"under a turned parent", quarter, facing({0, 1, 0}, {1, 0, 0}), {1, 1, 1}, {0, 1, 0}},
          Case{"scaled to nothing", {}, facing({0, 1, 0}, {1, 0, 0}), {0, 0, 0}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.what);
        parent->transform.set({{5, 5, 5}, c.parentTurn});
        grip->node()->transform.set({{1, 2, 3}, c.turn, c.scale});
        expectNear(grip->axis(), c.axis);
    }
    parent->transform.set({});
}

// A side tab in the plan, pointing along +x: its plane is the floor plane at its height,
// which the plan's straight-down rays meet under the pointer.
TEST_F(ScaleGrip, ReportsEachMoveFromThePressWholeAndAlongItsAxis) {
    place({2, 3, 0.5f}, facing({0, 1, 0}, {1, 0, 0}));
    update();
    press(2, 3);
    EXPECT_EQ(grip->dragPlane().normal, (Vec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(grip->dragPlane().distance, -0.5f);
    EXPECT_EQ(grip->pressedPosition(), (Vec3{2, 3, 0.5f}));

    struct Case {
        const char* what;
        float x, y;
        Vec3 along, raw;
    };
    for (const Case& c :
         {Case{"outwards", 4.5f, 3, {2.5f, 0, 0}, {2.5f, 0, 0}},
          Case{"inwards", 1, 3, {-1, 0, 0}, {-1, 0, 0}}, Case{"across", 2, 5, {0, 0, 0}, {0, 2, 0}},
          Case{"slanted", 3, 4, {1, 0, 0}, {1, 1, 0}},
          Case{"back at the press", 2, 3, {0, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        const auto [along, raw] = move(c.x, c.y);
        expectNear(along, c.along);
        expectNear(raw, c.raw);
    }
    EXPECT_TRUE(grip->entity()->released(grip->subEntity(), nullptr, at(2, 3)));
    EXPECT_EQ(grip->pressedPosition(), core::ScaleGrip::kUnsetPoint);

    // The owner heard the press with the press point set and the release before it went.
    ASSERT_EQ(owner.calls.size(), 7u);
    EXPECT_EQ(owner.calls.front().what, "scalePressed");
    EXPECT_EQ(owner.calls.front().scalePressedPosition, (Vec3{2, 3, 0.5f}));
    EXPECT_EQ(owner.calls.back().what, "scaleReleased");
    EXPECT_EQ(owner.calls.back().scalePressedPosition, (Vec3{2, 3, 0.5f}));
    for (const auto& call : owner.calls) EXPECT_EQ(call.scaleGrip, grip.get());
}

// The top tab seen in a slanted view: the drag plane stands upright through the tab, and
// stays as it was at the press while the grip turns under the gesture.
TEST_F(ScaleGrip, KeepsTheTabsPlaneFromThePress) {
    entityScene.screenDirection = Vec3{0, 1, -1}.normalized();
    place({2, 3, 0}, facing({1, 0, 0}, {0, 0, 1}));
    update();
    // (x, y) on screen meets the plane y = 3 at height 97 + y.
    press(2, -96);
    EXPECT_EQ(grip->dragPlane().normal, (Vec3{0, 1, 0}));
    expectNear(grip->pressedPosition(), {2, 3, 1}, 1e-4f);
    const math::Plane<float> plane = grip->dragPlane();

    auto [along, raw] = move(2, -94);
    expectNear(raw, {0, 0, 2}, 1e-4f);
    expectNear(along, {0, 0, 2}, 1e-4f);

    place({2, 3, 0}, facing({0, 1, 0}, {1, 0, 0}));
    std::tie(along, raw) = move(5, -96);
    EXPECT_EQ(grip->dragPlane(), plane);
    EXPECT_EQ(entityScene.screenQuestions.back().plane, plane);
    expectNear(raw, {3, 0, 0}, 1e-4f);
    // Along the grip's axis as it is now.
    expectNear(along, {3, 0, 0}, 1e-4f);
}

TEST_F(ScaleGrip, AMoveWithoutAPressPointReportsNothing) {
    EXPECT_TRUE(grip->entity()->moved(grip->subEntity(), {}, {1, 1}));
    EXPECT_TRUE(owner.calls.empty());

    // Without the scene manager the press finds no point, and the gesture reports no move.
    core::EntityScene::setInstance(nullptr);
    press(1, 1);
    EXPECT_TRUE(grip->entity()->moved(grip->subEntity(), {}, {2, 1}));
    EXPECT_TRUE(grip->entity()->released(grip->subEntity(), nullptr, at(2, 1)));
    ASSERT_EQ(owner.calls.size(), 2u);
    EXPECT_EQ(owner.calls[0].what, "scalePressed");
    EXPECT_EQ(owner.calls[1].what, "scaleReleased");

    // Without an owner: the press point alone changes.
    core::EntityScene::setInstance(&entityScene);
    core::ObjectGripOwner::setInstance(nullptr);
    press(1, 1);
    EXPECT_EQ(grip->pressedPosition(), (Vec3{1, 1, 0}));
    EXPECT_TRUE(grip->entity()->moved(grip->subEntity(), {}, {2, 1}));
    EXPECT_TRUE(grip->entity()->released(grip->subEntity(), nullptr, at(2, 1)));
    EXPECT_EQ(grip->pressedPosition(), core::ScaleGrip::kUnsetPoint);
    EXPECT_EQ(owner.calls.size(), 2u);
}

// In the plan, at two zooms: a side tab laid flat, pointing along +x out of its node, as
// long and as wide as its grip units times the grip scale.
TEST_F(ScaleGrip, IsDrawnAtItsPlaceAndSizeOnScreen) {
    place({0, 0, 0}, facing({0, 1, 0}, {1, 0, 0}));
    grip->setVisible(true);
    for (const float orthoSize : {5.0f, 20.0f}) {
        SCOPED_TRACE(orthoSize);
        const float ppm = static_cast<float>(kSize) / orthoSize;
        usePlanCamera(ppm);
        update();
        const float s = gripScale({0, 0, 0});
        const grip_test::Picture picture = draw();
        expectBlueRun(picture, kSize / 2, false, 0.0f, 60.0f * s, ppm);
        const int middle = static_cast<int>(pixelOf(30.0f * s, ppm));
        expectBlueRun(picture, middle, true, -29.618643f * s, 29.618643f * s, ppm);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
