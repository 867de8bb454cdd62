// The OBJ exports of the current project: the augmented-reality folder with its rewritten
// material file, textures and transparency list, and the exports for brick and 3D-printing
// software with their options and the export mode around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Application/Tests/ApplicationExportsTestSupport.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using application_test::ExportsFixture;
using velmora_test::readFile;
using velmora_test::writeFile;

class ApplicationExportsAR : public ExportsFixture {
protected:
    std::string folder() const { return temp() + "/VMRA_Exported_For_AR/"; }
    // Writes into the data folder that the fixture names in VELMORA_DATA_PATH, so a texture has to
    // be shipped before the export that should copy it.
    void shipTexture(const std::string& name, const std::string& bytes) {
        writeFile(data + "/Database/Textures/" + name, bytes);
    }
};

TEST_F(ApplicationExportsAR, RewritesTheMaterialsForTheViewAndListsTheTransparentOnes) {
    shipTexture("wood.webp", "wood bytes");
    // The source does exist under the completed name, so its absence from the exported textures
    // cannot be put down to a missing file.
    shipTexture("nodot.webp", "never copied");
    // Four materials, one case each: glass with d 0.5 is below 1 and becomes the line "glass;0.5";
    // oak with d 1 is opaque and stays off the list; lost names a texture that was not shipped;
    // bare names one without an extension. The last two have no d line and are not listed either.
    exporter.materials = "newmtl glass\n"
                         "Kd 1 1 1\n"
                         "d 0.5\n"
                         "newmtl oak\n"
                         "d 1\n"
                         "map_Kd wood.webp\n"
                         "newmtl lost\n"
                         "map_Ka missing.webp\n"
                         "newmtl bare\n"
                         "map_Kd nodot\n";
    app->export3DSceneForAR();

    // An assertion rather than an expectation, because the next line takes a reference to element
    // 0 and must not run on an empty list.
    ASSERT_EQ(exporter.objExports.size(), 1u);
    const velmora_test::FakeSceneExportService::ObjExport& made = exporter.objExports[0];
    EXPECT_EQ(made.path, folder() + "export.obj");
    EXPECT_TRUE(made.options.skipCategories);
    EXPECT_TRUE(made.options.uniqueMeshNames);
    EXPECT_TRUE(made.options.flipTextureV);
    // The flag is on while the list of categories is empty; the brick and printing exports below
    // name "Vegetations" instead.
    EXPECT_TRUE(made.options.skippedCategories.empty());
    EXPECT_TRUE(made.options.exportOutdoor);
    EXPECT_FALSE(made.options.exportGround);

    EXPECT_TRUE(fs::exists(folder() + "export.obj"));
    // The map lines gain the textures/ prefix whether or not a file is copied, and nodot also
    // gains .webp. The other lines come through unchanged.
    EXPECT_EQ(readFile(folder() + "export.mtl"), "newmtl glass\n"
                                                 "Kd 1 1 1\n"
                                                 "d 0.5\n"
                                                 "newmtl oak\n"
                                                 "d 1\n"
                                                 "map_Kd textures/wood.webp\n"
                                                 "newmtl lost\n"
                                                 "map_Ka textures/missing.webp\n"
                                                 "newmtl bare\n"
                                                 "map_Kd textures/nodot.webp\n");
    EXPECT_EQ(readFile(folder() + "transparency.txt"), "glass;0.5\n");
    EXPECT_EQ(readFile(folder() + "textures/wood.webp"), "wood bytes");
    // A missing source is passed over; a name without an extension names no file to copy.
    EXPECT_FALSE(fs::exists(folder() + "textures/missing.webp"));
    EXPECT_FALSE(fs::exists(folder() + "textures/nodot.webp"));
    EXPECT_TRUE(uiCalls().empty()) << "no pop-up";
}

TEST_F(ApplicationExportsAR, ATextureAlreadyCopiedIsNotCopiedAgain) {
    shipTexture("wood.webp", "first");
    exporter.materials = "newmtl oak\nmap_Kd wood.webp\n";
    app->export3DSceneForAR();
    // Different bytes under the same name make a second copy visible; with equal bytes the check
    // below would pass either way.
    shipTexture("wood.webp", "second");
    app->export3DSceneForAR();
    EXPECT_EQ(readFile(folder() + "textures/wood.webp"), "first");
    // After two exports the prefix still stands only once, not as textures/textures/wood.webp.
    EXPECT_EQ(readFile(folder() + "export.mtl"), "newmtl oak\nmap_Kd textures/wood.webp\n");
}

