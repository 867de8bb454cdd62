/*
 * Does the geometry of the AR values: camera angles and transforms, projection between world and
 * viewport, frame comparison and ray tests against plane anchors. projectPoint and unprojectPoint
 * build the same Pose and Frustum from the camera, which keeps them inverse to each other, and
 * projectionMatrix takes its terms from that Frustum too. eulerAngles reads back the matrix
 * entries that makeTransform writes, so a change to the rotation order must be made in both.
 */
#include "Platform/ArTypes.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The rotation part of a camera transform and its translation, in double precision: the
// projections below are exact to well under a tenth of a millimetre at room distances.
struct Pose {
    double r[3][3];
    double t[3];

    explicit Pose(const math::Matrix4<float>& m) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) r[row][column] = m.at(row, column);
            t[row] = m.at(row, 3);
        }
    }
};

// The depth terms map view z = −zNear to −1 and z = −zFar to 1 after the division by −z. With near
// 1 and far 3, a is −2 and b is −3: z = −1 gives (2 − 3) / 1 = −1, and z = −3 gives (6 − 3) / 3 =
// 1.
struct Frustum {
    double focal;  // 1 / tan(fov / 2)
    double aspect; // width / height
    double a;      // the depth terms of the projection
    double b;

    Frustum(float verticalFieldOfView, const math::Vector2<float>& viewport, float zNear, float zFar)
        : focal(1.0 / std::tan(double(verticalFieldOfView) / 2)), aspect(double(viewport.x) / viewport.y),
          a((double(zFar) + zNear) / (double(zNear) - zFar)), b(2.0 * zFar * zNear / (double(zNear) - zFar)) {
    }
};

} // namespace

math::Vector3<float> ArCamera::position() const {
    return {transform.at(0, 3), transform.at(1, 3), transform.at(2, 3)};
}

math::Vector3<float> ArCamera::eulerAngles() const {
    // Entry (1, 2) is −sin(pitch). The clamp keeps a value that rounding pushed just past ±1 from
    // making asin return NaN.
    const float pitch = std::asin(std::clamp(-transform.at(1, 2), -1.0f, 1.0f));
    // Both entries carry the factor cos(pitch), which cancels in atan2 while it is positive; the
    // same holds for roll below.
    const float yaw = std::atan2(transform.at(0, 2), transform.at(2, 2));
    const float roll = std::atan2(transform.at(1, 0), transform.at(1, 1));
    return {pitch, yaw, roll};
}

math::Matrix4<float> ArCamera::makeTransform(const math::Vector3<float>& position, float yaw, float pitch,
                                             float roll) {
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    const double cx = std::cos(pitch), sx = std::sin(pitch);
    const double cz = std::cos(roll), sz = std::sin(roll);
    // yaw about y · pitch about x · roll about z
    const double r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    math::Matrix4<float> m = math::Matrix4<float>::identity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) m.at(row, column) = float(r[row][column]);
    m.at(0, 3) = position.x;
    m.at(1, 3) = position.y;
    m.at(2, 3) = position.z;
    return m;
}

math::Matrix4<float> ArCamera::projectionMatrix(const math::Vector2<float>& viewport, float zNear,
                                                float zFar) const {
    const Frustum f(verticalFieldOfView, viewport, zNear, zFar);
    math::Matrix4<float> p;
    p.at(0, 0) = float(f.focal / f.aspect);
    p.at(1, 1) = float(f.focal);
    p.at(2, 2) = float(f.a);
    p.at(2, 3) = float(f.b);
    // Makes the clip-space w equal to −z, the distance in front of the camera, which is what
    // projectPoint divides by.
    p.at(3, 2) = -1;
    return p;
}

math::Vector3<float> ArCamera::projectPoint(const math::Vector3<float>& world,
                                            const math::Vector2<float>& viewport, float zNear,
                                            float zFar) const {
    const Pose pose(transform);
    const Frustum f(verticalFieldOfView, viewport, zNear, zFar);
    const double d[3] = {world.x - pose.t[0], world.y - pose.t[1], world.z - pose.t[2]};
    double v[3];
    // Multiplies by the transposed rotation, which is its inverse as long as the transform has no
    // scale or shear; this takes the world offset into camera coordinates.
    for (int i = 0; i < 3; ++i) v[i] = pose.r[0][i] * d[0] + pose.r[1][i] * d[1] + pose.r[2][i] * d[2];
    const double w = -v[2];
    const double xNdc = f.focal / f.aspect * v[0] / w;
    const double yNdc = f.focal * v[1] / w;
    const double zNdc = (f.a * v[2] + f.b) / w;
    // Maps −1..1 to the viewport and flips y, since NDC y points up: in a 200 by 100 viewport, NDC
    // (0, 0) lands on (100, 50) and NDC y = 1 on y = 0.
    return {float((xNdc + 1) / 2 * viewport.x), float((1 - yNdc) / 2 * viewport.y), float((zNdc + 1) / 2)};
}

