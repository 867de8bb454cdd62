// One typed length in a wall dimension edit: the application takes the previous attempt
// back and moves the dimension's ends through its merge solver until the plan is valid, on
// the grid houses of 440 walls (10 × 10 cells on 2 levels) and 5,580 walls (30 × 30 on 3),
// loaded as the scene manager's site and shown in the plan (the wall entities make the
// dimension lines). The edit is opened once; each iteration types the other of two
// lengths, so every one undoes a real attempt first. Headless GL on Mesa (the scene
// manager needs a context).
//
// - BM_TypedFreeWallLength: the line of a free wall of 1.5 m drawn in the cell nearest the
//   house's middle (at most 40 m out: the tools' plan ends at 60 m, the larger house at
//   120 m); the first attempt (both ends by half) is valid.
// - BM_TypedGridWallLength: the line of a grid wall nearest the middle, whose ends are
//   four-way junctions of the grid lines: no attempt is exact there, so every typed
//   length runs all four moves (the worst case).
//
// Reports `per_wall`, the outcome of the last attempt (0 valid, 7 inexact), the points
// moved and the operator new calls per typed length; the growth is the ratio of the two
// houses' times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "AllocationCounter.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "BareApplication.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "Math/Units.h"
#include "ShippedModelsEngine.h"

namespace dimension_edit_bench {

namespace {

constexpr int kTargetSize = 256;
// The free wall's cell lies no further out than this, well inside the tools' plan.
constexpr float kPlanCell = 40.0f;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class DimensionHouse {
public:
    DimensionHouse(int n, int levels) : mHouse(n, levels) {
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        application = mBare.application.get();

        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        mStorey = site->architecture()->currentStorey();
        gridLine = middleLine(*site);
        freeLine = drawFreeWall(*site);
    }
    ~DimensionHouse() {
        if (application) application->finishWallCotationEdition();
        mScene.reset();
    }
    DimensionHouse(const DimensionHouse&) = delete;
    DimensionHouse& operator=(const DimensionHouse&) = delete;

    std::size_t walls() const { return mHouse.walls; }

    core::Application* application = nullptr;
    // The dimension line of a wall at the lowest level nearest the middle.
    core::WallCotationEntity* gridLine = nullptr;
    // The dimension line of the free wall drawn in the middle cell.
    core::WallCotationEntity* freeLine = nullptr;

private:
    // A free wall from (1, 2) to (2.5, 2) in the cell nearest the middle, drawn through the
    // storey's commands as one group, then a frame; its line.
    core::WallCotationEntity* drawFreeWall(core::ArchitectureSite& site) {
        const float cell = velmora_test::GridHouse::kCell;
        // The tools keep points within 60 m of the origin: the larger house reaches 120 m.
        const float origin = cell * std::floor(std::min(mMiddle.x, kPlanCell) / cell);
        const float originY = cell * std::floor(std::min(mMiddle.y, kPlanCell) / cell);
        application->beginCommandGroup("DimensionEditBench", false);
        arch::NodeList* list = mStorey->createNodeList();
        for (float x : {1.0f, 2.5f}) {
            arch::NodeSnapshot snapshot;
            snapshot.position = {origin + x, originY + 2.0f};
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            list->addNode(mStorey->createNode(snapshot));
        }
        application->endCommandGroup();
        mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        for (arch::Wall* piece : mStorey->walls()) {
            if (piece->isSlab() || !piece->liesOnNodeList(list)) continue;
            core::WallEntity* entity = site.wallEntityOf(piece);
            if (entity != nullptr && entity->leftDimensionEntity() != nullptr)
                return entity->leftDimensionEntity();
        }
        return nullptr;
    }

    core::WallCotationEntity* middleLine(core::ArchitectureSite& site) {
        math::Vector2<float> middle{0.0f, 0.0f};
        std::size_t count = 0;
        for (const auto& entry : mStorey->controlPoints()) {
            middle.x += entry.second->position().x;
            middle.y += entry.second->position().y;
            ++count;
        }
        if (count > 0) middle = {middle.x / static_cast<float>(count), middle.y / static_cast<float>(count)};
        mMiddle = middle;
        core::WallCotationEntity* best = nullptr;
        float bestDistance = 0.0f;
        for (arch::Wall* piece : mStorey->walls()) {
            if (piece->isSlab() || piece->altitude() > math::kLengthTolerance) continue;
            core::WallEntity* entity = site.wallEntityOf(piece);
            core::WallCotationEntity* found = entity != nullptr ? (entity->leftDimensionEntity() != nullptr
                                                                       ? entity->leftDimensionEntity()
                                                                       : entity->rightDimensionEntity())
                                                                : nullptr;
            if (found == nullptr) continue;
            const math::Segment2<float> axis = piece->segment();
            const math::Vector2<float> centre{(axis.start.x + axis.end.x) / 2.0f - middle.x,
                                              (axis.start.y + axis.end.y) / 2.0f - middle.y};
            const float distance = centre.length();
            if (best == nullptr || distance < bestDistance) {
                best = found;
                bestDistance = distance;
            }
        }
        return best;
    }

    velmora_test::GridHouse mHouse;
    velmora_test::FakeEntityTools mTools;
    // Made before the ones below, taken down after them.
    bench::BareApplication mBare{kTargetSize};
    std::unique_ptr<core::SceneManager> mScene;
    arch::Storey* mStorey = nullptr;
    math::Vector2<float> mMiddle{0.0f, 0.0f};
};

// Opens the edit on the house's line and types the other of two lengths per iteration.
void typeLengths(benchmark::State& state, bool freeWall) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    DimensionHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    core::WallCotationEntity* line = freeWall ? house.freeLine : house.gridLine;
    if (line == nullptr) {
        state.SkipWithError("no dimension line in the plan");
        return;
    }
    core::Application& application = *house.application;
    const float length = line->length();
    application.editWallCotation(line, length, 10.0f, math::Vector3<float>{0.0f, 0.0f, 0.0f}, true);
    bool longer = false;
    const std::size_t allocations = bench::allocationCount();
    for (auto _ : state) {
        longer = !longer;
        benchmark::DoNotOptimize(application.editWallCotation(length + (longer ? 0.5f : 0.3f)));
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocations), benchmark::Counter::kAvgIterations);
    state.counters["outcome"] = static_cast<double>(application.wallCotationEditionValidity);
    state.counters["moved_points"] =
        static_cast<double>(application.editedWallCotationFirstIds.get().size() +
                            application.editedWallCotationSecondIds.get().size());
    bench::reportPerWall(state, house.walls());
}

void BM_TypedFreeWallLength(benchmark::State& state) {
    typeLengths(state, true);
}

void BM_TypedGridWallLength(benchmark::State& state) {
    typeLengths(state, false);
}

} // namespace

BENCHMARK(BM_TypedFreeWallLength)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedGridWallLength)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond);

} // namespace dimension_edit_bench
