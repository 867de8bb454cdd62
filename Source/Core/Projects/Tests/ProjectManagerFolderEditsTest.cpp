// Creating, renaming and copying folders of projects: the disk, the records, the folders
// and the listener kept in step; names refused with their pop-up before anything changes;
// folders that would leave the projects root refused.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using platform::FileHelper;
using project_test::OperationsWorld;

// A kitchen folder as the user may have it: two projects, a sub-folder with its project, a
// package the scan could not read, a backup of an interrupted save and a note; a folder
// whose name begins alike; a project of the root; and screenshots of a kitchen project.
class FolderWorld : public OperationsWorld {
protected:
    // The base fixture must be set up first, since add and the paths below use its world. Packages
    // passed to add are registered; the files written directly are on the disk without the manager
    // knowing them, so tests can see whether folder operations carry them along.
    void SetUp() override {
        OperationsWorld::SetUp();
        for (const char* relative :
             {"Kitchen/A.vmra", "Kitchen/B.vmra", "Kitchen/Sub/C.vmra", "Kitchen2/E.vmra", "D.vmra"})
            ASSERT_NE(add(relative), nullptr) << relative;
        velmora_test::writeFile(world.at("Kitchen/Broken.vmra"), "not an archive");
        velmora_test::writeFile(world.at("Kitchen/notes.txt"), "measures");
        ASSERT_TRUE(
            project_test::writePackage(world.at("Kitchen/.Maison_old"), project_test::minimalMeta("Maison")));
        // Screenshots live in a separate tree that mirrors the project's relative path without its
        // extension: Kitchen/A.vmra has its images under Kitchen/A.
        velmora_test::writeFile(imageFolder("Kitchen/A/Screenshot_000000.jpg"), "jpeg");
        ASSERT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen/Sub", "Kitchen2"}));
        forget();
    }
    // Gives null when no project is registered under that path, which the tests use to tell a
    // registered package from a file that merely exists.
    Project* at(const std::string& relative) { return world.manager.getProjectByPath(world.at(relative)); }
    // The listener's directoryRenamed calls carry paths in this form, whereas directoryAdded
    // carries paths relative to the projects root.
    std::string absolute(const std::string& relative) {
        return FileHelper::relativeToAbsolutePath(world.at(relative));
    }
    // Every registered path, relative to the projects root.
    std::vector<std::string> registered() const {
        // The paths keep the manager's own order, so comparing them also checks the sorting. The +
        // 1 drops the slash after the root: root + "/Kitchen/A.vmra" becomes "Kitchen/A.vmra".
        std::vector<std::string> paths;
        for (Project* project : world.manager.getProjects())
            paths.push_back(world.manager.getProjectPath(project).substr(world.root().size() + 1));
        return paths;
    }
};

// ---- Creating ----

using ProjectManagerNewFolders = FolderWorld;

// An empty parent means the projects root. A new folder must be listed and announced although it
// holds no project yet.
TEST_F(ProjectManagerNewFolders, CreatesANamedFolderInTheRootOrInAFolder) {
    ASSERT_TRUE(world.manager.createNewDirectory("Salon", ""));
    ASSERT_TRUE(world.manager.createNewDirectory("Coin", "Kitchen"));
    EXPECT_TRUE(FileHelper::isDirectory(world.at("Salon")));
    EXPECT_TRUE(FileHelper::isDirectory(world.at("Kitchen/Coin")));
    EXPECT_EQ(told(), (std::vector<std::string>{"directoryAdded Salon", "directoryAdded Kitchen/Coin"}));
    EXPECT_EQ(world.manager.getFolders(),
              (std::set<std::string>{"Kitchen", "Kitchen/Coin", "Kitchen/Sub", "Kitchen2", "Salon"}));
    EXPECT_TRUE(world.facade.popups.empty());
}

