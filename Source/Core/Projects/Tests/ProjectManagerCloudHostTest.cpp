// The project manager as the cloud mirror's host: what the mirror sees of the projects,
// the name of a cloud copy taken over a local project, the cloud bookkeeping written into
// the package, and the open project loaded again.
#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"

namespace {

using core::Project;
using core::ProjectManagerCloudHost;
using project_test::minimalMeta;
using project_test::ProjectsWorld;
using project_test::storedMeta;

// The tests share this UUID without clashing because each one builds its own ProjectsWorld. The
// unknown UUID looked up in the first test differs from it in a single digit of the second group.
constexpr const char* kUUID = "6F1C2B3A-0001-4E5F-8A9B-0C1D2E3F4A5B";

// Overwrites only the three cloud fields of minimalMeta. Dates are milliseconds since the epoch,
// but the small values passed below (1, 2, 3, 5) only have to be recognisable when read back.
proto::core::ProjectMetaData metaWith(const std::string& name, const std::string& uuid, uint64_t date,
                                      bool onCloud) {
    proto::core::ProjectMetaData meta = minimalMeta(name);
    meta.set_uuid(uuid);
    meta.set_last_modification_date(date);
    meta.set_is_on_cloud(onCloud);
    return meta;
}

TEST(ProjectManagerCloudHost, TheMirrorSeesEachProjectWithItsCloudBookkeeping) {
    ProjectsWorld world;
    ProjectManagerCloudHost host(world.manager);
    world.registerPackage("Kitchens/House.vmra", metaWith("House", kUUID, 1'700'000'000'000, true));
    world.registerPackage("Shed.vmra", minimalMeta("Shed")); // never given a UUID

    // The project without a UUID still counts, although no look-up by UUID can reach it.
    EXPECT_EQ(host.projectCount(), 2u);
    const std::optional<platform::CloudProject> house = host.projectByUUID(kUUID);
    ASSERT_TRUE(house);
    EXPECT_EQ(house->name, "House");
    EXPECT_EQ(house->path, world.at("Kitchens/House.vmra"));
    // The folder is relative to the projects root and carries no file name: "Kitchens/House.vmra"
    // gives "Kitchens".
    EXPECT_EQ(house->relativeFolder, "Kitchens");
    EXPECT_EQ(house->lastModificationDate, 1'700'000'000'000u);
    EXPECT_TRUE(house->onCloud);
    // The manager's look-up finds the project without a UUID for "": the mirror must not.
    EXPECT_FALSE(host.projectByUUID(""));
    EXPECT_FALSE(host.projectByUUID("6F1C2B3A-0002-4E5F-8A9B-0C1D2E3F4A5B"));
    EXPECT_EQ(host.projectsRoot(), world.root());
    // The same host answers before and after the manager's flag changes, so the answer has to be
    // read from the manager at each call and not kept from construction.
    EXPECT_FALSE(host.isTemplateReady());
    world.manager.isReady = true;
    EXPECT_TRUE(host.isTemplateReady());
}

// The package at the project's path already holds the cloud copy when the mirror renames.
TEST(ProjectManagerCloudHost, ACloudNameIsRepairedMadeFreeAndKeepsTheCloudMetadata) {
    struct Case {
        const char* name;
        const char* cloudName;
        const char* expectedFile; // "" when nothing is renamed
    };
    // Case holds bare pointers, so this string has to outlive the table that points into it.
    const std::string longName(120, 'v');
    // In the second case both '/' and ':' become '_', so "Vil/la:2" ends as "Vil_la_2.vmra". In
    // the third, "Taken.vmra" is already registered, so the free name gets the suffix " ( 1 )".
    // The last two cases expect the project to stay at "House.vmra".
    for (const Case& c :
         {Case{"plain", "Villa", "Villa.vmra"}, Case{"forbidden characters", "Vil/la:2", "Vil_la_2.vmra"},
          Case{"taken", "Taken", "Taken ( 1 ).vmra"}, Case{"same once repaired", "House", ""},
          Case{"too long", longName.c_str(), ""}}) {
        SCOPED_TRACE(c.name);
        ProjectsWorld world;
        ProjectManagerCloudHost host(world.manager);
        world.registerPackage("Taken.vmra", minimalMeta("Taken"));
        Project* project = world.registerPackage("House.vmra", metaWith("House", kUUID, 1, true));
        ASSERT_NE(project, nullptr);
        proto::core::ProjectMetaData cloud = metaWith(c.cloudName, kUUID, 2, true);
        cloud.set_description("from the cloud");
        // Written straight to the file, behind the manager's back: the Project object was
        // registered with date 1 while the package now has date 2 and the cloud's description. A
        // rename that saved the object's own metadata would lose that description, which the check
        // on storedMeta below would show.
        ASSERT_TRUE(project_test::writePackage(world.at("House.vmra"), cloud));

        const std::optional<std::string> path = host.renameProject(world.at("House.vmra"), c.cloudName);
        // With nothing to rename, the host may answer either with no path or with the unchanged
        // one; both are accepted, as long as the project stays registered where it was.
        if (*c.expectedFile == '\0') {
            if (path) {
                EXPECT_EQ(*path, world.at("House.vmra"));
            }
            EXPECT_EQ(world.manager.getProjectByPath(world.at("House.vmra")), project);
            continue;
        }
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, world.at(c.expectedFile));
        // The rename keeps the same Project object and only changes its path, so pointers held
        // elsewhere, such as the current project, stay valid.
        EXPECT_EQ(world.manager.getProjectByPath(*path), project);
        EXPECT_FALSE(platform::FileHelper::exists(world.at("House.vmra")));
        EXPECT_EQ(storedMeta(*path).description(), "from the cloud");
        EXPECT_TRUE(world.facade.uploads.empty()); // a cloud copy is not sent back
    }
}

