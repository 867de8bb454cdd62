// One move of the object grips' gestures on a sofa in the middle room of the generated
// houses of 120 and 936 wall pieces, each room holding its door, window and sofa and four
// more sofas (about 1,000 objects in the large house), loaded as the scene manager's site
// and seen from above in the plan, snapping on. Every move rolls the gesture's group back
// and pushes the edit again, as in the editor. Headless GL on Mesa.
//
// - BM_ScaleMove: one scaleGripMoved of the +x side tab, with the snapping pass (the
//   surface collection is the part that grows with the plan). Goal: at most 2 ms per move.
// - BM_RotateMove: one rotateGripRotated.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/ScaleGrip.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/SnapSettings.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace object_grips_gestures_bench {

namespace {

constexpr int kTargetSize = 256;
constexpr int kExtraSofasPerRoom = 4;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The furnished house loaded into the scene manager's site, its middle sofa selected in
// scaling mode.
class GrippedSofa {
public:
    explicit GrippedSofa(int k) : mHouse(k) {
        {
            core::StoreyNode furnisher(mHouse.storey, nullptr);
            mHouse.furnish(furnisher);
            for (arch::Room* room : mHouse.rooms) {
                const math::AABB3<float> box = room->aabb();
                for (int i = 0; i < kExtraSofasPerRoom; ++i) {
                    arch::ObjectSnapshot snapshot;
                    snapshot.typeName = velmora_test::GeneratedHouse::kSofa;
                    snapshot.constraintType = 0;
                    snapshot.modelBox = math::AABB3<float>({-0.4f, -0.2f, 0.0f}, {0.4f, 0.2f, 0.7f});
                    snapshot.transform.position = {box.min.x + 0.7f + 1.6f * static_cast<float>(i % 2),
                                                   box.min.y + 0.5f + 2.0f * static_cast<float>(i / 2), 0.0f};
                    mHouse.storey->createObjectWithoutCommand(snapshot);
                }
            }
        }
        const float middle = 1.5f * static_cast<float>(k - 1);
        mPlan.emplace(mHouse.architecture,
                      bench::PlanScene::View{.cameraAt = math::Vector3<float>{middle, middle, 50.0f},
                                             .targetSize = kTargetSize,
                                             .hostTarget = false});
        core::ArchitectureSite* site = &mPlan->site();
        mTools = &mPlan->followWithTools();
        frame();

        // The sofa nearest the middle of the house.
        arch::Storey& storey = *site->architecture()->currentStorey();
        float best = 1e30f;
        for (arch::Object* object : storey.objects()) {
            if (object->typeName() != velmora_test::GeneratedHouse::kSofa) continue;
            const math::Vector3<float> p = object->transform().position;
            const float d = (p.x - middle) * (p.x - middle) + (p.y - middle) * (p.y - middle);
            if (d < best) {
                best = d;
                sofa = object;
            }
        }
        objects = storey.objects().size();
        core::ElementEntity* entity = site->elementEntityOf(sofa);
        mTools->selectionTool()->selectionModel()->select(entity, true);
        frame();
        if (core::ObjectEntity* objectEntity = entity->asObjectEntity()) objectEntity->setScaling(true);
        frame();
        frame();
    }
    ~GrippedSofa() {
        if (mPlan->host().hasCommandGroup()) mPlan->host().cancelCommandGroup();
    }
    GrippedSofa(const GrippedSofa&) = delete;
    GrippedSofa& operator=(const GrippedSofa&) = delete;

    void frame() { mPlan->frame(); }
    core::SceneManager::ObjectGrips& grips() { return *mPlan->scene().objectGrips(); }
    velmora_test::FakeEditorHost& host() { return mPlan->host(); }
    std::size_t walls() const { return mHouse.walls; }

    arch::Object* sofa = nullptr;
    std::size_t objects = 0;

private:
    velmora_test::SnapSettings mSettings;
    velmora_test::GeneratedHouse mHouse;
    std::optional<bench::PlanScene> mPlan;
    core::ToolManager* mTools = nullptr;
};

void BM_ScaleMove(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    GrippedSofa house(static_cast<int>(state.range(0)));
    core::ScaleGrip* grip = house.grips().scaleGrip(1);
    house.host().beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    house.grips().scaleGripPressed(grip);
    const math::Vector3<float> axis = grip->axis();
    int step = 0;
    for (auto _ : state) {
        const math::Vector3<float> drag = axis * (0.05f * static_cast<float>(1 + (step++ % 8)));
        house.grips().scaleGripMoved(grip, drag, drag);
    }
    house.grips().scaleGripReleased(grip);
    house.host().cancelCommandGroup();
    state.counters["objects"] = static_cast<double>(house.objects);
    bench::reportPerWall(state, house.walls());
}

void BM_RotateMove(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    GrippedSofa house(static_cast<int>(state.range(0)));
    core::RotateGrip* grip = house.grips().rotateGrip();
    house.host().beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    house.grips().rotateGripPressed(grip);
    int step = 0;
    for (auto _ : state) house.grips().rotateGripRotated(grip, 0.1f * static_cast<float>(1 + (step++ % 8)));
    // The turn the last move left (a check that the moves turn the sofa).
    const math::Quaternion<float> q = house.sofa->transform().orientation;
    state.counters["last_yaw"] = 2.0 * std::atan2(static_cast<double>(q.z), static_cast<double>(q.w));
    house.grips().rotateGripReleased(grip);
    house.host().cancelCommandGroup();
    state.counters["objects"] = static_cast<double>(house.objects);
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_ScaleMove)->Apply(bench::atHouseSizes);
BENCHMARK(BM_RotateMove)->Apply(bench::atHouseSizes);

} // namespace object_grips_gestures_bench
