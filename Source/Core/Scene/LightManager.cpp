/*
 * Shares out the limited shadow-map slots among the sun and the room lights of the current level.
 * assignLightSlots releases the previous assignment, lists the level's rooms again and fills the
 * slots in order of precedence: the sun, then in a visit view the camera's room and its
 * neighbours, then the nearest rooms in sight. All stages draw on one SlotFiller, whose record of
 * served lights lets later stages pass over them. The whole assignment depends on the render
 * engine's shadow flag, which setRoomLightsEnabled switches. The room, distance and used-light
 * lists are members refilled on each run.
 */
#include "Core/Scene/LightManager.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Rooms/Room.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// The engine's shadow flag is the only switch, the same bit that setRoomLightsEnabled writes;
// without an engine the answer is off.
bool roomLightsOn() {
    const engine3D::RenderEngine* engine = engine3D::RenderEngine::getInstance();
    return engine != nullptr && (engine->getFeatureFlags() & engine3D::RenderEngine::eFeatureShadows) != 0;
}

bool contains(const std::vector<engine3D::Light*>& lights, const engine3D::Light* light) {
    return std::find(lights.begin(), lights.end(), light) != lights.end();
}

// Whether the room stands on the level at `altitude`, shows its ceiling and holds an
// object: the rooms worth a light.
bool isLightable(arch::Room* room, RoomEntity* entity, float altitude) {
    arch::NodeList* contour = room != nullptr ? room->contour() : nullptr;
    if (contour == nullptr || entity == nullptr) return false;
    // Altitudes are floats, so the level is matched within a tolerance; a difference of exactly
    // kLevelTolerance still counts.
    if (std::fabs(contour->altitude() - altitude) > LightManager::kLevelTolerance) return false;
    if (!entity->isCeilingVisible.get()) return false;
    return !contour->objects().empty();
}

// The camera and where it stands, as this frame sees them.
struct View {
    engine3D::Camera* camera = nullptr;
    math::Vector3<float> position{0.0f, 0.0f, 0.0f};
    int perspectiveState = 0;

    // False for every room when there is no camera, so the stages that ask this then hand out
    // nothing.
    bool sees(RoomEntity* entity) const {
        return camera != nullptr && camera->getFrustum().isVisible(entity->elementBox());
    }
};

View currentView() {
    View view;
    EditorCamera* manager = EditorCamera::getInstance();
    if (manager == nullptr) return view;
    view.camera = manager->getCamera();
    view.perspectiveState = manager->getPerspectiveCameraState();
    // The camera's node decides the position; the camera's own transform serves only when there is
    // no node.
    if (engine3D::SceneNode* node = manager->getCameraNode())
        view.position = node->worldTransform.get().position;
    else if (view.camera != nullptr)
        view.position = view.camera->worldTransform.get().position;
    return view;
}

// Hands out the slots in order, remembering which lights took one.
class SlotFiller {
public:
    // The smaller of the two counts rules: 4 usable maps but 3 slots give 3, so give() cannot run
    // past the vector while hasFree() holds.
    SlotFiller(std::vector<engine3D::ShadowMapSlot>& slots, int usable, std::vector<engine3D::Light*>& used)
        : mSlots(slots), mUsable(std::min<int>(usable, static_cast<int>(slots.size()))), mUsed(used) {}

    bool hasFree() const { return mNext < mUsable; }
    int next() const { return mNext; }
    int usable() const { return mUsable; }
    bool isUsed(const engine3D::Light* light) const { return contains(mUsed, light); }

    // Call only after hasFree() and with a light that is not null, as neither is checked here.
    // Slot and light are linked both ways, and slots fill from the front without gaps. The pointer
    // handed to the light points into the vector, so it is good only until that vector is resized.
    void give(engine3D::Light* light) {
        engine3D::ShadowMapSlot& slot = mSlots[static_cast<std::size_t>(mNext++)];
        slot.light = light;
        light->setShadowMap(&slot);
        mUsed.push_back(light);
    }

private:
    std::vector<engine3D::ShadowMapSlot>& mSlots;
    int mUsable;
    std::vector<engine3D::Light*>& mUsed;
    int mNext = 0;
};

