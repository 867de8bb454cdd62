// Creating a project from the template: the names refused (with or without a pop-up), the
// failed copy, the opening and the import forms, and the unique folder names.
#include <algorithm>

#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using project_test::OperationsWorld;

// Adds no members of its own: the class only gives these tests a suite name, while the manager,
// the recording fakes and the helpers come from the base fixture.
class ProjectManagerCreation : public OperationsWorld {};

struct NameCase {
    const char* label;
    // A std::string and not a C string, so that a name can hold a NUL: "a\0b" built with length 3
    // keeps its three bytes.
    std::string name;
    int result;        // -1, -2, -4, or 0 for "accepted"
    const char* popup; // the message key, or null
};

// Runs each name through createNewProject twice, with and without pop-ups. The 101-byte name with
// a colon breaks two rules and must give -4, not -1, which shows that length is tested before
// characters.
TEST_F(ProjectManagerCreation, RefusesNamesInTheOrderLengthCharactersExistence) {
    ASSERT_TRUE(writeTemplate());
    ASSERT_TRUE(add("Maison.vmra"));
    // The limit is counted in bytes and is inclusive: 100 passes, 101 does not. The mixed case is
    // 50 + 1 + 50 = 101 bytes.
    const std::vector<NameCase> cases = {
        {"100 bytes", std::string(100, 'a'), 0, nullptr},
        {"101 bytes", std::string(101, 'b'), -4, "PROJECTS_MENU_ERROR_NAME_TOO_LONG"},
        {"101 bytes with a colon", std::string(50, 'c') + ":" + std::string(50, 'c'), -4,
         "PROJECTS_MENU_ERROR_NAME_TOO_LONG"},
        {"a colon", "a:b", -1, "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"a NUL", std::string("a\0b", 3), -1, "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"a slash", "a/b", -1, "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"an underscore", "a_b", 0, nullptr},
        {"an existing package", "Maison", -2, "PROJECTS_MENU_CREATE_ERROR_ALREADY_EXIST"},
    };
    for (const bool displayErrors : {true, false}) {
        for (const NameCase& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (displayErrors ? ", errors shown" : ", errors not shown"));
            // Each accepted name is created once: the second pass uses the other folder.
            const std::string folder = displayErrors ? "" : "Kitchen";
            // The second pass creates in Kitchen, where Maison is not taken yet, so the clash has
            // to be set up there too. Without it the name would be accepted and the expected -2
            // would not come.
            if (!displayErrors && c.result == -2) {
                ASSERT_TRUE(add("Kitchen/Maison.vmra"));
            }
            // The setup above and the previous case leave recordings behind; the exact pop-up
            // count below needs them gone.
            forget();
            // Accepted names stay registered from case to case, so the project and trophy counts
            // are compared with their values just before the call, not with fixed numbers.
            const size_t before = world.manager.getProjects().size();
            const size_t trophies = world.host.trophyIncrements.size();
            const int result = world.manager.createNewProject(c.name, folder, displayErrors, true);
            // Success returns the new project's index, which depends on the names already present,
            // so only its sign is checked here.
            if (c.result == 0) {
                EXPECT_GE(result, 0);
                EXPECT_EQ(world.manager.getProjects().size(), before + 1);
            } else {
                EXPECT_EQ(result, c.result);
                EXPECT_EQ(world.manager.getProjects().size(), before);
            }
            EXPECT_EQ(world.host.trophyIncrements.size(), trophies + (c.result == 0 ? 1 : 0));
            // The result code is the same in both passes; displayErrors decides only whether the
            // user is told.
            if (c.popup != nullptr && displayErrors) {
                ASSERT_EQ(world.facade.popups.size(), 1u);
                EXPECT_EQ(world.facade.popups[0].title, "Error");
                EXPECT_EQ(world.facade.popups[0].message, text(c.popup));
                // If the lookup handed back the key itself, the comparison above would still hold
                // on both sides, so a missing text is caught here.
                EXPECT_NE(world.facade.popups[0].message, c.popup) << "the key has no text";
                EXPECT_NE(world.facade.popups[0].file.find("Core/Projects/ProjectManager"),
                          std::string::npos);
            } else {
                EXPECT_TRUE(world.facade.popups.empty());
            }
        }
    }
    // An existing name is not numbered: the user chooses another.
    EXPECT_FALSE(platform::FileHelper::exists(world.at("Maison ( 1 ).vmra")));
    EXPECT_FALSE(platform::FileHelper::exists(world.at("Kitchen/Maison ( 1 ).vmra")));
}

