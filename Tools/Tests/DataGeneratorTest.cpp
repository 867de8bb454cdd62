// The generator's drawing: textures tile without a seam, solids face outwards, and
// models written as sources come back with their part names.
#include <gtest/gtest.h>

#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "DataGenerator/CatalogueMaterials.h"
#include "DataGenerator/ModelBuilder.h"
#include "DataGenerator/TextureGenerator.h"
#include "ModelBaker/ModelSource.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using tools::ModelBuilder;
using tools::Vec3;

// Mean colour difference between horizontally adjacent pixels of columns a and b.
double columnStep(const tools::RgbaImage& image, int a, int b) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int c = 0; c < 4; ++c) sum += std::abs(image.at(a, y)[c] - image.at(b, y)[c]);
    // Divided by the rows but not by the channels: a difference of 10 in all four channels gives
    // 40.
    return sum / image.height;
}

// The same measure between two rows, averaged over the width.
double rowStep(const tools::RgbaImage& image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 4; ++c) sum += std::abs(image.at(x, a)[c] - image.at(x, b)[c]);
    return sum / image.width;
}

TEST(TextureGenerator, DrawsTexturesThatTileWithoutASeam) {
    for (const tools::CatalogueMaterial& material : tools::catalogueMaterials()) {
        SCOPED_TRACE(material.id);
        const tools::RgbaImage image = tools::drawTexture(material).colour;
        // Taken from the width but used for the rows as well, so the test relies on square
        // textures.
        const int last = image.width - 1;
        // Across the wrap, neighbours differ no more than neighbours inside do (joints
        // between boards or tiles included: the wrap may fall on one).
        double inside = 0;
        // Keeps the largest step rather than the average, so one sharp joint inside the image sets
        // the allowance for the wrap.
        for (int x = 0; x < last; ++x) inside = std::max(inside, columnStep(image, x, x + 1));
        // With a largest inner step of 8 the wrap may differ by 1.25 * 8 + 2 = 12. The constant
        // leaves nearly plain textures some room when their inner steps are close to 0.
        EXPECT_LE(columnStep(image, last, 0), 1.25 * inside + 2.0);
        // Started afresh so that strong vertical joints don't loosen the limit for the rows.
        inside = 0;
        for (int y = 0; y < last; ++y) inside = std::max(inside, rowStep(image, y, y + 1));
        EXPECT_LE(rowStep(image, last, 0), 1.25 * inside + 2.0);
    }
}

TEST(TextureGenerator, MakesAFlatNormalMapOfAFlatHeight) {
    const tools::RgbaImage map = tools::normalMapFromHeight(std::vector<float>(16 * 16, 0.3f), 16, 4.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A level surface has the normal (0, 0, 1). Mapping -1..1 onto 0..255 puts 0 at 127.5,
            // expected here as 128, and 1 at 255.
            EXPECT_EQ(map.at(x, y)[0], 128);
            EXPECT_EQ(map.at(x, y)[1], 128);
            EXPECT_EQ(map.at(x, y)[2], 255);
        }
}

