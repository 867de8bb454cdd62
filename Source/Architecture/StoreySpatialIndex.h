#pragma once
// Internal to the storey's .cpp files (it pulls in boost.geometry.index): the four
// r-trees of a storey and their pending sets. Quadratic split, 16 entries per tree node
// at most, 4 at least. Owned by the storey. Main thread only.

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <set>
#include <utility>

#include "Math/AABB2.h"
#include "Math/AABB3.h"
#include "Math/Ring2.h"

namespace arch {

class ControlPoint;
class Node;
class NodeList;
class Object;

class StoreySpatialIndex {
public:
    using Point = boost::geometry::model::point<float, 2, boost::geometry::cs::cartesian>;
    using Box = boost::geometry::model::box<Point>;
    using Parameters = boost::geometry::index::quadratic<16, 4>;
    template <typename E> using BoxTree = boost::geometry::index::rtree<std::pair<Box, E*>, Parameters>;

    static Box toBox(const math::AABB2<float>& box) {
        return Box(Point(box.min.x, box.min.y), Point(box.max.x, box.max.y));
    }
    // The x-y extent of a 3D box.
    static Box toBox(const math::AABB3<float>& box) {
        return Box(Point(box.min.x, box.min.y), Point(box.max.x, box.max.y));
    }
    // (min x, min y, max x, max y) of the points; the inverted empty box for none.
    static math::AABB2<float> boundsOf(const math::Ring2<float>& ring) {
        math::AABB2<float> bounds;
        for (const math::Vector2<float>& p : ring) bounds.extend(p);
        return bounds;
    }

    BoxTree<Node> nodes;
    std::set<Node*> pendingNodes;
    BoxTree<NodeList> nodeLists;
    std::set<NodeList*> pendingNodeLists;
    boost::geometry::index::rtree<std::pair<Point, ControlPoint*>, Parameters> controlPoints;
    std::set<ControlPoint*> pendingControlPoints;
    BoxTree<Object> objects;
    std::set<Object*> pendingObjects;
};

} // namespace arch
