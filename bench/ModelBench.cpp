// The lazy wall rebuild on grid plans of about 100, 1,000 and 5,000 wall pieces: the
// nodes of one control point move (without command) and the walls are read again. Only
// the queued control points are rebuilt, and every piece is reused, so the pieces
// created per move stay at zero whatever the plan's size.
#include <benchmark/benchmark.h>

#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/ControlPoint.h"
#include "Architecture/Node.h"
#include "Architecture/NodeList.h"
#include "Architecture/NodeListSnapshot.h"
#include "Architecture/NodeSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"

namespace {

class CreationCounter : public arch::StoreyListener {
public:
    void wallCreated(arch::Wall*) override { ++created; }
    long created = 0;
};

// A k × k grid of control points 3 m apart, joined by k horizontal and k vertical free
// walls: 2·k·(k − 1) wall pieces.
struct GridPlan {
    explicit GridPlan(int k) : architecture(arch::Architecture::kCurrentProtoVersion) {
        architecture.createStorey();
        arch::Storey& storey = *architecture.currentStorey();
        std::vector<arch::ControlPoint*> points;
        for (int i = 0; i < k * k; ++i)
            points.push_back(storey.createControlPointWithoutCommand(architecture.newId()));
        for (int direction = 0; direction < 2; ++direction) {
            for (int line = 0; line < k; ++line) {
                arch::NodeList* list = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
                    {architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
                for (int i = 0; i < k; ++i) {
                    const int x = direction == 0 ? i : line;
                    const int y = direction == 0 ? line : i;
                    arch::NodeSnapshot snapshot;
                    snapshot.element.id = architecture.newId();
                    snapshot.position = {3.0f * x, 3.0f * y};
                    for (int side = 0; side < 2; ++side) {
                        snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
                        snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
                    }
                    arch::Node* node = storey.createNodeWithoutCommand(snapshot);
                    points[y * k + x]->addNode(node);
                    list->addNodeAfterWithoutCommand(node, list->lastNode());
                }
            }
        }
        walls = storey.walls().size();
        centre = points[(k / 2) * k + k / 2];
        storey.addListener(&counter);
    }
    ~GridPlan() { architecture.currentStorey()->removeListener(&counter); }

    arch::Architecture architecture;
    CreationCounter counter;
    arch::ControlPoint* centre = nullptr;
    std::size_t walls = 0;
};

void BM_MoveOneControlPoint(benchmark::State& state) {
    GridPlan plan(static_cast<int>(state.range(0)));
    arch::Storey& storey = *plan.architecture.currentStorey();
    const std::vector<arch::Node*> nodes = plan.centre->nodes();
    const math::Vector2<float> home = nodes.front()->position();
    long moves = 0;
    for (auto _ : state) {
        const float offset = (moves++ % 2 == 0) ? 0.05f : 0.0f;
        for (arch::Node* node : nodes) node->setPositionWithoutCommand({home.x + offset, home.y + offset});
        benchmark::DoNotOptimize(storey.walls().data());
    }
    state.counters["walls"] = static_cast<double>(plan.walls);
    state.counters["created_per_move"] =
        static_cast<double>(plan.counter.created) / static_cast<double>(moves);
}

// The same move, with the moved point's walls also raised and lowered by 0.1 m, so that
// the point and its four neighbours rebuild at every step: the work and the pieces made
// stay those of one junction whatever the plan's size.
void BM_MoveAndRaiseOneControlPoint(benchmark::State& state) {
    GridPlan plan(static_cast<int>(state.range(0)));
    arch::Storey& storey = *plan.architecture.currentStorey();
    const std::vector<arch::Node*> nodes = plan.centre->nodes();
    const math::Vector2<float> home = nodes.front()->position();
    long moves = 0;
    for (auto _ : state) {
        const bool odd = moves++ % 2 == 0;
        for (arch::Node* node : nodes) {
            node->setPositionWithoutCommand({home.x + (odd ? 0.05f : 0.0f), home.y});
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                    node->anchorSide(anchor, side)->setHeightWithoutCommand(odd ? 2.6f : 2.5f);
        }
        benchmark::DoNotOptimize(storey.walls().data());
    }
    state.counters["walls"] = static_cast<double>(plan.walls);
    state.counters["created_per_move"] =
        static_cast<double>(plan.counter.created) / static_cast<double>(moves);
}

// k = 8, 23, 50: 112, 1,012 and 4,900 wall pieces.
BENCHMARK(BM_MoveOneControlPoint)->Arg(8)->Arg(23)->Arg(50);
BENCHMARK(BM_MoveAndRaiseOneControlPoint)->Arg(8)->Arg(23)->Arg(50);

} // namespace

BENCHMARK_MAIN();
