// The meshes of roofs, chimneys and dormers cut by their clip volumes: a roof window opens
// the roof and closes the opening with a part of its own, cutting again starts from the
// model's vertices, a chimney keeps no triangle inside the roof it stands in, and other
// objects keep the shared meshes untouched; a roof's pans take their texture from where it
// stands.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Entities/Tests/ObjectEntityRoofClipVolumesTestSupport.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"

namespace {

using core::ObjectEntity;
using roof_clip_test::flatRing;
using roof_clip_test::Transform;
using roof_clip_test::turnedAboutX;
using roof_clip_test::V3;
using roof_test::Gable;

// The triangles of the entity's first mesh, three positions each, in model space.
std::vector<V3> trianglesOf(const ObjectEntity& entity) {
    std::vector<V3> positions;
    for (const auto& subMesh : entity.meshes().front()->getSubMeshes())
        if (const engine3D::VertexData* data = subMesh->getVertexData())
            data->getTrianglePositions(positions);
    return positions;
}

// A horizontal square from (x0, y0) to (x1, y1) at z as two triangles with upward normals
// and texture coordinates all zero.
proto::engine3D::SubMesh storedTexturedSquare(const std::string& name, float x0, float y0, float x1, float y1,
                                              float z) {
    using engine3D::vertexAttributeBit;
    const uint32_t mask = vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                          vertexAttributeBit(engine3D::eVertexAttributeNormal) |
                          vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);
    const engine3D::VertexLayout layout(mask);
    const V3 corners[6] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
    std::vector<uint8_t> vertices(6u * layout.getStride());
    std::string indices;
    for (std::size_t i = 0; i < 6; ++i) {
        const float position[3] = {corners[i].x, corners[i].y, corners[i].z};
        const float normal[3] = {0.0f, 0.0f, 0.99f};
        const float uv[2] = {0.0f, 0.0f};
        layout.setAttribute(vertices.data(), i, engine3D::eVertexAttributePosition3D, position);
        layout.setAttribute(vertices.data(), i, engine3D::eVertexAttributeNormal, normal);
        layout.setAttribute(vertices.data(), i, engine3D::eVertexAttributeTexCoord0, uv);
        indices.push_back(static_cast<char>(i));
        indices.push_back('\0');
    }
    proto::engine3D::SubMesh subMesh;
    subMesh.set_name(name);
    subMesh.set_default_material("");
    proto::engine3D::VertexData* data = subMesh.mutable_vertexdata();
    math::toProto(math::AABB3<float>({x0, y0, z}, {x1, y1, z}), data->mutable_aabb());
    data->set_layout_attributes_mask(static_cast<int32_t>(mask));
    data->set_vertex_buffer(std::string(vertices.begin(), vertices.end()));
    data->set_indice_buffer(indices);
    data->set_gl_vertex_mode(GL_TRIANGLES);
    data->set_auto_uniform_flags(0);
    data->set_vertex_buffer_shared(false);
    return subMesh;
}

// The texture coordinates of a sub-mesh of the entity's first mesh.
std::vector<math::Vector2<float>> texCoordsOf(const ObjectEntity& entity, std::size_t subMesh) {
    const engine3D::VertexData& data = *entity.meshes().front()->getSubMeshes()[subMesh]->getVertexData();
    std::vector<math::Vector2<float>> uvs;
    for (std::size_t v = 0; v < data.getVertexCount(); ++v) {
        float uv[2] = {0.0f, 0.0f};
        data.getLayout().getAttribute(data.getVertices(), v, engine3D::eVertexAttributeTexCoord0, uv);
        uvs.push_back({uv[0], uv[1]});
    }
    return uvs;
}

class ObjectEntityRoofMeshes : public roof_clip_test::RoofClipWorld {
protected:
    // A flat roof 5 cm thick over [0, 4] × [0, 4], its pan at its bottom, z = 3.
    ObjectEntity* placeThickFlatRoof() {
        writeModel(
            "test_slab_roof",
            {object_test::storedMesh("roof",
                                     {object_test::storedBox("tiles", "Tiles", {0, 0, 3.0f}, {4, 4, 3.05f})}),
             object_test::storedMesh("b_roof", {roof_test::storedPan("pan", {flatRing(0, 0, 4, 4, 3)})})},
            {object_test::flatMaterial("Tiles", 0.8f, 0.2f, 0.1f)});
        return placeModel("test_slab_roof", ObjectEntity::kTypeRoof, {{0, 0, 3.0f}, {4, 4, 3.05f}});
    }
    // A roof window: a half-metre square face about its origin, its normal up.
    ObjectEntity* placeHole(const Transform& transform) {
        writeFace("test_hole", flatRing(-0.25f, -0.25f, 0.25f, 0.25f, 0.0f), "b_ceiling");
        return placeModel("test_hole", ObjectEntity::kTypeHole,
                          {{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.05f}}, transform);
    }
};

