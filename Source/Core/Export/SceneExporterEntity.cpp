// One entity of the current storey as one node of the export scene: which entities are
// left out, the node's transform, one mesh per exported sub-entity and the materials,
// shared by name.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <assimp/material.h>
#include <assimp/mesh.h>
#include <assimp/scene.h>

#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Export/SceneExporterNames.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Logger.h"

namespace core {

namespace {

constexpr const char* kWallTag = "_Wall_Entity_Material";
constexpr const char* kRoomTag = "_Room_Entity_Material";
// Normals are stored as signed bytes of the value × 128.
constexpr float kNormalScale = 0.0078125f;
// The Phong shading model of the material file.
constexpr int kShadingPhong = 3;

// Appends `item` to an array that Assimp owns and frees with delete[]. The array grows by
// doubling, its size being the smallest power of two not below the count, so a storey of
// thousands of entities is not copied once per entity.
template <typename T> void appendOwned(T**& array, unsigned& count, T* item) {
    if (count == 0 || (count & (count - 1)) == 0) {
        T** grown = new T*[count == 0 ? 1 : 2 * static_cast<std::size_t>(count)];
        if (count != 0) std::memcpy(grown, array, count * sizeof(T*));
        delete[] array;
        array = grown;
    }
    array[count++] = item;
}

// The node's transformation: the scene node's world placement (translation × rotation ×
// scale) as a row-major matrix, the translation in the fourth column.
aiMatrix4x4 matrixOf(const math::Transform3<float>& placement) {
    const math::Vector3<float> x =
        placement.orientation.rotate(math::Vector3<float>{placement.scale.x, 0, 0});
    const math::Vector3<float> y =
        placement.orientation.rotate(math::Vector3<float>{0, placement.scale.y, 0});
    const math::Vector3<float> z =
        placement.orientation.rotate(math::Vector3<float>{0, 0, placement.scale.z});
    const math::Vector3<float>& t = placement.position;
    return aiMatrix4x4(x.x, y.x, z.x, t.x, x.y, y.y, z.y, t.y, x.z, y.z, z.z, t.z, 0, 0, 0, 1);
}

// Exactly one negative scale component turns the faces inside out; two cancel out.
bool isMirrored(const math::Transform3<float>& placement) {
    const int negative = (placement.scale.x < 0) + (placement.scale.y < 0) + (placement.scale.z < 0);
    return negative == 1;
}

bool isHiddenCeilingRoom(arch::Element* element) {
    auto* room = dynamic_cast<arch::Room*>(element);
    return room != nullptr && !room->isCeilingVisible();
}

bool isExcluded(const std::vector<std::string>& excluded, const std::string& furnishing) {
    for (const std::string& name : excluded)
        if (name == furnishing) return true;
    return false;
}

// The material's diffuse texture reference: the file name without its folder and without
// everything from its first "." on, ended by ".png" when the image has an alpha channel
// and ".jpg" when it has none; empty when nothing is left of the name.
std::string textureReference(const engine3D::Texture& texture) {
    const std::string& path = texture.getPath();
    const std::string::size_type slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return {};
    return name + (texture.hasAlpha() ? ".png" : ".jpg");
}

// A new export material from the engine material (white, opaque and without texture for
// a part without one), its properties in the material file's order.
aiMaterial* makeMaterial(const std::string& name, const engine3D::Material* source) {
    auto* material = new aiMaterial();
    const aiString storedName(exportnames::fitted(name));
    material->AddProperty(&storedName, AI_MATKEY_NAME);
    const int shading = kShadingPhong;
    material->AddProperty(&shading, 1, AI_MATKEY_SHADING_MODEL);
    const int twoSided = 0;
    material->AddProperty(&twoSided, 1, AI_MATKEY_TWOSIDED);
    const math::Vector4<float> diffuse =
        source != nullptr ? source->getDiffuseColor() : math::Vector4<float>{1, 1, 1, 1};
    const aiColor3D diffuseColor(diffuse.x, diffuse.y, diffuse.z);
    material->AddProperty(&diffuseColor, 1, AI_MATKEY_COLOR_DIFFUSE);
    const math::Vector3<float> specular =
        source != nullptr ? source->getSpecularColor() : math::Vector3<float>{};
    const aiColor3D specularColor(specular.x, specular.y, specular.z);
    material->AddProperty(&specularColor, 1, AI_MATKEY_COLOR_SPECULAR);
    const float opacity = diffuse.w;
    material->AddProperty(&opacity, 1, AI_MATKEY_OPACITY);
    const float shininess = source != nullptr ? source->getShininess() : 0.0f;
    material->AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    if (source != nullptr && source->getDiffuseTexture() != nullptr) {
        const std::string reference = exportnames::cleaned(textureReference(*source->getDiffuseTexture()));
        if (!reference.empty()) {
            const aiString file(exportnames::fitted(reference));
            material->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
        }
    }
    return material;
}

// The mesh name "<part> - <index>", the index written with at least five digits ("Floor -
// 00012"), as printf's "%s - %05u" writes it; the part's name ends at a zero byte as %s
// would end it. Built without printf: a storey makes thousands of meshes.
std::string meshNameOf(const std::string& partName, unsigned index) {
    const std::string_view part(partName.c_str());
    char digits[16];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), index);
    const std::size_t count = static_cast<std::size_t>(written.ptr - digits);
    constexpr std::size_t kWidth = 5;
    std::string name;
    name.reserve(part.size() + 3 + std::max(count, kWidth));
    name.append(part).append(" - ");
    if (count < kWidth) name.append(kWidth - count, '0');
    name.append(digits, count);
    return name;
}

