// The OBJ export of the current storey on the real application: the file Assimp reads back
// against the scene the exporter built, in each configuration the system uses; the cases
// that pick what is exported and how; and the failures, after which the view is as before.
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

namespace export_test {
namespace {

using core::PerspectiveCameraState;

// A position rounded to a tenth of a millimetre, to count distinct positions.
using Key = std::array<std::int64_t, 3>;
Key keyOf(const aiVector3D& p) {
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
Summary builtSummary(const aiScene& scene) {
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
Summary fileSummary(const aiScene& scene) {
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

std::string materialName(const aiMaterial& material) {
    aiString name;
    material.Get(AI_MATKEY_NAME, name);
    return name.C_Str();
}

// The diffuse texture reference of the named material; "-" for no reference, "?" for no
// such material.
std::string textureOf(const core::SceneExporter& exporter, const std::string& material) {
    const int index = exporter.findMaterialByName(material);
    if (index < 0) return "?";
    aiString file;
    if (exporter.scene->mMaterials[index]->GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS)
        return "-";
    return file.C_Str();
}

std::vector<std::string> meshNames(const aiScene& scene) {
    std::vector<std::string> names;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) names.push_back(scene.mMeshes[m]->mName.C_Str());
    return names;
}

bool anyMeshStartsWith(const aiScene& scene, const std::string& prefix) {
    for (const std::string& name : meshNames(scene))
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Whether a captured line at that level holds `text`.
bool logged(const platform::ScopedLogCapture& capture, int level, const std::string& text) {
    for (const platform::LogEntry& entry : capture.at(level))
        if (entry.text.find(text) != std::string::npos) return true;
    return false;
}

// A small WebP picture, with an alpha channel or without.
std::string webp(bool alpha) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, alpha ? 128 : 255);
    const platform::PixelSource source{pixels.data(), 4, 4, 4 * 4, platform::ImageLayout::kRGBA};
    platform::PixelRendering rendering;
    rendering.outputWidth = 4;
    rendering.outputHeight = 4;
    std::vector<std::uint8_t> bytes;
    platform::ImageFile::encodeImage(source, rendering, "webp", 90, bytes);
    return std::string(bytes.begin(), bytes.end());
}

core::SubEntity* partNamed(core::Entity& entity, const std::string& name) {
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

// ---- The file against the scene ----

TEST_F(SceneExporterObj, ReopenedFileHoldsTheBuiltSceneInEachConfiguration) {
    buildHouse();
    struct Configuration {
        const char* name;
        std::function<void(core::SceneExporter&)> setUp;
    };
    const std::vector<Configuration> configurations = {
        {"augmented reality",
         [](core::SceneExporter& e) {
             e.exportObjects = true;
             e.flipTextureV = true;
         }},
        {"bricks",
         [](core::SceneExporter& e) {
             e.exportHiddenCeilingRooms = false;
             e.setRootRotationX(-1.5707964f);
         }},
        {"printing",
         [](core::SceneExporter& e) {
             e.exportObjects = true;
             e.excludedFurnishings = {"Vegetations"};
             e.setRootScale(10.0f);
         }},
        {"model service",
         [](core::SceneExporter& e) {
             e.exportObjects = true;
             e.tagWallMaterials = true;
             e.tagRoomMaterials = true;
             e.setRootRotationX(-1.5707964f);
         }},
    };
    for (const Configuration& configuration : configurations) {
        SCOPED_TRACE(configuration.name);
        core::SceneExporter exporter;
        configuration.setUp(exporter);
        const std::string file = path(std::string(configuration.name) + ".obj");
        ASSERT_TRUE(exporter.exportObj(file));
        EXPECT_EQ(exporter.outputFolder, folder.path());
        const Summary built = builtSummary(*exporter.scene);
        ASSERT_GT(built.faces, 0u);

        const Reopened reopened(file);
        ASSERT_NE(reopened.scene, nullptr);
        const Summary read = fileSummary(*reopened.scene);
        EXPECT_EQ(read.faces, built.faces);
        EXPECT_EQ(read.positions.size(), built.positions.size());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(read.min[axis], built.min[axis], 1e-4f) << axis;
            EXPECT_NEAR(read.max[axis], built.max[axis], 1e-4f) << axis;
        }
    }
}

TEST_F(SceneExporterObj, TheGridHouseOf440WallsReopensAsBuilt) {
    velmora_test::GridHouse house(10, 2);
    ASSERT_EQ(house.walls, 440u);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    site().load(message, arch::Architecture::kCurrentProtoVersion);
    app->update(0.0f);

    core::SceneExporter exporter;
    exporter.exportObjects = true;
    ASSERT_TRUE(exporter.exportObj(path("grid.obj")));
    const Summary built = builtSummary(*exporter.scene);
    EXPECT_GT(built.faces, 440u * 8u) << "every wall's faces";
    const Reopened reopened(path("grid.obj"));
    ASSERT_NE(reopened.scene, nullptr);
    const Summary read = fileSummary(*reopened.scene);
    EXPECT_EQ(read.faces, built.faces);
    EXPECT_EQ(read.positions.size(), built.positions.size());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(read.min[axis], built.min[axis], 1e-4f) << axis;
        EXPECT_NEAR(read.max[axis], built.max[axis], 1e-4f) << axis;
    }
}

// ---- What is exported, and how ----

TEST_F(SceneExporterObj, AnEntityWithNothingVisibleIsANodeWithoutMeshes) {
    buildHouse();
    core::ElementEntity* sofa = entityOf(mirrored);
    ASSERT_NE(sofa, nullptr);
    for (core::SubEntity* part : sofa->visibleSubEntities()) part->setVisible(false);
    core::SceneExporter exporter;
    exporter.exportObjects = true;
    exporter.exportEntity(sofa, "");
    ASSERT_EQ(exporter.rootNode->mNumChildren, 1u);
    EXPECT_EQ(exporter.rootNode->mChildren[0]->mNumMeshes, 0u);
    EXPECT_EQ(exporter.scene->mNumMeshes, 0u);
}

TEST_F(SceneExporterObj, MeshesAreNamedAndNumberedInSceneOrder) {
    buildHouse();
    core::SceneExporter exporter;
    exporter.exportObjects = true;
    exporter.exportEntity(entityOf(mirrored), "");
    const std::vector<std::string> names = meshNames(*exporter.scene);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "canape_001_pieds - 00000");
    EXPECT_EQ(names[1], "canape_001_structure - 00001");
}

TEST_F(SceneExporterObj, TrianglesAreReversedOnlyWhenExactlyOneScaleIsNegative) {
    buildHouse();
    for (const auto& [object, reversed] :
         std::vector<std::pair<arch::Object*, bool>>{{mirrored, true}, {doublyMirrored, false}}) {
        SCOPED_TRACE(reversed ? "one negative scale" : "two negative scales");
        core::ElementEntity* sofa = entityOf(object);
        core::SubEntity* legs = partNamed(*sofa, "canape_001_pieds");
        ASSERT_NE(legs, nullptr);
        const std::vector<std::uint16_t>& indices = legs->renderable(0)->getVertexData()->getIndices();
        core::SceneExporter exporter;
        exporter.exportObjects = true;
        exporter.exportEntity(sofa, "");
        const aiMesh& mesh = *exporter.scene->mMeshes[0];
        ASSERT_EQ(mesh.mNumFaces, indices.size() / 3);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const unsigned a = indices[3 * f], b = indices[3 * f + 1], c = indices[3 * f + 2];
            const std::array<unsigned, 3> expected =
                reversed ? std::array<unsigned, 3>{c, b, a} : std::array<unsigned, 3>{a, b, c};
            const std::array<unsigned, 3> written{mesh.mFaces[f].mIndices[0], mesh.mFaces[f].mIndices[1],
                                                  mesh.mFaces[f].mIndices[2]};
            ASSERT_EQ(written, expected) << "face " << f;
        }
    }
}

