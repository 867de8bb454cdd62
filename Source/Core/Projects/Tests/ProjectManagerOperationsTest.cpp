// Renaming, moving, deleting and copying projects: the package on disk, the records, the
// folders, what the listener hears, the pop-ups, the cloud requests and the screenshots.
#include <set>

#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using platform::FileHelper;
using project_test::OperationsWorld;
using Uploads = std::vector<std::pair<std::string, bool>>;

// ---- Renaming ----

class ProjectManagerRename : public OperationsWorld {
protected:
    void SetUp() override {
        OperationsWorld::SetUp();
        maison = add("Kitchen/Maison.vmra");
        ASSERT_NE(maison, nullptr);
        // Screenshots lie in an image folder that mirrors the project's path without its
        // extension, so a rename has to carry them along.
        velmora_test::writeFile(imageFolder("Kitchen/Maison/Screenshot_000000.jpg"), "jpeg");
        // Adding the project has already told the listener; the tests below compare complete lists
        // and need to start empty.
        forget();
    }
    // The record belongs to the manager; the fixture just points to it.
    Project* maison = nullptr;
};

TEST_F(ProjectManagerRename, MovesThePackageTheNameAndTheScreenshotsTogether) {
    // The project is made current so that the test also shows that renaming an open project keeps
    // it open.
    ASSERT_TRUE(world.manager.setCurrentProject(maison));
    forget();
    const std::string oldPath = world.at("Kitchen/Maison.vmra");
    const std::string newPath = world.at("Kitchen/Villa.vmra");
    ASSERT_TRUE(world.manager.renameProject(maison, "Villa", true));

    EXPECT_FALSE(FileHelper::exists(oldPath));
    EXPECT_EQ(project_test::storedMeta(newPath).name(), "Villa");
    EXPECT_EQ(maison->name.get(), "Villa");
    // The same record must answer under the new path: it is moved to another key, not replaced, so
    // pointers held elsewhere stay valid.
    EXPECT_EQ(world.manager.getProjectByPath(newPath), maison);
    EXPECT_EQ(world.manager.getProjectByPath(oldPath), nullptr);
    EXPECT_EQ(world.manager.getCurrentProject(), maison);
    // One message with both paths, and no removal followed by an addition.
    EXPECT_EQ(told(), (std::vector<std::string>{"projectRenamed " + oldPath + " -> " + newPath}));
    // The last argument of renameProject asks for the upload, and the request carries the UUID,
    // which the rename does not change.
    EXPECT_EQ(world.facade.uploads, (Uploads{{maison->getUuid(), true}}));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Villa/Screenshot_000000.jpg")));
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen/Maison")));
    EXPECT_TRUE(world.facade.popups.empty());

    // The cloud layer renames without asking for an upload.
    forget();
    ASSERT_TRUE(world.manager.renameProject(maison, "Chalet", false));
    EXPECT_TRUE(world.facade.uploads.empty());
}

TEST_F(ProjectManagerRename, RefusalsChangeNothing) {
    // This package occupies the name "Villa" in the same folder for the last of the refusals.
    ASSERT_TRUE(add("Kitchen/Villa.vmra"));
    forget();
    struct Case {
        const char* label;
        std::string name;
        const char* popup; // null: refused silently
    };
    // The project's own name is refused without a pop-up, since there is nothing to do.
    // "../Maison" is caught as a wrong name because it contains a slash, so a rename cannot leave
    // the folder.
    const std::vector<Case> cases = {
        {"its own name", "Maison", nullptr},
        {"101 bytes", std::string(101, 'v'), "PROJECTS_MENU_ERROR_NAME_TOO_LONG"},
        {"a forbidden character", "Vi?lla", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"a climbing name", "../Maison", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"a package of that name in the folder", "Villa", "PROJECTS_MENU_RENAME_OR_MOVE_ERROR_ALREADY_EXIST"},
    };
    const std::string path = world.at("Kitchen/Maison.vmra");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        forget();
        // An upload is asked for in each round, so the empty upload list below is due to the
        // refusal.
        EXPECT_FALSE(world.manager.renameProject(maison, c.name, true));
        EXPECT_EQ(world.facade.popupMessages(),
                  c.popup != nullptr ? std::vector<std::string>{text(c.popup)} : std::vector<std::string>{});
        EXPECT_EQ(maison->name.get(), "Maison");
        // The name is also stored inside the package, so a refusal that came after writing it
        // would show here.
        EXPECT_EQ(project_test::storedMeta(path).name(), "Maison");
        EXPECT_EQ(world.manager.getProjectByPath(path), maison);
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(world.facade.uploads.empty());
    }
    EXPECT_FALSE(world.manager.renameProject(nullptr, "Villa", true));
}

