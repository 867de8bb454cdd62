/*
 * Turns a few view parameters into a projection matrix, a view box, a view-projection and six
 * clipping planes, then answers visibility, ray and pixel-size questions from them. Setters mark
 * what became stale; those for field of view, aspect, projection and view recompute at once, while
 * near, far and orthographic size wait for a later call. Work must run projection,
 * view-projection, planes, since each step reads the result of the one before. Internal reads go
 * through `peek`, so that a binding depends only on what it asked for.
 */
#include "Engine3D/SceneGraph/Frustum.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Math/Units.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;
using Vector4f = math::Vector4<float>;

// Shortest normal that is divided by its length (2^-23).
constexpr float kMinimumLength = std::numeric_limits<float>::epsilon();
// Stand-ins used when there is no far plane (far = 0) or no near distance.
constexpr float kUnboundedFar = 100000.0f;
constexpr float kSmallestNear = 0.0001f;

Frustum::Plane makePlane(const Vector4f& v) {
    Frustum::Plane plane;
    const Vector3f normal = v.xyz();
    const float length = normal.length();
    if (length < kMinimumLength) {
        plane.normal = {0, 0, 1};
        plane.distance = v.w;
    } else {
        plane.normal = normal / length;
        // The distance is scaled with the normal, so n·p + d keeps its sign and becomes a true
        // distance: (0, 0, 2, 4) gives normal (0, 0, 1) and distance 2.
        plane.distance = v.w / length;
    }
    return plane;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A property's value without recording a read (the frustum's own bookkeeping must not make
// a running binding depend on it).
template <typename P> const auto& peek(const P& property) {
    return const_cast<P&>(property).mutableValue();
}

} // namespace

Frustum::Frustum() : Frustum(ePerspective, math::degreesToRadians(60.0f), 1.33f, 0.1f, 150.0f, 1000.0f) {}

Frustum::Frustum(float fovY_, float aspect_) : Frustum(ePerspective, fovY_, aspect_, 0.1f, 150.0f, 1000.0f) {}

Frustum::Frustum(float fovY_, float aspect_, float near_, float far_)
    : Frustum(ePerspective, fovY_, aspect_, near_, far_, 1000.0f) {}

Frustum Frustum::orthographic(float fovY_, float orthoSize_, float aspect_, float near_, float far_) {
    return Frustum(eOrthographic, fovY_, aspect_, near_, far_, orthoSize_);
}

Frustum::Frustum(EProjectionType type_, float fovY_, float aspect_, float near_, float far_, float orthoSize_)
    : type(this, type_), fovY(this, fovY_), far(this, far_), near(this, near_), aspect(this, aspect_),
      orthoSize(this, orthoSize_) {
    // Zero planes reject no box, since `testBox` then compares 0 < 0. The view-projection and
    // plane bits stay set after this constructor, so the first `isVisible` computes the real ones.
    for (Plane& plane : mPlanes) plane = Plane{{0, 0, 0}, 0};
    updateProjection();
}

// Each property is rebuilt with this object as its owner. The dirty bits travel with the matrices,
// so a near or far change still pending in the source is pending in the copy too.
Frustum::Frustum(const Frustum& other)
    : utilities::PropertyOwner(), type(this, peek(other.type)), fovY(this, peek(other.fovY)),
      far(this, peek(other.far)), near(this, peek(other.near)), aspect(this, peek(other.aspect)),
      orthoSize(this, peek(other.orthoSize)), mViewBox(other.mViewBox), mProjection(other.mProjection),
      mView(other.mView), viewProjection(this, peek(other.viewProjection)), mDirtyFlags(other.mDirtyFlags) {
    std::copy(std::begin(other.mPlanes), std::end(other.mPlanes), std::begin(mPlanes));
}

void Frustum::setFovY(float value) {
    fovY.set(value);
    mDirtyFlags |= kProjectionDirty | kPlanesDirty | kViewProjectionDirty;
    updateMatrices();
}