// Visit view: the room around the camera, then at most one neighbour per wall of it.
void fillVisitSlots(ArchitectureSite& site, const std::vector<RoomEntity*>& rooms, float altitude,
                    const View& view, SlotFiller& slots) {
    RoomEntity* cameraRoom = nullptr;
    // The test is made in plan, with x and y only; the height of the camera plays no part.
    const math::Vector2<float> at{view.position.x, view.position.y};
    for (RoomEntity* entity : rooms) {
        if (entity == nullptr || !entity->isCeilingVisible.get()) continue;
        arch::Room* room = entity->room();
        if (room == nullptr) continue;
        bool inside = false;
        for (const auto& polygon : room->geometry())
            if (polygon.contains(at)) {
                // A room may consist of several polygons, and standing in one of them is enough.
                inside = true;
                break;
            }
        if (!inside) continue;
        cameraRoom = entity;
        if (slots.hasFree()) {
            // The camera's room needs no object in it and no frustum test, unlike the other rooms:
            // standing inside it is enough.
            slots.give(entity->light());
            break;
        }
    }
    // Outside every room with a visible ceiling there are no neighbours to prefer, and the slots
    // are left to the distance ranking.
    if (cameraRoom == nullptr) return;

    arch::Room* own = cameraRoom->room();
    std::vector<arch::Wall*> walls;
    own->walls(walls, false);
    std::vector<arch::Room*> beside;
    for (arch::Wall* wall : walls) {
        if (!slots.hasFree()) break;
        // appendRooms adds to the list, so rooms of the previous wall would otherwise be judged
        // again for this one.
        beside.clear();
        wall->appendRooms(beside);
        for (arch::Room* room : beside) {
            if (room == own) continue;
            RoomEntity* entity = site.roomEntityOf(room);
            // An unsuitable room does not settle the wall, so the next one beside it is tried.
            // This also rules out a null entity before its light is used.
            if (!isLightable(room, entity, altitude)) continue;
            // The first room left settles the wall, lit or not.
            if (!slots.isUsed(entity->light()) && view.sees(entity)) slots.give(entity->light());
            break;
        }
    }
}

} // namespace

// The manager built last becomes the current one, both here and as the engine's slot assigner.
LightManager::LightManager(EntityScene& scene) : mScene(scene) {
    sInstance = this;
    engine3D::ShadowMapAssigner::setInstance(this);
}

LightManager::~LightManager() {
    // Each registration is withdrawn only if it is still this object, so that destroying an older
    // manager does not unregister a newer one.
    if (engine3D::ShadowMapAssigner::getInstance() == this) engine3D::ShadowMapAssigner::setInstance(nullptr);
    if (sInstance == this) sInstance = nullptr;
}

void LightManager::elementEntityAdded(ElementEntity* entity) {
    if (ObjectEntity* object = entity != nullptr ? entity->asObjectEntity() : nullptr)
        mObjectEntities.push_back(object);
}

// The entity is asked again for its object side, so it must still be alive when this is called.
// One that was not listed is ignored.
void LightManager::elementEntityRemoved(ElementEntity* entity) {
    ObjectEntity* object = entity != nullptr ? entity->asObjectEntity() : nullptr;
    if (object == nullptr) return;
    const auto found = std::find(mObjectEntities.begin(), mObjectEntities.end(), object);
    if (found != mObjectEntities.end()) mObjectEntities.erase(found);
}

