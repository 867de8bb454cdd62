// The object entity's light: in 3D an object is lit by the light of the room it stands in
// (through its wall's face, its support or its room), and by the sun; in the plan, and a
// roof always, by the sun and the scene's ambient light alone.
#include <string>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/EditorCamera.h"
#include "Core/Scene/EditorHost.h"

namespace core {

namespace {

constexpr const char* kTopSlabTop = "topSlabTop";
constexpr const char* kLeftAnchorSide = "eNodeAnchorSideLeft";
constexpr std::int32_t kCameraVisit = 2;
constexpr std::int32_t kCameraAutomatic = 9;
// A room's light casts softer shadows on its objects than the sun does.
constexpr float kRoomShadowIntensity = 0.6666667f;
constexpr float kRoomAmbientRatio = 0.3f;
constexpr float kSunShadowIntensity = 1.0f;
constexpr float kSunAmbientRatio = 0.7f;

WallEntity* wallEntityOf(arch::Wall* wall) {
    ElementEntity* entity = ElementEntity::of(wall);
    return entity != nullptr ? entity->asWallEntity() : nullptr;
}

} // namespace

engine3D::Light* ObjectEntity::assignedLightBindingFunction() {
    for (SubEntity* part : mMaterialSubEntities) part->setSceneAmbient(false);
    clearLights();
    arch::Object* bound = object();
    if (bound == nullptr || !bound->isVisible()) return nullptr;

    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    const int type = bound->constraintType();
    engine3D::Light* light = nullptr;
    if (mode != arch::eEditionModePlan && type != kTypeRoof) {
        const arch::ObjectConstraint2* primary = bound->primaryConstraint2();
        arch::Wall* wall = bound->holdingWall();
        if (wall != nullptr) {
            // The light of the room on the face of the wall the object is seen from.
            bool left;
            if (type == kTypeWall) {
                left = attachedWallSideSeen() == arch::eWallSideLeft;
            } else {
                arch::Node* node =
                    primary != nullptr && primary->element != nullptr ? primary->element->asNode() : nullptr;
                const int end = wall->controlPointIndex(node != nullptr ? node->controlPoint() : nullptr);
                const bool anchorLeft =
                    primary != nullptr && primary->surfaceId.find(kLeftAnchorSide) != std::string::npos;
                left = end == 0 ? anchorLeft : !anchorLeft;
            }
            if (WallEntity* entity = wallEntityOf(wall)) {
                const WallEntity::AssignedLight& pair = entity->assignedLight.get();
                light = left ? pair.left : pair.right;
            }
        } else if (arch::Object* support = bound->supportingObject()) {
            // A support still working out its own light is in a cycle with this one.
            ElementEntity* entity = ElementEntity::of(support);
            ObjectEntity* supportEntity = entity != nullptr ? entity->asObjectEntity() : nullptr;
            if (supportEntity != nullptr && !supportEntity->assignedLightBinding.isEvaluating())
                light = supportEntity->assignedLightBinding.get();
        } else if (arch::Room* room = bound->firstConstrainingRoom()) {
            if (primary == nullptr || primary->surfaceId != kTopSlabTop) {
                ElementEntity* entity = ElementEntity::of(room);
                if (RoomEntity* roomEntity = entity != nullptr ? entity->asRoomEntity() : nullptr)
                    light = roomEntity->assignedLight.get();
            }
        }
    }

    if (light != nullptr) {
        addLightLink(light);
        EditorCamera* camera = EditorCamera::getInstance();
        const std::int32_t state = camera != nullptr ? camera->getPerspectiveCameraState() : 0;
        if (state == kCameraVisit || state == kCameraAutomatic) addLight(light);
        setShadowIntensityFactor(kRoomShadowIntensity);
        setAmbientRatio(kRoomAmbientRatio);
        for (SubEntity* part : mMaterialSubEntities) part->setSceneAmbient(false);
    } else {
        setShadowIntensityFactor(kSunShadowIntensity);
        setSunLightAmbientRatio(kSunAmbientRatio);
        for (SubEntity* part : mMaterialSubEntities) part->setSceneAmbient(true);
    }
    if (mode != arch::eEditionModePlan)
        if (EntityScene* scene = EntityScene::getInstance())
            if (engine3D::Light* sun = scene->sunLight()) addLight(sun);
    return light;
}

} // namespace core
