// Automatic room creation as the wall tracer runs it when a wall is drawn: one
// autoCreateRooms (with its merge) on the generated houses of 120 and 936 wall pieces
// (rooms sharing their walls) with three free walls closing a 3 x 3 m loop against the
// house's west wall; every iteration is undone outside the timing. Apart, the worst case
// of the cycle search: G x G grids of free walls (G = 2 … 6) and 2 x G strips (G = 4 … 10),
// searched from a corner, reporting the branches visited (`steps`), the cycles recorded and
// whether the step budget stopped the search; and the whole call stopped by the budget on a
// 5 x 5 grid, and the import of a scan project of that grid. Headless GL on Mesa (the scene manager needs a
// context).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/PlanEditorService.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "HouseSizes.h"
#include "Platform/Logger.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace auto_room_creation_bench {

namespace {

using Vec2 = math::Vector2<float>;
constexpr int kTargetSize = 256;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// Keeps the budget's WARNING lines out of the report.
class QuietLog : public platform::LogSink {
public:
    QuietLog() { previous_ = platform::Logger::setSink(this); }
    ~QuietLog() override { platform::Logger::setSink(previous_); }
    void write(int, std::string_view, int, std::string_view) override {}

private:
    platform::LogSink* previous_ = nullptr;
};

class Site {
public:
    // The generated house of k × k points, or an empty storey for k = 0.
    explicit Site(int k) : mPlan(bench::PlanScene::View{.targetSize = kTargetSize}) {
        if (k > 0) {
            mHouse = std::make_unique<velmora_test::GeneratedHouse>(k);
            mPlan.load(mHouse->architecture);
        }
        mPlan.frame();
        mStorey = &mPlan.storey();
        mWalls = mStorey->walls().size();
    }
    ~Site() {
        while (mPlan.host().hasCommandGroup()) mPlan.host().cancelCommandGroup();
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    arch::Storey& storey() { return *mStorey; }
    // Loads the message as the site's building, as opening a project does.
    void load(const proto::core::ArchitectureSite& message) {
        mPlan.load(message);
        mStorey = &mPlan.storey();
    }
    std::size_t walls() const { return mWalls; }
    velmora_test::FakeEditorHost& host() { return mPlan.host(); }
    core::EditorContext& context() { return mPlan.context(); }

    // The control point at p with nodes, if any.
    arch::ControlPoint* pointAt(const Vec2& p) {
        for (const auto& entry : mStorey->controlPoints()) {
            const auto& q = entry.second->position();
            if (entry.second->nodeCount() > 0 && std::abs(q.x - p.x) < 1e-4f && std::abs(q.y - p.y) < 1e-4f)
                return entry.second;
        }
        return nullptr;
    }
    // One free wall from a to b on the control points already there.
    arch::NodeList* wall(const Vec2& a, const Vec2& b) {
        arch::NodeList* list = mStorey->createNodeList();
        for (const Vec2& p : {a, b}) {
            arch::NodeSnapshot snapshot;
            snapshot.position = p;
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            if (arch::ControlPoint* point = pointAt(p)) snapshot.controlPointId = point->id();
            list->addNode(mStorey->createNode(snapshot));
        }
        return list;
    }
    // G × H unit cells of free walls with the south-west corner at the origin.
    void grid(int g, int h) {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x < g; ++x) wall({float(x), float(y)}, {float(x + 1), float(y)});
        for (int x = 0; x <= g; ++x)
            for (int y = 0; y < h; ++y) wall({float(x), float(y)}, {float(x), float(y + 1)});
        mStorey->walls();
    }
    // The south-west corner of the plan.
    Vec2 corner() {
        Vec2 best{1e9f, 1e9f};
        for (const auto& entry : mStorey->controlPoints()) {
            const auto& q = entry.second->position();
            if (entry.second->nodeCount() == 0) continue;
            if (q.x < best.x - 1e-4f || (q.x < best.x + 1e-4f && q.y < best.y)) best = {q.x, q.y};
        }
        return best;
    }

private:
    std::unique_ptr<velmora_test::GeneratedHouse> mHouse;
    velmora_test::FakeEntityTools mTools;
    bench::PlanScene mPlan;
    arch::Storey* mStorey = nullptr;
    std::size_t mWalls = 0;
};

void BM_CloseAgainstHouse(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Site site(static_cast<int>(state.range(0)));
    const Vec2 c = site.corner();
    std::size_t rooms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        site.host().beginCommandGroup("AutoRoomCreationBench", false);
        site.wall(c, {c.x - 3.0f, c.y});
        site.wall({c.x - 3.0f, c.y}, {c.x - 3.0f, c.y + 3.0f});
        arch::NodeList* last = site.wall({c.x - 3.0f, c.y + 3.0f}, {c.x, c.y + 3.0f});
        site.storey().walls();
        std::vector<arch::Node*> nodes;
        last->appendNodes(nodes);
        std::vector<arch::Id> ids;
        for (arch::Node* node : nodes) ids.push_back(node->controlPoint()->id());
        const std::size_t before = site.storey().rooms().size();
        state.ResumeTiming();
        core::autoCreateRooms(site.context(), ids, true, "", "", false, true);
        state.PauseTiming();
        rooms += site.storey().rooms().size() - before;
        site.host().cancelCommandGroup();
        state.ResumeTiming();
    }
    state.counters["rooms_made"] = static_cast<double>(rooms) / static_cast<double>(state.iterations());
    bench::reportPerWall(state, site.walls());
}

