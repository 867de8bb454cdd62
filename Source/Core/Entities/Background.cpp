#include "Core/Entities/Background.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Corners = std::array<Vec3, 4>;

// The background layer (2), first in it.
constexpr std::uint16_t kBackgroundLayerMask = 4;
constexpr std::uint32_t kDrawOrder = 0;
// The plan lies at z = 0; its backdrop below everything on it.
constexpr float kBelowPlan = -10.0f;
// Texture wrap modes of Material::setDiffuseTexture.
constexpr std::int32_t kWrapClamp = 0;
constexpr std::int32_t kWrapRepeat = 1;
// The tiled quad repeats the image so that it keeps one size on screen: the number of
// repeats across a view side is the side in pixels over (texture side × this factor),
// times 100 (the quad spans 100 view extents each way).
constexpr double kTileTexelScale = 0.5681818181818182;

// Both forms run u from the top edge to the bottom edge and v from the left edge to the
// right edge, corners in the order top left, top right, bottom right, bottom left.
constexpr Corners kSingleCorners{Vec3{-0.5f, 0.5f, 0.0f}, Vec3{0.5f, 0.5f, 0.0f}, Vec3{0.5f, -0.5f, 0.0f},
                                 Vec3{-0.5f, -0.5f, 0.0f}};
constexpr Corners kTiledCorners{Vec3{-100.0f, 100.0f, 0.0f}, Vec3{100.0f, 100.0f, 0.0f},
                                Vec3{100.0f, -100.0f, 0.0f}, Vec3{-100.0f, -100.0f, 0.0f}};

EEditionModeState currentEditionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

// How many times the tiled quad repeats the texture across a side of `viewPixels` pixels
// for a texture side of `texturePixels`.
float tileCount(std::int32_t viewPixels, std::uint64_t texturePixels) {
    const auto texel = static_cast<float>(static_cast<double>(texturePixels) * kTileTexelScale);
    return static_cast<float>(viewPixels) / texel * 100.0f;
}

// The texture coordinates of the tiled quad for a view of `width` × `height` pixels.
std::vector<Vec2> tiledTexCoords(const engine3D::Texture& texture, std::int32_t width, std::int32_t height) {
    const float cx = tileCount(width, texture.getWidth());
    const float cy = tileCount(height, texture.getHeight());
    return {Vec2{0.0f, 0.0f}, Vec2{0.0f, cy + 2.0f}, Vec2{cx + 2.0f, cy + 2.0f}, Vec2{cx + 2.0f, 0.0f}};
}

} // namespace

Background::Background() : Entity(eTypeBackground) {
    mImage = createSubEntity("image");
}

Background::~Background() {
    if (engine3D::PlanBackgroundHost::get() == this) engine3D::PlanBackgroundHost::set(nullptr);
}

void Background::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    visibleBinding.get();
    subEntityDirtyBinding.get();
    transformDirtyBinding.get();
    materialDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

void Background::renderTargetResized(int, int) {
    subEntityDirtyBinding.setDirty();
}

void Background::markBackgroundSizeDirty() {
    subEntityDirtyBinding.setDirty();
}

bool Background::visibleBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr) return true;
    const EEditionModeState mode = host->editionMode();
    const ECapturingMode capturing = host->capturingMode();
    return mode == arch::eEditionModePlan && capturing != eCapturing3D && capturing != eCapturingPlan;
}

void Background::onVisibleChanged() {
    setVisible(visibleBinding.cachedValue());
}

std::uint32_t Background::subEntityDirtyBindingFunction() {
    SkinManager* skin = SkinManager::getInstance();
    const std::string path = skin != nullptr ? skin->view2DBackgroundImage.get() : std::string();
    const bool repeat = skin != nullptr && skin->view2DBackgroundRepeatImage.get();
    const std::shared_ptr<engine3D::Material> material = mImage->material();
    material->setDiffuseTexture(path, false, repeat ? kWrapRepeat : kWrapClamp);
    const std::shared_ptr<engine3D::Texture>& texture = material->getDiffuseTexture();

    // Tiling is measured in texels: without a texture (none named, or it failed to load)
    // there is nothing to tile, and the stretched quad shows the plain colour.
    const bool tiled = repeat && texture != nullptr && texture->getWidth() > 0 && texture->getHeight() > 0;
    engine3D::DynamicStorage storage;
    if (tiled) {
        EditorHost* host = EditorHost::getInstance();
        const engine3D::RenderTarget* target = host != nullptr ? host->getRenderTarget() : nullptr;
        const std::int32_t width = target != nullptr ? target->getWidth() : 0;
        const std::int32_t height = target != nullptr ? target->getHeight() : 0;
        storage.addQuad(kTiledCorners, tiledTexCoords(*texture, width, height));
    } else if (texture != nullptr) {
        storage.addQuad(kSingleCorners,
                        {Vec2{0.0f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f}, Vec2{1.0f, 0.0f}});
    } else {
        storage.addQuad(kSingleCorners);
    }
    mForm = tiled ? Form::eTiled : Form::eSingle;

    EditorHost* host = EditorHost::getInstance();
    auto renderable = std::make_unique<engine3D::Renderable>("Background");
    renderable->setVertexData(storage.createVertexData(false, true, true).release(), true);
    renderable->setEnabled((mImage->flags.mutableValue() & SubEntity::ePropertyVisible) != 0);
    renderable->setRenderLayers(kBackgroundLayerMask);
    renderable->sortOrder = kDrawOrder;
    renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);

    mImage->destroyRenderables();
    mImage->addRenderable(std::move(renderable));
    mImage->setAuxiliaryRenderFlag(false);
    updateImageOffset();
    return subEntityDirtyBinding.nextCount();
}

void Background::updateImageOffset() {
    if (currentEditionMode() != arch::eEditionModePlan) return;
    math::Transform3<float> placement = mImage->transform.get();
    placement.position = Vec3{};
    if (mForm == Form::eTiled) {
        if (EditorCamera* camera = EditorCamera::getInstance()) {
            const Vec3 at = camera->getCameraTransform().position;
            const float zoom = camera->getOrthoSize();
            if (zoom != 0.0f) placement.position = Vec3{-at.x / zoom, -at.y / zoom, 0.0f};
        }
    }
    mImage->transform.set(placement);
}

std::uint32_t Background::transformDirtyBindingFunction() {
    EditorCamera* camera = EditorCamera::getInstance();
    engine3D::SceneNode* node = sceneNode.get();
    if (camera != nullptr && node != nullptr) {
        const Vec3 at = camera->getCameraTransform().position;
        math::Transform3<float> placement = node->transform.get();
        placement.position = Vec3{at.x, at.y, kBelowPlan};
        // The unit quad then spans the longer side of the view, whatever the aspect.
        const float extent = camera->getOrthoExtent();
        placement.scale = Vec3{extent, extent, extent};
        node->transform.set(placement);
    }
    return transformDirtyBinding.nextCount();
}

std::uint32_t Background::materialDirtyBindingFunction() {
    if (SkinManager* skin = SkinManager::getInstance()) {
        const std::shared_ptr<engine3D::Material> material = mImage->material();
        material->setShaderProgram(skin->view2DBackgroundImage.get().empty() ? "DiffuseColor" : "Background");
        material->setDiffuseColor(skin->view2DBackgroundColor.get());
    }
    return materialDirtyBinding.nextCount();
}

} // namespace core