// The sub-entity's triangles as index triples: one per three indices, trailing indices
// ignored. Geometry drawn through the shared index buffer is drawn in vertex order. False,
// with an ERROR, when an index lies past the vertices: such a list would make the writer
// read outside the vertex arrays.
bool triangleIndices(const engine3D::VertexData& data, const std::string& name,
                     std::vector<std::uint16_t>& out) {
    const std::size_t vertexCount = data.getVertexCount();
    if (data.usesSharedIndexBuffer()) {
        out.resize(vertexCount - vertexCount % 3);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint16_t>(i);
        return true;
    }
    const std::vector<std::uint16_t>& indices = data.getIndices();
    out.assign(indices.begin(),
               indices.begin() + static_cast<std::ptrdiff_t>(indices.size() - indices.size() % 3));
    for (std::uint16_t index : out) {
        if (index >= vertexCount) {
            VMR_LOG_ERROR("Export: sub-entity \"%s\" dropped, index %u past its %zu vertices", name.c_str(),
                          static_cast<unsigned>(index), vertexCount);
            return false;
        }
    }
    return true;
}

// The vertex data of the part's first renderable when it has vertices with positions and
// is no cut of an object's booleans; null otherwise.
const engine3D::VertexData* exportedGeometry(SubEntity& part, ObjectEntity* objectEntity) {
    engine3D::Renderable* renderable = part.renderable(0);
    const engine3D::VertexData* data = renderable != nullptr ? renderable->getVertexData() : nullptr;
    if (data == nullptr || data->getVertexCount() == 0 || data->getVertices() == nullptr) return nullptr;
    if (objectEntity != nullptr) {
        const std::vector<SubEntity*>& cuts = objectEntity->booleanSubEntities();
        if (std::find(cuts.begin(), cuts.end(), &part) != cuts.end()) return nullptr;
    }
    if (!data->getLayout().hasAttribute(engine3D::eVertexAttributePosition3D)) return nullptr;
    return data;
}

// The triangles as faces, wound the other way round on a mirrored entity.
void addFaces(aiMesh& mesh, const std::vector<std::uint16_t>& triangles, bool mirrored) {
    const unsigned faceCount = static_cast<unsigned>(triangles.size() / 3);
    mesh.mNumFaces = faceCount;
    mesh.mFaces = faceCount == 0 ? nullptr : new aiFace[faceCount];
    for (unsigned f = 0; f < faceCount; ++f) {
        aiFace& face = mesh.mFaces[f];
        face.mNumIndices = 3;
        face.mIndices = new unsigned[3];
        const std::uint16_t* corner = &triangles[3 * static_cast<std::size_t>(f)];
        face.mIndices[0] = mirrored ? corner[2] : corner[0];
        face.mIndices[1] = corner[1];
        face.mIndices[2] = mirrored ? corner[0] : corner[2];
    }
}

