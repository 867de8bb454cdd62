/*
 * Values are copied between the math types and their protobuf messages, composites being built
 * from the overloads for their parts. Writing reaches sub-messages through the mutable accessors,
 * which create them on first use, so they count as present even when all their components are
 * zero. Reading uses the const accessors, which return a default instance for an unset sub-message
 * and leave the source untouched.
 */
#include "Math/MathProto.h"

#include <cmath>

namespace math {

// The caller keeps ownership of `message` and must pass a valid pointer, here and in the overloads
// below.
void toProto(const Vector2<float>& value, proto::math::Vector2f* message) {
    message->set_x(value.x);
    message->set_y(value.y);
}

void toProto(const Vector3<float>& value, proto::math::Vector3f* message) {
    message->set_x(value.x);
    message->set_y(value.y);
    message->set_z(value.z);
}

void toProto(const Vector4<float>& value, proto::math::Vector4f* message) {
    message->set_x(value.x);
    message->set_y(value.y);
    message->set_z(value.z);
    message->set_w(value.w);
}

void toProto(const Quaternion<float>& value, proto::math::Quaternionf* message) {
    message->set_x(value.x);
    message->set_y(value.y);
    message->set_z(value.z);
    message->set_w(value.w);
}

void toProto(const Transform3<float>& value, proto::math::Transform3f* message) {
    toProto(value.position, message->mutable_position());
    toProto(value.orientation, message->mutable_orientation());
    toProto(value.scale, message->mutable_scale());
}

void toProto(const AABB2<float>& value, proto::math::AABB2f* message) {
    toProto(value.min, message->mutable_minimum());
    toProto(value.max, message->mutable_maximum());
}

void toProto(const AABB3<float>& value, proto::math::AABB3f* message) {
    toProto(value.min, message->mutable_minimum());
    toProto(value.max, message->mutable_maximum());
}

Vector2<float> fromProto(const proto::math::Vector2f& message) {
    return {message.x(), message.y()};
}

Vector3<float> fromProto(const proto::math::Vector3f& message) {
    return {message.x(), message.y(), message.z()};
}

Vector4<float> fromProto(const proto::math::Vector4f& message) {
    return {message.x(), message.y(), message.z(), message.w()};
}

Quaternion<float> fromProto(const proto::math::Quaternionf& message) {
    // The value type takes the scalar part first.
    return {message.w(), message.x(), message.y(), message.z()};
}

Transform3<float> fromProto(const proto::math::Transform3f& message) {
    // Position and scale share a type, so swapping them here would still compile.
    return {fromProto(message.position()), fromProto(message.orientation()), fromProto(message.scale())};
}

AABB2<float> fromProto(const proto::math::AABB2f& message) {
    return {fromProto(message.minimum()), fromProto(message.maximum())};
}

AABB3<float> fromProto(const proto::math::AABB3f& message) {
    return {fromProto(message.minimum()), fromProto(message.maximum())};
}

Transform3<float> transform3FromTransform2(const proto::math::Transform2f& message, float altitude) {
    // Only the ratio and signs of s and c matter, so the pair need not have unit length; (0, 0)
    // gives angle 0 and thus the identity turn.
    const float angle = std::atan2(message.orientation().s(), message.orientation().c());
    // A quaternion holds half the angle: s = 1, c = 0 is a quarter turn, giving w and z of about
    // 0.7071.
    const Quaternion<float> turn{std::cos(angle / 2), 0.0f, 0.0f, std::sin(angle / 2)};
    return {Vector3<float>{message.position().x(), message.position().y(), altitude}, turn,
            Vector3<float>{message.scale().x(), message.scale().y(), 1.0f}};
}

} // namespace math
