#include "Core/Entities/TranslateGripWall.h"

#include <array>
#include <string>
#include <vector>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/GripParts.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

const char* const kImage = "gripWall.webp";

// The control-point entity of the wall's start, where the wall grips stand; null when the
// scene's current site has none for it.
ControlPointEntity* startPointEntity(EntityScene& scene, arch::Wall& wall) {
    arch::ControlPoint* start = wall.controlPoint(0);
    ArchitectureSite* site = scene.currentSite();
    return start != nullptr && site != nullptr ? site->controlPointEntityOf(start) : nullptr;
}

} // namespace

TranslateGripWall::TranslateGripWall(EntityScene& scene, std::uint8_t gripSide)
    : Entity(eTypeTranslateGripWall), mScene(scene), mSide(gripSide) {
    mGrip = createSubEntity("TranslateGripWall_" + std::to_string(static_cast<int>(mSide)));
    grip_parts::giveSkinImage(*mGrip, kImage);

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
    engine3D::Renderable* renderable = grip_parts::addQuad(*mGrip, "TranslateGripWall", quad);
    // Hidden until the first update decides, so that the wall's dimension does not make
    // room for a tab that is not there.
    mGrip->setVisible(false);

    grip_parts::putInOverlay(*renderable, kDrawOrder);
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
    mGrip->setVisible(grip_parts::shows(visible.get()));
    return visibleDirtyBinding.nextCount();
}

std::uint32_t TranslateGripWall::transformDirtyBindingFunction() {
    WallEntity* owner = wallEntity.get();
    arch::Wall* wall = owner != nullptr ? owner->wall() : nullptr;
    if (wall == nullptr) return transformDirtyBinding.nextCount();

    math::Transform3<float> t = mGrip->transform.get();
    engine3D::SceneNode* node = sceneNode.get();
    const Vec3 p = node != nullptr ? node->worldTransform.get().position : Vec3{};
    // Scaled for the wall's top, where the plan camera sees the tab.
    const float s = grip_parts::screenScale({p.x, p.y, p.z + wall->height()});
    const float halfThickness = 0.5f * wall->thickness();
    if (mSide == 0) t.position.y = halfThickness;
    if (mSide == 1) t.position.y = -halfThickness;
    // Without the start point's entity the tab keeps its height.
    if (ControlPointEntity* start = startPointEntity(mScene, *wall))
        t.position.z = start->gripAltitudeBinding.get();
    t.scale = Vec3{s, s, s};
    mGrip->transform.set(t);
    return transformDirtyBinding.nextCount();
}

} // namespace core
