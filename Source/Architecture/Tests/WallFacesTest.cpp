// What the scene draws of wall pieces: the 3D faces, which faces are drawn, the outline
// strokes (mitred, cut along an undrawn neighbour, cut square where the neighbouring edge
// runs along the face), the axis between the caps and the corners; and a plan of the
// fixture house drawn through a tiny rasteriser against a reference image.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"
#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageEncoder.h"

namespace {

using arch::Wall;
using math::Vector2;
using math::Vector3;
using model_test::Building;
using model_test::hide;
using model_test::Sketch;

void expectPoints(const std::vector<Vector2<float>>& actual, const std::vector<Vector2<float>>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

TEST(Wall, FacesOfTheTopTheBottomAndTheSides) {
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}});
    sketch.build();
    Wall* wall = sketch.wall({0, 0}, {4, 0});
    Wall::FaceList faces;
    wall->faceGeometry(arch::kWallFaceTop, false, faces);
    wall->faceGeometry(arch::kWallFaceBottom, false, faces);
    ASSERT_EQ(faces.size(), 4u) << "top and bottom append two polygons each";
    EXPECT_EQ(faces[0], (Wall::FacePolygon{{0, 0, 2.5f}, {0, -0.1f, 2.5f}, {4, -0.1f, 2.5f}, {4, 0, 2.5f}}));
    EXPECT_EQ(faces[1], (Wall::FacePolygon{{0, 0, 2.5f}, {4, 0, 2.5f}, {4, 0.1f, 2.5f}, {0, 0.1f, 2.5f}}));
    EXPECT_EQ(faces[2], (Wall::FacePolygon{{4, 0, 0}, {4, -0.1f, 0}, {0, -0.1f, 0}, {0, 0, 0}}));
    EXPECT_EQ(faces[3], (Wall::FacePolygon{{0, 0.1f, 0}, {4, 0.1f, 0}, {4, 0, 0}, {0, 0, 0}}));

    // A side face replaces the list with one upright quad per line.
    wall->faceGeometry(arch::eWallSideRight, false, faces);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0],
              (Wall::FacePolygon{{0, -0.1f, 0}, {4, -0.1f, 0}, {4, -0.1f, 2.5f}, {0, -0.1f, 2.5f}}));
    wall->faceGeometry(8, true, faces);
    EXPECT_EQ(faces.size(), 1u) << "no face 8";
}

TEST(Wall, WholeEdgeFacesOfTheBottomSlabStandOutside) {
    model_test::WallFixture house;
    Wall* floorSlab = model_test::pieceAt(house.corners[0], house.corners[1], -0.25f);
    Wall* chunk = house.southChunk();
    ASSERT_TRUE(floorSlab->isBottomWallSlab());
    Wall::FaceList faces;
    floorSlab->faceGeometry(arch::eWallSideRight, true, faces);
    ASSERT_EQ(faces.size(), 1u);
    const math::Ring2<float>& ring = floorSlab->geometry().outer;
    // The right face runs east along y = -0.1: 1 mm further south.
    EXPECT_NEAR(faces[0][0].y, ring[1].y - 0.001f, 1e-6f);
    EXPECT_NEAR(faces[0][0].z, -0.25f, 1e-6f);
    EXPECT_NEAR(faces[0][2].z, 0.0f, 1e-6f);
    chunk->faceGeometry(arch::eWallSideRight, true, faces);
    EXPECT_EQ(faces[0][0].y, chunk->geometry().outer[1].y) << "other pieces stand on their footprint";
}

TEST(Wall, DrawnFacesAndStrokes) {
    // A free wall (square caps) and an L whose first wall is mitred at its end.
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}});
    sketch.path({{0, 3}, {4, 3}, {4, 6}});
    sketch.build();
    Wall* free = sketch.wall({0, 0}, {4, 0});
    Wall* mitred = sketch.wall({0, 3}, {4, 3});
    for (int face = 0; face < 6; ++face) EXPECT_TRUE(free->hasFace(face)) << face;
    for (int face : {0, 1, 4, 5}) EXPECT_TRUE(mitred->hasFace(face)) << face;
    for (int face : {2, 3}) EXPECT_FALSE(mitred->hasFace(face)) << face;

    struct Case {
        const char* name;
        Wall* wall;
        int face;
        std::vector<Vector2<float>> stroke;
    };
    const Case cases[] = {
        {"right face between square caps: mitred at both ends",
         free,
         arch::eWallSideRight,
         {{-0.01f, -0.11f}, {4.01f, -0.11f}, {3.99f, -0.09f}, {0.01f, -0.09f}}},
        {"a cap half meets the right face's stroke",
         free,
         arch::eWallSideFrontRight,
         {{-0.01f, 0}, {-0.01f, -0.11f}, {0.01f, -0.09f}, {0.01f, 0}}},
        {"next to the joint, which is not drawn: cut along it",
         mitred,
         arch::eWallSideRight,
         {{-0.01f, 2.89f}, {4.11f, 2.89f}, {4.09f, 2.91f}, {0.01f, 2.91f}}},
        {"an end cap that is not drawn has no stroke", mitred, arch::eWallSideBackRight, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2<float>> stroke;
        c.wall->strokeOutline(c.face, stroke, 0.02f);
        expectPoints(stroke, c.stroke);
    }
}