void Frustum::setAspect(float value) {
    if (peek(aspect) == value) return;
    aspect.set(value);
    mDirtyFlags |= kProjectionDirty | kPlanesDirty | kViewProjectionDirty;
    updateMatrices();
}

void Frustum::setNear(float value) {
    if (peek(near) == value) return;
    near.set(value);
    // Only marks the change. `getProjection`, `getViewBox` and `getPlane` do no updating, so they
    // return the old values until a call such as `isVisible` has run.
    mDirtyFlags |= kProjectionDirty | kPlanesDirty | kViewProjectionDirty;
}

void Frustum::setFar(float value) {
    if (peek(far) == value) return;
    far.set(value);
    mDirtyFlags |= kProjectionDirty | kPlanesDirty | kViewProjectionDirty;
}

void Frustum::setOrthoSize(float value) {
    if (peek(orthoSize) == value) return;
    orthoSize.set(value);
    mDirtyFlags |= kProjectionDirty | kPlanesDirty | kViewProjectionDirty;
}

void Frustum::setProjection(const Matrix& projection) {
    // A comparison of bits, not of numbers: 0 and −0 count as different and merely cost a
    // recomputation.
    if (std::memcmp(mProjection.m, projection.m, sizeof mProjection.m) == 0) return;
    mProjection = projection;
    // The projection bit is not set here, because `updateProjection` would then rebuild the matrix
    // from the parameters and overwrite the one just stored.
    mDirtyFlags |= kPlanesDirty | kViewProjectionDirty;
    updateMatrices();
}

void Frustum::setView(const Matrix& view) {
    if (std::memcmp(mView.m, view.m, sizeof mView.m) == 0) return;
    mView = view;
    mDirtyFlags |= kPlanesDirty | kViewProjectionDirty;
    updateMatrices();
}

void Frustum::assign(const Frustum& other) {
    type.set(peek(other.type));
    fovY.set(peek(other.fovY));
    far.set(peek(other.far));
    near.set(peek(other.near));
    aspect.set(peek(other.aspect));
    orthoSize.set(peek(other.orthoSize));
    mViewBox = other.mViewBox;
    std::copy(std::begin(other.mPlanes), std::end(other.mPlanes), std::begin(mPlanes));
    mProjection = other.mProjection;
    mView = other.mView;
    viewProjection.set(peek(other.viewProjection));
    mDirtyFlags = other.mDirtyFlags;
}

void Frustum::updateProjection() {
    switch (peek(type)) {
    case ePerspective:
        computePerspective();
        break;
    case eOrthographic:
        computeOrthographic();
        break;
    default:
        break;
    }
    // Cleared even for an interpolating type, where neither case ran and the blended matrix stays
    // in place.
    mDirtyFlags &= ~kProjectionDirty;
}

// With fovY 90 degrees, aspect 1, near 1 and far 3, t is 1, p[10] is −2 and p[14] is −3. A point
// at z = −1 gets depth (2 − 3) / 1 = −1, and one at z = −3 gets (6 − 3) / 3 = +1.
void Frustum::computePerspective() {
    const float t = std::tan(peek(fovY) / 2);
    const float a = peek(aspect);
    const float n = peek(near);
    const float f = peek(far);
    Matrix p;
    p[0] = 1 / (t * a);
    p[5] = 1 / t;
    p[11] = -1;
    if (f != 0) {
        p[10] = -(n + f) / (f - n);
        p[14] = -2 * f * n / (f - n);
    } else {
        // No far plane: depth tends to just below +1 at infinity.
        p[10] = -0.99999f;
        // At z = −n the depth is (0.99999n − 1.99999n) / n = −1, so the near plane keeps its usual
        // depth.
        p[14] = -1.99999f * n;
    }
    mProjection = p;

    const float boxFar = f == 0 ? kUnboundedFar : f;
    const float boxNear = n == 0 ? kSmallestNear : n;
    // How much wider the volume is at the far plane than at the near one: near 0.1 and far 150
    // give 1500, so a half width of 0.1 grows to 150. The box starts at the eye (z = 0), not at
    // the near plane.
    const float k = boxFar / boxNear;
    const float r = t * a * n;
    const float u = t * n;
    mViewBox = Box{{std::min(-r, -k * r), std::min(-u, -k * u), -boxFar},
                   {std::max(r, k * r), std::max(u, k * u), 0}};
}

