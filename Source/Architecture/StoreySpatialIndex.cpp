// The storey's r-trees: the only file that instantiates boost.geometry's rtree.

#include "Architecture/StoreySpatialIndex.h"

#include <algorithm>
#include <utility>

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace arch {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Parameters = bgi::quadratic<16, 4>;
// Each entry pairs its box with the element's pointer, and removal compares both. Two elements
// with equal boxes therefore stay separate entries.
template <typename E> using BoxTree = bgi::rtree<std::pair<Box, E*>, Parameters>;
using PointTree = bgi::rtree<std::pair<Point, ControlPoint*>, Parameters>;

Box toBox(const math::AABB2<float>& box) {
    return Box(Point(box.min.x, box.min.y), Point(box.max.x, box.max.y));
}

// A closed-area copy of the ring in boost's own model, counter-clockwise.
bg::model::ring<Point, false, false> toModelRing(const math::Ring2<float>& ring) {
    // The two flags after the point type mean counter-clockwise and open: the first point is not
    // repeated at the end, and boost joins the last point to the first itself.
    bg::model::ring<Point, false, false> model;
    model.reserve(ring.size());
    for (const math::Vector2<float>& p : ring) model.emplace_back(p.x, p.y);
    // The point order must match the orientation declared in the model type, or boost may mistake
    // the outside for the inside. (0,0), (0,1), (1,1), (1,0) runs clockwise with area -1, so it is
    // reversed.
    if (ring.signedArea() < 0.0f) std::reverse(model.begin(), model.end());
    return model;
}

template <typename E>
void queryBoxTree(const BoxTree<E>& tree, const math::AABB2<float>& box, std::vector<E*>& out) {
    // Results go after whatever `out` already holds; a caller reusing a vector clears it first.
    for (auto it = tree.qbegin(bgi::intersects(toBox(box))); it != tree.qend(); ++it)
        out.push_back(it->second);
}

} // namespace

// Defined here so that the header needs only a forward declaration. The trees hold plain pointers:
// they own no element and never look inside one.
struct StoreySpatialIndex::Trees {
    BoxTree<Node> nodes;
    BoxTree<NodeList> nodeLists;
    BoxTree<Object> objects;
    PointTree controlPoints;
};

StoreySpatialIndex::StoreySpatialIndex() : trees_(std::make_unique<Trees>()) {}

// Defaulted here rather than in the header because unique_ptr can delete Trees only where the type
// is complete.
StoreySpatialIndex::~StoreySpatialIndex() = default;

// Starts from the empty box and grows it point by point: (1,2), (4,0), (3,5) give (1,0) to (4,5).
math::AABB2<float> StoreySpatialIndex::boundsOf(const math::Ring2<float>& ring) {
    math::AABB2<float> bounds;
    for (const math::Vector2<float>& p : ring) bounds.extend(p);
    return bounds;
}

// ---- Entries ----

void StoreySpatialIndex::insertNode(const math::AABB2<float>& box, Node* node) {
    // There is no check for an existing entry: inserting the same pair twice makes queries return
    // the node twice.
    trees_->nodes.insert(std::make_pair(toBox(box), node));
}
void StoreySpatialIndex::removeNode(const math::AABB2<float>& box, Node* node) {
    // A box other than the one inserted matches nothing, so the old entry stays and queries keep
    // returning its pointer, even after the node is deleted.
    trees_->nodes.remove(std::make_pair(toBox(box), node));
}
void StoreySpatialIndex::insertNodeList(const math::AABB2<float>& box, NodeList* nodeList) {
    trees_->nodeLists.insert(std::make_pair(toBox(box), nodeList));
}
void StoreySpatialIndex::removeNodeList(const math::AABB2<float>& box, NodeList* nodeList) {
    trees_->nodeLists.remove(std::make_pair(toBox(box), nodeList));
}
void StoreySpatialIndex::insertObject(const math::AABB2<float>& box, Object* object) {
    trees_->objects.insert(std::make_pair(toBox(box), object));
}
void StoreySpatialIndex::removeObject(const math::AABB2<float>& box, Object* object) {
    trees_->objects.remove(std::make_pair(toBox(box), object));
}
void StoreySpatialIndex::insertControlPoint(const math::Vector2<float>& position,
                                            ControlPoint* controlPoint) {
    trees_->controlPoints.insert(std::make_pair(Point(position.x, position.y), controlPoint));
}
void StoreySpatialIndex::removeControlPoint(const math::Vector2<float>& position,
                                            ControlPoint* controlPoint) {
    trees_->controlPoints.remove(std::make_pair(Point(position.x, position.y), controlPoint));
}

