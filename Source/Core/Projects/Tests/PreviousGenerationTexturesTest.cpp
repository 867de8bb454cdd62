// The previous generation's user textures (headless GL: the materials load their
// picture): copied with a material file each, once, only regular files of a bounded size,
// and nothing lost when a copy fails.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Core/Projects/Tests/PreviousGenerationTestSupport.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Engine3D/Tests/TextureTestSupport.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using core::PreviousGenerationImport;
using previous_generation_test::ImportWorld;

// Runs the texture import against an old cache folder built on disk and compares the folders
// before and after. A test fills the old folder, runs the importer, then checks the copies, the
// material files, what stayed behind and the flag in the user defaults that limits the import to
// one run. The caches path in the facade decides where the importer looks, so it must be set
// before the run. Listing a folder gives an empty set when it is missing as well as when it is
// empty, so tests that need to tell these apart ask fs::exists.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// Gives each test a new world with a caches folder but no old folder inside it; that one appears
// only when the test puts something there.
class PreviousGenerationImportTextures : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that call only, so it has to be
        // checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        world.facade.caches = world.folder / "Caches";
        fs::create_directories(world.facade.caches);
    }

    std::string oldFolder() const { return world.facade.caches + "/DatabaseCache"; }
    std::string oldFile(const std::string& name) const { return oldFolder() + "/" + name; }
    std::string textures() const { return world.manager.getImportedTexturesPath(); }
    std::string materials() const { return world.manager.getImportedMaterialsPath(); }
    void putOld(const std::string& name, const std::string& bytes) {
        velmora_test::writeFile(oldFile(name), bytes);
    }
    // Each run has a new importer, so only the flag and the files on disk carry over to a second
    // one.
    void run() {
        PreviousGenerationImport importer(world.facade, world.manager);
        importer.importV2UserTextures();
    }
    std::string flag() {
        return world.defaults().getString(PreviousGenerationImport::kTexturesDoneKey).value_or("");
    }

    ImportWorld world;
    const std::string picture = engine3D::testing::solidPng(2, 2, {10, 20, 30, 255});
};

TEST_F(PreviousGenerationImportTextures, AnOldTextureBecomesAnImportedTextureWithItsMaterialOnce) {
    putOld("usertexture_12.png", picture);
    putOld("usertexture_7.png", picture);
    putOld("favourites.db", "not a texture");

    platform::ScopedLogCapture log;
    run();
    EXPECT_EQ(flag(), "Done");
    EXPECT_TRUE(log.contains(platform::kLogInfo, "importV2UserTextures()"));
    // The materials folder lies inside the textures folder, which is why "Materials" shows up
    // beside the copies here and in the tests below.
    EXPECT_EQ(namesIn(textures()),
              (std::set<std::string>{"Materials", "usertexture_12.png", "usertexture_7.png"}));
    EXPECT_EQ(velmora_test::readFile(textures() + "/usertexture_12.png"), picture);
    EXPECT_EQ(namesIn(materials()), (std::set<std::string>{"usertexture_12.mat", "usertexture_7.mat"}));

    // The material is named after the file and draws the copy.
    proto::engine3D::Material stored;
    ASSERT_TRUE(stored.ParseFromString(velmora_test::readFile(materials() + "/usertexture_12.mat")));
    EXPECT_EQ(stored.name(), "usertexture_12");
    // Searches the raw bytes for the file name, so the check does not depend on which field of the
    // material holds the path.
    EXPECT_NE(stored.SerializeAsString().find("usertexture_12.png"), std::string::npos);

    // What was copied leaves the old folder; what was not the import's stays, and the folder with it.
    EXPECT_EQ(namesIn(oldFolder()), std::set<std::string>{"favourites.db"});

    // Once per installation: a texture that turns up later is not taken.
    putOld("usertexture_99.png", picture);
    run();
    EXPECT_FALSE(fs::exists(textures() + "/usertexture_99.png"));
    EXPECT_TRUE(fs::exists(oldFile("usertexture_99.png")));
}

TEST_F(PreviousGenerationImportTextures, AnOldFolderLeftEmptyGoes) {
    // The bytes are still a PNG; only the extension differs, and the material's file name drops
    // it.
    putOld("usertexture_1.jpg", picture);
    run();
    EXPECT_TRUE(fs::exists(textures() + "/usertexture_1.jpg"));
    EXPECT_TRUE(fs::exists(materials() + "/usertexture_1.mat"));
    EXPECT_FALSE(fs::exists(oldFolder()));
}

