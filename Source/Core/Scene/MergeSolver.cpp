#include "Core/Scene/MergeSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/MergeCandidate.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Services/EditorProjects.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/Segment2.h"
#include "Math/SegmentRelations.h"
#include "Math/Units.h"
#include "Platform/Assert.h"
#include "Utilities/Profiler.h"
#include "Utilities/UndoCommandGroup.h"

namespace core {

namespace {

template <typename T> bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T> void appendOnce(std::vector<T>& list, const T& value) {
    if (!contains(list, value)) list.push_back(value);
}

bool nearZero(const math::Vector2<float>& v) {
    return std::fabs(v.x) <= math::kLengthTolerance && std::fabs(v.y) <= math::kLengthTolerance;
}

math::Vector2<float> normalisedOrZero(const math::Vector2<float>& v) {
    const float length = v.length();
    return length > math::kLengthTolerance ? v / length : math::Vector2<float>{0.0f, 0.0f};
}

} // namespace

// ---- The storey ----

arch::Storey* MergeSolver::currentStorey() const {
    return mContext.storey();
}

arch::Architecture* MergeSolver::currentArchitecture() const {
    ArchitectureSite* site = mContext.site();
    return site != nullptr ? site->architecture() : nullptr;
}

void MergeSolver::resetValidity() {
    arch::Storey* storey = currentStorey();
    if (storey == nullptr) return;
    // The pieces are rebuilt first, as before any read of them; then only the marked
    // elements are visited, not the whole storey on every frame.
    storey->walls();
    const std::vector<arch::Element*> invalid = storey->invalidElements();
    for (arch::Element* element : invalid)
        if (element->hasTypeInMask(arch::eElementTypeWall) ||
            element->hasTypeInMask(arch::eElementTypeRoom) ||
            element->type() == arch::eElementTypeControlPoint)
            element->setValidity(arch::eValid);
}

// ---- Frames ----

bool MergeSolver::beginMerge() {
    forgetUnhooking();
    arch::Architecture* building = currentArchitecture();
    utilities::UndoCommandGroup* parent = building != nullptr ? building->commandGroup() : nullptr;
    if (parent == nullptr) return true;
    auto frame = std::make_unique<utilities::UndoCommandGroup>();
    mFrameGroup = frame.get();
    parent->push(std::move(frame));
    return true;
}

void MergeSolver::undoFrame() {
    if (arch::Architecture* building = currentArchitecture())
        building->debugTrace("========= undoFrame ==========");
    // Only undos run while the frame is taken back: the node-list index is settled once, at
    // the end.
    std::optional<arch::Architecture::IndexSettleScope> settle;
    if (arch::Architecture* building = currentArchitecture()) settle.emplace(building);
    popFrame();
    if (mUnhooking != nullptr) {
        if (utilities::UndoCommandGroup* parent = mUnhooking->parent()) parent->pop(mUnhooking);
        forgetUnhooking();
    }
}

void MergeSolver::undoMoves() {
    if (mUnhooking == nullptr) {
        undoFrame();
        return;
    }
    if (arch::Architecture* building = currentArchitecture())
        building->debugTrace("========= undoMoves ==========");
    std::optional<arch::Architecture::IndexSettleScope> settle;
    if (arch::Architecture* building = currentArchitecture()) settle.emplace(building);
    popFrame();
    mUnhookingIdle = true;
}

void MergeSolver::popFrame() {
    if (mFrameGroup == nullptr) return;
    if (utilities::UndoCommandGroup* parent = mFrameGroup->parent()) parent->pop(mFrameGroup);
    mFrameGroup = nullptr;
}

void MergeSolver::forgetUnhooking() {
    mUnhooking = nullptr;
    mUnhookingIdle = false;
    mUnhookedControlPointIds.clear();
    mUnhookedNodeListIds.clear();
    mUnhookedDetachedIds.clear();
    mUnhookedAttachedListIds.clear();
}

bool MergeSolver::canReuseUnhooking(const std::vector<arch::Id>& controlPoints) const {
    if (mUnhooking == nullptr || !mUnhookingIdle || mFrameGroup == nullptr) return false;
    if (controlPoints != mUnhookedControlPointIds || mMovedNodeListIds != mUnhookedNodeListIds) return false;
    utilities::UndoCommandGroup* parent = mUnhooking->parent();
    if (parent == nullptr || mFrameGroup->parent() != parent || !mFrameGroup->children().empty())
        return false;
    const auto& children = parent->children();
    return children.size() >= 2 && children[children.size() - 2].get() == mUnhooking &&
           children.back().get() == mFrameGroup;
}

void MergeSolver::takeBackUnhooking() {
    utilities::UndoCommandGroup* parent = mUnhooking->parent();
    utilities::UndoCommandGroup* unhooking = mUnhooking;
    forgetUnhooking();
    if (parent == nullptr) return;
    // The open frame steps aside while the unhooking under it is undone, then comes back
    // with the commands it holds done again.
    const auto& children = parent->children();
    const bool frameLast =
        mFrameGroup != nullptr && !children.empty() && children.back().get() == mFrameGroup;
    const std::size_t before = frameLast ? 2 : 1;
    VMR_ASSERT_VOID(children.size() >= before && children[children.size() - before].get() == unhooking,
                    "MergeSolver: commands follow the kept unhooking; it stays");
    if (frameLast && !mFrameGroup->children().empty())
        // They were made on the unhooked plan; done again without it they may differ from
        // what they would have done there.
        platform::assertionFailed(__FILE__, __LINE__, "mFrameGroup->children().empty()",
                                  "MergeSolver: commands between undoMoves and beginMove");
    std::optional<arch::Architecture::IndexSettleScope> settle;
    if (arch::Architecture* building = currentArchitecture()) settle.emplace(building);
    std::unique_ptr<utilities::UndoCommand> frame;
    if (frameLast) frame = parent->pop(mFrameGroup);
    parent->pop(unhooking);
    if (frame != nullptr) parent->push(std::move(frame));
}

void MergeSolver::clearSnapFlags() {
    arch::Storey* storey = currentStorey();
    if (storey != nullptr) {
        for (const arch::Id& id : mSnappedControlPointIds) {
            if (arch::ControlPoint* point = storey->findControlPoint(id)) {
                point->setSnapX(false);
                point->setSnapY(false);
            }
        }
    }
    mSnappedControlPointIds.clear();
}

void MergeSolver::beginFrame() {
    arch::Architecture* building = currentArchitecture();
    if (building != nullptr) building->debugTrace("========= beginFrame ==========");
    clearSnapFlags();
    utilities::UndoCommandGroup* parent = building != nullptr ? building->commandGroup() : nullptr;
    if (parent == nullptr) return;
    auto frame = std::make_unique<utilities::UndoCommandGroup>();
    mFrameGroup = frame.get();
    parent->push(std::move(frame));
    building->setCommandGroup(mFrameGroup);
}

bool MergeSolver::endMerge() {
    clearSnapFlags();
    mFrameGroup = nullptr;
    forgetUnhooking();
    resetValidity();
    return true;
}

// ---- Moves ----

void MergeSolver::beginMove(const std::vector<arch::Id>& controlPoints,
                            const std::vector<arch::Id>& nodeLists) {
    arch::Storey* storey = currentStorey();
    arch::Architecture* building = currentArchitecture();
    if (building != nullptr) building->debugTrace("========= beginMove ==========");
    mMovedControlPointIds = controlPoints;
    // Each list once: callers gather the lists of several structures, and a list shared by
    // them (the contour of a room two moved walls bound) would otherwise be split, hooked
    // and searched for candidates once per mention, to the same effect.
    mMovedNodeListIds.clear();
    for (const arch::Id& id : nodeLists) appendOnce(mMovedNodeListIds, id);
    mMovedNodeLists.clear();
    mMovedControlPoints.clear();
    mMovedNodesPerControlPoint.clear();
    const bool reuse = canReuseUnhooking(controlPoints);
    if (mUnhookingIdle && !reuse) takeBackUnhooking();
    if (storey == nullptr) return;
    for (const arch::Id& id : mMovedNodeListIds)
        if (arch::NodeList* list = storey->findNodeList(id)) mMovedNodeLists.push_back(list);
    for (const arch::Id& id : controlPoints) mMovedControlPoints.push_back(storey->findControlPoint(id));

    std::vector<arch::NodeList*> lists;
    std::vector<arch::Node*> nodes;
    for (arch::ControlPoint* point : mMovedControlPoints) {
        mMovedNodesPerControlPoint.emplace_back();
        if (point == nullptr) continue;
        if (!reuse) {
            lists.clear();
            point->appendNodeLists(lists);
            for (arch::NodeList* list : lists) appendOnce(mAttachedNodeListIds, list->id());
        }
        nodes.clear();
        point->appendNodes(nodes);
        for (arch::Node* node : nodes)
            if (contains(mMovedNodeLists, node->nodeList()))
                mMovedNodesPerControlPoint.back().push_back(node);
    }

    if (reuse) {
        // The plan is the one the kept unhooking was made on, unhooked: what it left is
        // found again by id.
        mUnhookingIdle = false;
        for (const arch::Id& id : mUnhookedAttachedListIds) appendOnce(mAttachedNodeListIds, id);
        mDetachedControlPoints.clear();
        for (const arch::Id& id : mUnhookedDetachedIds)
            if (arch::ControlPoint* point = storey->findControlPoint(id))
                mDetachedControlPoints.push_back(point);
        return;
    }

    // Kept apart when nothing precedes it in a frame just opened and none is kept yet.
    const bool keep = mUnhooking == nullptr && mFrameGroup != nullptr && building != nullptr &&
                      building->commandGroup() == mFrameGroup && mFrameGroup->parent() != nullptr &&
                      mFrameGroup->children().empty();
    unhook();
    if (!keep) return;
    // The frame holding the unhooking becomes the kept group; the moves go to a new frame
    // after it.
    mUnhooking = mFrameGroup;
    mUnhookedControlPointIds = controlPoints;
    mUnhookedNodeListIds = mMovedNodeListIds;
    mUnhookedAttachedListIds = mAttachedNodeListIds;
    for (arch::ControlPoint* point : mDetachedControlPoints) mUnhookedDetachedIds.push_back(point->id());
    auto frame = std::make_unique<utilities::UndoCommandGroup>();
    mFrameGroup = frame.get();
    mUnhooking->parent()->push(std::move(frame));
    building->setCommandGroup(mFrameGroup);
}

void MergeSolver::unhook() {
    // The points of the moved lists, each once; the scratch list is kept per thread.
    thread_local std::vector<arch::ControlPoint*> gathered;
    gathered.clear();
    std::vector<arch::Node*> nodes;
    for (arch::NodeList* list : mMovedNodeLists) {
        nodes.clear();
        list->appendNodes(nodes);
        for (arch::Node* node : nodes)
            if (arch::ControlPoint* point = node->controlPoint()) appendOnce(gathered, point);
    }
    mDetachedControlPoints.clear();
    // Only edits follow: the node-list index is settled once, after them, and not after
    // each of the many commands that take straight junctions out of long lists (see
    // endMove).
    std::optional<arch::Architecture::IndexSettleScope> settle;
    if (arch::Architecture* building = currentArchitecture()) settle.emplace(building);
    std::vector<arch::MergeCandidate> close;
    std::vector<arch::ControlPoint*> merged;
    for (arch::ControlPoint* point : gathered) {
        arch::ControlPoint* detached = point->splitOff(mMovedNodeLists);
        if (detached != nullptr && detached->removeIfStraight()) detached = nullptr;
        if (contains(mMovedControlPoints, point)) {
            if (detached != nullptr) mDetachedControlPoints.push_back(detached);
            continue;
        }
        if (point->removeIfStraight()) {
            if (detached != nullptr) mDetachedControlPoints.push_back(detached);
            continue;
        }
        if (detached == nullptr) continue;
        // Both halves of a point that does not move stay, one on the other: every endMove
        // would fuse them again first thing, and every undo of the frame split them again,
        // rebuilding the pieces on all their edges and telling every reader around at each
        // step of a drag. When nothing else stands there, they are fused here once, in the
        // kept unhooking, and the point keeps its walls through the drag.
        close.clear();
        point->appendSnapCandidates(close);
        if (close.size() != 1 || close.front().target != detached) {
            mDetachedControlPoints.push_back(detached);
            continue;
        }
        merged.clear();
        point->mergeCloseControlPoints(merged);
    }
    gathered.clear();
}

int MergeSolver::bestCandidate(const std::vector<arch::MergeCandidate>& candidates) {
    int best = -1;
    float bestLength = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const math::Vector2<float>& offset = candidates[i].offset;
        if (nearZero(offset)) continue;
        const float length = offset.dot(offset);
        if (length < bestLength) {
            best = static_cast<int>(i);
            bestLength = length;
        }
    }
    return best;
}

