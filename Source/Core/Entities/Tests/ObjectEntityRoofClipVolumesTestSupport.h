#pragma once
// The world of the roof clip volume tests: the object entity world with models made of
// flat pans (roofs), of one flat face (roof windows, dormers) or of a plain box
// (chimneys), objects of them placed through the storey node, rooms built without
// commands, and the geometric checks the tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/Tests/ObjectEntityTestSupport.h"
#include "Core/Entities/Tests/RoofTestSupport.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"

namespace roof_clip_test {

using core::ObjectEntity;
using roof_test::Points;
using Transform = math::Transform3<float>;
using V3 = math::Vector3<float>;
using Volumes = std::vector<ObjectEntity::RoofClipVolume>;

// A point is inside a volume when it lies on the negative side of every plane (the cut
// counts 1e-5 as on the plane).
inline bool inside(const ObjectEntity::RoofClipVolume& volume, const V3& p) {
    return std::all_of(volume.planes.begin(), volume.planes.end(),
                       [&p](const math::Plane<float>& plane) { return plane.signedDistance(p) <= 1e-5f; });
}

inline bool insideAny(const Volumes& volumes, const V3& p) {
    return std::any_of(volumes.begin(), volumes.end(),
                       [&p](const ObjectEntity::RoofClipVolume& v) { return inside(v, p); });
}

// The volumes `object` gave, in order.
inline Volumes of(const Volumes& volumes, const arch::Object* object) {
    Volumes kept;
    for (const ObjectEntity::RoofClipVolume& volume : volumes)
        if (volume.object == object) kept.push_back(volume);
    return kept;
}

inline math::AABB3<float> boxOf(const std::vector<Points>& rings) {
    math::AABB3<float> box;
    for (const Points& ring : rings)
        for (const V3& p : ring) box.extend(p);
    return box;
}

// A horizontal square ring at `z`, counter-clockwise seen from above.
inline Points flatRing(float x0, float y0, float x1, float y1, float z) {
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

inline Transform turnedAboutX(const V3& position, float degrees, const V3& scale = {1.0f, 1.0f, 1.0f}) {
    return {position,
            math::Quaternion<float>::fromAxisAngle({1.0f, 0.0f, 0.0f},
                                                   degrees * static_cast<float>(M_PI) / 180.0f),
            scale};
}

class RoofClipWorld : public object_test::ObjectWorld {
protected:
    // A roof model: a visible slab over the pans' box and one pan per ring in "b_roof".
    void writePans(const std::string& typeName, const std::vector<Points>& pans) const {
        std::vector<proto::engine3D::SubMesh> subMeshes;
        for (const Points& pan : pans)
            subMeshes.push_back(roof_test::storedPan("pan" + std::to_string(subMeshes.size()), {pan}));
        const math::AABB3<float> box = boxOf(pans);
        writeModel(
            typeName,
            {object_test::storedMesh("roof", {object_test::storedBox("tiles", "Tiles", box.min, box.max)}),
             object_test::storedMesh("b_roof", subMeshes)},
            {object_test::flatMaterial("Tiles", 0.8f, 0.2f, 0.1f)});
    }
    // A model with one boolean face (a roof window's opening, a dormer's face) in the mesh
    // `booleanMesh`, beside a small visible frame.
    void writeFace(const std::string& typeName, const Points& face, const std::string& booleanMesh) const {
        const math::AABB3<float> box = boxOf({face});
        writeModel(typeName,
                   {object_test::storedMesh("frame", {object_test::storedBox("frame", "", box.min, box.max)}),
                    object_test::storedMesh(booleanMesh, {roof_test::storedPan("face", {face})})});
    }

    // An object of the model with the given model box, made through the storey node.
    ObjectEntity* placeModel(const std::string& typeName, int constraintType,
                             const math::AABB3<float>& modelBox, const Transform& transform = {}) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform = transform;
        snapshot.modelBox = modelBox;
        ObjectEntity* entity = entityOf(node->createObject(snapshot, false));
        if (entity != nullptr) entity->sceneNode.get()->setParent(scene->getRootNode());
        return entity;
    }
    // A roof of the pans, placed by `transform`.
    ObjectEntity* placePans(const std::string& typeName, const std::vector<Points>& pans,
                            const Transform& transform = {}, int constraintType = ObjectEntity::kTypeRoof) {
        writePans(typeName, pans);
        return placeModel(typeName, constraintType, boxOf(pans), transform);
    }

    // A room on the rectangle with its floor at `altitude`, 2.5 m high.
    arch::Room* roomOver(float x0, float y0, float x1, float y1, float altitude = 0.0f) {
        model_test::PlanBuilder plan(*building->currentStorey());
        return model_test::roomOn(*building->currentStorey(), plan, altitude, 2.5f,
                                  {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
};

} // namespace roof_clip_test
