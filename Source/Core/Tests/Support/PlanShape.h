#pragma once
// A storey's wall plan compared without ids: per node list, its nodes in order, each with
// its position (to the millimetre) and the number of nodes on its control point; then how
// many control points the storey holds. Edits that make the same plan through elements of
// other ids (a junction split off again, an undo and a redo) compare equal.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace velmora_test {

inline std::vector<std::string> planShape(arch::Storey& storey) {
    std::vector<std::string> out;
    std::vector<arch::Node*> nodes;
    for (arch::NodeList* list : storey.nodeLists()) {
        nodes.clear();
        list->appendNodes(nodes);
        std::string text = list->isClosed() ? "closed:" : "open:";
        for (arch::Node* node : nodes) {
            const math::Vector2<float> p = node->position();
            arch::ControlPoint* point = node->controlPoint();
            text += " (" + std::to_string(std::lround(p.x * 1000.0f)) + "," +
                    std::to_string(std::lround(p.y * 1000.0f)) + ")x" +
                    std::to_string(point != nullptr ? point->nodeCount() : 0u);
        }
        out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    out.push_back(std::to_string(storey.controlPoints().size()) + " points");
    return out;
}

} // namespace velmora_test
