// One frame of dragging an object in a room of 20 walls holding 200 objects: the
// surfaces it may rest on gathered from the storey, then the snap onto them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"

namespace object_drag_bench {

namespace {

// A room on a closed contour of 20 nodes on a circle of 8 m (20 walls 2.5 m high, 0.1 m
// on each side of their axes) with 200 objects of 0.5 x 0.5 x 0.9 m in a 20 x 10 grid,
// 0.6 m apart, and one more object being dragged near the wall and a neighbour.
struct DragPlan {
    DragPlan() : architecture(arch::Architecture::kCurrentProtoVersion) {
        architecture.createStorey();
        storey = architecture.currentStorey();
        arch::NodeList* contour = storey->createNodeListWithoutCommand(
            arch::NodeListSnapshot({architecture.newId(), arch::eElementTypeNodeList, storey}, true));
        for (int i = 0; i < 20; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / 20.0f;
            arch::NodeSnapshot snapshot;
            snapshot.element.id = architecture.newId();
            snapshot.position = {8.0f * std::cos(angle), 8.0f * std::sin(angle)};
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
                snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
            }
            arch::Node* node = storey->createNodeWithoutCommand(snapshot);
            storey->createControlPointWithoutCommand(architecture.newId())->addNode(node);
            contour->addNodeAfterWithoutCommand(node, contour->lastNode());
        }
        storey->createRoomWithoutCommand(arch::RoomSnapshot(
            {architecture.newId(), arch::eElementTypeRoom, storey}, contour->id(), "Hall"));
        arch::ObjectSnapshot chair;
        chair.typeName = "chair";
        chair.constraintType = arch::eObjectConstraintTypeFloor; // as the catalogue gives it
        chair.modelBox = {{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.9f}};
        for (int i = 0; i < 200; ++i) {
            chair.transform.position = {0.6f * static_cast<float>(i % 20) - 6.0f,
                                        0.6f * static_cast<float>(i / 20) - 3.0f, 0.0f};
            storey->createObjectWithoutCommand(chair);
        }
        chair.transform.position = {6.5f, 0.0f, 0.1f};
        dragged = storey->createObjectWithoutCommand(chair);
        walls = storey->walls().size();
    }

    arch::Architecture architecture;
    arch::Storey* storey = nullptr;
    arch::Object* dragged = nullptr;
    std::size_t walls = 0;
};

void BM_DragOneObject(benchmark::State& state) {
    DragPlan plan;
    arch::Object::SnapOptions options;
    options.distance = 0.3f;
    options.stick = true;
    options.overlap = true;
    options.anchorToBottom = true;
    // Back and forth between a place by the wall and one beside the grid's last object.
    const math::Transform3<float> places[2] = {{{7.5f, 0.3f, 0.05f}, {}}, {{5.9f, 2.45f, 0.05f}, {}}};
    std::vector<arch::ConstraintSurface> surfaces;
    std::vector<arch::ObjectConstraint2> constraints;
    long frames = 0;
    std::size_t snapped = 0;
    for (auto _ : state) {
        const math::Transform3<float>& from = places[frames % 2];
        const math::Transform3<float>& to = places[(frames + 1) % 2];
        ++frames;
        constraints.clear();
        benchmark::DoNotOptimize(plan.dragged->snap(from, to, {}, {}, options, surfaces, constraints));
        snapped += surfaces.size();
    }
    arch::Storey::SurfaceSelection select;
    select.wallSides = select.gables = select.objectSidesOut = select.otherObjects = select.floors = true;
    select.excluded = plan.dragged;
    std::vector<arch::ConstraintSurface> candidates;
    plan.storey->constraintSurfaces(select, candidates);
    state.counters["walls"] = static_cast<double>(plan.walls);
    state.counters["candidates"] = static_cast<double>(candidates.size());
    state.counters["snapped_per_frame"] = static_cast<double>(snapped) / static_cast<double>(frames);
}

BENCHMARK(BM_DragOneObject)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace object_drag_bench
