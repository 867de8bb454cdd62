// The storey's spatial indices: marking, lazy re-indexing and the queries.

#include "Architecture/StoreySpatialIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/FindCollidingObjectsQuery.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Math/PolygonPredicates.h"

namespace arch {

namespace {

using Index = StoreySpatialIndex;

bool isValid(const math::AABB3<float>& box) {
    return !box.isEmpty();
}

// Re-reads every pending element through `read`, except those whose indexed value is
// being evaluated right now: they stay pending for the next query, since their entry
// is not settled yet.
template <typename E, typename Busy, typename Read>
void flushPending(std::set<E*>& pending, Busy busy, Read read) {
    if (pending.empty()) return;
    UnrecordedReads unrecorded;
    // Re-read in the order of the ids: the trees' shapes, and so the order in which queries
    // list what they find, then follow the edits and not where the elements were allocated.
    std::vector<E*> queued(pending.begin(), pending.end());
    pending.clear();
    std::stable_sort(queued.begin(), queued.end(), [](E* a, E* b) { return a->id() < b->id(); });
    std::set<E*> kept;
    for (E* element : queued) {
        if (busy(element))
            kept.insert(element);
        else
            read(element);
    }
    pending.insert(kept.begin(), kept.end());
}

// The node-list index's readers are marked by the box they queried: a list whose box changes
// marks the readers whose query box its old or new box meets (touching counts), not every
// reader of the storey (each of them a chain of walls and entities that would be checked
// again on the next frame), nor every reader nearby (a room's neighbours query boxes beside
// the moved walls, and their own chains reach further still). To find them without walking
// every reader, the plane is cut into square cells, hashed onto a table; each cell lists the
// query boxes that meet it, each with its revision. A box meeting too many cells is listed
// apart and looked at on every change; a changed box meeting too many cells stands for them
// all: the whole-storey revision.
constexpr float kRegionSize = 4.0f;
constexpr std::size_t kRegionCount = 4096;
constexpr std::int64_t kMostRegionsPerBox = 64;
// Cell coordinates beyond this are not hashed (they would not fit the integers).
constexpr double kFarthestCell = 1e15;

// Calls `visit` with the table index of every cell the box meets (an index may repeat
// when cells collide) and returns true; returns false, visiting nothing, when the box
// meets more than kMostRegionsPerBox cells, is not finite or lies beyond kFarthestCell.
template <typename Visit> bool forEachRegion(const math::AABB2<float>& box, Visit visit) {
    const double x0 = std::floor(box.min.x / kRegionSize);
    const double y0 = std::floor(box.min.y / kRegionSize);
    const double x1 = std::floor(box.max.x / kRegionSize);
    const double y1 = std::floor(box.max.y / kRegionSize);
    for (const double c : {x0, y0, x1, y1})
        if (!(std::fabs(c) < kFarthestCell)) return false;
    if (!(x1 - x0 < kMostRegionsPerBox && y1 - y0 < kMostRegionsPerBox)) return false;
    if (!((x1 - x0 + 1) * (y1 - y0 + 1) <= kMostRegionsPerBox)) return false;
    for (auto ix = static_cast<std::int64_t>(x0); ix <= static_cast<std::int64_t>(x1); ++ix)
        for (auto iy = static_cast<std::int64_t>(y0); iy <= static_cast<std::int64_t>(y1); ++iy) {
            const auto hash =
                static_cast<std::uint64_t>(ix * 73856093) ^ static_cast<std::uint64_t>(iy * 19349663);
            visit(static_cast<std::size_t>(hash % kRegionCount));
        }
    return true;
}

} // namespace

// ---- Regions ----

namespace {

using Readers = StoreySpatialIndex::NodeListReaders;
using Region = StoreySpatialIndex::NodeListRegion;

// Whether a change of a list's box within `changed` may change what a query of `queried`
// finds. A query box that is not finite is always marked.
bool reaches(const math::AABB2<float>& queried, const math::AABB2<float>& changed) {
    for (const float c : {queried.min.x, queried.min.y, queried.max.x, queried.max.y})
        if (!std::isfinite(c)) return true;
    return queried.intersects(changed);
}

// The same for a covering query: only a box that covers the queried one may be a list that
// enters or leaves its answer. A box that is not finite is always taken to.
bool reachesCovering(const math::AABB2<float>& queried, const math::AABB2<float>& changed) {
    for (const float c : {queried.min.x, queried.min.y, queried.max.x, queried.max.y, changed.min.x,
                          changed.min.y, changed.max.x, changed.max.y})
        if (!std::isfinite(c)) return true;
    return changed.min.x <= queried.min.x && changed.min.y <= queried.min.y &&
           changed.max.x >= queried.max.x && changed.max.y >= queried.max.y;
}

// Raising a revision runs the dirty members of its readers, which may move lists (a
// raise within this one) or query the tree (an entry made): the revisions to raise are
// gathered first, and entries are dropped only by the outermost raise, before it raises.
int raiseDepth = 0;
// The revisions the raises under way reached, kept from one raise to the next so that a
// raise allocates nothing: a raise within another appends after the outer one's and takes
// its own back.
std::vector<StoreyRevision*> reachedRevisions;

// A list being edited is marked again and again with the few boxes of it and its
// neighbours (each node taken out or put back), with no reader reading in between. A change
// within one that looked at the same readers since they last read would only reach readers
// already marked (a reader reached by the smaller box is reached by the larger one, touching
// counts), and is passed over.
using Changes = StoreySpatialIndex::NodeListChangesSinceRead;

bool covered(const Changes& changes, const math::AABB2<float>& changed) {
    for (std::size_t i = 0; i < changes.count; ++i) {
        const math::AABB2<float>& box = changes.boxes[i];
        // False for a box with a NaN.
        if (changed.min.x >= box.min.x && changed.min.y >= box.min.y && changed.max.x <= box.max.x &&
            changed.max.y <= box.max.y)
            return true;
    }
    return false;
}

// A reader read there: no change is known to have marked it since.
void forget(Changes& changes) {
    changes.count = 0;
    changes.next = 0;
}

void remember(Changes& changes, const math::AABB2<float>& changed) {
    changes.boxes[changes.next] = changed;
    changes.next = (changes.next + 1) % Changes::kKept;
    changes.count = std::min(changes.count + 1, Changes::kKept);
}

// Appends to `reached` the revisions of the region's readers whose box `changed` reaches;
// with `prune`, first drops the entries that no computed value reads any more (their
// readers recomputed with other boxes, or went).
void gatherReached(Region& region, const math::AABB2<float>& changed, bool prune,
                   std::vector<StoreyRevision*>& reached) {
    if (covered(region.changes, changed)) return;
    std::vector<Readers>& readers = region.readers;
    for (std::size_t i = 0; i < readers.size();) {
        if (prune && !readers[i].revision->hasReaders()) {
            readers[i] = std::move(readers.back());
            readers.pop_back();
            continue;
        }
        const bool hit =
            readers[i].covering ? reachesCovering(readers[i].box, changed) : reaches(readers[i].box, changed);
        if (hit) reached.push_back(readers[i].revision.get());
        ++i;
    }
    remember(region.changes, changed);
}

// Reads the revision of the readers of `box` in the region, made when none is listed yet.
// The entries no computed value reads any more are dropped on the way, unless a raise is on.
void readReadersOf(Region& region, const math::AABB2<float>& box, bool covering, Storey* storey) {
    forget(region.changes);
    std::vector<Readers>& readers = region.readers;
    for (std::size_t i = 0; i < readers.size();) {
        if (readers[i].box == box && readers[i].covering == covering) {
            readers[i].revision->get();
            return;
        }
        if (raiseDepth == 0 && !readers[i].revision->hasReaders()) {
            readers[i] = std::move(readers.back());
            readers.pop_back();
            continue;
        }
        ++i;
    }
    readers.push_back({box, std::make_unique<StoreyRevision>(storey), covering});
    readers.back().revision->get();
}

} // namespace

void Storey::raiseNodeListRegions(const math::AABB3<float>& box) {
    if (!isValid(box)) return;
    const math::AABB2<float> changed = Index::planExtent(box);
    // As in a region (gatherReached), across them all.
    if (covered(index_->nodeListChanges, changed)) return;
    std::vector<Region>& regions = index_->nodeListRegions;
    const bool prune = raiseDepth == 0;
    std::vector<StoreyRevision*>& reached = reachedRevisions;
    const std::size_t first = reached.size();
    const bool bounded = forEachRegion(changed, [&](std::size_t region) {
        // A region no reader ever read has no list yet.
        if (region < regions.size()) gatherReached(regions[region], changed, prune, reached);
    });
    if (!bounded) {
        nodeListIndexRevision_.raise();
        return;
    }
    gatherReached(index_->wideNodeListReaders, changed, prune, reached);
    remember(index_->nodeListChanges, changed);
    const std::size_t last = reached.size();
    ++raiseDepth;
    // By index: a raise within appends to the vector.
    for (std::size_t i = first; i < last; ++i) reached[i]->raise();
    --raiseDepth;
    reached.resize(first);
}

void Storey::readNodeListRegions(const math::AABB2<float>& box, bool covering) {
    std::vector<Region>& regions = index_->nodeListRegions;
    if (regions.empty()) regions.resize(kRegionCount);
    forget(index_->nodeListChanges);
    const bool bounded = forEachRegion(box, [this, &regions, &box, covering](std::size_t region) {
        readReadersOf(regions[region], box, covering, this);
    });
    if (!bounded) readReadersOf(index_->wideNodeListReaders, box, covering, this);
}

void Storey::settleNodeListIndex() {
    if (!nodeListIndexUnsettled_) return;
    nodeListIndexUnsettled_ = false;
    // Re-indexing raises the regions of the new boxes (updateNodeListIndex). A list whose
    // box is being computed right now stays pending, and its new box unknown: every reader
    // is marked.
    flushPending(
        index_->pendingNodeLists, [](NodeList* list) { return list->isEvaluatingAABB(); },
        [](NodeList* list) { list->aabb(); });
    if (!index_->pendingNodeLists.empty()) nodeListIndexRevision_.raise();
}

// ---- Marking ----

void Storey::markNodeDirty(Node* node) {
    nodeIndexRevision_.raise();
    index_->pendingNodes.insert(node);
}

void Storey::markNodeListDirty(NodeList* nodeList) {
    index_->pendingNodeLists.insert(nodeList);
    if (architecture_ != nullptr && architecture_->settlesIndexOf(this)) {
        // The readers that may lose it now; those it moves towards when the scope ends.
        raiseNodeListRegions(nodeList->lastAABB());
        nodeListIndexUnsettled_ = true;
        return;
    }
    nodeListIndexRevision_.raise();
}

void Storey::markObjectDirty(Object* object) {
    objectIndexRevision_.raise();
    index_->pendingObjects.insert(object);
}

void Storey::markControlPointDirty(ControlPoint* controlPoint) {
    index_->pendingControlPoints.insert(controlPoint);
}

// ---- Updates ----

void Storey::updateNodeIndex(Node* node) {
    const math::Ring2<float>& last = node->lastVirtualGeometry();
    if (!last.empty()) index_->removeNode(Index::boundsOf(last), node);
    const math::Ring2<float>& ring = node->virtualGeometryToNextNode();
    if (ring.empty()) return;
    index_->insertNode(Index::boundsOf(ring), node);
}

void Storey::updateNodeListIndex(NodeList* nodeList) {
    const math::AABB3<float>& last = nodeList->lastAABB();
    if (isValid(last)) index_->removeNodeList(Index::planExtent(last), nodeList);
    raiseNodeListRegions(last);
    const math::AABB3<float>& box = nodeList->aabb();
    if (isValid(box)) index_->insertNodeList(Index::planExtent(box), nodeList);
    raiseNodeListRegions(box);
}

void Storey::updateObjectIndex(Object* object) {
    const math::AABB3<float>& last = object->lastAABB();
    if (isValid(last)) index_->removeObject(Index::planExtent(last), object);
    const math::AABB3<float>& box = object->aabb();
    if (isValid(box)) index_->insertObject(Index::planExtent(box), object);
}

void Storey::updateControlPointIndex(ControlPoint* controlPoint) {
    const math::Vector3<float>& last = controlPoint->lastPosition();
    index_->removeControlPoint({last.x, last.y}, controlPoint);
    const math::Vector3<float>& now = controlPoint->position();
    index_->insertControlPoint({now.x, now.y}, controlPoint);
}

// ---- Flushing ----

void Storey::flushNodes() {
    nodeIndexRevision_.get();
    flushPending(
        index_->pendingNodes, [](Node* node) { return node->isEvaluatingVirtualGeometry(); },
        [](Node* node) { node->virtualGeometryToNextNode(); });
}

void Storey::flushNodeLists() {
    nodeListIndexRevision_.get();
    flushPending(
        index_->pendingNodeLists, [](NodeList* list) { return list->isEvaluatingAABB(); },
        [](NodeList* list) { list->aabb(); });
}

void Storey::flushObjects() {
    objectIndexRevision_.get();
    flushPending(
        index_->pendingObjects,
        [](Object* object) { return object->isTransformEvaluating() || object->isEvaluatingAABB(); },
        [](Object* object) { object->aabb(); });
}

void Storey::flushControlPoints() {
    flushPending(
        index_->pendingControlPoints, [](ControlPoint* point) { return point->isEvaluatingPosition(); },
        [](ControlPoint* point) { point->position(); });
}

// ---- Queries ----

void Storey::queryNodes(const math::AABB2<float>& box, std::vector<Node*>& out) {
    flushNodes();
    if (box.isEmpty()) return;
    index_->queryNodes(box, out);
}

void Storey::queryNodesInVolume(const math::AABB3<float>& box, std::vector<Node*>& out) {
    flushNodes();
    if (box.isEmpty()) return;
    // Collected first: reading a candidate's values may re-index it.
    std::vector<Node*> candidates;
    index_->queryNodes(Index::planExtent(box), candidates);
    for (Node* node : candidates) {
        NodeList* list = node->nodeList();
        const float a = list != nullptr ? list->altitude() : 0.0f;
        const float h = node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->height();
        if (std::min(a + h, box.max.z) - std::max(box.min.z, a) > 0.0f) out.push_back(node);
    }
}

void Storey::queryNodesInRing(const math::Ring2<float>& ring, std::vector<Node*>& out) {
    flushNodes();
    if (ring.empty()) return;
    index_->queryNodesMeetingRing(ring, out);
}

// ---- The nodes' altitude bound ----

float Storey::highestNodeListAltitude() {
    UnrecordedReads unrecorded;
    float highest = 0.0f;
    for (NodeList* list : nodeLists_.value()) highest = std::max(highest, list->altitude());
    return highest;
}

void Storey::nodeListAltitudeChanged(NodeList* nodeList) {
    if (index_ == nullptr || !index_->nodeAltitudeBound) return;
    StoreyNodeAltitudeBound& bound = *index_->nodeAltitudeBound;
    UnrecordedReads unrecorded;
    const float altitude = nodeList->altitude();
    // A list rising above the bound raises it; one that was at its height may have dropped.
    if (altitude > bound.value())
        bound.set(altitude);
    else
        bound.set(highestNodeListAltitude());
}

void Storey::nodeListLeft(float altitude) {
    if (index_ == nullptr || !index_->nodeAltitudeBound) return;
    StoreyNodeAltitudeBound& bound = *index_->nodeAltitudeBound;
    if (altitude >= bound.value()) bound.set(highestNodeListAltitude());
}

void Storey::queryNodesCrossingRing(const math::Ring2<float>& ring, std::vector<Node*>& out, float altitude,
                                    float height) {
    // No node stands above the span's bottom (the filter below): nothing to find, and the
    // tree need not be read.
    if (!index_->nodeAltitudeBound)
        index_->nodeAltitudeBound = std::make_unique<StoreyNodeAltitudeBound>(highestNodeListAltitude());
    if (index_->nodeAltitudeBound->highest() <= altitude - kLengthTolerance) return;
    thread_local std::vector<Node*> candidates;
    candidates.clear();
    queryNodes(Index::boundsOf(ring), candidates);
    out.reserve(out.size() + candidates.size());
    for (Node* node : candidates) {
        NodeList* list = node->nodeList();
        const float a = list != nullptr ? list->altitude() : 0.0f;
        if (!(altitude - kLengthTolerance < a && a < altitude + height + kLengthTolerance)) continue;
        if (math::findIntersections(ring, node->virtualGeometryToNextNode(), nullptr, FLT_EPSILON))
            out.push_back(node);
    }
    candidates.clear();
}

void Storey::queryNodeLists(const math::AABB2<float>& box, std::vector<NodeList*>& out) {
    flushNodeLists();
    if (box.isEmpty()) return;
    readNodeListRegions(box, false);
    index_->queryNodeLists(box, out);
}

void Storey::queryNodeListsCovering(const math::AABB2<float>& box, std::vector<NodeList*>& out) {
    flushNodeLists();
    if (box.isEmpty()) return;
    readNodeListRegions(box, true);
    index_->queryNodeListsCovering(box, out);
}

void Storey::queryObjects(const math::AABB2<float>& box, std::vector<Object*>& out, float bottom,
                          float height) {
    flushObjects();
    if (box.isEmpty()) return;
    // Collected first: reading a candidate's values may re-index it.
    std::vector<Object*> candidates;
    index_->queryObjects(box, candidates);
    for (Object* object : candidates) {
        if (object->isTransformEvaluating()) continue;
        const float b = object->bottomAltitude();
        const float t = b + object->height();
        if (b <= bottom + height && t >= bottom) out.push_back(object);
    }
}

void Storey::queryControlPoints(const math::AABB2<float>& box, std::vector<ControlPoint*>& out) {
    flushControlPoints();
    if (box.isEmpty()) return;
    index_->queryControlPoints(box, out);
}

void Storey::queryControlPointsInCircle(const math::Vector2<float>& centre, float radius,
                                        std::vector<ControlPoint*>& out) {
    flushControlPoints();
    index_->queryControlPointsInCircle(centre, radius, out);
}

void Storey::queryControlPointsInCylinder(const math::Vector3<float>& centre, float radius, float height,
                                          std::vector<ControlPoint*>& out) {
    std::vector<ControlPoint*> candidates;
    queryControlPointsInCircle({centre.x, centre.y}, radius, candidates);
    out.reserve(out.size() + candidates.size());
    for (ControlPoint* point : candidates) {
        const float z = point->position().z;
        if (std::min(z + point->height(), centre.z + height) - std::max(centre.z, z) > 0.0f)
            out.push_back(point);
    }
}

void Storey::queryControlPointsInRing(const math::Ring2<float>& ring, std::vector<ControlPoint*>& out) {
    flushControlPoints();
    if (ring.empty()) return;
    index_->queryControlPointsInRing(ring, out);
}

void Storey::queryControlPointsInPrism(const math::Ring2<float>& ring, std::vector<ControlPoint*>& out,
                                       float altitude, float height) {
    std::vector<ControlPoint*> candidates;
    queryControlPointsInRing(ring, candidates);
    for (ControlPoint* point : candidates) {
        const float z = point->position().z;
        if (std::min(z + point->height(), altitude + height) - std::max(altitude, z) > 0.0f)
            out.push_back(point);
    }
}

void Storey::findNodesInBox(const math::AABB3<float>& box, std::vector<Node*>& out) {
    out.clear();
    queryNodes(math::AABB2<float>({box.min.x, box.min.y}, {box.max.x, box.max.y}), out);
}

void Storey::findObjects(const math::Ring2<float>& ring, float bottom, float height,
                         std::vector<Object*>& out) {
    FindCollidingObjectsQuery<math::Ring2<float>> query(
        architecture_, [&ring]() -> const math::Ring2<float>& { return ring; }, [bottom] { return bottom; },
        [height] { return height; });
    out = query.collidingElements.get();
    // The caller only read the query's own result, which goes with the query: a
    // computation that called this reads the current storey and the object revision
    // itself, so that it still follows the objects' changes.
    if (Storey* current = architecture_->currentStorey()) current->objectIndexRevision();
}

} // namespace arch