void Frustum::computeOrthographic() {
    const float h = peek(orthoSize);
    const float w = peek(aspect) * h;
    const float n = peek(near);
    const float f = peek(far);
    Matrix p;
    p[0] = 2 / w;
    p[5] = 2 / h;
    p[15] = 1;
    if (f != 0) {
        p[10] = -2 / (f - n);
        p[14] = -(n + f) / (f - n);
    } else {
        // At z = −n this yields 0.00001 − 1.00001 = −1, and depth then grows very slowly with
        // distance.
        p[10] = -0.00001f / n;
        p[14] = -1.00001f;
    }
    mProjection = p;
    const float boxFar = f == 0 ? kUnboundedFar : f;
    mViewBox = Box{{-w / 2, -h / 2, -boxFar}, {w / 2, h / 2, 0}};
}

void Frustum::computeViewProjection() {
    viewProjection.set(mProjection * mView);
    mDirtyFlags &= ~kViewProjectionDirty;
}

// Each plane is a sum or difference of the fourth row of the view-projection with another
// row, which gives normals pointing into the volume.
void Frustum::computePlanes() {
    // Must follow `computeViewProjection`. As the matrix includes the view, the planes are in
    // world space. The left plane, for example, restates clip x >= −w as (row3 + row0)·p >= 0.
    const Matrix& m = peek(viewProjection);
    const Vector4f row0 = m.row(0), row1 = m.row(1), row2 = m.row(2), row3 = m.row(3);
    mPlanes[eNear] = makePlane(row3 + row2);
    mPlanes[eFar] = makePlane(row3 - row2);
    mPlanes[eLeft] = makePlane(row3 + row0);
    mPlanes[eRight] = makePlane(row3 - row0);
    mPlanes[eTop] = makePlane(row3 - row1);
    mPlanes[eBottom] = makePlane(row3 + row1);
    mDirtyFlags &= ~kPlanesDirty;
}

void Frustum::updateMatrices() {
    if (mDirtyFlags & kProjectionDirty) updateProjection();
    if (mDirtyFlags & kViewProjectionDirty) computeViewProjection();
    // Runs whatever the plane bit says, unlike in `isVisible`.
    computePlanes();
}

const Frustum::Matrix& Frustum::getViewProjection() {
    if (mDirtyFlags & kProjectionDirty) updateProjection();
    if (mDirtyFlags & kViewProjectionDirty) computeViewProjection();
    // `get` rather than `peek`, so a calling binding re-runs when the matrix changes. The planes
    // are not refreshed here; their bit stays set for `isVisible`.
    return viewProjection.get();
}

bool Frustum::isVisible(const Box& box) {
    if (mDirtyFlags & kProjectionDirty) updateProjection();
    if (mDirtyFlags & kViewProjectionDirty) computeViewProjection();
    if (mDirtyFlags & kPlanesDirty) computePlanes();
    return testBox(box);
}

bool Frustum::isVisibleWithoutUpdate(const Box& box) const {
    return testBox(box);
}

bool Frustum::testBox(const Box& box) const {
    if (box.isEmpty()) return false;
    const Vector3f c = box.center();
    const Vector3f s = box.size();
    const Vector3f e{std::abs(s.x) / 2, std::abs(s.y) / 2, std::abs(s.z) / 2};
    // Without a far distance the orthographic matrix still reaches depth +1 at about 200001 times
    // near, so testing the far plane would cut boxes there.
    const bool hasFar = peek(far) != 0;
    for (int i = 0; i < 6; ++i) {
        if (i == eFar && !hasFar) continue;
        const Plane& plane = mPlanes[i];
        const Vector3f& n = plane.normal;
        // The box corner furthest along the normal is still on the outer side.
        const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        // With normal (1, 0, 0), distance 0 and half width 1, a box centred at x = −3 reaches −2
        // and is rejected, while one at −0.5 reaches 0.5 and stays. A box outside the volume near
        // a corner can still pass, as no single plane excludes it.
        if (n.dot(c) + reach < -plane.distance) return false;
    }
    return true;
}

