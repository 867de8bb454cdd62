#pragma once
// What the mesh manager tells the application about every mesh it loads: the scene
// manager's object booleans derive the cut volumes of openings, floors and roofs from the
// meshes whose names mark them as such (see MeshKind.h). The engine only hands the mesh
// over and relies on nothing in return.
//
// The application core implements it and registers it with setInstance at start-up (and
// clears it at shutdown); tests register a fake. Not owned here. Until one is registered,
// getInstance() is null and loaded meshes are handed to no one. Main thread only.

#include <string>

namespace engine3D {

class Mesh;
class MeshManager;

class MeshRegistrar {
public:
    virtual ~MeshRegistrar() = default;

    // Called once for each mesh loaded from `modelPath`, in file order, after the mesh is
    // complete and cached. The mesh lives as long as the manager.
    virtual void registerMesh(MeshManager& manager, const std::string& modelPath, Mesh& mesh) = 0;

    static MeshRegistrar* getInstance() { return sInstance; }
    static void setInstance(MeshRegistrar* registrar) { sInstance = registrar; }

private:
    static inline MeshRegistrar* sInstance = nullptr;
};

} // namespace engine3D