int MergeSolver::secondBestCandidate(const std::vector<arch::MergeCandidate>& candidates,
                                     const math::Vector2<float>& first) {
    const math::Vector2<float> dir = normalisedOrZero(first);
    int best = -1;
    float bestLength = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const math::Vector2<float>& offset = candidates[i].offset;
        const math::Vector2<float> u = normalisedOrZero(offset);
        // Only a move across the first one: |cos| is the sine of the angle off a right angle.
        if (nearZero(u) || std::fabs(u.dot(dir)) > math::kAngleTolerance) continue;
        const float length = offset.dot(offset);
        if (length < bestLength) {
            best = static_cast<int>(i);
            bestLength = length;
        }
    }
    return best;
}

void MergeSolver::collectCandidates(std::vector<arch::MergeCandidate>& out) {
    out.clear();
    arch::Storey* storey = currentStorey();
    if (storey == nullptr) return;
    for (const arch::Id& id : mMovedControlPointIds)
        if (arch::ControlPoint* point = storey->findControlPoint(id)) point->appendSnapCandidates(out);
    for (arch::NodeList* list : mMovedNodeLists) list->appendSnapCandidates(mMovedNodeLists, out);
}

void MergeSolver::moveMovedPoints(const math::Vector2<float>& offset) {
    arch::Storey* storey = currentStorey();
    if (storey == nullptr) return;
    for (const arch::Id& id : mMovedControlPointIds) {
        arch::ControlPoint* point = storey->findControlPoint(id);
        if (point == nullptr) continue;
        const math::Vector3<float> p = point->position();
        point->setPosition({p.x + offset.x, p.y + offset.y, p.z});
    }
}