TEST_F(PreviousGenerationImportTextures, WithoutTheOldFolderOnlyTheFlagAndTheTargetFoldersAreMade) {
    run();
    EXPECT_EQ(flag(), "Done");
    EXPECT_EQ(namesIn(textures()), std::set<std::string>{"Materials"});
    EXPECT_TRUE(namesIn(materials()).empty());
    EXPECT_EQ(namesIn(world.facade.caches), std::set<std::string>{});
}

TEST_F(PreviousGenerationImportTextures, WhatTheFlagOrThePlatformRulesOutMakesNothing) {
    putOld("usertexture_1.png", picture);
    // A platform without a caches folder: the flag only.
    world.facade.caches.clear();
    run();
    EXPECT_EQ(flag(), "Done");
    EXPECT_FALSE(fs::exists(textures()));

    // The flag set by an earlier run, whatever its value: nothing at all.
    world.facade.caches = world.folder / "Caches";
    // A bool in place of "Done" shows that the presence of the key counts and not its content. The
    // caches folder is set again by now, so the flag alone holds this run back.
    world.defaults().set(PreviousGenerationImport::kTexturesDoneKey, platform::DefaultsValue(true));
    platform::ScopedLogCapture log;
    run();
    EXPECT_FALSE(log.contains(platform::kLogInfo, "importV2UserTextures()"));
    EXPECT_FALSE(fs::exists(textures()));
    EXPECT_TRUE(fs::exists(oldFile("usertexture_1.png")));
}

// A folder where the copy must go cannot be replaced by a file, whoever runs the test.
TEST_F(PreviousGenerationImportTextures, ATextureThatCannotBeCopiedStaysAndGetsNoMaterial) {
    putOld("usertexture_x.png", picture);
    putOld("usertexture_y.png", picture);
    fs::create_directories(textures() + "/usertexture_x.png");

    platform::ScopedLogCapture log;
    run();
    EXPECT_TRUE(log.contains(platform::kLogError, "Problem copying file from '" +
                                                      oldFile("usertexture_x.png") + "' to '" + textures() +
                                                      "/usertexture_x.png'"));
    EXPECT_EQ(velmora_test::readFile(oldFile("usertexture_x.png")), picture);
    // The failure of x does not stop y, and x gets no material, which would otherwise refer to a
    // picture that was not copied.
    EXPECT_EQ(namesIn(materials()), std::set<std::string>{"usertexture_y.mat"});
    EXPECT_EQ(namesIn(oldFolder()), std::set<std::string>{"usertexture_x.png"});
    // The flag is set in spite of the failure, so a later run does not try again; the picture
    // remains in the old folder.
    EXPECT_EQ(flag(), "Done");
}

TEST_F(PreviousGenerationImportTextures, OnlyRegularFilesOfABoundedSizeAreTaken) {
    const std::string outside = world.folder / "secret.png";
    velmora_test::writeFile(outside, picture);
    putOld("usertexture_ok.png", picture);
    // The link leads to a valid picture of modest size, so it is the entry being a link that must
    // refuse it.
    fs::create_symlink(outside, oldFile("usertexture_link.png"));
    fs::create_directories(oldFile("usertexture_folder"));
    // Opening a pipe for reading normally blocks until something opens it for writing, so an
    // importer that tried to read this one would hang the test.
    ASSERT_EQ(::mkfifo(oldFile("usertexture_pipe").c_str(), 0600), 0);
    {
        // Sparse: one byte over the bound costs no disk.
        putOld("usertexture_huge.png", "");
        fs::resize_file(oldFile("usertexture_huge.png"), PreviousGenerationImport::kMaxTextureBytes + 1);
    }

    run();
    EXPECT_EQ(namesIn(textures()), (std::set<std::string>{"Materials", "usertexture_ok.png"}));
    EXPECT_EQ(namesIn(materials()), std::set<std::string>{"usertexture_ok.mat"});
    // What is refused stays where it was, which also keeps the old folder from being removed.
    EXPECT_EQ(namesIn(oldFolder()), (std::set<std::string>{"usertexture_folder", "usertexture_huge.png",
                                                           "usertexture_link.png", "usertexture_pipe"}));
    EXPECT_EQ(velmora_test::readFile(outside), picture);
}

// Its files would be deleted wherever the link points.
TEST_F(PreviousGenerationImportTextures, ALinkInPlaceOfTheOldFolderIsNotFollowed) {
    const std::string elsewhere = world.folder / "Elsewhere";
    velmora_test::writeFile(elsewhere + "/usertexture_1.png", picture);
    // The linked folder holds a texture that would be taken from a real old folder, so finding it
    // untouched shows that the link was refused.
    fs::create_symlink(elsewhere, oldFolder());
    run();
    EXPECT_EQ(velmora_test::readFile(elsewhere + "/usertexture_1.png"), picture);
    EXPECT_EQ(namesIn(textures()), std::set<std::string>{"Materials"});
}

} // namespace
