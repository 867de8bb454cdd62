/*
 * Cuts triangles stored as vertex records by convex volumes and appends what survives to a
 * DynamicStorage. LayoutVertices reads each corner into a CutVertex, the clipper decides the
 * pieces, asks between for new corners and hands finished triangles to keep. Corners that are
 * unchanged source vertices are copied as records; split ones are written from interpolated
 * floats. The source bytes must stay in place until the last piece is kept, since keep still reads
 * them. Bare position lists and cap polygons go straight to the math library.
 */
#include "Engine3D/Geometry/VolumeCutting.h"

#include <cstring>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Math/Triangulation.h"

namespace engine3D {

namespace {

using Vec3 = math::Vector3<float>;

// The most canonical floats a vertex can have: both positions, normal, tangent, eight
// texture coordinate pairs and the 3D texture coordinate.
constexpr int kMaxCanonicalFloats = 2 + 3 + 3 + 3 + 8 * 2 + 3;

// A vertex under the cut: its attributes in canonical form, and the source vertex it is
// when it is one unchanged (kept pieces copy those records byte for byte).
struct CutVertex {
    // Held apart from `values` because the clipper works on it through position(), while keep
    // writes split vertices from `values`.
    Vec3 position;
    float values[kMaxCanonicalFloats];
    int64_t source;
};

// The vertex records of a source layout, read into CutVertex and written to a target.
class LayoutVertices {
public:
    LayoutVertices(const uint8_t* bytes, const VertexLayout& layout, DynamicStorage& target)
        : mBytes(bytes), mLayout(layout), mTarget(target) {
        for (const auto& entry : layout.getAttributes()) {
            const int components =
                VertexLayout::formatInfo(VertexLayout::canonicalFormat(entry.first)).components;
            // Each attribute starts where the previous one ended: a layout listing position,
            // normal and one texture coordinate pair gets offsets 0, 3 and 6, and mFloatCount ends
            // at 8.
            mSlots[mSlotCount++] = {entry.first, mFloatCount};
            mFloatCount += components;
        }
    }

    CutVertex read(std::size_t index) const {
        CutVertex v{};
        for (int s = 0; s < mSlotCount; ++s)
            mLayout.getAttribute(mBytes, index, mSlots[s].attribute, v.values + mSlots[s].offset);
        float position[3] = {0, 0, 0};
        mLayout.getAttribute(mBytes, index, eVertexAttributePosition3D, position);
        v.position = {position[0], position[1], position[2]};
        v.source = static_cast<int64_t>(index);
        return v;
    }

    static const Vec3& position(const CutVertex& v) { return v.position; }

    CutVertex between(const CutVertex& a, const CutVertex& b, float s) const {
        CutVertex v;
        v.position = {math::cutInterpolate(a.position.x, b.position.x, s),
                      math::cutInterpolate(a.position.y, b.position.y, s),
                      math::cutInterpolate(a.position.z, b.position.z, s)};
        for (int k = 0; k < mFloatCount; ++k) v.values[k] = math::cutInterpolate(a.values[k], b.values[k], s);
        // A split vertex matches no source record, so -1 makes keep write it attribute by
        // attribute.
        v.source = -1;
        return v;
    }

    void keep(const CutVertex& a, const CutVertex& b, const CutVertex& c) {
        const std::size_t first = mTarget.vertexCount();
        // Growth can move the target's array, so vertexBytes() is fetched only after this call. On
        // an uninitialised target the count does not change, and the piece is dropped.
        mTarget.setVertexCount(first + 3);
        if (mTarget.vertexCount() != first + 3) return;
        const CutVertex* corners[3] = {&a, &b, &c};
        const VertexLayout& targetLayout = mTarget.layout();
        uint8_t* target = mTarget.vertexBytes();
        for (std::size_t k = 0; k < 3; ++k) {
            const CutVertex& v = *corners[k];
            if (v.source >= 0) {
                targetLayout.copyVertices(target, first + k, mLayout, mBytes,
                                          static_cast<std::size_t>(v.source), 1);
                continue;
            }
            for (int s = 0; s < mSlotCount; ++s)
                targetLayout.setAttribute(target, first + k, mSlots[s].attribute,
                                          v.values + mSlots[s].offset);
        }
    }

private:
    struct Slot {
        int attribute;
        int offset;
    };

