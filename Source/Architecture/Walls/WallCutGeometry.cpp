// The lines that the plan's horizontal cut draws for a wall piece: the six edges of its
// footprint, one group per face, so that the drawing can show or leave out each face.
// Where slabs of neighbouring walls lie side by side (a floor slab running on under a
// row of walls), the long faces of a topmost slab piece lose what the neighbouring slabs
// cover, so that the plan shows no line between slabs that form one surface.

#include <algorithm>

#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"
#include "Math/AABB2.h"
#include "Math/MultiPolygon.h"
#include "Math/PolygonBooleans.h"
#include "Math/PolygonPredicates.h"
#include "Utilities/Profiler.h"

namespace arch {

namespace {

// A neighbour's edge matches a face when both ends agree within this, in either order.
constexpr float kEdgeMatch = 0.01f;
constexpr float kFlatArea = 1.0000001e-6f;

bool near(const math::Vector2<float>& a, const math::Vector2<float>& b) {
    return math::Vector2<float>::isEqual(a, b, kEdgeMatch);
}

// Whether the first line of `face` runs along an edge of the ring, either way.
bool matchesAnEdge(const math::MultiLineString2<float>& face, const math::Ring2<float>& ring) {
    if (face.empty() || face.front().size() < 2) return false;
    const math::Vector2<float>& a = face.front()[0];
    const math::Vector2<float>& b = face.front()[1];
    const std::size_t n = ring.size();
    for (std::size_t i = 1; i <= n; ++i) {
        const math::Vector2<float>& p = ring[i - 1];
        const math::Vector2<float>& q = ring[i % n];
        if ((near(a, p) && near(b, q)) || (near(a, q) && near(b, p))) return true;
    }
    return false;
}

// Whether a neighbour's footprint can take part in a union: counter-clockwise, not flat,
// not crossing itself.
bool isSoundRing(const math::Ring2<float>& ring) {
    return ring.signedArea() > kFlatArea && !math::isSelfIntersecting(ring, kLengthTolerance);
}

} // namespace

std::uint64_t& Wall::cutGeometryRunCount() {
    thread_local std::uint64_t count = 0;
    return count;
}

std::vector<math::MultiLineString2<float>> Wall::cutGeometryBinding() {
    const utilities::Profiler::Scope scope("Wall::cutGeometryBinding");
    ++bindingRunCount();
    ++cutGeometryRunCount();
    const math::Ring2<float>& ring = geometry().outer;
    std::vector<math::MultiLineString2<float>> faces(6);
    const std::size_t n = ring.size();
    if (n == 6) {
        for (std::size_t i = 0; i < 6; ++i) faces[i].push_back({ring[i], ring[(i + 1) % n]});
    }
    if (n == 6 && isSlab() && isTopWallSlab()) trimSlabFaces(faces);
    return faces;
}

void Wall::trimSlabFaces(std::vector<math::MultiLineString2<float>>& faces) {
    Storey* home = storey();
    if (home == nullptr) return;
    math::MultiLineString2<float>& right = faces[eWallSideRight];
    math::MultiLineString2<float>& left = faces[eWallSideLeft];
    const math::Ring2<float> ring = geometry().outer;
    const float bottom = altitude();
    const float top = bottom + height();

    // The visible bottom slabs of the path segments around the footprint that share
    // some height with this piece; a face lying exactly on one of their edges goes.
    math::AABB2<float> box;
    for (const math::Vector2<float>& p : ring) box.extend(p);
    WallScratch<Node*> nodes;
    home->queryNodes(box, *nodes);
    WallScratch<Wall*> neighbours;
    for (Node* node : *nodes) {
        Wall* slab = node->bottomSlabWallToNextNode();
        if (slab == nullptr || slab == this || !slab->isVisible()) continue;
        const float slabBottom = slab->altitude();
        if (std::min(top, slabBottom + slab->height()) - std::max(bottom, slabBottom) <= 0.0f) continue;
        if (std::find(neighbours->begin(), neighbours->end(), slab) != neighbours->end()) continue;
        neighbours->push_back(slab);
        const math::Ring2<float>& edges = slab->geometry().outer;
        if (!right.empty() && matchesAnEdge(right, edges)) right.clear();
        if (!left.empty() && matchesAnEdge(left, edges)) left.clear();
        if (right.empty() && left.empty()) return;
    }
    if (neighbours->empty()) return;

    // What remains of the long faces outside the neighbouring slabs.
    math::MultiPolygon<> covered;
    for (Wall* slab : *neighbours) {
        const math::Ring2<float>& other = slab->geometry().outer;
        if (!isSoundRing(other) || !math::intersects(other, ring)) continue;
        math::MultiPolygon<> grown;
        if (math::union_(covered, other, grown)) covered = std::move(grown);
    }
    if (covered.empty()) return;
    for (math::MultiLineString2<float>* face : {&right, &left}) {
        if (face->empty()) continue;
        math::MultiLineString2<float> outside;
        if (math::difference(*face, covered, outside)) *face = std::move(outside);
    }
}

} // namespace arch