Frustum::Ray Frustum::viewRay(float x, float y) const {
    // Orthographic rays are parallel and differ in origin: size 10 and aspect 2 put x = 1 at 10
    // units to the right. Other types share the eye as origin and differ in direction.
    if (peek(type) == eOrthographic) {
        const float h = peek(orthoSize);
        return {{0, 0, -1}, {x * h * peek(aspect) / 2, y * h / 2, 0}};
    }
    const Vector3f d{x * peek(aspect), y, -1 / std::tan(peek(fovY) / 2)};
    return {d.normalized(), {0, 0, 0}};
}

math::Vector3<float> Frustum::worldUnitsPerPixel(int width, int height, float depth) {
    if (mDirtyFlags & kProjectionDirty) updateProjection();
    const Vector4f a = mProjection * Vector4f{0, 0, -depth, 1};
    const Vector4f b = mProjection * Vector4f{width / 2.0f, 0, -depth, 1};
    const Vector4f c = mProjection * Vector4f{0, height / 2.0f, -depth, 1};
    if (std::abs(a.w) < 0.001f || std::abs(b.w) < 0.001f || std::abs(c.w) < 0.001f) return {0, 0, 0};
    const Vector3f ndcA = a.xyz() / a.w;
    // An offset of width / 2 units moves the point by D in device coordinates, which is D · width
    // / 2 pixels, so one unit covers D pixels and one pixel 1 / D units. With t · aspect = 1,
    // width 200 and depth 10, D is 10 and a pixel is 0.1 units.
    const float sx = 1 / (b.xyz() / b.w - ndcA).length();
    const float sy = 1 / (c.xyz() / c.w - ndcA).length();
    return {sx, sy, sx};
}

void Frustum::interpolate(const Frustum& from, const Frustum& to, float t) {
    Matrix blended;
    for (int i = 0; i < 16; ++i)
        blended[i] = from.mProjection[i] + (to.mProjection[i] - from.mProjection[i]) * t;
    setProjection(blended);
    // Needed because `setProjection` returns early when the blend equals the current matrix. The
    // parameters below are written straight to their properties, which sets no dirty bit and so
    // leaves the blended projection alone.
    computeViewProjection();

    const EProjectionType fromType = peek(from.type);
    const EProjectionType toType = peek(to.type);
    const bool typesDiffer = fromType != toType;
    if (typesDiffer && toType == ePerspective) fovY.set(peek(to.fovY) * t);
    aspect.set(lerp(peek(from.aspect), peek(to.aspect), t));
    if (typesDiffer && toType == eOrthographic) orthoSize.set(peek(to.orthoSize) * t);

    const Box& a = from.mViewBox;
    const Box& b = to.mViewBox;
    const Vector3f dMin = b.min - a.min;
    const Vector3f dMax = b.max - a.max;
    if (a.isEmpty() || b.isEmpty() || dMax.x < dMin.x || dMax.y < dMin.y || dMax.z < dMin.z) {
        mViewBox = Box{};
    } else {
        mViewBox = Box{a.min + dMin * t, a.max + dMax * t};
    }

    near.set(lerp(peek(from.near), peek(to.near), t));
    far.set(lerp(peek(from.far), peek(to.far), t));
    // Between different types the parameters describe neither projection, so the type stops
    // `updateProjection` from rebuilding it. At t = 1 the target type returns and later parameter
    // changes take effect again.
    type.set(t != 1 && typesDiffer ? eInterpolating : toType);
}

} // namespace engine3D