void MergeSolver::endMove(bool apply) {
    arch::Storey* storey = currentStorey();
    arch::Architecture* building = currentArchitecture();
    if (building != nullptr) building->debugTrace("========= endMove ==========");
    if (storey == nullptr) return;
    // The pulls, fusions, hooks and removals below are edits, and what they read between
    // them (nodes, control points, their snap candidates) does not come from the node-list
    // index: that index is settled once, at the end, and not after each of their commands
    // (a junction of many walls moves all its nodes on each hook, a long run loses hundreds
    // of straight junctions).
    std::optional<arch::Architecture::IndexSettleScope> settle;
    if (building != nullptr) settle.emplace(building);

    // Merge pulls.
    std::vector<arch::MergeCandidate> candidates;
    collectCandidates(candidates);
    const int best = bestCandidate(candidates);
    if (best >= 0 && apply) {
        const math::Vector2<float> first = candidates[static_cast<std::size_t>(best)].offset;
        if (building != nullptr)
            for (const arch::Id& id : mMovedControlPointIds)
                building->debugTrace("best merge snap control point %d", static_cast<int>(id.value()));
        moveMovedPoints(first);
        collectCandidates(candidates);
        const int second = secondBestCandidate(candidates, first);
        if (second >= 0) {
            if (building != nullptr)
                for (const arch::Id& id : mMovedControlPointIds)
                    building->debugTrace("second best merge snap control point %d",
                                         static_cast<int>(id.value()));
            moveMovedPoints(candidates[static_cast<std::size_t>(second)].offset);
        }
    }

    // Merging.
    std::vector<arch::ControlPoint*> merged;
    for (const arch::Id& id : mMovedControlPointIds)
        if (arch::ControlPoint* point = storey->findControlPoint(id)) point->mergeCloseControlPoints(merged);
    const std::vector<arch::ControlPoint*> detached = mDetachedControlPoints;
    for (arch::ControlPoint* point : detached)
        if (!contains(merged, point)) point->mergeCloseControlPoints(merged);

    // Attaching.
    std::vector<arch::Node*> created;
    for (arch::NodeList* list : mMovedNodeLists) list->attachCrossings(mMovedNodeLists, created);
    for (arch::Node* node : created)
        if (arch::ControlPoint* point = node->controlPoint()) point->mergeCloseControlPoints(merged);

    // Simplifying the lists.
    std::vector<arch::Id> dissolved;
    for (const arch::Id& id : mAttachedNodeListIds) {
        arch::NodeList* list = storey->findNodeList(id);
        if (list != nullptr && list->simplify(merged)) dissolved.push_back(id);
    }
    for (const arch::Id& id : dissolved)
        mAttachedNodeListIds.erase(std::remove(mAttachedNodeListIds.begin(), mAttachedNodeListIds.end(), id),
                                   mAttachedNodeListIds.end());
    for (arch::ControlPoint* point : merged)
        mDetachedControlPoints.erase(
            std::remove(mDetachedControlPoints.begin(), mDetachedControlPoints.end(), point),
            mDetachedControlPoints.end());

    // Removing straight junctions.
    std::vector<arch::Node*> removed;
    std::vector<arch::Node*> nodes;
    for (const arch::Id& id : mAttachedNodeListIds) {
        arch::NodeList* list = storey->findNodeList(id);
        if (list == nullptr) continue;
        nodes.clear();
        list->appendNodes(nodes);
        for (arch::Node* node : nodes) {
            if (contains(removed, node)) continue;
            arch::ControlPoint* point = node->controlPoint();
            if (point != nullptr && point->removeIfStraight(&removed))
                mDetachedControlPoints.erase(
                    std::remove(mDetachedControlPoints.begin(), mDetachedControlPoints.end(), point),
                    mDetachedControlPoints.end());
        }
    }
    mAttachedNodeListIds.clear();
    mMovedNodesPerControlPoint.clear();
    mMovedNodeLists.clear();
}

