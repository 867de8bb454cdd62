// The lazy wall rebuild on grid plans of about 100, 1,000 and 5,000 wall pieces: the
// nodes of one control point move (without command) and the walls are read again. Only
// the queued control points are rebuilt, and every piece is reused, so the pieces
// created per move stay at zero whatever the plan's size. On the same grids, what the
// scene reads of every piece (dressing sides, rooms, free walls): cold, again with
// nothing changed, and after such a move, with the wall bindings run each time.
//
// What the plan draws of every piece (footprint, cut faces in 3D, top and bottom, outline
// strokes) on a 1,012-piece grid of free walls and a 1,092-piece grid of rooms, cold and
// after one control point moved, with the footprint and cut-line bindings counted.
//
// Houses of 20 and 200 rooms in a grid (4 m cells sharing their walls), each with a free
// wall inside: the levels, then every list's constraint and floor outline, read cold and
// again after one corner moved, with the node-list bindings counted; and every room's
// indoor and outdoor area with the storey's totals, cold and after one wall moved.
//
// Dragging an object is ObjectDragBench's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/GridPlan.h"
#include "Utilities/UndoCommandGroup.h"

namespace model_bench {

namespace {

using velmora_test::GeneratedHouse;
using velmora_test::GridPlan;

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

// What the scene reads of every piece when it shows the plan: the side dressing each
// face at the start, the room on each face and whether it is a free wall.
long queryEveryPiece(const std::vector<arch::Wall*>& walls) {
    long found = 0;
    for (arch::Wall* wall : walls) {
        for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
            found += wall->nodeAnchorSide(0, side) != nullptr ? 1 : 0;
            found += wall->roomOnSide(side) != nullptr ? 1 : 0;
        }
        found += wall->isFreeWall() ? 1 : 0;
    }
    return found;
}

// The queries on pieces read for the first time: every ranking, stack and room binding
// of every piece runs once, so the work grows with the plan.
void BM_WallQueriesCold(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    std::uint64_t runs = 0;
    std::size_t walls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<GridPlan>(k);
        const std::vector<arch::Wall*> pieces = plan->architecture.currentStorey()->walls();
        walls = pieces.size();
        const std::uint64_t before = arch::Wall::bindingRuns();
        state.ResumeTiming();
        benchmark::DoNotOptimize(queryEveryPiece(pieces));
        state.PauseTiming();
        runs += arch::Wall::bindingRuns() - before;
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["walls"] = static_cast<double>(walls);
    state.counters["binding_runs"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
}

// The same queries read again with nothing changed: every value is cached, so this is
// the walk over the pieces alone.
void BM_WallQueriesWarm(benchmark::State& state) {
    GridPlan plan(static_cast<int>(state.range(0)));
    const std::vector<arch::Wall*> pieces = plan.architecture.currentStorey()->walls();
    benchmark::DoNotOptimize(queryEveryPiece(pieces));
    const std::uint64_t before = arch::Wall::bindingRuns();
    for (auto _ : state) benchmark::DoNotOptimize(queryEveryPiece(pieces));
    state.counters["walls"] = static_cast<double>(plan.walls);
    state.counters["binding_runs"] =
        static_cast<double>(arch::Wall::bindingRuns() - before) / static_cast<double>(state.iterations());
}

// The same queries after the nodes of the centre point moved (without command) and the
// walls were read again: only the pieces around the moved point rank again, so the
// binding runs per move stay those of one junction; the time still walks every piece.
void BM_WallQueriesAfterMove(benchmark::State& state) {
    GridPlan plan(static_cast<int>(state.range(0)));
    arch::Storey& storey = *plan.architecture.currentStorey();
    const std::vector<arch::Node*> nodes = plan.centre->nodes();
    const math::Vector2<float> home = nodes.front()->position();
    benchmark::DoNotOptimize(queryEveryPiece(storey.walls()));
    const std::uint64_t before = arch::Wall::bindingRuns();
    long moves = 0;
    for (auto _ : state) {
        const float offset = (moves++ % 2 == 0) ? 0.05f : 0.0f;
        for (arch::Node* node : nodes) node->setPositionWithoutCommand({home.x + offset, home.y + offset});
        const std::vector<arch::Wall*> pieces = storey.walls();
        benchmark::DoNotOptimize(queryEveryPiece(pieces));
    }
    state.counters["walls"] = static_cast<double>(plan.walls);
    state.counters["binding_runs"] =
        static_cast<double>(arch::Wall::bindingRuns() - before) / static_cast<double>(moves);
}

// A closed contour of `nodes` nodes on a circle of 10 m, each on its own control point,
// with a room and `objects` chairs standing on its floor (each resting on it by a surface
// constraint), the history open for edits.
struct RoomPlan {
    RoomPlan(int nodes, int objects) : architecture(arch::Architecture::kCurrentProtoVersion) {
        architecture.createStorey();
        storey = architecture.currentStorey();
        arch::NodeList* contour = storey->createNodeListWithoutCommand(
            arch::NodeListSnapshot({architecture.newId(), arch::eElementTypeNodeList, storey}, true));
        for (int i = 0; i < nodes; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(nodes);
            arch::NodeSnapshot snapshot;
            snapshot.element.id = architecture.newId();
            snapshot.position = {10.0f * std::cos(angle), 10.0f * std::sin(angle)};
            arch::Node* node = storey->createNodeWithoutCommand(snapshot);
            storey->createControlPointWithoutCommand(architecture.newId())->addNode(node);
            contour->addNodeAfterWithoutCommand(node, contour->lastNode());
        }
        room = storey->createRoomWithoutCommand(arch::RoomSnapshot(
            {architecture.newId(), arch::eElementTypeRoom, storey}, contour->id(), "Hall"));
        for (int i = 0; i < objects; ++i) {
            arch::ObjectSnapshot snapshot;
            snapshot.typeName = "chair";
            snapshot.constraintType = arch::eObjectConstraintTypeFloor;
            snapshot.modelBox = {{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.9f}};
            snapshot.transform.position = {static_cast<float>(i % 10) - 5.0f,
                                           static_cast<float>(i / 10) - 3.0f, 0.0f};
            arch::Object* chair = storey->createObjectWithoutCommand(snapshot);
            std::vector<arch::ObjectConstraint2> onFloor{{room, "floor", {}}};
            chair->localTransform(onFloor[0], chair->modelBox(), chair->transform());
            chair->setConstraints2Value(onFloor);
        }
        this->contour = contour;
    }

    void openGroup() {
        auto group = std::make_unique<utilities::UndoCommandGroup>();
        architecture.setCommandGroup(group.get());
        history.push(std::move(group));
    }

    utilities::UndoStack history;
    arch::Architecture architecture;
    arch::Storey* storey = nullptr;
    arch::NodeList* contour = nullptr;
    arch::Room* room = nullptr;
};

// One undo and one redo of the deletion of a 200-node contour (its room, its nodes and
// their anchor sides) with 50 objects standing in the room, which the deletion records
// as detached and then re-places on the ground: their surface constraints go and come
// back with the gesture.
void BM_UndoRedoDestroyContour(benchmark::State& state) {
    RoomPlan plan(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    plan.openGroup();
    plan.storey->destroyNodeList(plan.contour);
    state.counters["detached"] = static_cast<double>(plan.storey->detachedObjects().size());
    plan.storey->replaceDetachedObjects();
    state.counters["commands"] = static_cast<double>(plan.architecture.commandGroup()->children().size());
    for (auto _ : state) {
        plan.history.undo();
        plan.history.redo();
    }
}

// Pushing one more edit into a full history of 50: the oldest group and its commands
// are deleted.
void BM_HistoryTrim(benchmark::State& state) {
    RoomPlan plan(4, 0);
    long edits = 0;
    for (int i = 0; i < 50; ++i) {
        plan.openGroup();
        plan.room->setName("name " + std::to_string(edits++));
    }
    for (auto _ : state) {
        plan.openGroup();
        plan.room->setName("name " + std::to_string(edits++));
    }
}

// What the plan draws of every piece: its footprint, its faces in 3D (top, bottom, the
// six sides from their cut lines) and the outline strokes of its faces.
std::size_t drawEveryPiece(const std::vector<arch::Wall*>& walls) {
    std::size_t drawn = 0;
    arch::Wall::FaceList faces;
    std::vector<math::Vector2<float>> strokes;
    for (arch::Wall* wall : walls) {
        drawn += wall->geometry().outer.size();
        faces.clear();
        wall->faceGeometry(arch::kWallFaceTop, false, faces);
        wall->faceGeometry(arch::kWallFaceBottom, false, faces);
        drawn += faces.size();
        strokes.clear();
        for (int face = 0; face < 6; ++face) {
            wall->faceGeometry(face, false, faces);
            drawn += faces.size();
            wall->strokeOutline(face, strokes, 0.02f);
        }
        drawn += strokes.size();
    }
    return drawn;
}

// The footprint, cut-line and all wall binding runs since construction.
struct BindingCounts {
    std::uint64_t footprints = arch::Wall::footprintRuns();
    std::uint64_t cuts = arch::Wall::cutGeometryRuns();
    std::uint64_t all = arch::Wall::bindingRuns();

    void report(benchmark::State& state, double per, std::size_t walls) const {
        state.counters["walls"] = static_cast<double>(walls);
        state.counters["footprint_runs"] =
            static_cast<double>(arch::Wall::footprintRuns() - footprints) / per;
        state.counters["cut_runs"] = static_cast<double>(arch::Wall::cutGeometryRuns() - cuts) / per;
        state.counters["binding_runs"] = static_cast<double>(arch::Wall::bindingRuns() - all) / per;
    }
};

// Every piece drawn for the first time: every footprint, cut and ranking runs once.
template <typename Plan> void BM_DrawPiecesCold(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    std::size_t walls = 0;
    std::uint64_t footprints = 0, cuts = 0, all = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<Plan>(k);
        const std::vector<arch::Wall*> pieces = plan->architecture.currentStorey()->walls();
        walls = pieces.size();
        const BindingCounts before;
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawEveryPiece(pieces));
        state.PauseTiming();
        footprints += arch::Wall::footprintRuns() - before.footprints;
        cuts += arch::Wall::cutGeometryRuns() - before.cuts;
        all += arch::Wall::bindingRuns() - before.all;
        plan.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["walls"] = static_cast<double>(walls);
    state.counters["footprint_runs"] = static_cast<double>(footprints) / n;
    state.counters["cut_runs"] = static_cast<double>(cuts) / n;
    state.counters["binding_runs"] = static_cast<double>(all) / n;
}

// The nodes of the centre point move (without command) and every piece is drawn again:
// the footprints of the pieces at the point and of those joined to them recompute; on
// the room grid every topmost slab's cut lines recompute too, as they read the node
// index, whose revision every move raises.
template <typename Plan> void BM_DrawPiecesAfterMove(benchmark::State& state) {
    Plan plan(static_cast<int>(state.range(0)));
    arch::Storey& storey = *plan.architecture.currentStorey();
    const std::vector<arch::Node*> nodes = plan.centre->nodes();
    const math::Vector2<float> home = nodes.front()->position();
    benchmark::DoNotOptimize(drawEveryPiece(storey.walls()));
    const BindingCounts before;
    long moves = 0;
    for (auto _ : state) {
        const float offset = (moves++ % 2 == 0) ? 0.05f : 0.0f;
        for (arch::Node* node : nodes) node->setPositionWithoutCommand({home.x + offset, home.y + offset});
        const std::vector<arch::Wall*> pieces = storey.walls();
        benchmark::DoNotOptimize(drawEveryPiece(pieces));
    }
    before.report(state, static_cast<double>(moves), plan.walls);
}

// A house of `cols` x `rows` rooms, 4 m cells sharing their corner control points, every
// room 2.5 m high with 0.2 m walls, and a free wall 2 m long across each room.
struct HousePlan {
    HousePlan(int cols, int rows) : architecture(arch::Architecture::kCurrentProtoVersion) {
        architecture.createStorey();
        arch::Storey& storey = *architecture.currentStorey();
        const int width = cols + 1;
        std::vector<arch::ControlPoint*> points;
        for (int i = 0; i < width * (rows + 1); ++i)
            points.push_back(storey.createControlPointWithoutCommand(architecture.newId()));
        const auto node = [&](arch::NodeList* list, math::Vector2<float> at, arch::ControlPoint* on) {
            arch::NodeSnapshot snapshot;
            snapshot.element.id = architecture.newId();
            snapshot.position = at;
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
                snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
            }
            arch::Node* made = storey.createNodeWithoutCommand(snapshot);
            if (on == nullptr) on = storey.createControlPointWithoutCommand(architecture.newId());
            on->addNode(made);
            list->addNodeAfterWithoutCommand(made, list->lastNode());
        };
        for (int cy = 0; cy < rows; ++cy) {
            for (int cx = 0; cx < cols; ++cx) {
                arch::NodeList* contour = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
                    {architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
                const int corners[4][2] = {{cx, cy}, {cx + 1, cy}, {cx + 1, cy + 1}, {cx, cy + 1}};
                for (const auto& corner : corners)
                    node(contour,
                         {4.0f * static_cast<float>(corner[0]), 4.0f * static_cast<float>(corner[1])},
                         points[corner[1] * width + corner[0]]);
                contour->closeWithoutCommand();
                storey.createRoomWithoutCommand(arch::RoomSnapshot(
                    {architecture.newId(), arch::eElementTypeRoom, &storey}, contour->id()));
                arch::NodeList* free = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
                    {architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
                const float x = 4.0f * static_cast<float>(cx);
                const float y = 4.0f * static_cast<float>(cy);
                node(free, {x + 1.0f, y + 2.0f}, nullptr);
                node(free, {x + 3.0f, y + 2.0f}, nullptr);
            }
        }
        rooms = cols * rows;
        corner = points[(rows / 2) * width + cols / 2];
        wallEnd = points[(rows / 2) * width + cols / 2 + 1];
        storey.walls();
    }

    // What the scene and the containment tests read: the levels, then each list's
    // constraint and floor outline.
    std::size_t readLevelsAndOutlines() {
        std::size_t found = architecture.storeyDescs().size();
        for (arch::NodeList* list : architecture.currentStorey()->nodeLists()) {
            found += list->constraint().nodeList != nullptr ? 1 : 0;
            found += list->floorPolygon().size();
        }
        return found;
    }

    // The areas the editor shows: every room's indoor and outdoor area, then the storey's
    // two totals.
    double readAreas() {
        arch::Storey& storey = *architecture.currentStorey();
        double sum = 0.0;
        for (arch::Room* room : storey.rooms()) sum += room->indoorAreaSize() + room->outdoorAreaSize();
        return sum + storey.indoorAreaSize() + storey.outdoorAreaSize();
    }

    arch::Architecture architecture;
    // A shared corner in the middle of the house, and the corner east of it: together
    // the ends of one interior wall.
    arch::ControlPoint* corner = nullptr;
    arch::ControlPoint* wallEnd = nullptr;
    int rooms = 0;
};

void BM_HouseConstraintsCold(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    std::uint64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<HousePlan>(cols, rows);
        const std::uint64_t before = arch::NodeList::bindingRuns();
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->readLevelsAndOutlines());
        state.PauseTiming();
        runs += arch::NodeList::bindingRuns() - before;
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["rooms"] = cols * rows;
    state.counters["list_binding_runs"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
}

// One shared corner moves (its nodes, without command), then everything is read again.
void BM_HouseConstraintsAfterMove(benchmark::State& state) {
    HousePlan plan(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    arch::Storey& storey = *plan.architecture.currentStorey();
    const std::vector<arch::Node*> nodes = plan.corner->nodes();
    const math::Vector2<float> home = nodes.front()->position();
    benchmark::DoNotOptimize(plan.readLevelsAndOutlines());
    const std::uint64_t before = arch::NodeList::bindingRuns();
    long moves = 0;
    for (auto _ : state) {
        const float offset = (moves++ % 2 == 0) ? 0.05f : 0.0f;
        for (arch::Node* node : nodes) node->setPositionWithoutCommand({home.x + offset, home.y + offset});
        benchmark::DoNotOptimize(storey.walls().data());
        benchmark::DoNotOptimize(plan.readLevelsAndOutlines());
    }
    state.counters["rooms"] = plan.rooms;
    state.counters["list_binding_runs"] =
        static_cast<double>(arch::NodeList::bindingRuns() - before) / static_cast<double>(moves);
}

// Every area read for the first time: each room's geometry, floor and outline, and the
// outlines and constraints of the lists beneath them, are computed once.
void BM_HouseAreasCold(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    std::uint64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<HousePlan>(cols, rows);
        const std::uint64_t before = arch::NodeList::bindingRuns();
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->readAreas());
        state.PauseTiming();
        runs += arch::NodeList::bindingRuns() - before;
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["rooms"] = cols * rows;
    state.counters["list_binding_runs"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
}

// One interior wall moves sideways by 5 cm (the nodes of both its control points, without
// command), then every area is read again: only the rooms along the moved wall and their
// neighbours' outlines recompute.
void BM_HouseAreasAfterWallMove(benchmark::State& state) {
    HousePlan plan(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    arch::Storey& storey = *plan.architecture.currentStorey();
    std::vector<arch::Node*> nodes = plan.corner->nodes();
    const std::vector<arch::Node*> others = plan.wallEnd->nodes();
    nodes.insert(nodes.end(), others.begin(), others.end());
    std::vector<math::Vector2<float>> homes;
    for (arch::Node* node : nodes) homes.push_back(node->position());
    benchmark::DoNotOptimize(plan.readAreas());
    const std::uint64_t before = arch::NodeList::bindingRuns();
    long moves = 0;
    for (auto _ : state) {
        const float offset = (moves++ % 2 == 0) ? 0.05f : 0.0f;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->setPositionWithoutCommand({homes[i].x, homes[i].y + offset});
        benchmark::DoNotOptimize(storey.walls().data());
        benchmark::DoNotOptimize(plan.readAreas());
    }
    state.counters["rooms"] = plan.rooms;
    state.counters["list_binding_runs"] =
        static_cast<double>(arch::NodeList::bindingRuns() - before) / static_cast<double>(moves);
}

BENCHMARK(BM_UndoRedoDestroyContour)->Args({200, 50});
BENCHMARK(BM_HistoryTrim);

// k = 8, 23, 50: 112, 1,012 and 4,900 wall pieces.
BENCHMARK(BM_MoveOneControlPoint)->Arg(8)->Arg(23)->Arg(50);
BENCHMARK(BM_MoveAndRaiseOneControlPoint)->Arg(8)->Arg(23)->Arg(50);
BENCHMARK(BM_WallQueriesCold)->Arg(8)->Arg(23)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallQueriesWarm)->Arg(8)->Arg(23)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallQueriesAfterMove)->Arg(8)->Arg(23)->Arg(50)->Unit(benchmark::kMicrosecond);
// k = 23: 1,012 free-wall pieces; k = 14: 1,092 pieces of 169 rooms.
BENCHMARK(BM_DrawPiecesCold<GridPlan>)->Arg(23)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPiecesCold<GeneratedHouse>)->Arg(14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPiecesAfterMove<GridPlan>)->Arg(23)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPiecesAfterMove<GeneratedHouse>)->Arg(14)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HouseConstraintsCold)->Args({5, 4})->Args({20, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HouseConstraintsAfterMove)->Args({5, 4})->Args({20, 10})->Unit(benchmark::kMicrosecond);
// 20 and 200 rooms.
BENCHMARK(BM_HouseAreasCold)->Args({5, 4})->Args({20, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HouseAreasAfterWallMove)->Args({5, 4})->Args({20, 10})->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace model_bench
