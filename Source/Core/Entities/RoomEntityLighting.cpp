// The room entity's lighting: its light hangs under the ceiling above the room's middle,
// and each 3D part is lit by that light, by the sun, or by the scene's ambient light,
// depending on whether the room is closed by a visible ceiling.

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// The light hangs this far under the ceiling.
constexpr float kLightBelowCeiling = 0.4f;
// How strongly shadows darken a part lit by the room's own light, and the share of the
// ambient light it keeps.
constexpr float kIndoorShadowFactor = 2.0f / 3.0f;
constexpr float kIndoorAmbientRatio = 0.3f;
constexpr float kCeilingAmbientRatio = 0.75f;
// A part lit from outside: full shadows, the sun's ambient share.
constexpr float kOutdoorShadowFactor = 1.0f;
constexpr float kOutdoorSunAmbientRatio = 0.7f;

// The camera states in which open floors are not marked outdoor.
constexpr std::int32_t kCameraWithoutSlabTops = 3;
constexpr std::int32_t kCameraWithoutSlabTopsToo = 11;

void litFromOutside(SubEntity* sub, bool outdoor) {
    sub->setSceneAmbient(true);
    sub->setOutdoorMark(outdoor);
    sub->setShadowIntensityFactor(kOutdoorShadowFactor);
    sub->setSunLightAmbientRatio(kOutdoorSunAmbientRatio);
}

void litByTheRoom(SubEntity* sub, engine3D::Light* light, float ambientRatio) {
    sub->setSceneAmbient(false);
    sub->addLightLink(light);
    sub->setShadowIntensityFactor(kIndoorShadowFactor);
    sub->setAmbientRatio(ambientRatio);
}

} // namespace

engine3D::Light* RoomEntity::assignedLightBinding() {
    arch::Room* bound = room();
    arch::NodeList* contour = bound != nullptr ? bound->contour() : nullptr;
    const bool ceilingShown = isCeilingVisible.get();
    if (contour == nullptr) return nullptr;

    // The light above the room's middle, under its ceiling.
    const math::Vector2<float> middle = bound->geometryCentroid();
    engine3D::SceneNode::Transform placed = mLightNode->transform.get();
    placed.position = {middle.x, middle.y, contour->altitude() + bound->height() - kLightBelowCeiling};
    mLightNode->transform.set(placed);

    SubEntity* floor = subEntity(kFloor);
    SubEntity* ceiling = subEntity(kCeiling);
    SubEntity* topSlabTop = subEntity(kTopSlabTop);
    SubEntity* topSlabOpenings = subEntity(kTopSlabOpenings);
    SubEntity* bottomSlabOpenings = subEntity(kBottomSlabOpenings);
    SubEntity* bottomSlabBottom = subEntity(kBottomSlabBottom);
    for (SubEntity* sub : {floor, ceiling, topSlabTop, topSlabOpenings, bottomSlabOpenings, bottomSlabBottom})
        sub->clearLights();

    EntityScene* scene = EntityScene::getInstance();
    engine3D::Light* sun = scene != nullptr ? scene->sunLight() : nullptr;
    const std::int32_t cameraState = EditorCamera::currentPerspectiveState();
    const bool outdoor = cameraState != kCameraWithoutSlabTops && cameraState != kCameraWithoutSlabTopsToo;
    const auto addSun = [sun](SubEntity* sub) {
        if (sun != nullptr) sub->addLight(sun);
    };

    if (ceilingShown) {
        litByTheRoom(floor, mLight.get(), kIndoorAmbientRatio);
        // The camera first: only the visit makes the lighting read the edition mode.
        if ((cameraState == ePerspectiveVisit || cameraState == ePerspectiveVisitWalkTo) &&
            editionModeState.get() != arch::eEditionModePlan)
            floor->addLight(mLight.get());
        litByTheRoom(ceiling, mLight.get(), kCeilingAmbientRatio);
        addSun(ceiling);
        litFromOutside(topSlabTop, true);
        addSun(topSlabTop);
    } else {
        litFromOutside(floor, outdoor);
        if (!outdoor) mFloorThickness->setOutdoorMark(false);
        litFromOutside(bottomSlabOpenings, outdoor);
    }
    // The floor's sun follows isFloor3DVisible, whose change member adds or takes it off:
    // brought up to date here without becoming a dependency, so that switching between the
    // plan and 3D (which shows and hides the floor) does not light all six parts again.
    isFloor3DVisible.evaluate();
    if (isFloor3DVisible.cachedValue()) addSun(floor);
    litFromOutside(bottomSlabBottom, outdoor);
    addSun(bottomSlabBottom);
    for (SubEntity* sub : {topSlabOpenings, bottomSlabOpenings}) {
        litByTheRoom(sub, mLight.get(), kIndoorAmbientRatio);
        addSun(sub);
    }
    return ceilingShown ? mLight.get() : nullptr;
}

} // namespace core
