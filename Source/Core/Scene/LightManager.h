#pragma once
// Decides which lights of the building light the 3D view. The engine draws a limited
// number of shadowed lights at once, one per shadow-map slot of its light registry; every
// frame, just before the architecture scene draws, this hands those slots out: the sun
// first, then in the visit view the room around the camera and at most one neighbour per
// wall of that room, then the nearest rooms of the current level that the camera sees. It
// also switches the room lights on and off with the 3D look of the scene.
//
// Names of the engine's parts as this class uses them:
//   light slots           LightRegistry::getShadowMapSlots() (ShadowMapSlot::light is the
//                         light using a slot)
//   maxLights             LightRegistry::getUsableShadowMapCount() (the smaller of the
//                         shadow-map count and the slots created)
//   linking a light       Light::setShadowMap
//   "room lights" flag    RenderEngine feature bit 0 (eFeatureShadows)
//
// The scene manager creates the one light manager over itself (the scene whose current
// site and sun it lights; it must outlive the manager) and owns it; instance() points to it
// while it lives, and it is the registered engine3D::ShadowMapAssigner meanwhile. As an
// element-entity listener it keeps the object entities of the storey node it follows
// (nothing else reads that list). It keeps no state between frames: the slots are rebuilt
// from scratch by every assignLightSlots. Main thread only.

#include <cstddef>
#include <utility>
#include <vector>

#include "Core/Scene/ElementEntityInstanciationListener.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Scene/ShadowMapAssigner.h"
#include "Math/Units.h"

namespace engine3D {
class Light;
}

namespace core {

class EntityScene;
class ObjectEntity;
class RoomEntity;

class LightManager : public ElementEntityInstanciationListener, public engine3D::ShadowMapAssigner {
public:
    // Rooms and neighbours count as on the current level within this of its altitude.
    static constexpr float kLevelTolerance = math::kLengthTolerance;
    // The perspective camera states that look from inside the building.
    static constexpr int kVisitState = ePerspectiveVisit;
    static constexpr int kVisitStateAlternate = ePerspectiveVisitWalkTo;

    explicit LightManager(EntityScene& scene);
    ~LightManager() override;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    static LightManager* instance() { return sInstance; }

    // Switches the room lights: the render engine's room-lights bit follows `enabled` and
    // every room light of the current storey takes its colour again. Switching on needs
    // depth textures; without them the call changes nothing.
    void setRoomLightsEnabled(bool enabled);
    // Fills the light registry's slots for the coming frame; nothing while the room lights
    // are off. Without a current site only the slots are freed.
    void assignLightSlots();
    // Per-frame hook of the scene manager; nothing to do.
    void update(float /*elapsed*/) {}

    // ---- engine3D::ShadowMapAssigner ----
    void assignShadowMaps() override { assignLightSlots(); }

    // ---- ElementEntityInstanciationListener ----
    void elementEntityAdded(ElementEntity* entity) override;
    void elementEntityRemoved(ElementEntity* entity) override;

    const std::vector<ObjectEntity*>& objectEntities() const { return mObjectEntities; }

private:
    static inline LightManager* sInstance = nullptr;

    EntityScene& mScene;
    std::vector<ObjectEntity*> mObjectEntities;
    // Per-frame scratch, kept to spare the allocations of every frame.
    std::vector<RoomEntity*> mRooms;
    std::vector<engine3D::Light*> mUsed;
    // (squared distance, index in mRooms).
    std::vector<std::pair<float, std::size_t>> mNearest;
};

} // namespace core
