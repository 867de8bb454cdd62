#pragma once
// Cutting triangles by convex volumes: the boolean subtraction that gives walls, slabs,
// floors and objects their openings. A triangle that crosses a volume's boundary is split
// at the plane it crosses; what lies inside a cutting volume is removed, what lies inside
// a protecting volume stays even where a cutting volume covers it. Along the way the cut
// can record, per volume and plane, the edges along which removed pieces met that plane,
// so that the hole can be closed by cap polygons afterwards.
//
// Conventions: a ConvexVolume's planes have their positive side outside (a volume with no
// planes is all of space); volumes are numbered protecting first (0 .. P-1), then cutting
// (P .. P+C-1), and segment lists and edge tags use that numbering; distances within 1e-5
// of a plane count as on it; pieces keep the winding of their triangle.
//
// The decisions live in one template, TriangleClipper, shared by the cut of bare position
// lists (clipTriangles) and the engine's cut of vertex records, so that the model and the
// engine cut alike. No state between calls; thread-safe. Nothing throws beyond allocation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Plane.h"
#include "Math/Segment3.h"
#include "Math/Vector3.h"
#include "Math/VolumeClipping.h"

namespace math {

// Per volume (protecting first), per plane of that volume: the recorded cut edges.
using CutSegmentLists = std::vector<std::vector<std::vector<Segment3<float>>>>;

// For each edge k of a triangle (from corner k to corner (k+1) mod 3): the volume and plane
// it was cut along, or -1 for both when it is not a cut edge.
struct CutEdgeTags {
    int64_t volume[3] = {-1, -1, -1};
    int64_t plane[3] = {-1, -1, -1};
};

constexpr float kCutTolerance = 1e-5f;

// The one interpolation of the cut, used for positions and every other attribute alike:
// a + (b - a)·s. One function, so that every caller rounds the same way.
inline float cutInterpolate(float a, float b, float s) {
    return a + (b - a) * s;
}

// True when some volume of either list has at least one plane.
bool hasAnyPlane(const std::vector<ConvexVolume>& cutting, const std::vector<ConvexVolume>& protecting);

// Sizes `lists` to one entry per volume (protecting first), each with at least one list
// per plane of its volume, and empties every list.
void prepareCutSegmentLists(const std::vector<ConvexVolume>& cutting,
                            const std::vector<ConvexVolume>& protecting, CutSegmentLists& lists);

// Replaces every list by its segments clipped against both volume lists
// (clipSegmentsByVolumes with the cutting volumes hiding and the protecting ones keeping),
// so that only the parts of cut edges that border what remains are left.
void clipCutSegmentLists(const std::vector<ConvexVolume>& cutting,
                         const std::vector<ConvexVolume>& protecting, CutSegmentLists& lists);

// Replaces `out` with the surviving pieces of the triangles in `positions` (every three
// consecutive points one triangle; a trailing incomplete triangle is ignored), in source
// order, each triangle's pieces in the order the cut settles them. When neither list holds
// a plane, `out` becomes a copy of `positions`. With `segments`, the lists are prepared
// (prepareCutSegmentLists), filled with the cut edges of removed pieces and clipped
// (clipCutSegmentLists).
void clipTriangles(const std::vector<Vector3<float>>& positions, const std::vector<ConvexVolume>& cutting,
                   const std::vector<ConvexVolume>& protecting, std::vector<Vector3<float>>& out,
                   CutSegmentLists* segments = nullptr);

// The cut of one triangle, on any vertex type. `Vertices` supplies
//   position(v)        -> the vertex's position (Vector3<float>, by value or reference),
//   between(a, b, s)   -> the vertex a + (b - a)·s, every attribute through cutInterpolate,
//   keep(a, b, c)      -> takes a surviving piece.
// One clipper serves any number of triangles; it is not re-entrant.
template <typename Vertex, typename Vertices> class TriangleClipper {
public:
    TriangleClipper(const std::vector<ConvexVolume>& cutting, const std::vector<ConvexVolume>& protecting,
                    Vertices& vertices, CutSegmentLists* segments)
        : mCutting(cutting), mProtecting(protecting), mVertices(vertices), mSegments(segments) {}

    // Cuts the triangle (a, b, c) from volume `volume`, plane `plane` on, its edges tagged
    // by `tags`. Surviving pieces go to keep() in the order a recursive cut would settle
    // them: a piece's own pieces before the next piece (T0's before T1's before T2's).
    // Returns true when the triangle was kept whole.
    bool clip(const Vertex& a, const Vertex& b, const Vertex& c, std::size_t volume = 0,
              std::size_t plane = 0, const CutEdgeTags& tags = CutEdgeTags{}) {
        mPending.clear();
        mPending.push_back(Piece{{a, b, c}, volume, plane, tags});
        bool first = true;
        bool keptWhole = false;
        while (!mPending.empty()) {
            Piece piece = mPending.back();
            mPending.pop_back();
            const Outcome outcome = settle(piece);
            if (first) keptWhole = outcome == eKept;
            first = false;
        }
        return keptWhole;
    }

private:
    struct Piece {
        Vertex v[3];
        std::size_t volume;
        std::size_t plane;
        CutEdgeTags tags;
    };
    enum Outcome { eKept, eDropped, eSplit };
    // What the planes of one volume say about a piece: wholly outside, inside (kept by a
    // protecting volume, dropped by a cutting one), or to be split at `plane`, where its
    // distances are `w` and `d` of them count (see the classifiers).
    struct Verdict {
        enum Kind { eOutside, eInside, eSplitAt } kind = eInside;
        std::size_t plane = 0;
        float w[3] = {0, 0, 0};
        int d = 0;
    };

    void distances(const Plane<float>& plane, const Piece& piece, float w[3]) const {
        for (int k = 0; k < 3; ++k) w[k] = plane.signedDistance(mVertices.position(piece.v[k]));
    }
    static int countAtLeast(const float w[3], float limit) {
        return (w[0] >= limit) + (w[1] >= limit) + (w[2] >= limit);
    }

    // Protecting volume: outside as soon as one plane has all three corners strictly
    // outside; otherwise the first plane with a corner strictly outside decides, by how
    // many corners are not strictly inside it (d): 3 means touching from outside.
    Verdict classifyProtecting(const Piece& piece, const ConvexVolume& planes) const {
        Verdict verdict;
        bool recorded = false;
        for (std::size_t j = piece.plane; j < planes.size(); ++j) {
            float w[3];
            distances(planes[j], piece, w);
            const int strictlyOutside = countAtLeast(w, kCutTolerance);
            if (strictlyOutside == 3) return {Verdict::eOutside};
            if (!recorded && strictlyOutside > 0) {
                recorded = true;
                verdict = {Verdict::eSplitAt, j, {w[0], w[1], w[2]}, countAtLeast(w, -kCutTolerance)};
            }
        }
        if (!recorded) return {Verdict::eInside};
        if (verdict.d == 3) return {Verdict::eOutside};
        return verdict;
    }

    // Cutting volume: outside as soon as one plane has no corner strictly inside;
    // otherwise the first plane with a corner strictly outside (d > 0) decides. Corners
    // that only reach a plane (d = 0) leave the piece inside.
    Verdict classifyCutting(const Piece& piece, const ConvexVolume& planes) const {
        Verdict verdict;
        bool recorded = false;
        for (std::size_t j = piece.plane; j < planes.size(); ++j) {
            float w[3];
            distances(planes[j], piece, w);
            const int notInside = countAtLeast(w, -kCutTolerance);
            if (notInside == 3) return {Verdict::eOutside};
            if (notInside > 0 && (!recorded || verdict.d == 0)) {
                recorded = true;
                verdict = {Verdict::eSplitAt, j, {w[0], w[1], w[2]}, countAtLeast(w, kCutTolerance)};
            }
        }
        if (!recorded || verdict.d == 0) return {Verdict::eInside};
        return verdict;
    }

    // Walks the piece through the volumes from where it stands until it is kept, dropped
    // or split.
    Outcome settle(Piece& piece) {
        const std::size_t protectingCount = mProtecting.size();
        const std::size_t volumeCount = protectingCount + mCutting.size();
        for (;;) {
            if (piece.volume >= volumeCount) {
                mVertices.keep(piece.v[0], piece.v[1], piece.v[2]);
                return eKept;
            }
            const bool protecting = piece.volume < protectingCount;
            const Verdict verdict = protecting
                                        ? classifyProtecting(piece, mProtecting[piece.volume])
                                        : classifyCutting(piece, mCutting[piece.volume - protectingCount]);
            switch (verdict.kind) {
            case Verdict::eOutside:
                ++piece.volume;
                piece.plane = 0;
                break;
            case Verdict::eInside:
                if (protecting) {
                    mVertices.keep(piece.v[0], piece.v[1], piece.v[2]);
                    return eKept;
                }
                recordCutEdges(piece);
                return eDropped;
            case Verdict::eSplitAt:
                if (split(piece, verdict)) return eSplit;
                break; // too thin to split: the piece moved on whole
            }
        }
    }

    // Splits the piece at the verdict's plane into T0 (the lone corner's part) and T1, T2
    // (the other part, divided along X_l–V_m), queued so that T0 is settled first. Returns
    // false, having moved the piece on whole, when the lone corner is less than the
    // tolerance farther from the plane than another corner: a split there would divide by
    // almost nothing. The piece then goes on as lying on the side of its two other
    // corners: inside to the volume's next plane, outside to the next volume. (Dropping
    // it instead would punch holes into faces beside openings flush with their corners.)
    bool split(Piece& piece, const Verdict& verdict) {
        const float* w = verdict.w;
        const int d = verdict.d;
        int i = 0;
        for (int k = 1; k < 3; ++k)
            if (d == 1 ? w[k] >= w[i] : w[k] <= w[i]) i = k; // ties go to the later corner
        const int l = (i + 1) % 3;
        const int m = (i + 2) % 3;
        const float h = w[i];
        const bool tooThin = d == 1 ? (h - w[l] < kCutTolerance || h - w[m] < kCutTolerance)
                                    : (h - w[l] > -kCutTolerance || h - w[m] > -kCutTolerance);
        const std::size_t volume = piece.volume;
        const std::size_t plane = verdict.plane;
        if (tooThin) {
            if (d == 1) {
                piece.plane = plane + 1;
            } else {
                ++piece.volume;
                piece.plane = 0;
            }
            return false;
        }

        const Vertex xl = mVertices.between(piece.v[i], piece.v[l], h / (h - w[l]));
        const Vertex xm = mVertices.between(piece.v[i], piece.v[m], h / (h - w[m]));
        const CutEdgeTags& in = piece.tags;
        const int64_t cutVolume = static_cast<int64_t>(volume);
        const int64_t cutPlane = static_cast<int64_t>(plane);
        // With d = 2 the lone corner is the inside one: T0 goes on to the next plane and
        // T1, T2 meet this plane again (found outside, they move to the next volume); with
        // d = 1 the other way round.
        const std::size_t t0Plane = d == 2 ? plane + 1 : plane;
        const std::size_t restPlane = d == 2 ? plane : plane + 1;

        Piece t0 = piece, t1 = piece, t2 = piece;
        // Each piece lists its corners in the cyclic order of the triangle (slots i, l, m).
        t0.v[l] = xl;
        t0.v[m] = xm;
        t1.v[i] = xl;
        t2.v[i] = xl;
        t2.v[l] = piece.v[m];
        t2.v[m] = xm;
        setTag(t0.tags, i, in.volume[i], in.plane[i]);
        setTag(t0.tags, l, cutVolume, cutPlane);
        setTag(t0.tags, m, in.volume[m], in.plane[m]);
        setTag(t1.tags, i, in.volume[i], in.plane[i]);
        setTag(t1.tags, l, in.volume[l], in.plane[l]);
        setTag(t1.tags, m, -1, -1);
        setTag(t2.tags, i, -1, -1);
        setTag(t2.tags, l, in.volume[m], in.plane[m]);
        setTag(t2.tags, m, cutVolume, cutPlane);
        t0.volume = t1.volume = t2.volume = volume;
        t0.plane = t0Plane;
        t1.plane = t2.plane = restPlane;
        mPending.push_back(t2);
        mPending.push_back(t1);
        mPending.push_back(t0);
        return true;
    }

    static void setTag(CutEdgeTags& tags, int edge, int64_t volume, int64_t plane) {
        tags.volume[edge] = volume;
        tags.plane[edge] = plane;
    }

    // A dropped piece hands each of its cut edges to the list of its volume and plane.
    void recordCutEdges(const Piece& piece) {
        if (!mSegments) return;
        for (int k = 0; k < 3; ++k) {
            const int64_t volume = piece.tags.volume[k];
            const int64_t plane = piece.tags.plane[k];
            if (volume < 0 || plane < 0) continue;
            // Tags handed in by a caller may name lists that were never prepared.
            if (static_cast<std::size_t>(volume) >= mSegments->size()) continue;
            auto& perPlane = (*mSegments)[static_cast<std::size_t>(volume)];
            if (static_cast<std::size_t>(plane) >= perPlane.size()) continue;
            perPlane[static_cast<std::size_t>(plane)].push_back(
                {mVertices.position(piece.v[k]), mVertices.position(piece.v[(k + 1) % 3])});
        }
    }

    const std::vector<ConvexVolume>& mCutting;
    const std::vector<ConvexVolume>& mProtecting;
    Vertices& mVertices;
    CutSegmentLists* mSegments;
    // Pieces still to settle, the next one last.
    std::vector<Piece> mPending;
};

} // namespace math
