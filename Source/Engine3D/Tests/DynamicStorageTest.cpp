// Dynamic storages: layouts, the builders' normals, texture coordinates and quads, the
// limits of append and upload, growth, and the round trips through CPU-only vertex data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/VertexData.h"
#include "Math/Quaternion.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::DynamicStorage;
using engine3D::VertexData;
using engine3D::VertexLayout;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// The buffer starts at zero, so components the accessor leaves unwritten come back as 0. Tangents
// are read through here as well as normals.
Vec3 attribute3(const DynamicStorage& s, std::size_t v, int attribute) {
    float value[3] = {0, 0, 0};
    s.layout().getAttribute(s.vertexBytes(), v, attribute, value);
    return {value[0], value[1], value[2]};
}

// Texture coordinates are compared without the rounding that normals need, so the tests can expect
// values such as (0, 1) to come back exactly.
Vec2 texCoord(const DynamicStorage& s, std::size_t v) {
    float value[2] = {0, 0};
    s.layout().getAttribute(s.vertexBytes(), v, engine3D::eVertexAttributeTexCoord0, value);
    return {value[0], value[1]};
}

Vec3 normal(const DynamicStorage& s, std::size_t v) {
    return attribute3(s, v, engine3D::eVertexAttributeNormal);
}

// What a normal reads back as once stored in bytes.
Vec3 stored(const Vec3& n) {
    // Scales by 128, clamps to the range of a signed byte and truncates toward zero. So 0.6
    // becomes 76.8, then 76, and reads back as 0.59375; -0.8 reads back as -0.796875. The clamp
    // makes 1 come back as 127/128 while -1 survives exactly, which is why expected normals must
    // pass through this before an exact comparison.
    auto q = [](float x) { return std::trunc(std::fmax(-128.0f, std::fmin(127.0f, x * 128.0f))) / 128.0f; };
    return {q(n.x), q(n.y), q(n.z)};
}

std::vector<Vec3> positionsOf(const DynamicStorage& s) {
    std::vector<Vec3> out;
    for (std::size_t v = 0; v < s.vertexCount(); ++v) out.push_back(s.getPosition(v));
    return out;
}

// `count` vertices (triangles of a fan of sizes growing with the index) with normals.
void fill(DynamicStorage& s, std::size_t count) {
    s.reset(GL_TRIANGLES, count, true, false, false);
    std::vector<Vec3> positions(count);
    // The first two components are the remainder and quotient of i by 3, so no two vertices share
    // a position and a misplaced record shows. Vertex 35533, for example, sits at (1, 11844, 1).
    for (std::size_t i = 0; i < count; ++i)
        positions[i] = {static_cast<float>(i % 3), static_cast<float>(i / 3), static_cast<float>(i % 7)};
    // One normal is enough for all the positions, because appending repeats the last one given.
    s.appendVertices(positions, {{0, 0, 1}});
}

// Copies the used records only, vertex count times stride, so spare capacity does not take part in
// comparisons.
std::vector<uint8_t> bytesOf(const DynamicStorage& s) {
    return {s.vertexBytes(), s.vertexBytes() + s.vertexCount() * s.layout().getStride()};
}

