// The object entity's model: loading it, the private mesh copies, one part per sub-mesh
// sorted by kind, the bay view, the completion of the material map, the model's boolean
// volumes and its size text.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Localization.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/Logger.h"

namespace core {

namespace {

constexpr const char* kMeshGroup = "default";
// The render layers of the architecture scene the parts are drawn in.
constexpr std::uint16_t kSolidLayers = 32;
constexpr std::uint16_t kPlanLayers = 64;

bool drawsPrivateCopies(int constraintType) {
    return constraintType == ObjectEntity::kTypeRoof || constraintType == ObjectEntity::kTypeChimney ||
           constraintType == ObjectEntity::kTypeDormer;
}

// A mesh of its own for one object: the same names, every sub-mesh with a vertex data of
// its own (same layout, primitive and usage) holding a copy of the vertices and indices,
// and the same material, shared.
std::unique_ptr<engine3D::Mesh> privateCopy(const engine3D::Mesh& source) {
    auto copy = std::make_unique<engine3D::Mesh>(source.getName());
    for (const std::unique_ptr<engine3D::SubMesh>& subMesh : source.getSubMeshes()) {
        const engine3D::VertexData* data = subMesh->getVertexData();
        if (data == nullptr) {
            copy->addSubMesh(std::make_unique<engine3D::SubMesh>(copy.get(), subMesh->getName()));
            continue;
        }
        const std::vector<uint16_t>& indices = data->getIndices();
        copy->addSubMesh(std::make_unique<engine3D::SubMesh>(
            copy.get(), subMesh->getName(), data->getLayout().getAttributeMask(), data->getPrimitiveMode(),
            data->getVertexCount(), data->getVertices(), indices.size(),
            indices.empty() ? nullptr : indices.data(), subMesh->getMaterial()));
    }
    return copy;
}

engine3D::ArchitectureScene* architectureScene() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getArchitectureScene() : nullptr;
}

void putInScene(engine3D::Renderable& renderable, std::uint16_t layers) {
    renderable.setRenderLayers(layers);
    renderable.setScene(architectureScene());
}

} // namespace

void ObjectEntity::loadModel(const std::string& typeName, int constraintType) {
    // The storey node reported a name that is no model name when it made the object.
    mModelPath = containedModelPath(typeName).value_or(std::string());
    engine3D::MeshManager* manager = engine3D::MeshManager::getInstance();
    // A model that cannot be read leaves the list empty: the entity then shows nothing.
    if (!mModelPath.empty() && manager != nullptr) manager->loadModel(kMeshGroup, mModelPath, mLoadedMeshes);
    if (!drawsPrivateCopies(constraintType)) {
        mMeshes = mLoadedMeshes;
        return;
    }
    mPrivateMeshes.reserve(mLoadedMeshes.size());
    mMeshes.reserve(mLoadedMeshes.size());
    for (const engine3D::Mesh* loaded : mLoadedMeshes) {
        mPrivateMeshes.push_back(privateCopy(*loaded));
        mMeshes.push_back(mPrivateMeshes.back().get());
    }
}