// The positions, the normals when the layout has them, and the texture coordinates of a
// textured part (v flipped on request).
void copyVertices(aiMesh& mesh, const engine3D::VertexData& data, bool textured, bool flipV) {
    const engine3D::VertexLayout& layout = data.getLayout();
    const std::size_t count = data.getVertexCount();
    const std::uint8_t* bytes = data.getVertices();
    const std::size_t stride = layout.getStride();
    const std::size_t positionAt = layout.getAttributeOffset(engine3D::eVertexAttributePosition3D);
    const bool hasNormals = layout.hasAttribute(engine3D::eVertexAttributeNormal);
    const std::size_t normalAt = hasNormals ? layout.getAttributeOffset(engine3D::eVertexAttributeNormal) : 0;
    const bool hasUVs = textured && layout.hasAttribute(engine3D::eVertexAttributeTexCoord0);
    const std::size_t uvAt = hasUVs ? layout.getAttributeOffset(engine3D::eVertexAttributeTexCoord0) : 0;
    mesh.mNumVertices = static_cast<unsigned>(count);
    mesh.mVertices = new aiVector3D[count];
    if (hasNormals) mesh.mNormals = new aiVector3D[count];
    if (hasUVs) {
        mesh.mTextureCoords[0] = new aiVector3D[count];
        mesh.mNumUVComponents[0] = 2;
    }
    for (std::size_t v = 0; v < count; ++v) {
        const std::uint8_t* vertex = bytes + v * stride;
        float position[3];
        std::memcpy(position, vertex + positionAt, sizeof(position));
        mesh.mVertices[v] = aiVector3D(position[0], position[1], position[2]);
        if (hasNormals) {
            std::int8_t normal[3];
            std::memcpy(normal, vertex + normalAt, sizeof(normal));
            mesh.mNormals[v] =
                aiVector3D(normal[0] * kNormalScale, normal[1] * kNormalScale, normal[2] * kNormalScale);
        }
        if (hasUVs) {
            float uv[2];
            std::memcpy(uv, vertex + uvAt, sizeof(uv));
            mesh.mTextureCoords[0][v] = aiVector3D(uv[0], flipV ? 1.0f - uv[1] : uv[1], 0.0f);
        }
    }
}

} // namespace

void SceneExporter::exportEntity(Entity* entity, const std::string& nodeName) {
    if (entity == nullptr) return;
    auto* element = dynamic_cast<ElementEntity*>(entity);
    ObjectEntity* objectEntity = element != nullptr ? element->asObjectEntity() : nullptr;
    RoomEntity* roomEntity = element != nullptr ? element->asRoomEntity() : nullptr;
    WallEntity* wallEntity = element != nullptr ? element->asWallEntity() : nullptr;
    const bool taggedWall = wallEntity != nullptr && tagWallMaterials;
    const bool taggedRoom = roomEntity != nullptr && tagRoomMaterials;
    if (leavesOut(objectEntity, roomEntity, wallEntity)) return;

    // ---- The node ----
    engine3D::SceneNode* sceneNode = entity->sceneNode.get();
    const math::Transform3<float> placement =
        sceneNode != nullptr ? sceneNode->worldTransform.get() : math::Transform3<float>{};
    const bool mirrored = isMirrored(placement);
    aiNode* node = addNode(nodeName, placement);

    // ---- One mesh per exported part ----
    const std::vector<SubEntity*> parts = entity->visibleSubEntities();
    node->mMeshes = parts.empty() ? nullptr : new unsigned[parts.size()];
    std::vector<std::uint16_t> triangles;
    for (SubEntity* part : parts) {
        const engine3D::VertexData* data = exportedGeometry(*part, objectEntity);
        if (data == nullptr || !triangleIndices(*data, part->name(), triangles)) continue;
        const unsigned meshIndex = scene->mNumMeshes;
        const std::shared_ptr<engine3D::Material> material = part->material();
        const bool textured = material != nullptr && material->getDiffuseTexture() != nullptr;
        auto* mesh = new aiMesh();
        const std::string meshName = meshNameOf(part->name(), meshIndex);
        if (meshName.size() < exportnames::kMaxNameLength) mesh->mName = aiString(meshName);
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        addFaces(*mesh, triangles, mirrored);
        // Vertices as stored: the root transform turns the model when a caller asked.
        copyVertices(*mesh, *data, textured, flipTextureV);
        mesh->mMaterialIndex = materialIndexFor(material.get(), taggedWall, taggedRoom);
        appendOwned(scene->mMeshes, scene->mNumMeshes, mesh);
        node->mMeshes[node->mNumMeshes++] = meshIndex;
    }
    if (node->mNumMeshes == 0) {
        delete[] node->mMeshes;
        node->mMeshes = nullptr;
    }
}