math::Vector3<float> ArCamera::unprojectPoint(const math::Vector3<float>& screen,
                                              const math::Vector2<float>& viewport, float zNear,
                                              float zFar) const {
    const Pose pose(transform);
    const Frustum f(verticalFieldOfView, viewport, zNear, zFar);
    const double xNdc = 2.0 * screen.x / viewport.x - 1;
    const double yNdc = 1 - 2.0 * screen.y / viewport.y;
    const double zNdc = 2.0 * screen.z - 1;
    // Solves zNdc = (a · vz + b) / −vz for vz. With near 1 and far 3, depth 0 gives zNdc = −1 and
    // vz = 3 / (−1 − 2) = −1, the near plane.
    const double vz = -f.b / (zNdc + f.a);
    const double v[3] = {xNdc * -vz * f.aspect / f.focal, yNdc * -vz / f.focal, vz};
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = pose.r[i][0] * v[0] + pose.r[i][1] * v[1] + pose.r[i][2] * v[2] + pose.t[i];
    return {float(p[0]), float(p[1]), float(p[2])};
}

bool ArFrame::operator==(const ArFrame& other) const {
    if (timestamp != other.timestamp || !(camera == other.camera) || lightEstimate != other.lightEstimate ||
        rawFeaturePoints != other.rawFeaturePoints || anchors.size() != other.anchors.size())
        return false;
    for (size_t i = 0; i < anchors.size(); ++i) {
        const ArPlaneAnchor& a = anchors[i];
        const ArPlaneAnchor& b = other.anchors[i];
        // The anchors' own comparison looks at identifiers alone, so the placement and size are
        // compared here as well. Anchors are paired by index, so the same anchors in another order
        // make the frames unequal.
        if (a != b || a.transform != b.transform || a.center != b.center || a.extent != b.extent)
            return false;
    }
    return true;
}

std::vector<ArHitResult> hitTestPlanes(const std::vector<ArPlaneAnchor>& anchors,
                                       const math::Vector3<float>& origin,
                                       const math::Vector3<float>& direction) {
    std::vector<ArHitResult> results;
    // With a unit ray, t below is the distance in metres, whatever the length of the given
    // direction. From 1.5 above a level plane, direction (0, −2, 0) becomes (0, −1, 0) and t =
    // −1.5 / −1 = 1.5.
    const math::Vector3<float> ray = direction.normalized();
    for (const ArPlaneAnchor& anchor : anchors) {
        const math::Matrix4<float>& m = anchor.transform;
        const math::Vector3<float> planeOrigin{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        const math::Vector3<float> axisX{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
        const math::Vector3<float> normal{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
        const math::Vector3<float> axisZ{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
        const float along = normal.dot(ray);
        // A ray almost parallel to the plane would divide by a value near zero. The sign of along
        // is not tested, so planes are also hit from below.
        if (std::abs(along) < 1e-7f) continue;
        const float t = normal.dot(planeOrigin - origin) / along;
        if (t < 0) continue;
        const math::Vector3<float> hit = origin + ray * t;
        const math::Vector3<float> local = hit - planeOrigin;
        // The dot products give the hit in the anchor's own x and z, which needs unit axes in its
        // transform. A centre of 0.5 and an extent of 2 cover −0.5 to 1.5, edges included.
        if (std::abs(axisX.dot(local) - anchor.center.x) > anchor.extent.x / 2 ||
            std::abs(axisZ.dot(local) - anchor.center.z) > anchor.extent.z / 2)
            continue;
        results.push_back({hit, t, anchor});
    }
    // Stable, so planes hit at equal distance keep the order of the anchors.
    std::stable_sort(results.begin(), results.end(),
                     [](const ArHitResult& a, const ArHitResult& b) { return a.distance < b.distance; });
    return results;
}

} // namespace platform
