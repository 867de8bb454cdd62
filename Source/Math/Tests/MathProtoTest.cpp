/*
 * Checks the protobuf form of the math value types: the schema, the round trip through bytes, the
 * field each component lands in, and two special readings. The schema test builds an expected
 * description from small table helpers and compares it with the descriptor of the generated code.
 * The round-trip test sends float values through toProto, serialisation, parsing and fromProto,
 * then compares raw memory. Since a round trip cannot notice a swap made the same way in both
 * directions, a separate test reads the message fields directly. The last two tests cover a
 * transform that was never written and the lifting of a 2D transform into 3D.
 */
#include "Math/MathProto.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "Math/Tests/ProtoDescriptorTable.h"

namespace {

using namespace schema_table;

// A message whose fields are all of one scalar type, numbered from 1 (the vectors,
// quaternions and 2D rotations).
Message scalars(const char* name, FieldDescriptor::Type type, std::initializer_list<const char*> names) {
    Message m{name, {}};
    int number = 1;
    // The position in the list becomes the field number, so {"x", "y"} gives x = 1 and y = 2.
    // Protobuf identifies fields on the wire by number, not by name, so reordering a list here
    // describes a different format.
    for (const char* field : names) m.fields.push_back({number++, field, kRequired, type});
    return m;
}

// A message made of other messages of the file, numbered from 1.
Message parts(const char* name, std::initializer_list<std::pair<const char*, const char*>> fields) {
    Message m{name, {}};
    int number = 1;
    // Unlike a scalar field, a message field carries a fifth entry, the name of its message type.
    for (const auto& [field, type] : fields) m.fields.push_back({number++, field, kRequired, kMessage, type});
    return m;
}

// Fails when the generated schema departs from the table below. Data already written depends on
// these numbers and types, so a mismatch means that old bytes could be read differently or
// rejected.
TEST(MathProto, SchemaMatchesStoredContract) {
    // The order inside each entry matters, because the helpers derive the numbers from it: in
    // Transform3f, position is 1, orientation 2 and scale 3.
    const File expected{
        "Math/math.proto",
        "proto.math",
        {},
        {
            scalars("Vector2f", kFloat, {"x", "y"}),
            scalars("Vector2d", kDouble, {"x", "y"}),
            scalars("Vector2i", kInt32, {"x", "y"}),
            scalars("Vector2ui", kUInt32, {"x", "y"}),
            scalars("Vector2b", kBool, {"x", "y"}),
            scalars("Vector3f", kFloat, {"x", "y", "z"}),
            scalars("Vector3d", kDouble, {"x", "y", "z"}),
            scalars("Vector3i", kInt32, {"x", "y", "z"}),
            scalars("Vector3ui", kUInt32, {"x", "y", "z"}),
            scalars("Vector3b", kBool, {"x", "y", "z"}),
            scalars("Vector4f", kFloat, {"x", "y", "z", "w"}),
            scalars("Vector4d", kDouble, {"x", "y", "z", "w"}),
            scalars("Vector4i", kInt32, {"x", "y", "z", "w"}),
            scalars("Vector4ui", kUInt32, {"x", "y", "z", "w"}),
            scalars("Vector4b", kBool, {"x", "y", "z", "w"}),
            scalars("Quaternionf", kFloat, {"x", "y", "z", "w"}),
            scalars("Quaterniond", kDouble, {"x", "y", "z", "w"}),
            parts("Transform3f",
                  {{"position", "Vector3f"}, {"orientation", "Quaternionf"}, {"scale", "Vector3f"}}),
            parts("Transform3d",
                  {{"position", "Vector3d"}, {"orientation", "Quaterniond"}, {"scale", "Vector3d"}}),
            scalars("Rotation2Df", kFloat, {"s", "c"}),
            scalars("Rotation2Dd", kDouble, {"s", "c"}),
            parts("Transform2f",
                  {{"position", "Vector2f"}, {"orientation", "Rotation2Df"}, {"scale", "Vector2f"}}),
            parts("Transform2d",
                  {{"position", "Vector2d"}, {"orientation", "Rotation2Dd"}, {"scale", "Vector2d"}}),
            parts("AABB3f", {{"minimum", "Vector3f"}, {"maximum", "Vector3f"}}),
            parts("AABB3d", {{"minimum", "Vector3d"}, {"maximum", "Vector3d"}}),
            parts("AABB2f", {{"minimum", "Vector2f"}, {"maximum", "Vector2f"}}),
            parts("AABB2d", {{"minimum", "Vector2d"}, {"maximum", "Vector2d"}}),
        }};
    // Any message of the file would do here, since its descriptor leads to the descriptor of the
    // whole file.
    expectFileMatches(proto::math::Vector2f::descriptor()->file(), expected);
}

// Writes `value`, serialises and parses the message, and reads it back.
template <typename Message, typename Value> Value throughBytes(const Value& value) {
    // The template parameter hides the Message of schema_table, so inside this function the name
    // means the generated protobuf class.
    Message written;
    math::toProto(value, &written);
    // The fields are required, so a component that toProto forgot to set shows up here, with its
    // path in the failure text, before parsing is tried. EXPECT is used because the ASSERT macros
    // cannot return from a function that yields a value.
    EXPECT_TRUE(written.IsInitialized()) << written.InitializationErrorString();
    std::string bytes;
    EXPECT_TRUE(written.SerializeToString(&bytes));
    // Parsing into a fresh message ensures that the values come from the bytes and not from what
    // toProto left in the first one.
    Message read;
    EXPECT_TRUE(read.ParseFromString(bytes));
    return math::fromProto(read);
}

// The value types are plain arrays of floats, so equal bytes mean bit-identical components.
template <typename Value> void expectSameBits(const Value& a, const Value& b) {
    static_assert(sizeof(Value) % sizeof(float) == 0);
    // Comparing with == would not do: a NaN differs from itself, and -0.0f equals 0.0f although
    // the bits differ. memcmp also reads padding, so this suits types made of nothing but floats.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(Value)), 0);
}

TEST(MathProto, WrittenValuesReadBackBitIdentical) {
    // Values that a lossy or normalising conversion would change: negative zero, a NaN
    // with a payload, a denormal, the largest float, a non-terminating fraction.
    float nan;
    const std::uint32_t nanBits = 0x7fc12345u;
    // Copying the bits sets the exact NaN pattern, which a conversion from the integer's value
    // would not.
    std::memcpy(&nan, &nanBits, sizeof nan);
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float big = std::numeric_limits<float>::max();
    const float third = 1.0f / 3.0f;

    // The quaternion is written w, x, y, z, so here the NaN is the scalar part and the denormal is
    // z.
    const math::Transform3<float> transform{
        {-0.0f, third, big}, {nan, 0.1f, -0.2f, denormal}, {2.0f, -0.0f, nan}};
    expectSameBits(throughBytes<proto::math::Transform3f>(transform), transform);

    const math::Vector2<float> v2{third, -0.0f};
    expectSameBits(throughBytes<proto::math::Vector2f>(v2), v2);
    const math::Vector3<float> v3{denormal, nan, -big};
    expectSameBits(throughBytes<proto::math::Vector3f>(v3), v3);
    const math::Vector4<float> v4{0.25f, 0.5f, nan, 1.0f};
    expectSameBits(throughBytes<proto::math::Vector4f>(v4), v4);

    // The empty boxes, whose extents are the largest float, survive too.
    const math::AABB2<float> emptyBox2;
    expectSameBits(throughBytes<proto::math::AABB2f>(emptyBox2), emptyBox2);
    const math::AABB3<float> box3{{-1.0f, -2.0f, -0.0f}, {third, 2.0f, 3.0f}};
    expectSameBits(throughBytes<proto::math::AABB3f>(box3), box3);
    const math::AABB3<float> emptyBox3;
    expectSameBits(throughBytes<proto::math::AABB3f>(emptyBox3), emptyBox3);
}

TEST(MathProto, StoresComponentsUnderTheirOwnNames) {
    // A consistent swap would survive a round trip, so check the stored fields directly.
    const math::Transform3<float> transform{{1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}};
    proto::math::Transform3f message;
    math::toProto(transform, &message);
    EXPECT_EQ(message.position().x(), 1);
    EXPECT_EQ(message.position().y(), 2);
    EXPECT_EQ(message.position().z(), 3);
    // The quaternion's scalar part (4) is stored in w, after the vector part.
    EXPECT_EQ(message.orientation().x(), 5);
    EXPECT_EQ(message.orientation().y(), 6);
    EXPECT_EQ(message.orientation().z(), 7);
    EXPECT_EQ(message.orientation().w(), 4);
    EXPECT_EQ(message.scale().x(), 8);
    EXPECT_EQ(message.scale().z(), 10);

    proto::math::AABB2f box;
    math::toProto(math::AABB2<float>{{-1, -2}, {3, 4}}, &box);
    EXPECT_EQ(box.minimum().x(), -1);
    EXPECT_EQ(box.minimum().y(), -2);
    EXPECT_EQ(box.maximum().x(), 3);
    EXPECT_EQ(box.maximum().y(), 4);

    proto::math::Vector4f colour;
    math::toProto(math::Vector4<float>{0.1f, 0.2f, 0.3f, 0.4f}, &colour);
    EXPECT_EQ(colour.x(), 0.1f);
    EXPECT_EQ(colour.w(), 0.4f);
}

TEST(MathProto, AbsentTransformReadsAsZerosNotIdentity) {
    // The default instance has no field set, and the getters of its unset submessages return
    // zeros.
    const math::Transform3<float> read = math::fromProto(proto::math::Transform3f::default_instance());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(read.position, (math::Vector3<float>{0, 0, 0}));
    EXPECT_EQ(read.orientation, (math::Quaternion<float>{0, 0, 0, 0}));
    // A scale of zero collapses any point, so a caller that needs an identity for a missing
    // transform has to supply it itself.
    EXPECT_EQ(read.scale, (math::Vector3<float>{0, 0, 0}));
}

// The 2D position and scale gain a third component, and the (s, c) pair becomes a quaternion about
// z.
TEST(MathProto, Transform2BecomesATurnAboutTheVerticalAxis) {
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* name;
        float s, c;
        math::Quaternion<float> expected; // w, x, y, z
    };
    // The expected values use the half angle. For (1, 0) the turn is 90°, half of it is 45°, and w
    // = z = √0.5 ≈ 0.7071. For (3, 3) the turn is 45° whatever the pair's length, so w =
    // cos(22.5°), with 22.5° ≈ 0.3926991 radians. The pair (0, 0) has no direction and counts as
    // no rotation.
    const Case cases[] = {
        {"no rotation stored as (0, 0)", 0, 0, {1, 0, 0, 0}},
        {"no rotation", 0, 1, {1, 0, 0, 0}},
        {"quarter turn left", 1, 0, {h, 0, 0, h}},
        {"quarter turn right", -1, 0, {h, 0, 0, -h}},
        {"unnormalised half turn", 0, -2, {0, 0, 0, 1}},
        {"eighth turn from a scaled pair", 3, 3, {std::cos(0.3926991f), 0, 0, std::sin(0.3926991f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::math::Transform2f message;
        message.mutable_position()->set_x(1.5f);
        message.mutable_position()->set_y(-2.0f);
        message.mutable_orientation()->set_s(c.s);
        message.mutable_orientation()->set_c(c.c);
        message.mutable_scale()->set_x(2.0f);
        message.mutable_scale()->set_y(0.5f);
        // The height is not part of the 2D message, so the caller passes it, and it comes back as
        // z. The third scale component is 1.
        const math::Transform3<float> t = math::transform3FromTransform2(message, 2.7f);
        EXPECT_EQ(t.position, (math::Vector3<float>{1.5f, -2.0f, 2.7f}));
        EXPECT_EQ(t.scale, (math::Vector3<float>{2.0f, 0.5f, 1.0f}));
        // Only w and z go through rounding functions such as cosine, whose float result at a
        // quarter circle is not exactly zero, so they get a tolerance; x and y must be exactly
        // zero.
        EXPECT_NEAR(t.orientation.w, c.expected.w, 1e-6f);
        EXPECT_EQ(t.orientation.x, 0.0f);
        EXPECT_EQ(t.orientation.y, 0.0f);
        EXPECT_NEAR(t.orientation.z, c.expected.z, 1e-6f);
    }
}

} // namespace