void LightManager::setRoomLightsEnabled(bool enabled) {
    // Switching on without depth textures changes nothing at all, while switching off is possible
    // on any device.
    if (enabled && !engine3D::RenderDriver::hasExtension(engine3D::RenderDriver::eDepthTexture)) return;
    if (engine3D::RenderEngine* engine = engine3D::RenderEngine::getInstance()) {
        const int32_t flags = engine->getFeatureFlags();
        // Only the shadow bit changes. If it were 2, flags of 5 would become 7 when switched on
        // and 5 again when switched off.
        engine->setFeatureFlags(enabled ? (flags | engine3D::RenderEngine::eFeatureShadows)
                                        : (flags & ~engine3D::RenderEngine::eFeatureShadows));
    }
    ArchitectureSite* site = mScene.currentSite();
    if (site == nullptr) return;
    mRooms.clear();
    site->currentStoreyRoomEntities(mRooms);
    // The colours are updated after the flag has changed, so the rooms see the new setting.
    for (RoomEntity* entity : mRooms) entity->updateLightColor();
}

void LightManager::assignLightSlots() {
    if (!roomLightsOn()) return;

    engine3D::LightRegistry& registry = engine3D::LightRegistry::getInstance();
    std::vector<engine3D::ShadowMapSlot>& slotList = registry.getShadowMapSlots();
    // Slots are filled from the front, so the first empty one ends the list in use. This runs
    // before the test for a site, so without a site no light keeps a slot.
    for (engine3D::ShadowMapSlot& slot : slotList) {
        if (slot.light == nullptr) break;
        slot.light->setShadowMap(nullptr);
        slot.light = nullptr;
    }

    ArchitectureSite* site = mScene.currentSite();
    if (site == nullptr) return;

    // The rooms of the current level, in the order of its floor list.
    mRooms.clear();
    float altitude = 0.0f;
    // Without a current level the room list stays empty and only the sun can take a slot.
    if (arch::StoreyDesc* level = site->currentStoreyDesc()) {
        altitude = level->altitude;
        for (arch::NodeList* list : level->nodeListsAtAltitude.get())
            if (arch::Room* room = list != nullptr ? list->room() : nullptr)
                if (RoomEntity* entity = site->roomEntityOf(room)) mRooms.push_back(entity);
    }

    // Read once, so that the visit stage and the distance ranking judge by the same camera.
    const View view = currentView();
    mUsed.clear();
    SlotFiller slots(slotList, registry.getUsableShadowMapCount(), mUsed);
    if (!slots.hasFree()) return;
    // The sun comes first: of 4 usable slots it leaves 3 for rooms, and of 1 it leaves none.
    if (engine3D::Light* sun = mScene.sunLight()) slots.give(sun);

    if (view.perspectiveState == kVisitState || view.perspectiveState == kVisitStateAlternate)
        fillVisitSlots(*site, mRooms, altitude, view, slots);
    if (!slots.hasFree()) return;

    // The nearest remaining rooms. Rooms whose lights lie equally far keep their list order
    // and each keeps its chance of a slot: symmetric plans are common.
    mNearest.clear();
    for (std::size_t index = 0; index < mRooms.size(); ++index) {
        RoomEntity* entity = mRooms[index];
        if (!isLightable(entity->room(), entity, altitude) || slots.isUsed(entity->light())) continue;
        // The squared distance gives the same order without a square root: an offset of (3, 4, 0)
        // counts as 25.
        const math::Vector3<float> d = entity->light()->worldTransform.get().position - view.position;
        mNearest.emplace_back(d.x * d.x + d.y * d.y + d.z * d.z, index);
    }
    // By distance, then by list order: a sort in place, no buffer to allocate every frame.
    std::sort(mNearest.begin(), mNearest.end());
    // Visibility is tested only here, nearest first, so the walk can stop as soon as the slots are
    // full. A room out of sight uses up no slot, and the next nearest gets its chance.
    for (const std::pair<float, std::size_t>& nearest : mNearest) {
        if (!slots.hasFree()) break;
        RoomEntity* entity = mRooms[nearest.second];
        // A room listed twice (a room on several lists of the level) takes one slot.
        if (!slots.isUsed(entity->light()) && view.sees(entity)) slots.give(entity->light());
    }
}

} // namespace core
