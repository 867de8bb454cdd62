// The uploader object: its work paths under the temporary folder, and the texture table
// read with its own plain rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Core/Tests/SketchFabUploaderTestSupport.h"
#include "Platform/Logger.h"

namespace {

using sketchfab_test::UploaderEnvironment;
using utilities::SketchFabUploader;
using Color = SketchFabUploader::Color;

// Checks what an uploader holds right after construction: the paths it derives from the facade's
// temporary folder and the three maps it fills from the texture table.
// UploaderEnvironment.makeUploader writes the table text before it constructs the uploader,
// because the constructor reads the table; a null pointer writes no table. The environment owns
// the uploader, so the references taken here last only as long as the environment does.
TEST(SketchFabUploader, WorksInAFolderOfTheTemporaryFolder) {
    UploaderEnvironment environment;
    const SketchFabUploader& uploader = environment.makeUploader(nullptr);
    const std::string work = environment.facade->getTempPath() + "/VMRA_Sketchfab/";
    EXPECT_EQ(uploader.workFolder, work);
    EXPECT_EQ(uploader.zipPath, work + "export.zip");
    EXPECT_EQ(uploader.objPath, work + "export.obj");
    EXPECT_EQ(uploader.mtlPath, work + "export.mtl");
    EXPECT_EQ(uploader.texturesFolder, work + "Textures/");
    EXPECT_TRUE(std::filesystem::is_directory(work));
    EXPECT_EQ(uploader.maxKeptMaterials, 83);
    EXPECT_TRUE(uploader.exportTextures.empty());
    EXPECT_TRUE(uploader.packageTextures.empty());
    EXPECT_NE(uploader.networkManager, nullptr);
}

TEST(SketchFabUploader, KeepsItsPathsEmptyWithoutAFacade) {
    // The capture has to stand before the uploader is made, since the error is logged during
    // construction.
    platform::ScopedLogCapture log;
    SketchFabUploader uploader(std::make_unique<sketchfab_test::OfflineNetworkManager>());
    EXPECT_TRUE(log.contains(platform::kLogError, "No temporary folder for Sketchfab uploads"));
    EXPECT_EQ(uploader.workFolder, "");
    EXPECT_EQ(uploader.mtlPath, "");
    EXPECT_TRUE(uploader.colorByTexture.empty());

    // With mtlPath empty there is no material file to open: the call must return after an
    // information line whose quotes enclose nothing.
    uploader.processMaterials();
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Error opening '' for Sketchfab"));
    // Without a temporary folder in front, the work folder's name would land at the root of the
    // file system.
    EXPECT_FALSE(std::filesystem::exists("/VMRA_Sketchfab"));
}

TEST(SketchFabUploader, ReadsTheTextureTableWithItsOwnRules) {
    // The fields are name, red, green, blue, a fifth value, the alpha flag and an optional alias;
    // rows with six or seven fields count as entries.
    const std::string table = "oak.jpg;120;80;40;0;0;oak_print.jpg\n" // colour and flag under the alias
                              "fence.png;90;91;92;255;1\r\n"          // carriage returns are dropped
                              " glass.png; 12abc;+7;-3;x;2\n"         // atoi: blanks, signs, trailing text
                              "x.jpg;abc;;9;0;0\n"                    // no digits read as 0
                              "short.jpg;1;2;3;4\n"                   // 5 fields: not an entry
                              "long.jpg;1;2;3;4;5;6;7\n"              // 8 fields: not an entry
                              "\"quoted;1.jpg\";2;3;4;0\n"            // no quoting: 6 fields
                              "tile.jpg;1;1;1;0;0\n"
                              "tile.jpg;2;2;2;0;1\n"                 // a later entry replaces an earlier one
                              "wood.jpg;5;6;7;0;0;\n"                // an empty alias is no alias
                              "texture;red;green;blue;alpha;flag\n"; // no header: an entry like the others
    UploaderEnvironment environment;
    const SketchFabUploader& uploader = environment.makeUploader(&table);

    // Alpha is 255 whatever the fifth field holds (0 for oak.jpg, 4 for the quoted row). That row
    // splits at its inner semicolon, so the name is the part before it and red is read from 1.jpg"
    // as 1.
    const std::map<std::string, Color> colors{
        {"oak_print.jpg", {120, 80, 40, 255}}, {"fence.png", {90, 91, 92, 255}},
        {" glass.png", {12, 7, -3, 255}},      {"x.jpg", {0, 0, 9, 255}},
        {"\"quoted", {1, 2, 3, 255}},          {"tile.jpg", {2, 2, 2, 255}},
        {"wood.jpg", {5, 6, 7, 255}},          {"texture", {0, 0, 0, 255}},
    };
    // Only the sixth field decides: 0 or text without digits gives false, another number gives
    // true, such as 2 for glass.png.
    const std::map<std::string, bool> alpha{
        {"oak_print.jpg", false}, {"fence.png", true}, {" glass.png", true}, {"x.jpg", false},
        {"\"quoted", false},      {"tile.jpg", true},  {"wood.jpg", false},  {"texture", false},
    };
    EXPECT_EQ(uploader.colorByTexture, colors);
    EXPECT_EQ(uploader.textureHasAlpha, alpha);
    EXPECT_EQ(uploader.textureAliases, (std::map<std::string, std::string>{{"oak.jpg", "oak_print.jpg"}}));
}

TEST(SketchFabUploader, ReadsAnEmptyOrUnreadableTableAsNoEntries) {
    for (const char* fixture : {"empty file", "folder"}) {
        SCOPED_TRACE(fixture);
        UploaderEnvironment environment;
        // The folder takes the table's own path, so there is something to find there but no text
        // to read. It must exist before makeUploader runs.
        if (std::string(fixture) == "folder") std::filesystem::create_directories(environment.tablePath());
        const std::string empty;
        platform::ScopedLogCapture quiet;
        const SketchFabUploader& uploader =
            environment.makeUploader(fixture == std::string("empty file") ? &empty : nullptr);
        EXPECT_TRUE(uploader.colorByTexture.empty());
        EXPECT_TRUE(uploader.textureHasAlpha.empty());
        EXPECT_TRUE(uploader.textureAliases.empty());
    }
}

} // namespace
