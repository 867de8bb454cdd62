// Vertex data: CPU-only objects, loading from a model file's message, the shared index
// buffer, and what reaches GL on a headless context.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine3D/Render/VertexData.h"
#include "Engine3D/engine3D.pb.h"
#include "GLTestSupport.h"
#include "Math/MathProto.h"

namespace {

using engine3D::VertexData;
using engine3D::testing::GLCallCounter;
using Vec3 = math::Vector3<float>;

// Attribute masks by name.
constexpr uint32_t kPosition2D = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition2D);
constexpr uint32_t kPosition3D = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D);
constexpr uint32_t kNormal = engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal);
constexpr uint32_t kTangent = engine3D::vertexAttributeBit(engine3D::eVertexAttributeTangent);
constexpr uint32_t kTexCoord0 = engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);

// With every option at its default the object uses no GL buffers, so tests with it need no GL
// context.
constexpr engine3D::VertexDataOptions kCPUOnly{};
constexpr engine3D::VertexDataOptions kOwnIndexBuffer{.useGLBuffers = true};
constexpr engine3D::VertexDataOptions kSharedIndexBuffer{.useGLBuffers = true, .sharedIndexBuffer = true};

// Positions only (kPosition3D), as raw bytes.
std::vector<float> positions(const std::vector<Vec3>& points) {
    // Three floats per point with no gaps, which is the whole vertex when the layout is
    // kPosition3D alone. Callers keep the returned vector in a variable because the tests pass its
    // raw pointer on.
    std::vector<float> floats;
    for (const Vec3& p : points) floats.insert(floats.end(), {p.x, p.y, p.z});
    return floats;
}

TEST(VertexData, ACPUOnlyObjectKeepsItsGeometryAndNeverCallsGL) {
    // Created before the object and read after the inner block, so the constructor and the
    // destructor are counted too.
    GLCallCounter counter;
    {
        VertexData data(kPosition3D, GL_TRIANGLES, GL_STATIC_DRAW, kCPUOnly);
        const std::vector<float> vertices = positions({{0, 0, 0}, {2, 0, -1}, {0, 3, 4}});
        data.setVertices(3, vertices.data());
        // setVertices takes no indices; the object numbers the vertices in order itself.
        EXPECT_EQ(data.getIndices(), (std::vector<uint16_t>{0, 1, 2}));
        // The box is taken per axis and its corners need not be vertices: x runs from 0 to 2, y
        // from 0 to 3 and z from -1 to 4.
        EXPECT_EQ(data.getAABB(), (math::AABB3<float>({0, 0, -1}, {2, 3, 4})));
        std::vector<Vec3> triangle;
        data.getTrianglePositions(triangle);
        EXPECT_EQ(triangle, (std::vector<Vec3>{{0, 0, 0}, {2, 0, -1}, {0, 3, 4}}));
        // Drawing, changing the layout and asking for the vertex array object are the calls most
        // likely to touch GL; here they must not.
        data.draw();
        data.setLayout(kPosition3D | kNormal);
        EXPECT_EQ(data.getVertexArrayObject(), 0u);
    }
    EXPECT_EQ(counter.total(), 0);
}

TEST(VertexData, ReleasingCPUDataKeepsTheCopiesAndCounts) {
    VertexData data(kPosition3D, GL_TRIANGLES, GL_STATIC_DRAW, kCPUOnly);
    const std::vector<float> vertices = positions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    data.setData(4, vertices.data(), 6, indices);
    // Drops the raw vertices only. The counts, the indices, the positions and the box must still
    // answer, as the checks below show.
    data.releaseCPUData();
    EXPECT_EQ(data.getVertices(), nullptr);
    EXPECT_EQ(data.getVertexCount(), 4u);
    EXPECT_EQ(data.getIndexCount(), 6u);
    EXPECT_EQ(data.getIndices(), (std::vector<uint16_t>(indices, indices + 6)));
    std::vector<Vec3> triangles;
    data.getTrianglePositions(triangles);
    ASSERT_EQ(triangles.size(), 6u);
    // Triangle positions are expanded through the indices, three per triangle: entry 5 is index 3,
    // the vertex (0, 1, 0).
    EXPECT_EQ(triangles[5], (Vec3{0, 1, 0}));
    EXPECT_EQ(data.getAABB(), (math::AABB3<float>({0, 0, 0}, {1, 1, 0})));
}

