#pragma once
// The grid plan the model benchmarks share: a k × k grid of free walls whose size is the
// benchmarks' argument, with a counter of the wall pieces made once it is built.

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

namespace model_bench {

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

} // namespace model_bench
