// Vertex layouts: packing of the attributes, byte-stored normals and tangents, copies
// between layouts and tangent generation. Plain memory work: no GL context needed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "Engine3D/Render/VertexLayout.h"

namespace {

using engine3D::VertexLayout;

TEST(VertexLayout, PacksAttributesInIndexOrderWithoutPadding) {
    struct Case {
        uint32_t mask;
        uint16_t stride;
        std::map<int, uint16_t> offsets;
    };
    const std::vector<Case> cases = {
        // position, normal, first texture coordinates
        {0x16, 24, {{1, 0}, {2, 12}, {4, 16}}},
        // the same with the tangent
        {0x1E, 28, {{1, 0}, {2, 12}, {3, 16}, {4, 20}}},
        // a 2D position alone
        {0x1, 8, {{0, 0}}},
        // 3D position and the 3D texture coordinates (bit 12)
        {0x1002, 24, {{1, 0}, {12, 12}}},
        {0x0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
        const VertexLayout layout(c.mask);
        EXPECT_EQ(layout.getStride(), c.stride);
        EXPECT_EQ(layout.getAttributeMask(), c.mask);
        std::map<int, uint16_t> offsets;
        for (const auto& [index, attribute] : layout.getAttributes()) offsets[index] = attribute.offset;
        EXPECT_EQ(offsets, c.offsets);
    }
    // Bits past the thirteen attributes are not attributes.
    EXPECT_EQ(VertexLayout(0xFFFFFFFF).getAttributeMask(), 0x1FFFu);
}

TEST(VertexLayout, NormalsAreStoredAsBytes) {
    const VertexLayout layout(0x6); // position, normal: the normal at offset 12
    struct Case {
        float in[3];
        int8_t stored[4];
        float readBack[3];
    };
    const std::vector<Case> cases = {
        {{0, 0, -1}, {0, 0, -128, 0}, {0, 0, -1}},
        // ×128, then clamped to 127 and -128
        {{0.5f, 1.0f, -2.0f}, {64, 127, -128, 0}, {0.5f, 127.0f / 128, -1}},
        // truncated towards zero
        {{-0.3f, 0.3f, 0.999f}, {-38, 38, 127, 0}, {-38.0f / 128, 38.0f / 128, 127.0f / 128}},
        {{NAN, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in[0] << ", " << c.in[1] << ", " << c.in[2] << ")");
        std::vector<uint8_t> vertex(layout.getStride(), 0xAB);
        layout.setAttribute(vertex.data(), 0, engine3D::eVertexAttributeNormal, c.in);
        int8_t stored[4];
        std::memcpy(stored, vertex.data() + 12, 4);
        EXPECT_EQ(std::vector<int8_t>(stored, stored + 4), std::vector<int8_t>(c.stored, c.stored + 4));
        float out[3] = {9, 9, 9};
        layout.getAttribute(vertex.data(), 0, engine3D::eVertexAttributeNormal, out);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out[i], c.readBack[i]);
        // The position in front of it is untouched.
        EXPECT_EQ(vertex[0], 0xAB);
    }
}

// A vertex of the layout 0x16 or 0x1E from its parts.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

std::vector<uint8_t> makeVertices(const VertexLayout& layout, const std::vector<Vertex>& vertices) {
    std::vector<uint8_t> bytes(vertices.size() * layout.getStride(), 0);
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributePosition3D, vertices[v].position);
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeNormal, vertices[v].normal);
        layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeTexCoord0, vertices[v].uv);
    }
    return bytes;
}

std::vector<float> read(const VertexLayout& layout, const std::vector<uint8_t>& bytes, std::size_t vertex,
                        int index, int components) {
    std::vector<float> out(4, 0.0f);
    layout.getAttribute(bytes.data(), vertex, index, out.data());
    out.resize(static_cast<std::size_t>(components));
    return out;
}

