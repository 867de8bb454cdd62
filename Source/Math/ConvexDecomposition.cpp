// convexDecomposition, declared in TriangleSets.h; kept apart because it needs
// boost.geometry for its diagonal test.

#include <algorithm>
#include <limits>

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/touches.hpp>

#include "Math/TriangleSets.h"
#include "Math/Triangulation.h"

namespace bg = boost::geometry;

namespace math {
namespace {

constexpr float kAreaEpsilon = 1.0000001e-6f;

class Decomposer {
public:
    explicit Decomposer(std::vector<Ring2<float>>& out) : out_(out) {}

    void run(const Ring2<float>& ring) {
        const std::size_t n = ring.size();
        if (n < 2) return;
        const int orientation = ring.signedArea() > kAreaEpsilon ? 1 : -1;
        const std::size_t reflex = firstReflexVertex(ring, orientation);
        if (reflex == n) {
            out_.push_back(ring);
            return;
        }
        const std::size_t partner = choosePartner(ring, reflex);
        if (partner == n) {
            appendTriangles(ring, orientation);
            return;
        }
        const std::size_t i = std::min(reflex, partner);
        const std::size_t j = std::max(reflex, partner);
        Ring2<float> first(ring.begin(), ring.begin() + i + 1);
        first.insert(first.end(), ring.begin() + j, ring.end());
        const Ring2<float> second(ring.begin() + i, ring.begin() + j + 1);
        run(first);
        run(second);
    }

private:
    // Vertices are visited from the last one, then from the first on; a zero turn counts
    // as positive. Returns n when every turn has the ring's orientation (convex).
    static std::size_t firstReflexVertex(const Ring2<float>& ring, int orientation) {
        const std::size_t n = ring.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t v = (k + n - 1) % n;
            const Vector2<float>& pred = ring[(v + n - 1) % n];
            const Vector2<float>& succ = ring[(v + 1) % n];
            const float turn = (ring[v] - pred).cross(succ - ring[v]);
            if ((turn >= 0 ? 1 : -1) != orientation) return v;
        }
        return n;
    }

    // The farthest vertex whose diagonal to the reflex vertex meets the outline only at its
    // two ends and runs inside the ring; the first in index order among equal distances.
    // Neighbours of the reflex vertex are never taken (that diagonal is an edge, and a cut
    // along it would not shrink the ring). Returns n when none is acceptable.
    std::size_t choosePartner(const Ring2<float>& ring, std::size_t reflex) {
        const std::size_t n = ring.size();
        const bg_detail::Line outline = bg_detail::toClosedRing(ring);
        float best = -std::numeric_limits<float>::max();
        std::size_t partner = n;
        for (std::size_t v = 0; v < n; ++v) {
            if (v == reflex || v == (reflex + 1) % n || reflex == (v + 1) % n) continue;
            const float distance = (ring[v] - ring[reflex]).lengthSquared();
            if (!(distance > best)) continue;
            const bg_detail::Line diagonal{ring[v], ring[reflex]};
            bool acceptable = false;
            try {
                acceptable = bg::disjoint(outline, diagonal) || bg::touches(diagonal, outline);
            } catch (...) {
                // An undecidable diagonal is not used; the call logs once at the end.
                failed = true;
                continue;
            }
            // A diagonal that meets the outline only at its ends lies wholly inside or wholly
            // outside the ring; one across a notch outside it would make pieces outside the ring.
            if (acceptable && ring.containsEvenOdd((ring[v] + ring[reflex]) * 0.5f)) {
                best = distance;
                partner = v;
            }
        }
        return partner;
    }

    // Fallback for rings without a usable diagonal: their triangles, as rings in the
    // ring's orientation.
    void appendTriangles(const Ring2<float>& ring, int orientation) {
        Polygon<> polygon;
        polygon.outer = ring;
        std::vector<Triangle2<float>> triangles;
        triangulatePolygons(polygon, triangles);
        for (const Triangle2<float>& t : triangles) {
            Ring2<float> r{t.a, t.b, t.c};
            if ((r.signedArea() > 0 ? 1 : -1) != orientation) std::reverse(r.begin(), r.end());
            out_.push_back(std::move(r));
        }
    }

    std::vector<Ring2<float>>& out_;

public:
    bool failed = false;
};

} // namespace

void convexDecomposition(const Ring2<float>& ring, std::vector<Ring2<float>>& rings) {
    Decomposer decomposer(rings);
    decomposer.run(ring);
    if (decomposer.failed)
        VMR_LOG_WARNING("convexDecomposition: boost.geometry failed on a diagonal of a ring of %zu points",
                        ring.size());
}

} // namespace math