TEST_F(ObjectEntityRoofMeshes, ARoofWindowOpensTheRoofAndClosesTheOpening) {
    ObjectEntity* roof = placeThickFlatRoof();
    ObjectEntity* hole = placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(hole, nullptr);
    host->mode.set(arch::eEditionMode3D);
    frame();

    const std::vector<V3> triangles = trianglesOf(*roof);
    ASSERT_FALSE(triangles.empty());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const V3 centroid = (triangles[t] + triangles[t + 1] + triangles[t + 2]) / 3.0f;
        EXPECT_FALSE(centroid.x > 1.751f && centroid.x < 2.249f && centroid.y > 1.751f && centroid.y < 2.249f)
            << "a roof triangle left in the opening at " << centroid.x << ", " << centroid.y;
    }
    // The rest of the roof stays.
    EXPECT_GT(triangles.size(), 12u);

    const std::string name = "opening_test_hole_" + std::to_string(hole->object()->id().value());
    ASSERT_EQ(roof->openingSubEntities().size(), 1u);
    core::SubEntity* opening = roof->openingSubEntities()[0];
    EXPECT_EQ(opening->name(), name);
    EXPECT_EQ(part(*roof, name), opening);
    ASSERT_NE(opening->renderable(0), nullptr);
    EXPECT_EQ(opening->renderable(0)->getRenderLayers(), 32);
    EXPECT_GT(opening->renderable(0)->getVertexData()->getVertexCount(), 0u);
    EXPECT_TRUE(opening->renderable(0)->isPickable());
    const auto inList = [opening](const std::vector<core::SubEntity*>& list) {
        return std::find(list.begin(), list.end(), opening) != list.end();
    };
    EXPECT_TRUE(inList(roof->solidMeshSubEntities()));
    EXPECT_TRUE(inList(roof->materialSubEntities()));

    const std::string material = opening->material()->getName();
    EXPECT_FALSE(material.empty());

    // Cutting again starts from the model: the same vertices, one opening part, which takes
    // its material as the first one did.
    const std::size_t vertices = triangles.size();
    roof->meshesDirtyBinding.setDirty();
    frame();
    EXPECT_EQ(trianglesOf(*roof).size(), vertices);
    ASSERT_EQ(roof->openingSubEntities().size(), 1u);
    EXPECT_EQ(roof->openingSubEntities()[0]->name(), name);
    EXPECT_EQ(roof->openingSubEntities()[0]->material()->getName(), material);

    // The window moved off the roof: the roof is whole again, without an opening.
    hole->object()->setTransformClamped(turnedAboutX({20.0f, 2.0f, 3.0f}, 0.0f), true);
    frame();
    EXPECT_EQ(trianglesOf(*roof).size(), 12u * 3u);
    EXPECT_TRUE(roof->openingSubEntities().empty());
    EXPECT_EQ(part(*roof, name), nullptr);
}

// A scene with a sun, made before the entities and gone after them.
class ObjectEntityRoofMeshesInTheSun : public ObjectEntityRoofMeshes {
protected:
    void SetUp() override {
        ObjectEntityRoofMeshes::SetUp();
        entityScene.sun.set(&sun);
    }
    void TearDown() override {
        node.reset();
        ObjectEntityRoofMeshes::TearDown();
    }
    static bool holds(const std::vector<engine3D::Light*>& lights, const engine3D::Light* light) {
        return std::find(lights.begin(), lights.end(), light) != lights.end();
    }

    engine3D::Light sun;
    velmora_test::FakeEntityScene entityScene;
};

// The part that closes a roof window's opening is drawn as the roof is: shown, lit by the
// sun with the scene's ambient light, in the auxiliary pass; also when the cut is made
// again and the part with it.
TEST_F(ObjectEntityRoofMeshesInTheSun, TheOpeningsPartIsShownAndLitAsTheRoofIs) {
    ObjectEntity* roof = placeThickFlatRoof();
    ASSERT_NE(placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f)), nullptr);
    ASSERT_NE(roof, nullptr);
    core::SubEntity* tiles = part(*roof, "roof_tiles");
    ASSERT_NE(tiles, nullptr);
    // Visited, every level shows: the roof above the user's level too.
    cameraFake->perspectiveCameraState.set(2);
    host->mode.set(arch::eEditionMode3D);
    for (const bool cutAgain : {false, true}) {
        SCOPED_TRACE(cutAgain ? "cut again" : "first frame");
        if (cutAgain) roof->meshesDirtyBinding.setDirty();
        frame();
        ASSERT_EQ(roof->openingSubEntities().size(), 1u);
        core::SubEntity* opening = roof->openingSubEntities()[0];
        ASSERT_TRUE(holds(tiles->lights(), &sun));
        EXPECT_TRUE(holds(opening->lights(), &sun));
        constexpr std::uint32_t drawing = core::SubEntity::ePropertyVisible |
                                          core::SubEntity::ePropertySceneAmbient |
                                          core::SubEntity::ePropertyAuxiliaryRenderFlag;
        ASSERT_EQ(tiles->flags.get() & drawing, drawing);
        EXPECT_EQ(opening->flags.get() & drawing, drawing);
    }
}

