// The shapes the scene draws for a wall piece, computed here so that every consumer
// sees the same ones: the eight 3D faces (six sides, top, bottom), the drawn faces and
// the outline strokes of the plan, the axis between the caps where a hidden piece's
// dashed line runs, and corners and edges read by dimensions and objects.

#include <cmath>

#include "Architecture/Tolerance.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"

namespace arch {

namespace {

bool nearZero(const math::Vector2<float>& v) {
    return std::fabs(v.x) <= kLengthTolerance && std::fabs(v.y) <= kLengthTolerance;
}

bool isSideFace(int face) {
    return face >= 0 && face < 6;
}

math::Vector3<float> at(const math::Vector2<float>& p, float z) {
    return {p.x, p.y, z};
}

// The unit direction of edge `index` of a six-point ring.
math::Vector2<float> edgeDirection(const math::Ring2<float>& ring, int index) {
    return (ring[static_cast<std::size_t>((index + 1) % 6)] - ring[static_cast<std::size_t>(index)])
        .normalized();
}

// Where the line through `a` along `u` meets the line through `p` and `q`, or `fallback`
// when they are parallel within 0.001.
math::Vector2<float> axisMeets(const math::Vector2<float>& a, const math::Vector2<float>& u,
                               const math::Vector2<float>& p, const math::Vector2<float>& q,
                               const math::Vector2<float>& fallback) {
    const math::Vector2<float> v = (q - p).normalized();
    const float cross = v.cross(u);
    if (std::fabs(cross) <= kLengthTolerance) return fallback;
    return a + u * ((p - a).cross(v) / u.cross(v));
}

} // namespace

void Wall::faceGeometry(int face, bool wholeEdge, FaceList& out) {
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.size() != 6 || face < 0 || face > kWallFaceBottom) return;
    const float bottom = altitude();
    const float top = bottom + height();
    const math::Ring2<float>& p = ring;
    if (face == kWallFaceTop) {
        out.push_back({at(p[0], top), at(p[1], top), at(p[2], top), at(p[3], top)});
        out.push_back({at(p[0], top), at(p[3], top), at(p[4], top), at(p[5], top)});
        return;
    }
    if (face == kWallFaceBottom) {
        out.push_back({at(p[3], bottom), at(p[2], bottom), at(p[1], bottom), at(p[0], bottom)});
        out.push_back({at(p[5], bottom), at(p[4], bottom), at(p[3], bottom), at(p[0], bottom)});
        return;
    }

    WallScratchOf<math::MultiLineString2<float>> whole;
    const math::MultiLineString2<float>* lines = nullptr;
    if (wholeEdge) {
        const math::Vector2<float> a = p[static_cast<std::size_t>(face)];
        const math::Vector2<float> b = p[static_cast<std::size_t>((face + 1) % 6)];
        // The bottom slab's faces stand 1 mm outside its footprint, so that they do not
        // fight with the floor drawn on the same line.
        math::Vector2<float> offset;
        if (isBottomWallSlab()) {
            const math::Vector2<float> d = (b - a).normalized();
            offset = math::Vector2<float>{d.y, -d.x} * kLengthTolerance;
        }
        whole->push_back({a + offset, b + offset});
        lines = &*whole;
    } else {
        lines = &cutGeometry()[static_cast<std::size_t>(face)];
    }
    out.resize(lines->size());
    for (std::size_t k = 0; k < lines->size(); ++k) {
        const math::LineString2<float>& line = (*lines)[k];
        FacePolygon& polygon = out[k];
        polygon.clear();
        for (const math::Vector2<float>& q : line) polygon.push_back(at(q, bottom));
        for (auto it = line.rbegin(); it != line.rend(); ++it) polygon.push_back(at(*it, top));
    }
}

bool Wall::hasFace(int face) {
    switch (face) {
    case eWallSideBackRight:
    case eWallSideBackLeft:
        return hasSquareEnd();
    case eWallSideFrontRight:
    case eWallSideFrontLeft:
        return hasSquareStart();
    default:
        return true;
    }
}

void Wall::strokeOutline(int face, std::vector<math::Vector2<float>>& out, float width) {
    if (!isSideFace(face)) return;
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.size() != 6 || !hasFace(face)) return;
    math::Vector2<float> a;
    math::Vector2<float> b;
    if (isVisible()) {
        a = ring[static_cast<std::size_t>(face)];
        b = ring[static_cast<std::size_t>((face + 1) % 6)];
    } else {
        // A hidden piece is stroked along its axis, once per long face.
        if (face != eWallSideRight && face != eWallSideLeft) return;
        const math::Segment2<float> axis = segment();
        a = axis.start;
        b = axis.end;
    }
    const float length = (b - a).length();
    if (std::fabs(length) <= kLengthTolerance) return;
    const math::Vector2<float> d = (b - a) / length;

    // The nearest edges of some length before and after this face on the ring.
    int previous = face;
    math::Vector2<float> pv;
    for (int step = 1; step < 6; ++step) {
        const int index = (face + 6 - step) % 6;
        const math::Vector2<float> direction = edgeDirection(ring, index);
        if (!nearZero(direction)) {
            previous = index;
            pv = direction;
            break;
        }
    }
    int next = face;
    math::Vector2<float> nv;
    for (int step = 1; step < 6; ++step) {
        const int index = (face + step) % 6;
        const math::Vector2<float> direction = edgeDirection(ring, index);
        if (!nearZero(direction)) {
            next = index;
            nv = direction;
            break;
        }
    }

    // The cut at each end: on the bisector with a drawn neighbouring face (a mitre), along
    // the neighbouring edge when it is not drawn.
    const math::Vector2<float> r{d.y, -d.x};
    math::Vector2<float> s = pv;
    if (hasFace(previous)) {
        s = (pv - d) / 2.0f;
        if (nearZero(s)) s = r;
    }
    math::Vector2<float> e = nv;
    if (hasFace(next)) {
        e = (nv - d) / 2.0f;
        if (nearZero(e)) e = -r;
    }
    // A cut running along the face (a neighbouring edge parallel to it, as on a slab of
    // no thickness) has no crossing with the stroke's sides: cut square instead.
    float sr = std::fabs(s.dot(r));
    if (sr <= kLengthTolerance) {
        s = r;
        sr = 1.0f;
    }
    float er = std::fabs(e.dot(r));
    if (er <= kLengthTolerance) {
        e = -r;
        er = 1.0f;
    }
    const math::Vector2<float> startCut = s * (width / 2.0f) / sr;
    const math::Vector2<float> endCut = e * (width / 2.0f) / er;
    out.insert(out.end(), {a + startCut, b - endCut, b + endCut, a - startCut});
}

math::Segment2<float> Wall::axisBetweenCaps() {
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.size() != 6) return {};
    const math::Segment2<float> axis = segment();
    const math::Vector2<float> u = (axis.end - axis.start).normalized();
    return {axisMeets(axis.start, u, ring[5], ring[1], ring[0]),
            axisMeets(axis.start, u, ring[2], ring[4], ring[3])};
}

math::Vector2<float> Wall::faceCorner(bool atEnd, EWallSide side) {
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.size() != 6) return {};
    if (side == eWallSideLeft) return atEnd ? ring[4] : ring[5];
    return atEnd ? ring[2] : ring[1];
}

math::Segment2<float> Wall::virtualFaceEdge(int face) {
    const math::Ring2<float>& ring = virtualGeometryWithInvisible();
    if (ring.size() != 6 || !isSideFace(face)) return {};
    return {ring[static_cast<std::size_t>(face)], ring[static_cast<std::size_t>((face + 1) % 6)]};
}

} // namespace arch