// Names need to be unique within a folder, not across the root: "Villa" exists in the root while
// the project in Kitchen takes the same name.
TEST_F(ProjectManagerRename, APackageOfThatNameInAnotherFolderDoesNotBlock) {
    ASSERT_TRUE(add("Villa.vmra"));
    EXPECT_TRUE(world.manager.renameProject(maison, "Villa", false));
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen/Villa.vmra")));
    EXPECT_TRUE(FileHelper::exists(world.at("Villa.vmra")));
}

// Makes the next package move fail: while the new name is written into the package, a
// folder that is not empty appears where the package is to go.
std::string gBlockedPath;
// The target appears during the write, after the check for an existing package has passed; placed
// there earlier it would end in the pop-up instead of a failed move. The test for existence keeps
// a later write, such as the one restoring the old name, from creating it again.
void blockTarget(const char*) {
    if (!gBlockedPath.empty() && !FileHelper::exists(gBlockedPath))
        velmora_test::writeFile(gBlockedPath + "/occupied", "x");
}

TEST_F(ProjectManagerRename, AFailedMoveIsLoggedAndTheOldNameComesBack) {
    const std::string oldPath = world.at("Kitchen/Maison.vmra");
    gBlockedPath = world.at("Kitchen/Villa.vmra");
    platform::AtomicFileWriter::setBeforeRenameHook(&blockTarget);
    platform::ScopedLogCapture log;
    // The result is kept and checked later, so the hook is already removed when the expectations
    // run.
    const bool renamed = world.manager.renameProject(maison, "Villa", true);
    platform::AtomicFileWriter::setBeforeRenameHook(nullptr);
    gBlockedPath.clear();

    EXPECT_FALSE(renamed);
    EXPECT_TRUE(
        log.contains(platform::kLogError, "ProjectManager::renameProject - platform::FileHelper::rename "
                                          "failed : '" +
                                              oldPath + "' to '" + world.at("Kitchen/Villa.vmra") + "'"));
    EXPECT_EQ(maison->name.get(), "Maison");
    // "Villa" had been written into the package before the move was tried. Reading "Maison" here
    // shows that it was written back, so the stored name and the file name agree again.
    EXPECT_EQ(project_test::storedMeta(oldPath).name(), "Maison");
    EXPECT_EQ(world.manager.getProjectByPath(oldPath), maison);
    EXPECT_TRUE(told().empty());
    EXPECT_TRUE(world.facade.uploads.empty());
    // The screenshots must stay under the old name, as the package did.
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
}

// ---- Moving ----

class ProjectManagerMove : public OperationsWorld {
protected:
    void SetUp() override {
        OperationsWorld::SetUp();
        maison = add("Maison.vmra");
        ASSERT_NE(maison, nullptr);
        forget();
    }
    Project* maison = nullptr;
};

TEST_F(ProjectManagerMove, IntoANewFolderTrimmedOfItsSlashes) {
    velmora_test::writeFile(imageFolder("Maison/Screenshot_000000.jpg"), "jpeg");
    // Slashes around the target are removed: "/Kitchen/" means the folder "Kitchen", which does
    // not exist yet and is created by the move.
    ASSERT_TRUE(world.manager.moveProject(maison, "/Kitchen/", true));
    const std::string newPath = world.at("Kitchen/Maison.vmra");
    EXPECT_EQ(world.manager.getProjectByPath(newPath), maison);
    EXPECT_FALSE(FileHelper::exists(world.at("Maison.vmra")));
    EXPECT_EQ(project_test::storedMeta(newPath).name(), "Maison");
    // The folder is known, but the menu rebuilds its list from the removal alone.
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen"}));
    EXPECT_EQ(told(), (std::vector<std::string>{"projectRemoved " + world.at("Maison.vmra")}));
    EXPECT_EQ(world.facade.uploads, (Uploads{{maison->getUuid(), true}}));
    // The screenshots stay listed under the project.
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
    // The image folder is moved, not copied, so nothing remains at the old place.
    EXPECT_FALSE(FileHelper::exists(imageFolder("Maison")));
}