TEST_F(ObjectEntityRoofMeshes, AChimneyKeepsNothingInsideTheRoofItStandsIn) {
    const Gable gable;
    ObjectEntity* roof = placePans("test_gable", {gable.south(), gable.north()});
    writeModel("test_stack",
               {object_test::storedMesh(
                   "stack", {object_test::storedBox("stack", "", {0, 0, 0}, {0.5f, 0.5f, 2.0f})})});
    const Transform at{{1.0f, 0.2f, 2.0f}, math::Quaternion<float>::identity()};
    ObjectEntity* chimney =
        placeModel("test_stack", ObjectEntity::kTypeChimney, {{0, 0, 0}, {0.5f, 0.5f, 2.0f}}, at);
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(chimney, nullptr);
    host->mode.set(arch::eEditionMode3D);
    frame();

    const std::vector<V3> triangles = trianglesOf(*chimney);
    ASSERT_FALSE(triangles.empty());
    bool above = false;
    bool below = false;
    // The south pan rises from z = 2.5 at y = 0 to 3.5 at y = 1.
    const auto insideTheRoof = [&gable](const V3& p) {
        return p.z > gable.eaves + 1e-3f && p.z < gable.eaves + p.y - 1e-3f;
    };
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const V3 corners[3] = {at.transformPoint(triangles[t]), at.transformPoint(triangles[t + 1]),
                               at.transformPoint(triangles[t + 2])};
        const V3 centroid = (corners[0] + corners[1] + corners[2]) / 3.0f;
        EXPECT_FALSE(insideTheRoof(centroid)) << centroid.x << ", " << centroid.y << ", " << centroid.z;
        for (const V3& p : corners) {
            EXPECT_FALSE(insideTheRoof(p)) << p.x << ", " << p.y << ", " << p.z;
            above = above || p.z > gable.eaves + p.y + 0.1f;
            below = below || p.z < gable.eaves - 0.1f;
        }
    }
    // What stands out of the roof and what hangs under its base stay.
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
    EXPECT_TRUE(chimney->openingSubEntities().empty());
}

TEST_F(ObjectEntityRoofMeshes, OtherObjectsKeepTheSharedMeshes) {
    ObjectEntity* roof = placeThickFlatRoof();
    ASSERT_NE(roof, nullptr);
    ObjectEntity* box = placeModel("test_slab_roof", 0, {{0, 0, 3.0f}, {4, 4, 3.05f}});
    ObjectEntity* hole = placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(hole, nullptr);
    host->mode.set(arch::eEditionMode3D);
    frame();
    EXPECT_EQ(box->meshes(), box->loadedMeshes());
    // The shared model is the one the roof started from: whole.
    std::vector<V3> shared;
    box->loadedMeshes().front()->getSubMeshes().front()->getVertexData()->getTrianglePositions(shared);
    EXPECT_EQ(shared.size(), 12u * 3u);
    EXPECT_NE(trianglesOf(*roof).size(), shared.size());
}

// The pans of a roof take their texture from where the roof stands, so that two roofs side
// by side continue one another's tiles; its other parts keep the model's coordinates.
TEST_F(ObjectEntityRoofMeshes, PansTakeTheirTextureFromWhereTheRoofStands) {
    writeModel("test_textured_roof",
               {object_test::storedMesh("roof", {storedTexturedSquare("pan_tiles", 0, 0, 4, 4, 3.0f),
                                                 storedTexturedSquare("gutter", 0, 0, 4, 4, 2.9f)}),
                object_test::storedMesh("b_roof", {roof_test::storedPan("pan", {flatRing(0, 0, 4, 4, 3)})})});
    const math::AABB3<float> box{{0, 0, 2.9f}, {4, 4, 3.0f}};
    ObjectEntity* here = placeModel("test_textured_roof", ObjectEntity::kTypeRoof, box);
    ObjectEntity* there =
        placeModel("test_textured_roof", ObjectEntity::kTypeRoof, box, {{10.5f, 0.0f, 0.0f}, {}});
    ASSERT_NE(here, nullptr);
    ASSERT_NE(there, nullptr);
    host->mode.set(arch::eEditionMode3D);
    frame();

    const std::vector<math::Vector2<float>> pansHere = texCoordsOf(*here, 0);
    const std::vector<math::Vector2<float>> pansThere = texCoordsOf(*there, 0);
    ASSERT_EQ(pansHere.size(), 6u);
    ASSERT_EQ(pansThere.size(), 6u);
    bool moved = false;
    for (std::size_t v = 0; v < 6; ++v) moved = moved || !(pansHere[v] == pansThere[v]);
    EXPECT_TRUE(moved) << "the pans' texture follows the placement";
    bool set = false;
    for (const math::Vector2<float>& uv : pansHere) set = set || uv.x != 0.0f || uv.y != 0.0f;
    EXPECT_TRUE(set);
    for (const math::Vector2<float>& uv : texCoordsOf(*there, 1)) {
        EXPECT_EQ(uv.x, 0.0f);
        EXPECT_EQ(uv.y, 0.0f);
    }
}

} // namespace
