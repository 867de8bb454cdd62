#pragma once
// The wall face tests' world: the room frame (headless GL, the application, scene manager,
// tools and camera faked around one site), over a resource folder of the test's own that
// sees the shipped data, except that its model folder holds only the models written here
// and its material folder also holds the test's materials; the shipped catalogue; and the
// object boolean manager as the mesh registrar, so that doors and windows set into a wall
// bring their opening volumes.
//
// Models: "velmora_test_window", a 1 m wide, 1.2 m high opening ("b_o") drawn upright in
// the model's x-z plane about its origin, with a thin sill under it as its body (nothing of
// the model fills the hole); "velmora_test_door", the same 0.9 m wide and 2.1 m high with
// its origin at the bottom middle.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/ShippedDataOverlay.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Tests/MaterialTestSupport.h"
#include "Engine3D/Tests/MeshTestSupport.h"

namespace wall_faces_test {

using Vec3 = math::Vector3<float>;

class WallFacesFrame : public room_test::RoomFrame {
protected:
    void SetUp() override {
        RoomFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources.reset();
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        velmora_test::overlayShippedData(resources->data, true);
        resources->locator->setResourceLoader(&loader);
        engine3D::MeshRegistrar::setInstance(&booleans);
        catalogue = std::make_unique<core::DatabaseManager>();
        catalogue->init(std::string(VELMORA_DATA_DIR) + "/Database", "en");
        writeOpening("velmora_test_window", -0.5f, 0.5f, -0.6f, 0.6f);
        writeOpening("velmora_test_door", -0.45f, 0.45f, 0.0f, 2.1f);
    }
    void TearDown() override {
        if (site) {
            // The objects and their entities go before the registrar that holds their meshes.
            const std::vector<arch::Object*> objects = storey().objects();
            for (arch::Object* object : objects) storey().destroyObjectWithoutCommand(object, false);
        }
        catalogue.reset();
        engine3D::MeshRegistrar::setInstance(nullptr);
        if (resources) resources->locator->setResourceLoader(nullptr);
        RoomFrame::TearDown();
    }

    // A free wall from a to b at `altitude`, 2.5 m high and 0.2 m thick, and its entity.
    arch::Wall* freeWall(math::Vector2<float> a, math::Vector2<float> b, float altitude = 0.0f) {
        arch::NodeList* path = plan->list(altitude);
        arch::Node* start = plan->node(path, a);
        arch::Node* end = plan->node(path, b);
        model_test::buildWallsInOrder(storey(), {start->controlPoint(), end->controlPoint()});
        arch::Wall* made = model_test::pieceAt(start->controlPoint(), end->controlPoint(), altitude);
        EXPECT_NE(made, nullptr);
        return made;
    }
    core::WallEntity* wallEntityOf(arch::Wall* wall) { return site->wallEntityOf(wall); }

    // An object of one of the models above set into the wall (fastened to its first aligned
    // node), its constraint placing it at `placement` (the wall's face may move it across).
    arch::Object* setInto(arch::Wall* wall, const std::string& typeName,
                          const math::Transform3<float>& placement) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = core::ObjectEntity::kTypeWall;
        snapshot.transform = placement;
        arch::Object* made = site->currentStoreyNode()->createObject(snapshot, false);
        if (made == nullptr) return nullptr;
        std::vector<arch::Node*> nodes;
        wall->alignedNodes(nodes);
        if (!nodes.empty()) {
            made->setConstraints2Value({{nodes.front(), "eNodeAnchorSideLeft_side", {}}});
            nodes.front()->addObject(made);
            // The constraint's local placement that puts the object where asked.
            made->moveConstrained(placement);
        }
        return made;
    }
    static math::Transform3<float> placedAt(const Vec3& position, const Vec3& scale = {1.0f, 1.0f, 1.0f}) {
        math::Transform3<float> placement;
        placement.position = position;
        placement.scale = scale;
        return placement;
    }

    // The triangles of a face's mesh, three positions each.
    static std::vector<Vec3> trianglesOf(core::WallEntity& entity, int face) {
        engine3D::Renderable* renderable = entity.face(face)->renderable(0);
        const engine3D::DynamicStorage* mesh =
            renderable != nullptr ? renderable->getDynamicStorage() : nullptr;
        std::vector<Vec3> positions;
        if (mesh == nullptr) return positions;
        for (std::size_t i = 0; i < mesh->vertexCount(); ++i) positions.push_back(mesh->getPosition(i));
        return positions;
    }

    std::string materialsFolder() const { return resources->data + "/Materials"; }

    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
    std::unique_ptr<core::DatabaseManager> catalogue;

private:
    // An opening of the given extent in the model's x-z plane, as two triangles, and a thin
    // sill under it as its body.
    void writeOpening(const std::string& typeName, float x0, float x1, float z0, float z1) const {
        const std::vector<Vec3> outline{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1},
                                        {x1, 0, z1}, {x0, 0, z1}, {x0, 0, z0}};
        std::vector<proto::engine3D::Mesh> meshes{
            engine3D::testing::storedMesh(
                "body",
                {engine3D::testing::storedBox("body", "white", {x0, -0.05f, z0 - 0.05f}, {x1, 0.05f, z0})}),
            engine3D::testing::storedMesh("b_o", {engine3D::testing::storedTriangles("b_o", outline)})};
        engine3D::testing::writeModel(resources->data + "/Database/Models/" + typeName + ".mod",
                                      engine3D::testing::storedModel(meshes));
    }
};

} // namespace wall_faces_test
