// The models, materials, textures and thumbnails we ship, walked from the catalogue
// tables through the paths the application resolves: every file is there and reads,
// every baked model reads back as its source reads in Assimp, the mesh names keep the
// conventions the entities rely on for each kind of object, and the material-slot alias
// table names parts that exist.
#include <gtest/gtest.h>

#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Common/RgbaImage.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Catalogue/ModelMaterialAliasTable.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Engine3D/Render/MeshKind.h"
#include "Math/MathProto.h"
#include "ModelBaker/ModelSource.h"
#include "Platform/BuildTree.h"
#include "Tests/ToolsTestSupport.h"

namespace {

using Vec3 = math::Vector3<float>;
using engine3D::meshKindFromName;
using engine3D::SubMeshKind;

// Walks the catalogue tables and checks the shipped files behind each row, first for presence,
// then against the OBJ sources, then against naming rules. The two catalogue functions supply ids,
// a fixture's read method turns a stem into a BakedModel, and factsOf condenses that into
// MeshFacts for the rules and the alias check. The tests keep no state between them and each reads
// its table afresh. Fixed totals guard against a shortened table, with which the loops would pass
// without having checked much.
struct CatalogueObject {
    std::string id;
    // The rules below select on this number: 5 picks the roofs, 2 together with a category picks
    // what cuts a wall, and 2 and 10 are exempt from the centring check.
    int constraintType;
    // Compared letter for letter with names such as Portes or Volets, so a renamed category in the
    // table silently drops its objects from a rule until the totals at the end of the test
    // disagree.
    std::string category;
};

// Keeps the order of the table's rows. The braces fill the struct by position, so its fields must
// stay in the order id, constraint type, category. std::stoi throws if a constraintType cell does
// not begin with a number.
std::vector<CatalogueObject> catalogueObjects() {
    std::vector<CatalogueObject> objects;
    for (const auto& row : tools_test::readTable(std::string(VELMORA_DATA_DIR) + "/Database/objects.csv"))
        objects.push_back({row.at("id"), std::stoi(row.at("constraintType")), row.at("tervaneCategoryId")});
    return objects;
}

std::vector<std::string> catalogueMaterialIds() {
    std::vector<std::string> ids;
    for (const auto& row : tools_test::readTable(std::string(VELMORA_DATA_DIR) + "/Database/materials.csv"))
        ids.push_back(row.at("id"));
    return ids;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can give for bytes outside ASCII.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A counter-clockwise triangle seen from above gives a positive z: (1, 0, 0) and (0, 1, 0) give
// (0, 0, 1). The result's length is twice the triangle's area. Both facts are used by flat and
// projectedArea.
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32. The
// test for side > 0 is needed because 0 would otherwise pass.
bool powerOfTwo(int side) {
    return side > 0 && (side & (side - 1)) == 0;
}

// A width of zero is taken as the sign that the image could not be loaded.
bool decodes(const std::string& path) {
    return tools::loadRgbaImage(path).width > 0;
}

class ShippedModels : public tools_test::ShippedData {
protected:
    // The baked model of a catalogue object (or its preview), read back as the engine reads it.
    bool read(const std::string& stem, tools_test::BakedModel& model) {
        // The stem goes in without an extension, because a model and its library lie side by side
        // under the same name.
        return tools_test::readBakedModel(resource("Database/Models/" + stem), model);
    }
};

class ShippedMaterials : public tools_test::ShippedData {};

TEST_F(ShippedModels, EveryObjectHasItsModelsLibrariesAndThumbnail) {
    const std::vector<CatalogueObject> objects = catalogueObjects();
    // Adding an object to the table, or removing one, means changing this number. Without it an
    // empty table would pass.
    ASSERT_EQ(objects.size(), 106u);
    for (const CatalogueObject& object : objects) {
        SCOPED_TRACE(object.id);
        // The entities' model path, and the preview's beside it.
        for (const std::string& stem : {object.id, object.id + "_preview"}) {
            EXPECT_TRUE(platform::FileHelper::exists(resource("Database/Models/" + stem + ".mod"))) << stem;
            // The library's textures are where a material file's loader asks: "/" + name.
            std::string bytes;
            proto::engine3D::MaterialsLibrary library;
            // ASSERT here ends the whole test at the first library that cannot be loaded, so later
            // objects go unchecked until it is mended.
            ASSERT_TRUE(platform::FileHelper::loadFile(resource("Database/Models/" + stem + ".matl"), bytes))
                << stem;
            ASSERT_TRUE(library.ParseFromString(bytes)) << stem;
            for (const proto::engine3D::Material& material : library.materials())
                for (const proto::engine3D::TextureSlot& slot : material.uniforms(0).texture_slots())
                    if (!slot.texture_name().empty()) {
                        // Names are stored without a leading slash, so Database/Textures/oak.webp
                        // is looked up as /Database/Textures/oak.webp. Empty names mark unused
                        // slots and are skipped above.
                        EXPECT_TRUE(platform::FileHelper::exists(resource("/" + slot.texture_name())))
                            << slot.texture_name();
                    }
        }
        // Only the id is set, so the thumbnail path has to follow from the id without the other
        // columns.
        core::ObjectInformation record;
        record.id = object.id;
        EXPECT_TRUE(decodes(record.getThumbnailPath())) << record.getThumbnailPath();
    }
}

TEST_F(ShippedMaterials, EveryMaterialHasItsFileTexturesAndThumbnail) {
    const std::vector<std::string> ids = catalogueMaterialIds();
    ASSERT_EQ(ids.size(), 48u);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        core::MaterialInformation record;
        record.id = id;
        // The material manager's first search place: "/Materials/" + the file name.
        std::string bytes;
        proto::engine3D::Material material;
        ASSERT_TRUE(platform::FileHelper::loadFile(
            locator->getPath("/Materials/" + record.getMaterialFileName(), true), bytes));
        ASSERT_TRUE(material.ParseFromString(bytes));
        EXPECT_EQ(material.name(), id);
        // Checked before uniforms(0) is taken, since protobuf does not allow an index beyond the
        // size.
        ASSERT_EQ(material.uniforms_size(), 1);
        const proto::engine3D::MaterialUniforms& uniforms = material.uniforms(0);
        EXPECT_TRUE(uniforms.has_diffuse_color());
        EXPECT_EQ(uniforms.shader_program_auto_selection_mask(), 30);
        EXPECT_EQ(uniforms.filter(), 0);
        ASSERT_EQ(uniforms.texture_slots_size(), 8);
        const std::string& texture = uniforms.texture_slots(0).texture_name();
        // The texture's name follows from the id, so renaming a material means renaming its
        // texture and rewriting its material file together.
        EXPECT_EQ(texture, "Database/Textures/" + id + ".webp");
        // The material file's loader asks for "/" + the name; textures are mipmapped, so
        // their sides are powers of two.
        const tools::RgbaImage image = tools::loadRgbaImage(locator->getPath("/" + texture, true));
        EXPECT_GT(image.width, 0) << texture;
        EXPECT_TRUE(powerOfTwo(image.width) && powerOfTwo(image.height))
            << image.width << " x " << image.height;
        const std::string normalMap = "Database/Textures/" + id + "_nm.webp";
        // A normal map is optional: a missing one is no failure, but one that is there must
        // decode.
        if (platform::FileHelper::exists(locator->getPath("/" + normalMap, true))) {
            EXPECT_TRUE(decodes(locator->getPath("/" + normalMap, true))) << normalMap;
        }
        // See-through materials are always blended.
        if (math::fromProto(uniforms.diffuse_color()).w < 1.0f) {
            // The rule runs one way only. An opaque material, with w at 1, is not held to any
            // transparency type here.
            EXPECT_EQ(uniforms.transparency_type(), 2);
        }
        EXPECT_TRUE(decodes(record.getThumbnailPath(true))) << record.getThumbnailPath(true);
    }
}

// Per engine mesh: vertex and primitive counts and the box.
struct MeshFigures {
    // Counts are sums over all parts or sub-meshes of one mesh, so several pieces can be added
    // into the same figures.
    size_t vertices = 0;
    size_t primitives = 0;
    // Starts out default-made and grows by extend and merge, which relies on a new box being empty
    // and not a point at the origin.
    math::AABB3<float> box;
};

// Builds the same figures twice, once from the OBJ as Assimp gives it and once from the baked
// files, and compares them mesh by mesh. Previews go through the same steps as the full models.
TEST_F(ShippedModels, ReadBackAsAssimpReadsTheirSources) {
    for (const CatalogueObject& object : catalogueObjects()) {
        for (const std::string& stem : {object.id, object.id + "_preview"}) {
            SCOPED_TRACE(stem);
            tools::ModelSource source;
            std::string error;
            ASSERT_TRUE(source.load(
                std::string(platform::BuildTree::file("ModelSources")) + "/" + stem + ".obj", &error))
                << error;
            std::vector<std::string> sourceOrder;
            std::map<std::string, MeshFigures> expected;
            for (const tools::ModelSource::Part& part : source.parts()) {
                // Has to come before the next line, whose operator[] creates the entry. The other
                // way round, the name would always be found and sourceOrder would stay empty.
                if (!expected.count(part.meshName)) sourceOrder.push_back(part.meshName);
                MeshFigures& figures = expected[part.meshName];
                figures.vertices += part.mesh->mNumVertices;
                figures.primitives += part.mesh->mNumFaces;
                for (unsigned v = 0; v < part.mesh->mNumVertices; ++v) {
                    const aiVector3D& p = part.mesh->mVertices[v];
                    // Assimp's vertices are in the part's own space, so the transform is applied
                    // before the box grows. Without it, a part with a transform of its own would
                    // give a box in the wrong place.
                    figures.box.extend(part.transform.transformPoint({p.x, p.y, p.z}));
                }
            }

            tools_test::BakedModel baked;
            ASSERT_TRUE(read(stem, baked));
            // The library carries the model's name, and every sub-mesh's material under the
            // key the engine forms: lower-case stem, "___", the material's name.
            EXPECT_EQ(lower(baked.library.name()), lower(stem));
            // The set holds keys such as chair___oak, so each sub-mesh's lookup below tests the
            // library's name and the material's name at once.
            std::set<std::string> keys;
            for (const proto::engine3D::Material& material : baked.library.materials())
                keys.insert(lower(baked.library.name()) + "___" + material.name());

            std::vector<std::string> bakedOrder;
            for (int m = 0; m < baked.message.meshes_size(); ++m) {
                const proto::engine3D::Mesh& mesh = baked.message.meshes(m);
                bakedOrder.push_back(mesh.name());
                MeshFigures figures;
                for (int s = 0; s < mesh.sub_meshes_size(); ++s) {
                    const proto::engine3D::SubMesh& subMesh = mesh.sub_meshes(s);
                    EXPECT_TRUE(keys.count(lower(stem) + "___" + subMesh.default_material()))
                        << subMesh.default_material();
                    // The decoded vertex data is indexed in step with the message: mesh m, then
                    // sub-mesh s.
                    engine3D::VertexData& data =
                        *baked.vertexData[static_cast<size_t>(m)][static_cast<size_t>(s)];
                    math::AABB3<float> box;
                    for (const Vec3& p : data.getPositions()) box.extend(p);
                    // The engine takes the box from the file: it must be the vertices' own.
                    const math::AABB3<float> stored = math::fromProto(subMesh.vertexdata().aabb());
                    // The stored box and the positions come from the same baked file, so the
                    // tolerance is a mere 1e-6. The comparison with the source further down allows
                    // 0.001.
                    EXPECT_NEAR(length(stored.min - box.min), 0.0f, 1e-6f)
                        << mesh.name() << "/" << subMesh.name();
                    EXPECT_NEAR(length(stored.max - box.max), 0.0f, 1e-6f)
                        << mesh.name() << "/" << subMesh.name();
                    for (uint16_t index : data.getIndices()) ASSERT_LT(index, data.getVertexCount());
                    figures.vertices += data.getVertexCount();
                    // Lines take two indices and triangles three, so 12 indices are 6 segments or
                    // 4 triangles. The source side counts Assimp's faces, where a segment is a
                    // face too.
                    figures.primitives +=
                        data.getIndexCount() / (data.getPrimitiveMode() == GL_LINES ? 2 : 3);
                    figures.box.merge(box);
                }
                // A baked name that the source lacks gets an entry of zeros here, so its counts
                // fail below instead of the lookup.
                const MeshFigures& want = expected[mesh.name()];
                // Equality also means no connected part was split for its size, since vertices
                // along such a cut would be counted twice.
                EXPECT_EQ(figures.vertices, want.vertices) << mesh.name();
                EXPECT_EQ(figures.primitives, want.primitives) << mesh.name();
                EXPECT_LE(length(figures.box.min - want.box.min), 0.001f) << mesh.name();
                EXPECT_LE(length(figures.box.max - want.box.max), 0.001f) << mesh.name();
            }
            // Comparing the whole lists also catches a mesh that is missing or doubled, which the
            // checks inside the loop cannot see.
            EXPECT_EQ(bakedOrder, sourceOrder);
        }
    }
}

// What a baked model says about its meshes.
struct MeshFacts {
    std::string name;
    // Derived from the mesh's name alone, so the rules test what the name promises against the
    // geometry.
    SubMeshKind kind;
    // Mesh and sub-mesh names joined by an underscore, as in chair_seat. Line sub-meshes are
    // included, so this list can be longer than the list of triangles.
    std::vector<std::string> subEntities;
    // Per triangle sub-mesh: its triangles' corners.
    std::vector<std::vector<Vec3>> triangles;
    // Covers all sub-meshes, lines as well as triangles.
    math::AABB3<float> box;
    // True once a triangle sub-mesh has a material with opacity above zero. Lines do not count.
    bool drawnVisibly = false;
};

// Collects the opacities from the library first, then goes through the meshes in file order,
// giving one entry per mesh. Only the first uniforms block of a material is read.
std::vector<MeshFacts> factsOf(const tools_test::BakedModel& model) {
    std::map<std::string, float> opacity;
    for (const proto::engine3D::Material& material : model.library.materials())
        opacity[material.name()] = math::fromProto(material.uniforms(0).diffuse_color()).w;
    std::vector<MeshFacts> facts;
    for (int m = 0; m < model.message.meshes_size(); ++m) {
        const proto::engine3D::Mesh& mesh = model.message.meshes(m);
        // Filled by position, so a field added to or moved within MeshFacts needs a change here
        // too.
        MeshFacts f{mesh.name(), meshKindFromName(mesh.name()), {}, {}, {}, false};
        for (int s = 0; s < mesh.sub_meshes_size(); ++s) {
            const engine3D::VertexData& data =
                *model.vertexData[static_cast<size_t>(m)][static_cast<size_t>(s)];
            f.subEntities.push_back(mesh.name() + "_" + mesh.sub_meshes(s).name());
            for (const Vec3& p : data.getPositions()) f.box.extend(p);
            // Lines leave the loop only after their name and positions have been recorded, and
            // before the triangle and visibility steps.
            if (data.getPrimitiveMode() != GL_TRIANGLES) continue;
            f.triangles.emplace_back();
            data.getTrianglePositions(f.triangles.back());
            // A material name that the library lacks gives opacity 0 through operator[], so such a
            // sub-mesh counts as not drawn.
            if (opacity[mesh.sub_meshes(s).default_material()] > 0.0f) f.drawnVisibly = true;
        }
        facts.push_back(std::move(f));
    }
    return facts;
}

// Whether the corners all lie in the plane of the first triangle, and that plane's normal.
bool flat(const std::vector<Vec3>& corners, Vec3& normal) {
    // The answer is false for fewer than three corners, with the normal left as it was, and also
    // when the first triangle has no area. The normal takes its direction from the first
    // triangle's winding: (0, 0, 3), (1, 0, 3), (0, 1, 3) give (0, 0, 1).
    if (corners.size() < 3) return false;
    normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (length(normal) <= 0.0f) return false;
    // Scaled to length 1 so that the dot product below is a distance from the plane, which the
    // limit of 1e-4 needs.
    normal = normal * (1.0f / length(normal));
    for (const Vec3& p : corners) {
        const Vec3 d = p - corners[0];
        if (std::fabs(d.x * normal.x + d.y * normal.y + d.z * normal.z) > 1e-4f) return false;
    }
    return true;
}

// The area of the triangles projected on a plane: (x, y) or (x, z).
float projectedArea(const std::vector<Vec3>& corners, bool xz) {
    // Half the cross product's component along the viewing axis is the area of the triangle's
    // shadow: (0, 0), (2, 0), (0, 1) have z = 2 and area 1. The absolute value makes winding
    // irrelevant, and triangles that overlap are counted each time.
    float area = 0.0f;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vec3 n = cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]);
        area += 0.5f * std::fabs(xz ? n.y : n.z);
    }
    return area;
}