// The copy goes through a temporary renamed into place; the hook takes the temporary
// away just before the rename, as a failure at that moment would.
bool gLoseTemporaries = false;
// The function receives nothing but the path, so the test switches it through a global. Matching
// on the texture's name leaves other files written the same way alone.
void loseTemporary(const char* path) {
    if (gLoseTemporaries && std::string(path).find("wood.webp") != std::string::npos) fs::remove(path);
}

TEST_F(ApplicationExportsAR, ACopyThatFailsLeavesNoFileAndTheNextExportCopiesAgain) {
    shipTexture("wood.webp", "wood bytes");
    exporter.materials = "newmtl oak\nmap_Kd wood.webp\n";
    platform::AtomicFileWriter::setBeforeRenameHook(loseTemporary);
    gLoseTemporaries = true;
    platform::ScopedLogCapture capture;
    app->export3DSceneForAR();
    // The switch and the hook outlive the fixture, so both are put back before the checks;
    // otherwise the second export, and later tests, would lose their file too.
    gLoseTemporaries = false;
    platform::AtomicFileWriter::setBeforeRenameHook(nullptr);
    EXPECT_TRUE(capture.contains(platform::kLogError, "Cant save file " + folder() + "textures/wood.webp"));
    EXPECT_FALSE(fs::exists(folder() + "textures/wood.webp"));
    // The material file points at the texture even though its copy failed, so the two are written
    // independently.
    EXPECT_EQ(readFile(folder() + "export.mtl"), "newmtl oak\nmap_Kd textures/wood.webp\n");

    // This works only because the failure left nothing behind: a partial file would count as
    // already copied, as the test before shows.
    app->export3DSceneForAR();
    EXPECT_EQ(readFile(folder() + "textures/wood.webp"), "wood bytes");
}

TEST_F(ApplicationExportsAR, ATextureNameLeadingOutOfItsFolderIsLeftAsItWas) {
    // Planted where the names below would lead.
    writeFile(data + "/secret.webp", "private");
    // The same name leads to different places from the two folders. From Database/Textures,
    // ../../secret.webp reaches the planted file in the data folder; from the export's textures
    // folder, ../../x.webp would land directly in temp(). The third name is an absolute path.
    for (const std::string line :
         {"map_Kd ../../x.webp", "map_Kd ../../secret.webp", "map_Ka /etc/passwd.webp"}) {
        SCOPED_TRACE(line);
        exporter.materials = "newmtl odd\n" + line + "\n";
        // A new capture for each name, so the single warning counted below belongs to this line
        // alone.
        platform::ScopedLogCapture capture;
        app->export3DSceneForAR();
        EXPECT_EQ(readFile(folder() + "export.mtl"), "newmtl odd\n" + line + "\n");
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    }
    EXPECT_FALSE(fs::exists(temp() + "/x.webp"));
    EXPECT_FALSE(fs::exists(folder() + "x.webp"));
    // The textures folder is still created, but nothing is copied into it for any of the three
    // names.
    EXPECT_TRUE(fs::is_empty(folder() + "textures"));
}

TEST_F(ApplicationExportsAR, WithoutAMaterialFileTheTransparencyListIsWrittenEmpty) {
    exporter.materials.reset();
    app->export3DSceneForAR();
    EXPECT_FALSE(fs::exists(folder() + "export.mtl"));
    // Checked first, so that the empty text read next is known to come from a file that exists.
    ASSERT_TRUE(fs::exists(folder() + "transparency.txt"));
    EXPECT_EQ(readFile(folder() + "transparency.txt"), "");
    EXPECT_TRUE(fs::is_directory(folder() + "textures"));
}

TEST_F(ApplicationExportsAR, AnOBJThatFailsShowsThePopupAndStops) {
    exporter.succeed = false;
    app->export3DSceneForAR();
    EXPECT_EQ(uiCalls(), (std::vector<std::string>{"showPopup|ERROR|Project was not exported"}));
    // Unlike a missing material file, a failed OBJ ends the export before the textures folder and
    // the list are made.
    EXPECT_FALSE(fs::exists(folder() + "textures"));
    EXPECT_FALSE(fs::exists(folder() + "transparency.txt"));
}

// ---- Bricks and 3D printing ----

struct ObjCase {
    const char* name;
    // Returns the path of the written file, or an empty string when the export fails.
    std::function<std::string(core::Application&)> run;
    const char* file;
    bool skipCategories;
    bool exportOutdoor;
    bool exportGround;
    // Minus a quarter turn in radians for the bricks, zero for printing. It is compared exactly,
    // so the value must match to the last bit of the float.
    float rotation;
    float scale;
    // The export mode while the file is written.
    bool exporting;
};