// Builds each solid in a fresh builder and compares every triangle with a point inside the solid.
// The shapes are convex, so the direction from any inner point to a face must agree with that
// face's outward normal.
TEST(ModelBuilder, BuildsClosedSolidsWhoseFacesPointOutwards) {
    struct Case {
        const char* what;
        void (*build)(ModelBuilder&);
        // Must lie strictly inside the solid, in the coordinates the vertices have after any
        // placing and turning.
        Vec3 centre;
    };
    const Case cases[] = {
        {"box",
         [](ModelBuilder& b) {
             b.box({-1, -2, 0}, {1, 2, 1});
         },
         {0, 0, 0.5f}},
        {"cylinder",
         [](ModelBuilder& b) {
             b.cylinder({0, 0, 0}, 0.5f, 2.0f);
         },
         {0, 0, 1}},
        {"cone",
         [](ModelBuilder& b) {
             // A cone's centroid lies a quarter of the way up from its base, hence 0.25 for a
             // height of 1.
             b.cone({0, 0, 0}, 0.5f, 0.0f, 1.0f);
         },
         {0, 0, 0.25f}},
        {"ellipsoid",
         [](ModelBuilder& b) {
             b.ellipsoid({0, 0, 1}, {1, 0.5f, 0.3f});
         },
         {0, 0, 1}},
        {"prism",
         [](ModelBuilder& b) {
             // The centre is the triangle's centroid, a third along x and z, moved half the sweep
             // along y.
             b.prism({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 0});
         },
         {0.33f, 0.5f, 0.33f}},
        {"tube",
         [](ModelBuilder& b) {
             b.tube({0, 0, 0}, {1, 1, 1}, 0.1f);
         },
         {0.5f, 0.5f, 0.5f}},
        {"turned box",
         [](ModelBuilder& b) {
             // The box is centred on its own origin, so the turns leave its centre at the placed
             // point.
             b.place({1, 0, 0}, 0.7f);
             b.turnX(0.4f);
             b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
         },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBuilder builder;
        builder.part("m", "s", "blanc");
        c.build(builder);
        const ModelBuilder::Part& part = builder.parts().front();
        // Without this an empty part would skip the loop and pass unchecked.
        ASSERT_FALSE(part.indices.empty());
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            const Vec3& a = part.vertices[part.indices[i]].position;
            const Vec3& b = part.vertices[part.indices[i + 1]].position;
            const Vec3& d = part.vertices[part.indices[i + 2]].position;
            const Vec3 e1 = b - a;
            const Vec3 e2 = d - a;
            // The cross product e1 x e2, which points at the viewer who sees the corners run
            // counter-clockwise. For the box's top corners (-1,-2,1), (1,-2,1), (1,2,1) it is
            // (0,0,8); the centroid is 0.5 above the centre, so the dot product is 4. The reverse
            // order would give -4, and a triangle without area gives 0, which fails too.
            const Vec3 winding{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                               e1.x * e2.y - e1.y * e2.x};
            const Vec3 out = (a + b + d) * (1.0f / 3.0f) - c.centre;
            // Both the winding and the stored normals face away from the inside.
            EXPECT_GT(winding.x * out.x + winding.y * out.y + winding.z * out.z, 0.0f)
                << "triangle " << i / 3;
            // Only the first corner's stored normal is tested for each triangle.
            const Vec3& n = part.vertices[part.indices[i]].normal;
            EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(ModelBuilder, WritesSourcesTheBakerReadsPartByPart) {
    velmora_test::TempFolder folder;
    ModelBuilder builder;
    // Shapes added after this call go into the part it opens, until the next part or linepart.
    builder.part("table", "top", "bois_clair");
    builder.box({-1, -0.5f, 0.7f}, {1, 0.5f, 0.75f});
    builder.part("table", "legs", "acier");
    builder.cylinder({0.9f, 0.4f, 0}, 0.03f, 0.7f);
    builder.linepart("topview_table", "outline", "trait");
    builder.polyline({{-1, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}}, true);
    std::string error;
    ASSERT_TRUE(builder.writeObj(folder.path(), "table", &error)) << error;

    tools::ModelSource source;
    ASSERT_TRUE(source.load(folder / "table.obj", &error)) << error;
    // Fatal on a mismatch, because the lines below index the first three parts.
    ASSERT_EQ(source.parts().size(), 3u);
    EXPECT_EQ(source.parts()[0].meshName + "/" + source.parts()[0].subMeshName, "table/top");
    EXPECT_EQ(source.parts()[1].meshName + "/" + source.parts()[1].subMeshName, "table/legs");
    EXPECT_EQ(source.parts()[2].meshName + "/" + source.parts()[2].subMeshName, "topview_table/outline");
    // The sub-mesh took its name from the node, so the material's name has to survive the trip
    // separately.
    EXPECT_EQ(source.materialName(source.parts()[1].mesh->mMaterialIndex), "acier");
    // Three points on a closed outline make three line segments, each imported as one face.
    EXPECT_EQ(source.parts()[2].mesh->mNumFaces, 3u);

    // An unknown material is an error, not a silent default.
    builder.part("table", "drawer", "no_such_material");
    builder.box({0, 0, 0}, {1, 1, 1});
    // The parts added earlier are still in the builder and valid, so the new one alone makes the
    // whole write fail.
    EXPECT_FALSE(builder.writeObj(folder.path(), "table2", &error));
    EXPECT_NE(error.find("no_such_material"), std::string::npos);
}

} // namespace
