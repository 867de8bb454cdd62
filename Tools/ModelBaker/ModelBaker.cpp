/*
 * Turns a loaded source model into the two messages the application reads, a model and its
 * materials library, and writes them as files. bakeFile drives the work: it loads the source, has
 * bake fill both messages, then serialises them, compresses the model alone and saves the pair
 * under one stem. Inside bake, parts that name the same mesh are gathered under it, and each part
 * is cut into chunks small enough for 16-bit indices, each becoming a sub-mesh with its transform
 * already applied to the vertices. Materials are collected while the parts are walked and
 * converted at the end.
 */
#include "ModelBaker/ModelBaker.h"

#include <assimp/ObjMaterial.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "Common/MaterialDescription.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Math/AABB3.h"
#include "Math/MathProto.h"
#include "ModelBaker/ModelSource.h"
#include "Platform/CompressedFrame.h"
#include "Platform/FileHelper.h"
#include "Utilities/Crc32.h"

namespace tools {

namespace {

using math::Vector3;

// One sub-mesh's worth of a part: the source vertices it uses (in their new order) and
// its primitives as indices into that list.
struct Chunk {
    // Source vertex numbers; the place of a number in this list is the vertex's index within the
    // chunk.
    std::vector<unsigned> vertices;
    // Flat list, two entries per line or three per triangle, each an index into `vertices`.
    std::vector<uint16_t> indices;
};

// Splits a part's primitives into chunks of at most kMaxVerticesPerSubMesh vertices,
// keeping each primitive whole.
std::vector<Chunk> splitIntoChunks(const aiMesh& mesh, unsigned primitiveSize) {
    // Starts with one chunk, so a part with no face of the wanted size still yields one, empty.
    std::vector<Chunk> chunks(1);
    // For each source vertex, its index in the current chunk, or -1 when that chunk does not hold
    // it yet.
    std::vector<int> remap(mesh.mNumVertices, -1);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // A part is drawn in a single mode, so faces of another size, such as stray lines in a
        // triangle part, are skipped.
        if (face.mNumIndices != primitiveSize) continue;
        unsigned fresh = 0;
        // Counts the vertices this face would add. One that the face repeats is counted twice, so
        // the sum can be too high but never too low, and the limit holds.
        for (unsigned k = 0; k < face.mNumIndices; ++k) fresh += remap[face.mIndices[k]] < 0 ? 1 : 0;
        if (chunks.back().vertices.size() + fresh > ModelBaker::kMaxVerticesPerSubMesh) {
            // Only the full chunk's vertices have entries to forget. A vertex used on both sides
            // of the cut is then copied into the new chunk under a new index.
            for (unsigned v : chunks.back().vertices) remap[v] = -1;
            chunks.emplace_back();
        }
        Chunk& chunk = chunks.back();
        for (unsigned k = 0; k < face.mNumIndices; ++k) {
            const unsigned v = face.mIndices[k];
            if (remap[v] < 0) {
                remap[v] = static_cast<int>(chunk.vertices.size());
                chunk.vertices.push_back(v);
            }
            chunk.indices.push_back(static_cast<uint16_t>(remap[v]));
        }
    }
    if (chunks.back().indices.empty() && chunks.size() > 1) chunks.pop_back();
    return chunks;
}

// The normal matrix of a transform: the inverse transpose of its upper 3 x 3 block.
math::Matrix4<float> normalMatrix(const math::Matrix4<float>& transform) {
    // Under a scale of (2, 1, 1) normals are scaled by (0.5, 1, 1), which keeps them perpendicular
    // to the stretched surface. Their length changes, so the caller normalises them again.
    math::Matrix4<float> linear = transform;
    linear.at(0, 3) = linear.at(1, 3) = linear.at(2, 3) = 0.0f;
    return math::Matrix4<float>::inverse(linear, 1e-12f).transposed();
}

// Packs one chunk into interleaved vertex bytes and an index buffer. Positions are transformed
// before they are stored, so the box is that of the transformed vertices and no transform is
// written beside them.
void fillVertexData(const aiMesh& mesh, const math::Matrix4<float>& transform, const Chunk& chunk,
                    GLenum mode, proto::engine3D::VertexData& out) {
    using namespace engine3D;
    // Lines carry no normals, even when the source supplies them.
    const bool normals = mesh.HasNormals() && mode == GL_TRIANGLES;
    const bool texCoords = mesh.HasTextureCoords(0);
    uint32_t mask = vertexAttributeBit(eVertexAttributePosition3D);
    if (normals) mask |= vertexAttributeBit(eVertexAttributeNormal);
    if (texCoords) mask |= vertexAttributeBit(eVertexAttributeTexCoord0);
    // The mask decides the stride and the place of each attribute; it is stored with the buffer,
    // which cannot be read without it.
    const VertexLayout layout(mask);
    const math::Matrix4<float> toNormal = normalMatrix(transform);

    std::vector<uint8_t> bytes(chunk.vertices.size() * layout.getStride(), 0);
    math::AABB3<float> box;
    for (size_t i = 0; i < chunk.vertices.size(); ++i) {
        const unsigned v = chunk.vertices[i];
        const aiVector3D& p = mesh.mVertices[v];
        const Vector3<float> position = transform.transformPoint({p.x, p.y, p.z});
        box.extend(position);
        const float xyz[3] = {position.x, position.y, position.z};
        layout.setAttribute(bytes.data(), i, eVertexAttributePosition3D, xyz);
        if (normals) {
            const aiVector3D& n = mesh.mNormals[v];
            Vector3<float> normal = toNormal.transform({Vector3<float>{n.x, n.y, n.z}, 0.0f}).xyz();
            const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            // A zero normal is kept as it is, since scaling it to unit length would divide by
            // zero.
            if (length > 0.0f) normal = normal * (1.0f / length);
            const float values[3] = {normal.x, normal.y, normal.z};
            layout.setAttribute(bytes.data(), i, eVertexAttributeNormal, values);
        }
        if (texCoords) {
            const aiVector3D& t = mesh.mTextureCoords[0][v];
            const float uv[2] = {t.x, t.y};
            layout.setAttribute(bytes.data(), i, eVertexAttributeTexCoord0, uv);
        }
    }
    std::string indices(chunk.indices.size() * 2, '\0');
    for (size_t i = 0; i < chunk.indices.size(); ++i) {
        // Low byte first, whatever the byte order of the machine that bakes: index 300 (0x012C) is
        // stored as 2C 01.
        indices[2 * i] = static_cast<char>(chunk.indices[i] & 0xFF);
        indices[2 * i + 1] = static_cast<char>(chunk.indices[i] >> 8);
    }
    math::toProto(box, out.mutable_aabb());
    out.set_layout_attributes_mask(static_cast<int32_t>(mask));
    out.set_vertex_buffer(std::string(bytes.begin(), bytes.end()));
    out.set_indice_buffer(std::move(indices));
    out.set_gl_vertex_mode(static_cast<int32_t>(mode));
    out.set_auto_uniform_flags(0);
    out.set_vertex_buffer_shared(false);
}

// A library material from a source material (see the class comment for the mapping).
void fillMaterial(const aiMaterial& source, const std::string& name, proto::engine3D::Material& out) {
    MaterialDescription material;
    material.name = name;
    aiString texture;
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
        material.diffuseTexture = texture.C_Str();
        // Texture paths become relative with forward slashes: "\maps\wood.png" ends as
        // "maps/wood.png".
        std::replace(material.diffuseTexture.begin(), material.diffuseTexture.end(), '\\', '/');
        while (!material.diffuseTexture.empty() && material.diffuseTexture.front() == '/')
            material.diffuseTexture.erase(0, 1);
    }
    // Get leaves its argument untouched when the source lacks the key, so the values set before
    // each call here are the defaults: white diffuse, opaque, black specular and ambient.
    aiColor3D diffuse(1.0f, 1.0f, 1.0f);
    source.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    float opacity = 1.0f;
    source.Get(AI_MATKEY_OPACITY, opacity);
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    material.diffuse = {diffuse.r, diffuse.g, diffuse.b, opacity};
    aiColor3D specular(0.0f, 0.0f, 0.0f);
    source.Get(AI_MATKEY_COLOR_SPECULAR, specular);
    material.specular = {specular.r, specular.g, specular.b};
    aiColor3D ambient(0.0f, 0.0f, 0.0f);
    source.Get(AI_MATKEY_COLOR_AMBIENT, ambient);
    material.ambient = {ambient.r, ambient.g, ambient.b};
    material.shininess = 0.0f;
    source.Get(AI_MATKEY_SHININESS, material.shininess);
    int illumination = 1;
    source.Get(AI_MATKEY_OBJ_ILLUM, illumination);
    // Illumination 0 or 1, or none given, maps to 0; 2 maps to 1; 3 and above map to 2.
    material.renderType = illumination >= 3 ? 2 : illumination == 2 ? 1 : 0;
    material.transparencyType = opacity < 1.0f ? MaterialDescription::kTransparencyBlended
                                               : MaterialDescription::kTransparencyByContent;
    int twoSided = 0;
    source.Get(AI_MATKEY_TWOSIDED, twoSided);
    material.doubleSided = twoSided != 0;
    material.toProto(out);
}

} // namespace

