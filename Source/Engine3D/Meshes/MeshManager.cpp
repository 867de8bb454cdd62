/*
 * Turns a model path into meshes. loadModel first looks in the cache of the group; on a miss the
 * file extension picks between loadModFile, which reads, checks and caches the model, and
 * loadWithLoader, which asks the registered loaders. Both append plain pointers to the caller's
 * vector and pass each new mesh to the registrar. The geometry check runs on the whole parsed
 * message before the first Mesh is made, so a refused model leaves neither meshes nor a cache
 * entry.
 */
#include "Engine3D/Meshes/MeshManager.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "Engine3D/Materials/MaterialsLibrary.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/CompressedFrame.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace engine3D {

namespace {

using utilities::StringHelper;

// Without a registrar the mesh is simply not announced; loading goes on.
void handToRegistrar(MeshManager& manager, const std::string& modelPath, Mesh& mesh) {
    if (MeshRegistrar* registrar = MeshRegistrar::getInstance())
        registrar->registerMesh(manager, modelPath, mesh);
}

bool isKnownPrimitiveMode(int32_t mode) {
    switch (mode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_LINE_LOOP:
    case GL_LINE_STRIP:
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
        return true;
    default:
        return false;
    }
}

// Why the stored vertex data cannot go to GL as it is; null when it can.
const char* vertexDataFault(const proto::engine3D::VertexData& data) {
    if (!isKnownPrimitiveMode(data.gl_vertex_mode())) return "an unknown primitive mode";
    // The stride comes from the stored attribute mask alone, so the byte counts below are measured
    // against the layout the file itself claims.
    const std::size_t stride = VertexLayout(static_cast<uint32_t>(data.layout_attributes_mask())).getStride();
    const std::string& vertexBytes = data.vertex_buffer();
    // The zero stride is tested first because the remainder would otherwise divide by zero. A
    // layout without attributes is accepted only with an empty vertex buffer.
    if (stride == 0 ? !vertexBytes.empty() : vertexBytes.size() % stride != 0)
        return "a vertex buffer that is not a whole number of vertices";
    // With a stride of 32, 96 bytes give 3 vertices, so indices 0 to 2 pass and 3 is refused. With
    // no vertices every index is refused.
    const std::size_t vertexCount = stride == 0 ? 0 : vertexBytes.size() / stride;
    const std::string& indexBytes = data.indice_buffer();
    for (std::size_t i = 0; i + 1 < indexBytes.size(); i += 2) {
        // Indices are 16-bit, low byte first: bytes 0x02 0x01 give 2 + 256 = 258. The casts to
        // unsigned char matter, since a negative char would set the high bits of the result.
        const std::size_t index = static_cast<unsigned char>(indexBytes[i]) |
                                  static_cast<std::size_t>(static_cast<unsigned char>(indexBytes[i + 1]))
                                      << 8;
        if (index >= vertexCount) return "an index past its vertices";
    }
    return nullptr;
}

} // namespace

// Constructor and destructor are defined here because the header only declares Mesh, and the
// cache's unique_ptr needs the complete type to delete it.
MeshManager::MeshManager() = default;

MeshManager::~MeshManager() = default;

MeshManager* MeshManager::getInstance() {
    RenderEngine* engine = RenderEngine::getInstance();
    return engine ? &engine->getMeshManager() : nullptr;
}

// Null and already registered loaders are ignored. Order counts: loadWithLoader takes the first
// loader that lists the extension.
void MeshManager::registerLoader(MeshLoader* loader) {
    if (loader && std::find(mLoaders.begin(), mLoaders.end(), loader) == mLoaders.end())
        mLoaders.push_back(loader);
}

void MeshManager::unregisterLoader(MeshLoader* loader) {
    // A loader that was never registered changes nothing; the others keep their order.
    mLoaders.erase(std::remove(mLoaders.begin(), mLoaders.end(), loader), mLoaders.end());
}

bool MeshManager::loadModel(const std::string& group, const std::string& modelPath,
                            std::vector<Mesh*>& meshes, const void* loaderData) {
    // The group is created on first use and stays, even if the load then fails; only the path
    // entry tells whether a model is cached.
    ModelCache& models = mGroups[group];
    const auto cached = models.find(modelPath);
    if (cached != models.end()) {
        // A hit neither calls the registrar again nor looks at loaderData. The path is compared as
        // spelled, so two spellings of one file are two entries.
        for (const std::unique_ptr<Mesh>& mesh : cached->second) meshes.push_back(mesh.get());
        return true;
    }
    const std::string extension = StringHelper::getFileExtension(modelPath);
    if (extension == "mod") return loadModFile(models, modelPath, meshes);
    // The cache is not passed on: a repeated request for such a path asks the loader again.
    return loadWithLoader(extension, modelPath, meshes, loaderData);
}

