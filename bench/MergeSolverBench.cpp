// One pass of the merge solver as a drag runs it on every finger movement (undoFrame,
// beginFrame, beginMove, snap, endMove, updateValidity), moving the junction in the middle
// of the generated houses of 120, 936 and 4,872 wall pieces (a room per grid cell, the
// junction joined to four walls), loaded as the scene manager's site; and, apart, the
// whole-storey reset of the validity marks that every pass makes once. Headless GL on
// Mesa (the scene manager needs a context).
//
// Reports `per_wall`; the growth is the ratio of the times over the ratio of the walls,
// and the reset's share of a pass is the ratio of the two benchmarks at one size.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"

namespace {

constexpr int kTargetSize = 256;
// About 5,000 wall pieces.
constexpr int kAbout5000Walls = 29;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class SolverHouse {
public:
    explicit SolverHouse(int k) : mHouse(k) {
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        mCentre = mHouse.centre->id();
        mCamera.setFrustum(engine3D::Frustum::orthographic(1.0f, 40.0f, 1.0f, 0.1f, 100.0f));
        mCameraNode.attachMovableObject(&mCamera);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(mCamera, kTargetSize, kTargetSize);
            made->cameraNode = &mCameraNode;
            return made;
        });
        mTarget.resize(kTargetSize, kTargetSize);
        mHost.renderTarget = &mTarget;
        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        mHost.setArchitecture(site->architecture());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        mStorey = site->architecture()->currentStorey();
        mWalls = mStorey->walls().size();
        mHost.beginCommandGroup("MergeSolverBench", false);
    }
    ~SolverHouse() {
        mHost.cancelCommandGroup();
        mHost.setArchitecture(nullptr);
        mScene.reset();
        core::EditorCameraFactory::set({});
        mCameraNode.detachMovableObject(&mCamera);
    }
    SolverHouse(const SolverHouse&) = delete;
    SolverHouse& operator=(const SolverHouse&) = delete;

    // One pass, the junction 0.5 m off its place.
    void pass(core::MergeSolver& solver) {
        solver.undoFrame();
        solver.beginFrame();
        solver.beginMove({mCentre}, {});
        if (arch::ControlPoint* point = mStorey->findControlPoint(mCentre)) {
            const math::Vector3<float> p = point->position();
            point->setPosition({p.x + 0.5f, p.y + 0.3f, p.z});
        }
        solver.snap({}, false);
        solver.endMove(true);
        solver.updateValidity();
    }
    std::size_t walls() const { return mWalls; }

private:
    velmora_test::GeneratedHouse mHouse;
    velmora_test::FakeEditorHost mHost;
    velmora_test::FakeEntityTools mTools;
    engine3D::Camera mCamera;
    engine3D::SceneNode mCameraNode{"camera"};
    engine3D::RenderTarget mTarget;
    std::unique_ptr<core::SceneManager> mScene;
    arch::Storey* mStorey = nullptr;
    arch::Id mCentre;
    std::size_t mWalls = 0;
};

void BM_SolverPass(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SolverHouse house(static_cast<int>(state.range(0)));
    core::MergeSolver solver;
    solver.beginMerge();
    house.pass(solver);
    for (auto _ : state) house.pass(solver);
    solver.endMerge();
    bench::reportPerWall(state, house.walls());
}

void BM_ResetValidity(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SolverHouse house(static_cast<int>(state.range(0)));
    core::MergeSolver solver;
    for (auto _ : state) solver.resetValidity();
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_SolverPass)
    ->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Arg(kAbout5000Walls)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResetValidity)
    ->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Arg(kAbout5000Walls)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