// ---- One complete merge ----

void MergeSolver::mergeAfterMove(const EditorContext& context, bool snap,
                                 const std::vector<arch::Id>& controlPoints,
                                 const std::vector<arch::Id>& nodeLists, bool perPoint, bool keepValidity) {
    MergeSolver solver(context);
    solver.beginMerge();
    solver.undoFrame();
    solver.beginFrame();
    solver.beginMove(controlPoints, nodeLists);
    if (snap) solver.snap({}, perPoint);
    solver.endMove(true);
    solver.updateValidity();
    solver.endMerge();
    if (!keepValidity) return;
    // The marks of the moved lists after the merge, for the caller's validity check.
    arch::Storey* storey = solver.currentStorey();
    if (storey == nullptr) return;
    std::vector<arch::NodeList*> moved;
    std::vector<arch::Wall*> walls;
    std::vector<arch::Room*> rooms;
    for (const arch::Id& id : nodeLists) {
        arch::NodeList* list = storey->findNodeList(id);
        if (list == nullptr) continue;
        moved.push_back(list);
        list->appendWalls(walls, false);
        if (arch::Room* room = list->room()) rooms.push_back(room);
    }
    const std::vector<arch::Wall*> direct = walls;
    std::vector<arch::Wall*> connected;
    for (arch::Wall* wall : direct) {
        wall->appendRooms(rooms);
        for (int end = 0; end < 2; ++end) {
            wall->connectedWalls(end, connected);
            for (arch::Wall* other : connected) appendOnce(walls, other);
        }
    }
    solver.computeValidity(walls, rooms, moved);
}

} // namespace core
