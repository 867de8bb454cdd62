#pragma once
// The four two-dimensional r-trees of a storey and their pending sets: nodes (by the
// bounds of their segment footprint), node lists and objects (by the plan extent of
// their box), and control points (by position). Quadratic split, 16 entries per tree
// node at most, 4 at least.
//
// The trees are boost.geometry r-trees, a heavy template: StoreySpatialIndex.cpp is the
// only file that instantiates them, and this interface is free of boost. Queries append
// their results in tree order. Owned by the storey; the storey decides when an element
// enters, moves in or leaves its tree. Main thread only.

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "Architecture/StoreyElementList.h"
#include "Math/AABB2.h"
#include "Math/AABB3.h"
#include "Math/Ring2.h"
#include "Math/Vector2.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace arch {

class ControlPoint;
class Node;
class NodeList;
class Object;
class Storey;

// The highest altitude a node of the storey stands at: that of its highest list, and 0
// for nodes without one. A query for nodes standing at some height or above answers
// nothing when no list reaches it, and its reader then follows this value instead of the
// node tree, which every move of a wall anywhere changes. Made by the storey on first
// use, with its index.
//
// A stored value that the storey keeps up to date (raised when a list rises above it, made
// again when a list at its height leaves or drops), not a computation over the storey's
// lists: every node's top reads it, and a computation would have marked all of them, and
// all that reads them, whenever a list is made or dropped anywhere, as a tool's preview
// is on every frame.
class StoreyNodeAltitudeBound : public utilities::PropertyOwner {
public:
    explicit StoreyNodeAltitudeBound(float highest) : highest_(this, highest) {}
    // Read with dependency recording.
    float highest() { return highest_.get(); }
    // Unrecorded.
    float value() { return highest_.mutableValue(); }
    // Marks the readers when the value changes.
    void set(float highest) { highest_.set(highest); }

private:
    utilities::BasicProperty<float, StoreyNodeAltitudeBound, &StoreyNodeAltitudeBound::emptySlot> highest_;
};

class StoreySpatialIndex {
public:
    StoreySpatialIndex();
    ~StoreySpatialIndex();
    StoreySpatialIndex(const StoreySpatialIndex&) = delete;
    StoreySpatialIndex& operator=(const StoreySpatialIndex&) = delete;

    // (min x, min y, max x, max y) of the points; the inverted empty box for none.
    static math::AABB2<float> boundsOf(const math::Ring2<float>& ring);
    // The x-y extent of a 3D box.
    static math::AABB2<float> planExtent(const math::AABB3<float>& box) {
        return math::AABB2<float>({box.min.x, box.min.y}, {box.max.x, box.max.y});
    }

    // ---- Entries. An entry is removed by the box (or position) it was inserted under;
    // removing one that is not there does nothing. ----
    void insertNode(const math::AABB2<float>& box, Node* node);
    void removeNode(const math::AABB2<float>& box, Node* node);
    void insertNodeList(const math::AABB2<float>& box, NodeList* nodeList);
    void removeNodeList(const math::AABB2<float>& box, NodeList* nodeList);
    void insertObject(const math::AABB2<float>& box, Object* object);
    void removeObject(const math::AABB2<float>& box, Object* object);
    void insertControlPoint(const math::Vector2<float>& position, ControlPoint* controlPoint);
    void removeControlPoint(const math::Vector2<float>& position, ControlPoint* controlPoint);

    // ---- Queries ----
    // Entries whose box meets the box (touching counts).
    void queryNodes(const math::AABB2<float>& box, std::vector<Node*>& out) const;
    void queryNodeLists(const math::AABB2<float>& box, std::vector<NodeList*>& out) const;
    // Entries whose box covers the box (edges included).
    void queryNodeListsCovering(const math::AABB2<float>& box, std::vector<NodeList*>& out) const;
    void queryObjects(const math::AABB2<float>& box, std::vector<Object*>& out) const;
    // Nodes whose box (not their footprint) meets the ring or its inside.
    void queryNodesMeetingRing(const math::Ring2<float>& ring, std::vector<Node*>& out) const;
    // Control points inside the box or on its border.
    void queryControlPoints(const math::AABB2<float>& box, std::vector<ControlPoint*>& out) const;
    // Control points strictly closer than the radius.
    void queryControlPointsInCircle(const math::Vector2<float>& centre, float radius,
                                    std::vector<ControlPoint*>& out) const;
    // Control points inside the ring or on its boundary.
    void queryControlPointsInRing(const math::Ring2<float>& ring, std::vector<ControlPoint*>& out) const;

    // The elements whose entry is stale, re-read by the storey before the next query of
    // their tree.
    std::set<Node*> pendingNodes;
    std::set<NodeList*> pendingNodeLists;
    std::set<ControlPoint*> pendingControlPoints;
    std::set<Object*> pendingObjects;
    std::unique_ptr<StoreyNodeAltitudeBound> nodeAltitudeBound;

    // The readers of the node-list tree that queried one box, through a revision raised when
    // a list's box changes where it meets theirs (StoreyIndex.cpp).
    // Readers of a covering query are raised only by a change whose box covers theirs.
    struct NodeListReaders {
        math::AABB2<float> box;
        std::unique_ptr<StoreyRevision> revision;
        bool covering = false;
    };
    // The last few changes that looked at every reader of a place since one of them read
    // there: each marked every reader there its box met, so a change within one of them has
    // nobody left to mark (StoreyIndex.cpp).
    struct NodeListChangesSinceRead {
        static constexpr std::size_t kKept = 4;
        std::array<math::AABB2<float>, kKept> boxes;
        std::size_t count = 0;
        // Where the next box goes, over the oldest once kKept are kept.
        std::size_t next = 0;
    };
    struct NodeListRegion {
        std::vector<NodeListReaders> readers;
        NodeListChangesSinceRead changes;
    };
    // By the regions of the plane the query boxes meet, made at the first read (an entry in
    // every region its box meets); the boxes meeting too many regions apart.
    std::vector<NodeListRegion> nodeListRegions;
    NodeListRegion wideNodeListReaders;
    // The same for the whole storey, across its regions and the wide boxes.
    NodeListChangesSinceRead nodeListChanges;

private:
    struct Trees;
    std::unique_ptr<Trees> trees_;
};

} // namespace arch
