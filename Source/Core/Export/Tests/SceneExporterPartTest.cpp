// One part as the OBJ exporter reads it: vertices, texture references, names that reach
// the material file, and index lists however broken, on an entity of one part.
#include "Core/Export/Tests/SceneExporterObjSupport.h"

#include <gtest/gtest.h>

namespace export_test {
namespace {

// ---- One part, as the exporter reads it ----

// An entity of one part whose geometry, material and texture a test sets: positions,
// normals (as stored: bytes of the value × 128) and texture coordinates of each vertex,
// and the index list as given, however broken.
class Piece : public core::Entity {
public:
    // Plain floats as a test writes them; setGeometry() converts them to the stored format, which
    // is why normals can come back slightly changed.
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
    };

    // The part is created together with the entity, so `part` is set before a test can use it.
    // Piece keeps the pointer and never deletes it.
    explicit Piece(const std::string& partName) : core::Entity(core::Entity::eTypeElement) {
        part = createSubEntity(partName);
    }

    // Packs the vertices into one interleaved buffer and passes the indices on unchecked, so that
    // broken lists reach the exporter. Each call adds another renderable and replaces none, so
    // call it once for each piece.
    void setGeometry(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices) {
        const std::uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                                   engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal) |
                                   engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);
        auto* data = new engine3D::VertexData(mask, GL_TRIANGLES, GL_STATIC_DRAW, {});
        const engine3D::VertexLayout& layout = data->getLayout();
        // One stride for each vertex, filled with zeros, so bytes that no attribute covers have a
        // defined value.
        std::vector<std::uint8_t> bytes(vertices.size() * layout.getStride());
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributePosition3D, vertices[v].position);
            layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeNormal, vertices[v].normal);
            layout.setAttribute(bytes.data(), v, engine3D::eVertexAttributeTexCoord0, vertices[v].uv);
        }
        data->setData(vertices.size(), bytes.data(), indices.size(), indices.data());
        auto renderable = std::make_unique<engine3D::Renderable>("piece");
        renderable->setVertexData(data, true);
        part->addRenderable(std::move(renderable));
    }

    core::SubEntity* part = nullptr;
};

// The values are chosen to survive storage and to show mistakes: 0.5 fits a normal's byte exactly,
// and a v of 0.25 becomes 0.75 when flipped, so the two cannot be confused.
const std::vector<Piece::Vertex> kTriangle = {
    {{0, 0, 0}, {0, 0, 1}, {0.25f, 0.25f}},
    {{1, 0, 0}, {0, 0, 1}, {1.0f, 0.0f}},
    {{0, 1, 0.5f}, {0, 0.5f, -0.5f}, {0.0f, 1.0f}},
};