// The cycle search alone (graph, search, judging), from the south-west corner.
void searchGrid(benchmark::State& state, int g, int h) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Site site(0);
    site.grid(g, h);
    QuietLog quiet;
    arch::ControlPoint* start = site.pointAt({0, 0});
    std::vector<arch::Node*> nodes;
    start->appendNodes(nodes);
    core::AutoRoomCreation::Context context;
    context.storey = &site.storey();
    for (auto _ : state) {
        context.givenControlPointIds = {start->id()};
        context.consumedNodeIds.clear();
        std::vector<arch::Node*> out;
        benchmark::DoNotOptimize(
            core::AutoRoomCreation::generateNodeGraphAndFindBestPath(context, nodes.front(), out, true));
    }
    state.counters["steps"] = static_cast<double>(context.hierarchySteps);
    state.counters["cycles"] = static_cast<double>(context.recordedCycles);
    state.counters["stopped"] = context.stopped ? 1.0 : 0.0;
    state.counters["budget"] = static_cast<double>(core::AutoRoomCreation::kMaxHierarchySteps);
}

void BM_SearchGrid(benchmark::State& state) {
    const int g = static_cast<int>(state.range(0));
    searchGrid(state, g, g);
}

void BM_SearchStrip(benchmark::State& state) {
    searchGrid(state, 2, static_cast<int>(state.range(0)));
}

// The whole call on a 5 x 5 grid: the budget stops it, nothing is made.
void BM_StoppedCall(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Site site(0);
    site.grid(5, 5);
    QuietLog quiet;
    const arch::Id start = site.pointAt({0, 0})->id();
    site.host().beginCommandGroup("AutoRoomCreationBench", false);
    for (auto _ : state) {
        std::vector<arch::Id> ids = {start};
        core::autoCreateRooms(site.context(), ids, true, "", "", false, true);
    }
    state.counters["rooms"] = static_cast<double>(site.storey().rooms().size());
}

// Opening a scan project whose plan is a 5 x 5 grid of free walls, each edge a wall on
// points of its own: the import merges them and then asks for a room per wall path.
void BM_ScanImportGrid(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    model_test::Building source;
    model_test::PlanBuilder plan(source.storey());
    const int g = 5;
    for (int y = 0; y <= g; ++y)
        for (int x = 0; x < g; ++x) {
            arch::NodeList* list = plan.list();
            plan.node(list, {float(x), float(y)});
            plan.node(list, {float(x + 1), float(y)});
        }
    for (int x = 0; x <= g; ++x)
        for (int y = 0; y < g; ++y) {
            arch::NodeList* list = plan.list();
            plan.node(list, {float(x), float(y)});
            plan.node(list, {float(x), float(y + 1)});
        }
    proto::core::ArchitectureSite message;
    source.architecture.save(message.mutable_architecture());
    message.mutable_architecture()->set_v2project(true);
    message.mutable_architecture()->set_vmrascanproject(true);
    Site site(0);
    core::PlanEditorService editor(site.context());
    arch::ModelServices::setPlanEditor(&editor);
    QuietLog quiet;
    for (auto _ : state) site.load(message);
    state.counters["rooms"] = static_cast<double>(site.storey().rooms().size());
    state.counters["lists"] = static_cast<double>(site.storey().nodeLists().size());
    state.counters["points"] = static_cast<double>(site.storey().controlPoints().size());
    state.counters["walls"] = static_cast<double>(site.storey().walls().size());
}

} // namespace

BENCHMARK(BM_ScanImportGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CloseAgainstHouse)
    ->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
    ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchGrid)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchStrip)->DenseRange(4, 10, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoppedCall)->Unit(benchmark::kMillisecond);

} // namespace auto_room_creation_bench
