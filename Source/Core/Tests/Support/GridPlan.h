#pragma once
// The grid plan the model and entity benchmarks share: a k × k grid of control points 3 m
// apart, joined by k horizontal and k vertical free walls, with a counter of the wall
// pieces made once it is built. Built without commands; no application needed.

#include <cstddef>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"

namespace velmora_test {

class CreationCounter : public arch::StoreyListener {
public:
    void wallCreated(arch::Wall*) override { ++created; }
    long created = 0;
};

// A node of the grid at grid position (x, y), with 0.1 m thick, 2.5 m high sides, added
// to the control point that stands there and to the end of `list`.
inline arch::Node* addGridNode(arch::Architecture& architecture, arch::Storey& storey,
                               arch::ControlPoint* point, arch::NodeList* list, int x, int y) {
    arch::NodeSnapshot snapshot;
    snapshot.element.id = architecture.newId();
    snapshot.position = {3.0f * static_cast<float>(x), 3.0f * static_cast<float>(y)};
    for (int side = 0; side < 2; ++side) {
        snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
        snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
    }
    arch::Node* node = storey.createNodeWithoutCommand(snapshot);
    point->addNode(node);
    list->addNodeAfterWithoutCommand(node, list->lastNode());
    return node;
}

// The control points of a k × k grid, row by row.
inline std::vector<arch::ControlPoint*> gridPoints(arch::Architecture& architecture, arch::Storey& storey,
                                                   int k) {
    std::vector<arch::ControlPoint*> points;
    for (int i = 0; i < k * k; ++i)
        points.push_back(storey.createControlPointWithoutCommand(architecture.newId()));
    return points;
}

// k horizontal and k vertical free walls through the grid: 2·k·(k − 1) wall pieces.
struct GridPlan {
    explicit GridPlan(int k) : architecture(arch::Architecture::kCurrentProtoVersion) {
        architecture.createStorey();
        arch::Storey& storey = *architecture.currentStorey();
        const std::vector<arch::ControlPoint*> points = gridPoints(architecture, storey, k);
        for (int direction = 0; direction < 2; ++direction) {
            for (int line = 0; line < k; ++line) {
                arch::NodeList* list = storey.createNodeListWithoutCommand(arch::NodeListSnapshot(
                    {architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
                for (int i = 0; i < k; ++i) {
                    const int x = direction == 0 ? i : line;
                    const int y = direction == 0 ? line : i;
                    addGridNode(architecture, storey, points[y * k + x], list, x, y);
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

} // namespace velmora_test