bool SceneExporter::leavesOut(ObjectEntity* objectEntity, RoomEntity* roomEntity,
                              WallEntity* wallEntity) const {
    if (objectEntity != nullptr) {
        if (!exportObjects) return true;
        arch::Object* object = objectEntity->object();
        if (object != nullptr && !excludedFurnishings.empty()) {
            DatabaseManager* catalogue = DatabaseManager::getInstance();
            const ObjectInformation* record =
                catalogue != nullptr ? catalogue->getObjectInformation(object->typeName()) : nullptr;
            // Only a known furnishing can be left out; an unknown object is kept and named.
            if (record == nullptr)
                VMR_LOG_WARNING("Export: no catalogue record for object \"%s\", exported",
                                object->typeName().c_str());
            else if (isExcluded(excludedFurnishings, record->getFurnishingId()))
                return true;
        }
        if (object != nullptr && !exportHiddenCeilingRooms)
            for (const arch::ObjectConstraint2& constraint : object->constraints2())
                if (isHiddenCeilingRoom(constraint.element)) return true;
    }
    if (!exportHiddenCeilingRooms) {
        if (roomEntity != nullptr) {
            arch::Room* room = roomEntity->room();
            if (room == nullptr || !room->isCeilingVisible()) return true;
        }
        if (wallEntity != nullptr) {
            arch::Wall* wall = wallEntity->wall();
            bool shown = false;
            if (wall != nullptr)
                for (arch::Room* room : wall->rooms()) shown = shown || room->isCeilingVisible();
            if (!shown) return true;
        }
    }
    return false;
}

aiNode* SceneExporter::addNode(const std::string& nodeName, const math::Transform3<float>& placement) {
    auto* node = new aiNode();
    if (nodeName.size() < exportnames::kMaxNameLength) node->mName = aiString(nodeName);
    node->mTransformation = matrixOf(placement);
    node->mParent = rootNode;
    appendOwned(rootNode->mChildren, rootNode->mNumChildren, node);
    return node;
}

unsigned SceneExporter::materialIndexFor(const engine3D::Material* material, bool taggedWall,
                                         bool taggedRoom) {
    std::string materialName =
        exportnames::cleaned(material != nullptr ? material->getName() : std::string());
    if (taggedWall) materialName += kWallTag;
    if (taggedRoom) materialName += kRoomTag;
    int materialIndex = indexedMaterial(exportnames::fitted(materialName));
    if (materialIndex < 0) {
        materialIndex = static_cast<int>(scene->mNumMaterials);
        appendOwned(scene->mMaterials, scene->mNumMaterials, makeMaterial(materialName, material));
    }
    return static_cast<unsigned>(materialIndex);
}

int SceneExporter::indexedMaterial(const std::string& name) {
    if (scene->mNumMaterials < mIndexedMaterials) {
        mMaterialIndex.clear();
        mIndexedMaterials = 0;
    }
    // Materials appended since the last look-up, by this exporter or by its caller; the
    // first of a name keeps it, as findMaterialByName finds the first.
    for (; mIndexedMaterials < scene->mNumMaterials; ++mIndexedMaterials) {
        aiString stored;
        if (scene->mMaterials[mIndexedMaterials]->Get(AI_MATKEY_NAME, stored) == AI_SUCCESS)
            mMaterialIndex.emplace(stored.C_Str(), mIndexedMaterials);
    }
    const auto found = mMaterialIndex.find(name);
    return found == mMaterialIndex.end() ? -1 : static_cast<int>(found->second);
}

} // namespace core