TEST(VertexData, TwoDimensionalPositionsLieAtZeroHeight) {
    VertexData data(kPosition2D, GL_LINES, GL_STATIC_DRAW, kCPUOnly);
    const float points[4] = {-1, 2, 3, -4};
    data.setVertices(2, points);
    // The four floats are two points, (-1, 2) and (3, -4). The box mixes them: x from -1 to 3, y
    // from -4 to 2, and z is 0 on both sides.
    EXPECT_EQ(data.getAABB(), (math::AABB3<float>({-1, -4, 0}, {3, 2, 0})));
    EXPECT_EQ(data.getPositions(), (std::vector<Vec3>{{-1, 2, 0}, {3, -4, 0}}));
}

// A model file's vertex data: position, normal and texture coordinates.
constexpr uint32_t kModelLayout = kPosition3D | kNormal | kTexCoord0;
// A flag word the file carries through unread.
constexpr uint32_t kModelAutoUniformFlags = 0x40;

// Builds one triangle the way a model file stores it, with details that loading must handle:
// reversed indices, a few bytes too many and a box that does not fit the points. The mode is left
// to the caller because it decides how tangents are made.
proto::engine3D::VertexData modelMessage(int mode) {
    const engine3D::VertexLayout layout(kModelLayout);
    struct In {
        float position[3];
        float normal[3];
        float uv[2];
    };
    const In vertices[3] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0}}, {{1, 0, 0}, {0, 0, 1}, {1, 0}}, {{0, 1, 0}, {0, 0, 1}, {0, 1}}};
    std::string bytes(3 * layout.getStride(), '\0');
    // Points into the string's own storage, so every attribute has to be written before the append
    // below, which may move that storage.
    auto* raw = reinterpret_cast<uint8_t*>(bytes.data());
    for (std::size_t v = 0; v < 3; ++v) {
        layout.setAttribute(raw, v, engine3D::eVertexAttributePosition3D, vertices[v].position);
        layout.setAttribute(raw, v, engine3D::eVertexAttributeNormal, vertices[v].normal);
        layout.setAttribute(raw, v, engine3D::eVertexAttributeTexCoord0, vertices[v].uv);
    }
    bytes += "xyz"; // a partial vertex at the end is not a vertex
    proto::engine3D::VertexData message;
    // Much larger than the real bounds, which run from 0 to 1 in x and y, so a box recomputed on
    // loading would be noticed.
    math::toProto(math::AABB3<float>({-5, -5, -5}, {5, 5, 5}), message.mutable_aabb());
    message.set_layout_attributes_mask(kModelLayout);
    message.set_vertex_buffer(bytes);
    // Little-endian 16-bit indices 2, 1, 0.
    message.set_indice_buffer(std::string("\x02\x00\x01\x00\x00\x00", 6));
    message.set_gl_vertex_mode(mode);
    message.set_auto_uniform_flags(kModelAutoUniformFlags);
    message.set_vertex_buffer_shared(false);
    return message;
}

