// How node lists relate: the closed list each one stands on or inside (its constraint),
// the lists constrained to it, the support a lowered room leaves to the lists on its
// top slab, and the straight stretches of a path that dimension lines measure.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/Units.h"

namespace arch {

namespace {

// The tolerance of the ring and segment test for free paths.
constexpr float kSegmentTolerance = std::numeric_limits<float>::epsilon();

bool contains(const std::vector<NodeList*>& lists, const NodeList* list) {
    return std::find(lists.begin(), lists.end(), list) != lists.end();
}

// How high a node's walls reach above its list: its anchors towards existing
// neighbours, the higher one.
float reachOf(Node* node) {
    float reach = 0.0f;
    if (node->previousNode() != nullptr) reach = std::max(reach, node->anchor(eNodeAnchorPrevious)->height());
    if (node->nextNode() != nullptr) reach = std::max(reach, node->anchor(eNodeAnchorNext)->height());
    return reach;
}

// The top of a closed list for containment: its room's ceiling when shown, no limit when
// hidden, the list's own altitude without a room.
float topOf(NodeList* list) {
    const float altitude = list->altitude();
    Room* room = list->room();
    if (room == nullptr) return altitude;
    if (!room->isCeilingVisible()) return altitude + FLT_MAX;
    return altitude + room->height();
}

math::AABB2<float> planBox(const math::AABB3<float>& box) {
    return {{box.min.x, box.min.y}, {box.max.x, box.max.y}};
}

math::AABB2<float> ringBox(const math::Ring2<float>& ring) {
    math::AABB2<float> box;
    for (const math::Vector2<float>& point : ring) box.extend(point);
    return box;
}

// Whether `inner` lies within `outer`, give or take the length tolerance: a ring whose box
// does not can neither equal nor lie within a ring of that box, and the exact predicates
// that would say so cost far more than this.
bool boxMayHold(const math::AABB2<float>& outer, const math::AABB2<float>& inner) {
    return inner.min.x >= outer.min.x - kLengthTolerance && inner.min.y >= outer.min.y - kLengthTolerance &&
           inner.max.x <= outer.max.x + kLengthTolerance && inner.max.y <= outer.max.y + kLengthTolerance;
}

// Whether `list` is the constraint of one of `supports`. A support whose constraint is
// being computed further up is not asked (that would nest the evaluation in itself).
bool constrainsASupport(NodeList* list, const std::vector<NodeList*>& supports) {
    for (NodeList* support : supports)
        if (!support->isConstraintEvaluating() && support->constraint().nodeList == list) return true;
    return false;
}

// The box of the nodes `list` holds less the margin a holder may miss them by (the length
// tolerance, twice over), a point on an axis it does not span that much.
math::AABB2<float> heldBox(const math::AABB2<float>& nodes) {
    const float margin = 2.0f * kLengthTolerance;
    math::AABB2<float> box{nodes.min + math::Vector2<float>{margin, margin},
                           nodes.max - math::Vector2<float>{margin, margin}};
    if (box.min.x > box.max.x) box.min.x = box.max.x = (nodes.min.x + nodes.max.x) * 0.5f;
    if (box.min.y > box.max.y) box.min.y = box.max.y = (nodes.min.y + nodes.max.y) * 0.5f;
    return box;
}

// The lists that may hold `list`, into `out`: those whose box covers `nodes`, the box of
// its nodes, less the margin (any list holding it surrounds its nodes). Asked as a covering
// query: a list moved nearby then marks this constraint (and through it the walls of every
// junction of the list) only when its box, old or new, may hold the list, not whenever it
// meets the list or a corner of it. A list without nodes asks its whole box.
const std::vector<NodeList*>& containerCandidates(NodeList& list, const math::AABB2<float>& nodes,
                                                  Storey& owner, std::vector<NodeList*>& out) {
    if (list.firstNode() == nullptr) return list.rtreeIntersectedNodeLists();
    owner.queryNodeListsCovering(heldBox(nodes), out);
    return out;
}

} // namespace

std::uint64_t& NodeList::bindingRunCount() {
    thread_local std::uint64_t count = 0;
    return count;
}

std::vector<NodeList*> NodeList::rtreeIntersectedNodeListsBinding() {
    ++bindingRunCount();
    std::vector<NodeList*> lists;
    Storey* owner = storey();
    if (owner != nullptr) owner->queryNodeLists(planBox(aabb()), lists);
    return lists;
}

NodeListConstraint NodeList::constraintBinding() {
    ++bindingRunCount();
    const float t = altitude();
    const math::Ring2<float>& p = polygon();
    Storey* owner = storey();
    if (owner == nullptr) return {};
    std::vector<NodeList*> nearby;

    // The lists that carry this one: only a candidate at another level than this list needs
    // them, so they are gathered (and their inputs read) at the first such candidate. Most
    // lists have none: they then do not follow the lists and nodes at their control points,
    // which a drag takes off and puts back at every step.
    std::vector<NodeList*> supports;
    bool supportsKnown = false;
    const auto knownSupports = [&]() -> const std::vector<NodeList*>& {
        if (supportsKnown) return supports;
        supportsKnown = true;
        // 1. The lists whose room tops carry this level and meet this outline.
        StoreyDesc* level = owner->architecture()->storeyDescAt(t);
        for (NodeList* below : level->nodeListsFromBelow.get())
            if (math::findIntersections(below->polygon(), p, nullptr, 0.0f)) supports.push_back(below);
        if (!supports.empty()) return supports;

        // 2. Else the lists sharing a control point whose walls meet this list's height.
        std::vector<Node*> shared;
        walk([&](Node* node) {
            const float reach = t + reachOf(node);
            ControlPoint* point = node->controlPoint();
            if (point == nullptr) return true;
            shared.clear();
            point->appendNodes(shared);
            for (Node* other : shared) {
                if (other == node) continue;
                NodeList* list = other->nodeList();
                if (list == nullptr || contains(supports, list) || list->isConstraintEvaluating()) continue;
                const float b = list->altitude();
                const float u = b + reachOf(other);
                if (std::min(u, reach) - std::max(t, b) > 0.0f ||
                    (t - kLengthTolerance <= b && b <= t + kLengthTolerance))
                    supports.push_back(list);
            }
            return true;
        });
        return supports;
    };

    // 3. The closed lists with a room that contain this one.
    std::vector<NodeList*> candidates;
    const bool closed = isClosed();
    const math::AABB2<float> outline = closed ? ringBox(p) : math::AABB2<float>();
    math::AABB2<float> nodes;
    walk([&nodes](Node* node) {
        nodes.extend(node->position());
        return true;
    });
    for (NodeList* list : containerCandidates(*this, nodes, *owner, nearby)) {
        if (list == this || !list->isClosed()) continue;
        const float e = list->altitude();
        if (t <= e - kLengthTolerance) continue;
        if (t >= topOf(list) - kLengthTolerance) continue;
        const math::Ring2<float>& g = list->polygon();
        if (g.empty()) continue;
        const bool sameLevel = e - kLengthTolerance <= t && t <= e + kLengthTolerance;
        if (closed) {
            if (!boxMayHold(ringBox(g), outline)) continue;
            if (math::equals(g, p)) continue;
            if (!sameLevel && !constrainsASupport(list, knownSupports())) continue;
            if (!math::contains(g, p)) continue;
            candidates.push_back(list);
            continue;
        }
        Node* first = firstNode();
        if (first == nullptr || first->nextNode() == nullptr) continue;
        bool inside = false;
        bool outside = false;
        walk([&](Node* a) {
            Node* b = a->nextNode();
            if (b == nullptr) return false;
            const math::Segment2<float> segment{a->position(), b->position()};
            if (math::segmentWithin(g, segment)) {
                inside = true;
            } else if (!math::segmentWithinRingStoredOrder(g, segment)) {
                outside = true;
                return false;
            }
            return true;
        });
        if (outside || !inside) continue;
        if (!sameLevel && !constrainsASupport(list, knownSupports())) continue;
        candidates.push_back(list);
    }

    // 4. Keep the innermost: drop, one per pass, the first candidate whose own
    // constraint lies outside the remaining ones. Candidates that constrain one another
    // in a cycle (or whose constraint is being computed further up) cannot be ordered
    // so: the one with the smallest area is then the answer.
    while (candidates.size() > 1) {
        auto outermost = std::find_if(candidates.begin(), candidates.end(), [&candidates](NodeList* c) {
            return !c->isConstraintEvaluating() && !contains(candidates, c->constraint().nodeList);
        });
        if (outermost == candidates.end()) {
            NodeList* smallest =
                *std::min_element(candidates.begin(), candidates.end(), [](NodeList* a, NodeList* b) {
                    return std::fabs(a->polygon().signedArea()) < std::fabs(b->polygon().signedArea());
                });
            return {smallest};
        }
        candidates.erase(outermost);
    }
    return {candidates.empty() ? nullptr : candidates.front()};
}

std::vector<NodeList*> NodeList::constrainedNodeListsBinding() {
    ++bindingRunCount();
    std::vector<NodeList*> lists;
    Storey* owner = storey();
    if (owner == nullptr) return lists;
    std::vector<NodeList*> nearby;
    owner->queryNodeLists(planBox(aabb()), nearby);
    for (NodeList* list : nearby)
        if (list != this && !list->isConstraintEvaluating() && list->constraint().nodeList == this)
            lists.push_back(list);
    return lists;
}

void NodeList::appendAllConstrainedNodeLists(std::vector<NodeList*>& out) {
    // Each list's direct children go in front, then each child is expanded in turn, so
    // deeper lists end up nearer the front.
    const std::vector<NodeList*> children = constrainedNodeLists();
    out.insert(out.begin(), children.begin(), children.end());
    for (NodeList* child : children) child->appendAllConstrainedNodeLists(out);
}

float NodeList::supportAltitude(const std::vector<NodeList*>& excluded, float maxDrop) {
    const float t = altitude();
    const math::Ring2<float> p = polygon();
    float result = t - maxDrop;
    const float lo = result - kLengthTolerance;
    const float hi = t + kLengthTolerance;
    Storey* owner = storey();
    if (owner == nullptr) return result;

    // The top of `list`'s room when it may hold this list up, or nothing.
    const auto supportingTop = [&](NodeList* list, float& top) {
        if (list == this || contains(excluded, list)) return false;
        Room* room = list->room();
        if (room == nullptr) return false;
        top = list->altitude() + room->height() + room->topSlabThickness();
        return lo < top && top < hi;
    };

    std::vector<NodeList*> lists;
    if (room() != nullptr) {
        math::AABB2<float> box;
        for (const math::Vector2<float>& point : p) box.extend(point);
        owner->queryNodeLists(box, lists);
        for (NodeList* list : lists) {
            float top = 0.0f;
            if (supportingTop(list, top) && math::interiorsIntersect(list->polygon(), p) && top > result)
                result = top;
        }
        return result;
    }
    walk([&](Node* a) {
        Node* b = a->nextNode();
        if (b == nullptr) return false;
        math::AABB2<float> box;
        box.extend(a->position());
        box.extend(b->position());
        lists.clear();
        owner->queryNodeLists(box, lists);
        for (NodeList* list : lists) {
            float top = 0.0f;
            if (supportingTop(list, top) &&
                math::ringIntersectsSegment(list->polygon(), a->position(), b->position(),
                                            kSegmentTolerance) &&
                top > result)
                result = top;
        }
        return true;
    });
    return result;
}

std::vector<NodeList::CotationRun> NodeList::cotationRunsBinding() {
    ++bindingRunCount();
    std::vector<CotationRun> runs;
    Node* first = firstNode();
    if (first == nullptr || first->nextNode() == nullptr) return runs;
    runs.reserve(nodeCount());
    Node* a = first;
    Node* b = first->nextNode();
    // A corrupted chain cannot loop: at most one segment per node.
    for (std::uint64_t remaining = nodeCount(); remaining > 0; --remaining) {
        const math::Vector2<float> along = b->position() - a->position();
        bool extended = false;
        for (CotationRun& run : runs) {
            if (run.second != a && run.first != b) continue;
            const math::Vector2<float> direction = run.second->position() - run.first->position();
            if (math::angleBetween(direction, along) > math::kAngleTolerance) continue;
            if (run.second == a)
                run.second = b;
            else
                run.first = a;
            extended = true;
            break;
        }
        if (!extended) runs.push_back({a, b});
        if (b == first || b->nextNode() == nullptr) break;
        a = b;
        b = b->nextNode();
    }
    return runs;
}

} // namespace arch
