// The material file: what a save writes and a load gives back, the transparency type
// derived when none is stored (and a stored one applied), the normal map found beside a
// diffuse map, imported pictures from their folder or the open project's package, and the
// names from outside that must not become paths: texture names that leave their folder,
// stored programs that are not shipped, filters out of range. Headless GL, with an
// isolated resource folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/engine3D.pb.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::Material;
using engine3D::testing::setDiffuse;
using engine3D::testing::setSlot;
using engine3D::testing::storedMaterial;
using math::Vector3;
using math::Vector4;

// Checks how a material travels between its stored message and the live object. Tests start from a
// stored message, change the fields of interest and pass it to loaded, then look at the getters,
// the texture slots and the captured log. savedForm goes the other way, through a real file, so a
// round trip is loaded, savedForm and then loaded or load. The resources member gives each test
// its own folders, which tests fill with pictures, packages and broken files before loading.
class MaterialFileGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Leaves resources null when the base has skipped or failed. The test body does not run
        // then, so nothing dereferences it.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::MaterialResources>();
    }
    void TearDown() override {
        // Released before the base tears down, in the reverse order of SetUp.
        resources.reset();
        GLTest::TearDown();
    }

    // The stored form of a material saved to a file.
    proto::engine3D::Material savedForm(const Material& material) const {
        // The path is the same on each call, so a later save overwrites an earlier one. A test
        // that loads saved.mat itself must do so before it calls this again.
        const std::string path = resources->root() + "/saved.mat";
        material.save(path);
        proto::engine3D::Material message;
        // An EXPECT because the ASSERT macros return without a value and cannot be used in a
        // function that returns a message. On a parse failure the caller goes on with whatever was
        // parsed.
        EXPECT_TRUE(message.ParseFromString(velmora_test::readFile(path)));
        return message;
    }

    // Loads straight from the message into a new material, without the file reading and size limit
    // that load goes through. Tests that need values set before the load call fromProto on their
    // own material instead.
    std::shared_ptr<Material> loaded(const proto::engine3D::Material& message) const {
        auto material = std::make_shared<Material>();
        material->fromProto(message);
        return material;
    }

    std::unique_ptr<engine3D::testing::MaterialResources> resources;
};

