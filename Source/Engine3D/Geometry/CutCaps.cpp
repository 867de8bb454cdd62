#include "Engine3D/Geometry/CutCaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine3D/Geometry/VolumeCutting.h"
#include "Math/TriangleSets.h"

namespace engine3D {

namespace {

using Vec3 = math::Vector3<float>;
using Cap = math::Polygon<math::Ring3<float>>;
using Polyline = math::Polyline3;

constexpr float kCapTolerance = 0.001f;

// The normal of a ring from its first point and the first later pair that spans an area;
// (0, 0, 0) when none does.
Vec3 ringNormal(const std::vector<Vec3>& ring) {
    for (std::size_t k = 2; k < ring.size(); ++k) {
        const Vec3 c = (ring[k - 1] - ring[0]).cross(ring[k] - ring[0]);
        const float lengthSquared = c.lengthSquared();
        if (lengthSquared > 1.0000001e-6f) return c / std::sqrt(lengthSquared);
    }
    return {};
}

Cap capOf(const Polyline& line) {
    Cap cap;
    cap.outer.assign(line.begin(), line.end());
    return cap;
}

// Turns each cap of a plane to face against the normal on a cutting plane and along it on
// a protecting one, then appends its triangles.
void orientAndTessellate(const math::Plane<float>& plane, bool protecting, std::vector<Cap>& caps,
                         std::vector<Vec3>& out) {
    const Vec3 against = -plane.normal;
    for (Cap& cap : caps) {
        const bool facesAgainst = Vec3::isEqual(ringNormal(cap.outer), against, kCapTolerance);
        if (protecting == facesAgainst) reversePolygon(cap);
    }
    for (const Cap& cap : caps) tessellatePolygon(cap.outer, out);
}

// One end of one polyline: plane index, polyline index, 0 for its first point and 1 for
// its last; -1 everywhere for none.
struct LineEnd {
    int64_t plane = -1;
    int64_t line = -1;
    int64_t end = -1;

    bool operator==(const LineEnd& o) const { return plane == o.plane && line == o.line && end == o.end; }
};

// A reference end and the end found to meet it.
struct EndMatch {
    LineEnd reference;
    LineEnd match;

    bool operator==(const EndMatch& o) const { return reference == o.reference && match == o.match; }
};

// The polylines of every plane, and the caps made of them, while rings are being built.
class Chainer {
public:
    explicit Chainer(const CutPlaneSegments& planes)
        : mLines(planes.planes.size()), mCaps(planes.planes.size()) {
        for (std::size_t p = 0; p < mLines.size(); ++p) {
            math::chainSegments(planes.segments[p], mLines[p]);
            mRemaining += mLines[p].size();
            for (const Polyline& line : mLines[p]) mPoints += line.size();
        }
    }

    std::vector<std::vector<Cap>>& caps() { return mCaps; }

    void run() {
        while (mRemaining > 0) {
            if (!closeFirstOutline()) skipFirstOutline();
        }
    }

private:
    Polyline& line(const LineEnd& e) {
        return mLines[static_cast<std::size_t>(e.plane)][static_cast<std::size_t>(e.line)];
    }
    const Vec3& point(const LineEnd& e) { return e.end == 0 ? line(e).front() : line(e).back(); }

