// The object entity's light: in 3D an object is lit by the light of the room it stands in
// (through its wall's face, its support or its room), and by the sun; in the plan, and a
// roof always, by the sun and the scene's ambient light alone.
#include <cstddef>
#include <string>
#include <vector>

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
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"

namespace core {

namespace {

constexpr const char* kTopSlabTop = "topSlabTop";
constexpr const char* kLeftAnchorSide = "eNodeAnchorSideLeft";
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
    const ViewInputs& inputs = viewInputsBinding.get();
    if (!inputs.visible) return nullptr;
    EditorHost* host = EditorHost::getInstance();
    const bool plan = host == nullptr || host->editionMode() == arch::eEditionModePlan;
    return plan ? nullptr : inputs.roomLight;
}

engine3D::Light* ObjectEntity::applyLights(const ViewInputs& inputs, bool plan) {
    const bool visible = inputs.visible;
    engine3D::Light* light = visible && !plan ? inputs.roomLight : nullptr;

    // The lights the parts are to have; the same as last time: nothing to do. Except when
    // the room's light casts onto the parts: a light that is deleted takes itself off the
    // renderables' shadow lights, and another made at its address would not be on them
    // (the sun lives as long as the scene, and a room's light that only links keeps no
    // record of the renderables).
    AppliedLights wanted;
    wanted.applied = true;
    wanted.visible = visible;
    wanted.partsRevision = mMaterialPartsRevision.mutableValue();
    if (visible) {
        wanted.link = light;
        wanted.linkCasts = light != nullptr && inputs.roomLightCasts;
        if (!plan) wanted.sun = inputs.sun;
    }
    if (wanted == mAppliedLights && !wanted.linkCasts) return light;
    // Only the sun comes or goes (a switch between the plan and 3D in a room without a
    // light of its own): the parts keep their other lights, flags and materials, and the
    // sun alone is taken off or put on, which leaves them as a full run would.
    AppliedLights sunAside = wanted;
    sunAside.sun = mAppliedLights.sun;
    if (sunAside == mAppliedLights && !wanted.linkCasts) {
        if (mAppliedLights.sun != nullptr) removeLight(mAppliedLights.sun);
        if (wanted.sun != nullptr) addLight(wanted.sun);
        mAppliedLights = wanted;
        return light;
    }
    mAppliedLights = wanted;

    // The parts take the scene's ambient light only when no room lights them. Those that
    // keep it are not switched off and on again on the way, which would tell every reader
    // of their flags twice of nothing; their material is applied where the switch would
    // have applied it, so that it ends as it would have. The flag is read as it stands:
    // only this entity sets it, and a recorded read would make the display's binding a
    // reader of every part's flags, run again after each frame that shows or hides a part.
    const bool ambient = visible && light == nullptr;
    thread_local std::vector<SubEntity*> keptAmbient;
    const std::size_t keptFrom = keptAmbient.size();
    for (SubEntity* part : mMaterialSubEntities) {
        if (ambient && (part->flags.mutableValue() & SubEntity::ePropertySceneAmbient) != 0)
            keptAmbient.push_back(part);
        else
            part->setSceneAmbient(false);
    }
    clearLights();
    if (!visible) return nullptr;

    if (light != nullptr) {
        addLightLink(light);
        if (wanted.linkCasts) addLight(light);
        setShadowIntensityFactor(kRoomShadowIntensity);
        setAmbientRatio(kRoomAmbientRatio);
        for (SubEntity* part : mMaterialSubEntities) part->setSceneAmbient(false);
    } else {
        setShadowIntensityFactor(kSunShadowIntensity);
        setSunLightAmbientRatio(kSunAmbientRatio);
        for (SubEntity* part : mMaterialSubEntities) part->setSceneAmbient(true);
        for (std::size_t i = keptFrom; i < keptAmbient.size(); ++i) keptAmbient[i]->applyMaterial();
    }
    keptAmbient.resize(keptFrom);
    if (wanted.sun != nullptr) addLight(wanted.sun);
    return light;
}

// Every mode but the plan lights the object alike.
engine3D::Light* ObjectEntity::roomLightBindingFunction() {
    arch::Object* bound = object();
    return bound != nullptr ? roomLightOf(*bound, arch::eEditionMode3D) : nullptr;
}

// The light of the room the object is seen in: through the face of the wall it is set
// into, its support's, or its room's; null in the plan and for a roof. Reads only.
engine3D::Light* ObjectEntity::roomLightOf(arch::Object& bound, EEditionModeState mode) {
    const int type = bound.constraintType();
    if (mode == arch::eEditionModePlan || type == kTypeRoof) return nullptr;
    const arch::ObjectConstraint2* primary = bound.primaryConstraint2();
    if (arch::Wall* wall = bound.holdingWall()) {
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
        WallEntity* entity = wallEntityOf(wall);
        if (entity == nullptr) return nullptr;
        const WallEntity::AssignedLight& pair = entity->assignedLight.get();
        return left ? pair.left : pair.right;
    }
    if (arch::Object* support = bound.supportingObject()) {
        // The support's light outside the plan. A support still working out its own light
        // is in a cycle with this one.
        ElementEntity* entity = ElementEntity::of(support);
        ObjectEntity* supportEntity = entity != nullptr ? entity->asObjectEntity() : nullptr;
        if (supportEntity == nullptr || supportEntity->viewInputsBinding.isEvaluating() ||
            supportEntity->roomLightBinding.isEvaluating() ||
            supportEntity->assignedLightBinding.isEvaluating())
            return nullptr;
        const ViewInputs& inputs = supportEntity->viewInputsBinding.get();
        return inputs.visible ? inputs.roomLight : nullptr;
    }
    if (arch::Room* room = bound.firstConstrainingRoom()) {
        if (primary == nullptr || primary->surfaceId != kTopSlabTop) {
            ElementEntity* entity = ElementEntity::of(room);
            if (RoomEntity* roomEntity = entity != nullptr ? entity->asRoomEntity() : nullptr)
                return roomEntity->assignedLight.get();
        }
    }
    return nullptr;
}

} // namespace core
