/*
 * Turns a model file into a flat list of named parts. load checks the file's size, has Assimp
 * import it and then calls collectParts, which walks the node tree from the root, multiplying
 * transforms on the way down and naming each mesh it keeps. The parts hold bare pointers into the
 * scene the importer owns, so they last only until the next load on the same object.
 */
#include "ModelBaker/ModelSource.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace tools {

namespace {

math::Matrix4<float> toMatrix(const aiMatrix4x4& m) {
    // Assimp's matrices are row-major with the translation in the fourth column.
    math::Matrix4<float> out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out.at(row, column) = m[row][column];
    return out;
}

} // namespace

bool ModelSource::load(const std::string& path, std::string* error) {
    mParts.clear();
    mScene = nullptr;
    std::error_code code;
    // The error_code overload reports a missing or unreadable file through code instead of
    // throwing, so it ends as an ordinary false.
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        *error = "cannot read \"" + path + "\": " + code.message();
        return false;
    }
    // A file of exactly the limit still passes. The shift turns bytes into MiB for the message:
    // 268,435,456 >> 20 is 256.
    if (size > kMaxSourceSize) {
        *error = "\"" + path + "\" is larger than the " + std::to_string(kMaxSourceSize >> 20) +
                 " MiB a source may have";
        return false;
    }
    // Points are dropped: a model draws triangles and lines only.
    mImporter.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT);
    // SortByPType splits meshes of mixed primitives and is the step that obeys the removal
    // property, which must therefore be set before this call.
    mScene = mImporter.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                          aiProcess_SortByPType);
    if (!mScene || !mScene->mRootNode || (mScene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        *error = "cannot import \"" + path + "\": " + mImporter.GetErrorString();
        mScene = nullptr;
        return false;
    }
    collectParts();
    if (mParts.empty()) {
        *error = "\"" + path + "\" holds no triangles or lines";
        return false;
    }
    return true;
}

std::string ModelSource::materialName(unsigned index) const {
    if (mScene && index < mScene->mNumMaterials) {
        aiString name;
        if (mScene->mMaterials[index]->Get(AI_MATKEY_NAME, name) == AI_SUCCESS && name.length > 0)
            return name.C_Str();
    }
    return "material_" + std::to_string(index);
}

void ModelSource::collectParts() {
    // Meshes in the order they are first named; parts of a mesh in node order.
    std::vector<std::string> meshOrder;
    std::map<std::string, std::vector<Part>> byMesh;
    std::map<std::string, std::set<std::string>> usedNames;

    // Repeats within one mesh are numbered from 2: "seat", "seat_2", "seat_3". Each candidate is
    // tested too, so a "seat_2" already taken is passed over.
    const auto uniqueName = [&](const std::string& mesh, const std::string& wanted) {
        std::set<std::string>& used = usedNames[mesh];
        std::string name = wanted;
        for (int n = 2; used.count(name); ++n) name = wanted + "_" + std::to_string(n);
        used.insert(name);
        return name;
    };

    std::function<void(const aiNode*, const math::Matrix4<float>&)> visit =
        [&](const aiNode* node, const math::Matrix4<float>& parent) {
            // With column vectors, the node's own transform applies first and its ancestors' after
            // it.
            const math::Matrix4<float> global = parent * toMatrix(node->mTransformation);
            const std::string nodeName = node->mName.C_Str();
            const size_t slash = nodeName.find('/');
            for (unsigned i = 0; i < node->mNumMeshes; ++i) {
                const aiMesh* mesh = mScene->mMeshes[node->mMeshes[i]];
                if (!(mesh->mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_LINE))) continue;
                Part part;
                part.mesh = mesh;
                part.transform = global;
                // Only the first slash divides: "chair/seat/left" gives mesh "chair" and sub-mesh
                // "seat/left".
                if (slash != std::string::npos) {
                    part.meshName = nodeName.substr(0, slash);
                    part.subMeshName = nodeName.substr(slash + 1);
                } else {
                    part.meshName = nodeName;
                    part.subMeshName = materialName(mesh->mMaterialIndex);
                }
                // Must come before byMesh is indexed below, since indexing creates the key and the
                // mesh would then never enter meshOrder.
                if (!byMesh.count(part.meshName)) meshOrder.push_back(part.meshName);
                part.subMeshName = uniqueName(part.meshName, part.subMeshName);
                byMesh[part.meshName].push_back(part);
            }
            for (unsigned i = 0; i < node->mNumChildren; ++i) visit(node->mChildren[i], global);
        };
    visit(mScene->mRootNode, math::Matrix4<float>::identity());

    // The map iterates alphabetically, so meshOrder restores the order of first naming.
    for (const std::string& name : meshOrder)
        for (Part& part : byMesh[name]) mParts.push_back(std::move(part));
}

} // namespace tools
