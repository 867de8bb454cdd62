#pragma once
// The generated house of side k loaded into a site as the room benchmarks need it: the
// application with its scene, the scene manager, the tools, the camera manager over an
// orthographic camera looking down on the house, the skin, and the entities of the rooms
// in the storey's order. Made on the engine's context (see EngineEnvironment).

#include <benchmark/benchmark.h>

#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSite.h"
#include "HouseSizes.h"
#include "Support/PlanCamera.h"

namespace bench {

class RoomBenchSite {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    explicit RoomBenchSite(int k) : loaded(k) {
        // The whole house in view, from 50 m above its middle.
        zoom(static_cast<float>(k) * 4.0f);
        plan.moveTo({static_cast<float>(k) * 2.0f, static_cast<float>(k) * 2.0f, 50.0f});

        loaded.load(&root);
        for (arch::Room* room : loaded.site->architecture()->currentStorey()->rooms())
            if (core::RoomEntity* entity = loaded.site->roomEntityOf(room)) rooms.push_back(entity);
    }
    ~RoomBenchSite() {
        rooms.clear();
        loaded.site.reset();
    }
    RoomBenchSite(const RoomBenchSite&) = delete;
    RoomBenchSite& operator=(const RoomBenchSite&) = delete;

    // The plan camera's view `height` metres high.
    void zoom(float height) {
        plan.setView(height, static_cast<float>(kWidth) / static_cast<float>(kHeight));
    }

    // Every room entity's frame in `mode`.
    void frame(core::EEditionModeState mode) {
        loaded.host.mode.set(mode);
        for (core::RoomEntity* entity : rooms) entity->updateApplicationEditionModeState(mode, 0.016f, 0.0f);
    }

    engine3D::SceneNode root{"Root"};
    PlanCamera plan;
    velmora_test::FakeEditorCamera editorCamera{plan.camera, kWidth, kHeight};
    core::SkinManager skin;
    HouseSite loaded;
    std::vector<core::RoomEntity*> rooms;
};

// The benchmark's counters: the house's walls and rooms, and the time per wall piece.
inline void reportPerWall(benchmark::State& state, const RoomBenchSite& house) {
    state.counters["rooms"] = static_cast<double>(house.rooms.size());
    reportPerWall(state, house.loaded.walls());
}

} // namespace bench
