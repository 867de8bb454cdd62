#pragma once
// What the OBJ export tests share: summaries of the scene the exporter built and of the
// file read back, look-ups of materials, textures and meshes, and the fixture with its
// two-room house and the view the export must leave as it found it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <assimp/material.h>
#include <assimp/scene.h>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/CameraState.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Export/Tests/SceneExporterTestSupport.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

#include "Core/Export/Tests/SceneExporterTestSupport.h"

namespace export_test {

using core::PerspectiveCameraState;

// A position rounded to a tenth of a millimetre, to count distinct positions.
using Key = std::array<std::int64_t, 3>;
inline Key keyOf(const aiVector3D& p) {
    return {std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
}

struct Summary {
    unsigned faces = 0;
    std::set<Key> positions;
    aiVector3D min{1e30f, 1e30f, 1e30f};
    aiVector3D max{-1e30f, -1e30f, -1e30f};

    void add(const aiVector3D& p) {
        positions.insert(keyOf(p));
        min = aiVector3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = aiVector3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
};

// What the exporter built, in the file's coordinates: every mesh under its node's
// transform and the root's.
inline Summary builtSummary(const aiScene& scene) {
    Summary summary;
    const aiNode& root = *scene.mRootNode;
    for (unsigned c = 0; c < root.mNumChildren; ++c) {
        const aiNode& node = *root.mChildren[c];
        const aiMatrix4x4 toFile = root.mTransformation * node.mTransformation;
        for (unsigned m = 0; m < node.mNumMeshes; ++m) {
            const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
            summary.faces += mesh.mNumFaces;
            for (unsigned f = 0; f < mesh.mNumFaces; ++f)
                for (unsigned i = 0; i < 3; ++i)
                    summary.add(toFile * mesh.mVertices[mesh.mFaces[f].mIndices[i]]);
        }
    }
    return summary;
}

// What the file holds, as Assimp's importer reads it.
inline Summary fileSummary(const aiScene& scene) {
    Summary summary;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        summary.faces += mesh.mNumFaces;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
            for (unsigned i = 0; i < mesh.mFaces[f].mNumIndices; ++i)
                summary.add(mesh.mVertices[mesh.mFaces[f].mIndices[i]]);
    }
    return summary;
}

inline std::string materialName(const aiMaterial& material) {
    aiString name;
    material.Get(AI_MATKEY_NAME, name);
    return name.C_Str();
}

// The diffuse texture reference of the named material; "-" for no reference, "?" for no
// such material.
inline std::string textureOf(const core::SceneExporter& exporter, const std::string& material) {
    const int index = exporter.findMaterialByName(material);
    if (index < 0) return "?";
    aiString file;
    if (exporter.scene->mMaterials[index]->GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS)
        return "-";
    return file.C_Str();
}

inline std::vector<std::string> meshNames(const aiScene& scene) {
    std::vector<std::string> names;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) names.push_back(scene.mMeshes[m]->mName.C_Str());
    return names;
}

inline bool anyMeshStartsWith(const aiScene& scene, const std::string& prefix) {
    for (const std::string& name : meshNames(scene))
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Whether a captured line at that level holds `text`.
inline bool logged(const platform::ScopedLogCapture& capture, int level, const std::string& text) {
    for (const platform::LogEntry& entry : capture.at(level))
        if (entry.text.find(text) != std::string::npos) return true;
    return false;
}

// A small WebP picture, with an alpha channel or without.
inline std::string webp(bool alpha) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, alpha ? 128 : 255);
    const platform::PixelSource source{pixels.data(), 4, 4, 4 * 4, platform::ImageLayout::kRGBA};
    platform::PixelRendering rendering;
    rendering.outputWidth = 4;
    rendering.outputHeight = 4;
    std::vector<std::uint8_t> bytes;
    platform::ImageFile::encodeImage(source, rendering, "webp", 90, bytes);
    return std::string(bytes.begin(), bytes.end());
}

inline core::SubEntity* partNamed(core::Entity& entity, const std::string& name) {
    for (core::SubEntity* part : entity.visibleSubEntities())
        if (part->name() == name) return part;
    return nullptr;
}

class SceneExporterObj : public ExporterFixture {
protected:
    // Two rooms side by side sharing their middle wall, the east one with its ceiling
    // hidden; a free wall to the north; a sofa mirrored once and one mirrored twice.
    void buildHouse() {
        model_test::PlanBuilder plan(storey());
        west = model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        arch::Node* second = west->contour()->firstNode()->nextNode();
        arch::ControlPoint* bottom = second->controlPoint();
        arch::ControlPoint* top = second->nextNode()->controlPoint();
        east = model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{4, 0}, {8, 0}, {8, 4}, {4, 4}},
                                  {bottom, nullptr, nullptr, top});
        east->setCeilingVisibleWithoutCommand(false);
        middleWall = model_test::pieceAt(bottom, top, 0.0f);
        freeWall = buildWall({{0, 8}, {4, 8}});
        mirrored = sofaAt(2, 2);
        doublyMirrored = sofaAt(6, 2);
        scaled(mirrored, {-1, 1, 1});
        scaled(doublyMirrored, {-1, -1, 1});
        app->update(0.0f);
    }

    // The 3D visit view, as an export shows it.
    void show3D() {
        app->editionModeState.set(arch::eEditionMode3D);
        app->isInVisitorModeProperty.set(true);
        cameras->setPerspectiveCameraState(static_cast<std::int32_t>(PerspectiveCameraState::Visit));
        app->update(0.0f);
    }

    void scaled(arch::Object* object, const math::Vector3<float>& scale) {
        math::Transform3<float> placement = object->transform();
        placement.scale = scale;
        app->beginCommandGroup("SceneExporterObj::scaled", false);
        object->setTransform(placement);
        app->endCommandGroup();
    }

    core::ElementEntity* entityOf(arch::Element* element) { return core::ElementEntity::of(element); }

    // The view state the export must leave as it found it.
    using View = std::tuple<core::EEditionModeState, bool, PerspectiveCameraState, int>;
    View view() {
        return {app->editionModeState.get(), app->isInVisitorModeProperty.get(),
                cameras->perspectiveCameraState.get(), site().currentStoreyIndex()};
    }

    arch::Room* west = nullptr;
    arch::Room* east = nullptr;
    arch::Wall* middleWall = nullptr;
    arch::NodeList* freeWall = nullptr;
    arch::Object* mirrored = nullptr;
    arch::Object* doublyMirrored = nullptr;
};

} // namespace export_test
