// The pipette over the editing harness in the 3D view: the tool manager's tool 7 current,
// taps whose pick the host answers with one part (a sub-entity whose material a test names
// and textures), a project package made in a temporary folder and the two imported folders
// beside it. What the pipette tells the application is read from the host's notification
// log; what it copies, from the folders.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tools/PipetteTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Notes = std::vector<std::string>;

// The project manager with the package and both imported folders in the test's folder.
class Projects : public velmora_test::FakeEditorProjects {
public:
    // The getters read the members at call time, so a test can redirect a folder after SetUp, as
    // the blocked-folder test does with `materials`.
    std::string currentProjectPath() override { return package; }
    std::string importedTexturesPath() override { return textures; }
    std::string importedMaterialsPath() override { return materials; }

    std::string package;
    std::string textures;
    std::string materials;
};

// What the reset of the switch to the default tool tells after every pick.
const Notes kResetNotes{"material ", "pickers -1 -1", "colour -1 -1 -1"};

// Builds the whole log of one pick in the order it must arrive: indices, colour, name if there is
// one, then the three reset notes. With "bois" that makes six entries; with an empty name the
// "material" line of the pick itself is left out and five remain, because the reset still tells
// its own "material ".
Notes pickNotes(const std::string& pickers, const std::string& colour, const std::string& name) {
    Notes notes{"pickers " + pickers, "colour " + colour};
    if (!name.empty()) notes.push_back("material " + name);
    notes.insert(notes.end(), kResetNotes.begin(), kResetNotes.end());
    return notes;
}

// The fixture bears the same name as the tool it tests, so inside this namespace the tool must be
// written `core::PipetteTool`.
class PipetteTool : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before `resources`, `host` and the tool manager are used.
        if (IsSkipped() || HasFatalFailure()) return;
        root = resources->isolated.root.path() + "/pipette";
        // Only the root is made. The two imported folders are left out, which lets a later test
        // show that a pick makes them. The materials folder lies inside the textures folder, so a
        // non-empty textures folder does not prove that a texture was copied.
        fs::create_directories(root);
        projects.package = root + "/project.velmora";
        projects.textures = root + "/ImportedTextures";
        projects.materials = root + "/ImportedTextures/Materials";
        lookAt({0.0f, -10.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
        setMode(arch::eEditionMode3D);
        // A pick hit carries only the renderable; the owner set here is the link from it to the
        // part, and through the part to the material whose name and texture the tests change.
        renderable.setOwner(&part);
        pickPart(true);
        activate();
    }

    // The cast is unchecked and holds only while tool 7 of the manager is the pipette.
    core::PipetteTool& pipette() { return *static_cast<core::PipetteTool*>(toolManager->tool(7)); }
    // The pipette made current again (requested only when it is not: a second request
    // leaves it), the notifications heard so far forgotten.
    void activate() {
        if (toolManager->currentToolIndex() != 7) toolManager->requestTool(7);
        // A failed assertion in a helper returns from the helper alone: the calling test is marked
        // failed but runs on.
        ASSERT_EQ(toolManager->currentToolIndex(), 7);
        host->pickNotifications.clear();
    }
    // Whether a pick finds the part (else empty space).
    void pickPart(bool found) {
        // `found` is captured by value, so each call of pickPart installs a fixed answer until the
        // next one. Leaving `results` untouched stands for empty space. The hit keeps a plain
        // pointer to the fixture's renderable, which outlives the test body.
        host->picker = [this, found](int, int, const math::Rect<int>&,
                                     velmora_test::FakeEditorHost::PickResults& results) {
            if (!found) return;
            auto result = std::make_unique<engine3D::WeightedPickResult>();
            engine3D::PickHit hit;
            hit.renderable = &renderable;
            result->hits.push_back(hit);
            results.push_back(std::move(result));
        };
    }
    void name(const std::string& materialName) { part.material()->setName(materialName); }
    // The part's diffuse texture at `path`.
    void texture(const std::string& path) {
        // One RGB pixel, three bytes, is enough, since the tests look at the path the texture is
        // created under and never at its image. It goes into slot 0, the same slot the refusal
        // test empties between its rows.
        auto made = std::make_shared<engine3D::Texture>();
        const std::uint8_t pixel[3] = {200, 100, 50};
        ASSERT_TRUE(made->create(path, 1, 1, false, engine3D::Texture::eFormatRGB, 1, pixel, false));
        part.material()->setTexture(0, made);
    }
    // Writing an entry a second time has to replace its bytes: the copy test puts "second pixels"
    // over "first pixels" and then reads from the copied file which of the two a pick took.
    void putInPackage(const std::string& entry, const std::string& bytes) {
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(projects.package, entry, bytes, false, false));
    }
    // Calls the tool directly, without the GUI layer, and returns whether it took the tap. The
    // position is fixed because the view test expects the pick to be asked for at exactly 120,
    // 340. No buttons, the default, stands for a touch.
    bool tap(std::uint32_t buttons = 0) {
        engine3D::GUIGestureEvent event;
        event.position = {120, 340};
        event.buttons = buttons;
        return pipette().tapped(&event);
    }
    // Every regular file below the test's root folder.
    std::set<std::string> files() const {
        // The walk starts at the isolated folder, one level above `root`, so a file written
        // outside the imported folders is found too. Only paths are collected: comparing two sets
        // shows files that appeared or vanished, not files whose bytes changed.
        std::set<std::string> found;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(resources->isolated.root.path()))
            if (entry.is_regular_file()) found.insert(entry.path().string());
        return found;
    }
    static std::string read(const std::string& path) { return velmora_test::readFile(path); }

    std::string root;
    Projects projects;
    core::SubEntity part{"part", nullptr};
    // Declared after `part` and therefore destroyed before it, so its owner pointer does not
    // outlive the part.
    engine3D::Renderable renderable;
};

