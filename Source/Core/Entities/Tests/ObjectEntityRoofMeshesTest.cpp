// The meshes of roofs, chimneys and dormers cut by their clip volumes: a roof window opens
// the roof and closes the opening with a part of its own, cutting again starts from the
// model's vertices, a chimney keeps no triangle inside the roof it stands in, and other
// objects keep the shared meshes untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Entities/Tests/ObjectEntityRoofClipVolumesTestSupport.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"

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

    // Cutting again starts from the model: the same vertices, one opening part.
    const std::size_t vertices = triangles.size();
    roof->meshesDirtyBinding.setDirty();
    frame();
    EXPECT_EQ(trianglesOf(*roof).size(), vertices);
    ASSERT_EQ(roof->openingSubEntities().size(), 1u);
    EXPECT_EQ(roof->openingSubEntities()[0]->name(), name);

    // The window moved off the roof: the roof is whole again, without an opening.
    hole->object()->setTransformClamped(turnedAboutX({20.0f, 2.0f, 3.0f}, 0.0f), true);
    frame();
    EXPECT_EQ(trianglesOf(*roof).size(), 12u * 3u);
    EXPECT_TRUE(roof->openingSubEntities().empty());
    EXPECT_EQ(part(*roof, name), nullptr);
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

} // namespace