TEST_F(SceneExporterObj, MaterialsAreSharedByNameAndTheTagsKeepWallsAndRoomsApart) {
    buildHouse();
    // The west room's floor on the material of the walls.
    west->setFloorMaterialWithoutCommand("beige_006");
    app->update(0.0f);
    for (bool tags : {false, true}) {
        SCOPED_TRACE(tags ? "tags on" : "tags off");
        core::SceneExporter exporter;
        exporter.exportObjects = true;
        exporter.tagWallMaterials = tags;
        exporter.tagRoomMaterials = tags;
        const std::string file = path(tags ? "tagged.obj" : "plain.obj");
        ASSERT_TRUE(exporter.exportObj(file));
        const std::string mtl = readText(path(tags ? "tagged.mtl" : "plain.mtl"));

        // The sofa's cushions share the one material of their engine material.
        std::set<unsigned> cushions;
        for (unsigned m = 0; m < exporter.scene->mNumMeshes; ++m)
            if (std::string(exporter.scene->mMeshes[m]->mName.C_Str()).find("tissu_coussin") !=
                std::string::npos)
                cushions.insert(exporter.scene->mMeshes[m]->mMaterialIndex);
        EXPECT_EQ(cushions.size(), 1u);

        std::vector<std::string> beige;
        for (unsigned i = 0; i < exporter.scene->mNumMaterials; ++i)
            if (materialName(*exporter.scene->mMaterials[i]).rfind("beige_006", 0) == 0)
                beige.push_back(materialName(*exporter.scene->mMaterials[i]));
        std::size_t written = 0;
        for (std::size_t at = mtl.find("newmtl beige_006"); at != std::string::npos;
             at = mtl.find("newmtl beige_006", at + 1))
            ++written;
        if (tags) {
            EXPECT_EQ(beige, (std::vector<std::string>{"beige_006_Room_Entity_Material",
                                                       "beige_006_Wall_Entity_Material"}));
            EXPECT_NE(mtl.find("newmtl beige_006_Wall_Entity_Material\n"), std::string::npos);
            EXPECT_NE(mtl.find("newmtl beige_006_Room_Entity_Material\n"), std::string::npos);
            EXPECT_EQ(written, 2u);
        } else {
            EXPECT_EQ(beige, (std::vector<std::string>{"beige_006"}));
            EXPECT_EQ(written, 1u);
        }
        EXPECT_EQ(mtl.find("newmtl canape_001___tissu_lin\n"), mtl.rfind("newmtl canape_001___tissu_lin\n"));
    }
}

