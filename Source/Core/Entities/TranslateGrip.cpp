#include "Core/Entities/TranslateGrip.h"

#include <array>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Scene/EditorCamera.h"
#include "Core/Scene/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr std::uint16_t kOverlayMask = 64;
constexpr float kAttenuation = 0.98f;

const char* kindName(std::uint32_t kind) {
    switch (kind) {
    case TranslateGrip::eKindHorizontal:
        return "horizontal";
    case TranslateGrip::eKindVertical:
        return "vertical";
    default:
        return "all";
    }
}

void giveSkinTexture(SubEntity& part, const std::string& image) {
    part.material()->setShaderProgram("DiffuseTexture");
    if (SkinManager* skin = SkinManager::getInstance())
        part.material()->setDiffuseTexture(skin->getImagePath(image, true), true, 0);
}

} // namespace

TranslateGrip::TranslateGrip(std::uint32_t gripKind, const std::string& image, float halfSize)
    : Entity(eTypeGrip), mKind(gripKind) {
    const std::string name = kindName(mKind);
    mGrip = createSubEntity(name);
    giveSkinTexture(*mGrip, image);
    mOverlay = createSubEntity(name + "Overlay");
    giveSkinTexture(*mOverlay, image);

    const float h = mKind == eKindAll ? halfSize : kFixedSize / 2.0f;
    mSize = 2.0f * h;
    // The texture's u runs along y and its v along x.
    engine3D::DynamicStorage quad;
    quad.addQuad(
        std::array<Vec3, 4>{Vec3{-h, -h, 5.0f}, Vec3{h, -h, 5.0f}, Vec3{h, h, 5.0f}, Vec3{-h, h, 5.0f}},
        std::vector<Vec2>{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    for (SubEntity* part : {mGrip, mOverlay}) {
        const std::string renderableName =
            std::string(part == mGrip ? "translateGrip_" : "translateGripOverlay_") + name;
        auto* renderable = new engine3D::Renderable(renderableName);
        renderable->setVertexData(quad.createVertexData(false, true, false).release(), true);
        part->addRenderable(renderable);
        part->setPickable(true);
    }

    // Hidden until the first update decides: a grip made during a frame, after the grips
    // were updated, would otherwise be drawn once unscaled.
    mGrip->setVisible(false);
    mOverlay->setVisible(false);

    engine3D::Renderable* overlay = mOverlay->renderable(0);
    overlay->setRenderLayers(kOverlayMask);
    EditorHost* host = EditorHost::getInstance();
    overlay->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    overlay->sortOrder = kDrawOrder;
    setDraggable(true);
}

TranslateGrip::~TranslateGrip() = default;

void TranslateGrip::setVisible(bool shown) {
    visible.set(shown);
}

void TranslateGrip::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    visibleDirtyBinding.get();
    scaleDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t TranslateGrip::visibleDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;
    const bool shown = visible.get() && capturing == eCapturingNone;
    for (SubEntity* part : {mGrip, mOverlay})
        if (part != nullptr) part->setVisible(shown);
    return visibleDirtyBinding.nextCount();
}

math::Vector3<float> TranslateGrip::scaleDirtyBindingFunction() {
    engine3D::SceneNode* node = sceneNode.get();
    if (node == nullptr) return {1.0f, 1.0f, 1.0f};
    EditorCamera* camera = EditorCamera::getInstance();
    const float s = camera != nullptr
                        ? camera->computeGripScale(node->worldTransform.get().position, kAttenuation)
                        : 1.0f;
    math::Transform3<float> t = node->transform.mutableValue();
    t.scale = Vec3{s, s, s};
    node->transform.set(t);
    return {s, s, s};
}

} // namespace core