// Each case must give exactly one pop-up and leave the listener and the folder set alone. The
// cases cover three grounds: a name already taken, a forbidden character, and a target outside the
// root.
TEST_F(ProjectManagerNewFolders, RefusesWithAPopupAndChangesNothing) {
    // A plain file blocks a folder name just as a folder does.
    velmora_test::writeFile(world.at("Notes"), "a file of the root");
    // Where the Evil cases would land if "..", or "Kitchen/../.." (Kitchen, back to the root, then
    // one above it), were followed.
    const std::string beside = world.folder.path() + "/Evil";
    struct Case {
        const char* name;
        const char* parent;
        const char* key;
    };
    const Case cases[] = {
        {"Kitchen", "", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Notes", "", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Sub", "Kitchen", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        // An empty name names the parent, which exists.
        {"", "", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"", "Kitchen", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Kit?chen", "", "NEW_DIRECTORY_ERROR_WRONG_NAME"},
        {"a/b", "", "NEW_DIRECTORY_ERROR_WRONG_NAME"},
        // Outside the projects root.
        {"..", "", "NEW_DIRECTORY_ERROR_WRONG_NAME"},
        {"Evil", "..", "NEW_DIRECTORY_ERROR_WRONG_NAME"},
        {"Evil", "Kitchen/../..", "NEW_DIRECTORY_ERROR_WRONG_NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.parent);
        forget();
        EXPECT_FALSE(world.manager.createNewDirectory(c.name, c.parent));
        EXPECT_EQ(world.facade.popupMessages(), (std::vector<std::string>{text(c.key)}));
        ASSERT_EQ(world.facade.popups.size(), 1u);
        EXPECT_EQ(world.facade.popups[0].title, text("TEXT_ERROR"));
        EXPECT_TRUE(told().empty());
        EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen/Sub", "Kitchen2"}));
    }
    EXPECT_FALSE(FileHelper::exists(beside));
    EXPECT_FALSE(FileHelper::isDirectory(world.at("Notes")));
}

// Here the names are acceptable and the failure comes from the file system, so it is logged and
// not shown. createNewDirectory reports it with false, addNewDirectory with an empty path.
TEST_F(ProjectManagerNewFolders, AFolderThatCannotBeMadeIsLoggedWithoutAPopup) {
    // A file where the parent folder should be.
    velmora_test::writeFile(world.at("Notes"), "a file of the root");
    platform::ScopedLogCapture log;
    EXPECT_FALSE(world.manager.createNewDirectory("Salon", "Notes"));
    EXPECT_EQ(world.manager.addNewDirectory(world.at("Notes")), "");
    const std::vector<platform::LogEntry> errors = log.at(platform::kLogError);
    // Two calls failed above, so the same line must be there twice, once for each.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const platform::LogEntry& entry) {
                                return entry.text == "platform::FileHelper::mkPath failed";
                            }),
              2);
    EXPECT_TRUE(world.facade.popups.empty());
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen/Sub", "Kitchen2"}));
}

// The caller passes only a parent; the name is chosen by the manager and returned as a full path.
// Three calls on the same root give the plain name, then (1), then (2).
TEST_F(ProjectManagerNewFolders, AddsDefaultNamedFoldersNumberedWhenTaken) {
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i) made.push_back(world.manager.addNewDirectory(world.root()));
    EXPECT_EQ(made, (std::vector<std::string>{world.at("New folder"), world.at("New folder(1)"),
                                              world.at("New folder(2)")}));
    for (const std::string& path : made) EXPECT_TRUE(FileHelper::isDirectory(path)) << path;
    EXPECT_EQ(told(), (std::vector<std::string>{"directoryAdded New folder", "directoryAdded New folder(1)",
                                                "directoryAdded New folder(2)"}));
    // The trailing slash must not show up doubled in the returned path, and numbering starts
    // afresh in another parent.
    EXPECT_EQ(world.manager.addNewDirectory(world.at("Kitchen") + "/"), world.at("Kitchen/New folder"));
    EXPECT_EQ(world.manager.getFolders().count("Kitchen/New folder"), 1u);
}

