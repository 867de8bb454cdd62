#pragma once
// A projection (perspective or orthographic) with its parameters as reactive properties,
// the matching projection, view and view-projection matrices, the six clipping planes and
// the view-space box of the view volume. Answers box visibility, view rays through screen
// points and the world size of a pixel, and interpolates between two frusta for camera
// transitions.
//
// Conventions: matrices are column-major and multiply column vectors; view space is
// right-handed, looking down −z with +y up; clip depth runs from −1 (near) to +1 (far).
// The planes' normals point INTO the view volume: a point p is inside when
// n·p + d >= 0 (the volume cutter's planes use the opposite sign; keep them apart).
// A far distance of 0 means no far plane.
//
// Matrices follow the parameters lazily through dirty bits (projection, planes,
// view-projection). Owned by value (a camera holds one; the camera manager holds more).
// Main thread only.

#include <cstdint>

#include "Math/AABB3.h"
#include "Math/Matrix4.h"
#include "Math/Plane.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"

namespace engine3D {

class Frustum : public utilities::PropertyOwner {
public:
    enum EProjectionType : std::int32_t {
        // Only while an interpolation between frusta of different types runs; the
        // projection then stays as last set.
        eInterpolating = 0,
        ePerspective = 1,
        eOrthographic = 2,
    };

    // The plane order.
    enum EPlane { eNear = 0, eFar = 1, eLeft = 2, eRight = 3, eTop = 4, eBottom = 5 };

    // Dirty bits.
    static constexpr std::int32_t kProjectionDirty = 2;
    static constexpr std::int32_t kPlanesDirty = 4;
    static constexpr std::int32_t kViewProjectionDirty = 8;

    // A ray through a screen point: unit direction and origin.
    struct Ray {
        math::Vector3<float> direction;
        math::Vector3<float> origin;
    };

    using Matrix = math::Matrix4<float>;
    using Box = math::AABB3<float>;
    using Plane = math::Plane<float>;

    // Perspective: fovY 60 degrees, aspect 1.33, near 0.1, far 150; orthoSize 1000.
    Frustum();
    Frustum(float fovY, float aspect);
    Frustum(float fovY, float aspect, float near, float far);
    // Orthographic; orthoSize is the height of the view volume in world units.
    static Frustum orthographic(float fovY, float orthoSize, float aspect, float near, float far);
    // All values, matrices and dirty bits; the properties start with no listeners.
    Frustum(const Frustum& other);
    Frustum& operator=(const Frustum&) = delete;

    // Stores the value when it differs, then in every case recomputes the matrices.
    void setFovY(float fovY);
    // When the value differs: stores it and recomputes the matrices.
    void setAspect(float aspect);
    // When the value differs: stores it; the matrices follow on the next read.
    void setNear(float near);
    void setFar(float far);
    // When the value differs: stores it (listeners told); the matrices follow on the next read.
    void setOrthoSize(float orthoSize);
    // When the matrix differs from the current one (all 64 bytes): copies it and recomputes
    // the view-projection and the planes.
    void setProjection(const Matrix& projection);
    void setView(const Matrix& view);
    // Takes every value of `other`: the parameters through their properties (listeners of
    // the changed ones are told), then the box, planes, matrices and dirty bits.
    void assign(const Frustum& other);

    // Projection and view box from the parameters; nothing while interpolating.
    void updateProjection();
    // Projection when dirty, view-projection when dirty, then the planes.
    void updateMatrices();
    // projection × view, brought up to date; the read is recorded.
    const Matrix& getViewProjection();

    // False for an empty box; otherwise false only when some plane has the whole box on its
    // outer side (the far plane is skipped when far is 0). Brings the planes up to date.
    bool isVisible(const Box& box);
    // The same test on the planes as they are.
    bool isVisibleWithoutUpdate(const Box& box) const;

    // The ray through (x, y) in normalised device coordinates, in view space.
    Ray viewRay(float x, float y) const;
    // The world size of one pixel at depth `depth` in front of the camera, for a viewport of
    // width × height pixels: (x size, y size, x size); zero when the projection is
    // degenerate at that depth.
    math::Vector3<float> worldUnitsPerPixel(int width, int height, float depth);
    // Writes into this frustum the blend of `from` and `to` at t (0 gives from, 1 gives to).
    void interpolate(const Frustum& from, const Frustum& to, float t);

    // Parameter reads; each is recorded when made inside a binding.
    EProjectionType getType() { return type.get(); }
    float getFovY() { return fovY.get(); }
    float getFar() { return far.get(); }
    float getNear() { return near.get(); }
    float getAspect() { return aspect.get(); }
    float getOrthoSize() { return orthoSize.get(); }

    const Box& getViewBox() const { return mViewBox; }
    const Plane& getPlane(int index) const { return mPlanes[index]; }
    const Matrix& getProjection() const { return mProjection; }
    const Matrix& getView() const { return mView; }
    std::int32_t getDirtyFlags() const { return mDirtyFlags; }

private:
    Frustum(EProjectionType type, float fovY, float aspect, float near, float far, float orthoSize);

    void computePerspective();
    void computeOrthographic();
    void computeViewProjection();
    void computePlanes();
    bool testBox(const Box& box) const;

    utilities::BasicProperty<EProjectionType, Frustum, &Frustum::emptySlot> type;
    // Vertical field of view, radians.
    utilities::BasicProperty<float, Frustum, &Frustum::emptySlot> fovY;
    utilities::BasicProperty<float, Frustum, &Frustum::emptySlot> far;
    utilities::BasicProperty<float, Frustum, &Frustum::emptySlot> near;
    // Width over height.
    utilities::BasicProperty<float, Frustum, &Frustum::emptySlot> aspect;
    // Height of the orthographic view volume in world units (its width is orthoSize × aspect).
    utilities::BasicProperty<float, Frustum, &Frustum::emptySlot> orthoSize;

    // View-space box of the view volume; empty until the projection is computed.
    Box mViewBox;
    Plane mPlanes[6];
    Matrix mProjection;
    Matrix mView;
    utilities::BasicProperty<Matrix, Frustum, &Frustum::emptySlot> viewProjection{this, Matrix{}};
    std::int32_t mDirtyFlags = -1;
};

} // namespace engine3D
