// One move of the object entity's drag in the furnished generated houses of 120 and 936
// wall pieces (a door, a window and a sofa per room), in 3D: the storey's candidate
// surfaces gathered, the nearest one under the finger chosen, the snap, and the new surface
// constraints pushed into the drag's command group. The sofa of the room nearest the grid's
// middle is dragged back and forth across its room; the group's commands are cleared after
// each move so that it does not grow. Headless GL on Mesa (the shipped models give the
// boxes).
//
// Reports `per_wall`, the time per wall piece of the house: the growth from the small house
// to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanCamera.h"

namespace object_entity_drag_bench {

namespace {

using velmora_test::GeneratedHouse;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house of side k with an entity per object, the camera 12 m above its
// middle, and the drag's command group open.
class DraggedHouse {
public:
    explicit DraggedHouse(int k) : house(k) {
        {
            core::StoreyNode furnisher(house.storey, nullptr);
            house.furnish(furnisher);
        }
        entities.reserve(house.furniture.size());
        for (arch::Object* object : house.furniture)
            entities.push_back(new core::ObjectEntity(object, nullptr));
        mHost.setArchitecture(&house.architecture);
        mHost.mode.set(arch::eEditionMode3D);
        // The sofa of the middle room: furniture holds door, window, sofa per room.
        const std::size_t room = house.rooms.size() / 2;
        sofa = entities[3 * room + 2];
        const math::Vector3<float> at = house.furniture[3 * room + 2]->transform().position;
        from = {at.x - 0.5f, at.y};
        to = {at.x + 0.5f, at.y};
        mCamera.moveTo({at.x, at.y - 4.0f, 12.0f});
        mEntityScene.screenOrigin = {0.0f, 0.0f, 100.0f};
        mHost.beginCommandGroup("bench drag", false);
        const engine3D::GUIGestureEvent event;
        sofa->pressed(nullptr, &at, event);
    }
    ~DraggedHouse() {
        mHost.cancelCommandGroup();
        mHost.setArchitecture(nullptr);
        for (core::ObjectEntity* entity : entities) delete entity;
    }
    DraggedHouse(const DraggedHouse&) = delete;
    DraggedHouse& operator=(const DraggedHouse&) = delete;

    // One move of the finger to `screen`, the group's commands then dropped.
    bool move(const math::Vector2<float>& screen) {
        const bool moved = sofa->moved(nullptr, {screen.x, screen.y, 0.0f}, screen);
        mHost.clearCommandGroup();
        return moved;
    }

    GeneratedHouse house;
    std::vector<core::ObjectEntity*> entities;
    core::ObjectEntity* sofa = nullptr;
    math::Vector2<float> from;
    math::Vector2<float> to;

private:
    engine3D::ArchitectureScene mScene;
    velmora_test::FakeEditorHost mHost{&mScene};
    velmora_test::FakeEntityScene mEntityScene;
    velmora_test::FakeEntityTools mTools;
    core::SkinManager mSkin;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, 64, 64};
};

void BM_ObjectEntityMove(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    DraggedHouse house(static_cast<int>(state.range(0)));
    long moves = 0;
    for (auto _ : state) {
        const bool moved = house.move(moves % 2 == 0 ? house.to : house.from);
        benchmark::DoNotOptimize(moved);
        ++moves;
    }
    state.counters["objects"] = static_cast<double>(house.entities.size());
    bench::reportPerWall(state, house.house.walls);
}

} // namespace

BENCHMARK(BM_ObjectEntityMove)->Apply(bench::atHouseSizes);

} // namespace object_entity_drag_bench