// The parents are the folder above the root written in three ways, an unrelated absolute path and
// a relative one. Each must give an empty result, a single logged error and no announcement.
TEST_F(ProjectManagerNewFolders, AddingOutsideTheProjectsRootIsRefused) {
    for (const std::string& parent :
         {world.root() + "/..", world.folder.path(), world.root() + "/Kitchen/../..", std::string("/tmp"),
          std::string("projects")}) {
        SCOPED_TRACE(parent);
        platform::ScopedLogCapture log;
        forget();
        EXPECT_EQ(world.manager.addNewDirectory(parent), "");
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
        EXPECT_TRUE(told().empty());
    }
    EXPECT_FALSE(FileHelper::exists(world.folder.path() + "/New folder"));
    EXPECT_FALSE(FileHelper::exists("/tmp/New folder"));
}

// ---- Renaming ----

using ProjectManagerFolderRename = FolderWorld;

// Renames a folder that holds the current project. The records must be the same objects
// afterwards, because the current project and other holders of the pointers go on using them; only
// their paths change.
TEST_F(ProjectManagerFolderRename, MovesTheWholeFolderAndHoldsTheSameRecordsUnderTheNewName) {
    Project* a = at("Kitchen/A.vmra");
    Project* b = at("Kitchen/B.vmra");
    Project* c = at("Kitchen/Sub/C.vmra");
    const std::vector<std::string> uuids = {a->getUuid(), b->getUuid(), c->getUuid()};
    ASSERT_TRUE(world.manager.setCurrentProject(a));
    const std::string oldFolder = absolute("Kitchen");
    forget();

    // The second argument is the new name alone, not a path; the folder stays in its parent.
    ASSERT_TRUE(world.manager.moveDirectory("Kitchen", "Cuisine"));

    // One call stands for the whole move: no project is announced as removed or added, and the
    // current project is not reported as changed.
    EXPECT_EQ(told(),
              (std::vector<std::string>{"directoryRenamed " + oldFolder + " -> " + absolute("Cuisine")}));
    EXPECT_TRUE(world.facade.popups.empty());
    // The list is sorted again under the new paths. D.vmra came first while the folder was Kitchen
    // and now follows the three projects of Cuisine, so indices taken before a rename no longer
    // hold.
    EXPECT_EQ(registered(), (std::vector<std::string>{"Cuisine/A.vmra", "Cuisine/B.vmra",
                                                      "Cuisine/Sub/C.vmra", "D.vmra", "Kitchen2/E.vmra"}));
    EXPECT_EQ(at("Cuisine/A.vmra"), a);
    EXPECT_EQ(at("Cuisine/B.vmra"), b);
    EXPECT_EQ(at("Cuisine/Sub/C.vmra"), c);
    EXPECT_EQ((std::vector<std::string>{a->name.get(), b->name.get(), c->name.get()}),
              (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ((std::vector<std::string>{a->getUuid(), b->getUuid(), c->getUuid()}), uuids);
    // The open project stays open through the rename and reports its new folder.
    EXPECT_EQ(world.manager.getCurrentProject(), a);
    EXPECT_EQ(a->getRelativeDirectory(), "Cuisine");
    // Each uploaded with the conflict test.
    EXPECT_EQ(world.facade.uploads, (std::vector<std::pair<std::string, bool>>{
                                        {uuids[0], true}, {uuids[1], true}, {uuids[2], true}}));
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Cuisine", "Cuisine/Sub", "Kitchen2"}));

    // Everything in the folder kept its place; nothing is left of the old one.
    EXPECT_FALSE(FileHelper::exists(world.at("Kitchen")));
    // These three were never registered, so they can only arrive here if the directory is moved as
    // a whole and not project by project.
    for (const char* kept : {"Cuisine/Broken.vmra", "Cuisine/notes.txt", "Cuisine/.Maison_old"})
        EXPECT_TRUE(FileHelper::exists(world.at(kept))) << kept;
    // "Kitchen2" starts with "Kitchen" but is another folder; matching paths on the bare name,
    // without the slash, would drag it along.
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen2/E.vmra")));
    // The screenshots followed.
    EXPECT_TRUE(FileHelper::exists(imageFolder("Cuisine/A/Screenshot_000000.jpg")));
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen")));
}

// An empty folder has no records to update but must still be moved and announced. For a sub-folder
// only the last part changes: Kitchen/Sub with the name Under becomes Kitchen/Under.
TEST_F(ProjectManagerFolderRename, RenamesAnEmptyFolderAndASubFolderInItsParent) {
    ASSERT_TRUE(world.manager.createNewDirectory("Empty", ""));
    forget();
    ASSERT_TRUE(world.manager.moveDirectory("Empty", "Vide"));
    EXPECT_TRUE(FileHelper::isDirectory(world.at("Vide")));
    EXPECT_FALSE(FileHelper::exists(world.at("Empty")));

    velmora_test::writeFile(imageFolder("Kitchen/Sub/C/Screenshot_000003.jpg"), "jpeg");
    // Slashes at either end of the folder are accepted and do not reach the announced paths.
    ASSERT_TRUE(world.manager.moveDirectory("/Kitchen/Sub/", "Under"));
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "directoryRenamed " + absolute("Empty") + " -> " + absolute("Vide"),
                          "directoryRenamed " + absolute("Kitchen/Sub") + " -> " + absolute("Kitchen/Under"),
                      }));
    EXPECT_NE(at("Kitchen/Under/C.vmra"), nullptr);
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Under/C/Screenshot_000003.jpg")));
    // Only the images of the renamed sub-folder move; those of its neighbour A stay.
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/A/Screenshot_000000.jpg")));
    EXPECT_EQ(world.manager.getFolders(),
              (std::set<std::string>{"Kitchen", "Kitchen/Under", "Kitchen2", "Vide"}));
}