TEST(Wall, StrokesOfHiddenAndFlatPieces) {
    // A hidden wall strokes its two long faces, both on its axis.
    Building building;
    Sketch sketch(building);
    hide(sketch.path({{0, 0}, {4, 0}}));
    sketch.build();
    Wall* hidden = sketch.wall({0, 0}, {4, 0});
    ASSERT_FALSE(hidden->isVisible());
    for (int face = 0; face < 6; ++face) {
        std::vector<Vector2<float>> stroke;
        hidden->strokeOutline(face, stroke, 0.02f);
        if (face != arch::eWallSideRight && face != arch::eWallSideLeft) {
            EXPECT_TRUE(stroke.empty()) << face;
            continue;
        }
        ASSERT_EQ(stroke.size(), 4u) << face;
        for (const Vector2<float>& p : stroke) EXPECT_LE(std::fabs(p.y), 0.0101f) << face;
    }

    // A room whose walls are hidden keeps visible slabs with no thickness: each long
    // face's neighbouring edges run along it, so its stroke is cut square.
    Building flat;
    Sketch room(flat);
    room.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    hide(room.building.storey().nodeLists().front());
    room.build();
    Wall* slab = room.wall({0, 0}, {4, 0}, -0.25f);
    ASSERT_TRUE(slab->isVisible());
    ASSERT_EQ(slab->thickness(), 0.0f);
    std::vector<Vector2<float>> stroke;
    slab->strokeOutline(arch::eWallSideRight, stroke, 0.02f);
    expectPoints(stroke, {{0, -0.01f}, {4, -0.01f}, {4, 0.01f}, {0, 0.01f}});
    stroke.clear();
    slab->strokeOutline(arch::eWallSideLeft, stroke, 0.02f);
    expectPoints(stroke, {{4, 0.01f}, {0, 0.01f}, {0, -0.01f}, {4, -0.01f}});
    EXPECT_EQ(slab->axisBetweenCaps(), (math::Segment2<float>{{0, 0}, {4, 0}})) << "cap lines of no length";
}

TEST(Wall, AxisBetweenCapsAndCorners) {
    // A wall ending against a wall that runs on through the same point (a T): its end cap
    // lies on the through wall's face, 0.1 before the control point.
    Building building;
    Sketch sketch(building);
    sketch.path({{0, 0}, {4, 0}});
    sketch.path({{4, -3}, {4, 0}, {4, 3}});
    sketch.build();
    Wall* stem = sketch.wall({0, 0}, {4, 0});
    const math::Segment2<float> axis = stem->axisBetweenCaps();
    EXPECT_EQ(axis.start, (Vector2<float>{0, 0}));
    EXPECT_NEAR(axis.end.x, 3.9f, 1e-5f);
    EXPECT_NEAR(axis.end.y, 0.0f, 1e-5f);

    EXPECT_EQ(stem->faceCorner(true, arch::eWallSideLeft), stem->geometry().outer[4]);
    EXPECT_NEAR(stem->faceCorner(true, arch::eWallSideLeft).x, 3.9f, 1e-5f);
    EXPECT_EQ(stem->faceCorner(false, arch::eWallSideLeft), (Vector2<float>{0, 0.1f}));
    EXPECT_EQ(stem->faceCorner(true, arch::eWallSideRight), stem->geometry().outer[2]);
    EXPECT_EQ(stem->faceCorner(false, arch::eWallSideFrontRight), (Vector2<float>{0, -0.1f}))
        << "as the right";

    // The virtual edges come from the rectangle, 1 mm wide once the wall is hidden.
    EXPECT_EQ(stem->virtualFaceEdge(arch::eWallSideLeft), (math::Segment2<float>{{4, 0.1f}, {0, 0.1f}}));
    hide(building.storey().nodeLists().front());
    EXPECT_EQ(stem->virtualFaceEdge(arch::eWallSideLeft), (math::Segment2<float>{{4, 0.001f}, {0, 0.001f}}));
    EXPECT_EQ(stem->virtualFaceEdge(6), math::Segment2<float>{});
}

