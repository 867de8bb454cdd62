#pragma once
// A model source file (OBJ, or any other format Assimp reads) as the baker sees it:
// imported with the baker's post-processing (polygons made triangles, identical
// vertices joined, one mesh per primitive type, points dropped), and its parts named.
//
// Part names: a node named "<mesh>/<part>" gives the engine mesh <mesh> and, for its
// geometry, the sub-mesh <part>; a node named otherwise gives the mesh of its own name,
// with one sub-mesh per material named after the material. Nodes that name the same
// mesh add to it, in the order they come. In an OBJ file a node is an "o" line, so
// "o chair/seat" followed by "usemtl oak" and faces is the seat of the chair, in oak.
//
// Owns the imported scene; one thread.

#include <assimp/Importer.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Math/Matrix4.h"

struct aiScene;
struct aiMesh;
struct aiMaterial;

namespace tools {

class ModelSource {
public:
    // One Assimp mesh placed in the model: its engine mesh and sub-mesh names, and the
    // node's transform to the model's frame.
    struct Part {
        std::string meshName;
        std::string subMeshName;
        const aiMesh* mesh = nullptr;
        math::Matrix4<float> transform = math::Matrix4<float>::identity();
    };

    // Source files larger than this are refused before they are read.
    static constexpr std::uintmax_t kMaxSourceSize = 256u * 1024u * 1024u;

    // Imports the file; false with the reason in `error`.
    bool load(const std::string& path, std::string* error);

    // The parts in the order the model's meshes and sub-meshes take, sub-mesh names unique
    // within their mesh. Empty before a successful load.
    const std::vector<Part>& parts() const { return mParts; }
    const aiScene* scene() const { return mScene; }
    // The name of material `index` of the scene ("material_<index>" when it has none).
    std::string materialName(unsigned index) const;

private:
    void collectParts();

    Assimp::Importer mImporter;
    const aiScene* mScene = nullptr;
    std::vector<Part> mParts;
};

} // namespace tools