    const uint8_t* mBytes;
    const VertexLayout& mLayout;
    DynamicStorage& mTarget;
    Slot mSlots[eVertexAttributeCount] = {};
    int mSlotCount = 0;
    int mFloatCount = 0;
};

using Clipper = math::TriangleClipper<CutVertex, LayoutVertices>;

} // namespace

void subtractVolumes(const DynamicStorage& source, const std::vector<math::ConvexVolume>& cutting,
                     const std::vector<math::ConvexVolume>& protecting, DynamicStorage& target,
                     math::CutSegmentLists* segments) {
    // Comes before the early returns below, so the lists are prepared even when nothing is cut.
    if (segments) math::prepareCutSegmentLists(cutting, protecting, *segments);
    // Fixed before any piece is appended: when source and target are one storage, the loop must
    // not go on to cut its own output.
    const std::size_t count = source.vertexCount();
    const bool anyPlane = math::hasAnyPlane(cutting, protecting);
    if (!target.isInitialized())
        target.reset(GL_TRIANGLES, anyPlane ? 2 * count : count, source.hasNormals(), source.hasTexCoords(),
                     source.hasTangents());
    if (!anyPlane) {
        if (&source == &target) return; // already its own copy
        // Emptying first makes all `count` records new and therefore zero, so nothing of the
        // earlier contents remains beneath the copy.
        target.setVertexCount(0);
        target.setVertexCount(count);
        target.layout().copyVertices(target.vertexBytes(), 0, source.layout(), source.vertexBytes(), 0,
                                     count);
        return;
    }
    // Cutting a storage into itself would read records that its growth moves: the cut
    // then reads a copy of them.
    std::vector<uint8_t> aliasCopy;
    const uint8_t* bytes = source.vertexBytes();
    if (&source == &target && count > 0) {
        aliasCopy.assign(bytes, bytes + count * source.layout().getStride());
        bytes = aliasCopy.data();
    }
    LayoutVertices vertices(bytes, source.layout(), target);
    Clipper clipper(cutting, protecting, vertices, segments);
    // Vertices left over after the last whole triangle are skipped: with 7 vertices t takes 0 and
    // 3, and vertex 6 is ignored. Adding to t, rather than subtracting from the unsigned count,
    // keeps an empty source from wrapping.
    for (std::size_t t = 0; t + 2 < count; t += 3)
        clipper.clip(vertices.read(t), vertices.read(t + 1), vertices.read(t + 2));
    // Runs once, after the loop, because the lists must already hold the edges of every triangle.
    if (segments) math::clipCutSegmentLists(cutting, protecting, *segments);
}

// Does the clipping step of subtractVolumes for a single triangle. The segment lists are neither
// prepared nor clipped here, so that stays with the caller. `sourceVertices` must not point into
// the target's own array, which can move as pieces are appended.
bool clipTriangle(const uint8_t* sourceVertices, std::size_t firstVertex, const VertexLayout& sourceLayout,
                  const std::vector<math::ConvexVolume>& cutting,
                  const std::vector<math::ConvexVolume>& protecting, std::size_t volume, std::size_t plane,
                  DynamicStorage& target, math::CutSegmentLists* segments, const math::CutEdgeTags& tags) {
    LayoutVertices vertices(sourceVertices, sourceLayout, target);
    Clipper clipper(cutting, protecting, vertices, segments);
    return clipper.clip(vertices.read(firstVertex), vertices.read(firstVertex + 1),
                        vertices.read(firstVertex + 2), volume, plane, tags);
}

void subtractVolumesFromPositions(const std::vector<Vec3>& positions,
                                  const std::vector<math::ConvexVolume>& cutting,
                                  const std::vector<math::ConvexVolume>& protecting, std::vector<Vec3>& out,
                                  math::CutSegmentLists* segments) {
    math::clipTriangles(positions, cutting, protecting, out, segments);
}

bool tessellatePolygon(const std::vector<Vec3>& points, std::vector<Vec3>& out) {
    return math::triangulateRing3(points, out);
}

} // namespace engine3D
