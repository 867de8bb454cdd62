// One step of dragging a control point in the plan editor, on the grids of free walls of
// about 100, 1,000 and 5,000 wall pieces: the point moves (without command), then the
// merge solver collects its snap candidates, the control points within reach and the
// meetings of the dragged point's node lists with the other lists' walls. Collecting
// changes nothing.
//
// Two drags: the grid's centre junction, whose two lists cross the whole grid (k nodes
// each, so the walk along them grows with the grid's side while each look-up stays a
// query of the storey's spatial index); and the loose end of a short wall standing in
// the middle cell, held 5 to 6 cm off a grid wall so that every step finds that wall as a
// candidate, whose lists do not grow with the grid.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/MergeCandidate.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Tests/Support/GridPlan.h"

namespace model_edit_bench {

namespace {

using velmora_test::GridPlan;

// What one drag step collects for `point`, given the node lists being dragged.
std::size_t collectCandidates(arch::ControlPoint* point, const std::vector<arch::NodeList*>& moving,
                              std::vector<arch::MergeCandidate>& out) {
    out.clear();
    point->appendSnapCandidates(out);
    for (arch::NodeList* list : moving) list->appendSnapCandidates(moving, out);
    return out.size();
}

std::vector<arch::NodeList*> listsOf(arch::ControlPoint* point) {
    std::vector<arch::NodeList*> lists;
    point->appendNodeLists(lists);
    return lists;
}

void reportStep(benchmark::State& state, const GridPlan& plan, const std::vector<arch::NodeList*>& moving,
                std::size_t found, long steps) {
    std::uint64_t nodes = 0;
    for (arch::NodeList* list : moving) nodes += list->nodeCount();
    state.counters["walls"] = static_cast<double>(plan.walls);
    state.counters["dragged_nodes"] = static_cast<double>(nodes);
    state.counters["candidates"] = static_cast<double>(found) / static_cast<double>(steps);
}

void BM_DragGridJunctionCandidates(benchmark::State& state) {
    GridPlan plan(static_cast<int>(state.range(0)));
    const std::vector<arch::Node*> nodes = plan.centre->nodes();
    const std::vector<arch::NodeList*> moving = listsOf(plan.centre);
    const math::Vector2<float> home = nodes.front()->position();
    std::vector<arch::MergeCandidate> out;
    std::size_t found = 0;
    long steps = 0;
    for (auto _ : state) {
        const float offset = (steps++ % 2 == 0) ? 0.05f : 0.0f;
        for (arch::Node* node : nodes) node->setPositionWithoutCommand({home.x + offset, home.y + offset});
        found += collectCandidates(plan.centre, moving, out);
        benchmark::DoNotOptimize(out.data());
    }
    reportStep(state, plan, moving, found, steps);
}

void BM_DragShortWallEndCandidates(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    GridPlan plan(k);
    arch::Storey& storey = *plan.architecture.currentStorey();
    arch::Architecture& building = plan.architecture;
    // The centre junction's cell: a wall from its middle to just above its south side.
    const math::Vector3<float> corner = plan.centre->position();
    arch::NodeList* wall = storey.createNodeListWithoutCommand(
        arch::NodeListSnapshot({building.newId(), arch::eElementTypeNodeList, &storey}, false));
    arch::Node* end = nullptr;
    for (float y : {1.5f, 0.05f}) {
        arch::NodeSnapshot snapshot;
        snapshot.element.id = building.newId();
        snapshot.position = {corner.x + 1.5f, corner.y + y};
        for (int side = 0; side < 2; ++side) {
            snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
            snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
        }
        end = storey.createNodeWithoutCommand(snapshot);
        storey.createControlPointWithoutCommand(building.newId())->addNode(end);
        wall->addNodeAfterWithoutCommand(end, wall->lastNode());
    }
    arch::ControlPoint* dragged = end->controlPoint();
    const std::vector<arch::NodeList*> moving = listsOf(dragged);
    const math::Vector2<float> home = end->position();
    std::vector<arch::MergeCandidate> out;
    std::size_t found = 0;
    long steps = 0;
    for (auto _ : state) {
        const float offset = (steps++ % 2 == 0) ? 0.01f : 0.0f;
        end->setPositionWithoutCommand({home.x, home.y + offset});
        found += collectCandidates(dragged, moving, out);
        benchmark::DoNotOptimize(out.data());
    }
    reportStep(state, plan, moving, found, steps);
}

} // namespace

// k = 8, 23, 50: 112, 1,012 and 4,900 wall pieces.
BENCHMARK(BM_DragGridJunctionCandidates)->Arg(8)->Arg(23)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragShortWallEndCandidates)->Arg(8)->Arg(23)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace model_edit_bench
