// Labels and dimension figures on generated houses of 120 and 936 wall pieces (a room per
// grid cell): per wall piece one dimension entity measuring it, with the four parts of the
// figure and its label (the skin font at 30) on a label node, as a wall dimension carries
// them, in the architecture scene's overlay. Headless GL on Mesa.
//
// - BM_TextDimensionSteadyFrame: the per-frame update of every label and dimension with nothing
//   changed. `allocations` counts operator new calls per frame.
// - BM_TextDimensionZoomStep: the plan zooms (the orthographic size alternates between two values):
//   dimension by dimension, as their updates run, every figure is drawn again at the new
//   screen scale and every label updated, which rescales it. `glyph_meshes_rebuilt` counts the labels' mesh
//   rebuilds per step: none, since the texts do not change.
//
// Both report `per_wall`, the time per wall piece: the growth from the small house to the
// large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/DimensionLine.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Localization.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "Math/Segment2.h"
#include "Support/PlanCamera.h"

namespace text_dimension_bench {

namespace {

using velmora_test::GeneratedHouse;

constexpr int kTargetSize = 256;
// The two zoom levels a zoom step alternates between: the plan's height in metres.
constexpr float kOrthoSizes[2] = {40.0f, 44.0f};
constexpr unsigned int kOverlayMask = 1u << engine3D::ArchitectureScene::eLayerOverlay3D;

// The process's engine, made at first use; its context is null without an EGL device.
bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment made(kTargetSize, kTargetSize);
    return made;
}

// The dimension of one wall piece: the figure's parts and the label on its node, both on
// the entity's node under the site.
class WallDimension : public core::Entity {
public:
    WallDimension(engine3D::SceneNode& site, engine3D::Scene* scene, const math::Segment2<float>& measured)
        : Entity(eTypeCotation), mMeasured(measured) {
        for (const char* name : {"arrow", "line", "frameFill", "frameBorder"})
            createSubEntity(name)->material()->setShaderProgram("DiffuseColor");
        mNode = new engine3D::SceneNode();
        mNode->setParent(&site);
        mNode->attachMovableObject(this);
        mLabelNode = new engine3D::SceneNode();
        mLabelNode->setParent(mNode);
        mLabel = std::make_unique<core::TextEntity>();
        mLabel->setScene(scene);
        mLabel->setRenderLayers(kOverlayMask);
        mLabel->setDrawOrder(4);
        mLabel->setFont("DejaVuSans", 30.0f);
        mLabelNode->attachMovableObject(mLabel.get());
        mLabel->onAttached();
    }
    ~WallDimension() override {
        mLabel->onDetached();
        mLabelNode->detachMovableObject(mLabel.get());
        mLabel.reset();
        mNode->detachMovableObject(this);
    }

    // The label node at the middle of the line, then the figure at screen scale `s`.
    void draw(float s) {
        math::Transform3<float> placement;
        placement.position = {(mMeasured.start.x + mMeasured.end.x) / 2,
                              (mMeasured.start.y + mMeasured.end.y) / 2, 12.0f};
        mLabelNode->transform.set(placement);
        core::drawDimensionLine(
            {part("arrow"), part("line"), part("frameFill"), part("frameBorder"), mLabel.get(), mLabelNode},
            mMeasured.start, mMeasured.end, s, core::DimensionLineNames::eWallDimension, false);
    }
    // As the wall entity runs it every frame: the label's update, then the entity's.
    void frame() {
        mLabel->updateApplicationEditionModeState(core::EEditionModeState{}, 0.016f, 0.0f);
        updateApplicationEditionModeState(core::EEditionModeState{}, 0.016f, 0.0f);
    }
    std::uint32_t glyphBuilds() const { return mLabel->meshDirtyBinding.cachedValue(); }

private:
    core::SubEntity* part(const char* name) const { return subEntities().at(name); }

    math::Segment2<float> mMeasured;
    engine3D::SceneNode* mNode = nullptr;      // owned by the site
    engine3D::SceneNode* mLabelNode = nullptr; // owned by mNode
    std::unique_ptr<core::TextEntity> mLabel;
};

// A plan view of a generated house with a dimension per wall piece, each drawn once.
class DimensionedHouse {
public:
    explicit DimensionedHouse(int k) : mHouse(k) {
        mScene.setCamera(&mCamera.camera);
        zoom(0);
        for (arch::Wall* wall : mHouse.wallPieces())
            mDimensions.push_back(std::make_unique<WallDimension>(mSite, &mScene, wall->segment()));
        drawAndFrame();
    }
    ~DimensionedHouse() { mDimensions.clear(); }
    DimensionedHouse(const DimensionedHouse&) = delete;
    DimensionedHouse& operator=(const DimensionedHouse&) = delete;

    // The plan camera looking down on the house from 50 m, at zoom level 0 or 1.
    void zoom(int level) {
        mCamera.setView(kOrthoSizes[level]);
        mCamera.moveTo({0.0f, 0.0f, 50.0f});
    }
    // As a wall dimension's update runs after a zoom: its figure drawn at the new screen
    // scale, then the label's update and its own, dimension by dimension.
    void drawAndFrame() {
        const float s = mEditorCamera.getScreenScaleAtDistance(0.0f).x;
        for (const auto& dimension : mDimensions) {
            dimension->draw(s);
            dimension->frame();
        }
    }
    void frame() {
        for (const auto& dimension : mDimensions) dimension->frame();
    }
    std::uint64_t glyphBuilds() const {
        std::uint64_t builds = 0;
        for (const auto& dimension : mDimensions) builds += dimension->glyphBuilds();
        return builds;
    }
    std::size_t walls() const { return mHouse.walls; }

private:
    GeneratedHouse mHouse;
    engine3D::ArchitectureScene mScene;
    velmora_test::FakeEditorHost mHost{&mScene};
    core::Localization mLocalization;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, kTargetSize, kTargetSize};
    engine3D::SceneNode mSite{"site"};
    std::vector<std::unique_ptr<WallDimension>> mDimensions;
};

void reportPerWall(benchmark::State& state, std::size_t walls) {
    bench::reportPerWall(state, walls);
}

void BM_TextDimensionSteadyFrame(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    DimensionedHouse house(static_cast<int>(state.range(0)));
    house.frame();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) house.frame();
    state.counters["allocations"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    reportPerWall(state, house.walls());
}

void BM_TextDimensionZoomStep(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    DimensionedHouse house(static_cast<int>(state.range(0)));
    const std::uint64_t glyphsBefore = house.glyphBuilds();
    int level = 0;
    for (auto _ : state) {
        level = 1 - level;
        house.zoom(level);
        house.drawAndFrame();
    }
    state.counters["glyph_meshes_rebuilt"] =
        static_cast<double>(house.glyphBuilds() - glyphsBefore) / static_cast<double>(state.iterations());
    reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_TextDimensionSteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_TextDimensionZoomStep)->Apply(bench::atHouseSizes);

} // namespace text_dimension_bench
