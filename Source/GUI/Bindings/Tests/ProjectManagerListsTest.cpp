// The project manager wrapper over a core project manager filled by the test (records
// registered without packages, no application): the lists, the projects that find their
// record again or answer nothing once it is gone, the share sheet, the cloud calls and
// lists, and the relay's place in the core manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingProjectManagerDelegate.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageEncoder.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using bindings::Project;

// The Linux facade with the share sheet and the cloud calls recorded.
class ListsFacade : public velmora_test::RecordingFacade {
public:
    void shareFiles(const std::vector<std::string>& entries, int32_t kind) override {
        std::string line = "share " + std::to_string(kind);
        for (const std::string& entry : entries) line += " " + entry.substr(entry.rfind('/') + 1);
        calls.push_back(line);
    }
    void iCloudUploadProject(const std::string& uuid, bool testConflict) override {
        calls.push_back("upload " + uuid + (testConflict ? " tested" : " untested"));
    }
    void iCloudDeleteProject(const std::string& uuid) override { calls.push_back("delete " + uuid); }
    void iCloudUpdateProjects() override { calls.push_back("update"); }
    void iCloudGetCloudVersion(const std::string& uuid) override { calls.push_back("version " + uuid); }
    std::string iCloudGetCloudThumbnail(const std::string& uuid) override {
        calls.push_back("thumbnail " + uuid);
        return cloudThumbnail;
    }

    std::vector<std::string> calls;
    std::string cloudThumbnail;
};

class ProjectManagerLists : public ::testing::Test {
protected:
    ProjectManagerLists() {
        for (const char* name : {"My kitchen", "Garage", "Été"}) add("", name);
        add("Houses", "Villa");
        add("Houses/Old", "Cottage");
    }

    // Registers a record named `name` in `folder`; its UUID.
    std::string add(const std::string& folder, const std::string& name) {
        auto record = std::make_unique<core::Project>();
        record->name.set(name);
        const std::string uuid = record->getUuid();
        core.registerProject(packagePath(folder, name), std::move(record));
        return uuid;
    }
    std::string packagePath(const std::string& folder, const std::string& name) const {
        return core.getProjectsPath() + (folder.empty() ? "" : "/" + folder) + "/" + name + ".vmra";
    }
    static std::vector<std::string> names(const std::vector<Project>& projects) {
        std::vector<std::string> list;
        for (const Project& project : projects) list.push_back(project.getName());
        return list;
    }

    velmora_test::IsolatedEnvironment isolated;
    ListsFacade facade;
    core::ProjectManager core;
    bindings::ProjectManager manager{core, facade};
};

TEST_F(ProjectManagerLists, TheProjectsOfOneFolderInTheCoresOrderFilteredByName) {
    struct Case {
        const char* folder;
        const char* filter;
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             // The root's projects only, in the order of their paths' bytes.
             Case{"", "", {"Garage", "My kitchen", "Été"}},
             Case{"", "KITCHEN", {"My kitchen"}},
             Case{"", "ÉTÉ", {"Été"}},
             Case{"", "a", {"Garage"}},
             // Not those of sub-folders, and the folder is compared byte for byte.
             Case{"Houses", "", {"Villa"}},
             Case{"Houses/Old", "", {"Cottage"}},
             Case{"houses", "", {}},
             Case{"Houses/", "", {}},
         }) {
        EXPECT_EQ(names(manager.getProjects(c.folder, c.filter)), c.expected)
            << "folder \"" << c.folder << "\" filter \"" << c.filter << "\"";
    }
    EXPECT_EQ(manager.getProjects("Houses", "")[0].getVMRARelativeSubDirectories(), "Houses");
    EXPECT_EQ(manager.getProjects("Houses", "")[0].getVMRAPath(), packagePath("Houses", "Villa"));
}

TEST_F(ProjectManagerLists, TheFoldersOfTheCoreAsTitles) {
    auto titles = [this](const std::string& folder) {
        std::vector<std::string> list;
        for (const bindings::Folder& f : manager.getFolders(folder, "")) list.push_back(f.title());
        return list;
    };
    add("Flats", "Loft");
    EXPECT_EQ(titles(""), (std::vector<std::string>{"Flats", "Houses"}));
    EXPECT_EQ(titles("Houses"), std::vector<std::string>{"Old"});
    EXPECT_TRUE(manager.getFolders("Houses", "")[0].projects().empty());
    EXPECT_TRUE(manager.getImageLibraryPaths().empty());
}