// With no template on disk the name checks pass and the copy itself fails, which gives -3. Pop-ups
// are asked for here, yet this failure goes to the log alone and leaves no project, listener call
// or trophy.
TEST_F(ProjectManagerCreation, AFailedTemplateCopyIsLoggedWithoutPopupOrRecord) {
    // No template written.
    platform::ScopedLogCapture log;
    EXPECT_EQ(world.manager.createNewProject("Maison", "", true, true), -3);
    EXPECT_TRUE(log.contains(platform::kLogError,
                             "ProjectManager::createNewProject - platform::FileHelper::copyFile failed"));
    EXPECT_TRUE(world.facade.popups.empty());
    EXPECT_TRUE(world.manager.getProjects().empty());
    EXPECT_TRUE(told().empty());
    EXPECT_TRUE(world.host.trophyIncrements.empty());
}

// The last argument, true, asks for the new project to be opened. The returned index must already
// be the one in the sorted list: Maison falls between A and Z, hence 1.
TEST_F(ProjectManagerCreation, TheOpeningFormOpensTheNewPackageAtTheReturnedIndex) {
    ASSERT_TRUE(writeTemplate());
    ASSERT_TRUE(add("A.vmra"));
    ASSERT_TRUE(add("Z.vmra"));
    forget();
    const int index = world.manager.createNewProject("Maison", "", true, true);
    ASSERT_EQ(index, 1);
    Project* project = world.manager.getProjectByIndex(index);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(world.manager.getCurrentProject(), project);
    EXPECT_EQ(project->name.get(), "Maison");

    const std::string path = world.at("Maison.vmra");
    EXPECT_EQ(world.manager.getProjectPath(project), path);
    std::vector<std::string> entries;
    ASSERT_TRUE(platform::FileHelper::listFilesInArchive(path, entries));
    // Writing the name and uuid into the copied archive must not drop the other entries that came
    // with the template.
    for (const std::string& entry : project_test::templateExtraEntries())
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
    // The archive and the record in memory must agree on the identity, so the stored meta data is
    // read back from disk.
    EXPECT_EQ(project_test::storedMeta(path).name(), "Maison");
    EXPECT_EQ(project_test::storedMeta(path).uuid(), project->getUuid());

    // Opened, then announced; its folder (the root) is not.
    EXPECT_EQ(told(), (std::vector<std::string>{"dataChangedIndex " + path, "currentProjectHasChanged 0",
                                                "projectAdded " + path}));
    EXPECT_EQ(world.host.trophyIncrements,
              (std::vector<project_test::RecordingHost::Trophy>{{"laventure_commence", 1}}));
}

// With the last argument false the project is registered but not opened, so no dataChangedIndex or
// currentProjectHasChanged call is expected. Kitchen is new to the manager, and the listener must
// hear of the folder before the project inside it.
TEST_F(ProjectManagerCreation, TheImportFormRegistersTheProjectClosedWithItsFolder) {
    ASSERT_TRUE(writeTemplate());
    const int index = world.manager.createNewProject("Maison", "Kitchen", false, false);
    ASSERT_EQ(index, 0);
    const std::string path = world.at("Kitchen/Maison.vmra");
    EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
    EXPECT_EQ(world.manager.getProjectPath(world.manager.getProjectByIndex(0)), path);
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen"}));
    EXPECT_EQ(told(), (std::vector<std::string>{"directoryAdded Kitchen", "projectAdded " + path}));
    EXPECT_EQ(project_test::storedMeta(path).name(), "Maison");
    EXPECT_EQ(world.host.trophyIncrements,
              (std::vector<project_test::RecordingHost::Trophy>{{"laventure_commence", 1}}));

    // A second project of the same folder announces only itself.
    forget();
    // Villa sorts after Maison, hence index 1. Kitchen is already known, so a second
    // directoryAdded would be wrong.
    ASSERT_EQ(world.manager.createNewProject("Villa", "Kitchen", false, false), 1);
    EXPECT_EQ(told(), (std::vector<std::string>{"projectAdded " + world.at("Kitchen/Villa.vmra")}));
}

// A free path comes back unchanged; a taken one gets the first free number, written directly after
// the name as in "Kitchen(2)".
TEST_F(ProjectManagerCreation, UniqueFolderPathsNumberWithoutBlanks) {
    const std::string kitchen = world.at("Kitchen");
    std::string result;
    world.manager.makeUniqueDirectoryPath(kitchen, result);
    EXPECT_EQ(result, kitchen);

    // Kitchen and Kitchen(1) both exist, so the search has to go past 1 and stop at 2.
    platform::FileHelper::mkPath(kitchen);
    platform::FileHelper::mkPath(kitchen + "(1)");
    world.manager.makeUniqueDirectoryPath(kitchen, result);
    EXPECT_EQ(result, kitchen + "(2)");
    // A file takes the name as well as a folder does.
    velmora_test::writeFile(kitchen + "(2)", "not a folder");
    world.manager.makeUniqueDirectoryPath(kitchen, result);
    EXPECT_EQ(result, kitchen + "(3)");
}

} // namespace
