// The model baker: part naming, the engine's vertex packing, the materials library,
// splitting beyond 16-bit indices, and the sources it refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Engine3D/Render/VertexAttribute.h"
#include "Math/MathProto.h"
#include "ModelBaker/ModelBaker.h"
#include "Platform/Tests/TempFolder.h"
#include "Tests/ToolsTestSupport.h"

namespace {

// Each test writes OBJ text into a temporary folder, bakes it with bakeFile and, where the bake
// should succeed, opens the result again with readBakedModel, so the checks see what reached the
// disk. The chair below serves naming, packing and materials in one bake, a generated grid serves
// the split, and three bad inputs serve the refusals. The material file has to be written before
// the bake of the OBJ whose mtllib line names it. The chair's faces and lines share six positions,
// and its object names come both with and without a slash.
const char* const kChairObj = R"(mtllib chair.mtl
v -0.2 -0.2 0.45
v 0.2 -0.2 0.45
v 0.2 0.2 0.45
v -0.2 0.2 0.45
v -0.2 0.2 0.9
v 0.2 0.2 0.9
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
vn 0 -1 0
o chair/seat
usemtl oak
f 1/1/1 2/2/1 3/3/1
f 1/1/1 3/3/1 4/4/1
o chair/back
usemtl glass
f 4/1/2 3/2/2 6/3/2
f 4/1/2 6/3/2 5/4/2
o topview_chair/outline
usemtl ink
l 1 2 3 4 1
o legs
usemtl oak
f 1/1/1 2/2/1 3/3/1
usemtl steel
f 1/1/1 3/3/1 4/4/1
)";

// Only oak has a texture and only glass has d below 1. The illum values 1, 2 and 3 of oak, glass
// and steel are matched below by render types 0, 1 and 2, while ink gives nothing but Kd.
const char* const kChairMtl = R"(newmtl oak
Kd 1 1 1
Ks 0.2 0.2 0.2
Ns 0.5
d 1
illum 1
map_Kd Database/Textures/oak.webp
newmtl glass
Kd 0.9 0.95 1
Ks 1 1 1
Ns 0.95
d 0.4
illum 2
newmtl ink
Kd 0 0 0
newmtl steel
Kd 0.7 0.7 0.72
illum 3
)";

class ModelBaker : public ::testing::Test {
protected:
    // Returns the full path, so a call can stand directly as the source argument of bakeFile.
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = folder / name;
        velmora_test::writeFile(path, content);
        return path;
    }

    // GoogleTest builds a new fixture object for each test, so each test has its own TempFolder.
    // It holds the sources and, in the tests that expect success, the baked files too.
    velmora_test::TempFolder folder;
};

// Returns the first material with that name, or null when there is none, so callers check before
// they dereference. The pointer leads into the library and must not outlive it.
const proto::engine3D::Material* findMaterial(const proto::engine3D::MaterialsLibrary& library,
                                              const std::string& name) {
    for (const proto::engine3D::Material& material : library.materials())
        if (material.name() == name) return &material;
    return nullptr;
}

