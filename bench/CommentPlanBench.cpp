// The comment entities of the generated houses of 120 and 936 wall pieces: one comment in
// the middle of every room (16 and 144), in the plan view, with the skin, the tools, the
// scene manager and the camera faked around them. Headless GL on Mesa.
//
// - BM_CommentConstruction: every comment's entity made (icon quad, number text on its
//   node) and deleted again, the shared icon texture held by one more entity.
// - BM_CommentSteadyFrame: the per-frame update of every comment entity with nothing
//   changed, run as the scene manager's frame runs it: the last frame found every gate
//   settled and none became unsettled since, so the list is not looked at.
// - BM_CommentZoomStep: the plan zooms (the orthographic size alternates between two
//   values), then the frame: every icon takes its new screen-constant scale.
//
// Each reports `per_wall`, the time per wall piece of the house: the growth from the small
// house to the large one is the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanCamera.h"

namespace comment_plan_bench {

namespace {

using velmora_test::GeneratedHouse;

// The plan's height in metres at the two zoom levels a zoom step alternates between.
constexpr float kOrthoSizes[2] = {40.0f, 44.0f};

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The house of side k with a comment in the middle of every room, seen from above.
class CommentedHouse {
public:
    explicit CommentedHouse(int k) : house(k) {
        zoom(0);
        std::int32_t number = 1;
        for (arch::Room* room : house.rooms) {
            arch::CommentSnapshot snapshot;
            snapshot.element.id = house.architecture.newId();
            const math::Vector2<float> middle = room->contourCentroid();
            snapshot.position = {middle.x, middle.y, 0.0f};
            snapshot.number = number++;
            comments.push_back(house.storey->createCommentWithoutCommand(snapshot));
        }
    }
    ~CommentedHouse() { destroyEntities(); }
    CommentedHouse(const CommentedHouse&) = delete;
    CommentedHouse& operator=(const CommentedHouse&) = delete;

    void makeEntities() {
        entities.reserve(comments.size());
        for (arch::Comment* comment : comments) entities.push_back(new core::CommentEntity(comment, nullptr));
    }
    void destroyEntities() {
        for (core::CommentEntity* entity : entities) delete entity;
        entities.clear();
    }
    void zoom(int level) {
        mCamera.setView(kOrthoSizes[level]);
        mCamera.moveTo({18.0f, 18.0f, 50.0f});
    }
    // As the storey node runs its list in the scene manager's frame.
    void frame() { core::updateEntities(entities, mSettled, arch::eEditionModePlan, 0.016f, 0.0f); }

    GeneratedHouse house;
    std::vector<arch::Comment*> comments;
    std::vector<core::CommentEntity*> entities;

private:
    core::SettledEntities mSettled;
    engine3D::ArchitectureScene mScene;
    velmora_test::FakeEditorHost mHost{&mScene};
    velmora_test::FakeEntityScene mEntityScene;
    velmora_test::FakeEntityTools mTools;
    core::SkinManager mSkin;
    bench::PlanCamera mCamera;
    velmora_test::FakeEditorCamera mEditorCamera{mCamera.camera, 256, 256};
};

bool haveContext(benchmark::State& state) {
    if (engine().environment.context) return true;
    state.SkipWithError("no headless GL context");
    return false;
}

void report(benchmark::State& state, const CommentedHouse& house) {
    state.counters["comments"] = static_cast<double>(house.comments.size());
    bench::reportPerWall(state, house.house.walls);
}

void BM_CommentConstruction(benchmark::State& state) {
    if (!haveContext(state)) return;
    CommentedHouse house(static_cast<int>(state.range(0)));
    // One entity kept alive holds the icon's texture, which every entity shares: the loop
    // measures the entities' own work, not the reading of the picture.
    const std::unique_ptr<core::CommentEntity> keeper =
        std::make_unique<core::CommentEntity>(house.comments.front(), nullptr);
    for (auto _ : state) {
        house.makeEntities();
        house.destroyEntities();
    }
    report(state, house);
}

void BM_CommentSteadyFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    CommentedHouse house(static_cast<int>(state.range(0)));
    house.makeEntities();
    house.frame();
    house.frame();
    for (auto _ : state) house.frame();
    report(state, house);
}

// Out of line, so that a profiler can single out the step.
[[gnu::noinline]] void zoomStep(CommentedHouse& house, int level) {
    house.zoom(level);
    house.frame();
}

void BM_CommentZoomStep(benchmark::State& state) {
    if (!haveContext(state)) return;
    CommentedHouse house(static_cast<int>(state.range(0)));
    house.makeEntities();
    house.frame();
    int level = 0;
    for (auto _ : state) {
        level = 1 - level;
        zoomStep(house, level);
    }
    report(state, house);
}

} // namespace

BENCHMARK(BM_CommentConstruction)->Apply(bench::atHouseSizes);
BENCHMARK(BM_CommentSteadyFrame)->Apply(bench::atHouseSizes);
BENCHMARK(BM_CommentZoomStep)->Apply(bench::atHouseSizes);

} // namespace comment_plan_bench
