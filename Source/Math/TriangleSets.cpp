#include "Math/TriangleSets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "Math/Quaternion.h"
#include "Platform/Logger.h"

namespace math {
namespace {

constexpr float kTiny = std::numeric_limits<float>::epsilon(); // 2^-23
constexpr float kAreaEpsilon = 1.0000001e-6f;

bool nearlyEqual(const Vector2<float>& a, const Vector2<float>& b, float tolerance) {
    return Vector2<float>::isEqual(a, b, tolerance);
}

// P lies on the edge from a to b: its projection falls strictly inside the edge and the
// angle between P − a and the edge is (nearly) zero.
bool liesOnEdge(const Vector2<float>& p, const Vector2<float>& a, const Vector2<float>& b) {
    if (nearlyEqual(a, p, kTiny) || nearlyEqual(b, p, kTiny)) return false;
    const float length = (b - a).length();
    const float projection = (p - a).dot(b - a) / length;
    return projection > kTiny && projection < length && projection / (p - a).length() > 0.9999999f;
}

// Swap-with-last removal: O(1), changes the order.
template <typename T> void removeAt(std::vector<T>& v, std::size_t i) {
    if (i + 1 != v.size()) v[i] = std::move(v.back());
    v.pop_back();
}

struct OutlineEdge {
    Vector2<float> from;
    Vector2<float> to;
    int uses;
};

// End points ordered by x, then y, so that an edge has one key whatever its direction.
std::pair<Vector2<float>, Vector2<float>> ordered(const Vector2<float>& a, const Vector2<float>& b) {
    if (a.x < b.x || (a.x == b.x && a.y < b.y)) return {a, b};
    return {b, a};
}

// Hashes of points compared with ==: -0 and +0 hash alike (they are equal), and a NaN,
// equal to nothing, may hash as it likes.
std::size_t hashOf(float value) {
    if (value == 0.0f) value = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::hash<std::uint32_t>()(bits);
}
std::size_t hashOf(const Vector2<float>& p) {
    return hashOf(p.x) * 31u + hashOf(p.y);
}

struct EdgeHash {
    std::size_t operator()(const std::pair<Vector2<float>, Vector2<float>>& e) const {
        return hashOf(e.first) * 961u + hashOf(e.second);
    }
};

// The edges in the order they first appear, with how many triangles use each; an index
// finds an edge again, so that large meshes take linear time.
std::vector<OutlineEdge> boundaryEdges(const std::vector<Triangle2<float>>& triangles) {
    std::vector<OutlineEdge> edges;
    std::unordered_map<std::pair<Vector2<float>, Vector2<float>>, std::size_t, EdgeHash> index;
    index.reserve(triangles.size() * 2);
    for (const Triangle2<float>& t : triangles) {
        const Vector2<float> corners[3] = {t.a, t.b, t.c};
        for (int k = 0; k < 3; ++k) {
            const auto edge = ordered(corners[k], corners[(k + 1) % 3]);
            const auto found = index.try_emplace(edge, edges.size());
            if (found.second)
                edges.push_back({edge.first, edge.second, 1});
            else
                ++edges[found.first->second].uses;
        }
    }
    // An edge shared by two triangles lies inside.
    for (std::size_t i = 0; i < edges.size();) {
        if (edges[i].uses != 1)
            removeAt(edges, i);
        else
            ++i;
    }
    return edges;
}

// Walks boundary edges from the first one until the chain closes. Returns false when no
// remaining edge continues the chain before it closes.
bool walkChain(std::vector<OutlineEdge>& edges, Ring2<float>& ring) {
    ring.push_back(edges.front().from);
    ring.push_back(edges.front().to);
    removeAt(edges, 0);
    for (;;) {
        const Vector2<float> last = ring.back();
        auto next = std::find_if(edges.begin(), edges.end(),
                                 [&](const OutlineEdge& e) { return e.from == last || e.to == last; });
        if (next == edges.end()) return false;
        ring.push_back(next->from == last ? next->to : next->from);
        removeAt(edges, static_cast<std::size_t>(next - edges.begin()));
        if (ring.front() == ring.back()) {
            ring.pop_back();
            return true;
        }
    }
}

bool equalWithin(const Vector3<float>& a, const Vector3<float>& b) {
    return Vector3<float>::isEqual(a, b, 1e-5f);
}

} // namespace

void splitTJunctions(std::vector<Triangle2<float>>& triangles, const Polygon<>& polygon) {
    // The outer ring's points, then each hole's points in front of what is there.
    std::vector<Vector2<float>> points(polygon.outer.begin(), polygon.outer.end());
    for (const Ring2<float>& hole : polygon.inners) points.insert(points.begin(), hole.begin(), hole.end());

    for (std::size_t i = 0; i < triangles.size(); ++i) {
        for (const Vector2<float>& p : points) {
            Triangle2<float> t = triangles[i];
            if (nearlyEqual(p, t.a, 1e-5f) || nearlyEqual(p, t.b, 1e-5f) || nearlyEqual(p, t.c, 1e-5f))
                continue;
            if (liesOnEdge(p, t.a, t.b)) {
                triangles.push_back({p, t.b, t.c});
                triangles[i].b = p;
            } else if (liesOnEdge(p, t.b, t.c)) {
                triangles.push_back({t.a, p, t.c});
                triangles[i].c = p;
            } else if (liesOnEdge(p, t.c, t.a)) {
                triangles.push_back({t.b, t.c, p});
                triangles[i].c = p;
            }
        }
    }
}

namespace {

// A triangle's corners in x, then y order: equal for the same corners in any order.
using SortedCorners = std::array<Vector2<float>, 3>;

SortedCorners sortedCorners(const Triangle2<float>& t) {
    SortedCorners corners{t.a, t.b, t.c};
    std::sort(corners.begin(), corners.end(), [](const Vector2<float>& p, const Vector2<float>& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    return corners;
}

struct SortedCornersHash {
    std::size_t operator()(const SortedCorners& c) const {
        return (hashOf(c[0]) * 961u + hashOf(c[1])) * 961u + hashOf(c[2]);
    }
};

} // namespace

// The result is that of the plain pass: each triangle in turn, from the first, compared
// with every later one; a copy is removed by moving the last triangle into its place,
// and the moved triangle is compared next. The positions of the triangles of each set of
// corners that has copies are indexed, so that each removal finds the next copy at once
// instead of scanning: large meshes take n log n time.
void removeDuplicateTriangles(std::vector<Triangle2<float>>& triangles) {
    std::unordered_map<SortedCorners, int, SortedCornersHash> classes;
    classes.reserve(triangles.size());
    std::vector<int> classOf(triangles.size());
    std::vector<int> members;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto found = classes.try_emplace(sortedCorners(triangles[i]), static_cast<int>(members.size()));
        if (found.second) members.push_back(0);
        classOf[i] = found.first->second;
        ++members[static_cast<std::size_t>(classOf[i])];
    }
    if (classes.size() == triangles.size()) return; // no copies: nothing moves
    // Positions of the triangles of each set of corners that has copies.
    std::vector<std::set<std::size_t>> positions(members.size());
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (members[static_cast<std::size_t>(classOf[i])] > 1)
            positions[static_cast<std::size_t>(classOf[i])].insert(i);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        std::set<std::size_t>& copies = positions[static_cast<std::size_t>(classOf[i])];
        for (auto next = copies.upper_bound(i); next != copies.end(); next = copies.upper_bound(i)) {
            const std::size_t at = *next;
            copies.erase(next);
            const std::size_t last = triangles.size() - 1;
            if (at != last) {
                triangles[at] = triangles[last];
                classOf[at] = classOf[last];
                std::set<std::size_t>& moved = positions[static_cast<std::size_t>(classOf[last])];
                if (moved.erase(last) != 0) moved.insert(at);
            }
            triangles.pop_back();
            classOf.pop_back();
        }
    }
}

bool outlineOfTriangles(const std::vector<Triangle2<float>>& triangles, MultiPolygon<>& outline) {
    if (triangles.empty()) return false;
    std::vector<OutlineEdge> edges = boundaryEdges(triangles);
    if (edges.empty()) {
        VMR_LOG_WARNING("outlineOfTriangles: the triangles have no boundary edge");
        return false;
    }
    Polygon<> polygon;
    polygon.outer.reserve(edges.size());
    if (!walkChain(edges, polygon.outer)) {
        VMR_LOG_WARNING("outlineOfTriangles: the boundary edges do not close");
        return false;
    }
    if (polygon.outer.signedArea() < -kAreaEpsilon) std::reverse(polygon.outer.begin(), polygon.outer.end());
    outline.push_back(std::move(polygon));
    return true;
}

void toMultiPolygon3(const MultiPolygon<>& polygons, MultiPolygon3& out, float z) {
    const auto lift = [z](const Ring2<float>& ring) {
        Ring3<float> r;
        r.reserve(ring.size());
        for (const Vector2<float>& p : ring) r.push_back({p.x, p.y, z});
        return r;
    };
    out.clear();
    out.reserve(polygons.size());
    for (const Polygon<>& p : polygons) {
        Polygon<Ring3<float>> lifted;
        lifted.outer = lift(p.outer);
        for (const Ring2<float>& hole : p.inners) lifted.inners.push_back(lift(hole));
        out.push_back(std::move(lifted));
    }
}

void outlineOfPlanarTriangles3(const std::vector<Vector3<float>>& points, MultiPolygon3& outline) {
    outline.clear();
    if (points.size() < 3) return;
    const Vector3<float> u = (points[1] - points[0]).normalized();
    const Vector3<float> v = (points[2] - points[1]).normalized();
    const Vector3<float> normal = u.cross(v).normalized();
    // Turns the plane's normal onto +z, so that the triangles lie flat at one height.
    const Quaternion<float> flatten = Quaternion<float>::fromDirection(normal);

    thread_local std::vector<Vector3<float>> scratch;
    scratch.assign(points.begin(), points.end());
    flatten.rotatePoints(scratch);
    const float z = scratch.front().z;

    std::vector<Triangle2<float>> triangles;
    triangles.reserve(scratch.size() / 3);
    for (std::size_t i = 0; i + 2 < scratch.size(); i += 3)
        triangles.push_back({scratch[i].xy(), scratch[i + 1].xy(), scratch[i + 2].xy()});
    removeDuplicateTriangles(triangles);
    MultiPolygon<> flat;
    outlineOfTriangles(triangles, flat);

    toMultiPolygon3(flat, outline, z);
    const Quaternion<float> back = flatten.inverse();
    for (Polygon<Ring3<float>>& p : outline) {
        back.rotatePoints(p.outer);
        for (Ring3<float>& hole : p.inners) back.rotatePoints(hole);
    }
}

void chainSegments(const std::vector<Segment3<float>>& segments, std::vector<Polyline3>& polylines) {
    std::vector<Segment3<float>> rest = segments;
    while (!rest.empty()) {
        Polyline3 line{rest.front().start, rest.front().end};
        removeAt(rest, 0);
        for (std::size_t i = 0; i < rest.size();) {
            const Segment3<float>& s = rest[i];
            if (equalWithin(s.start, line.back()))
                line.push_back(s.end);
            else if (equalWithin(s.end, line.back()))
                line.push_back(s.start);
            else if (equalWithin(s.start, line.front()))
                line.insert(line.begin(), s.end);
            else if (equalWithin(s.end, line.front()))
                line.insert(line.begin(), s.start);
            else {
                ++i;
                continue;
            }
            removeAt(rest, i);
            i = 0;
        }
        polylines.push_back(std::move(line));
    }
}

} // namespace math