TEST_F(SceneExporterObj, HiddenCeilingRoomsGoWithTheWallsThatOnlyBoundThem) {
    buildHouse();
    ASSERT_NE(middleWall, nullptr);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "left out");
        core::SceneExporter exporter;
        exporter.exportHiddenCeilingRooms = keep;
        ASSERT_TRUE(exporter.exportObj(path("rooms.obj")));
        std::size_t nodes = exporter.rootNode->mNumChildren;
        // Re-export the entities one by one to see which add a node.
        auto adds = [&](arch::Element* element) {
            core::SceneExporter single;
            single.exportHiddenCeilingRooms = keep;
            single.exportEntity(entityOf(element), "");
            return single.rootNode->mNumChildren == 1;
        };
        EXPECT_TRUE(adds(west));
        EXPECT_EQ(adds(east), keep);
        EXPECT_TRUE(adds(middleWall)) << "between a shown and a hidden ceiling";
        arch::Wall* free = nullptr;
        for (arch::Wall* wall : storey().walls())
            if (wall->rooms().empty()) free = wall;
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(adds(free), keep) << "a wall that bounds no room";
        EXPECT_GT(nodes, 0u);
    }
}

TEST_F(SceneExporterObj, ExcludedFurnishingsDropKnownObjectsAndKeepUnknownOnesWithAWarning) {
    buildHouse();
    core::DatabaseManager catalogue;
    catalogue.init(platform::PlatformSpecifications::getInstance()->getResourcePath() + "/Database", "en");
    auto place = [this](const char* type, float x) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = type;
        snapshot.transform.position = {x, 6.0f, 0.0f};
        site().currentStoreyNode()->createObject(snapshot, false);
    };
    place("olivier_001", 1.0f);
    place("plante_monstera_001", 2.0f);
    place("unknown_object_001", 3.0f);
    app->update(0.0f);

    core::SceneExporter exporter;
    exporter.exportObjects = true;
    exporter.excludedFurnishings = {"Vegetations"};
    platform::ScopedLogCapture capture;
    ASSERT_TRUE(exporter.exportObj(path("print.obj")));
    EXPECT_FALSE(anyMeshStartsWith(*exporter.scene, "olivier_001"));
    EXPECT_FALSE(anyMeshStartsWith(*exporter.scene, "plante_monstera_001"));
    EXPECT_TRUE(anyMeshStartsWith(*exporter.scene, "canape_001"));
    EXPECT_TRUE(logged(capture, platform::kLogWarning, "\"unknown_object_001\""));

    // Without the filter the plants are there.
    core::SceneExporter everything;
    everything.exportObjects = true;
    ASSERT_TRUE(everything.exportObj(path("all.obj")));
    EXPECT_TRUE(anyMeshStartsWith(*everything.scene, "olivier_001"));
}

// ---- One part, as the exporter reads it ----