// After each case the records, the folder set and the disk must be as before, with no listener
// call and no upload. A refusal found by checking the name shows a pop-up; a rename that fails on
// the disk is only logged.
TEST_F(ProjectManagerFolderRename, RefusalsChangeNothing) {
    // Made on the disk without the manager, so it is missing from the expected folder sets below.
    // The clash must therefore be found by looking at the disk.
    FileHelper::mkPath(world.at("Cuisine"));
    // Exactly at the limit of 100 bytes; one more letter makes it too long.
    const std::string longest(100, 'x');
    struct Case {
        std::string folder;
        std::string name;
        const char* key; // the pop-up, or null for none
    };
    // The length limit applies to the new path relative to the root, not to the name alone: 93
    // letters under "Kitchen/" make 8 + 93 = 101 and are refused, although a 93-letter name in the
    // root would fit.
    const std::vector<Case> cases = {
        {"Kitchen", "Cuisine", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Kitchen", "Kitchen2", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Kitchen", "D.vmra", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        // An empty name names the parent.
        {"Kitchen", "", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Kitchen/Sub", "", "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST"},
        {"Kitchen", "Cui?sine", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"Kitchen", "a/b", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"Kitchen", longest + "y", "PROJECTS_MENU_ERROR_NAME_TOO_LONG"},
        {"Kitchen/Sub", std::string(93, 'x'), "PROJECTS_MENU_ERROR_NAME_TOO_LONG"},
        // Outside the projects root.
        {"..", "x", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"Kitchen/..", "x", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"", "x", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"Kitchen", "..", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        // No such folder, and a package that is no folder: the rename fails, logged.
        {"Ghost", "Spirit", nullptr},
        {"D.vmra", "F", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " -> " + c.name);
        platform::ScopedLogCapture log;
        forget();
        EXPECT_FALSE(world.manager.moveDirectory(c.folder, c.name));
        if (c.key != nullptr) {
            EXPECT_EQ(world.facade.popupMessages(), (std::vector<std::string>{text(c.key)}));
        } else {
            EXPECT_TRUE(world.facade.popups.empty());
            // The log is the only trace of these failures, so exactly one error line is required.
            EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
        }
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(world.facade.uploads.empty());
        EXPECT_EQ(registered(), (std::vector<std::string>{"D.vmra", "Kitchen/A.vmra", "Kitchen/B.vmra",
                                                          "Kitchen/Sub/C.vmra", "Kitchen2/E.vmra"}));
        EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen/Sub", "Kitchen2"}));
        EXPECT_TRUE(FileHelper::exists(world.at("Kitchen/notes.txt")));
    }
    EXPECT_FALSE(FileHelper::exists(world.folder.path() + "/x"));
    EXPECT_TRUE(FileHelper::exists(world.at("D.vmra")));
    // The longest name is taken.
    EXPECT_TRUE(world.manager.moveDirectory("Kitchen", longest));
    EXPECT_NE(at(longest + "/A.vmra"), nullptr);
}

// ---- Copying ----

class ProjectManagerFolderCopy : public FolderWorld {
protected:
    // The suffix of a copied folder follows the language; with French it is " copie", which the
    // expected paths in these tests contain.
    std::string language() const override { return "fr"; }
};

// Copies a folder with registered, unreadable, backup and foreign files in it. Each readable
// package must become a project of its own, with a new uuid and no cloud flag, both in memory and
// in its archive.
TEST_F(ProjectManagerFolderCopy, RegistersACopyOfEveryPackageWithAnIdentityOfItsOwn) {
    // A backup whose package is missing, one level down: it must come back as Lost.vmra, which
    // shows that sub-folders are treated like the folder itself.
    ASSERT_TRUE(
        project_test::writePackage(world.at("Kitchen/Sub/.Lost_old"), project_test::minimalMeta("Lost")));
    // Has the _old ending but no leading dot, so it must not be taken for a backup.
    velmora_test::writeFile(world.at("Kitchen/Sub/plans_old"), "the user's");
    // Set and saved in the source so that the copy has a flag to clear; with a source that was
    // never on the cloud the checks below would pass without proving anything.
    at("Kitchen/A.vmra")->setIsOnCloud(true);
    at("Kitchen/A.vmra")->saveMetaData(true);
    std::set<std::string> sourceUuids;
    // Collected before the copy, while the manager holds only source projects.
    for (Project* project : world.manager.getProjects()) sourceUuids.insert(project->getUuid());
    forget();
    platform::ScopedLogCapture log;

    ASSERT_EQ(world.manager.copyDirectory("Kitchen"), 1);

    // Five packages come from three registered ones: Maison and Lost are the restored backups.
    // Broken is absent because it cannot be read.
    const std::vector<std::string> copies = {"Kitchen copie/A.vmra", "Kitchen copie/B.vmra",
                                             "Kitchen copie/Maison.vmra", "Kitchen copie/Sub/C.vmra",
                                             "Kitchen copie/Sub/Lost.vmra"};
    std::vector<std::string> expected = copies;
    for (const char* source :
         {"D.vmra", "Kitchen/A.vmra", "Kitchen/B.vmra", "Kitchen/Sub/C.vmra", "Kitchen2/E.vmra"})
        expected.push_back(source);
    // Plain byte order, as in the manager's list: the space in "Kitchen copie/" sorts before the
    // slash in "Kitchen/", so the copies come ahead of their sources.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(registered(), expected);
    std::set<std::string> copyUuids;
    for (const std::string& relative : copies) {
        SCOPED_TRACE(relative);
        Project* copy = at(relative);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(sourceUuids.count(copy->getUuid()), 0u);
        EXPECT_FALSE(copy->getIsOnCloud());
        // Read from the archive, since a uuid or flag changed only in memory would come back with
        // its old value at the next load.
        const proto::core::ProjectMetaData stored = project_test::storedMeta(world.at(relative));
        EXPECT_EQ(stored.uuid(), copy->getUuid());
        EXPECT_FALSE(stored.is_on_cloud());
        copyUuids.insert(copy->getUuid());
    }
    // Being new is not enough: a set drops duplicates, so equal sizes show that no two copies
    // share a uuid.
    EXPECT_EQ(copyUuids.size(), copies.size());
    // The backups went back beside themselves; the unreadable package stays unregistered.
    EXPECT_FALSE(FileHelper::exists(world.at("Kitchen copie/.Maison_old")));
    EXPECT_FALSE(FileHelper::exists(world.at("Kitchen copie/Sub/.Lost_old")));
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen copie/Sub/Lost.vmra")));
    // A name that only ends like a backup is the user's file.
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen copie/Sub/plans_old")));
    EXPECT_FALSE(FileHelper::exists(world.at("Kitchen copie/Sub/plans.vmra")));
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen copie/Broken.vmra")));
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen copie/notes.txt")));
    // The unreadable package is copied like any other file, and the failure to load it is logged
    // without stopping the rest.
    EXPECT_TRUE(log.contains(platform::kLogError, "Failed to load project : \"Broken.vmra\"."));
    // The source is untouched, nothing is uploaded, the screenshots are not copied.
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen/.Maison_old")));
    EXPECT_TRUE(world.facade.uploads.empty());
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen copie")));
    EXPECT_EQ(
        world.manager.getFolders(),
        (std::set<std::string>{"Kitchen", "Kitchen copie", "Kitchen copie/Sub", "Kitchen/Sub", "Kitchen2"}));
    const std::vector<std::string> calls = told();
    // Guards the access to calls[0] below.
    ASSERT_GE(calls.size(), 2u);
    // The copied folder must be announced first. The other announcements are only counted, so the
    // order in which the folder's contents are visited is left free.
    EXPECT_EQ(calls[0], "directoryAdded Kitchen copie");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "directoryAdded Kitchen copie/Sub"), 1);
    for (const std::string& relative : copies)
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "projectAdded " + world.at(relative)), 1)
            << relative;

    // Copied again: numbered.
    EXPECT_EQ(world.manager.copyDirectory("Kitchen"), 1);
    // The first copy took "Kitchen copie", so the number goes after the suffix, again without a
    // blank.
    EXPECT_NE(at("Kitchen copie(1)/B.vmra"), nullptr);
}

