// Every shipped model and preview loaded the way the application loads them, through the
// render engine's mesh manager on headless GL: the meshes come in the order of their
// sources, with the vertex and primitive counts and the boxes Assimp reads from the
// sources (within a millimetre), and every sub-mesh finds its material in the library.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <assimp/scene.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/VertexData.h"
#include "ModelBaker/ModelSource.h"
#include "Platform/BuildTree.h"
#include "Tests/PreviewTestSupport.h"

namespace {

using Vec3 = math::Vector3<float>;

// Per mesh: vertex and primitive counts and the box.
struct MeshFigures {
    size_t vertices = 0;
    size_t primitives = 0;
    math::AABB3<float> box;
};

// The source's meshes in their order, with their figures.
bool sourceFigures(const std::string& stem, std::vector<std::string>& order,
                   std::map<std::string, MeshFigures>& figures) {
    tools::ModelSource source;
    std::string error;
    if (!source.load(std::string(platform::BuildTree::file("ModelSources")) + "/" + stem + ".obj", &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    for (const tools::ModelSource::Part& part : source.parts()) {
        if (!figures.count(part.meshName)) order.push_back(part.meshName);
        MeshFigures& mesh = figures[part.meshName];
        mesh.vertices += part.mesh->mNumVertices;
        mesh.primitives += part.mesh->mNumFaces;
        for (unsigned v = 0; v < part.mesh->mNumVertices; ++v) {
            const aiVector3D& p = part.mesh->mVertices[v];
            mesh.box.extend(part.transform.transformPoint({p.x, p.y, p.z}));
        }
    }
    return true;
}

class MeshManager : public tools_test::ShippedDataGL {};

TEST_F(MeshManager, LoadsEveryShippedModelAsAssimpReadsItsSource) {
    ASSERT_NE(tools_test::previewRenderer(), nullptr);
    engine3D::MeshManager* manager = engine3D::MeshManager::getInstance();
    ASSERT_NE(manager, nullptr);
    size_t models = 0;
    for (const auto& row : tools_test::readTable(std::string(VELMORA_DATA_DIR) + "/Database/objects.csv")) {
        for (const std::string& stem : {row.at("id"), row.at("id") + "_preview"}) {
            SCOPED_TRACE(stem);
            std::vector<std::string> sourceOrder;
            std::map<std::string, MeshFigures> expected;
            ASSERT_TRUE(sourceFigures(stem, sourceOrder, expected));

            std::vector<engine3D::Mesh*> meshes;
            ASSERT_TRUE(manager->loadModel("default", resource("Database/Models/" + stem + ".mod"), meshes));
            ++models;
            std::vector<std::string> loadedOrder;
            for (const engine3D::Mesh* mesh : meshes) {
                loadedOrder.push_back(mesh->getName());
                MeshFigures figures;
                for (const std::unique_ptr<engine3D::SubMesh>& subMesh : mesh->getSubMeshes()) {
                    EXPECT_TRUE(subMesh->getMaterial()) << mesh->getName() << "/" << subMesh->getName();
                    const engine3D::VertexData& data = *subMesh->getVertexData();
                    figures.vertices += data.getVertexCount();
                    figures.primitives +=
                        data.getIndexCount() / (data.getPrimitiveMode() == GL_LINES ? 2 : 3);
                    for (const Vec3& p : data.getPositions()) figures.box.extend(p);
                }
                const MeshFigures& want = expected[mesh->getName()];
                EXPECT_EQ(figures.vertices, want.vertices) << mesh->getName();
                EXPECT_EQ(figures.primitives, want.primitives) << mesh->getName();
                // The vertices' own box and the one the engine takes from the file.
                for (const math::AABB3<float>& box : {figures.box, mesh->computeAABB()}) {
                    EXPECT_LE((box.min - want.box.min).length(), 0.001f) << mesh->getName();
                    EXPECT_LE((box.max - want.box.max).length(), 0.001f) << mesh->getName();
                }
            }
            EXPECT_EQ(loadedOrder, sourceOrder);
        }
    }
    EXPECT_EQ(models, 212u);
}

} // namespace