// An entity of one part whose geometry, material and texture a test sets: positions,
// normals (as stored: bytes of the value × 128) and texture coordinates of each vertex,
// and the index list as given, however broken.
class Piece : public core::Entity {
public:
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
    };

    explicit Piece(const std::string& partName) : core::Entity(core::Entity::eTypeElement) {
        part = createSubEntity(partName);
    }

    void setGeometry(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices) {
        const std::uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                                   engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal) |
                                   engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);
        auto* data = new engine3D::VertexData(mask, GL_TRIANGLES, GL_STATIC_DRAW, {});
        const engine3D::VertexLayout& layout = data->getLayout();
        std::vector<std::uint8_t> bytes(vertices.size() * layout.getStride());
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributePosition3D, vertices[v].position);
            layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeNormal, vertices[v].normal);
            layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeTexCoord0, vertices[v].uv);
        }
        data->setData(vertices.size(), bytes.data(), indices.size(), indices.data());
        auto* renderable = new engine3D::Renderable("piece");
        renderable->setVertexData(data, true);
        part->addRenderable(renderable);
    }

    core::SubEntity* part = nullptr;
};

const std::vector<Piece::Vertex> kTriangle = {
    {{0, 0, 0}, {0, 0, 1}, {0.25f, 0.25f}},
    {{1, 0, 0}, {0, 0, 1}, {1.0f, 0.0f}},
    {{0, 1, 0.5f}, {0, 0.5f, -0.5f}, {0.0f, 1.0f}},
};

TEST_F(SceneExporterObj, VerticesAreWrittenAsStoredWithTextureCoordinatesOnlyUnderATexture) {
    Piece piece("Floor");
    piece.setGeometry(kTriangle, {0, 1, 2});
    for (bool textured : {false, true}) {
        for (bool flip : {false, true}) {
            SCOPED_TRACE(std::string(textured ? "textured" : "plain") + (flip ? ", flipped" : ""));
            piece.part->material()->setDiffuseTexture(textured ? "Textures/wood.webp" : "",
                                                      textured ? webp(false) : std::string(), false, 0);
            core::SceneExporter exporter;
            exporter.flipTextureV = flip;
            exporter.exportEntity(&piece, "");
            ASSERT_EQ(exporter.scene->mNumMeshes, 1u);
            const aiMesh& mesh = *exporter.scene->mMeshes[0];
            EXPECT_STREQ(mesh.mName.C_Str(), "Floor - 00000");
            ASSERT_EQ(mesh.mNumVertices, 3u);
            EXPECT_EQ(mesh.mVertices[2], aiVector3D(0, 1, 0.5f));
            // Stored as bytes: 0.5 is 64 / 128 exactly, -0.5 is -64 / 128.
            EXPECT_EQ(mesh.mNormals[2], aiVector3D(0, 0.5f, -0.5f));
            EXPECT_EQ(mesh.mNormals[0].z, 127 * 0.0078125f) << "1 is stored as 127";
            if (!textured) {
                EXPECT_EQ(mesh.mTextureCoords[0], nullptr);
                EXPECT_EQ(mesh.mNumUVComponents[0], 0u);
                continue;
            }
            ASSERT_NE(mesh.mTextureCoords[0], nullptr);
            EXPECT_EQ(mesh.mNumUVComponents[0], 2u);
            EXPECT_EQ(mesh.mTextureCoords[0][0], aiVector3D(0.25f, flip ? 0.75f : 0.25f, 0.0f));
            EXPECT_EQ(mesh.mTextureCoords[0][2], aiVector3D(0.0f, flip ? 0.0f : 1.0f, 0.0f));
        }
    }
}

