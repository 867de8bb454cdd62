// The light manager's hand-out of the light slots, on a storey of 100 and 1,024 rooms
// (the generated house of side 11 and 33: one 3 × 3 m room per cell, each holding an
// object) with 4 slots, from a perspective camera:
//
// - BM_AssignLightSlotsAerial: perspective state 1, the camera 20 m above the house's
//   south edge looking at its middle: the slots after the sun go to the nearest seen rooms.
// - BM_AssignLightSlotsVisit: perspective state 2, the camera 1.6 m up in the middle room
//   looking along x: the camera room, one neighbour per wall, then the nearest seen rooms.
//
// Both report `rooms`; the growth is the ratio of the two sizes' times.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Scene/LightManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSite.h"
#include "Math/Units.h"

namespace light_manager_bench {

namespace {

bench::EngineEnvironment& engine() {
    static bench::EngineEnvironment made(64, 64);
    return made;
}

constexpr int kSlots = 4;

class LitHouse {
public:
    explicit LitHouse(int k) : loaded(k), side(static_cast<float>(k - 1) * 3.0f) {
        cameraNode.attachMovableObject(&camera);
        camera.setFrustum(engine3D::Frustum(math::degreesToRadians(60.0f), 1.6f, 0.1f, 500.0f));
        editorCamera.cameraNode = &cameraNode;
        loaded.scene.sun.set(&sun);
        loaded.load(&root);
        for (arch::Room* room : loaded.site->architecture()->currentStorey()->rooms()) {
            objects.push_back(std::make_unique<arch::Object>(nullptr, arch::Id()));
            contours.push_back(room->contour());
            room->contour()->addObject(objects.back().get());
            if (core::RoomEntity* entity = loaded.site->roomEntityOf(room)) {
                entity->assignedLight.get();
                ++rooms;
            }
        }
        engine3D::RenderEngine& render = *engine().engine;
        render.setFeatureFlags(render.getFeatureFlags() | engine3D::RenderEngine::eFeatureShadows);
        engine3D::LightRegistry& registry = engine3D::LightRegistry::getInstance();
        registry.destroyShadowMaps();
        for (int i = 0; i < kSlots; ++i) registry.createShadowMap(16, 16);
        registry.setShadowMapCount(kSlots);
    }
    ~LitHouse() {
        engine3D::LightRegistry::getInstance().destroyShadowMaps();
        for (std::size_t i = 0; i < objects.size(); ++i) contours[i]->removeObject(objects[i].get());
        loaded.site.reset();
        cameraNode.detachMovableObject(&camera);
    }
    LitHouse(const LitHouse&) = delete;
    LitHouse& operator=(const LitHouse&) = delete;

    void look(int state, const math::Vector3<float>& eye, const math::Vector3<float>& target) {
        editorCamera.perspectiveCameraState.set(state);
        math::Transform3<float> placement;
        placement.lookAt(eye, target, {0.0f, 0.0f, 1.0f});
        cameraNode.transform.set(placement);
    }
    int filledSlots() const {
        int filled = 0;
        for (const engine3D::ShadowMapSlot& slot : engine3D::LightRegistry::getInstance().getShadowMapSlots())
            filled += slot.light != nullptr ? 1 : 0;
        return filled;
    }

    engine3D::SceneNode root{"Root"};
    engine3D::SceneNode cameraNode{"Camera"};
    engine3D::Camera camera;
    velmora_test::FakeEditorCamera editorCamera{camera, 1280, 800};
    engine3D::Light sun;
    bench::HouseSite loaded;
    std::vector<std::unique_ptr<arch::Object>> objects;
    std::vector<arch::NodeList*> contours;
    core::LightManager manager{loaded.scene};
    float side;
    int rooms = 0;
};

void run(benchmark::State& state, bool visit) {
    if (!engine().context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    LitHouse house(static_cast<int>(state.range(0)));
    const float middle = house.side / 2.0f;
    // The middle of a cell: side/2 falls on a grid line for an even cell count.
    const float inRoom = middle + 1.5f;
    if (visit)
        house.look(2, {inRoom, inRoom, 1.6f}, {house.side, inRoom, 1.6f});
    else
        house.look(1, {middle, -5.0f, 20.0f}, {middle, middle, 0.0f});
    house.manager.assignLightSlots();
    for (auto _ : state) house.manager.assignLightSlots();
    state.counters["rooms"] = house.rooms;
    state.counters["slots_filled"] = house.filledSlots();
}

void BM_AssignLightSlotsAerial(benchmark::State& state) {
    run(state, false);
}
void BM_AssignLightSlotsVisit(benchmark::State& state) {
    run(state, true);
}

BENCHMARK(BM_AssignLightSlotsAerial)->Arg(11)->Arg(33)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssignLightSlotsVisit)->Arg(11)->Arg(33)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace light_manager_bench