// Cuts at the first dot, not the last: "models/chair.v2.obj" gives "chair". Sources in different
// folders, or differing only after that dot, therefore share a stem. A name without a dot is kept
// whole.
std::string ModelBaker::stemOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return fileName.substr(0, fileName.find('.'));
}

void ModelBaker::bake(const ModelSource& source, const std::string& stem, proto::engine3D::Model& model,
                      proto::engine3D::MaterialsLibrary& library) {
    model.Clear();
    library.Clear();
    library.set_name(stem);
    const aiScene& scene = *source.scene();

    std::map<std::string, proto::engine3D::Mesh*> meshes;
    std::map<std::string, std::set<std::string>> subMeshNames;
    // Gathers the sub-mesh names of all parts beforehand, so that a name made up for an extra
    // chunk cannot clash with a part that comes later.
    for (const ModelSource::Part& part : source.parts()) subMeshNames[part.meshName].insert(part.subMeshName);
    std::set<unsigned> materialsUsed;
    std::vector<unsigned> materialOrder;
    math::AABB3<float> modelBox;

    for (const ModelSource::Part& part : source.parts()) {
        // A reference into the map: null the first time a mesh name is met, then set to the mesh
        // just added. The stored pointers stay valid as the model grows, because a repeated
        // message field does not move its elements.
        proto::engine3D::Mesh*& mesh = meshes[part.meshName];
        if (!mesh) {
            mesh = model.add_meshes();
            mesh->set_name(part.meshName);
        }
        // A part with any triangles is baked as triangles; only one without them becomes lines.
        const bool lines = (part.mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0;
        const GLenum mode = lines ? GL_LINES : GL_TRIANGLES;
        const std::vector<Chunk> chunks = splitIntoChunks(*part.mesh, lines ? 2 : 3);
        const std::string material = source.materialName(part.mesh->mMaterialIndex);
        // insert reports true only for a new index, so a shared material enters the library once,
        // in order of first use.
        if (materialsUsed.insert(part.mesh->mMaterialIndex).second)
            materialOrder.push_back(part.mesh->mMaterialIndex);

        for (size_t c = 0; c < chunks.size(); ++c) {
            std::string name = part.subMeshName;
            if (c > 0) {
                // A name the mesh does not use yet.
                std::set<std::string>& used = subMeshNames[part.meshName];
                // The first chunk keeps the part's name and the second tries "_2": "seat" gives
                // "seat_2", or "seat_3" if that is taken. The condition itself assigns the name,
                // hence the empty body.
                for (size_t n = c + 1; used.count(name = part.subMeshName + "_" + std::to_string(n)); ++n) {
                }
                used.insert(name);
            }
            proto::engine3D::SubMesh* subMesh = mesh->add_sub_meshes();
            subMesh->set_name(name);
            subMesh->set_default_material(material);
            fillVertexData(*part.mesh, part.transform, chunks[c], mode, *subMesh->mutable_vertexdata());
            modelBox.merge(math::fromProto(subMesh->vertexdata().aabb()));
        }
    }
    math::toProto(modelBox, model.mutable__aabb());
    for (unsigned index : materialOrder)
        fillMaterial(*scene.mMaterials[index], source.materialName(index), *library.add_materials());
}

// `error` must point to a string, as the failures below write to it without a check.
bool ModelBaker::bakeFile(const std::string& sourcePath, const std::string& outputFolder,
                          std::string* error) {
    ModelSource source;
    if (!source.load(sourcePath, error)) return false;
    const std::string stem = stemOf(sourcePath);
    proto::engine3D::Model model;
    proto::engine3D::MaterialsLibrary library;
    bake(source, stem, model, library);

    std::string sourceBytes;
    // The hash is the CRC-32 of the source file's bytes as eight hex digits, padded with zeros;
    // the ninth char holds the terminator. If the file cannot be read again, the hash stays unset
    // and baking goes on.
    if (platform::FileHelper::loadFile(sourcePath, sourceBytes)) {
        char hash[9];
        std::snprintf(hash, sizeof hash, "%08x", utilities::crc32(0, sourceBytes.data(), sourceBytes.size()));
        library.set_sourcehash(hash);
    }

    std::string payload;
    std::string frame;
    std::string libraryBytes;
    // Everything is encoded before the first save, so a failure here leaves earlier output files
    // as they were.
    if (!model.SerializeToString(&payload) || !platform::CompressedFrame::encode(payload, &frame) ||
        !library.SerializeToString(&libraryBytes)) {
        *error = "cannot encode the model of \"" + sourcePath + "\"";
        return false;
    }
    const std::string base = outputFolder + "/" + stem;
    if (!platform::FileHelper::saveFile(base + ".mod", frame) ||
        !platform::FileHelper::saveFile(base + ".matl", libraryBytes)) {
        *error = "cannot write \"" + base + ".mod\" or its library";
        return false;
    }
    return true;
}

} // namespace tools
