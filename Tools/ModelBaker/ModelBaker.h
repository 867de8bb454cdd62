#pragma once
// Bakes a model source (ModelSource) into the engine's two model files:
//   <stem>.mod   a proto::engine3D::Model in a compressed frame: one mesh per named part,
//                one sub-mesh per material (and per primitive type) of that part;
//   <stem>.matl  a proto::engine3D::MaterialsLibrary named <stem> holding every material
//                a sub-mesh names as its default material.
//
// Vertices are packed by the engine's own VertexLayout: positions (3 floats), normals
// (3 signed bytes in 4) when the source has them, first texture coordinates (2 floats)
// when it has them; 16-bit little-endian indices; GL_TRIANGLES or GL_LINES. Every
// sub-mesh carries the box of its vertices. A part of more than 65,536 vertices is split
// into sub-meshes "<name>", "<name>_2", ... that each stay within the 16-bit indices.
// Tangents are left out: the engine computes them when it loads the file.
//
// Materials come from the source's own (OBJ: its .mtl file): Kd and the opacity d give
// the diffuse colour, an opacity below 1 makes the material always blended (type 2); Ks
// the specular colour; Ns the engine's shininess as written; map_Kd the diffuse texture,
// a path relative to the resource folder; illum 2 a glossy and illum 3 a mirror render
// type. Every material takes the engine's automatic lighting program.
//
// Stateless; one thread.

#include <string>

#include "Engine3D/engine3D.pb.h"

namespace tools {

class ModelSource;

class ModelBaker {
public:
    // The most vertices one sub-mesh may hold (16-bit indices).
    static constexpr size_t kMaxVerticesPerSubMesh = 65536;
    // Bakes the source file into `outputFolder`/<stem>.mod and .matl, the stem being the
    // file name cut at its first '.'. False with the reason in `error`.
    static bool bakeFile(const std::string& sourcePath, const std::string& outputFolder, std::string* error);

    // The model and its library from an imported source.
    static void bake(const ModelSource& source, const std::string& stem, proto::engine3D::Model& model,
                     proto::engine3D::MaterialsLibrary& library);

    // The stem of a path: its file name cut at the first '.'.
    static std::string stemOf(const std::string& path);
};

} // namespace tools