// The list is built on the first call and shared by the tests. The argument of exportPrint3dObj
// decides two columns together: true gives skipped categories and export mode on, false gives
// neither, while the outdoor, ground and scale values stay the same.
const std::vector<ObjCase>& objCases() {
    static const std::vector<ObjCase> cases{
        {"bricks", [](core::Application& a) { return a.exportLegoObj(); }, "export_lego_studio.obj", false,
         false, false, -1.5707964f, 1.0f, true},
        {"printing without vegetation", [](core::Application& a) { return a.exportPrint3dObj(true); },
         "export_ultimaker_cura.obj", true, true, false, 0.0f, 10.0f, true},
        {"printing everything", [](core::Application& a) { return a.exportPrint3dObj(false); },
         "export_ultimaker_cura.obj", false, true, false, 0.0f, 10.0f, false},
    };
    return cases;
}

class ApplicationExportsObj : public ExportsFixture {};

TEST_F(ApplicationExportsObj, WritesSharesAndReturnsTheFileWithItsOptionsAndExportMode) {
    // The first update tells the storey and area values; the exports' own follow.
    app->update(0.0f);
    for (const ObjCase& c : objCases()) {
        SCOPED_TRACE(c.name);
        // One application serves all the cases, so the records are emptied before each; otherwise
        // the count of one export would fail from the second case on.
        exporter.objExports.clear();
        log.clear();
        clearUi();

        const std::string path = c.run(*app);
        const std::string expected = temp() + "/VMRA_exportObj/" + c.file;
        EXPECT_EQ(path, expected);
        EXPECT_TRUE(fs::exists(expected));
        ASSERT_EQ(exporter.objExports.size(), 1u);
        const velmora_test::FakeSceneExportService::ObjExport& made = exporter.objExports[0];
        EXPECT_EQ(made.path, expected);
        EXPECT_EQ(made.options.skipCategories, c.skipCategories);
        EXPECT_EQ(made.options.exportOutdoor, c.exportOutdoor);
        EXPECT_EQ(made.options.exportGround, c.exportGround);
        EXPECT_TRUE(made.options.uniqueMeshNames);
        EXPECT_FALSE(made.options.flipTextureV);
        EXPECT_EQ(made.options.rootRotationX, c.rotation);
        EXPECT_EQ(made.options.rootScale, c.scale);
        // The list is filled even where skipCategories is false, so the flag alone tells whether
        // it applies.
        EXPECT_EQ(made.options.skippedCategories, (std::vector<std::string>{"Vegetations"}));
        EXPECT_EQ(made.exporting, c.exporting);
        EXPECT_FALSE(app->exportMode.get());
        // One update after each setting, whether or not it changed; the dependants see the
        // mode of the moment.
        const std::string during = c.exporting ? "exporting" : "not exporting";
        // Each update leaves two entries, the listener's own and then the mode its reader sees.
        // The bricks give "exporting" and then "not exporting"; printing everything gives "not
        // exporting" twice.
        EXPECT_EQ(log, (std::vector<std::string>{"listener update 0 0", during, "listener update 0 0",
                                                 "not exporting"}));
        EXPECT_EQ(uiCalls(), (std::vector<std::string>{"shareFiles|" + expected + "|3"}));
    }
}

TEST_F(ApplicationExportsObj, AFailureShowsThePopupSharesNothingAndLeavesTheExportModeOff) {
    exporter.succeed = false;
    for (const ObjCase& c : objCases()) {
        SCOPED_TRACE(c.name);
        clearUi();
        EXPECT_EQ(c.run(*app), "");
        // Holds also for the cases that turn the mode on before writing: a failure must not skip
        // the step that turns it off.
        EXPECT_FALSE(app->exportMode.get());
        // The whole list is compared, so a shareFiles request beside the pop-up would fail here.
        EXPECT_EQ(uiCalls(), (std::vector<std::string>{"showPopup|ERROR|Project was not exported"}));
    }
}

TEST_F(ApplicationExportsObj, WithoutAnExporterEveryExportFails) {
    core::SceneExportService::registerService(nullptr);
    EXPECT_EQ(app->exportLegoObj(), "");
    app->export3DSceneForAR();
    // The requests are not cleared between the two exports, so one pop-up from each adds up to
    // two.
    EXPECT_EQ(uiCalls(), (std::vector<std::string>{"showPopup|ERROR|Project was not exported",
                                                   "showPopup|ERROR|Project was not exported"}));
}

} // namespace