// Runs all four combinations of texture and flip. The flip must change v alone, and without a
// texture it has nothing to act on.
TEST_F(SceneExporterObj, VerticesAreWrittenAsStoredWithTextureCoordinatesOnlyUnderATexture) {
    Piece piece("Floor");
    piece.setGeometry(kTriangle, {0, 1, 2});
    for (bool textured : {false, true}) {
        for (bool flip : {false, true}) {
            SCOPED_TRACE(std::string(textured ? "textured" : "plain") + (flip ? ", flipped" : ""));
            piece.part->material()->setDiffuseTexture(textured ? "Textures/wood.webp" : "",
                                                      textured ? webp(false) : std::string(), false, 0);
            // The piece is kept through all passes but the exporter is new, so the mesh is number
            // 00000 each time.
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
            // A signed byte ends at 127, so 1 × 128 does not fit and reads back as 127 / 128 =
            // 0.9921875.
            EXPECT_EQ(mesh.mNormals[0].z, 127 * 0.0078125f) << "1 is stored as 127";
            if (!textured) {
                // No coordinate array is made at all. The pass ends here because the checks below
                // would read through the null pointer.
                EXPECT_EQ(mesh.mTextureCoords[0], nullptr);
                EXPECT_EQ(mesh.mNumUVComponents[0], 0u);
                continue;
            }
            ASSERT_NE(mesh.mTextureCoords[0], nullptr);
            EXPECT_EQ(mesh.mNumUVComponents[0], 2u);
            // Flipping turns v into 1 - v and leaves u alone: 0.25 becomes 0.75 here, and 1
            // becomes 0 at the third vertex.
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
    // The reference drops the folder, cuts the file name at its first dot and takes its extension
    // from the picture: png with alpha, jpg without. "oak.floor.webp" thus gives "oak", while
    // ".floor.webp" leaves no name and so no reference.
    const std::vector<Case> cases = {
        {"oak_alpha", "Textures/alpha/oak.floor.webp", true, "oak.png"},
        {"oak_plain", "Textures/plain/oak.floor.webp", false, "oak.jpg"},
        {"hidden", "Textures/.floor.webp", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        piece.part->material()->setName(c.material);
        piece.part->material()->setDiffuseTexture(c.file, webp(c.alpha), false, 0);
        // Makes sure the texture exists, so that a "-" below comes from its file name and not from
        // a picture that failed to load.
        ASSERT_NE(piece.part->material()->getDiffuseTexture(), nullptr);
        core::SceneExporter exporter;
        exporter.exportEntity(&piece, "");
        EXPECT_EQ(textureOf(exporter, c.material), c.reference);
    }
}

// A material file holds one statement on each line, so a line break inside a name would begin a
// new statement.
TEST_F(SceneExporterObj, NamesCannotAddLinesToTheMaterialFile) {
    Piece piece("Floor");
    piece.setGeometry(kTriangle, {0, 1, 2});
    // Carriage return, line feed and tab each become one underscore and spaces stay, so "\r\n"
    // gives two underscores.
    piece.part->material()->setName("evil\r\nnewmtl injected\tx");
    // The same rule for the texture's file name; the picture has no alpha, hence the jpg ending
    // expected below.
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
    // Five indices make one triangle and the two left over are ignored. With three vertices the
    // highest valid index is 2, so a 3 drops the whole part, including its sound first triangle.
    // Two indices still give a mesh, with no faces.
    const std::vector<Case> cases = {
        {"trailing indices", {0, 1, 2, 2, 1}, 1},
        {"an index past the vertices", {0, 1, 2, 0, 2, 3}, -1},
        {"fewer than three", {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because setGeometry() would add a second renderable to an
        // existing piece.
        Piece piece("Broken");
        piece.setGeometry(kTriangle, c.indices);
        core::SceneExporter exporter;
        platform::ScopedLogCapture capture;
        exporter.exportEntity(&piece, "");
        // The entity has its node in each case, even when its only part is dropped.
        ASSERT_EQ(exporter.rootNode->mNumChildren, 1u);
        if (c.faces < 0) {
            EXPECT_EQ(exporter.scene->mNumMeshes, 0u);
            EXPECT_EQ(exporter.rootNode->mChildren[0]->mNumMeshes, 0u);
            // A dropped part must be reported by name, or its absence from the file would go
            // unexplained.
            EXPECT_TRUE(logged(capture, platform::kLogError, "\"Broken\""));
            continue;
        }
        ASSERT_EQ(exporter.scene->mNumMeshes, 1u);
        EXPECT_EQ(exporter.scene->mMeshes[0]->mNumFaces, static_cast<unsigned>(c.faces));
        // An incomplete last triangle is cut off without an error; only an index out of range
        // counts as one.
        EXPECT_TRUE(capture.at(platform::kLogError).empty());
    }
}

// Parts share a material by name even when the scene's material list changed between two
// entities behind the exporter's back: one the caller added is found, and one the caller
// took away is made again.
TEST_F(SceneExporterObj, MaterialsAreSharedByNameWhateverTheCallerDidToTheScene) {
    Piece oak("Floor");
    oak.setGeometry(kTriangle, {0, 1, 2});
    oak.part->material()->setName("oak");
    Piece walnut("Shelf");
    walnut.setGeometry(kTriangle, {0, 1, 2});
    walnut.part->material()->setName("walnut");

    core::SceneExporter exporter;
    exporter.exportEntity(&oak, "");
    ASSERT_EQ(exporter.scene->mNumMaterials, 1u);

    // The caller appends "walnut" itself: the walnut part takes that one.
    auto* added = new aiMaterial();
    const aiString name("walnut");
    added->AddProperty(&name, AI_MATKEY_NAME);
    // The larger array takes over the pointer to "oak" at index 0, so the first mesh still refers
    // to the right material. Only the old array is deleted, not the material in it. Both arrays
    // come from new[], as Assimp's scene frees them with delete[].
    auto** grown = new aiMaterial* [2] { exporter.scene->mMaterials[0], added };
    delete[] exporter.scene->mMaterials;
    exporter.scene->mMaterials = grown;
    exporter.scene->mNumMaterials = 2;
    exporter.exportEntity(&walnut, "");
    // The count stays at two: the exporter found the caller's "walnut" by name and used its index,
    // 1.
    EXPECT_EQ(exporter.scene->mNumMaterials, 2u);
    EXPECT_EQ(exporter.scene->mMeshes[1]->mMaterialIndex, 1u);

    // The caller empties the list: an oak part gets a new "oak" again.
    for (unsigned i = 0; i < exporter.scene->mNumMaterials; ++i) delete exporter.scene->mMaterials[i];
    // The materials go first, because the array holds the only pointers to them.
    delete[] exporter.scene->mMaterials;
    // Pointer and count are cleared together, so that neither the exporter's search nor the
    // scene's destructor touches freed materials.
    exporter.scene->mMaterials = nullptr;
    exporter.scene->mNumMaterials = 0;
    exporter.exportEntity(&oak, "");
    ASSERT_EQ(exporter.scene->mNumMaterials, 1u);
    EXPECT_EQ(exporter.findMaterialByName("oak"), 0);
    // The third mesh refers to the new material. The first two keep their earlier indices, so they
    // are not checked again.
    EXPECT_EQ(exporter.scene->mMeshes[2]->mMaterialIndex, 0u);
}

} // namespace
} // namespace export_test