// ---- The plan drawn to an image ----

// A grey image of the plan from (x0, y0) up to (x0 + size / scale, ...), y up.
struct Canvas {
    Canvas(int size_, float x0_, float y0_, float scale_)
        : size(size_), x0(x0_), y0(y0_), scale(scale_),
          image(size_, size_, platform::ImageLayout::kGrey, platform::Image::kUninitialised) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) image.row(y)[x] = 255;
    }

    // Fills the polygon (even-odd) with a grey level, sampling pixel centres.
    void fill(const std::vector<Vector2<float>>& polygon, std::uint8_t grey) {
        const std::size_t n = polygon.size();
        for (int row = 0; row < size; ++row) {
            const float y = y0 + (static_cast<float>(size - row) - 0.5f) / scale;
            for (int column = 0; column < size; ++column) {
                const float x = x0 + (static_cast<float>(column) + 0.5f) / scale;
                bool inside = false;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const Vector2<float>& a = polygon[i];
                    const Vector2<float>& b = polygon[j];
                    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                if (inside) image.row(row)[column] = grey;
            }
        }
    }

    int size;
    float x0, y0, scale;
    platform::Image image;
};

// The ground floor of the fixture house cut at 1 m: the footprints of the pieces across
// the cut filled grey, the strokes of their drawn faces black.
platform::Image drawGroundFloor(model_test::WallFixture& house) {
    Canvas canvas(100, -0.5f, -0.5f, 20.0f);
    std::vector<Wall*> cut;
    for (Wall* wall : house.storey().walls())
        if (wall->altitude() <= 1.0f && 1.0f < wall->altitude() + wall->height()) cut.push_back(wall);
    for (Wall* wall : cut) canvas.fill(wall->geometry().outer, 170);
    for (Wall* wall : cut) {
        for (int face = 0; face < 6; ++face) {
            std::vector<Vector2<float>> stroke;
            wall->strokeOutline(face, stroke, 0.06f);
            if (!stroke.empty()) canvas.fill(stroke, 0);
        }
    }
    return std::move(canvas.image);
}

TEST(Wall, GroundFloorPlanMatchesItsReferenceImage) {
    model_test::WallFixture house;
    const platform::Image plan = drawGroundFloor(house);
    const std::filesystem::path golden = std::filesystem::path(VELMORA_SOURCE_DIR) /
                                         "Source/Architecture/Tests/Golden/WallGroundFloorPlan.png";
    std::vector<std::uint8_t> encoded;
    ASSERT_TRUE(platform::ImageEncoder::encodePng(plan, encoded));
    if (std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()),
                   static_cast<std::streamsize>(encoded.size()));
        GTEST_SKIP() << "reference image written to " << golden;
    }
    std::ifstream file(golden, std::ios::binary);
    ASSERT_TRUE(file) << golden;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const platform::Image reference = platform::ImageDecoder::decodeRGBA(bytes.data(), bytes.size());
    ASSERT_EQ(reference.width(), plan.width());
    ASSERT_EQ(reference.height(), plan.height());

    // Red of the reference (opaque grey) against the grey drawn here.
    int differing = 0;
    double total = 0.0;
    for (int y = 0; y < plan.height(); ++y) {
        for (int x = 0; x < plan.width(); ++x) {
            const int difference = std::abs(static_cast<int>(plan.row(y)[x]) - reference.row(y)[4 * x]);
            total += difference;
            if (difference > 32) ++differing;
        }
    }
    const double pixels = static_cast<double>(plan.width() * plan.height());
    const std::filesystem::path actual =
        std::filesystem::path(::testing::TempDir()) / "WallGroundFloorPlan.png";
    if (differing > 0)
        std::ofstream(actual, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()),
                   static_cast<std::streamsize>(encoded.size()));
    EXPECT_LE(differing, static_cast<int>(pixels * 0.005)) << "drawn plan written to " << actual;
    EXPECT_LE(total / pixels, 1.0);
    // Probes at x = 2.025: the free wall's middle (y = 1.975) is filled, the room's inside
    // (y = 0.975) is paper, the south wall's outer face (y = -0.125) is stroked.
    EXPECT_EQ(plan.row(50)[50], 170);
    EXPECT_EQ(plan.row(70)[50], 255);
    EXPECT_EQ(plan.row(92)[50], 0);
}

} // namespace
