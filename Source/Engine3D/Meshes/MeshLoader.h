#pragma once
// A reader of model files other than the engine's own ".mod" format, offered to the mesh
// manager with MeshManager::registerLoader. None is registered in the application; the
// interface keeps the door open for imported formats.
//
// The loader owns the meshes it makes. Main thread, with the engine's GL context current.

#include <set>
#include <string>
#include <vector>

namespace engine3D {

class Mesh;

class MeshLoader {
public:
    virtual ~MeshLoader() = default;

    // The lower-case extensions it reads ("obj").
    virtual std::set<std::string> getExtensions() const = 0;
    // Appends the meshes of the file at `path`; `loaderData` is the caller's, passed through.
    // False when the file cannot be read.
    virtual bool load(const std::string& path, std::vector<Mesh*>& meshes, const void* loaderData) = 0;
};

} // namespace engine3D
