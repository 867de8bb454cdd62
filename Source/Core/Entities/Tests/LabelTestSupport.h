#pragma once
// Pieces the label and dimension-figure tests share: the frame with the camera manager's
// fake following its camera, and a label hanging on a node of its own under the scene's
// root, set up as the editor's entities set theirs up.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace label_test {

// The skin's font of scene texts.
inline const std::string kFont = "DejaVuSans";
constexpr unsigned int kOverlayMask = 1u << engine3D::ArchitectureScene::eLayerOverlay3D;
constexpr unsigned int kDimensionMask = 1u << engine3D::ArchitectureScene::eLayerCotations;

// A label on its node, the node under the scene's root at `position`. The label is
// detached and deleted before its node.
struct Label {
    Label(engine3D::SceneNode& root, const math::Vector3<float>& position) {
        node = new engine3D::SceneNode("label");
        node->setParent(&root);
        math::Transform3<float> placement;
        placement.position = position;
        node->transform.set(placement);
        entity = std::make_unique<core::TextEntity>();
        node->attachMovableObject(entity.get());
        entity->onAttached();
    }
    ~Label() {
        entity->onDetached();
        node->detachMovableObject(entity.get());
        entity.reset();
    }
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    core::TextEntity* operator->() const { return entity.get(); }
    // One per-frame update.
    void update() const { entity->updateApplicationEditionModeState(core::EEditionModeState{}, 0.0f, 0.0f); }

    engine3D::SceneNode* node = nullptr; // owned by the root
    std::unique_ptr<core::TextEntity> entity;
};

// The entity frame, with the camera manager answering for its camera and framebuffer.
class LabelFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editorCamera = std::make_unique<velmora_test::FakeEditorCamera>(*camera, kSize, kSize);
    }
    void TearDown() override {
        whitePlan.reset();
        editorCamera.reset();
        EntityFrame::TearDown();
    }

    // A label set up as a dimension sets up its own: centred, in the scene, the overlay.
    std::unique_ptr<Label> makeLabel(const math::Vector3<float>& position = {0.0f, 0.0f, 12.0f},
                                     unsigned int layers = kOverlayMask) {
        auto label = std::make_unique<Label>(*scene->getRootNode(), position);
        (*label)->setScene(scene.get());
        (*label)->setRenderLayers(layers);
        return label;
    }

    // An entity in the plan layer under everything else: one white quad of 20 m × 20 m
    // around the origin, so that dark text shows on white as in the editor's plan.
    void addWhitePlan() {
        whitePlan = std::make_unique<core::Entity>(core::Entity::eTypeBackground);
        whitePlanNode = new engine3D::SceneNode("plan");
        whitePlanNode->setParent(scene->getRootNode());
        whitePlanNode->attachMovableObject(whitePlan.get());
        core::SubEntity* part = whitePlan->createSubEntity("plan");
        paintFlat(*part->material(), {1.0f, 1.0f, 1.0f, 1.0f});
        auto quad = velmora_test::newQuadRenderable({-10.0f, -10.0f, 10.0f, 10.0f, 0.0f}, true);
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene.get());
        part->addRenderable(std::move(quad));
        whitePlan->updateApplicationEditionModeState(core::EEditionModeState{}, 0.0f, 0.0f);
    }

    std::unique_ptr<velmora_test::FakeEditorCamera> editorCamera;
    std::unique_ptr<core::Entity> whitePlan;
    engine3D::SceneNode* whitePlanNode = nullptr; // owned by the root
};

// Dark enough to be text drawn in black.
inline bool isDark(const engine3D::testing::Rgba& c) {
    return c[0] < 100 && c[1] < 100 && c[2] < 100;
}

// The smallest rectangle holding every pixel of a picture that passes `test`, in pixels
// (GL's way: y up); empty (count 0) when none does.
struct PixelBox {
    int minX = 1 << 30;
    int minY = 1 << 30;
    int maxX = -1;
    int maxY = -1;
    int count = 0;
    int width() const { return count > 0 ? maxX - minX + 1 : 0; }
    int height() const { return count > 0 ? maxY - minY + 1 : 0; }
};

template <typename Test> PixelBox boxOf(const engine3D::testing::Picture& picture, Test test) {
    PixelBox box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!test(picture.at(x, y))) continue;
            box.minX = std::min(box.minX, x);
            box.minY = std::min(box.minY, y);
            box.maxX = std::max(box.maxX, x);
            box.maxY = std::max(box.maxY, y);
            ++box.count;
        }
    return box;
}

} // namespace label_test
