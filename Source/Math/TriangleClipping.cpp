/*
 * Clips a list of triangles, three positions each, against cutting and protecting volumes, and can
 * also collect the segments along the cuts. The segment lists are emptied first, filled while the
 * triangles pass through the clipper, and finally clipped by the same volumes. They are grouped by
 * volume, protecting ones first, and then by plane.
 */
#include "Math/TriangleClipping.h"

namespace math {
namespace {

// Bare positions: the vertex is its position.
class PositionVertices {
public:
    explicit PositionVertices(std::vector<Vector3<float>>& out) : mOut(out) {}

    static const Vector3<float>& position(const Vector3<float>& v) { return v; }
    static Vector3<float> between(const Vector3<float>& a, const Vector3<float>& b, float s) {
        return {cutInterpolate(a.x, b.x, s), cutInterpolate(a.y, b.y, s), cutInterpolate(a.z, b.z, s)};
    }
    void keep(const Vector3<float>& a, const Vector3<float>& b, const Vector3<float>& c) {
        mOut.push_back(a);
        mOut.push_back(b);
        mOut.push_back(c);
    }

private:
    // Not owned: the vector must outlive this object.
    std::vector<Vector3<float>>& mOut;
};

} // namespace

// Volumes without planes do not count, so a list of empty volumes is treated like no volumes.
bool hasAnyPlane(const std::vector<ConvexVolume>& cutting, const std::vector<ConvexVolume>& protecting) {
    for (const ConvexVolume& v : protecting)
        if (!v.empty()) return true;
    for (const ConvexVolume& v : cutting)
        if (!v.empty()) return true;
    return false;
}

void prepareCutSegmentLists(const std::vector<ConvexVolume>& cutting,
                            const std::vector<ConvexVolume>& protecting, CutSegmentLists& lists) {
    const std::size_t protectingCount = protecting.size();
    lists.resize(protectingCount + cutting.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // With 2 protecting volumes, index 3 is cutting[1].
        const ConvexVolume& volume = i < protectingCount ? protecting[i] : cutting[i - protectingCount];
        // Only grows, so that the lists' memory can be reused; surplus lists are emptied below.
        if (lists[i].size() < volume.size()) lists[i].resize(volume.size());
        for (std::vector<Segment3<float>>& list : lists[i]) list.clear();
    }
}

void clipCutSegmentLists(const std::vector<ConvexVolume>& cutting,
                         const std::vector<ConvexVolume>& protecting, CutSegmentLists& lists) {
    // Kept per thread to reuse its memory; the result is built here because the list is still
    // being read.
    thread_local std::vector<Segment3<float>> scratch;
    for (auto& perPlane : lists) {
        for (std::vector<Segment3<float>>& list : perPlane) {
            if (list.empty()) continue;
            scratch.clear();
            clipSegmentsByVolumes(list, cutting, protecting, scratch);
            list.assign(scratch.begin(), scratch.end());
        }
    }
}

void clipTriangles(const std::vector<Vector3<float>>& positions, const std::vector<ConvexVolume>& cutting,
                   const std::vector<ConvexVolume>& protecting, std::vector<Vector3<float>>& out,
                   CutSegmentLists* segments) {
    // Comes before the early return, so old segments are cleared even when nothing is clipped.
    if (segments) prepareCutSegmentLists(cutting, protecting, *segments);
    if (!hasAnyPlane(cutting, protecting)) {
        if (&out != &positions) out = positions;
        return;
    }
    // The output may be the input: read from a copy then.
    std::vector<Vector3<float>> aliasCopy;
    // Without the copy, out.clear() would erase the input.
    const std::vector<Vector3<float>>& source = &out == &positions ? (aliasCopy = positions) : positions;
    out.clear();
    out.reserve(source.size());
    PositionVertices vertices(out);
    TriangleClipper<Vector3<float>, PositionVertices> clipper(cutting, protecting, vertices, segments);
    // One or two positions left over at the end are skipped: 7 positions give two triangles.
    for (std::size_t t = 0; t + 2 < source.size(); t += 3)
        clipper.clip(source[t], source[t + 1], source[t + 2]);
    if (segments) clipCutSegmentLists(cutting, protecting, *segments);
}

} // namespace math