TEST_F(ProjectManagerMove, TheLastProjectOutOfAFolderRemovesTheFolder) {
    ASSERT_TRUE(world.manager.moveProject(maison, "Kitchen", false));
    velmora_test::writeFile(imageFolder("Kitchen/Maison/Screenshot_000003.jpg"), "jpeg");
    forget();
    // An empty target is the root. Kitchen held just this project, so the move leaves it empty.
    ASSERT_TRUE(world.manager.moveProject(maison, "", false));
    EXPECT_TRUE(FileHelper::exists(world.at("Maison.vmra")));
    EXPECT_FALSE(FileHelper::exists(world.at("Kitchen")));
    EXPECT_TRUE(world.manager.getFolders().empty());
    // The order counts: the listener hears of the project leaving before it hears that the folder
    // is gone.
    EXPECT_EQ(told(), (std::vector<std::string>{"projectRemoved " + world.at("Kitchen/Maison.vmra"),
                                                "directoryRemoved Kitchen"}));
    EXPECT_TRUE(world.facade.uploads.empty());
    EXPECT_EQ(world.manager.getProjectByPath(world.at("Maison.vmra")), maison);
    EXPECT_TRUE(FileHelper::exists(imageFolder("Maison/Screenshot_000003.jpg")));

    // A folder that keeps another entry stays.
    ASSERT_TRUE(add("Kitchen/Villa.vmra"));
    ASSERT_TRUE(world.manager.moveProject(maison, "Kitchen", false));
    Project* villa = world.manager.getProjectByPath(world.at("Kitchen/Villa.vmra"));
    // The manager has no record of this file. Judging by projects alone the folder would look
    // empty, and removing it would destroy the file.
    velmora_test::writeFile(world.at("Kitchen/.hidden"), "x");
    ASSERT_TRUE(world.manager.moveProject(villa, "", false));
    // Kitchen has now lost both of its projects, and the hidden file is what must keep it on disk.
    ASSERT_TRUE(world.manager.moveProject(maison, "", false));
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen/.hidden")));
}

TEST_F(ProjectManagerMove, RefusalsMoveNothing) {
    // This project serves twice: as the one to be moved in the cases starting from Kitchen, and as
    // the package that blocks "Maison" from entering that folder.
    ASSERT_TRUE(add("Kitchen/Maison.vmra"));
    Project* kitchenMaison = world.manager.getProjectByPath(world.at("Kitchen/Maison.vmra"));
    forget();
    struct Refusal {
        const char* label;
        bool fromKitchen;
        std::string target;
        const char* popup; // null: refused silently
    };
    // Targets are compared after trimming, so "/" equals the root and "/Kitchen/" equals
    // "Kitchen"; staying in place is refused without a pop-up. The parts of a deeper path are
    // checked too: "Kitchen/a*b" fails on its second part, and ".." is refused wherever it stands.
    const std::vector<Refusal> cases = {
        {"the root to the root", false, "", nullptr},
        {"the root to a slash", false, "/", nullptr},
        {"a folder to itself", true, "Kitchen", nullptr},
        {"a folder to itself, slashes around", true, "/Kitchen/", nullptr},
        {"a forbidden character", false, "Kit:chen", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"a forbidden character in a deeper part", false, "Kitchen/a*b", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"up one folder", false, "../x", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"up out of a folder", false, "a/../../b", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"up alone", true, "..", "PROJECTS_MENU_ERROR_WRONG_NAME"},
        {"a package of that name there", false, "Kitchen",
         "PROJECTS_MENU_RENAME_OR_MOVE_ERROR_ALREADY_EXIST"},
    };
    // The projects lie in a subfolder of the test's folder, so "../x" would lead here.
    const std::string outside = world.folder.path() + "/x";
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.label);
        forget();
        Project* project = c.fromKitchen ? kitchenMaison : maison;
        // Taken before the attempt, because the manager's answer follows the record and would
        // change with a move.
        const std::string path = world.manager.getProjectPath(project);
        EXPECT_FALSE(world.manager.moveProject(project, c.target, true));
        EXPECT_EQ(world.facade.popupMessages(),
                  c.popup != nullptr ? std::vector<std::string>{text(c.popup)} : std::vector<std::string>{});
        EXPECT_TRUE(FileHelper::exists(path));
        EXPECT_EQ(world.manager.getProjectByPath(path), project);
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(world.facade.uploads.empty());
    }
    EXPECT_FALSE(FileHelper::exists(outside));
    EXPECT_FALSE(FileHelper::exists(world.folder.path() + "/../b"));
    // A refusal must come before any folder is created, so the targets tried above have not joined
    // the list.
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen"}));
    EXPECT_FALSE(world.manager.moveProject(nullptr, "Kitchen", true));
}

