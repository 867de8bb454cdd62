// The edits the plan editor makes to a junction once a drag ends: merging the points
// dropped onto it, offering them as snap targets, splitting off the paths that were not
// dragged, and removing a point that only continues straight paths. Every change is an
// undoable command of the building's current group, so undoing the group restores every
// point and node under its id.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

namespace {

// Points closer than this in the plan are one junction.
constexpr float kMergeRadius = 0.2f;
// How far from ±1 the cosine between a node's two directions may be for a straight line.
constexpr float kStraightTolerance = 0.001f;

math::Vector2<float> unitOrZero(const math::Vector2<float>& v) {
    const float length = v.length();
    return length > FLT_EPSILON ? v / length : math::Vector2<float>{};
}

// Whether `node` has two neighbours in line with it, the path running straight on or
// turning back on itself.
bool continuesStraight(Node* node) {
    Node* previous = node->previousNode();
    Node* next = node->nextNode();
    if (previous == nullptr || next == nullptr) return false;
    const math::Vector2<float> p = node->position();
    const float cosine =
        std::fabs(unitOrZero(p - previous->position()).dot(unitOrZero(p - next->position())));
    return cosine >= 1.0f - kStraightTolerance && cosine <= 1.0f + kStraightTolerance;
}

// The objects standing along the node list's segments around `node` (from `previous` to
// `node`, and from `node` to `next`) move onto the joined segment previous → next, keeping
// their places: an offset is measured from the middle of its segment, and the middle of
// the joined one lies elsewhere.
void moveAttachmentsOffNode(NodeList* list, Node* previous, Node* node, Node* next) {
    const math::Vector2<float> a = previous->position();
    const math::Vector2<float> n = node->position();
    const math::Vector2<float> c = next->position();
    const float joined = (a - c).length();
    const std::vector<Object*> attached = list->objects();
    for (Object* object : attached) {
        ObjectConstraint moved = object->constraint();
        if (moved.prevNode == node) {
            moved.prevNode = previous;
            moved.positionFromCenter.x += (joined - (n - c).length()) * 0.5f;
        } else if (moved.prevNode == previous) {
            moved.positionFromCenter.x -= (joined - (a - n).length()) * 0.5f;
        }
        object->setConstraint(moved);
        if (object->constraint().secondaryPrevNode == node) {
            moved = object->constraint();
            moved.secondaryPrevNode = previous;
            object->setConstraint(moved);
        }
    }
}

// The objects resting on a wall face of `node` rest on the same face of `previous`: a
// face's frame has its origin at the node that starts the segment, so each entry's
// placement gains the step from `node` to `previous`, turned into the face's frame.
void moveSurfaceEntriesOffNode(Node* previous, Node* node) {
    const math::Vector2<float> d = previous->position() - node->position();
    const math::Vector2<float> u = unitOrZero(d);
    const std::vector<Object*> attached = node->objects();
    for (Object* object : attached) {
        std::vector<ObjectConstraint2> entries = object->constraints2();
        for (ObjectConstraint2& entry : entries) {
            if (entry.element != node) continue;
            entry.element = previous;
            const math::Vector3<float> normal = isLeftSurfaceName(entry.surfaceId)
                                                    ? math::Vector3<float>{-u.y, u.x, 0.0f}
                                                    : math::Vector3<float>{u.y, -u.x, 0.0f};
            const ConstraintSurface face(nullptr, std::string(), normal, 0.0f, {}, {});
            entry.transform.position += face.rotation().inverse().rotate({d.x, d.y, 0.0f});
        }
        object->setConstraints2(entries);
    }
}

} // namespace

std::vector<ControlPoint*> ControlPoint::closeControlPoints() {
    std::vector<ControlPoint*> found;
    Storey* home = storey();
    if (home == nullptr) return found;
    const math::Vector3<float> p = position();
    const float bottom = bottomAltitude();
    home->queryControlPointsInCylinder({p.x, p.y, bottom}, kMergeRadius, topAltitude() - bottom, found);
    found.erase(std::remove(found.begin(), found.end(), this), found.end());
    return found;
}

void ControlPoint::mergeCloseControlPoints(std::vector<ControlPoint*>& merged) {
    Storey* home = storey();
    Architecture* building = architecture();
    if (home == nullptr || building == nullptr) return;
    for (ControlPoint* other : closeControlPoints()) {
        building->debugTrace("merge control point %d on control point %d", static_cast<int>(id().value()),
                             static_cast<int>(other->id().value()));
        setPosition(other->position());
        const std::vector<Node*> taken = other->nodes();
        for (Node* node : taken) {
            other->unregisterNode(node);
            registerNode(node);
        }
        merged.push_back(other);
        home->destroyControlPoint(other);
    }
}

void ControlPoint::appendSnapCandidates(std::vector<MergeCandidate>& out) {
    const std::vector<ControlPoint*> found = closeControlPoints();
    if (found.empty()) return;
    const math::Vector3<float> here = position();
    for (ControlPoint* other : found) {
        const math::Vector3<float>& there = other->position();
        MergeCandidate candidate;
        candidate.kind = MergeCandidate::kControlPointOntoControlPoint;
        candidate.source = this;
        candidate.target = other;
        candidate.offset = {there.x - here.x, there.y - here.y};
        out.push_back(candidate);
    }
}

bool ControlPoint::removeIfStraight(std::vector<Node*>* destroyed) {
    Storey* home = storey();
    if (home == nullptr) return false;
    // Everything is checked before anything changes.
    const std::vector<Node*> attached = nodes();
    for (Node* node : attached)
        if ((node->flags() & eNodeFlagKeepControlPoint) != 0 || !continuesStraight(node)) return false;

    for (Node* node : attached) {
        Node* previous = node->previousNode();
        Node* next = node->nextNode();
        if (NodeList* list = node->nodeList()) moveAttachmentsOffNode(list, previous, node, next);
        moveSurfaceEntriesOffNode(previous, node);
        if (destroyed != nullptr) destroyed->push_back(node);
        home->destroyNode(node);
    }
    home->destroyControlPoint(this);
    return true;
}

ControlPoint* ControlPoint::splitOff(const std::vector<NodeList*>& kept) {
    // Reused from call to call, so that a drag allocates nothing here.
    thread_local std::vector<Node*> leaving;
    leaving.clear();
    for (Node* node : nodes())
        if (std::find(kept.begin(), kept.end(), node->nodeList()) == kept.end()) leaving.push_back(node);
    Storey* home = storey();
    if (leaving.empty() || home == nullptr) return nullptr;
    ControlPoint* split = home->createControlPoint();
    if (split != nullptr) {
        for (Node* node : leaving) {
            unregisterNode(node);
            split->registerNode(node);
        }
    }
    leaving.clear();
    return split;
}

} // namespace arch