// Here A.vmra exists next to its backup .A_old, so the backup must not be restored over it, nor
// lead to a second projectAdded for the same path.
TEST_F(ProjectManagerFolderCopy, ABackupBesideItsPackageRegistersThePackageOnce) {
    ASSERT_TRUE(project_test::writePackage(world.at("Kitchen/.A_old"), project_test::minimalMeta("A")));
    forget();
    ASSERT_EQ(world.manager.copyDirectory("Kitchen"), 1);
    const std::vector<std::string> calls = told();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "projectAdded " + world.at("Kitchen copie/A.vmra")), 1);
    // The leftover stays, as in the source.
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen copie/.A_old")));
}

// Two results tell the failures apart: -1 when the request itself is refused, for an empty folder
// or one outside the root, and 0 when the path is acceptable but there is no such folder to copy.
TEST_F(ProjectManagerFolderCopy, NoFolderOrAFolderOutsideTheRootIsRefused) {
    struct Case {
        const char* folder;
        int result;
        const char* logged; // the error line, or null when another one is logged
    };
    const Case cases[] = {
        {"", -1, "copyDirectory failed, no directory to duplicate"},
        {"..", -1, nullptr},
        {"Kitchen/../..", -1, nullptr},
        {"Ghost", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        platform::ScopedLogCapture log;
        forget();
        EXPECT_EQ(world.manager.copyDirectory(c.folder), c.result);
        // Each failure logs one error and no more; the ASSERT also protects the access to the
        // first entry below.
        ASSERT_EQ(log.at(platform::kLogError).size(), 1u);
        if (c.logged != nullptr) {
            EXPECT_EQ(log.at(platform::kLogError)[0].text, c.logged);
        }
        EXPECT_TRUE(told().empty());
        // The five projects registered by the fixture, so no failed copy left a record behind.
        EXPECT_EQ(world.manager.getProjects().size(), 5u);
    }
    // Nothing was copied beside the projects root.
    for (const std::string& entry : FileHelper::entryList(world.folder.path(), FileHelper::kEntryFolders))
        EXPECT_EQ(entry.find("copie"), std::string::npos) << entry;
}

} // namespace