// The core hands its screenshots as (project, path) pairs: one entry per project, the
// paths of each in the core's order.
TEST_F(ProjectManagerLists, TheImageLibraryHasOneEntryPerProjectWithScreenshots) {
    const std::string library = core.getImageLibraryPath();
    for (const char* file : {"Garage/Screenshot_000001.jpg", "Garage/Screenshot_000002.jpg",
                             "Houses/Villa/Screenshot_000001.jpg", "Nobody/Screenshot_000001.jpg"})
        velmora_test::writeFile(library + "/" + file, "jpeg");
    const std::vector<bindings::ImageLibraryEntry> entries = manager.getImageLibraryPaths();
    ASSERT_EQ(entries.size(), 2u);
    for (const bindings::ImageLibraryEntry& entry : entries) {
        const std::string name = entry.project.getName();
        std::vector<std::string> files;
        for (const std::string& path : entry.paths) files.push_back(path.substr(path.rfind('/') + 1));
        if (name == "Garage") {
            EXPECT_EQ(files, (std::vector<std::string>{"Screenshot_000001.jpg", "Screenshot_000002.jpg"}));
        } else {
            EXPECT_EQ(name + " " + files.at(0), "Villa Screenshot_000001.jpg");
        }
    }
}

// The core may delete a project while a screen still holds it: the Project finds nothing,
// answers empty values and logs one WARNING, and a new record under the same path is not
// taken for it.
TEST_F(ProjectManagerLists, AProjectTheCoreDeletedAnswersNothingAndIsNotItsSuccessor) {
    const Project garage = manager.getProjects("", "GARAGE").at(0);
    ASSERT_EQ(garage.getName(), "Garage");
    ASSERT_TRUE(core.deleteProject(core.getProjectByUUID(garage.getProjectUUID()), false));
    add("", "Garage");

    platform::ScopedLogCapture capture;
    EXPECT_EQ(garage.getName(), "");
    EXPECT_EQ(garage.getVMRAPath(), "");
    EXPECT_EQ(garage.getVMRARelativeSubDirectories(), "");
    EXPECT_EQ(garage.getLastModificationDate(), 0u);
    EXPECT_FALSE(garage.getIsTutoProject());
    EXPECT_EQ(garage.getGalleryId(), "");
    EXPECT_FALSE(manager.setCurrentProject(garage));
    EXPECT_FALSE(manager.renameProject(garage, "Shed"));
    EXPECT_EQ(manager.copyProject(garage), -1);
    EXPECT_FALSE(manager.deleteProject(garage, false));
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    // The thumbnail of nothing is the blank square.
    EXPECT_EQ(garage.getThumbnailImage().width(), Project::kBlankThumbnailSide);
    // The new record is whole, and answers for itself.
    EXPECT_EQ(names(manager.getProjects("", "garage")), std::vector<std::string>{"Garage"});
}

TEST_F(ProjectManagerLists, AProjectMadeBeforeItsWrapperEndedFindsNothingAfter) {
    std::unique_ptr<Project> kept;
    {
        bindings::ProjectManager second(core, facade);
        kept = std::make_unique<Project>(second.getProjects("", "Garage").at(0));
        EXPECT_EQ(kept->getName(), "Garage");
    }
    EXPECT_EQ(kept->getName(), "");
}

TEST_F(ProjectManagerLists, TheSharedPackagesAreThoseFoundInTheirOrder) {
    const std::vector<Project> root = manager.getProjects("", "");
    manager.share({root[2], root[0]});
    manager.share({});
    // A project the core no longer has is left out; none left, no share sheet.
    const Project villa = manager.getProjects("Houses", "").at(0);
    ASSERT_TRUE(core.deleteProject(core.getProjectByUUID(villa.getProjectUUID()), false));
    manager.share({villa});
    manager.share({villa, root[1]});
    EXPECT_EQ(facade.calls,
              (std::vector<std::string>{"share 1 Été.vmra Garage.vmra", "share 1 My kitchen.vmra"}));
}