TEST_F(MaterialFileGL, ASavedMaterialLoadsBackWithWhatTheFileCarries) {
    std::filesystem::create_directories(resources->folders.importedTextures);
    velmora_test::writeFile(resources->folders.importedTextures + "/photo.webp",
                            engine3D::testing::webpFile(2, 2, 10, 20, 30, std::nullopt));

    proto::engine3D::Material stored = storedMaterial("oak");
    // Slots 0, 3 and 5 leave gaps, so a save that packed the used slots together would be noticed.
    // Slot 3 is the imported one, which must keep both its mark and its plain file name.
    setSlot(stored, 0, "Database/Textures/stone.webp", false);
    setSlot(stored, 3, "photo.webp", true);
    setSlot(stored, 5, "Database/Textures/glass.webp", false);
    auto original = loaded(stored);
    ASSERT_TRUE(original->getTexture(3));
    EXPECT_TRUE(original->getTexture(3)->isImported());
    // These values are set after the load, so the save has to take them from the live material and
    // not from the message it came from.
    original->setDiffuseColor(Vector4<float>{0.5f, 0.25f, 0.75f, 1.0f});
    original->setSpecularColor(Vector3<float>{0.1f, 0.2f, 0.3f});
    original->setOverlayColor(Vector3<float>{1.0f, 0.5f, 0.0f});
    original->setAmbientColor(Vector3<float>{0.4f, 0.4f, 0.4f});
    original->setShininess(0.3f);
    original->setFilter(2);
    original->setTransparencyType(1);

    const proto::engine3D::Material saved = savedForm(*original);
    ASSERT_EQ(saved.uniforms_size(), 1);
    const proto::engine3D::MaterialUniforms& uniforms = saved.uniforms(0);
    ASSERT_EQ(uniforms.texture_slots_size(), 8) << "every slot is written, the empty ones too";
    EXPECT_EQ(uniforms.texture_slots(0).texture_name(), "Database/Textures/stone.webp");
    EXPECT_FALSE(uniforms.texture_slots(0).imported());
    EXPECT_EQ(uniforms.texture_slots(3).texture_name(), "photo.webp");
    EXPECT_TRUE(uniforms.texture_slots(3).imported());
    EXPECT_EQ(uniforms.texture_slots(1).texture_name(), "");
    // An empty slot is written with an empty name and without the imported field, which is
    // different from the field being stored as false.
    EXPECT_FALSE(uniforms.texture_slots(1).has_imported());
    EXPECT_FLOAT_EQ(uniforms.ambient_color().x(), 0.4f) << "the ambient colour is written";
    // A material under automatic selection stores no program paths; its selection mask is what the
    // load restores.
    EXPECT_FALSE(uniforms.has_shader_program());

    // A material whose per-instance values differ: the load leaves those alone.
    auto copy = std::make_shared<Material>();
    // Ambient colour and opacity get values that differ from the saved material's, so a load that
    // overwrote them would show. The file does carry an ambient colour of 0.4, yet 0.9 must
    // remain.
    copy->setAmbientColor(Vector3<float>{0.9f, 0.9f, 0.9f});
    copy->setOpacity(0.5f);
    ASSERT_TRUE(copy->load(resources->root() + "/saved.mat"));
    EXPECT_EQ(copy->getName(), "oak");
    EXPECT_EQ(copy->getBaseName(), "oak");
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(copy->getTexture(slot), original->getTexture(slot)) << slot;
    EXPECT_EQ(copy->getDiffuseColor(), original->getDiffuseColor());
    EXPECT_EQ(copy->getSpecularColor(), original->getSpecularColor());
    EXPECT_EQ(copy->getOverlayColor(), original->getOverlayColor());
    EXPECT_EQ(copy->getAmbientColor(), (Vector3<float>{0.9f, 0.9f, 0.9f})) << "and not read back";
    EXPECT_FLOAT_EQ(copy->getShininess(), 0.3f);
    EXPECT_EQ(copy->getFilter(), 2);
    // 30 is also the mask a material falls back to when its stored program is refused, while 0
    // goes with an explicit program.
    EXPECT_EQ(copy->getShaderProgramAutoSelectionMask(), 30);
    EXPECT_EQ(copy->getTransparencyType(), 1);
    EXPECT_FLOAT_EQ(copy->getOpacity(), 0.5f);
    EXPECT_FALSE(copy->isDoubleSided());

    // Render type and double-sided come from files only.
    proto::engine3D::Material sided = stored;
    sided.mutable_uniforms(0)->set_render_type(3);
    sided.mutable_uniforms(0)->set_double_sided(true);
    auto twoSided = loaded(sided);
    // Saves and loads once more, because the first load only shows that the fields are read. The
    // save must write them back for the third material to have them.
    const proto::engine3D::Material savedAgain = savedForm(*twoSided);
    EXPECT_EQ(savedAgain.uniforms(0).render_type(), 3);
    EXPECT_TRUE(savedAgain.uniforms(0).double_sided());
    auto back = loaded(savedAgain);
    EXPECT_EQ(back->getRenderType(), 3);
    EXPECT_TRUE(back->isDoubleSided());
}

TEST_F(MaterialFileGL, AnExplicitProgramIsSavedAndLoadedFromTheShippedShaders) {
    Material material;
    material.setName("painted");
    material.setShaderProgram("DiffuseColor");
    ASSERT_NE(material.getShaderProgram(), nullptr);
    const proto::engine3D::Material saved = savedForm(material);
    ASSERT_TRUE(saved.uniforms(0).has_shader_program());
    EXPECT_EQ(saved.uniforms(0).shader_program().vertex_shader_path(),
              material.getShaderProgram()->getVertexShader()->getPath());

    // Starts after the save, so the check for warnings covers the load only.
    platform::ScopedLogCapture log;
    auto back = loaded(saved);
    // The load must find the program already in use and not build a second one. The mask of 0 then
    // keeps automatic selection from replacing it.
    EXPECT_EQ(back->getShaderProgram(), material.getShaderProgram());
    EXPECT_EQ(back->getShaderProgramAutoSelectionMask(), 0);
    EXPECT_TRUE(log.at(platform::kLogWarning).empty());
}

