#pragma once
// The one-shot exporter of the current storey's 3D view. It reads the scene side of the
// model (entities, their visible sub-entities, the vertex data and materials of their
// renderables, the world transforms of their scene nodes), builds an export scene from it
// and writes that scene as an OBJ file with its material file beside it. The same object
// also writes the virtual-reality description of the storey (exportVR).
//
// Made on the stack for one export: constructed, configured through the public members
// and the root transform, used for one exportObj or exportVR call, destroyed. The export
// scene accumulates, so a second call would add the entities a second time.
//
// While exportObj runs, the application is switched to the 3D edition mode, visitor mode
// and the visit camera, and everything is put back before it returns, also when the
// write fails. Main thread only.
//
// The export library stays out of this header: the scene and its root node are only
// forward-declared here and built in SceneExporter.cpp.

#include <string>
#include <unordered_map>
#include <vector>

#include "Math/Transform3.h"

struct aiScene;
struct aiNode;

namespace arch {
class NodeList;
}

namespace engine3D {
class Material;
}

namespace core {

class Entity;
class ObjectEntity;
class RoomEntity;
class WallEntity;

class SceneExporter {
public:
    // The defaults below, an empty scene and a root node with the identity transform.
    SceneExporter();
    // Frees the scene with its meshes, materials and nodes.
    ~SceneExporter();
    SceneExporter(const SceneExporter&) = delete;
    SceneExporter& operator=(const SceneExporter&) = delete;

    // ---- Options (set by the caller before exporting) ----
    // Furniture and openings (object entities) are exported; on a low-memory device the
    // whole export is then refused.
    bool exportObjects = false;
    // When false, rooms whose ceiling is hidden are left out, with the walls that bound no
    // room showing its ceiling and the objects constrained to such a room.
    bool exportHiddenCeilingRooms = true;
    // Material names of wall entities end with "_Wall_Entity_Material".
    bool tagWallMaterials = false;
    // Material names of room entities end with "_Room_Entity_Material".
    bool tagRoomMaterials = false;
    // Texture coordinate v is written as 1 - v.
    bool flipTextureV = false;
    // The folder of the file being written (set by exportObj).
    std::string outputFolder;
    // The export scene and its root node, owned.
    aiScene* scene = nullptr;
    aiNode* rootNode = nullptr;
    // Objects left out of the virtual-reality description only.
    std::vector<ObjectEntity*> skippedObjects;
    // Catalogue furnishing identifiers whose objects are not exported (exact comparison).
    std::vector<std::string> excludedFurnishings;

    // ---- Root transform (each replaces the other) ----
    // A rotation of `angle` radians about the X axis: with -pi/2 a model point (x, y, z)
    // becomes (x, z, -y), so that the file's y axis is up.
    void setRootRotationX(float angle);
    // A uniform scale.
    void setRootScale(float factor);

    // ---- OBJ export ----
    // Builds the scene of the current storey and writes it at `path` (the material file
    // beside it). False on a low-memory device when objects are exported, without a
    // current site, or when the file could not be written.
    bool exportObj(const std::string& path);
    // Adds one entity as one child node of the root named `nodeName`, with one mesh per
    // exported visible sub-entity; an entity the options leave out adds nothing.
    void exportEntity(Entity* entity, const std::string& nodeName);
    // The index of the first scene material with that name, or -1.
    int findMaterialByName(const std::string& name) const;

    // ---- Virtual-reality description (SceneExporterVR.cpp) ----
    // Writes the description of the current storey at `path`; false without a current
    // site or when the file could not be written.
    bool exportVR(const std::string& path);
    // `text` with "&", "<", ">", '"' and "'" replaced by their XML entities.
    static std::string escapeXml(const std::string& text);
    // Appends the transform block (position, scale, orientation) of `transform`.
    void writeTransform(std::string& output, const math::Transform3<float>& transform);
    // Appends one wall line per segment of `nodeList`, each opened by `indentation` tabs.
    void writeWalls(std::string& output, int indentation, arch::NodeList* nodeList);

private:
    // The steps of exportEntity. Whether the options leave the (element) entity out.
    bool leavesOut(ObjectEntity* objectEntity, RoomEntity* roomEntity, WallEntity* wallEntity) const;
    // A new child of the root named `nodeName` (unless the name is too long) at `placement`.
    aiNode* addNode(const std::string& nodeName, const math::Transform3<float>& placement);
    // The index of the scene material for the part's material, made on first use: the
    // cleaned name, tagged for walls or rooms as asked.
    unsigned materialIndexFor(const engine3D::Material* material, bool taggedWall, bool taggedRoom);

    // findMaterialByName for exportEntity, through an index of the scene's materials by
    // name, so that a mesh is not compared with every material before it (a storey makes
    // thousands of meshes). The index takes in the materials appended to the scene since
    // its last use, by exportEntity or by a caller; it starts again when the scene holds
    // fewer materials than it has seen. A material renamed in place is not seen.
    int indexedMaterial(const std::string& name);
    std::unordered_map<std::string, unsigned> mMaterialIndex;
    unsigned mIndexedMaterials = 0;
};

} // namespace core
