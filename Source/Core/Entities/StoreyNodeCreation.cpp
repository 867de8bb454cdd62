// The storey node's creation of catalogue objects and of the background plan image.
#include <string>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/SkinManager.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Render/MeshKind.h"
#include "Platform/Assert.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"

namespace core {

namespace {

// The box of a model's meshes as the object is placed by: roof booleans and plan symbols
// lie outside the solid and are left out. The empty box when nothing is left.
math::AABB3<float> modelBoxOf(const std::vector<engine3D::Mesh*>& meshes) {
    math::AABB3<float> box;
    for (const engine3D::Mesh* mesh : meshes) {
        const engine3D::SubMeshKind kind = engine3D::meshKindFromName(mesh->getName());
        if (kind == engine3D::kMeshKindRoof || kind == engine3D::kMeshKindTopView ||
            kind == engine3D::kMeshKindBayTopView)
            continue;
        box.merge(mesh->computeAABB());
    }
    return box;
}

} // namespace

arch::Object* StoreyNode::createObject(const arch::ObjectSnapshot& snapshot, bool undoable) {
    std::vector<engine3D::Mesh*> meshes;
    // An empty path is a name that may not become one: nothing is read for it.
    const std::string path = ObjectEntity::modelPath(snapshot.typeName);
    platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    if (!path.empty() && locator != nullptr) locator->loadMesh("default", path, meshes);

    arch::ObjectSnapshot made = snapshot;
    if (meshes.empty()) {
        VMR_LOG_ERROR("Object \"%s\" has 0 meshes", snapshot.typeName.c_str());
        made.modelBox = math::AABB3<float>({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f});
    } else {
        made.modelBox = modelBoxOf(meshes);
    }
    // The storey announces the object before returning, so its entity exists by then.
    return undoable ? mStorey->createObject(made) : mStorey->createObjectWithoutCommand(made);
}

arch::Plan* StoreyNode::createPlan(const arch::PlanSnapshot& snapshot, bool undoable) {
    const SkinManager* skin = SkinManager::getInstance();
    arch::PlanSnapshot made = snapshot;
    made.localAABB = arch::planBoxForScale(snapshot.echelle, skin != nullptr && skin->useRetinaImages());
    return undoable ? mStorey->createPlan(made) : mStorey->createPlanWithoutCommand(made);
}

arch::Object* StoreyNode::createObject(arch::Storey& storey, arch::ObjectSnapshot snapshot,
                                       bool withCommand) {
    VMR_ASSERT(&storey == mStorey, nullptr, "StoreyNode::createObject: the storey is another node's");
    return createObject(snapshot, withCommand);
}

arch::Plan* StoreyNode::createPlan(arch::Storey& storey, arch::PlanSnapshot snapshot, bool withCommand) {
    VMR_ASSERT(&storey == mStorey, nullptr, "StoreyNode::createPlan: the storey is another node's");
    return createPlan(snapshot, withCommand);
}

} // namespace core