TEST(VertexLayout, CopiesTheAttributesBothLayoutsHave) {
    const VertexLayout source(0x16);
    const VertexLayout destination(0x1E);
    const std::vector<uint8_t> from =
        makeVertices(source, {{{1, 2, 3}, {0, 1, 0}, {0.25f, 0.75f}}, {{4, 5, 6}, {-1, 0, 0}, {0.5f, 0.5f}}});
    std::vector<uint8_t> to(3 * destination.getStride(), 0);
    const float marker[3] = {0, 0, -1};
    destination.setAttribute(to.data(), 2, engine3D::eVertexAttributeTangent, marker);

    // The second source vertex into the third destination vertex.
    destination.copyVertices(to.data(), 2, source, from.data(), 1, 1);
    EXPECT_EQ(read(destination, to, 2, engine3D::eVertexAttributePosition3D, 3),
              (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(read(destination, to, 2, engine3D::eVertexAttributeNormal, 3), (std::vector<float>{-1, 0, 0}));
    EXPECT_EQ(read(destination, to, 2, engine3D::eVertexAttributeTexCoord0, 2),
              (std::vector<float>{0.5f, 0.5f}));
    // The tangent only the destination has is left alone.
    EXPECT_EQ(read(destination, to, 2, engine3D::eVertexAttributeTangent, 3), (std::vector<float>{0, 0, -1}));

    // Equal layouts: a block copy.
    std::vector<uint8_t> same(from.size(), 0);
    source.copyVertices(same.data(), 0, source, from.data(), 0, 2);
    EXPECT_EQ(same, from);
}

std::vector<float> tangentOf(const VertexLayout& layout, const std::vector<uint8_t>& bytes, std::size_t v) {
    return read(layout, bytes, v, engine3D::eVertexAttributeTangent, 3);
}

TEST(VertexLayout, TangentsFollowTheFirstTextureCoordinates) {
    const VertexLayout layout(0x1E);
    const float up[3] = {0, 0, 1};
    // A unit quad in the plane z = 0 facing +z, as two indexed triangles.
    auto quad = [&](bool mirrored) {
        const float u0 = mirrored ? 1.0f : 0.0f;
        const float u1 = mirrored ? 0.0f : 1.0f;
        return makeVertices(layout, {{{0, 0, 0}, {up[0], up[1], up[2]}, {u0, 0}},
                                     {{1, 0, 0}, {up[0], up[1], up[2]}, {u1, 0}},
                                     {{1, 1, 0}, {up[0], up[1], up[2]}, {u1, 1}},
                                     {{0, 1, 0}, {up[0], up[1], up[2]}, {u0, 1}}});
    };
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};

    std::vector<uint8_t> plain = quad(false);
    layout.computeTangents(GL_TRIANGLES, 4, plain.data(), 6, indices, 0);
    for (std::size_t v = 0; v < 4; ++v)
        EXPECT_EQ(tangentOf(layout, plain, v), (std::vector<float>{127.0f / 128, 0, 0}));

    // U running against x: the sum points along -x and is turned round, so that normal ×
    // tangent follows the bitangent (+y) as on the plain quad.
    std::vector<uint8_t> mirrored = quad(true);
    layout.computeTangents(GL_TRIANGLES, 4, mirrored.data(), 6, indices, 0);
    for (std::size_t v = 0; v < 4; ++v)
        EXPECT_EQ(tangentOf(layout, mirrored, v), (std::vector<float>{127.0f / 128, 0, 0}));
    // V running against y: the bitangent is -y, and the tangent turns to -x.
    std::vector<uint8_t> flippedV = makeVertices(layout, {{{0, 0, 0}, {0, 0, 1}, {0, 1}},
                                                          {{1, 0, 0}, {0, 0, 1}, {1, 1}},
                                                          {{1, 1, 0}, {0, 0, 1}, {1, 0}},
                                                          {{0, 1, 0}, {0, 0, 1}, {0, 0}}});
    layout.computeTangents(GL_TRIANGLES, 4, flippedV.data(), 6, indices, 0);
    for (std::size_t v = 0; v < 4; ++v)
        EXPECT_EQ(tangentOf(layout, flippedV, v), (std::vector<float>{-1, 0, 0}));

    // Without indices the vertices are taken three by three; `firstVertex` skips some.
    std::vector<uint8_t> unindexed = makeVertices(layout, {{{9, 9, 9}, {0, 0, 1}, {0, 0}},
                                                           {{0, 0, 0}, {0, 0, 1}, {0, 0}},
                                                           {{0, 1, 0}, {0, 0, 1}, {1, 0}},
                                                           {{-1, 0, 0}, {0, 0, 1}, {0, 1}}});
    layout.computeTangents(GL_TRIANGLES, 3, unindexed.data(), 0, nullptr, 1);
    EXPECT_EQ(tangentOf(layout, unindexed, 0), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(tangentOf(layout, unindexed, 1), (std::vector<float>{0, 127.0f / 128, 0}));

    // Other primitives get none.
    std::vector<uint8_t> lines = quad(false);
    layout.computeTangents(GL_LINES, 4, lines.data(), 6, indices, 0);
    EXPECT_EQ(tangentOf(layout, lines, 0), (std::vector<float>{0, 0, 0}));
}

TEST(VertexLayout, ATriangleWithoutTextureAreaAddsNoTangent) {
    const VertexLayout layout(0x1E);
    // Triangle 0-1-2 is textured; triangle 0-2-3 has all its coordinates equal.
    std::vector<uint8_t> bytes = makeVertices(layout, {{{0, 0, 0}, {0, 0, 1}, {0, 0}},
                                                       {{1, 0, 0}, {0, 0, 1}, {1, 0}},
                                                       {{1, 1, 0}, {0, 0, 1}, {1, 1}},
                                                       {{0, 1, 0}, {0, 0, 1}, {1, 1}}});
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    layout.computeTangents(GL_TRIANGLES, 4, bytes.data(), 6, indices, 0);
    // The shared corners keep the textured triangle's tangent instead of turning to NaN.
    EXPECT_EQ(tangentOf(layout, bytes, 0), (std::vector<float>{127.0f / 128, 0, 0}));
    EXPECT_EQ(tangentOf(layout, bytes, 2), (std::vector<float>{127.0f / 128, 0, 0}));
    // The corner only the flat triangle uses gets none.
    EXPECT_EQ(tangentOf(layout, bytes, 3), (std::vector<float>{0, 0, 0}));
}

TEST(VertexLayout, TrianglesNamingMissingVerticesAreSkipped) {
    const VertexLayout layout(0x1E);
    std::vector<uint8_t> bytes = makeVertices(
        layout,
        {{{0, 0, 0}, {0, 0, 1}, {0, 0}}, {{1, 0, 0}, {0, 0, 1}, {1, 0}}, {{1, 1, 0}, {0, 0, 1}, {1, 1}}});
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 40000};
    layout.computeTangents(GL_TRIANGLES, 3, bytes.data(), 6, indices, 0);
    EXPECT_EQ(tangentOf(layout, bytes, 0), (std::vector<float>{127.0f / 128, 0, 0}));
}

} // namespace