TEST(DynamicStorage, ResetChoosesTheLayoutAndReservesExactly) {
    struct Case {
        bool normals, texCoords, tangents;
        uint32_t mask;
    };
    // The masks add one bit per attribute: 2 for the position that each layout has, 4 for normals,
    // 8 for tangents and 16 for texture coordinates. All of them together give 2 + 4 + 8 + 16 =
    // 30.
    const Case cases[] = {{false, false, false, 2}, {true, false, false, 6}, {false, true, false, 18},
                          {true, true, false, 22},  {true, true, true, 30},  {false, false, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        DynamicStorage s;
        EXPECT_FALSE(s.isInitialized());
        s.reset(GL_TRIANGLES, 10, c.normals, c.texCoords, c.tangents);
        EXPECT_TRUE(s.isInitialized());
        EXPECT_EQ(s.primitiveMode(), static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(s.layout().getAttributeMask(), c.mask);
        EXPECT_EQ(s.hasNormals(), c.normals);
        EXPECT_EQ(s.hasTexCoords(), c.texCoords);
        EXPECT_EQ(s.hasTangents(), c.tangents);
        // The reservation is counted in vertices, so the byte capacity depends on the stride of
        // the layout just chosen. Reserving adds no vertices.
        EXPECT_EQ(s.capacityBytes(), 10u * s.layout().getStride());
        EXPECT_EQ(s.vertexCount(), 0u);
    }

    // Triangles added to an uninitialised storage get normals, and texture coordinates
    // only when some are given.
    DynamicStorage plain, textured;
    plain.addTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    textured.addTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(plain.layout().getAttributeMask(), 6u);
    EXPECT_EQ(textured.layout().getAttributeMask(), 22u);
    EXPECT_EQ(texCoord(textured, 2), (Vec2{0, 1}));
}

// A storage reset with another layout while it holds vertices keeps them, attribute by
// attribute, instead of reading the old records with the new stride.
TEST(DynamicStorage, ResetWithAnotherLayoutCarriesTheVerticesOver) {
    DynamicStorage s;
    s.reset(GL_TRIANGLES, 0, false, false, false);
    // The last z is 10 rather than 9 to keep the three points off one line, so the triangle has a
    // real face normal.
    const std::vector<Vec3> triangle = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    s.appendVertices(triangle);
    // Asking for room for 0 vertices must not drop the three already held.
    s.reset(GL_TRIANGLES, 0, true, true, false);
    ASSERT_EQ(s.vertexCount(), 3u);
    EXPECT_EQ(positionsOf(s), triangle);
    // An attribute the old layout lacked is filled with zero, not derived. The face normal here
    // would point along (3, -3, 0), so a computed one would be noticed.
    EXPECT_EQ(normal(s, 2), (Vec3{0, 0, 0}));
}

TEST(DynamicStorage, PlanarTextureCoordinatesFollowTheFace) {
    struct Case {
        const char* name;
        std::array<Vec3, 3> triangle; // counter-clockwise from the front
        Vec2 (*expected)(const Vec3&);
    };
    // In each case the u axis crossed with the v axis points along the face normal, so the texture
    // is not mirrored when seen from the front. For the ceiling, -x crossed with y gives -z, which
    // is why u is negated there; for the wall facing -y, x crossed with z gives -y.
    const Case cases[] = {
        {"floor facing up: (x, y)",
         {{{1, 2, 0.5f}, {3, 2, 0.5f}, {1, 5, 0.5f}}},
         [](const Vec3& p) {
             return Vec2{p.x, p.y};
         }},
        {"ceiling facing down: (-x, y)",
         {{{1, 2, 2.5f}, {1, 5, 2.5f}, {3, 2, 2.5f}}},
         [](const Vec3& p) {
             return Vec2{-p.x, p.y};
         }},
        {"wall facing +x: (y, z)",
         {{{2, 1, 0}, {2, 3, 0}, {2, 1, 2.5f}}},
         [](const Vec3& p) {
             return Vec2{p.y, p.z};
         }},
        {"wall facing -y: (x, z)",
         {{{1, 4, 0}, {3, 4, 0}, {1, 4, 2.5f}}},
         [](const Vec3& p) {
             return Vec2{p.x, p.z};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicStorage s;
        s.reset(GL_TRIANGLES, 0, true, true, false);
        // No normals or texture coordinates are passed, so appending has to find the face
        // direction from the winding and project the positions itself.
        s.appendVertices({c.triangle.begin(), c.triangle.end()});
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec2 want = c.expected(c.triangle[k]);
            EXPECT_NEAR(texCoord(s, k).x, want.x, 1e-5f) << k;
            EXPECT_NEAR(texCoord(s, k).y, want.y, 1e-5f) << k;
        }
        // Placed one metre along x and turned a quarter about z, the face is projected
        // where it then stands.
        const math::Transform3<float> placement(
            {1, 0, 0}, math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 1.5707964f));
        // The projection axes have to be picked from the placed face, not the local one: the
        // quarter turn makes the wall facing +x face +y. Only the texture coordinates are
        // rewritten; the positions in the storage stay local.
        s.generateTexCoords(placement);
        DynamicStorage placed;
        placed.reset(GL_TRIANGLES, 0, true, true, false);
        std::vector<Vec3> moved;
        for (const Vec3& p : c.triangle) moved.push_back(placement.transformPoint(p));
        // The reference takes the other route: the points are moved first and the coordinates then
        // come from a plain append. Both routes must agree within the rounding of the rotation.
        placed.appendVertices(moved);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(texCoord(s, k).x, texCoord(placed, k).x, 1e-5f) << k;
            EXPECT_NEAR(texCoord(s, k).y, texCoord(placed, k).y, 1e-5f) << k;
        }
    }
}

TEST(DynamicStorage, NormalsRepeatTheLastGivenOrFollowTheFace) {
    struct Case {
        const char* name;
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<Vec3> expected;
    };
    // Two triangles of a unit square, both counter-clockwise seen from +z, so the face normal of
    // each is up.
    const std::vector<Vec3> six = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vec3 up{0, 0, 1};
    const Vec3 side{0.6f, -0.8f, 0};
    // A short list of normals is stretched with its last entry, while an empty list falls back to
    // the face of the first triangle. In the third-from-last sense of winding, (0, 1, 0) crossed
    // with (1, 0, 0) gives -z, hence the downward normals. Collinear points have no face, so up is
    // used instead of dividing by a zero length.
    const Case cases[] = {
        {"two given for six positions",
         six,
         {side, {-1, 0, 0}},
         {side, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}},
        {"none given: the first triangle's face", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {-up, -up, -up}},
        {"none given, collinear: up", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {}, {up, up, up}},
        {"none given, fewer than three positions: zero", {{0, 0, 0}, {1, 0, 0}}, {}, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicStorage s;
        s.reset(GL_TRIANGLES, 0, true, false, false);
        s.appendVertices(c.positions, c.normals);
        // The count equals the number of positions even for two points, so appending does not
        // insist on whole triangles.
        ASSERT_EQ(s.vertexCount(), c.expected.size());
        for (std::size_t v = 0; v < c.expected.size(); ++v)
            EXPECT_EQ(normal(s, v), stored(c.expected[v])) << v;
    }

    DynamicStorage s;
    s.reset(GL_TRIANGLES, 0, true, false, false);
    // The normal given is wrong for these faces on purpose, so the check below passes only if
    // computeFaceNormals overwrites what was stored.
    s.appendVertices(six, {{1, 0, 0}});
    s.computeFaceNormals();
    for (std::size_t v = 0; v < 6; ++v) EXPECT_EQ(normal(s, v), stored(up)) << v;
    s.setAllNormals(side);
    EXPECT_EQ(normal(s, 4), stored(side));
}

TEST(DynamicStorage, TangentsFollowTheTextureDirection) {
    // A floor: u runs along x, so the tangent does.
    DynamicStorage s;
    // Tangents need a texture direction to follow, so this layout has texture coordinates too.
    s.reset(GL_TRIANGLES, 0, true, true, true);
    // The generated planar coordinates equal (x, y) here, and the tangents are filled during the
    // append without a separate call.
    s.appendVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    for (std::size_t v = 0; v < 3; ++v)
        EXPECT_EQ(attribute3(s, v, engine3D::eVertexAttributeTangent), stored({1, 0, 0})) << v;
    // Given texture coordinates turned a quarter: u runs along y.
    s.appendVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {}, {{0, 0}, {0, -2}, {2, 0}});
    // For these three vertices u equals y and v equals -x: the corner at (0, 2, 0) has u = 2. The
    // direction in which u grows is therefore +y, although the positions are those of the first
    // triangle.
    s.computeTangents();
    for (std::size_t v = 3; v < 6; ++v)
        EXPECT_EQ(attribute3(s, v, engine3D::eVertexAttributeTangent), stored({0, 1, 0})) << v;
}

TEST(DynamicStorage, QuadsAreTwoCounterClockwiseTriangles) {
    const std::array<Vec3, 4> c = {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}};
    // The corners are expanded to six vertices, 0 1 2 and 2 3 0, sharing the diagonal from corner
    // 2 to corner 0. Both triangles keep the winding of the corners.
    const std::vector<Vec3> order = {c[0], c[1], c[2], c[2], c[3], c[0]};
    struct Case {
        const char* name;
        // Each lambda captures nothing, so it converts to this plain function pointer and one
        // table can hold calls to different overloads.
        void (*add)(DynamicStorage&, const std::array<Vec3, 4>&);
        uint32_t mask;
        bool perCornerNormals;
        bool perCornerTexCoords;
    };
    const Case cases[] = {
        {"corners, normals and texture coordinates",
         [](DynamicStorage& s, const std::array<Vec3, 4>& q) {
             s.addQuad(q, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
         },
         22, true, true},
        {"too few normals and texture coordinates: the defaults",
         [](DynamicStorage& s, const std::array<Vec3, 4>& q) {
             // A quad needs one value per corner. The single normal is not repeated as
             // appendVertices would do but dropped for the face normal, and the single texture
             // coordinate gives way to planar ones. The layout still has both attributes.
             s.addQuad(q, {{1, 0, 0}}, {{5, 5}});
         },
         22, false, false},
        {"corners and texture coordinates",
         [](DynamicStorage& s, const std::array<Vec3, 4>& q) {
             s.addQuad(q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
         },
         18, false, true},
        {"corners only", [](DynamicStorage& s, const std::array<Vec3, 4>& q) { s.addQuad(q); }, 2, false,
         false},
        {"four corners one by one",
         [](DynamicStorage& s, const std::array<Vec3, 4>& q) { s.addQuad(q[0], q[1], q[2], q[3]); }, 2, false,
         false},
    };
    // Per-corner values follow the same 0 1 2 2 3 0 expansion as the positions, so corner 2 and
    // corner 0 appear twice.
    const std::vector<Vec3> cornerNormals = {{1, 0, 0}, {0, 1, 0},  {0, 0, 1},
                                             {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    const std::vector<Vec2> cornerTexCoords = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        DynamicStorage s;
        // The storage has not been reset, so the first quad chooses the layout from the overload
        // used: 18 with texture coordinates alone, 2 with corners alone.
        t.add(s, c);
        EXPECT_EQ(s.layout().getAttributeMask(), t.mask);
        EXPECT_EQ(positionsOf(s), order);
        for (std::size_t v = 0; v < 6; ++v) {
            if (s.hasNormals()) {
                EXPECT_EQ(normal(s, v), stored(t.perCornerNormals ? cornerNormals[v] : Vec3{0, 0, 1})) << v;
            }
            if (!s.hasTexCoords()) continue;
            // Planar coordinates of this floor quad are its (x, y).
            const Vec2 want = t.perCornerTexCoords ? cornerTexCoords[v] : order[v].xy();
            EXPECT_EQ(texCoord(s, v), want) << v;
        }
        // Later quads append to the layout chosen first.
        t.add(s, c);
        // Two quads of six vertices each; the second must neither replace the first nor reset the
        // layout.
        EXPECT_EQ(s.vertexCount(), 12u);
        EXPECT_EQ(s.layout().getAttributeMask(), t.mask);
    }
}

TEST(DynamicStorage, MalformedInputAppendsNothing) {
    platform::ScopedLogCapture log;
    DynamicStorage uninitialised;
    uninitialised.appendVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Without a layout there is no stride to size the records by, so setting a count is refused
    // just like appending.
    uninitialised.setVertexCount(5);
    EXPECT_EQ(uninitialised.vertexCount(), 0u);

    DynamicStorage s;
    s.reset(GL_TRIANGLES, 0, true, true, true);
    // One texture coordinate for three positions is an error. Unlike normals, texture coordinates
    // are not repeated to fill the list.
    s.appendVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 0}});
    // Two tangents for three positions are refused in the same way, before any vertex is added.
    s.appendVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {{1, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(s.vertexCount(), 0u);
    // One error for each of the four refused calls: the two on the uninitialised storage and the
    // two appends with lists of the wrong length.
    EXPECT_EQ(log.at(platform::kLogError).size(), 4u);
    // A vertex that does not exist reads as the origin and takes no writes.
    EXPECT_EQ(s.getPosition(7), (Vec3{0, 0, 0}));
    // Writing past the end must not grow the storage, as the unchanged count shows.
    s.setPosition(7, {1, 1, 1});
    EXPECT_EQ(s.vertexCount(), 0u);
}

TEST(DynamicStorage, AppendRefusesToPassTheLimitAndChangesNothing) {
    DynamicStorage first, second, fits;
    fill(first, 30000);
    fill(second, 40000);
    // 30000 + 35534 = 65534 reaches the append limit exactly, whereas 30000 + 40000 = 70000 passes
    // it.
    fill(fits, 35534);
    // The snapshot lets the refused append be checked byte by byte, not just by its count.
    const std::vector<uint8_t> before = bytesOf(first);
    // Capturing begins after the storages are filled, so the messages counted below come from the
    // append alone.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(first.append(second));
    EXPECT_EQ(first.vertexCount(), 30000u);
    EXPECT_EQ(bytesOf(first), before);
    ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_NE(log.at(platform::kLogWarning)[0].text.find("30000 + 40000"), std::string::npos)
        << log.at(platform::kLogWarning)[0].text;

    // Exactly the limit is allowed.
    EXPECT_TRUE(first.append(fits));
    EXPECT_EQ(first.vertexCount(), DynamicStorage::kMaxAppendedVertices);
    // The last appended vertex lands right after the original 30000, which checks the offset at
    // the far end of the copy.
    EXPECT_EQ(first.getPosition(30000 + 35533), fits.getPosition(35533));
}

TEST(DynamicStorage, AppendTakesTheLayoutOrConvertsToIt) {
    DynamicStorage withTexCoords;
    withTexCoords.reset(GL_TRIANGLES, 0, true, true, false);
    withTexCoords.appendVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The transform is set after the vertices are added, so their planar texture coordinates come
    // from the positions before the shift.
    withTexCoords.setTransform(math::Matrix4<float>::makeTranslation({10, 0, 0}));

    // An empty storage reset with another layout takes the appended one, and its mode.
    DynamicStorage empty;
    // Lines and a position-only layout are chosen to differ from the source, and the 4 reserved
    // vertices do not count as content.
    empty.reset(GL_LINES, 4, false, false, false);
    ASSERT_TRUE(empty.append(withTexCoords));
    EXPECT_EQ(empty.layout().getAttributeMask(), withTexCoords.layout().getAttributeMask());
    EXPECT_EQ(empty.primitiveMode(), static_cast<GLenum>(GL_TRIANGLES));
    // Appending bakes the source's transform into the copied positions, so each x grows by 10.
    EXPECT_EQ(positionsOf(empty), (std::vector<Vec3>{{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}));
    // The texture coordinates are copied as they stand: vertex 1 now lies at x = 11 but keeps u =
    // 1.
    EXPECT_EQ(texCoord(empty, 1), (Vec2{1, 0}));
    EXPECT_EQ(normal(empty, 2), stored({0, 0, 1}));

    // A storage holding vertices of another layout converts the appended ones to its own
    // rather than mixing records of two strides.
    DynamicStorage positionsOnly;
    positionsOnly.reset(GL_TRIANGLES, 0, false, false, false);
    positionsOnly.appendVertices({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    // The destination already has vertices, so its layout wins and the normals and texture
    // coordinates of the source are dropped on the way.
    ASSERT_TRUE(positionsOnly.append(withTexCoords));
    EXPECT_EQ(positionsOnly.layout().getAttributeMask(), 2u);
    EXPECT_EQ(positionsOf(positionsOnly),
              (std::vector<Vec3>{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {10, 0, 0}, {11, 0, 0}, {10, 1, 0}}));

    // Appending a storage to itself doubles it.
    ASSERT_TRUE(positionsOnly.append(positionsOnly));
    EXPECT_EQ(positionsOnly.vertexCount(), 12u);
    // The source is also the buffer being extended, so growing it must not lose the bytes still to
    // be copied. Vertices 6 to 11 repeat 0 to 5, which makes vertex 9 a copy of vertex 3.
    EXPECT_EQ(positionsOnly.getPosition(9), (Vec3{10, 0, 0}));
}

TEST(DynamicStorage, AppendingGrowsGeometricallyAndReservationsStayExact) {
    for (DynamicStorage::Growth growth :
         {DynamicStorage::Growth::eGeometric, DynamicStorage::Growth::eExact}) {
        DynamicStorage s;
        s.setGrowth(growth);
        s.reset(GL_TRIANGLES, 6, true, false, false);
        const std::size_t stride = s.layout().getStride();
        EXPECT_EQ(s.capacityBytes(), 6 * stride);
        int reallocations = 0;
        for (int t = 0; t < 200; ++t) {
            const std::size_t capacity = s.capacityBytes();
            s.addTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            // The comparison adds 1 when the capacity changed, so this counts the appends that had
            // to grow the buffer.
            reallocations += s.capacityBytes() != capacity;
            ASSERT_GE(s.capacityBytes(), s.vertexCount() * stride);
        }
        if (growth == DynamicStorage::Growth::eExact) {
            // The 6 reserved vertices hold the first two triangles. Each of the other 198 appends
            // then needs more room and gets exactly that much.
            EXPECT_EQ(reallocations, 198);
        } else {
            // The 200 triangles need room for 600 vertices. Doubling from 6 passes that at 768
            // after 7 steps, so the bound allows for geometric growth but not for growth on each
            // append.
            EXPECT_LE(reallocations, 8);
        }
        // An explicit reservation is exact.
        s.reset(GL_TRIANGLES, 1000, true, false, false);
        EXPECT_EQ(s.capacityBytes(), 1000 * stride);
    }
}

TEST(DynamicStorage, UploadBakesTheTransformIntoPositionsOnly) {
    DynamicStorage s;
    s.reset(GL_TRIANGLES, 0, true, false, false);
    s.appendVertices({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0.6f, -0.8f, 0}});
    struct Case {
        const char* name;
        math::Matrix4<float> matrix;
        Vec3 (*expected)(const Vec3&);
        bool bytesUnchanged;
    };
    // Starts from the identity so that the last element is the sole change; a point such as (4, 5,
    // 6) then comes out as (2, 2.5, 3).
    math::Matrix4<float> halving = math::Matrix4<float>::identity();
    halving.m[15] = 2; // w = 2: a projective transform divides by it
    const Case cases[] = {
        {"identity: the bytes unchanged", math::Matrix4<float>::identity(), [](const Vec3& p) { return p; },
         true},
        {"translation", math::Matrix4<float>::makeTranslation({1, -2, 0.5f}),
         [](const Vec3& p) {
             return p + Vec3{1, -2, 0.5f};
         },
         false},
        {"projective", halving, [](const Vec3& p) { return p / 2.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a transform replaces the previous one, so the cases do not build on each other.
        s.setTransform(c.matrix);
        const std::unique_ptr<VertexData> data = s.createVertexData(false, false, false);
        ASSERT_EQ(data->getVertexCount(), 3u);
        EXPECT_EQ(data->getLayout().getAttributeMask(), 6u);
        EXPECT_EQ(data->getPrimitiveMode(), static_cast<GLenum>(GL_TRIANGLES));
        // The indices simply count the vertices, because the storage keeps its triangles
        // unindexed.
        EXPECT_EQ(data->getIndices(), (std::vector<uint16_t>{0, 1, 2}));
        for (std::size_t v = 0; v < 3; ++v) {
            // The expected value is worked out from the storage's own position, which stays
            // untransformed through the upload.
            EXPECT_EQ(data->getPositions()[v], c.expected(s.getPosition(v))) << v;
            float n[3];
            data->getLayout().getAttribute(data->getVertices(), v, engine3D::eVertexAttributeNormal, n);
            // Normals must match the stored ones under each matrix, so the transform is not
            // applied to them.
            EXPECT_EQ((Vec3{n[0], n[1], n[2]}), normal(s, v)) << v;
        }
        if (c.bytesUnchanged) {
            // Compares whole records, so with the identity not even a rounding difference is
            // allowed in any attribute.
            EXPECT_EQ(std::memcmp(data->getVertices(), s.vertexBytes(), 3 * s.layout().getStride()), 0);
        }
    }
    // The storage itself never moves.
    EXPECT_EQ(s.getPosition(0), (Vec3{1, 2, 3}));
}

TEST(DynamicStorage, UploadGivesAVertexDataOfAnotherLayoutThisOne) {
    DynamicStorage positionsOnly;
    positionsOnly.addQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    DynamicStorage withNormals;
    withNormals.reset(GL_TRIANGLES, 0, true, true, true);
    // An empty storage still yields a vertex data object, one with a layout but no vertices. It
    // gives the upload below a different layout to replace.
    const std::unique_ptr<VertexData> data = withNormals.createVertexData(true, false, false);
    EXPECT_EQ(data->getVertexCount(), 0u);
    ASSERT_TRUE(positionsOnly.uploadTo(*data));
    EXPECT_EQ(data->getLayout().getAttributeMask(), 2u);
    // Uploaded vertex 4 is the quad's fourth corner, following the order 0 1 2 2 3 0. Reading it
    // with the old, wider stride would give another value.
    EXPECT_EQ(data->getPositions()[4], (Vec3{0, 1, 0}));
}

// The shared index table holds 0 .. 65,534: a larger storage is refused whole rather than
// drawn with indices read past the table's end.
TEST(DynamicStorage, UploadRefusesMoreVerticesThanTheSharedIndexTable) {
    DynamicStorage big;
    big.reset(GL_TRIANGLES, 0, false, false, false);
    // Raising the count enlarges the storage without building a list of positions.
    big.setVertexCount(70000);
    platform::ScopedLogCapture log;
    // A refused upload still returns an object, left empty, so callers have to look at the vertex
    // count rather than test for null.
    std::unique_ptr<VertexData> data = big.createVertexData(false, false, false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getVertexCount(), 0u);
    EXPECT_FALSE(big.uploadTo(*data));
    EXPECT_EQ(data->getVertexCount(), 0u);
    EXPECT_EQ(data->getIndexCount(), 0u);
    // One error comes from creating the vertex data and one from the direct upload; the first must
    // name the size that was refused.
    ASSERT_EQ(log.at(platform::kLogError).size(), 2u);
    EXPECT_NE(log.at(platform::kLogError)[0].text.find("70000"), std::string::npos);

    // The full table is accepted.
    big.setVertexCount(DynamicStorage::kMaxUploadedVertices);
    // Marks the last of the 65535 vertices, so the final check shows that the upload reaches the
    // very end.
    big.setPosition(65534, {1, 2, 3});
    ASSERT_TRUE(big.uploadTo(*data));
    ASSERT_EQ(data->getIndices().size(), 65535u);
    EXPECT_EQ(data->getIndices().back(), 65534);
    EXPECT_EQ(data->getPositions().back(), (Vec3{1, 2, 3}));
}

// A cube of 24 corners (4 per face, each with its face's normal and its own texture
// coordinates) drawn with 36 indices, as a model file holds it.
std::unique_ptr<VertexData> indexedCube(bool sharedIndexBuffer) {
    DynamicStorage corners;
    corners.reset(GL_TRIANGLES, 24, true, true, false);
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face.
        const Vec3 a = std::fabs(n.z) > 0 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
        // Crossing in this order makes a cross b equal n, so the corners run counter-clockwise
        // seen from outside. For n = (1, 0, 0), a is (0, 0, 1) and b is (0, -1, 0).
        const Vec3 b = n.cross(a);
        std::vector<Vec3> positions;
        for (const Vec2& k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
            positions.push_back(n + a * k.x + b * k.y);
        // The single normal is repeated over the four corners, while the texture coordinates must
        // come one per corner.
        corners.appendVertices(positions, {n}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    }
    // With the shared index buffer the data keeps its 24 vertices in plain order; otherwise the
    // indices built below replace the sequential ones.
    std::unique_ptr<VertexData> data = corners.createVertexData(false, false, sharedIndexBuffer);
    std::vector<uint16_t> indices;
    for (uint16_t f = 0; f < 6; ++f)
        for (uint16_t k : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<uint16_t>(4 * f + k));
    // Face f owns vertices 4f to 4f + 3, so face 2 is drawn as 8 9 10 10 11 8. The raw bytes can
    // be passed straight on because no transform was set on the corners.
    if (!sharedIndexBuffer) data->setData(24, corners.vertexBytes(), indices.size(), indices.data());
    return data;
}

TEST(DynamicStorage, CopyFromVertexDataWritesTheTrianglesInIndexOrder) {
    const std::unique_ptr<VertexData> cube = indexedCube(false);
    ASSERT_EQ(cube->getIndexCount(), 36u);
    const VertexLayout& layout = cube->getLayout();

    DynamicStorage s;
    // The storage has no layout yet, so it adopts the cube's, and the 24 corners become 36
    // vertices, one per index.
    ASSERT_TRUE(s.copyFromVertexData(*cube));
    EXPECT_EQ(s.layout().getAttributeMask(), 22u);
    ASSERT_EQ(s.vertexCount(), 36u);
    for (std::size_t j = 0; j < 36; ++j) {
        const uint16_t index = cube->getIndices()[j];
        // A record with mask 22 takes 24 bytes. Comparing it whole with the vertex its index names
        // checks the order and all attributes at once.
        EXPECT_EQ(std::memcmp(s.vertexBytes() + j * 24, cube->getVertices() + index * layout.getStride(), 24),
                  0)
            << j;
    }

    // A storage with a layout of its own keeps it, takes what it has room for, and is
    // replaced rather than appended to.
    DynamicStorage positionsOnly;
    positionsOnly.addQuad({9, 9, 9}, {8, 9, 9}, {8, 8, 9}, {9, 8, 9});
    ASSERT_TRUE(positionsOnly.copyFromVertexData(*cube));
    EXPECT_EQ(positionsOnly.layout().getAttributeMask(), 2u);
    // Had the copy appended, the six vertices of the old quad would come first and the lists would
    // differ.
    EXPECT_EQ(positionsOf(positionsOnly), positionsOf(s));

    // Vertex data on the shared index buffer is drawn in vertex order.
    const std::unique_ptr<VertexData> sequential = indexedCube(true);
    DynamicStorage fromSequential;
    ASSERT_TRUE(fromSequential.copyFromVertexData(*sequential));
    ASSERT_EQ(fromSequential.vertexCount(), 24u);
    // 24 vertices of 24 bytes match in one block, since drawing in vertex order needs no
    // rearranging.
    EXPECT_EQ(std::memcmp(fromSequential.vertexBytes(), sequential->getVertices(), 24 * 24), 0);
}

TEST(DynamicStorage, CopyFromVertexDataRefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        void (*spoil)(VertexData&);
    };
    const Case cases[] = {
        {"an index past the vertices",
         [](VertexData& d) {
             // The cube's vertices are 0 to 23, so 24 is the first index out of range.
             const std::vector<uint16_t> indices = {0, 1, 24};
             // The bytes are copied out first because setData is about to replace the buffer they
             // come from.
             std::vector<uint8_t> bytes(d.getVertices(), d.getVertices() + 24 * 24);
             d.setData(24, bytes.data(), indices.size(), indices.data());
         }},
        {"vertex bytes released", [](VertexData& d) { d.releaseCPUData(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VertexData> cube = indexedCube(false);
        c.spoil(*cube);
        DynamicStorage s;
        // The storage holds something beforehand, so a refusal that had already cleared or partly
        // overwritten it would show.
        s.addQuad({9, 9, 9}, {8, 9, 9}, {8, 8, 9}, {9, 8, 9});
        const std::vector<uint8_t> before = bytesOf(s);
        platform::ScopedLogCapture log;
        EXPECT_FALSE(s.copyFromVertexData(*cube));
        EXPECT_EQ(bytesOf(s), before);
        // Each refusal reports one error, and the capture starts late enough to leave out anything
        // logged while setting up.
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    }
}

} // namespace