    // The first end, planes first, then polylines, then first point before last, that lies
    // within the tolerance of the reference end (which itself is skipped).
    bool findMatchingEnd(const LineEnd& reference, LineEnd& match) {
        const Vec3 target = point(reference);
        for (std::size_t p = 0; p < mLines.size(); ++p) {
            for (std::size_t l = 0; l < mLines[p].size(); ++l) {
                for (int64_t end = 0; end < 2; ++end) {
                    const LineEnd candidate{static_cast<int64_t>(p), static_cast<int64_t>(l), end};
                    if (candidate == reference) continue;
                    if (Vec3::isEqual(point(candidate), target, kCapTolerance)) {
                        match = candidate;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    int64_t firstPlaneWithLines() const {
        for (std::size_t p = 0; p < mLines.size(); ++p)
            if (!mLines[p].empty()) return static_cast<int64_t>(p);
        return -1;
    }

    void removeLine(std::size_t plane, std::size_t index) {
        mLines[plane].erase(mLines[plane].begin() + static_cast<std::ptrdiff_t>(index));
        --mRemaining;
    }

    // Tries to close the first polyline of the first plane that has one, on its own or
    // through a partner plane. False when it cannot be closed.
    bool closeFirstOutline() {
        const int64_t p = firstPlaneWithLines();
        EndMatch a{{p, 0, 1}, {}};
        if (!findMatchingEnd(a.reference, a.match)) return false;
        if (a.match.plane == p) {
            if (a.match.line != 0) return false; // runs into another outline of its own plane
            // Closed on itself: the last point repeats the first.
            Polyline& closed = line(a.reference);
            closed.pop_back();
            mCaps[static_cast<std::size_t>(p)].push_back(capOf(closed));
            removeLine(static_cast<std::size_t>(p), 0);
            return true;
        }
        const int64_t q = a.match.plane;
        // Follow the outlines from the partner plane on, end to end, until one of plane q
        // leads back to plane p.
        EndMatch b = a;
        for (std::size_t steps = 1;; ++steps) {
            if (steps > mPoints) return false;
            EndMatch next{{b.match.plane, b.match.line, 1 - b.match.end}, {}};
            if (!findMatchingEnd(next.reference, next.match)) return false;
            if (next == a || next.reference.plane == next.match.plane) return false;
            b = next;
            if (b.match.plane == p && b.reference.plane == q) break;
        }
        mend(a.reference, b.match);
        mend(b.reference, a.match);
        return true;
    }

    // Joins two polylines of one plane at the given ends, the first running into its end
    // and the second out of its end; one polyline on its own becomes a cap.
    void mend(const LineEnd& first, const LineEnd& second) {
        const std::size_t plane = static_cast<std::size_t>(first.plane);
        if (first.line == second.line) {
            mCaps[plane].push_back(capOf(line(first)));
            removeLine(plane, static_cast<std::size_t>(first.line));
            return;
        }
        Polyline& head = line(first);
        Polyline& tail = line(second);
        if (first.end != 1) std::reverse(head.begin(), head.end());
        if (second.end != 0) std::reverse(tail.begin(), tail.end());
        head.insert(head.end(), tail.begin(), tail.end());
        removeLine(plane, static_cast<std::size_t>(second.line));
    }

    // An outline that cannot be closed gets no cap; the others still do.
    void skipFirstOutline() { removeLine(static_cast<std::size_t>(firstPlaneWithLines()), 0); }

    std::vector<std::vector<Polyline>> mLines;
    std::vector<std::vector<Cap>> mCaps;
    std::size_t mRemaining = 0;
    std::size_t mPoints = 0;
};

// True when both points lie within the tolerance of one of the planes other than `own`.
bool onOtherPlane(const CutPlaneSegments& planes, std::size_t own, const Vec3& a, const Vec3& b) {
    for (std::size_t k = 0; k < planes.planes.size(); ++k) {
        if (k == own) continue;
        const math::Plane<float>& plane = planes.planes[k];
        if (std::fabs(plane.signedDistance(a)) <= kCapTolerance &&
            std::fabs(plane.signedDistance(b)) <= kCapTolerance)
            return true;
    }
    return false;
}

// Joins `d` into `a` when an end of each lies on one other plane; false when none does.
bool joinAlongEdge(const CutPlaneSegments& planes, std::size_t own, Polyline& a, Polyline& d) {
    if (onOtherPlane(planes, own, a.back(), d.front())) {
        a.insert(a.end(), d.begin(), d.end());
    } else if (onOtherPlane(planes, own, a.front(), d.back())) {
        a.insert(a.begin(), d.begin(), d.end());
    } else if (onOtherPlane(planes, own, a.back(), d.back())) {
        a.insert(a.end(), d.rbegin(), d.rend());
    } else if (onOtherPlane(planes, own, a.front(), d.front())) {
        a.insert(a.begin(), d.rbegin(), d.rend());
    } else {
        return false;
    }
    return true;
}

} // namespace

void groupSegmentsByPlane(const std::vector<math::ConvexVolume>& cutting,
                          const std::vector<math::ConvexVolume>& protecting,
                          const math::CutSegmentLists& lists, CutPlaneSegments& out) {
    out = CutPlaneSegments{};
    const std::size_t protectingCount = protecting.size();
    const std::size_t volumeCount = std::min(lists.size(), protectingCount + cutting.size());
    for (std::size_t i = 0; i < volumeCount; ++i) {
        const bool isProtecting = i < protectingCount;
        const math::ConvexVolume& volume = isProtecting ? protecting[i] : cutting[i - protectingCount];
        const std::size_t planeCount = std::min(volume.size(), lists[i].size());
        for (std::size_t j = 0; j < planeCount; ++j) {
            const std::vector<math::Segment3<float>>& segments = lists[i][j];
            if (segments.empty()) continue;
            std::size_t k = 0;
            while (k < out.planes.size() &&
                   !(out.planes[k] == volume[j] && out.protecting[k] == isProtecting))
                ++k;
            if (k == out.planes.size()) {
                out.planes.push_back(volume[j]);
                out.protecting.push_back(isProtecting);
                out.segments.emplace_back();
            }
            out.segments[k].insert(out.segments[k].end(), segments.begin(), segments.end());
        }
    }
}

void buildCapsByChaining(const CutPlaneSegments& planes, std::vector<Vec3>& out) {
    Chainer chainer(planes);
    chainer.run();
    for (std::size_t p = 0; p < planes.planes.size(); ++p)
        orientAndTessellate(planes.planes[p], planes.protecting[p], chainer.caps()[p], out);
}

void buildCapsAlongEdges(const CutPlaneSegments& planes, std::vector<Vec3>& out) {
    for (std::size_t i = 0; i < planes.planes.size(); ++i) {
        std::vector<Polyline> lines;
        math::chainSegments(planes.segments[i], lines);
        std::vector<Cap> caps;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            // After a join the same index holds the next polyline and is examined in turn.
            for (std::size_t k = j + 1; k < lines.size();) {
                if (joinAlongEdge(planes, i, lines[j], lines[k]))
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
                else
                    ++k;
            }
            caps.push_back(capOf(lines[j]));
        }
        orientAndTessellate(planes.planes[i], planes.protecting[i], caps, out);
    }
}

void reversePolygon(math::Polygon<math::Ring3<float>>& polygon) {
    std::reverse(polygon.outer.begin(), polygon.outer.end());
    for (math::Ring3<float>& ring : polygon.inners) std::reverse(ring.begin(), ring.end());
}

} // namespace engine3D
