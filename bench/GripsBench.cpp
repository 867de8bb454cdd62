// The manipulator grips on the generated houses of 120 and 936 wall pieces, loaded into a
// site and seen from above in the plan: one rotate grip, one move handle and the ten resize
// tabs around a selection in the middle of the house, and the two side tabs of a selected
// wall, all shown. Headless GL on Mesa.
//
// - BM_GripsSteadyFrame: the per-frame update of the fourteen grips with nothing changed.
//   `allocations` counts operator new calls per frame.
// - BM_GripsZoomStep: the plan zooms (the orthographic size alternates between two values), so
//   that every grip is scaled again for its new size on screen.
//
// The grips' cost must not depend on the house: compare the frame times of the two sizes
// (`per_wall` is reported as well, as for the other entity benchmarks).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RotateGrip.h"
#include "Core/Entities/ScaleGrip.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "Support/PlanCamera.h"

namespace grips_bench {

namespace {

using velmora_test::GeneratedHouse;

constexpr int kTargetSize = 256;
// The two zoom levels a zoom step alternates between: the plan's height in metres.
constexpr float kOrthoSizes[2] = {40.0f, 44.0f};
// The resize tabs the object grips make, in their order.
constexpr std::uint32_t kScaleKinds[10] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 17};

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(kTargetSize, kTargetSize);
    return made;
}

// A generated house loaded into a site, seen from above, with the fakes around it and
// the grips of a selection shown.
class GrippedHouse {
public:
    explicit GrippedHouse(int k) : mHouse(k) {
        mScene.setCamera(&mCamera.camera);
        zoom(0);
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        mSite = std::make_unique<core::ArchitectureSite>(mScene.getRootNode());
        mHost.setArchitecture(mSite->architecture());
        mEntityScene.site.set(mSite.get());
        mSite->load(message, arch::Architecture::kCurrentProtoVersion);
        makeGrips();
    }
    ~GrippedHouse() {
        for (const auto& tab : mWallTabs)
            if (engine3D::SceneNode* node = tab->sceneNode.get()) node->detachMovableObject(tab.get());
        mWallTabs.clear();
        mMoveNode.detachMovableObject(mMove.get());
        mScaleGrips.clear();
        mRotate.reset();
        mMove.reset();
        mHost.setArchitecture(nullptr);
        mEntityScene.site.set(nullptr);
        mSite.reset();
    }
    GrippedHouse(const GrippedHouse&) = delete;
    GrippedHouse& operator=(const GrippedHouse&) = delete;

    // The plan camera looking down on the house from 50 m, at zoom level 0 or 1.
    void zoom(int level) {
        mCamera.setView(kOrthoSizes[level]);
        mCamera.moveTo({18.0f, 18.0f, 50.0f});
    }
    // The grips' per-frame updates, as the scene manager runs them.
    void frame() {
        const arch::EditionMode mode = arch::eEditionModePlan;
        mRotate->updateApplicationEditionModeState(mode, 0.016f, 0.0f);
        mMove->updateApplicationEditionModeState(mode, 0.016f, 0.0f);
        for (const auto& grip : mScaleGrips) grip->updateApplicationEditionModeState(mode, 0.016f, 0.0f);
        for (const auto& tab : mWallTabs) tab->updateApplicationEditionModeState(mode, 0.016f, 0.0f);
    }
    std::size_t walls() const { return mHouse.walls; }

private:
    void makeGrips() {
        // The selection's box in the middle of the house: the grips around it.
        mSelectionNode.setParent(mScene.getRootNode());
        mSelectionNode.transform.set({{18.0f, 18.0f, 0.0f}, {}});
        mRotate = std::make_unique<core::RotateGrip>();
        mRotate->setParentNode(&mSelectionNode);
        mRotate->setPosition({1.0f, -1.0f, 0.0f});
        mRotate->setVisible(true);
        mMove =
            std::make_unique<core::TranslateGrip>(core::TranslateGrip::eKindAll, "controlPoint.webp", 37.5f);
        mMove->onAttached();
        mMoveNode.setParent(&mSelectionNode);
        mMoveNode.attachMovableObject(mMove.get());
        mMove->setVisible(true);
        for (std::uint32_t kind : kScaleKinds) {
            auto grip = std::make_unique<core::ScaleGrip>(kind);
            grip->setParentNode(&mSelectionNode);
            grip->setVisible(true);
            mScaleGrips.push_back(std::move(grip));
        }

        // A wall in the middle of the house, selected, with its two tabs.
        const std::vector<arch::Wall*>& walls = mSite->architecture()->currentStorey()->walls();
        arch::Wall* wall = walls[walls.size() / 2];
        mTools.select(wall);
        core::WallEntity* entity = mSite->wallEntityOf(wall);
        for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
            auto tab = std::make_unique<core::TranslateGripWall>(mEntityScene, side);
            tab->onAttached();
            (side == 0 ? entity->gripNodeB() : entity->gripNodeA())->attachMovableObject(tab.get());
            tab->wallEntity.set(entity);
            tab->setVisible(true);
            mWallTabs.push_back(std::move(tab));
        }
    }

    GeneratedHouse mHouse;
    engine3D::ArchitectureScene mScene;
    velmora_test::FakeEditorHost mHost{&mScene};
    velmora_test::FakeEntityScene mEntityScene;
    velmora_test::FakeEntityTools mTools;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, kTargetSize, kTargetSize};
    std::unique_ptr<core::ArchitectureSite> mSite;
    engine3D::SceneNode mSelectionNode{"selection"};
    engine3D::SceneNode mMoveNode{"move"};
    std::unique_ptr<core::RotateGrip> mRotate;
    std::unique_ptr<core::TranslateGrip> mMove;
    std::vector<std::unique_ptr<core::ScaleGrip>> mScaleGrips;
    std::vector<std::unique_ptr<core::TranslateGripWall>> mWallTabs;
};

void report(benchmark::State& state, const GrippedHouse& house) {
    bench::reportPerWall(state, house.walls());
}

void BM_GripsSteadyFrame(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    GrippedHouse house(static_cast<int>(state.range(0)));
    house.frame();
    house.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) house.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    report(state, house);
}

void BM_GripsZoomStep(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    GrippedHouse house(static_cast<int>(state.range(0)));
    house.frame();
    int level = 0;
    for (auto _ : state) {
        level = 1 - level;
        house.zoom(level);
        house.frame();
    }
    report(state, house);
}

} // namespace

BENCHMARK(BM_GripsSteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_GripsZoomStep)->Apply(bench::atHouseSizes);

} // namespace grips_bench
