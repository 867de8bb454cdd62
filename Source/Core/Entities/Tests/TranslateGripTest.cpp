// The move handle on the headless context: a square named by its kind, a pick target and
// a drawn overlay copy; 20 units across unless it is the "all" handle, whose size the
// owner gives; the node it hangs on scaled to keep its size on screen; shown only when
// asked, at the next update, and outside a capture.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/TranslateGrip.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "GripTestSupport.h"
#include "Math/Transform3.h"

namespace {

using grip_test::Vec3;

class TranslateGripFrame : public grip_test::GripFrame {
protected:
    void TearDown() override {
        if (grip)
            if (engine3D::SceneNode* node = grip->sceneNode.get()) node->detachMovableObject(grip.get());
        grip.reset();
        node.reset();
        GripFrame::TearDown();
    }
    void make(std::uint32_t kind, float halfSize) {
        grip = std::make_unique<core::TranslateGrip>(kind, "controlPoint_move.webp", halfSize);
    }
    void attach() {
        node = std::make_unique<engine3D::SceneNode>();
        node->setParent(parent.get());
        node->attachMovableObject(grip.get());
    }
    void update() { grip->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f); }

    std::unique_ptr<core::TranslateGrip> grip;
    std::unique_ptr<engine3D::SceneNode> node;
};

using TranslateGrip = TranslateGripFrame;

TEST_F(TranslateGrip, IsASquareOfItsKindDrawnInTheOverlayAndPickedUndrawn) {
    struct Case {
        std::uint32_t kind;
        float halfSize;
        const char* name;
        float size;
    };
    for (const Case& c :
         {Case{0, 37.5f, "horizontal", 20.0f}, Case{1, 37.5f, "vertical", 20.0f},
          Case{1, 3.0f, "vertical", 20.0f}, Case{2, 37.5f, "all", 75.0f}, Case{2, 70.0f, "all", 140.0f}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.halfSize);
        make(c.kind, c.halfSize);
        EXPECT_EQ(grip->kind, core::Entity::eTypeGrip);
        EXPECT_TRUE(grip->isDraggable());
        EXPECT_FALSE(grip->isSelectable());
        EXPECT_EQ(grip->size(), c.size);
        EXPECT_FALSE(grip->isPressed());
        ASSERT_EQ(grip->subEntities().size(), 2u);
        EXPECT_EQ(grip->gripSubEntity()->name(), c.name);
        EXPECT_EQ(grip->overlaySubEntity()->name(), std::string(c.name) + "Overlay");

        const float h = c.size / 2.0f;
        const std::vector<Vec3> quad{{-h, -h, 5}, {h, -h, 5}, {h, h, 5}, {h, h, 5}, {-h, h, 5}, {-h, -h, 5}};
        struct Part {
            core::SubEntity* part;
            std::string renderable;
            engine3D::Scene* scene;
        };
        for (const Part& p :
             {Part{grip->gripSubEntity(), std::string("translateGrip_") + c.name, nullptr},
              Part{grip->overlaySubEntity(), std::string("translateGripOverlay_") + c.name, scene.get()}}) {
            SCOPED_TRACE(p.renderable);
            ASSERT_EQ(p.part->renderables().size(), 1u);
            engine3D::Renderable* r = p.part->renderable(0);
            EXPECT_EQ(r->getName(), p.renderable);
            EXPECT_EQ(r->getScene(), p.scene);
            EXPECT_TRUE(r->cullFaceEnabled);
            EXPECT_TRUE(r->isPickable());
            EXPECT_EQ(positions(p.part), quad);
            EXPECT_TRUE(hasImage(p.part, "controlPoint_move")) << texturePath(p.part);
        }
        engine3D::Renderable* overlay = grip->overlaySubEntity()->renderable(0);
        EXPECT_EQ(overlay->getRenderLayers(), 64u);
        EXPECT_EQ(overlay->sortOrder, 11u);
    }
}

TEST_F(TranslateGrip, ScalesTheNodeItHangsOnAndOnlyThat) {
    make(2, 37.5f);
    // Unattached: the unit scale, and no node to write.
    update();
    EXPECT_EQ(grip->scale(), (Vec3{1, 1, 1}));

    attach();
    const math::Quaternion<float> turned = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 1.0f);
    node->transform.set({{3, -2, 0}, turned});
    update();
    const float s = gripScale({3, -2, 0});
    EXPECT_EQ(grip->scale(), (Vec3{s, s, s}));
    EXPECT_EQ(node->transform.get(), (math::Transform3<float>{{3, -2, 0}, turned, {s, s, s}}));

    // Zoomed: the node follows.
    usePlanCamera(64.0f);
    update();
    const float zoomed = gripScale({3, -2, 0});
    EXPECT_NE(zoomed, s);
    EXPECT_EQ(node->transform.get().scale, (Vec3{zoomed, zoomed, zoomed}));

    // Taken off: back to the unit scale; the node it left is not written any more.
    node->detachMovableObject(grip.get());
    usePlanCamera(16.0f);
    update();
    EXPECT_EQ(grip->scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(node->transform.get().scale, (Vec3{zoomed, zoomed, zoomed}));
}

TEST_F(TranslateGrip, IsShownWhenAskedAtTheNextUpdateOutsideACapture) {
    make(2, 37.5f);
    attach();
    grip->setVisible(true);
    EXPECT_FALSE(grip->isVisible()) << "hidden from its making until an update shows it";
    update();
    EXPECT_TRUE(grip->overlaySubEntity()->isVisible());
    grip->setVisible(false);
    EXPECT_TRUE(grip->overlaySubEntity()->isVisible()) << "hidden only at the next update";
    update();
    EXPECT_FALSE(grip->overlaySubEntity()->isVisible());
    EXPECT_FALSE(grip->isVisible());

    expectShownWhenAskedOutsideACapture([this](bool asked) { grip->setVisible(asked); }, [this] { update(); },
                                        {grip->gripSubEntity(), grip->overlaySubEntity()});
}

// The selection moves itself: a gesture on the handle records nothing on it.
TEST_F(TranslateGrip, AGestureOnItRecordsNothing) {
    make(2, 37.5f);
    const engine3D::GUIPointerEvent event{0, 0, {10, 20}, 1};
    const Vec3 press{1, 1, 0};
    grip->pressed(grip->gripSubEntity(), &press, event);
    grip->moved(grip->gripSubEntity(), {2, 2, 0}, {0, 0});
    EXPECT_FALSE(grip->isPressed());
    grip->released(grip->gripSubEntity(), nullptr, event);
    EXPECT_FALSE(grip->isPressed());
    EXPECT_TRUE(owner.calls.empty());
}

// In the plan, at two zooms: the disc of the move handle on its node, as large as its
// 75 grip units times the grip scale.
TEST_F(TranslateGrip, IsDrawnAtItsPlaceAndSizeOnScreen) {
    make(2, 37.5f);
    attach();
    grip->setVisible(true);
    for (const float orthoSize : {5.0f, 20.0f}) {
        SCOPED_TRACE(orthoSize);
        const float ppm = static_cast<float>(kSize) / orthoSize;
        usePlanCamera(ppm);
        update();
        const float s = gripScale({0, 0, 0});
        const float h = 37.5f * s;
        const grip_test::Picture picture = draw();
        expectBlueRun(picture, kSize / 2, false, -h, h, ppm);
        expectBlueRun(picture, kSize / 2, true, -h, h, ppm);
        // Between the arrows: the disc's blue.
        const int quarter = static_cast<int>(pixelOf(0.5f * h, ppm));
        EXPECT_TRUE(blue(picture.at(quarter, quarter)));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
