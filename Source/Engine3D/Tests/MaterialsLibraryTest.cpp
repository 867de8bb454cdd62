// Materials libraries: keys in the lower-cased library name with the material's own case,
// the first registration of a key shared by every later library, the files that cannot
// be read, and every library the build bakes beside the shipped models. Headless GL.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Materials/MaterialsLibrary.h"
#include "Engine3D/engine3D.pb.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::Material;
using engine3D::MaterialManager;
using engine3D::MaterialsLibrary;
using engine3D::testing::setDiffuse;
using engine3D::testing::storedMaterial;

// Gives each test a folder of resources that lives inside the GL fixture's own lifetime: built
// after GLTest::SetUp and released before GLTest::TearDown.
class MaterialsLibraryGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // has to look for it and stop before building the resources.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::MaterialResources>();
    }
    void TearDown() override {
        // Also correct when nothing is held, either because SetUp returned early or because the
        // test released the resources itself.
        resources.reset();
        GLTest::TearDown();
    }

    // A library of materials named as given, each of its own red.
    static proto::engine3D::MaterialsLibrary
    library(const std::string& name, const std::vector<std::pair<std::string, float>>& materials) {
        proto::engine3D::MaterialsLibrary message;
        message.set_name(name);
        message.set_sourcehash("hash-" + name);
        // Entries are added in the given order and repeats are kept, which the test of repeated
        // names relies on. The red value marks which entry a registered material came from.
        for (const auto& [materialName, red] : materials) {
            proto::engine3D::Material stored = storedMaterial(materialName);
            setDiffuse(stored, red, 0.0f, 0.0f);
            *message.add_materials() = stored;
        }
        return message;
    }

    std::unique_ptr<engine3D::testing::MaterialResources> resources;
};

// A key is the lower-cased library name, three underscores and the material name unchanged. The
// manager is shared by the process, so a test that had registered the same keys earlier would win
// over the colours given here.
TEST_F(MaterialsLibraryGL, KeysLowerTheLibraryNameAndTheFirstRegistrationWins) {
    EXPECT_EQ(MaterialsLibrary::makeKey("Chaise_LIB", "Bois Clair"), "chaise_lib___Bois Clair");

    MaterialsLibrary first;
    // Three entries give two materials: the second "Bois" has the key of the first, so its red of
    // 0.9 is dropped and 0.1 stays.
    first.fromProto(library("Chaise_LIB", {{"Bois", 0.1f}, {"Metal", 0.2f}, {"Bois", 0.9f}}));
    EXPECT_EQ(first.getName(), "Chaise_LIB");
    EXPECT_EQ(first.getSourceHash(), "hash-Chaise_LIB");
    ASSERT_EQ(first.getMaterials().size(), 2u);
    const std::shared_ptr<Material> wood = first.find("chaise_lib___Bois");
    ASSERT_TRUE(wood);
    EXPECT_FLOAT_EQ(wood->getDiffuseColor().x, 0.1f) << "a repeated entry does not replace the first";
    // The registered material's name is the whole key, while the base name keeps the name stored
    // in the library.
    EXPECT_EQ(wood->getName(), "chaise_lib___Bois");
    EXPECT_EQ(wood->getBaseName(), "Bois");
    EXPECT_EQ(MaterialManager::instance().findMaterial("chaise_lib___Bois"), wood);
    // find compares the key exactly and lowers nothing, so callers must build keys with makeKey.
    // Neither the library's original case nor a lower-cased material name matches.
    EXPECT_FALSE(first.find("Chaise_LIB___Bois"));
    EXPECT_FALSE(first.find("chaise_lib___bois"));

    // Another library of the same name (any case) receives the registered objects.
    MaterialsLibrary second;
    // "Bois" gives a key that is already registered, so this library receives the existing object
    // and its 0.5 is ignored. "Verre" is new and is registered from this library.
    second.fromProto(library("CHAISE_lib", {{"Bois", 0.5f}, {"Verre", 0.6f}}));
    EXPECT_EQ(second.find("chaise_lib___Bois"), wood);
    EXPECT_FLOAT_EQ(second.find("chaise_lib___Bois")->getDiffuseColor().x, 0.1f);
    ASSERT_TRUE(second.find("chaise_lib___Verre"));
    EXPECT_EQ(MaterialManager::instance().findMaterial("chaise_lib___Verre"),
              second.find("chaise_lib___Verre"));

    // The materials outlive the libraries in the manager's cache.
    std::weak_ptr<Material> kept = wood;
    first = MaterialsLibrary();
    second = MaterialsLibrary();
    EXPECT_FALSE(kept.expired());
}

