#pragma once
// The world of the object placement and display tests: the wall face world (one site with
// the application, scene manager, tools and camera faked around it, walls and rooms with
// their entities, the object boolean manager) with the skin and a few models of the
// test's own:
//   "test_rug"    a flat box 0.01 high;
//   "test_sofa"   a 2 × 1 × 0.8 box with a plan symbol ("topview_sofa") over its footprint;
//   "test_window" set into a wall: a 1 m wide, 1.2 m high opening ("b_o") about its
//                 origin in the x-z plane, a thin frame, a plan symbol from x = -0.5 to
//                 0.5 and a door-swing symbol ("baytopview_swing") from y = 0 to 0.8.

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Core/SkinManager.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace object_display_test {

using Transform = math::Transform3<float>;
using V3 = math::Vector3<float>;
using Box = math::AABB3<float>;

inline const Box kRugBox{{-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.01f}};
inline const Box kSofaBox{{-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.8f}};
inline const Box kWindowBox{{-0.5f, -0.05f, -0.6f}, {0.5f, 0.05f, 0.6f}};

inline Transform placement(const V3& position, const V3& scale = {1.0f, 1.0f, 1.0f}, float yaw = 0.0f) {
    return {position, math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, yaw), scale};
}

class ObjectDisplayFrame : public wall_faces_test::WallFacesFrame {
protected:
    void SetUp() override {
        WallFacesFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin = std::make_unique<core::SkinManager>();
        using engine3D::testing::storedBox;
        using engine3D::testing::storedMesh;
        writeModel("test_rug", {storedMesh("rug", {storedBox("rug", "", kRugBox.min, kRugBox.max)})});
        writeModel(
            "test_sofa",
            {storedMesh("sofa", {storedBox("body", "", kSofaBox.min, kSofaBox.max)}),
             storedMesh("topview_sofa", {storedBox("lines", "", {-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.0f})})});
        const std::vector<V3> opening{{-0.5f, 0, -0.6f}, {0.5f, 0, -0.6f}, {0.5f, 0, 0.6f},
                                      {0.5f, 0, 0.6f},   {-0.5f, 0, 0.6f}, {-0.5f, 0, -0.6f}};
        writeModel("test_window",
                   {storedMesh("frame", {storedBox("frame", "", kWindowBox.min, kWindowBox.max)}),
                    storedMesh("b_o", {engine3D::testing::storedTriangles("b_o", opening)}),
                    storedMesh("topview_window",
                               {storedBox("lines", "", {-0.5f, -0.05f, 0.0f}, {0.5f, 0.05f, 0.0f})}),
                    storedMesh("baytopview_swing",
                               {storedBox("arc", "", {-0.5f, 0.0f, 0.0f}, {0.3f, 0.8f, 0.0f})})});
    }
    void TearDown() override {
        WallFacesFrame::TearDown();
        skin.reset();
    }

    void writeModel(const std::string& typeName, const std::vector<proto::engine3D::Mesh>& meshes) const {
        engine3D::testing::writeModel(resources->data + "/Database/Models/" + typeName + ".mod",
                                      engine3D::testing::storedModel(meshes));
    }

    // An object of the model, made through the current storey node, placed as given.
    arch::Object* place(const std::string& typeName, int constraintType, const Box& modelBox,
                        const Transform& placement = {}) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform = placement;
        snapshot.modelBox = modelBox;
        return site->currentStoreyNode()->createObject(snapshot, false);
    }
    // The window set into `wall` where `placement` puts it.
    arch::Object* window(arch::Wall* wall, const Transform& placement) {
        arch::Object* made = place("test_window", core::ObjectEntity::kTypeWall, kWindowBox, placement);
        std::vector<arch::Node*> nodes;
        wall->alignedNodes(nodes);
        if (made != nullptr && !nodes.empty()) {
            made->setConstraints2Value({{nodes.front(), "eNodeAnchorSideLeft_side", {}}});
            nodes.front()->addObject(made);
            made->moveConstrained(placement);
        }
        return made;
    }
    static core::ObjectEntity* objectEntityOf(arch::Object* object) {
        core::ElementEntity* entity = core::ElementEntity::of(object);
        return entity != nullptr ? entity->asObjectEntity() : nullptr;
    }
    static core::SubEntity* part(core::ObjectEntity& entity, const std::string& name) {
        const auto found = entity.subEntities().find(name);
        return found != entity.subEntities().end() ? found->second : nullptr;
    }

    std::unique_ptr<core::SkinManager> skin;
};

} // namespace object_display_test
