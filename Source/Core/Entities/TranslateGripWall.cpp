#include "Core/Entities/TranslateGripWall.h"

#include <array>
#include <string>
#include <vector>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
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

const char* const kImage = "gripWall.webp";
constexpr std::uint16_t kOverlayMask = 64;
constexpr float kAttenuation = 0.98f;

// The control-point entity of the wall's start, where the wall grips stand; null when the
// current site has none for it.
ControlPointEntity* startPointEntity(arch::Wall& wall) {
    arch::ControlPoint* start = wall.controlPoint(0);
    EntityScene* scene = EntityScene::getInstance();
    ArchitectureSite* site = scene != nullptr ? scene->currentSite() : nullptr;
    return start != nullptr && site != nullptr ? site->controlPointEntityOf(start) : nullptr;
}

} // namespace

TranslateGripWall::TranslateGripWall(std::uint8_t gripSide)
    : Entity(eTypeTranslateGripWall), mSide(gripSide) {
    mGrip = createSubEntity("TranslateGripWall_" + std::to_string(static_cast<int>(mSide)));
    mGrip->material()->setShaderProgram("DiffuseTexture");
    if (SkinManager* skin = SkinManager::getInstance())
        mGrip->material()->setDiffuseTexture(skin->getImagePath(kImage, true), true, 0);

    // Flat, from the face outwards; u runs outwards and v along the wall, the side-1 tab
    // being the mirror image of the side-0 one.
    const float w = kHalfWidth;
    engine3D::DynamicStorage quad;
    if (mSide == 0) {
        quad.addQuad(
            std::array<Vec3, 4>{Vec3{-w, 0, 0}, Vec3{w, 0, 0}, Vec3{w, kLength, 0}, Vec3{-w, kLength, 0}},
            std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    } else if (mSide == 1) {
        quad.addQuad(
            std::array<Vec3, 4>{Vec3{-w, -kLength, 0}, Vec3{w, -kLength, 0}, Vec3{w, 0, 0}, Vec3{-w, 0, 0}},
            std::vector<Vec2>{{1, 0}, {1, 1}, {0, 1}, {0, 0}});
    }
    auto* renderable = new engine3D::Renderable("TranslateGripWall");
    renderable->setVertexData(quad.createVertexData(false, true, false).release(), true);
    mGrip->addRenderable(renderable);
    mGrip->setPickable(true);
    // Hidden until the first update decides, so that the wall's dimension does not make
    // room for a tab that is not there.
    mGrip->setVisible(false);

    renderable->setRenderLayers(kOverlayMask);
    EditorHost* host = EditorHost::getInstance();
    renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    renderable->sortOrder = kDrawOrder;
    setDraggable(false);
}

TranslateGripWall::~TranslateGripWall() = default;

void TranslateGripWall::setVisible(bool shown) {
    visible.set(shown);
}

float TranslateGripWall::visibleLength() {
    if (!isVisible()) return 0.0f;
    return mGrip->transform.get().scale.y * kLength;
}

void TranslateGripWall::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                          float spare) {
    visibleDirtyBinding.get();
    transformDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t TranslateGripWall::visibleDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;
    mGrip->setVisible(visible.get() && capturing == eCapturingNone);
    return visibleDirtyBinding.nextCount();
}

std::uint32_t TranslateGripWall::transformDirtyBindingFunction() {
    WallEntity* owner = wallEntity.get();
    arch::Wall* wall = owner != nullptr ? owner->wall() : nullptr;
    if (wall == nullptr) return transformDirtyBinding.nextCount();

    math::Transform3<float> t = mGrip->transform.get();
    engine3D::SceneNode* node = sceneNode.get();
    const Vec3 p = node != nullptr ? node->worldTransform.get().position : Vec3{};
    EditorCamera* camera = EditorCamera::getInstance();
    // Scaled for the wall's top, where the plan camera sees the tab.
    const float s =
        camera != nullptr ? camera->computeGripScale({p.x, p.y, p.z + wall->height()}, kAttenuation) : 1.0f;
    const float halfThickness = 0.5f * wall->thickness();
    if (mSide == 0) t.position.y = halfThickness;
    if (mSide == 1) t.position.y = -halfThickness;
    // Without the start point's entity the tab keeps its height.
    if (ControlPointEntity* start = startPointEntity(*wall)) t.position.z = start->gripAltitudeBinding.get();
    t.scale = Vec3{s, s, s};
    mGrip->transform.set(t);
    return transformDirtyBinding.nextCount();
}

} // namespace core