TEST_F(ProjectManagerMove, AFailedMoveIsLoggedAndLeavesTheCreatedFolder) {
    // The package is gone from under its record: the move cannot take place.
    const std::string oldPath = world.at("Maison.vmra");
    ASSERT_TRUE(FileHelper::deleteFile(oldPath));
    platform::ScopedLogCapture log;
    EXPECT_FALSE(world.manager.moveProject(maison, "Kitchen", true));
    // The failed step logs under the name of renameProject even when it was started by
    // moveProject.
    EXPECT_TRUE(
        log.contains(platform::kLogError, "ProjectManager::renameProject - platform::FileHelper::rename "
                                          "failed : '" +
                                              oldPath + "' to '" + world.at("Kitchen/Maison.vmra") + "'"));
    // The record keeps its old path, although no file is there any more: a failed move does not
    // touch the records.
    EXPECT_EQ(world.manager.getProjectByPath(oldPath), maison);
    // The target folder is made before the package is moved and is not taken back when the move
    // fails.
    EXPECT_TRUE(FileHelper::isDirectory(world.at("Kitchen")));
    EXPECT_TRUE(told().empty());
    EXPECT_TRUE(world.facade.uploads.empty());
}

// ---- Deleting ----

class ProjectManagerDelete : public OperationsWorld {};

TEST_F(ProjectManagerDelete, TheCurrentProjectIsClosedFirstAndItsCloudCopyDeleted) {
    Project* maison = add("Maison.vmra");
    ASSERT_NE(maison, nullptr);
    ASSERT_TRUE(world.manager.setCurrentProject(maison));
    // Copied beforehand: once the project is deleted, its record is gone and the pointer must not
    // be used.
    const std::string uuid = maison->getUuid();
    forget();
    ASSERT_TRUE(world.manager.deleteProject(maison, true));
    // The closing goes through the host, and exactly one call is expected.
    EXPECT_EQ(world.host.calls, (std::vector<std::string>{"closeProject"}));
    EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
    EXPECT_FALSE(FileHelper::exists(world.at("Maison.vmra")));
    EXPECT_TRUE(world.manager.getProjects().empty());
    EXPECT_EQ(told(), (std::vector<std::string>{"projectRemoved " + world.at("Maison.vmra")}));
    EXPECT_EQ(world.facade.cloudDeletions, (std::vector<std::string>{uuid}));
}

TEST_F(ProjectManagerDelete, NoCloudDeletionForATutorialProjectOrWhenNotAsked) {
    Project* tutorial = add("Tutorial.vmra");
    Project* kept = add("Kept.vmra");
    ASSERT_TRUE(tutorial && kept);
    // The two deletions separate the conditions: the tutorial project is deleted with the cloud
    // request turned on, the ordinary one with it turned off. Neither may reach the cloud.
    tutorial->setIsTutoProject(true);
    ASSERT_TRUE(world.manager.deleteProject(tutorial, true));
    ASSERT_TRUE(world.manager.deleteProject(kept, false));
    EXPECT_TRUE(world.manager.getProjects().empty());
    EXPECT_TRUE(world.facade.cloudDeletions.empty());
    EXPECT_FALSE(world.manager.deleteProject(nullptr, true));
}

TEST_F(ProjectManagerDelete, APackageThatCannotBeDeletedKeepsItsRecordClosed) {
    Project* maison = add("Maison.vmra");
    ASSERT_NE(maison, nullptr);
    ASSERT_TRUE(world.manager.setCurrentProject(maison));
    // A folder that is not empty in place of the package file.
    const std::string path = world.at("Maison.vmra");
    ASSERT_TRUE(FileHelper::deleteFile(path));
    // The path now names a folder with something in it, which a plain removal of a file cannot
    // delete.
    velmora_test::writeFile(path + "/inside", "x");
    forget();
    platform::ScopedLogCapture log;
    EXPECT_FALSE(world.manager.deleteProject(maison, true));
    EXPECT_TRUE(log.contains(platform::kLogError, "Failed to remove project directory : \"" + path + "\"."));
    // The record stays because something still occupies its path, so the project remains in the
    // list.
    EXPECT_EQ(world.manager.getProjectByPath(path), maison);
    // Closing comes before the removal and is not undone when the removal fails.
    EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
    EXPECT_EQ(world.host.calls, (std::vector<std::string>{"closeProject"}));
    EXPECT_TRUE(told().empty());
    // The cloud copy is given up after the local package is gone; asking earlier could lose both
    // if the removal failed.
    EXPECT_TRUE(world.facade.cloudDeletions.empty());
}

// ---- Copying ----

class ProjectManagerCopy : public OperationsWorld {
protected:
    // A language other than English shows that the suffix is localised: copies are called "copie".
    std::string language() const override { return "fr"; }
};