TEST_F(ProjectManagerLists, CloudCallsGoToTheFacade) {
    manager.uploadProjectToCloud("u1");
    manager.deleteProjectToCloud("u2");
    manager.getCloudVersion("u3");
    manager.updateProjectsFromCloud();
    EXPECT_TRUE(manager.getCloudThumbnailForProjectUUID("u4").isNull());
    EXPECT_EQ(facade.calls, (std::vector<std::string>{"upload u1 untested", "delete u2", "version u3",
                                                      "update", "thumbnail u4"}));

    // The thumbnail file the cloud copy gave, read into an image.
    platform::Image picture(3, 2, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::ImageEncoder::encodePng(picture, png));
    facade.cloudThumbnail = isolated.root / "thumbnail.png";
    ASSERT_TRUE(platform::FileHelper::saveFile(facade.cloudThumbnail, png));
    EXPECT_EQ(manager.getCloudThumbnailForProjectUUID("u4").width(), 3);
}

TEST_F(ProjectManagerLists, TheCloudListsShiftFromTheFrontAndTellTheDelegate) {
    bindings::testing::CallLog log;
    bindings::testing::RecordingProjectManagerDelegate menu(log, "menu");
    bindings::DelegateRegistration registration = manager.setDelegate(&menu);

    // An empty list stays empty, and the delegate still hears of it.
    manager.shiftDeletedProjectCloudArrays();
    EXPECT_TRUE(manager.cloudDeletedProjects().empty());
    EXPECT_EQ(log.take(), std::vector<std::string>{"menu cloudDeleteProjectsUpdated"});

    core.addCloudDeletedProject("a");
    core.addCloudDeletedProject("b");
    log.clear();
    manager.shiftDeletedProjectCloudArrays();
    EXPECT_EQ(manager.cloudDeletedProjects(), std::vector<std::string>{"b"});
    EXPECT_EQ(log.take(), std::vector<std::string>{"menu cloudDeleteProjectsUpdated"});

    core.addCloudConflict("p1", "laptop", "cloud 1", "local 1");
    core.addCloudConflict("p2", "desktop", "cloud 2", "local 2");
    log.clear();
    manager.shiftCloudArrays();
    EXPECT_EQ(manager.cloudConflictProjects(), std::vector<std::string>{"p2"});
    EXPECT_EQ(manager.cloudConflictDeviceNames(), std::vector<std::string>{"desktop"});
    EXPECT_EQ(manager.cloudConflictLocalDates(), std::vector<std::string>{"local 2"});
    EXPECT_EQ(manager.cloudConflictCloudDates(), std::vector<std::string>{"cloud 2"});
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "menu cloudConflictProjectsUpdated", "menu cloudConflictDeviceNamesUpdated",
                              "menu cloudConflictLocalDatesUpdated", "menu cloudConflictCloudDatesUpdated"}));
}

// The core manager has one listener slot: a wrapper that ends takes its relay out, and
// leaves alone a listener installed after it.
TEST_F(ProjectManagerLists, AnEndingWrapperTakesOutOnlyItsOwnRelay) {
    core::ProjectManagerListener* first = core.getListener();
    ASSERT_NE(first, nullptr);
    core::ProjectManagerListener* second = nullptr;
    {
        bindings::ProjectManager other(core, facade);
        second = core.getListener();
        EXPECT_NE(second, first);
    }
    EXPECT_EQ(core.getListener(), nullptr);
    {
        auto ending = std::make_unique<bindings::ProjectManager>(core, facade);
        bindings::ProjectManager newer(core, facade);
        core::ProjectManagerListener* installed = core.getListener();
        ending.reset();
        EXPECT_EQ(core.getListener(), installed);
    }
}

// A double without a core that answers only what it needs: the screens read lists the
// double never heard of (the cloud's, added later) and must get empty ones, not a crash.
class BareProjectManager : public bindings::ProjectManager {};

TEST(ProjectManagerWithoutCore, WhatADoubleDoesNotAnswerIsEmptyAndDoesNothing) {
    BareProjectManager manager;
    EXPECT_TRUE(manager.cloudDeletedProjects().empty());
    EXPECT_TRUE(manager.cloudConflictProjects().empty());
    EXPECT_TRUE(manager.cloudConflictDeviceNames().empty());
    EXPECT_TRUE(manager.getProjects("", "").empty());
    EXPECT_TRUE(manager.getFolders("", "").empty());
    EXPECT_TRUE(manager.getImageLibraryPaths().empty());
    EXPECT_FALSE(manager.getCurrentProject().has_value());
    EXPECT_FALSE(manager.getProjectByUUID("any").has_value());
    EXPECT_EQ(manager.createNewProject("Name", "", false), -1);
    EXPECT_FALSE(manager.saveCurrentProject());
    manager.shiftCloudArrays();
    manager.shiftDeletedProjectCloudArrays();
    manager.closeCurrentProject();
}

} // namespace
