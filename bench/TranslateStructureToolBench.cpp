// The editing latency: one finger step of a drag of the junction in the middle of the
// generated houses of about 100, 1,000 and 5,000 wall pieces (a room per grid cell, the
// junction joined to four walls), pressed through its control-point entity in the plan
// view and moved by the translate structure tool, loaded as the scene manager's site with
// its entities. A step is one `update` of the tool; then everything derived from the model
// read again: the storey's walls, the footprint of every wall at the junction, the
// geometry and indoor area of every room through it, the storey's validity; then the
// scene manager's frame over the entities and the contextual menu's update (headless GL on
// Mesa).
//
// Reports the time of a step, `per_wall`, and the mean time of each part in microseconds
// (`update_us`, `derived_us`, `frame_us`, `menu_us`); the growth is the ratio of the step
// times. `rooms_rechecked` and `walls_rechecked` count the room and wall entities whose
// update a step leaves unsettled (the frame looks at each of them again): taken on one more
// step after the timed ones, so that the counting stays out of the times.
//
// Under callgrind, collection is switched on for the timed steps only (run with
// `--collect-atstart=no`): the instructions per step are the totals over the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/TranslateStructureTool.h"
#include "HouseSizes.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>

namespace translate_structure_tool_bench {
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr int kTargetSize = 256;
// About 5,000 wall pieces.
constexpr int kAbout5000Walls = 29;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class DraggedHouse {
public:
    explicit DraggedHouse(int k) : mHouse(k) {
        const arch::Id centre = mHouse.centre->id();
        mPlan.emplace(mHouse.architecture, bench::PlanScene::View{.targetSize = kTargetSize});
        mContext.setHost(&mPlan->host());
        mContext.setScene(&mPlan->scene(), &mPlan->scene());
        core::ArchitectureSite* site = &mPlan->site();
        mSite = site;
        frame();
        mStorey = &mPlan->storey();
        mWalls = mStorey->walls().size();

        // The camera straight above the junction.
        arch::ControlPoint* point = mStorey->findControlPoint(centre);
        mStart = point->position();
        mPlan->camera().moveTo({mStart.x, mStart.y, 50.0f});

        // Pressed through its control-point entity.
        if (core::ControlPointEntity* entity = site->controlPointEntityOf(point))
            if (!entity->subEntities().empty())
                mSelection.pressedSubEntity.set(entity->subEntities().begin()->second);
        std::vector<arch::Structure*> structures;
        for (arch::Wall* wall : point->walls()) structures.push_back(wall);
        mPlan->host().beginCommandGroup("TranslateStructureToolBench", false);
        mTool = std::make_unique<core::TranslateStructureTool>(
            &mSelection, std::vector<arch::ControlPoint*>{point}, structures);
        mTool->begin(mStart, screenOf(mStart));
    }
    ~DraggedHouse() {
        mTool->cancel();
        mTool.reset();
        mPlan->host().cancelCommandGroup();
        mPlan.reset();
    }
    DraggedHouse(const DraggedHouse&) = delete;
    DraggedHouse& operator=(const DraggedHouse&) = delete;

    // One finger step, the junction 0.4 m off its place one way or the other.
    void step() {
        const float dx = (mSteps++ % 2 == 0) ? 0.4f : -0.3f;
        const Vec2 finger = screenOf({mStart.x + dx, mStart.y + 0.25f, mStart.z});
        const Clock::time_point t0 = Clock::now();
        mTool->update(mStart, finger);
        const Clock::time_point t1 = Clock::now();
        readDerived();
        const Clock::time_point t2 = Clock::now();
        frame();
        const Clock::time_point t3 = Clock::now();
        mMenu.update();
        const Clock::time_point t4 = Clock::now();
        mUpdate += t1 - t0;
        mDerived += t2 - t1;
        mFrame += t3 - t2;
        mMenuUpdate += t4 - t3;
    }

    // One more step, its entities counted between the derived reads and the frame.
    void countRechecked(benchmark::State& state) {
        const float dx = (mSteps++ % 2 == 0) ? 0.4f : -0.3f;
        mTool->update(mStart, screenOf({mStart.x + dx, mStart.y + 0.25f, mStart.z}));
        readDerived();
        std::size_t rooms = 0;
        std::size_t walls = 0;
        if (core::StoreyNode* node = mSite->currentStoreyNode()) {
            std::vector<core::ElementEntity*> entities;
            node->appendElementEntities(entities);
            for (core::ElementEntity* entity : entities)
                if (entity->asRoomEntity() != nullptr && !entity->updateSettled()) ++rooms;
            for (core::WallEntity* entity : node->wallEntities.cachedValue())
                if (!entity->updateSettled()) ++walls;
        }
        frame();
        state.counters["rooms_rechecked"] = static_cast<double>(rooms);
        state.counters["walls_rechecked"] = static_cast<double>(walls);
    }

    std::size_t walls() const { return mWalls; }
    void report(benchmark::State& state) const {
        const double steps = static_cast<double>(std::max<std::size_t>(mSteps, 1));
        const auto us = [steps](Clock::duration d) {
            return std::chrono::duration<double, std::micro>(d).count() / steps;
        };
        state.counters["update_us"] = us(mUpdate);
        state.counters["derived_us"] = us(mDerived);
        state.counters["frame_us"] = us(mFrame);
        state.counters["menu_us"] = us(mMenuUpdate);
    }
    void resetParts() {
        mSteps = 0;
        mUpdate = mDerived = mFrame = mMenuUpdate = Clock::duration::zero();
    }

private:
    Vec2 screenOf(const Vec3& world) {
        const Vec3 ndc = mPlan->camera().camera.worldToScreen(world).ndc;
        return {(ndc.x + 1.0f) * 0.5f * kTargetSize, (1.0f - ndc.y) * 0.5f * kTargetSize};
    }
    void frame() { mPlan->frame(); }
    void readDerived() {
        benchmark::DoNotOptimize(mStorey->walls().size());
        arch::ControlPoint* point = mStorey->findControlPoint(mTool->controlPointIds.front());
        if (point == nullptr) return;
        for (arch::Wall* wall : point->walls()) benchmark::DoNotOptimize(wall->geometry().outer.size());
        for (arch::Node* node : point->nodes()) {
            arch::NodeList* list = node->nodeList();
            arch::Room* room = list != nullptr ? list->room() : nullptr;
            if (room == nullptr) continue;
            benchmark::DoNotOptimize(room->geometry().size());
            benchmark::DoNotOptimize(room->indoorAreaSize());
        }
        benchmark::DoNotOptimize(mStorey->validity());
    }

    velmora_test::GeneratedHouse mHouse;
    velmora_test::FakeEntityTools mTools;
    std::optional<bench::PlanScene> mPlan;
    // Over the plan's host and scene once it is made; the selection and the menu hold it.
    core::EditorContext mContext;
    core::ArchitectureSite* mSite = nullptr;
    core::SelectionTool mSelection{mContext};
    std::unique_ptr<core::TranslateStructureTool> mTool;
    arch::Storey* mStorey = nullptr;
    Vec3 mStart{0.0f, 0.0f, 0.0f};
    std::size_t mWalls = 0;
    std::size_t mSteps = 0;
    Clock::duration mUpdate{};
    Clock::duration mDerived{};
    Clock::duration mFrame{};
    Clock::duration mMenuUpdate{};
    core::ContextualMenuInterface mMenu{mContext};
};

void BM_EditingStep(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    DraggedHouse house(static_cast<int>(state.range(0)));
    // The first steps build what the later ones only update.
    house.step();
    house.step();
    house.resetParts();
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) house.step();
    CALLGRIND_TOGGLE_COLLECT;
    house.report(state);
    house.countRechecked(state);
    bench::reportPerWall(state, house.walls());
}

} // namespace

BENCHMARK(BM_EditingStep)
    ->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Arg(kAbout5000Walls)
    ->Unit(benchmark::kMicrosecond);

} // namespace translate_structure_tool_bench