void ObjectEntity::buildSubEntities(int constraintType) {
    SkinManager* skin = SkinManager::getInstance();
    // The lists are made once at their largest (every part in each), and the parts' names
    // are built in one buffer, so that a house of objects is not made of lists grown step
    // by step and names made and freed part by part.
    std::size_t parts = 0;
    for (const engine3D::Mesh* mesh : mMeshes) parts += mesh->getSubMeshes().size();
    mSubEntities.reserve(parts);
    mMaterialSubEntities.reserve(parts);
    mSolidMeshSubEntities.reserve(parts);
    std::string name;
    for (const engine3D::Mesh* mesh : mMeshes) {
        const engine3D::SubMeshKind kind = engine3D::meshKindFromName(mesh->getName());
        for (const std::unique_ptr<engine3D::SubMesh>& subMesh : mesh->getSubMeshes()) {
            name.assign(mesh->getName()).append("_").append(subMesh->getName());
            // Parts are told apart by name (the material map names them): a model that
            // names two alike keeps the first.
            if (subEntities().count(name) != 0) {
                VMR_LOG_WARNING("Model \"%s\" has a second part named \"%s\"; it is not shown",
                                mModelPath.c_str(), name.c_str());
                continue;
            }
            auto owned = std::make_unique<engine3D::Renderable>(name);
            engine3D::Renderable* renderable = owned.get();
            renderable->setVertexData(subMesh->getVertexData(), false);
            renderable->setMaterial(subMesh->getMaterial());

            SubEntity* part = createSubEntity(name);
            part->addRenderable(std::move(owned));
            part->setPickMark(true);
            // The model's own material, kept aside for the parts whose map entry is empty.
            part->setAlternateMaterial(subMesh->getMaterial());
            if (part->alternateMaterial()) part->material()->copyFrom(*part->alternateMaterial());
            mSubEntities.push_back(part);

            if (engine3D::isBooleanMeshKind(kind)) {
                part->setPickable(true);
                if (constraintType == kTypeWall) {
                    // Openings are drawn in the wall's middle plane: the volume is moved back
                    // to y = 0 from where the model put it.
                    const engine3D::VertexData* data = renderable->getVertexData();
                    const float y0 = data != nullptr && !data->getPositions().empty()
                                         ? data->getPositions().front().y
                                         : 0.0f;
                    math::Transform3<float> shift;
                    shift.position = {0.0f, -y0, 0.0f};
                    part->transform.set(shift);
                }
                for (engine3D::Renderable* r : part->renderables()) {
                    if (r == nullptr) continue;
                    r->setEnabled(false);
                    r->cullFaceEnabled = false;
                    putInScene(*r, kSolidLayers);
                }
                mSolidMeshSubEntities.push_back(part);
                mBooleanSubEntities.push_back(part);
            } else if (engine3D::isTopViewMeshKind(kind) || engine3D::isBayTopViewMeshKind(kind)) {
                const bool bay = engine3D::isBayTopViewMeshKind(kind);
                part->setPickable(!bay);
                // Plan symbols keep their own placement, which the transform sets.
                renderable->inheritTransform.set(false);
                engine3D::Material& material = *part->material();
                material.setShaderProgram("DiffuseColor");
                if (skin != nullptr)
                    material.setLineWidth(bay ? skin->objectBayTopViewLineWidth.get()
                                              : skin->objectTopViewLineWidth.get());
                putInScene(*renderable, kPlanLayers);
                (bay ? mBayTopViewSubEntities : mTopViewSubEntities).push_back(part);
                mMaterialSubEntities.push_back(part);
                materialPartsChanged();
            } else {
                part->setPickable(true);
                for (engine3D::Renderable* r : part->renderables())
                    if (r != nullptr) putInScene(*r, kSolidLayers);
                mSolidMeshSubEntities.push_back(part);
                mMaterialSubEntities.push_back(part);
                materialPartsChanged();
            }
        }
    }
}

void ObjectEntity::buildBayView() {
    mBayViewSubEntity = createSubEntity("bayView");
    materialPartsChanged();
    engine3D::Material& material = *mBayViewSubEntity->material();
    material.setShaderProgram("DiffuseColor");
    material.setDiffuseColor(math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f});
    mBayViewSubEntity->setPickable(true);
    EditorHost* host = EditorHost::getInstance();
    const bool plan = host == nullptr || host->editionMode() == arch::eEditionModePlan;
    setTopViewsVisible(mListenedObject != nullptr && mListenedObject->isVisible() && plan);
}

void ObjectEntity::completeMaterialMap(arch::Object& target) {
    // The map is copied only when it lacks a part: an object made again (a storey loaded
    // anew, an undo) usually has every part already, and a copy then made and thrown away
    // cost an allocation per entry.
    const MaterialMap& current = target.materials();
    const auto lacks = [&current](const SubEntity* part) { return current.count(part->name()) == 0; };
    if (std::none_of(mMaterialSubEntities.begin(), mMaterialSubEntities.end(), lacks)) return;
    MaterialMap map = current;
    for (const SubEntity* part : mMaterialSubEntities) map.emplace(part->name(), std::string());
    // The object's own setter: no undo step for what the model adds.
    target.setMaterialsWithoutCommand(map);
}

const std::vector<Boolean3D>& ObjectEntity::modelBooleans() {
    static const std::vector<Boolean3D> kNone;
    ObjectBooleanManager* manager = ObjectBooleanManager::instance();
    if (manager == nullptr || object() == nullptr || mModelPath.empty()) return kNone;
    return manager->booleansForModel(mModelPath);
}

std::string ObjectEntity::modelDimensionsText(const std::string& typeName) {
    const Localization* localization = Localization::getInstance();
    engine3D::MeshManager* manager = engine3D::MeshManager::getInstance();
    const std::string path = modelPath(typeName);
    if (localization == nullptr || manager == nullptr || path.empty()) return std::string();
    std::vector<engine3D::Mesh*> meshes;
    manager->loadModel(kMeshGroup, path, meshes);
    math::AABB3<float> box;
    for (const engine3D::Mesh* mesh : meshes) box.merge(mesh->computeAABB());
    // Nothing to measure is no size (rather than the extent of an empty box, -inf).
    if (box.isEmpty()) return std::string();
    return localization->localizeSizes(box.max - box.min, localization->isInMeters());
}

} // namespace core