TEST_F(MaterialFileGL, AStoredProgramThatIsNotShippedFallsBackToAuto3D) {
    struct Case {
        const char* vertex;
        const char* fragment;
    };
    // Absolute paths, a name that is not shipped, a shipped vertex shader paired with a bad
    // fragment path, and empty names. The third row shows that one bad half is enough to drop the
    // pair.
    const std::vector<Case> cases = {
        {"/tmp/x.vsh", "/tmp/x.fsh"},
        {"Shader/Unshipped.vsh", "Shader/Unshipped.fsh"},
        {"Shader/DiffuseColor.vsh", "../../DiffuseColor.fsh/.."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        proto::engine3D::Material stored = storedMaterial("custom");
        // Stored as 0, the mask of an explicit program, so the 30 expected below can only come
        // from the fallback.
        stored.mutable_uniforms(0)->set_shader_program_auto_selection_mask(0);
        stored.mutable_uniforms(0)->mutable_shader_program()->set_vertex_shader_path(c.vertex);
        stored.mutable_uniforms(0)->mutable_shader_program()->set_fragment_shader_path(c.fragment);
        platform::ScopedLogCapture log;
        auto material = loaded(stored);
        EXPECT_EQ(material->getShaderProgramAutoSelectionMask(), 30);
        // The fallback sets the mask only. The program stays null until the material is next asked
        // to choose a variant.
        EXPECT_EQ(material->getShaderProgram(), nullptr);
        // An ASSERT because the next line indexes the first entry. The warning must name the
        // material, so that a user can tell which one lost its program.
        ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
        EXPECT_NE(log.at(platform::kLogWarning)[0].text.find("\"custom\""), std::string::npos)
            << log.at(platform::kLogWarning)[0].text;
    }

    // Another folder's copy of a shipped shader is read from the shipped folder.
    proto::engine3D::Material stored = storedMaterial("moved");
    stored.mutable_uniforms(0)->set_shader_program_auto_selection_mask(0);
    stored.mutable_uniforms(0)->mutable_shader_program()->set_vertex_shader_path(
        "/elsewhere/DiffuseColor.vsh");
    stored.mutable_uniforms(0)->mutable_shader_program()->set_fragment_shader_path(
        "/elsewhere/DiffuseColor.fsh");
    auto material = loaded(stored);
    ASSERT_NE(material->getShaderProgram(), nullptr);
    // Only the file name of the stored path counts: "/elsewhere/DiffuseColor.vsh" becomes the
    // shipped DiffuseColor.vsh. The comparison is of plain text, so the double slash is part of
    // the expected path.
    EXPECT_EQ(material->getShaderProgram()->getVertexShader()->getPath(),
              resources->data() + "//Shader/DiffuseColor.vsh");
}

TEST_F(MaterialFileGL, TheTransparencyTypeIsDerivedWhenNoneIsStored) {
    struct Case {
        const char* name;
        int32_t typeBefore;
        float opacityBefore;
        const char* texture;
        float alpha;
        bool withDiffuse;
        int32_t type;
        bool transparent;
    };
    // With no stored type, the result depends on the stored alpha, the opacity and type the
    // material had before, and the alpha of its texture. An alpha of 0.5, an opacity of 0.5 or a
    // texture with alpha each turn type 0 into 2, while type 1 stays 1 and is not transparent at
    // full alpha.
    const std::vector<Case> cases = {
        {"opaque colour, no texture", 0, 1.0f, "", 1.0f, true, 0, false},
        {"half alpha", 0, 1.0f, "", 0.5f, true, 2, true},
        {"low opacity before loading", 0, 0.5f, "", 1.0f, true, 2, true},
        {"type 2 before loading", 2, 1.0f, "", 1.0f, true, 2, true},
        {"type 1 before loading is kept", 1, 1.0f, "", 1.0f, true, 1, false},
        {"a texture with alpha", 0, 1.0f, "Database/Textures/glass.webp", 1.0f, true, 2, true},
        {"a texture without alpha", 0, 1.0f, "Database/Textures/stone.webp", 1.0f, true, 0, false},
        {"no diffuse colour stored: black, alpha 0", 0, 1.0f, "", 1.0f, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::engine3D::Material stored = storedMaterial("derived");
        setDiffuse(stored, 1.0f, 1.0f, 1.0f, c.alpha);
        // Removes the colour set just above. A missing message field reads as zeros, so the
        // diffuse colour becomes (0, 0, 0, 0), and its alpha of 0 makes the material blended.
        if (!c.withDiffuse) stored.mutable_uniforms(0)->clear_diffuse_color();
        if (*c.texture) setSlot(stored, 0, c.texture);
        Material material;
        // Both must be set before the load: the type is an input to the derivation, and the
        // opacity is a value that the load leaves alone.
        material.setTransparencyType(c.typeBefore);
        material.setOpacity(c.opacityBefore);
        material.fromProto(stored);
        EXPECT_EQ(material.getTransparencyType(), c.type);
        EXPECT_EQ(material.isTransparent(), c.transparent);
        if (!c.withDiffuse) {
            EXPECT_EQ(material.getDiffuseColor(), (Vector4<float>{0, 0, 0, 0}));
        }
    }
}

TEST_F(MaterialFileGL, AStoredTypeIsAppliedToTheTransparentFlag) {
    struct Case {
        int32_t typeBefore;
        int32_t stored;
        float alpha;
        bool transparent;
    };
    // Type 2 is transparent even at alpha 1 and type 0 is not. Type 1 depends on the colour: alpha
    // 1 gives an opaque material, alpha 0.5 a transparent one.
    const std::vector<Case> cases = {
        {0, 2, 1.0f, true},  // always blended, whatever the colour
        {2, 0, 1.0f, false}, // a blended material loads an opaque one
        {0, 1, 1.0f, false},
        {0, 1, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typeBefore << " then stored " << c.stored);
        proto::engine3D::Material stored = storedMaterial("typed");
        setDiffuse(stored, 1.0f, 1.0f, 1.0f, c.alpha);
        // Setting the field counts as storing a type even when the value is 0, so a former type 2
        // is replaced. With the field left unset, that 2 would have been kept.
        stored.mutable_uniforms(0)->set_transparency_type(c.stored);
        Material material;
        material.setTransparencyType(c.typeBefore);
        material.fromProto(stored);
        EXPECT_EQ(material.getTransparencyType(), c.stored);
        EXPECT_EQ(material.isTransparent(), c.transparent);
    }
}

TEST_F(MaterialFileGL, ANormalMapBesideTheDiffuseMapTakesTheNextSlot) {
    proto::engine3D::Material stored = storedMaterial("relief");
    // The picture wood_nm.webp lies beside wood.webp, so loading slot 0 also fills slot 1 and the
    // entry stored for slot 1 is not used.
    setSlot(stored, 0, "Database/Textures/wood.webp");
    setSlot(stored, 1, "Database/Textures/glass.webp"); // passed over for the normal map
    setSlot(stored, 2, "Database/Textures/stone.webp");
    setSlot(stored, 7, "Database/Textures/wood.webp"); // its normal map has no slot left
    auto material = loaded(stored);
    ASSERT_TRUE(material->getTexture(0));
    ASSERT_TRUE(material->getTexture(1));
    EXPECT_EQ(material->getTexture(1)->getPath(), "/Database/Textures/wood_nm.webp");
    EXPECT_EQ(material->getTexture(2)->getPath(), "/Database/Textures/stone.webp");
    // The same name in two slots gives one shared texture.
    EXPECT_EQ(material->getTexture(7), material->getTexture(0));
    // Slots 0, 1, 2 and 7 are filled. Slot 3 stays empty because no normal map is found beside
    // stone.webp, and slot 7 is the last one, so the second normal map has nowhere to go.
    EXPECT_EQ(material->getTextureCount(), 4u);
    EXPECT_FALSE(material->isTransparent()) << "the passed-over entry had alpha";
}

TEST_F(MaterialFileGL, TextureNamesThatLeaveTheResourceFolderAreRefused) {
    const std::string outside = resources->root() + "/outside";
    velmora_test::writeFile(outside + "/x.webp", engine3D::testing::webpFile(2, 2, 1, 2, 3, std::nullopt));
    // The name that goes through this link has no ".." in it and leads to a real picture, so only
    // resolving the link shows that it leaves the data folder.
    std::filesystem::create_directory_symlink(outside, resources->data() + "/Database/linked");
    velmora_test::writeFile(resources->root() + "/x.webp",
                            engine3D::testing::webpFile(2, 2, 1, 2, 3, std::nullopt));

    // Covers parent steps at the start and in the middle, an absolute path, a backslash, the link
    // and an embedded null character. The last string needs its length of 9, since without it the
    // text would end at the null and become plain "Data".
    const std::vector<std::string> refused = {"../x.webp",
                                              "/etc/passwd",
                                              "a\\b",
                                              "Database/../../x.webp",
                                              "Database/linked/x.webp",
                                              std::string("Data\0base", 9)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        proto::engine3D::Material stored = storedMaterial("escape");
        setSlot(stored, 0, name);
        setSlot(stored, 2, "Database/Textures/wood.webp");
        platform::ScopedLogCapture log;
        auto material = loaded(stored);
        EXPECT_FALSE(material->getTexture(0));
        EXPECT_TRUE(material->getTexture(2)) << "the other slots still load";
        // Exactly one error, and its text says "refused", which sets it apart from the "Can't load
        // texture" message for a missing picture.
        ASSERT_EQ(log.at(platform::kLogError).size(), 1u);
        EXPECT_NE(log.at(platform::kLogError)[0].text.find("refused"), std::string::npos);
    }

    proto::engine3D::Material stored = storedMaterial("inside");
    setSlot(stored, 0, "Database/Textures/wood.webp");
    auto material = loaded(stored);
    ASSERT_TRUE(material->getTexture(0));
    // The stored name has no leading slash, but the path of the loaded texture does.
    EXPECT_EQ(material->getTexture(0)->getPath(), "/Database/Textures/wood.webp");
    EXPECT_FALSE(material->getTexture(0)->isImported());

    // A missing picture inside the folder is an ordinary failure, logged with its path.
    setSlot(stored, 0, "Database/Textures/missing.webp");
    platform::ScopedLogCapture log;
    material = loaded(stored);
    EXPECT_FALSE(material->getTexture(0));
    EXPECT_TRUE(
        log.contains(platform::kLogError, "Can't load texture : \"/Database/Textures/missing.webp\""));
}

TEST_F(MaterialFileGL, AnImportedPictureComesFromItsFolderElseFromTheOpenPackage) {
    engine3D::testing::FakeProjectFolders& folders = resources->folders;
    std::filesystem::create_directories(folders.importedTextures);
    velmora_test::writeFile(folders.importedTextures + "/mine.webp",
                            engine3D::testing::webpFile(2, 2, 10, 10, 10, std::nullopt));
    // The package exists from here on but is not the open one until folders.package is set, so the
    // first load below depends on the folder alone.
    const std::string package = engine3D::testing::writePackage(
        resources->root() + "/project.vmr",
        {{"Textures/shared.webp", engine3D::testing::webpFile(2, 2, 20, 20, 20, std::nullopt)},
         {"Textures/sub/deep.webp", engine3D::testing::webpFile(2, 2, 30, 30, 30, std::nullopt)}});

    // In the folder, by file name only: the stored folders are dropped.
    proto::engine3D::Material stored = storedMaterial("imported");
    // Cut down to "mine.webp" before the lookup, so the parent steps have no effect and the
    // picture comes from the imported folder.
    setSlot(stored, 0, "../../elsewhere/mine.webp", true);
    auto material = loaded(stored);
    ASSERT_TRUE(material->getTexture(0));
    EXPECT_EQ(material->getTexture(0)->getPath(), folders.importedTextures + "/mine.webp");
    EXPECT_TRUE(material->getTexture(0)->isImported());

    // Not in the folder: the open project's package entry "Textures/<name>".
    folders.package = package;
    setSlot(stored, 0, "shared.webp", true);
    // The package lookup keeps the inner folder, giving the entry "Textures/sub/deep.webp". Only
    // the lookup in the imported folder goes by file name alone.
    setSlot(stored, 2, "sub/deep.webp", true);
    material = loaded(stored);
    ASSERT_TRUE(material->getTexture(0));
    EXPECT_EQ(material->getTexture(0)->getPath(), package + "/Textures/shared.webp");
    EXPECT_TRUE(material->getTexture(0)->isImported());
    ASSERT_TRUE(material->getTexture(2));
    EXPECT_EQ(material->getTexture(2)->getPath(), package + "/Textures/sub/deep.webp");
    // Saved again, an imported picture keeps its file name.
    EXPECT_EQ(savedForm(*material).uniforms(0).texture_slots(0).texture_name(), "shared.webp");

    // Neither: the slot stays empty and the imported path is logged.
    setSlot(stored, 0, "nowhere.webp", true);
    setSlot(stored, 2, "../escape.webp", true); // no such package entry may be asked for
    platform::ScopedLogCapture log;
    material = loaded(stored);
    EXPECT_FALSE(material->getTexture(0));
    EXPECT_FALSE(material->getTexture(2));
    // The package is still open and was no help either, but the error names the path in the
    // imported folder, which is where a user would put the picture.
    EXPECT_TRUE(log.contains(platform::kLogError,
                             "Can't load texture : \"" + folders.importedTextures + "/nowhere.webp\""));
}

TEST_F(MaterialFileGL, AFilterOutOfRangeLoadsAsNoneWithAWarning) {
    proto::engine3D::Material stored = storedMaterial("filtered");
    // The other tests use filter 2 as a valid value, and 7 lies beyond the range. Shininess and a
    // texture are stored too, to show that a bad filter does not stop the rest of the load.
    stored.mutable_uniforms(0)->set_filter(7);
    stored.mutable_uniforms(0)->set_shininess(0.4f);
    setSlot(stored, 0, "Database/Textures/stone.webp");
    platform::ScopedLogCapture log;
    auto material = loaded(stored);
    // The number is replaced during the load. setFilter, by contrast, keeps an unknown number and
    // leaves the fallback to the lighting defines.
    EXPECT_EQ(material->getFilter(), 0);
    EXPECT_FLOAT_EQ(material->getShininess(), 0.4f);
    EXPECT_TRUE(material->getTexture(0));
    ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_NE(log.at(platform::kLogWarning)[0].text.find("filter 7"), std::string::npos);

    stored.mutable_uniforms(0)->set_filter(2);
    // The same message with a valid filter, so the warning above was caused by the number and
    // nothing else in it.
    EXPECT_EQ(loaded(stored)->getFilter(), 2);
}

TEST_F(MaterialFileGL, FilesThatCannotBeReadChangeNothing) {
    const std::string folder = resources->root();
    Material material;
    // Marker values that each failed load must leave alone. They are checked once, after the last
    // failure.
    material.setName("before");
    material.setShininess(0.2f);

    platform::ScopedLogCapture log;
    EXPECT_FALSE(material.load(folder + "/missing.mat"));
    // An empty input is a valid protobuf message with nothing set, so parsing alone would accept
    // this file; load has to refuse it separately.
    velmora_test::writeFile(folder + "/empty.mat", "");
    EXPECT_FALSE(material.load(folder + "/empty.mat"));
    // Short enough to pass the size limit, so this one has to fail in the parser.
    velmora_test::writeFile(folder + "/garbage.mat", "\x0a\xff\xff\xff\xff\x0f not a material");
    EXPECT_FALSE(material.load(folder + "/garbage.mat"));
    EXPECT_FALSE(material.load(folder)) << "a folder";
    EXPECT_TRUE(log.entries.empty()) << "unreadable files are the caller's to report";

    // A file beyond any material's size is refused before it is read.
    velmora_test::writeFile(folder + "/huge.mat", std::string((1u << 20) + 1, '\x08'));
    // One byte over 1 MiB: (1 << 20) + 1 is 1048577. Unlike the unreadable files above, this
    // refusal is logged by load itself, as the first entry in a log that was empty until now.
    EXPECT_FALSE(material.load(folder + "/huge.mat"));
    EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    // The same limit holds when the bytes are handed over directly and the path is empty.
    EXPECT_FALSE(material.load(std::string(), std::string((1u << 20) + 1, '\x08')));
    EXPECT_EQ(material.getName(), "before");
    EXPECT_FLOAT_EQ(material.getShininess(), 0.2f);

    // A stored material without uniforms: names taken, the rest unchanged.
    proto::engine3D::Material bare;
    bare.set_name("bare");
    platform::ScopedLogCapture bareLog;
    // Returns true although an error is logged, so the result alone does not tell a caller that
    // the material had no uniforms.
    EXPECT_TRUE(material.load(std::string(), engine3D::testing::bytesOf(bare)));
    EXPECT_EQ(material.getName(), "bare");
    EXPECT_FLOAT_EQ(material.getShininess(), 0.2f);
    EXPECT_TRUE(bareLog.contains(platform::kLogError, "Material appear to be empty"));
}

TEST_F(MaterialFileGL, ASaveThatFailsIsLoggedAndLeavesNoFile) {
    // An ordinary file stands where the path below needs a folder, so the save fails whatever
    // permissions the test runs with.
    velmora_test::writeFile(resources->root() + "/file", "x");
    Material material;
    material.setName("oak");
    const std::string path = resources->root() + "/file/oak.mat";
    platform::ScopedLogCapture log;
    // save gives no result to check here, so the log entry with the material's name and path is
    // how the failure shows.
    material.save(path);
    EXPECT_TRUE(
        log.contains(platform::kLogError, "Can't save material : \"oak\" in file : \"" + path + "\""));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