TEST_F(ShippedModels, KeepTheMeshNameConventionsOfTheirObjectType) {
    using Check = void (*)(const std::vector<MeshFacts>&);
    // The text in what is both the trace shown on failure and the key under which applications are
    // counted, so it must match the strings at the end of the test exactly.
    struct Rule {
        const char* what;
        bool (*applies)(const CatalogueObject&);
        Check check;
    };
    // Static, because the rules are plain function pointers: only lambdas without captures convert
    // to those, and a static local can be used without capturing it.
    static const auto doorsAndWindows = [](const std::vector<MeshFacts>& facts) {
        // One suitable mesh among kinds 1, 2 and 7 is enough. Its flatness is judged on the whole
        // mesh's box, its area on the first triangle sub-mesh alone.
        bool opening = false;
        for (const MeshFacts& f : facts) {
            if (!(f.kind == 1 || f.kind == 2 || f.kind == 7)) continue;
            // The outline lies in the x-z plane: one y for all its corners, and an area there.
            opening = opening || (!f.triangles.empty() && f.box.max.y - f.box.min.y <= 1e-4f &&
                                  projectedArea(f.triangles.front(), true) > 0.05f);
        }
        EXPECT_TRUE(opening) << "a wall opening in the x-z plane";
    };
    static const auto bayTopView = [](const std::vector<MeshFacts>& facts) {
        EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [](const MeshFacts& f) { return f.kind == 10; }))
            << "a bay top view";
    };
    const std::vector<Rule> rules = {
        {"doors, windows and openings cut the wall and draw their plan symbol",
         [](const CatalogueObject& o) {
             return o.constraintType == 2 &&
                    (o.category == "Portes" || o.category == "Fenetres" || o.category == "Ouvertures");
         },
         [](const std::vector<MeshFacts>& facts) {
             doorsAndWindows(facts);
             bayTopView(facts);
         }},
        {"shutters draw their plan symbol", [](const CatalogueObject& o) { return o.category == "Volets"; },
         [](const std::vector<MeshFacts>& facts) { bayTopView(facts); }},
        {"roofs carry flat pans facing up and the roof-top surfaces",
         [](const CatalogueObject& o) { return o.constraintType == 5; },
         [](const std::vector<MeshFacts>& facts) {
             // Counted per triangle sub-mesh and not per mesh, so one mesh may carry several pans.
             // Kind 6 counts as a pan and kind 5 as a top.
             int pans = 0;
             int tops = 0;
             for (const MeshFacts& f : facts) {
                 if (f.kind != 5 && f.kind != 6) continue;
                 for (const std::vector<Vec3>& corners : f.triangles) {
                     Vec3 normal;
                     EXPECT_TRUE(flat(corners, normal)) << f.name << " is one flat polygon per sub-mesh";
                     EXPECT_GT(normal.z, 0.0f) << f.name << " faces up (counter-clockwise from above)";
                     EXPECT_GT(projectedArea(corners, false), 0.1f) << f.name << " covers plan area";
                     ++(f.kind == 6 ? pans : tops);
                 }
             }
             EXPECT_GE(pans, 1);
             // Only the numbers are matched: two pans need two tops, but nothing here pairs a top
             // with a particular pan.
             EXPECT_EQ(tops, pans);
         }},
        {"stairs and stairwells cut the ceiling",
         [](const CatalogueObject& o) { return o.category == "Escaliers" || o.id == "tremie_001"; },
         [](const std::vector<MeshFacts>& facts) {
             EXPECT_TRUE(
                 std::any_of(facts.begin(), facts.end(), [](const MeshFacts& f) { return f.kind == 3; }));
         }},
        {"pools cut the floor", [](const CatalogueObject& o) { return o.category == "PiscinesJacuzzis"; },
         [](const std::vector<MeshFacts>& facts) {
             EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [](const MeshFacts& f) {
                 // Both have to hold for the same mesh; another name of kind 4 does not satisfy
                 // the rule.
                 return f.kind == 4 && f.name == "b_piscine";
             }));
         }},
        {"what is drawn is named as a solid, down to its sub-entities",
         [](const CatalogueObject&) { return true; },
         [](const std::vector<MeshFacts>& facts) {
             for (const MeshFacts& f : facts) {
                 if (!f.drawnVisibly) continue;
                 EXPECT_TRUE(f.kind == 0 || f.kind == 8) << f.name;
                 // The joined names are classified afresh, because a sub-mesh's name could turn
                 // the kind of the whole into something else than the mesh's own.
                 for (const std::string& name : f.subEntities)
                     EXPECT_TRUE(meshKindFromName(name) == 0 || meshKindFromName(name) == 8) << name;
             }
         }},
    };

    // A rule that never applied has no entry, and operator[] then gives 0, which fails the totals
    // below.
    std::map<std::string, int> applied;
    for (const CatalogueObject& object : catalogueObjects()) {
        SCOPED_TRACE(object.id);
        tools_test::BakedModel model;
        ASSERT_TRUE(read(object.id, model));
        const std::vector<MeshFacts> facts = factsOf(model);
        for (const Rule& rule : rules) {
            // An object may fall under several rules; the last one applies to all of them.
            if (!rule.applies(object)) continue;
            SCOPED_TRACE(rule.what);
            rule.check(facts);
            ++applied[rule.what];
        }
        // Placed objects must be centred, or every creation reports the model; the box
        // leaves out roof pans and plan symbols, as the storey measures a new object.
        if (object.constraintType != 2 && object.constraintType != 10) {
            math::AABB3<float> box;
            for (const MeshFacts& f : facts)
                if (f.kind != 6 && f.kind != 9 && f.kind != 10) box.merge(f.box);
            // Only x and y matter, so a model may sit at any height. A box from -0.4 to 0.5 has
            // its centre at 0.05 and is refused.
            EXPECT_LE(std::fabs(box.center().x), 0.01f);
            EXPECT_LE(std::fabs(box.center().y), 0.01f);
        }
        // The preview draws only what is visible.
        tools_test::BakedModel preview;
        ASSERT_TRUE(read(object.id + "_preview", preview));
        for (const proto::engine3D::Mesh& mesh : preview.message.meshes()) {
            const SubMeshKind kind = meshKindFromName(mesh.name());
            EXPECT_FALSE(engine3D::isBooleanMeshKind(kind) || engine3D::isTopViewMeshKind(kind) ||
                         engine3D::isBayTopViewMeshKind(kind))
                << mesh.name();
        }
    }
    // Every rule met the objects it is about.
    EXPECT_EQ(applied["doors, windows and openings cut the wall and draw their plan symbol"], 11);
    // These totals follow the catalogue: a new shutter in the table means a new number here. The
    // rule for visible meshes has no total, as it applies to each object.
    EXPECT_EQ(applied["shutters draw their plan symbol"], 2);
    EXPECT_EQ(applied["roofs carry flat pans facing up and the roof-top surfaces"], 4);
    EXPECT_EQ(applied["stairs and stairwells cut the ceiling"], 4);
    EXPECT_EQ(applied["pools cut the floor"], 1);
}

TEST_F(ShippedModels, HaveEveryPartTheMaterialAliasTableNames) {
    const auto& models = core::ModelMaterialAliasTable::instance().models();
    // Without this, an empty table would let the loop below pass having checked nothing.
    EXPECT_FALSE(models.empty());
    for (const auto& [modelName, rules] : models) {
        SCOPED_TRACE(modelName);
        tools_test::BakedModel model;
        // The table's model names serve directly as file stems, so an entry for a model that is
        // not shipped ends the test here.
        ASSERT_TRUE(read(modelName, model));
        std::set<std::string> subEntities;
        // Gathers the joined names of all meshes, since a part in the table is named as mesh,
        // underscore, sub-mesh. The lookup below is exact, including upper and lower case.
        for (const MeshFacts& f : factsOf(model))
            subEntities.insert(f.subEntities.begin(), f.subEntities.end());
        for (const core::MaterialSlotAlias& rule : rules)
            for (const std::string& part : rule.partNames)
                EXPECT_TRUE(subEntities.count(part))
                    << "slot " << rule.slotName << ": no part \"" << part << "\"";
    }
}

} // namespace