bool MeshManager::loadModFile(ModelCache& models, const std::string& modelPath, std::vector<Mesh*>& meshes) {
    // The library lies beside the model and is named after the model's first name part:
    // "chair.lod1.mod" shares "chair.matl" with "chair.mod".
    const std::string stem = StringHelper::getFileNameWithoutExtensions(modelPath);
    const std::string folder = StringHelper::getParentPath(modelPath);
    MaterialsLibrary library;
    // "a/chair.lod1.mod" gives "a/chair.matl", while a bare "chair.mod" gives "chair.matl" without
    // a leading slash.
    library.load(modelPath.find('/') == std::string::npos ? stem + ".matl" : folder + "/" + stem + ".matl");

    proto::engine3D::Model model;
    if (!readModelFile(modelPath, model)) {
        VMR_LOG_ERROR("Can't load model in file : \"%s\"", modelPath.c_str());
        return false;
    }
    if (model.meshes_size() == 0) return true; // nothing to keep: the next request reads it again

    // The entry is made only after the file was read and checked, because its mere presence counts
    // as a hit. Map references stay valid when other models are added.
    std::vector<std::unique_ptr<Mesh>>& entry = models[modelPath];
    entry.reserve(static_cast<std::size_t>(model.meshes_size()));
    meshes.reserve(meshes.size() + static_cast<std::size_t>(model.meshes_size()));
    for (const proto::engine3D::Mesh& stored : model.meshes()) {
        auto mesh = std::make_unique<Mesh>();
        mesh->loadFromMessage(stored, stem, library);
        // The reference is taken before the move, which leaves the local pointer null. The Mesh
        // itself stays in place on the heap, so the pointers given out survive growth of the
        // vector.
        Mesh& loaded = *mesh;
        entry.push_back(std::move(mesh));
        meshes.push_back(&loaded);
        handToRegistrar(*this, modelPath, loaded);
    }
    return true;
}

bool MeshManager::loadWithLoader(const std::string& extension, const std::string& modelPath,
                                 std::vector<Mesh*>& meshes, const void* loaderData) {
    for (MeshLoader* loader : mLoaders) {
        if (loader->getExtensions().count(extension) == 0) continue;
        const std::size_t before = meshes.size();
        // The first match decides: if it fails, no later loader is tried.
        if (!loader->load(modelPath, meshes, loaderData)) {
            // Whatever the loader appended before it failed goes; the caller's own stay.
            meshes.resize(before);
            return false;
        }
        // Starting at the old size keeps the caller's earlier meshes from being registered again:
        // with 2 present and 3 added, indices 2 to 4 are handed over.
        for (std::size_t i = before; i < meshes.size(); ++i) handToRegistrar(*this, modelPath, *meshes[i]);
        return true;
    }
    VMR_LOG_ERROR("Unreconized file extention, please notice only lower case extention is supported : \"%s\"",
                  extension.c_str());
    return false;
}

// The steps run from frame to message to geometry check, each stopping at failure. After a failed
// check the model still holds the parsed content, so callers must go by the result.
bool MeshManager::readModelFile(const std::string& path, proto::engine3D::Model& model) {
    std::string payload;
    if (!platform::CompressedFrame::readFile(path, &payload)) return false;
    if (!model.ParseFromString(payload)) {
        VMR_LOG_ERROR("Model file \"%s\" does not hold a model.", path.c_str());
        return false;
    }
    return checkModel(model, path);
}

// A model without meshes passes; loadModFile deals with that case itself.
bool MeshManager::checkModel(const proto::engine3D::Model& model, const std::string& path) {
    for (const proto::engine3D::Mesh& mesh : model.meshes()) {
        for (const proto::engine3D::SubMesh& subMesh : mesh.sub_meshes()) {
            if (const char* fault = vertexDataFault(subMesh.vertexdata())) {
                VMR_LOG_ERROR("Model file \"%s\": sub-mesh \"%s\" of mesh \"%s\" has %s.", path.c_str(),
                              subMesh.name().c_str(), mesh.name().c_str(), fault);
                return false;
            }
        }
    }
    return true;
}

} // namespace engine3D