TEST(ProjectManagerCloudHost, MovingIntoTheFolderItIsInChangesNothing) {
    ProjectsWorld world;
    ProjectManagerCloudHost host(world.manager);
    Project* project = world.registerPackage("Kitchens/House.vmra", metaWith("House", kUUID, 1, true));
    // Drops whatever registering the package reported, so that the check after the move sees the
    // move's calls alone.
    world.listener.calls.clear();
    // A move that changes nothing still succeeds and returns the current path; an empty result is
    // kept for a path with no project, as the last check shows.
    EXPECT_EQ(host.moveProject(world.at("Kitchens/House.vmra"), "Kitchens"), world.at("Kitchens/House.vmra"));
    EXPECT_TRUE(world.listener.calls.empty());
    EXPECT_EQ(host.moveProject(world.at("Kitchens/House.vmra"), "Gardens"), world.at("Gardens/House.vmra"));
    EXPECT_EQ(world.manager.getProjectByPath(world.at("Gardens/House.vmra")), project);
    // An empty folder name means the projects root itself.
    EXPECT_EQ(host.moveProject(world.at("Gardens/House.vmra"), ""), world.at("House.vmra"));
    EXPECT_FALSE(host.moveProject(world.at("Missing.vmra"), ""));
}

TEST(ProjectManagerCloudHost, TheBookkeepingReachesThePackageEvenWhereSavingIsNotPermitted) {
    ProjectsWorld world;
    ProjectManagerCloudHost host(world.manager);
    // Starts with an empty UUID, date 5 and off the cloud, so each of the three fields in the
    // change differs from what the package holds.
    Project* project = world.registerPackage("Lesson.vmra", metaWith("Lesson", "", 5, false));
    ASSERT_NE(project, nullptr);
    // A tutorial project is one that may not be saved in the ordinary way; the bookkeeping has to
    // be written all the same.
    project->setIsTutoProject(true);
    platform::CloudMetaDataChange change;
    change.onCloud = true;
    change.uuid = kUUID;
    change.lastModificationDate = 987654321;
    ASSERT_TRUE(host.saveCloudMetaData(world.at("Lesson.vmra"), change));
    // Reads the package back from disk, since checking the Project object would pass even if
    // nothing had been written.
    const proto::core::ProjectMetaData stored = storedMeta(world.at("Lesson.vmra"));
    EXPECT_TRUE(stored.is_on_cloud());
    EXPECT_EQ(stored.uuid(), kUUID);
    EXPECT_EQ(stored.last_modification_date(), 987654321u);
    // The project in memory must follow too: it had no UUID before, so this look-up works only if
    // the manager's copy was updated with the package.
    EXPECT_EQ(host.projectByUUID(kUUID)->path, world.at("Lesson.vmra"));
    EXPECT_FALSE(host.saveCloudMetaData(world.at("Missing.vmra"), change));
}

TEST(ProjectManagerCloudHost, OnlyTheOpenProjectIsLoadedAgainOrHoldsAnUnsavedEdit) {
    ProjectsWorld world;
    ProjectManagerCloudHost host(world.manager);
    Project* open = world.registerPackage("Open.vmra", metaWith("Open", kUUID, 1, true));
    world.registerPackage("Closed.vmra", minimalMeta("Closed"));
    world.manager.currentProject.set(open);
    // Closed is registered with the manager but is not the current project, so its path must not
    // trigger a load.
    host.reloadIfCurrent(world.at("Closed.vmra"));
    EXPECT_TRUE(world.host.calls.empty());
    host.reloadIfCurrent(world.at("Open.vmra"));
    EXPECT_EQ(world.host.calls, std::vector<std::string>{"loadProject Open"});

    EXPECT_FALSE(host.hasUnsavedChanges(world.at("Open.vmra")));
    // This flag belongs to the whole editor and names no project. The host has to combine it with
    // the path, which is why Open now reports an edit while Closed and the unknown path do not.
    world.host.unsavedChanges = true;
    EXPECT_TRUE(host.hasUnsavedChanges(world.at("Open.vmra")));
    EXPECT_FALSE(host.hasUnsavedChanges(world.at("Closed.vmra")));
    EXPECT_FALSE(host.hasUnsavedChanges(world.at("Missing.vmra")));
}

TEST(ProjectManagerCloudHost, AnUnreadableCopyIsNeitherNamedNorRegistered) {
    ProjectsWorld world;
    ProjectManagerCloudHost host(world.manager);
    const std::string broken = world.at("Broken.vmra");
    // The file exists but is no archive, so both calls below must fail on its content and not on a
    // missing path.
    ASSERT_TRUE(platform::FileHelper::saveFile(broken, std::string("not a package")));
    EXPECT_FALSE(host.packageProjectName(broken));
    EXPECT_FALSE(host.registerProject(broken));
    EXPECT_EQ(host.projectCount(), 0u);

    ASSERT_TRUE(project_test::writePackage(world.at("Copy.vmra"), metaWith("Copy", kUUID, 3, false)));
    // The name is read from the package itself; the copy is not registered until the next call.
    EXPECT_EQ(host.packageProjectName(world.at("Copy.vmra")), "Copy");
    const std::optional<platform::CloudProject> registered = host.registerProject(world.at("Copy.vmra"));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->uuid, kUUID);
    EXPECT_EQ(world.manager.getProjectByUUID(kUUID)->getPath(), world.at("Copy.vmra"));
}

} // namespace