TEST_F(MaterialsLibraryGL, FilesThatCannotBeReadAreLoggedAndLeaveTheLibraryEmpty) {
    const std::string folder = resources->root();
    velmora_test::writeFile(folder + "/garbage.matl", "\x0a\xff\xff\xff\xff\x0f");
    // One byte over the limit: 16 << 20 is 16777216, and the file has 16777217 bytes. The expected
    // message speaks of reading and not of parsing, so the size is what must stop it.
    velmora_test::writeFile(folder + "/huge.matl", std::string((16u << 20) + 1, '\x08'));
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder + "/missing.matl", "Can't read materials library : \"" + folder + "/missing.matl\""},
        {folder + "/garbage.matl", "Can't parse materials library : \"" + folder + "/garbage.matl\""},
        {folder + "/huge.matl",
         "Can't read materials library : \"" + folder + "/huge.matl\" (larger than 16777216 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case keeps the message of one file from satisfying the check of
        // another.
        platform::ScopedLogCapture log;
        MaterialsLibrary library;
        EXPECT_FALSE(library.load(c.path));
        EXPECT_TRUE(log.contains(platform::kLogError, c.message));
        EXPECT_TRUE(library.getMaterials().empty());
    }

    // A library without materials is still a valid file: load returns true and keeps the name, but
    // an error is logged. Callers cannot take a true result to mean that there are materials.
    proto::engine3D::MaterialsLibrary empty;
    empty.set_name("empty_lib");
    std::string bytes;
    empty.SerializeToString(&bytes);
    velmora_test::writeFile(folder + "/empty.matl", bytes);
    platform::ScopedLogCapture log;
    MaterialsLibrary library;
    EXPECT_TRUE(library.load(folder + "/empty.matl"));
    EXPECT_EQ(library.getName(), "empty_lib");
    EXPECT_TRUE(log.contains(platform::kLogError, "Materials library appear to be emty"));
}

TEST_F(MaterialsLibraryGL, EveryShippedLibraryRegistersItsMaterialsWithTheirTextures) {
    // Releases the test's own resource folder and its registered project folders before the
    // environment of the shipped data is set up. TearDown then finds nothing left to release.
    resources.reset();
    engine3D::testing::ResourceEnvironment shipped(VELMORA_DATA_DIR);
    const std::string models = std::string(VELMORA_DATA_DIR) + "/Database/Models";
    int libraries = 0;
    // One capture spans the whole loop, so an error logged while loading any library fails the
    // check at the end.
    platform::ScopedLogCapture log;
    for (const auto& entry : std::filesystem::directory_iterator(models)) {
        if (entry.path().extension() != ".matl") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++libraries;
        MaterialsLibrary library;
        ASSERT_TRUE(library.load(entry.path().string()));
        const std::string stem = entry.path().stem().string();
        // With an empty material name makeKey leaves only the lower-cased library part, so this
        // compares the library's name with the file's stem regardless of case. "Chaise_LIB" and
        // "chaise_lib" would both give "chaise_lib___".
        EXPECT_EQ(MaterialsLibrary::makeKey(library.getName(), ""), MaterialsLibrary::makeKey(stem, ""));
        ASSERT_FALSE(library.getMaterials().empty());
        for (const auto& [key, material] : library.getMaterials()) {
            EXPECT_EQ(key, MaterialsLibrary::makeKey(stem, material->getBaseName()));
            EXPECT_EQ(MaterialManager::instance().findMaterial(key), material);
        }
        // A material that names a picture has it.
        proto::engine3D::MaterialsLibrary stored;
        // The file is parsed again as a plain message, so the expected textures come from the
        // stored data and not from the library being tested.
        ASSERT_TRUE(stored.ParseFromString(velmora_test::readFile(entry.path().string())));
        for (const proto::engine3D::Material& material : stored.materials()) {
            const std::shared_ptr<Material> registered =
                library.find(MaterialsLibrary::makeKey(stored.name(), material.name()));
            ASSERT_TRUE(registered) << material.name();
            // Checked in both directions: a named picture must be loaded into slot 0, and an empty
            // name must leave that slot empty.
            EXPECT_EQ(registered->hasTexture(0),
                      !material.uniforms(0).texture_slots(0).texture_name().empty())
                << material.name();
        }
    }
    // With no library in the folder the loop would check nothing and the test would pass, so at
    // least one is required.
    EXPECT_GT(libraries, 0) << "the build bakes Data/Database/Models";
    // GoogleTest evaluates the streamed message only when the check fails, so front is called only
    // when there is an error to show.
    EXPECT_TRUE(log.at(platform::kLogError).empty()) << log.at(platform::kLogError).front().text;
}

} // namespace