TEST_F(ProjectManagerCopy, CopiesAreNewClosedProjectsNamedWithTheSuffix) {
    proto::core::ProjectMetaData meta = project_test::minimalMeta("Maison");
    meta.set_description("Deux étages");
    meta.add_tags("bois");
    meta.set_uuid("source-uuid");
    meta.set_is_on_cloud(true);
    meta.set_is_default_project(true);
    meta.set_gallery_id("gallery-7");
    meta.set_gallery_owner_id("owner");
    meta.set_working_time(42);
    Project* source = world.registerPackage("Kitchen/Maison.vmra", meta);
    ASSERT_NE(source, nullptr);
    source->setIsTutoProject(true);
    forget();

    // Each returns its index at that moment.
    const std::vector<std::string> names = {"Maison copie", "Maison copie ( 1 )"};
    for (const std::string& name : names) {
        // The copy lands in the folder of its source. The first takes "Maison copie", so the
        // second is numbered ( 1 ).
        const int index = world.manager.copyProject(source);
        EXPECT_EQ(world.manager.getProjectPath(world.manager.getProjectByIndex(index)),
                  world.at("Kitchen/" + name + ".vmra"));
    }
    // The set starts with the source's UUID, so a copy that repeats it fails just like two copies
    // that share one.
    std::set<std::string> uuids = {"source-uuid"};
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string path = world.at("Kitchen/" + names[i] + ".vmra");
        Project* copy = world.manager.getProjectByPath(path);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name.get(), names[i]);
        EXPECT_TRUE(uuids.insert(copy->getUuid()).second) << "the UUID is not new";
        EXPECT_FALSE(copy->getIsOnCloud());
        EXPECT_FALSE(copy->getIsDefaultProject());
        EXPECT_FALSE(copy->getIsTutoProject());
        // The source's gallery id moves into the field for the original, while the copy's own
        // gallery id and owner are empty: it is derived from a published project but is not
        // published itself.
        EXPECT_EQ(copy->getGalleryOriginalProjectId(), "gallery-7");
        EXPECT_EQ(copy->galleryId.get(), "");
        EXPECT_EQ(copy->getGalleryOwnerId(), "");
        // The working time is carried over from the source, unlike the cloud, default and tutorial
        // flags.
        EXPECT_EQ(copy->getWorkingTime(), 42u);

        // What the package says once it is read again.
        const proto::core::ProjectMetaData stored = project_test::storedMeta(path);
        EXPECT_EQ(stored.name(), names[i]);
        EXPECT_EQ(stored.uuid(), copy->getUuid());
        EXPECT_EQ(stored.description(), "Deux étages");
        EXPECT_FALSE(stored.is_on_cloud());
        EXPECT_FALSE(stored.is_default_project());
        EXPECT_FALSE(stored.is_tuto_project());
        EXPECT_EQ(stored.gallery_original_project_id(), "gallery-7");
    }
    EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
    EXPECT_TRUE(world.facade.uploads.empty());
    EXPECT_EQ(told(),
              (std::vector<std::string>{"projectAdded " + world.at("Kitchen/Maison copie.vmra"),
                                        "projectAdded " + world.at("Kitchen/Maison copie ( 1 ).vmra")}));
    // The source is untouched.
    EXPECT_EQ(source->getUuid(), "source-uuid");
    EXPECT_TRUE(source->getIsDefaultProject());
    // Read from disk, because the copy begins with the source's package and a new UUID written to
    // the wrong file would show here.
    EXPECT_EQ(project_test::storedMeta(world.at("Kitchen/Maison.vmra")).uuid(), "source-uuid");
}

TEST_F(ProjectManagerCopy, NoSourceOrNoPackageGivesMinusOne) {
    // One capture covers both halves; the two messages differ, so neither can stand in for the
    // other.
    platform::ScopedLogCapture log;
    EXPECT_EQ(world.manager.copyProject(nullptr), -1);
    EXPECT_TRUE(log.contains(platform::kLogError, "copyProject project failed, no project"));

    Project* maison = add("Maison.vmra");
    ASSERT_NE(maison, nullptr);
    // The record remains while its file is gone, so the failure comes from copying on disk and not
    // from a missing project.
    ASSERT_TRUE(FileHelper::deleteFile(world.at("Maison.vmra")));
    forget();
    EXPECT_EQ(world.manager.copyProject(maison), -1);
    EXPECT_TRUE(log.contains(platform::kLogError, "ProjectManager::copyProject cant copy file '" +
                                                      world.at("Maison.vmra") + "' to '" +
                                                      world.at("Maison copie.vmra") + "'"));
    // The record of the copy is added after the file has been copied, so a failure leaves just the
    // source in the list.
    EXPECT_EQ(world.manager.getProjects().size(), 1u);
    EXPECT_TRUE(told().empty());
}

} // namespace