TEST_F(PipetteTool, ReadsTheOverlayColourAndTheBaseNameFromTheMaterialName) {
    struct Case {
        const char* material;
        std::string pickers;
        std::string colour;
        std::string name;
    };
    // In the first row the six digits after "_ovcol" are read in pairs, 80 40 20 in hexadecimal,
    // giving 128 64 32; "colpic03" and "contpic12" give the indices 3 and 12; the name is what
    // stands before "_ovcol". A missing word leaves -1, while a word without a number after it
    // gives 0. A pair that is not hexadecimal, "zz", also gives 0 without spoiling the other two.
    // Only "_ovcol" cuts the name, so "xcolpic07" stays whole.
    const Case cases[] = {
        {"bois_ovcol804020colpic03contpic12", "3 12", "128 64 32", "bois"},
        {"Parquet_chene", "-1 -1", "-1 -1 -1", "Parquet_chene"},
        {"bois_ovcolzz4020colpic03contpic12", "3 12", "0 64 32", "bois"},
        {"xcolpic07", "7 -1", "-1 -1 -1", "xcolpic07"},
        // Groups past the end of the name read 0; a half group reads its one digit.
        {"m_ovcol8040", "-1 -1", "128 64 0", "m"},
        {"m_ovcol80402", "-1 -1", "128 64 2", "m"},
        // Upper-case hexadecimal; a signed index; an index cut by a non-digit, or none.
        {"m_ovcol0A0B0Ccolpic-5contpic1x", "-5 1", "10 11 12", "m"},
        {"m_ovcolffffffcolpiccontpicxx", "0 0", "255 255 255", "m"},
        // The first of each word counts.
        {"a_ovcol010203_ovcol040506colpic01colpic02", "1 -1", "1 2 3", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        // Each taken tap leaves the default tool current and its notes in the log, so the pipette
        // and an empty log are needed again before every row.
        activate();
        name(c.material);
        EXPECT_TRUE(tap());
        EXPECT_EQ(host->pickNotifications, pickNotes(c.pickers, c.colour, c.name));
    }
}

TEST_F(PipetteTool, EveryPickHandsOverToTheDefaultToolWhichClearsTheValues) {
    name("bois_ovcol804020colpic03contpic12");
    EXPECT_TRUE(tap());
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
    // Beyond the manager's own index, the last change the host recorded must be this switch to
    // tool 1.
    EXPECT_EQ(host->changes.back(), (velmora_test::FakeEditorHost::Change{"tool", 1}));
    EXPECT_EQ(pipette().lastPickedMaterial(), "");
    EXPECT_EQ(pipette().lastPickedOverlayColor(), (math::Vector2<float>{-1.0f, -1.0f}));
    EXPECT_EQ(pipette().lastPickedOverlayColorIOS(), (math::Vector3<float>{-1.0f, -1.0f, -1.0f}));

    // The same material again tells its name again, since the reset forgot it.
    activate();
    EXPECT_TRUE(tap());
    EXPECT_EQ(host->pickNotifications, pickNotes("3 12", "128 64 32", "bois"));

    // A name that cuts to nothing tells only the two colours.
    activate();
    // With "_ovcol" at the very start nothing is left for the name. The indices and the colour are
    // still read, and the only "material" note is the one from the reset.
    name("_ovcol804020colpic03contpic12");
    EXPECT_TRUE(tap());
    EXPECT_EQ(host->pickNotifications, pickNotes("3 12", "128 64 32", ""));

    // In visitor mode the default tool is the inactive tool.
    activate();
    // Set after activate(), so the pipette is already current when the mode changes; the same tap
    // then ends at tool 0 where it ended at tool 1 before.
    host->visitorMode.set(true);
    EXPECT_TRUE(tap());
    EXPECT_EQ(toolManager->currentToolIndex(), 0);
}

TEST_F(PipetteTool, ListenersReadThePickedValuesBackWhileThePipetteIsStillCurrent) {
    name("bois_ovcol804020colpic03contpic12");
    // What a listener reads back at each notification: the current tool and the values.
    Notes readBack;
    host->onPickNotification = [&](const std::string& note) {
        const core::PipetteTool& tool = pipette();
        // One component stands for each pair or triple: y of the indices is the number after
        // "contpic", 12, and x of the colour is its first pair, 128.
        readBack.push_back(note + " | tool " + std::to_string(toolManager->currentToolIndex()) + ", " +
                           tool.lastPickedMaterial() + ", " +
                           std::to_string(static_cast<int>(tool.lastPickedOverlayColor().y)) + ", " +
                           std::to_string(static_cast<int>(tool.lastPickedOverlayColorIOS().x)));
    };
    EXPECT_TRUE(tap());
    // The host outlives the test body while the callback refers to the local `readBack`, so it is
    // taken off before that goes away.
    host->onPickNotification = nullptr;
    // Indices and colour are both stored before the first of them is told: "pickers" already reads
    // 128. The name is stored later, just before its own note. The reset likewise clears all three
    // values before it tells any, so a listener never reads a half-cleared state there.
    const Notes expected{
        "pickers 3 12 | tool 7, , 12, 128",
        "colour 128 64 32 | tool 7, , 12, 128",
        "material bois | tool 7, bois, 12, 128",
        // The reset runs before the tool manager switches.
        "material  | tool 7, , -1, -1",
        "pickers -1 -1 | tool 7, , -1, -1",
        "colour -1 -1 -1 | tool 7, , -1, -1",
    };
    EXPECT_EQ(readBack, expected);
}

// The second reset has nothing left to clear and still tells all three notes; an early return for
// unchanged values would break this.
TEST_F(PipetteTool, ResetAlwaysTellsTheEmptyValues) {
    pipette().reset();
    pipette().reset();
    Notes twice = kResetNotes;
    twice.insert(twice.end(), kResetNotes.begin(), kResetNotes.end());
    EXPECT_EQ(host->pickNotifications, twice);
}

TEST_F(PipetteTool, LeavesTapsOutsideTheSettled3DViewOrWithoutTheFirstButtonToTheCamera) {
    name("bois");
    struct Case {
        const char* name;
        arch::EditionMode mode;
        std::uint32_t buttons;
        bool taken;
    };
    // The buttons are a bit mask: 1 is the first, 2 the second, 3 both. A tap is taken when the
    // mask is 0 or holds bit 1, and only in the 3D mode, so 2 alone is refused while 3 is
    // accepted.
    const Case cases[] = {
        {"the plan view", arch::eEditionModePlan, 0, false},
        {"the visit view", static_cast<arch::EditionMode>(2), 0, false},
        {"moving to the 3D view", static_cast<arch::EditionMode>(3), 0, false},
        {"the second button alone", arch::eEditionMode3D, 2, false},
        {"the first button", arch::eEditionMode3D, 1, true},
        {"the first and second buttons", arch::eEditionMode3D, 3, true},
        {"a touch without buttons", arch::eEditionMode3D, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activate();
        host->mode.set(c.mode);
        // activate() empties only the notifications; the pick questions of the row before have to
        // be cleared separately for the count of one below to hold.
        host->pickQuestions.clear();
        EXPECT_EQ(tap(c.buttons), c.taken);
        if (c.taken) {
            EXPECT_EQ(host->pickNotifications, pickNotes("-1 -1", "-1 -1 -1", "bois"));
            ASSERT_EQ(host->pickQuestions.size(), 1u);
            EXPECT_EQ(host->pickQuestions[0].x, 120);
            EXPECT_EQ(host->pickQuestions[0].y, 340);
        } else {
            EXPECT_TRUE(host->pickNotifications.empty());
            EXPECT_TRUE(host->pickQuestions.empty()) << "nothing is picked";
            EXPECT_EQ(toolManager->currentToolIndex(), 7);
        }
    }
}

// The tap is reported as taken although nothing was hit. The package is given an entry first, so
// that unchanged files are not merely the result of having no package to copy from.
TEST_F(PipetteTool, TakesATapOnEmptySpaceAndChangesNothing) {
    pickPart(false);
    putInPackage("Materials/part.mat", "mat");
    const std::set<std::string> before = files();
    EXPECT_TRUE(tap());
    EXPECT_TRUE(host->pickNotifications.empty());
    EXPECT_EQ(toolManager->currentToolIndex(), 7) << "the pipette stays for another tap";
    EXPECT_EQ(files(), before);
}

TEST_F(PipetteTool, CopiesAPackageOnlyTextureOnceAndTheMaterialFileOnEveryPick) {
    texture("Textures/imported_wood.v2.jpg");
    name("imported_wood");
    putInPackage("Textures/imported_wood.v2.jpg", "first pixels");
    putInPackage("Materials/imported_wood.mat", "first material");
    const std::string copiedTexture = projects.textures + "/imported_wood.v2.jpg";
    const std::string copiedMaterial = projects.materials + "/imported_wood.mat";

    EXPECT_TRUE(tap());
    // For the texture "imported_wood.v2.jpg" to give "imported_wood", its file name must be cut at
    // the first dot, not the last. The copied file, in contrast, keeps the full name with both
    // parts.
    EXPECT_EQ(host->pickNotifications, pickNotes("-1 -1", "-1 -1 -1", "imported_wood"))
        << "the name comes from the texture's file name";
    EXPECT_EQ(read(copiedTexture), "first pixels");
    EXPECT_EQ(read(copiedMaterial), "first material");

    putInPackage("Textures/imported_wood.v2.jpg", "second pixels");
    putInPackage("Materials/imported_wood.mat", "second material");
    activate();
    EXPECT_TRUE(tap());
    EXPECT_EQ(read(copiedTexture), "first pixels") << "a texture already there is kept";
    EXPECT_EQ(read(copiedMaterial), "second material") << "the material file is replaced";

    // Once the copy is deleted, the next pick writes it again with the newer bytes: what counts is
    // whether the file is there, not whether this texture was picked before.
    fs::remove(copiedTexture);
    activate();
    EXPECT_TRUE(tap());
    EXPECT_EQ(read(copiedTexture), "second pixels");
}

TEST_F(PipetteTool, CopiesNoTextureTheApplicationShips) {
    // A texture of the shipped data, also (as a decoy) in the package.
    texture("GUI/Common/gripWall.webp");
    // The entry has the file name under "Textures/" although the texture itself was loaded from
    // "GUI/Common/". With a source of that name present, the missing copy comes from the refusal
    // and not from an entry that could not be found.
    putInPackage("Textures/gripWall.webp", "decoy");
    EXPECT_TRUE(tap());
    // No material name is set in this test, so "gripWall" can only come from the texture's file
    // name.
    EXPECT_EQ(host->pickNotifications, pickNotes("-1 -1", "-1 -1 -1", "gripWall"));
    EXPECT_FALSE(fs::exists(projects.textures + "/gripWall.webp"));
}

TEST_F(PipetteTool, AMissingEntryCopiesNothingAndLogsNothing) {
    texture("Textures/nowhere.png");
    name("nowhere_ovcol102030colpic01contpic02");
    // An unrelated entry makes the package exist, so what is tested is an entry missing from a
    // readable archive and not a missing archive.
    putInPackage("Materials/other.mat", "other");
    platform::ScopedLogCapture log;
    EXPECT_TRUE(tap());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.entries.empty()) << log.entries.front().text;
    EXPECT_TRUE(fs::is_directory(projects.textures));
    EXPECT_TRUE(fs::is_directory(projects.materials));
    // The textures folder cannot be checked for emptiness in the same way, since it contains the
    // materials folder; the next line therefore looks for the one file by name.
    EXPECT_TRUE(fs::is_empty(projects.materials));
    EXPECT_FALSE(fs::exists(projects.textures + "/nowhere.png"));
    EXPECT_EQ(host->pickNotifications, pickNotes("1 2", "16 32 48", "nowhere"));
}

TEST_F(PipetteTool, AFolderThatCannotBeWrittenLogsTheErrorAndThePickGoesOn) {
    // A file where the imported-materials folder should be.
    projects.materials = root + "/blocked";
    velmora_test::writeFile(projects.materials, "not a folder");
    name("bois_ovcol804020colpic03contpic12");
    putInPackage("Materials/bois.mat", "material");
    platform::ScopedLogCapture log;
    EXPECT_TRUE(tap());
    // The text is matched as the tool writes it, so rewording that message means changing this
    // line as well.
    EXPECT_TRUE(log.contains(platform::kLogError, "Cant copy project mat to global mat"));
    EXPECT_EQ(read(projects.materials), "not a folder");
    EXPECT_EQ(host->pickNotifications, pickNotes("3 12", "128 64 32", "bois"));
    EXPECT_EQ(toolManager->currentToolIndex(), 1);
}

TEST_F(PipetteTool, RefusesNamesFromThePackageThatLeaveTheImportedFolders) {
    struct Case {
        const char* name;
        const char* material;
        const char* texture;
        const char* entry;
        std::string pickedName;
    };
    // Joined to the materials folder, "../../x.mat" would land directly in `root`, two levels up,
    // and "a/b.mat" in a sub-folder. The names "." and ".." denote folders, not files. Every row
    // puts the matching entry in the package, so a missing source cannot be the reason for nothing
    // being written.
    const Case cases[] = {
        {"a material climbing out", "../../x", nullptr, "Materials/../../x.mat", "../../x"},
        {"a material in a sub-folder", "a/b_ovcol010203", nullptr, "Materials/a/b.mat", "a/b"},
        {"a texture named ..", "plain", "Imported/..", "Textures/..", ""},
        {"a texture named .", "plain", "Imported/.", "Textures/.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activate();
        // The part is shared by all rows, so the texture of the row before has to go before a row
        // without one.
        part.material()->setTexture(0, nullptr);
        if (c.texture != nullptr) texture(c.texture);
        name(c.material);
        putInPackage(c.entry, "package bytes");
        // Taken after the package is written, because the package file itself lies below the
        // folder that is listed.
        const std::set<std::string> before = files();
        platform::ScopedLogCapture log;
        EXPECT_TRUE(tap());
        EXPECT_EQ(files(), before) << "nothing is written anywhere";
        // The capture is made anew in each row, so the count is per row: the refused name gives
        // exactly one warning, and "plain", which has no material entry in the package, must not
        // add another.
        EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u);
        EXPECT_TRUE(log.at(platform::kLogError).empty());
        // The pick goes on.
        ASSERT_GE(host->pickNotifications.size(), 2u);
        // An empty `pickedName` leaves the name of that row unchecked. Otherwise it is the third
        // note, after the indices and the colour.
        if (!c.pickedName.empty()) {
            EXPECT_EQ(host->pickNotifications[2], "material " + c.pickedName);
        }
        EXPECT_EQ(toolManager->currentToolIndex(), 1);
    }
}

} // namespace
