#pragma once
// The surface materials of the catalogue (one per row of materials.csv): how each one's
// texture is drawn and what its material file holds. The generator draws the textures
// (TextureGenerator) and writes "Materials/<id>.mat", "Database/Textures/<id>.webp"
// (with "<id>_nm.webp" beside it where relief helps) and the browser thumbnail
// "Database/TexturesThumbnails/<id>.webp".
//
// Constant table; any thread.

#include <string>
#include <vector>

#include "Common/MaterialDescription.h"
#include "Math/Vector3.h"

namespace tools {

enum class TexturePattern {
    Paint,
    Wood,
    Planks,
    Chevron,
    Tiles,
    MetroTiles,
    CementTiles,
    Terracotta,
    Mosaic,
    Linen,
    Velvet,
    Wool,
    Leather,
    Ashlar,
    Slate,
    Marble,
    Concrete,
    Plaster,
    BrushedMetal,
    Iron,
    Glass,
    FrostedGlass,
    DiamondMesh,
    WeldedMesh,
    Grass,
    Gravel,
};

struct CatalogueMaterial {
    std::string id;
    TexturePattern pattern;
    math::Vector3<float> base;   // the main colour
    math::Vector3<float> accent; // grain, joints, veins, second thread
    int textureSize;             // a power of two
    bool normalMap;
    float specular;
    float shininess;
    int renderType;
    // Below 1: a see-through material, always blended.
    float opacity = 1.0f;

    // The folder-relative names of its files.
    std::string textureName() const { return "Database/Textures/" + id + ".webp"; }
    std::string normalMapName() const { return "Database/Textures/" + id + "_nm.webp"; }
    std::string thumbnailName() const { return "Database/TexturesThumbnails/" + id + ".webp"; }
    std::string materialFileName() const { return "Materials/" + id + ".mat"; }

    // Its material file's content.
    MaterialDescription description() const;
};

// Every catalogue material, in the order of materials.csv.
const std::vector<CatalogueMaterial>& catalogueMaterials();
// The material of an id; null when there is none.
const CatalogueMaterial* findCatalogueMaterial(const std::string& id);

} // namespace tools
