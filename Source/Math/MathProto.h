#pragma once
// Conversions between the core's single-precision value types and their stored
// messages (Math/math.proto). Every component is copied unchanged: same precision, no
// unit change, no normalisation, NaN kept. Writing sets every component of every
// message it fills, so a written message is always complete; reading takes each
// component as stored, and an absent sub-message reads as all zeros (a zero
// quaternion, not the identity). Free functions, usable from any thread.

#include "Math/AABB2.h"
#include "Math/AABB3.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Math/math.pb.h"

namespace math {

void toProto(const Vector2<float>& value, proto::math::Vector2f* message);
void toProto(const Vector3<float>& value, proto::math::Vector3f* message);
void toProto(const Vector4<float>& value, proto::math::Vector4f* message);
void toProto(const Quaternion<float>& value, proto::math::Quaternionf* message);
void toProto(const Transform3<float>& value, proto::math::Transform3f* message);
void toProto(const AABB2<float>& value, proto::math::AABB2f* message);
void toProto(const AABB3<float>& value, proto::math::AABB3f* message);

Vector2<float> fromProto(const proto::math::Vector2f& message);
Vector3<float> fromProto(const proto::math::Vector3f& message);
Vector4<float> fromProto(const proto::math::Vector4f& message);
Quaternion<float> fromProto(const proto::math::Quaternionf& message);
Transform3<float> fromProto(const proto::math::Transform3f& message);
AABB2<float> fromProto(const proto::math::AABB2f& message);
AABB3<float> fromProto(const proto::math::AABB3f& message);

// An old 2D placement as a 3D one at `altitude`: position (x, y, altitude), the turn by
// atan2(s, c) about the vertical axis, scale (x, y, 1). There is no writer of 2D
// placements.
Transform3<float> transform3FromTransform2(const proto::math::Transform2f& message, float altitude);

} // namespace math