TEST(VertexData, LoadingAModelAddsTangents) {
    struct Case {
        const char* name;
        int mode;
        std::vector<float> tangent;
    };
    const std::vector<Case> cases = {
        {"triangles get computed tangents", GL_TRIANGLES, {127.0f / 128, 0, 0}},
        {"lines get a zero tangent", GL_LINES, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with no attributes and mode 0, so the layout and mode checked below can only have
        // come from the message.
        VertexData data(0, 0, GL_STATIC_DRAW, kCPUOnly);
        data.loadFromMessage(modelMessage(c.mode));
        // The message has no tangents; the loader widens the layout by that one attribute and
        // rewrites the vertices to fit.
        EXPECT_EQ(data.getLayout().getAttributeMask(), kModelLayout | kTangent);
        EXPECT_EQ(data.getVertexCount(), 3u);
        EXPECT_EQ(data.getIndices(), (std::vector<uint16_t>{2, 1, 0}));
        EXPECT_EQ(data.getPrimitiveMode(), static_cast<GLenum>(c.mode));
        EXPECT_EQ(data.getAutoUniformFlags(), kModelAutoUniformFlags);
        // The stored box is taken as it is.
        EXPECT_EQ(data.getAABB(), (math::AABB3<float>({-5, -5, -5}, {5, 5, 5})));
        // The other attributes survive the change of layout.
        EXPECT_EQ(data.getPositions(), (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        float uv[2] = {};
        // Vertex 2 has the texture coordinates (0, 1). Reading them through the new layout shows
        // that they moved to the right place when the tangent was added.
        data.getLayout().getAttribute(data.getVertices(), 2, engine3D::eVertexAttributeTexCoord0, uv);
        EXPECT_EQ(std::vector<float>(uv, uv + 2), (std::vector<float>{0, 1}));
        for (std::size_t v = 0; v < 3; ++v) {
            std::vector<float> tangent(3);
            data.getLayout().getAttribute(data.getVertices(), v, engine3D::eVertexAttributeTangent,
                                          tangent.data());
            EXPECT_EQ(tangent, c.tangent) << "vertex " << v;
        }
    }
}

TEST(VertexData, AnEmptyModelMessageDrawsNothing) {
    proto::engine3D::VertexData message = modelMessage(GL_TRIANGLES);
    // The vertex bytes stay in the message, but a layout without attributes gives them no vertex
    // size to be divided by, so the count has to be 0.
    message.set_layout_attributes_mask(0);
    message.clear_indice_buffer();
    VertexData data(0, 0, GL_STATIC_DRAW, kCPUOnly);
    data.loadFromMessage(message);
    EXPECT_EQ(data.getVertexCount(), 0u);
    EXPECT_EQ(data.getIndexCount(), 0u);
}

// Found by fuzzing: a layout with both position formats and no vertex bytes. Its empty
// buffer has no storage, and reading positions took an offset from a null pointer.
TEST(VertexData, AMessageWithBothPositionFormatsAndNoVertexHasNoPositions) {
    proto::engine3D::VertexData message;
    // Two bytes of protobuf wire format: 0x10 is field 2 as a varint, and its value 3 sets the
    // lowest two bits, the two position formats, as the next assertion confirms. The partial parse
    // accepts a message whose required fields are absent.
    ASSERT_TRUE(message.ParsePartialFromString(std::string("\x10\x03", 2)));
    ASSERT_EQ(static_cast<uint32_t>(message.layout_attributes_mask()), kPosition2D | kPosition3D);
    VertexData data(0, 0, GL_STATIC_DRAW, kCPUOnly);
    data.loadFromMessage(message);
    EXPECT_EQ(data.getVertexCount(), 0u);
    std::vector<Vec3> triangles;
    data.getTrianglePositions(triangles);
    EXPECT_TRUE(triangles.empty());
    EXPECT_TRUE(data.getPositions().empty());
}

using VertexDataGL = engine3D::testing::GLTest;

TEST_F(VertexDataGL, TheSharedIndexBufferIsUploadedOnlyWhenItGrows) {
    // The buffer is process-wide and only grows: start above what earlier tests left.
    const std::size_t base = VertexData::getSharedIndexCount();
    // Long enough for the largest request below. The points are all zero because only the number
    // of vertices matters here.
    const std::vector<float> vertices = positions(std::vector<Vec3>(base + 6, Vec3{0, 0, 0}));
    GLCallCounter counter;
    VertexData six(kPosition3D, GL_TRIANGLES, GL_DYNAMIC_DRAW, kSharedIndexBuffer);
    // Asks for 6 more indices than the shared buffer holds, which causes the one index upload. The
    // next two calls need base + 4 and base + 6, both already covered, and upload vertices only.
    six.setVertices(base + 6, vertices.data());
    VertexData four(kPosition3D, GL_TRIANGLES, GL_DYNAMIC_DRAW, kSharedIndexBuffer);
    four.setVertices(base + 4, vertices.data());
    six.setVertices(base + 6, vertices.data());

    EXPECT_EQ(counter.counts().indexUploads, 1);
    EXPECT_EQ(counter.counts().vertexUploads, 3);
    // The count follows the largest request exactly; it is not rounded up.
    EXPECT_EQ(VertexData::getSharedIndexCount(), base + 6);
    EXPECT_EQ(six.getIndexBuffer(), VertexData::getSharedIndexBufferName());
    EXPECT_EQ(four.getIndexBuffer(), VertexData::getSharedIndexBufferName());
    // Objects on the shared buffer keep no CPU index copy.
    EXPECT_TRUE(six.getIndices().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VertexDataGL, OwnIndicesAreUploadedEachTime) {
    const std::vector<float> vertices = positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    GLCallCounter counter;
    VertexData data(kPosition3D, GL_TRIANGLES, GL_STATIC_DRAW, kOwnIndexBuffer);
    EXPECT_NE(data.getVertexArrayObject(), 0u);
    EXPECT_NE(data.getIndexBuffer(), VertexData::getSharedIndexBufferName());
    data.setVertices(3, vertices.data());
    // The same data a second time: setVertices does not compare it with what is there, so an
    // object with its own index buffer uploads its indices again.
    data.setVertices(3, vertices.data());
    EXPECT_EQ(counter.counts().indexUploads, 2);
    data.draw();
    EXPECT_EQ(counter.counts().draws, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What a GL buffer of the object holds, read back through a mapping.
template <typename T> std::vector<T> bufferContents(GLenum target, GLuint buffer, std::size_t count) {
    // The element array binding belongs to the vertex array object that is bound at the time.
    // Calling this with one bound would change its index buffer, and the unbinding at the end
    // would leave it without one.
    glBindBuffer(target, buffer);
    std::vector<T> out(count);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(T));
    // A mapping fails if the buffer is smaller than asked for. The result then stays all zeros,
    // which does not match the contents the callers expect, so the test fails instead of reading a
    // null pointer.
    if (const void* mapped = glMapBufferRange(target, 0, bytes, GL_MAP_READ_BIT)) {
        // Copied before the unmap, after which the pointer is no longer valid.
        std::memcpy(out.data(), mapped, static_cast<std::size_t>(bytes));
        glUnmapBuffer(target);
    }
    glBindBuffer(target, 0);
    return out;
}

// A refill in order draws what setVertices would have drawn, from whatever the object held
// before; only indices already in place and uploaded are left as they are.
TEST_F(VertexDataGL, ARefillInOrderDrawsWhatSetVerticesWouldAndKeepsIndicesInPlace) {
    const std::vector<Vec3> before = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vec3> after = {{2, 0, 1}, {5, 0, 1}, {2, 3, -1}};
    const std::vector<float> old = positions(before);
    const std::vector<float> refill = positions(after);
    struct Case {
        const char* name;
        // Brings a fresh object into the state the case starts from. The lambdas in the table
        // capture nothing, so they convert to this plain function pointer.
        void (*hold)(VertexData&, const float*);
        // Zero only if 0, 1, 2 is already in place. With 2, 1, 0 the order is wrong, with two
        // points the third index is absent, and after a release an upload is expected although the
        // same three points were set before.
        int indexUploads;
    };
    const Case cases[] = {
        {"the same points in order", [](VertexData& d, const float* v) { d.setVertices(3, v); }, 0},
        {"other indices",
         [](VertexData& d, const float* v) {
             static const uint16_t other[] = {2, 1, 0};
             d.setData(3, v, 3, other);
         },
         1},
        {"fewer points", [](VertexData& d, const float* v) { d.setVertices(2, v); }, 1},
        {"nothing yet", [](VertexData&, const float*) {}, 1},
        {"its CPU data released",
         [](VertexData& d, const float* v) {
             d.setVertices(3, v);
             d.releaseCPUData();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VertexData data(kPosition3D, GL_LINES, GL_DYNAMIC_DRAW, kOwnIndexBuffer);
        c.hold(data, old.data());
        // Created after hold, so only the refill's own uploads are counted.
        GLCallCounter counter;
        data.refillInOrder(3, refill.data());
        EXPECT_EQ(counter.counts().vertexUploads, 1);
        EXPECT_EQ(counter.counts().indexUploads, c.indexUploads);

        EXPECT_EQ(data.getPositions(), after);
        EXPECT_EQ(data.getIndices(), (std::vector<uint16_t>{0, 1, 2}));
        // Worked out from the new points alone: x from 2 to 5, y from 0 to 3, z from -1 to 1. A
        // box merely grown from the old points would still begin at x = 0.
        EXPECT_EQ(data.getAABB(), (math::AABB3<float>({2, 0, -1}, {5, 3, 1})));
        // Read from GL itself: in the case without an index upload, this shows that the indices
        // left in place are the right ones.
        EXPECT_EQ(bufferContents<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, data.getIndexBuffer(), 3),
                  (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, data.getVertexBuffer(), 9), refill);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A refill in order leaves the position copy to its next read: a release of the CPU data
// in between must not lose the refilled positions that picking and exporters read.
TEST_F(VertexDataGL, TheRefilledPositionsOutliveTheReleaseOfTheCPUData) {
    const std::vector<Vec3> after = {{2, 0, 1}, {5, 0, 1}, {2, 3, -1}};
    const std::vector<float> old = positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const std::vector<float> refill = positions(after);
    VertexData data(kPosition3D, GL_TRIANGLES, GL_DYNAMIC_DRAW, kOwnIndexBuffer);
    data.setVertices(3, old.data());
    GLCallCounter counter;
    data.refillInOrder(3, refill.data());
    EXPECT_EQ(counter.counts().indexUploads, 0);
    // Nothing may read the positions between the refill and this call. Such a read would make the
    // copy early and the test would no longer cover the release.
    data.releaseCPUData();
    EXPECT_EQ(data.getVertices(), nullptr);
    EXPECT_EQ(data.getPositions(), after);
    std::vector<Vec3> triangles;
    data.getTrianglePositions(triangles);
    // The indices are 0, 1, 2, so the expanded triangle is the refilled points in their own order.
    EXPECT_EQ(triangles, after);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VertexDataGL, WithoutVertexArrayObjectsTheBuffersAreBoundAtEachDraw) {
    // Poses as an ES 2 context, which has no vertex array objects in its core. The override has to
    // come before initialize, and both before the object is built, for the object to go without
    // one.
    engine3D::RenderDriver::setCapabilityOverride("OpenGL ES 2.0", "");
    engine3D::RenderDriver::initialize();
    const std::vector<float> vertices = positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    VertexData data(kPosition3D, GL_TRIANGLES, GL_STATIC_DRAW, kOwnIndexBuffer);
    EXPECT_EQ(data.getVertexArrayObject(), 0u);
    data.setVertices(3, vertices.data());
    // With no vertex array object to remember the buffers and attributes, draw has to set them up
    // itself and take them down afterwards.
    data.draw();
    // Everything is unbound again after the draw.
    GLint binding = -1;
    // The variable starts at -1, so a query that fails and writes nothing cannot pass for an
    // unbound buffer.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    GLint enabled = -1;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