TEST_F(SceneExporterObj, TextureReferencesFollowTheImageAlphaAndDropNamelessFiles) {
    Piece piece("Floor");
    piece.setGeometry(kTriangle, {0, 1, 2});
    struct Case {
        const char* material;
        const char* file;
        bool alpha;
        const char* reference;
    };
    const std::vector<Case> cases = {
        {"oak_alpha", "Textures/alpha/oak.floor.webp", true, "oak.png"},
        {"oak_plain", "Textures/plain/oak.floor.webp", false, "oak.jpg"},
        {"hidden", "Textures/.floor.webp", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        piece.part->material()->setName(c.material);
        piece.part->material()->setDiffuseTexture(c.file, webp(c.alpha), false, 0);
        ASSERT_NE(piece.part->material()->getDiffuseTexture(), nullptr);
        core::SceneExporter exporter;
        exporter.exportEntity(&piece, "");
        EXPECT_EQ(textureOf(exporter, c.material), c.reference);
    }
}

TEST_F(SceneExporterObj, NamesCannotAddLinesToTheMaterialFile) {
    Piece piece("Floor");
    piece.setGeometry(kTriangle, {0, 1, 2});
    piece.part->material()->setName("evil\r\nnewmtl injected\tx");
    piece.part->material()->setDiffuseTexture("Textures/bad\nmap_Kd x.webp", webp(false), false, 0);
    core::SceneExporter exporter;
    exporter.exportEntity(&piece, "");
    EXPECT_EQ(exporter.findMaterialByName("evil__newmtl injected_x"), 0);
    EXPECT_EQ(textureOf(exporter, "evil__newmtl injected_x"), "bad_map_Kd x.jpg");
}

TEST_F(SceneExporterObj, BrokenIndexListsNeverReachPastTheVertices) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> indices;
        int faces; // -1: the part is dropped
    };
    const std::vector<Case> cases = {
        {"trailing indices", {0, 1, 2, 2, 1}, 1},
        {"an index past the vertices", {0, 1, 2, 0, 2, 3}, -1},
        {"fewer than three", {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Piece piece("Broken");
        piece.setGeometry(kTriangle, c.indices);
        core::SceneExporter exporter;
        platform::ScopedLogCapture capture;
        exporter.exportEntity(&piece, "");
        ASSERT_EQ(exporter.rootNode->mNumChildren, 1u);
        if (c.faces < 0) {
            EXPECT_EQ(exporter.scene->mNumMeshes, 0u);
            EXPECT_EQ(exporter.rootNode->mChildren[0]->mNumMeshes, 0u);
            EXPECT_TRUE(logged(capture, platform::kLogError, "\"Broken\""));
            continue;
        }
        ASSERT_EQ(exporter.scene->mNumMeshes, 1u);
        EXPECT_EQ(exporter.scene->mMeshes[0]->mNumFaces, static_cast<unsigned>(c.faces));
        EXPECT_TRUE(capture.at(platform::kLogError).empty());
    }
}

// ---- Failures ----

TEST_F(SceneExporterObj, AFailedWriteIsReportedAndLeavesTheViewAsItWas) {
    buildHouse();
    app->isInVisitorModeProperty.set(false);
    cameras->setPerspectiveCameraState(static_cast<std::int32_t>(PerspectiveCameraState::Aerial));
    app->update(0.0f);
    const View before = view();
    const std::size_t from = log.size();

    core::SceneExporter exporter;
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(exporter.exportObj(path("missing/folder/export.obj")));
    EXPECT_TRUE(logged(capture, platform::kLogInfo, "Assimp error : '")) << exporter.outputFolder;
    EXPECT_EQ(view(), before);
    // Exported in the 3D view, then back, each update without time passing.
    std::vector<std::string> updates;
    for (const std::string& line : logSince(from))
        if (line.find(" update ") != std::string::npos) updates.push_back(line);
    EXPECT_EQ(updates, (std::vector<std::string>{"listener update 1 0", "listener update 0 0"}));
}

TEST_F(SceneExporterObj, RefusalsWriteNothingAndChangeNothing) {
    buildHouse();
    const View before = view();
    velmora_test::FakeEntityScene fake;
    struct Case {
        const char* name;
        bool lowMemory;
        bool withSite;
        bool objects;
        bool written;
    };
    const std::vector<Case> cases = {
        {"low memory with objects", true, true, true, false},
        {"low memory without objects", true, true, false, true},
        {"no current site", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.lowMemory = c.lowMemory;
        fake.site.set(c.withSite ? &site() : nullptr);
        core::EntityScene* previous = core::EntityScene::getInstance();
        core::EntityScene::setInstance(&fake);
        const std::size_t from = log.size();
        core::SceneExporter exporter;
        exporter.exportObjects = c.objects;
        const std::string file = path(std::string(c.name) + ".obj");
        const bool result = exporter.exportObj(file);
        core::EntityScene::setInstance(previous);
        EXPECT_EQ(result, c.written);
        EXPECT_EQ(std::filesystem::exists(file), c.written);
        if (!c.written) {
            EXPECT_EQ(logSince(from), std::vector<std::string>{}) << "no update, no notification";
        }
        EXPECT_EQ(view(), before);
    }
}

} // namespace
} // namespace export_test
