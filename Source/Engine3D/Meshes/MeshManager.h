#pragma once
// Loads model files into meshes and keeps every mesh it loaded for the life of the process,
// so that each model file is read once and every object showing the same catalogue model
// shares its meshes, vertex buffers and materials.
//
// It reads the engine's ".mod" files itself: a compressed frame (Platform/CompressedFrame.h)
// holding a proto::engine3D::Model, whose sub-meshes name their materials in the ".matl"
// library beside the model ("chair.lod1.mod" reads "chair.matl"). Other extensions go to
// the registered MeshLoader objects (none in the application). Every mesh loaded is handed
// to the MeshRegistrar.
//
// A model file comes from outside the program: before any of its geometry reaches GL it
// must pass checkModel (every vertex buffer a whole number of vertices, every index below
// its vertex count, a primitive mode GL knows); a model that fails is refused as a whole.
//
// The cache is keyed by group name, then by model path; every caller uses "default". A
// failed or empty load leaves no cache entry, so the next request reads the file again.
//
// One instance, made and held by the render engine (getInstance finds it). Main thread,
// with the engine's GL context current.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace proto::engine3D {
class Model;
} // namespace proto::engine3D

namespace engine3D {

class Mesh;
class MeshLoader;

class MeshManager {
public:
    MeshManager();
    // Deletes every cached mesh.
    ~MeshManager();
    MeshManager(const MeshManager&) = delete;
    MeshManager& operator=(const MeshManager&) = delete;

    // The render engine's manager; null while no render engine exists.
    static MeshManager* getInstance();

    // Appends the meshes of the model at `modelPath` to `meshes`, read from the cache when
    // the group holds the path. ".mod" (lower case only) is read here; another extension
    // goes to the first registered loader that lists it, with `loaderData`. False, with an
    // ERROR line, for an unknown extension or a model that cannot be read or fails the
    // checks; nothing is then appended.
    bool loadModel(const std::string& group, const std::string& modelPath, std::vector<Mesh*>& meshes,
                   const void* loaderData = nullptr);

    // Reads the frame at `path` (the path itself, no resource lookup), parses the model and
    // checks it. False for a file that cannot be opened (no line), a frame that does not
    // decode or a message that does not parse or fails checkModel (ERROR lines).
    static bool readModelFile(const std::string& path, proto::engine3D::Model& model);
    // Whether every sub-mesh of the model can go to GL as it is: its vertex buffer a whole
    // number of vertices of its layout's stride, each index below the vertex count, and its
    // primitive mode one of GL's seven. The first failure is logged at ERROR naming `path`,
    // the mesh and the sub-mesh.
    static bool checkModel(const proto::engine3D::Model& model, const std::string& path);

    // Offers files to `loader` (not owned; it must outlive the manager or be removed).
    void registerLoader(MeshLoader* loader);
    void unregisterLoader(MeshLoader* loader);

private:
    using ModelCache = std::map<std::string, std::vector<std::unique_ptr<Mesh>>>;

    bool loadModFile(ModelCache& group, const std::string& modelPath, std::vector<Mesh*>& meshes);
    bool loadWithLoader(const std::string& extension, const std::string& modelPath,
                        std::vector<Mesh*>& meshes, const void* loaderData);

    std::map<std::string, ModelCache> mGroups;
    std::vector<MeshLoader*> mLoaders;
};

} // namespace engine3D