TEST_F(ModelBaker, BakesNamedPartsIntoMeshesPackedAsTheEngineReadsThem) {
    write("chair.mtl", kChairMtl);
    const std::string source = write("chair.lod1.obj", kChairObj);
    std::string error;
    ASSERT_TRUE(tools::ModelBaker::bakeFile(source, folder.path(), &error)) << error;

    // The stem stops at the first '.', as the engine's model loader cuts it.
    tools_test::BakedModel baked;
    ASSERT_TRUE(tools_test::readBakedModel(folder / "chair", baked));
    const proto::engine3D::Model& model = baked.message;
    // Four objects give three meshes, because chair/seat and chair/back share the name before the
    // slash. The assertion also guards the fixed mesh indices used from here on.
    ASSERT_EQ(model.meshes_size(), 3);
    EXPECT_EQ(model.meshes(0).name(), "chair");
    EXPECT_EQ(model.meshes(1).name(), "topview_chair");
    EXPECT_EQ(model.meshes(2).name(), "legs");
    // "mesh/part" names a sub-mesh; a plain name gives one sub-mesh per material.
    const auto subMeshes = [&](int mesh) {
        // Pairs in a vector keep the stored order, so two sub-meshes that change places fail the
        // comparison as surely as a wrong name does.
        std::vector<std::pair<std::string, std::string>> names;
        for (const auto& subMesh : model.meshes(mesh).sub_meshes())
            names.emplace_back(subMesh.name(), subMesh.default_material());
        return names;
    };
    using Names = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(subMeshes(0), (Names{{"seat", "oak"}, {"back", "glass"}}));
    EXPECT_EQ(subMeshes(1), (Names{{"outline", "ink"}}));
    EXPECT_EQ(subMeshes(2), (Names{{"oak", "oak"}, {"steel", "steel"}}));

    // The seat: positions, byte normals and texture coordinates, 16-bit indices.
    const proto::engine3D::VertexData& seat = model.meshes(0).sub_meshes(0).vertexdata();
    // 0x16 has three bits set, 0x10, 0x04 and 0x02, for three attributes. The outline further down
    // has positions only and keeps just 0x02.
    EXPECT_EQ(seat.layout_attributes_mask(), 0x16);
    EXPECT_EQ(seat.gl_vertex_mode(), GL_TRIANGLES);
    // The two triangles name six corners but have corners 1 and 3 in common, so four vertices
    // remain: 4 x 24 = 96 bytes of vertices and 6 x 2 = 12 bytes of indices.
    EXPECT_EQ(seat.vertex_buffer().size(), 4u * 24u);
    EXPECT_EQ(seat.indice_buffer().size(), 6u * 2u);
    EXPECT_FALSE(seat.vertex_buffer_shared());
    engine3D::VertexData& seatData = *baked.vertexData[0][0];
    ASSERT_EQ(seatData.getVertexCount(), 4u);
    // A set leaves the vertex order open, yet a corner stored twice would still show: the set
    // would then hold fewer than four entries.
    std::set<std::vector<float>> corners;
    for (size_t v = 0; v < 4; ++v) {
        float position[3];
        float normal[3];
        float uv[2];
        seatData.getLayout().getAttribute(seatData.getVertices(), v, engine3D::eVertexAttributePosition3D,
                                          position);
        seatData.getLayout().getAttribute(seatData.getVertices(), v, engine3D::eVertexAttributeNormal,
                                          normal);
        seatData.getLayout().getAttribute(seatData.getVertices(), v, engine3D::eVertexAttributeTexCoord0, uv);
        corners.insert({position[0], position[1], position[2], uv[0], uv[1]});
        // The source normal is 0 0 1, but a signed byte goes no higher than 127, so it reads back
        // as 127 / 128 = 0.9921875. A comparison with 1 would fail.
        EXPECT_FLOAT_EQ(normal[2], 127.0f / 128.0f);
    }
    EXPECT_EQ(corners, (std::set<std::vector<float>>{{-0.2f, -0.2f, 0.45f, 0, 0},
                                                     {0.2f, -0.2f, 0.45f, 1, 0},
                                                     {0.2f, 0.2f, 0.45f, 1, 1},
                                                     {-0.2f, 0.2f, 0.45f, 0, 1}}));
    // Indices are little-endian: the first triangle is the first three vertices.
    EXPECT_EQ(seatData.getIndices(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // Compared without a tolerance: the ends of the box have to be the very float values of the
    // corners.
    const math::AABB3<float> seatBox = math::fromProto(seat.aabb());
    EXPECT_EQ(seatBox, math::AABB3<float>({-0.2f, -0.2f, 0.45f}, {0.2f, 0.2f, 0.45f}));

    // The plan outline: lines of positions only.
    const proto::engine3D::VertexData& outline = model.meshes(1).sub_meshes(0).vertexdata();
    EXPECT_EQ(outline.gl_vertex_mode(), GL_LINES);
    EXPECT_EQ(outline.layout_attributes_mask(), 0x2);
    // The polyline 1 2 3 4 1 becomes four separate segments of two indices each, eight in all,
    // with the closing corner named again.
    EXPECT_EQ(outline.indice_buffer().size(), 8u * 2u);

    // The library: named after the stem, one material per name the sub-meshes give.
    const proto::engine3D::MaterialsLibrary& library = baked.library;
    EXPECT_EQ(library.name(), "chair");
    // Five sub-meshes use four materials: oak serves both the seat and the legs but is stored
    // once.
    EXPECT_EQ(library.materials_size(), 4);
    // Only the length of the hash is checked, so a change to the chair text does not break this
    // line.
    EXPECT_EQ(library.sourcehash().size(), 8u);
    const proto::engine3D::Material* oak = findMaterial(library, "oak");
    const proto::engine3D::Material* glass = findMaterial(library, "glass");
    const proto::engine3D::Material* steel = findMaterial(library, "steel");
    ASSERT_TRUE(oak && glass && steel && findMaterial(library, "ink"));
    const proto::engine3D::MaterialUniforms& oakUniforms = oak->uniforms(0);
    // The slots number eight even though oak has a single texture; slot 1 shows that an unused one
    // has an empty name. Readers of the slots therefore have to skip empty names.
    ASSERT_EQ(oakUniforms.texture_slots_size(), 8);
    EXPECT_EQ(oakUniforms.texture_slots(0).texture_name(), "Database/Textures/oak.webp");
    EXPECT_EQ(oakUniforms.texture_slots(1).texture_name(), "");
    // Kd fills the first three components and d the fourth: 1 here, and 0.4 for glass below.
    EXPECT_EQ(math::fromProto(oakUniforms.diffuse_color()), (math::Vector4<float>{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(oakUniforms.shininess(), 0.5f);
    EXPECT_EQ(oakUniforms.shader_program_auto_selection_mask(), 30);
    EXPECT_EQ(oakUniforms.filter(), 0);
    EXPECT_EQ(oakUniforms.transparency_type(), 0);
    EXPECT_EQ(oakUniforms.render_type(), 0);
    EXPECT_EQ(math::fromProto(oakUniforms.overlay_color()), (math::Vector3<float>{-1, -1, -1}));
    const proto::engine3D::MaterialUniforms& glassUniforms = glass->uniforms(0);
    EXPECT_EQ(math::fromProto(glassUniforms.diffuse_color()), (math::Vector4<float>{0.9f, 0.95f, 1, 0.4f}));
    // Opacity 0.4 goes with type 2, where oak's opacity of 1 went with type 0.
    EXPECT_EQ(glassUniforms.transparency_type(), 2);
    EXPECT_EQ(glassUniforms.render_type(), 1);
    EXPECT_EQ(steel->uniforms(0).render_type(), 2);
}

TEST_F(ModelBaker, SplitsAPartBeyondSixteenBitIndicesIntoSubMeshesThatEachFit) {
    // A grid of 260 x 260 distinct vertices: 67,600, more than 65,536.
    const int n = 260;
    std::string obj = "o ground/grid\n";
    // x runs fastest, so vertex (x, y) is number y * n + x. The face indices below depend on this
    // order.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            obj += "v " + std::to_string(x * 0.01) + " " + std::to_string(y * 0.01) + " 0\n";
    for (int y = 0; y + 1 < n; ++y) {
        for (int x = 0; x + 1 < n; ++x) {
            // OBJ counts vertices from 1, and the next row starts n further on. For x = y = 0, a
            // is 1 and the cell's triangles are 1 2 262 and 1 262 261.
            const int a = y * n + x + 1;
            obj += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + n + 1) +
                   "\n";
            obj += "f " + std::to_string(a) + " " + std::to_string(a + n + 1) + " " + std::to_string(a + n) +
                   "\n";
        }
    }
    std::string error;
    ASSERT_TRUE(tools::ModelBaker::bakeFile(write("ground.obj", obj), folder.path(), &error)) << error;

    tools_test::BakedModel baked;
    ASSERT_TRUE(tools_test::readBakedModel(folder / "ground", baked));
    ASSERT_EQ(baked.message.meshes_size(), 1);
    const proto::engine3D::Mesh& mesh = baked.message.meshes(0);
    // 67,600 vertices cannot fit one sub-mesh but do fit two, even with the vertices along the cut
    // stored in both. The first piece keeps the part's name and the second adds _2.
    ASSERT_EQ(mesh.sub_meshes_size(), 2);
    EXPECT_EQ(mesh.sub_meshes(0).name(), "grid");
    EXPECT_EQ(mesh.sub_meshes(1).name(), "grid_2");
    // Triangles are summed and not vertices, because each triangle belongs to one piece while
    // vertices on the cut are repeated.
    size_t triangles = 0;
    math::AABB3<float> box;
    for (const auto& vertexData : baked.vertexData[0]) {
        EXPECT_LE(vertexData->getVertexCount(), tools::ModelBaker::kMaxVerticesPerSubMesh);
        // Indices count from the start of their own sub-mesh, so each must stay below that piece's
        // vertex count. ASSERT stops at the first bad one instead of reporting thousands.
        for (uint16_t index : vertexData->getIndices()) ASSERT_LT(index, vertexData->getVertexCount());
        triangles += vertexData->getIndexCount() / 3;
        box.merge(vertexData->getAABB());
    }
    // 259 x 259 cells of two triangles make 134,162, so a triangle lost or doubled at the cut
    // shows here.
    EXPECT_EQ(triangles, static_cast<size_t>(2 * (n - 1) * (n - 1)));
    EXPECT_NEAR(box.max.x, (n - 1) * 0.01f, 1e-4f);
    EXPECT_NEAR(box.max.y, (n - 1) * 0.01f, 1e-4f);
}

TEST_F(ModelBaker, RefusesSourcesItCannotBakeAndWritesNothing) {
    struct Case {
        const char* what;
        std::string path;
    };
    // The files are written while this list is built, before the first bake. The last one gives
    // its length of 15 because it begins with a zero byte, at which a plain C string would end and
    // leave an empty file.
    const std::vector<Case> cases = {
        {"a missing file", folder / "missing.obj"},
        {"a file of points only", write("points.obj", "v 0 0 0\nv 1 0 0\np 1 2\n")},
        {"a file that is not a model", write("notes.obj", std::string("\x00\x01\x02 not a model", 15))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(tools::ModelBaker::bakeFile(c.path, folder / "out", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // One check after the loop covers all three cases, since each was given the same output
    // folder, which did not exist beforehand.
    EXPECT_FALSE(platform::FileHelper::exists(folder / "out"));
}

} // namespace