// ---- Queries ----

void StoreySpatialIndex::queryNodes(const math::AABB2<float>& box, std::vector<Node*>& out) const {
    // Reads the tree as it stands and does not consult pendingNodes, so stale entries must be
    // refreshed beforehand.
    queryBoxTree(trees_->nodes, box, out);
}

void StoreySpatialIndex::queryNodeLists(const math::AABB2<float>& box, std::vector<NodeList*>& out) const {
    queryBoxTree(trees_->nodeLists, box, out);
}

void StoreySpatialIndex::queryNodeListsCovering(const math::AABB2<float>& box,
                                                std::vector<NodeList*>& out) const {
    const BoxTree<NodeList>& tree = trees_->nodeLists;
    // An entry that covers the box also intersects it, so this search misses none and the corner
    // test only narrows it. For the box (2,2) to (3,3), an entry (0,0) to (2.5,5) is found but
    // dropped, since 2.5 < 3.
    for (auto it = tree.qbegin(bgi::intersects(toBox(box))); it != tree.qend(); ++it) {
        const Box& entry = it->first;
        if (bg::get<bg::min_corner, 0>(entry) <= box.min.x &&
            bg::get<bg::min_corner, 1>(entry) <= box.min.y &&
            bg::get<bg::max_corner, 0>(entry) >= box.max.x && bg::get<bg::max_corner, 1>(entry) >= box.max.y)
            out.push_back(it->second);
    }
}

void StoreySpatialIndex::queryObjects(const math::AABB2<float>& box, std::vector<Object*>& out) const {
    queryBoxTree(trees_->objects, box, out);
}

void StoreySpatialIndex::queryNodesMeetingRing(const math::Ring2<float>& ring,
                                               std::vector<Node*>& out) const {
    const auto model = toModelRing(ring);
    const BoxTree<Node>& tree = trees_->nodes;
    // The ring's bounds pick candidates cheaply, then the exact test drops those in its empty
    // corners. For the triangle (0,0), (4,0), (0,4), a node box (3,3) to (4,4) meets the bounds
    // but not the ring.
    for (auto it = tree.qbegin(bgi::intersects(toBox(boundsOf(ring)))); it != tree.qend(); ++it)
        if (bg::intersects(it->first, model)) out.push_back(it->second);
}

void StoreySpatialIndex::queryControlPoints(const math::AABB2<float>& box,
                                            std::vector<ControlPoint*>& out) const {
    const PointTree& tree = trees_->controlPoints;
    for (auto it = tree.qbegin(bgi::intersects(toBox(box))); it != tree.qend(); ++it)
        out.push_back(it->second);
}

void StoreySpatialIndex::queryControlPointsInCircle(const math::Vector2<float>& centre, float radius,
                                                    std::vector<ControlPoint*>& out) const {
    // The square around the circle is only the tree's first filter; its corners lie outside the
    // circle.
    const Box box(Point(centre.x - radius, centre.y - radius), Point(centre.x + radius, centre.y + radius));
    const PointTree& tree = trees_->controlPoints;
    for (auto it = tree.qbegin(bgi::intersects(box)); it != tree.qend(); ++it) {
        const float dx = bg::get<0>(it->first) - centre.x;
        const float dy = bg::get<1>(it->first) - centre.y;
        // Compares squares to avoid a root. With radius 5, an offset of (3,4) gives 25 < 25 and is
        // left out; radius 0 finds nothing, not even a point at the centre.
        if (dx * dx + dy * dy < radius * radius) out.push_back(it->second);
    }
}

void StoreySpatialIndex::queryControlPointsInRing(const math::Ring2<float>& ring,
                                                  std::vector<ControlPoint*>& out) const {
    const auto model = toModelRing(ring);
    const PointTree& tree = trees_->controlPoints;
    // covered_by accepts points on the boundary, which boost's within would reject.
    for (auto it = tree.qbegin(bgi::intersects(toBox(boundsOf(ring)))); it != tree.qend(); ++it)
        if (bg::covered_by(it->first, model)) out.push_back(it->second);
}

} // namespace arch
