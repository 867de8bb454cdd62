// The scene manager's point of the floor under a touch in the 3D view, over a field of
// 100, 500 and 2,000 free walls (1 m long, 2.5 m high, in rows across the view) whose long
// faces turn towards a camera standing in front of the field, above it: every wall gives
// the candidate surfaces of its sides, and the touch is tested against all of them. Also
// the listing of the candidate surfaces alone, with every wall side and their shapes, as
// the touch asks for it. A 256 × 256 render target; headless GL on Mesa.
//
// Reports `per_wall`; the growth from one field to the next is the ratio of the times over
// the ratio of the wall counts.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "Math/Units.h"
#include "ShippedModelsEngine.h"

namespace screen_point_bench {

namespace {

constexpr int kTargetSize = 256;
// Walls per row, 2 m apart; rows 1.5 m apart, so that 2,000 walls fit in the plan.
constexpr int kPerRow = 40;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class WallField {
public:
    explicit WallField(int walls) {
        mCamera.setFrustum(engine3D::Frustum(math::degreesToRadians(60.0f), 1.0f, 0.1f, 150.0f));
        math::Transform3<float> placement;
        placement.lookAt({0.0f, -60.0f, 30.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        mCameraNode.transform.set(placement);
        mCameraNode.attachMovableObject(&mCamera);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(mCamera, kTargetSize, kTargetSize);
            made->cameraNode = &mCameraNode;
            return made;
        });
        mTarget.resize(kTargetSize, kTargetSize);
        mHost.renderTarget = &mTarget;
        mHost.mode.set(arch::eEditionMode3D);
        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        mHost.setArchitecture(site->architecture());
        arch::Storey& storey = *site->architecture()->currentStorey();
        model_test::PlanBuilder plan(storey);
        for (int i = 0; i < walls; ++i) {
            const float x = -40.0f + 2.0f * static_cast<float>(i % kPerRow);
            const float y = -40.0f + 1.5f * static_cast<float>(i / kPerRow);
            arch::NodeList* list = plan.list(0.0f);
            plan.node(list, {x, y});
            plan.node(list, {x + 1.0f, y});
        }
        mWalls = storey.walls().size();
        frame();
        frame();
    }
    ~WallField() {
        mHost.setArchitecture(nullptr);
        mScene.reset();
        core::EditorCameraFactory::set({});
        mCameraNode.detachMovableObject(&mCamera);
    }
    WallField(const WallField&) = delete;
    WallField& operator=(const WallField&) = delete;

    void frame() { mScene->updateApplicationEditionModeState(arch::eEditionMode3D, 0.016f, 0.0f); }
    core::SceneManager& scene() { return *mScene; }
    std::size_t walls() const { return mWalls; }

private:
    velmora_test::FakeEditorHost mHost;
    velmora_test::FakeEntityTools mTools;
    engine3D::Camera mCamera;
    engine3D::SceneNode mCameraNode{"camera"};
    engine3D::RenderTarget mTarget;
    std::unique_ptr<core::SceneManager> mScene;
    std::size_t mWalls = 0;
};

void BM_ScreenPointOnFloor(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    WallField field(static_cast<int>(state.range(0)));
    const math::Vector2<float> touch{kTargetSize * 0.5f, kTargetSize * 0.6f};
    math::Vector3<float> point;
    for (auto _ : state) {
        point = field.scene().screenPointOnFloor(touch);
        benchmark::DoNotOptimize(point);
    }
    std::vector<core::SceneManager::ProjectionPlane> planes;
    field.scene().projectionPlanes(planes, true, true, true);
    state.counters["planes"] = static_cast<double>(planes.size());
    bench::reportPerWall(state, field.walls());
}

void BM_ProjectionPlanes(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    WallField field(static_cast<int>(state.range(0)));
    std::vector<core::SceneManager::ProjectionPlane> planes;
    for (auto _ : state) {
        planes.clear();
        field.scene().projectionPlanes(planes, true, true, true);
        benchmark::DoNotOptimize(planes.data());
    }
    state.counters["planes"] = static_cast<double>(planes.size());
    bench::reportPerWall(state, field.walls());
}

} // namespace

BENCHMARK(BM_ScreenPointOnFloor)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectionPlanes)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace screen_point_bench
