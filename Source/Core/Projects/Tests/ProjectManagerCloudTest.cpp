// The cloud bookkeeping: the deleted projects and the conflicts kept for the user's
// answer, what the listener hears of them, and the upload of the open project.
#include <optional>

#include "Core/Projects/Tests/ProjectTestSupport.h"

namespace {

using core::Project;
using project_test::ProjectsWorld;

// The order matters, as the tests compare whole call lists. Local dates are told before cloud
// dates, whereas addCloudConflict takes the cloud date before the local one.
const std::vector<std::string> kConflictCalls = {
    "cloudConflictProjectsUpdated", "cloudConflictDeviceNamesUpdated", "cloudConflictLocalDatesUpdated",
    "cloudConflictCloudDatesUpdated"};

// Joins the same sequence end to end: {a, b} repeated 2 times gives {a, b, a, b}. A count of 3
// with the four conflict calls therefore expects exactly twelve calls, with no extra one between
// the rounds.
std::vector<std::string> repeated(const std::vector<std::string>& calls, int times) {
    std::vector<std::string> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), calls.begin(), calls.end());
    return all;
}

// Each update meets a waiting conflict again: the same one tells nobody. A newer cloud copy
// of a listed project takes the entry's place, so that the user is shown the copy that
// "keep local" would replace.
TEST(ProjectManager, AConflictIsListedOnceAndANewerCloudCopyUpdatesItsEntry) {
    ProjectsWorld world;
    world.manager.addCloudConflict("u1", "iPad", "cloud date", "local date");
    world.manager.addCloudConflict("u2", "Mac", "c2", "l2");
    // Equal to the first entry in all four values, so it adds no entry and no calls: the listener
    // has heard two rounds for three additions.
    world.manager.addCloudConflict("u1", "iPad", "cloud date", "local date");
    EXPECT_EQ(world.manager.cloudConflictProjects(), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(world.listener.calls, repeated(kConflictCalls, 2));

    // Same UUID but other values: the entry is rewritten at its own position, so u1 stays ahead of
    // u2 and index 0 still refers to one project in all four lists.
    world.manager.addCloudConflict("u1", "Mac", "later", "local later");
    EXPECT_EQ(world.manager.cloudConflictProjects(), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(world.manager.cloudConflictDeviceNames(), (std::vector<std::string>{"Mac", "Mac"}));
    EXPECT_EQ(world.manager.cloudConflictCloudDates(), (std::vector<std::string>{"later", "c2"}));
    EXPECT_EQ(world.manager.cloudConflictLocalDates(), (std::vector<std::string>{"local later", "l2"}));
    EXPECT_EQ(world.listener.calls, repeated(kConflictCalls, 3));
}

// The four lists are parallel, one index per conflict, so a shift has to drop the first element of
// each of them together.
TEST(ProjectManager, ShiftingConflictsDropsTheFirstAndAlwaysTellsTheFourLists) {
    ProjectsWorld world;
    world.manager.shiftCloudArrays(); // empty lists stay empty
    for (const char* id : {"1", "2", "3"})
        world.manager.addCloudConflict(std::string("u") + id, std::string("d") + id, std::string("c") + id,
                                       std::string("l") + id);
    // Two shifts take u1 and then u2 away, leaving the values of u3 in every list.
    world.manager.shiftCloudArrays();
    world.manager.shiftCloudArrays();
    EXPECT_EQ(world.manager.cloudConflictProjects(), std::vector<std::string>{"u3"});
    EXPECT_EQ(world.manager.cloudConflictDeviceNames(), std::vector<std::string>{"d3"});
    EXPECT_EQ(world.manager.cloudConflictCloudDates(), std::vector<std::string>{"c3"});
    EXPECT_EQ(world.manager.cloudConflictLocalDates(), std::vector<std::string>{"l3"});
    // Six rounds: one for the shift of the empty lists, three for the additions and two for the
    // later shifts.
    EXPECT_EQ(world.listener.calls, repeated(kConflictCalls, 6));
}

TEST(ProjectManager, ADeletedProjectIsListedOnceButToldEachTime) {
    ProjectsWorld world;
    world.manager.addCloudDeletedProject("u1");
    // The repeated UUID leaves the list as it is but still notifies, unlike a repeated conflict,
    // which stays silent.
    world.manager.addCloudDeletedProject("u1");
    world.manager.addCloudDeletedProject("u2");
    EXPECT_EQ(world.manager.cloudDeletedProjects(), (std::vector<std::string>{"u1", "u2"}));

    // The bridge passes the list without its first entry.
    world.manager.shiftDeletedProjectCloudArrays({"u2"});
    EXPECT_EQ(world.manager.cloudDeletedProjects(), std::vector<std::string>{"u2"});
    // The method takes the list it is given as the new one and drops nothing by itself, so handing
    // back the current list changes nothing yet is still told.
    world.manager.shiftDeletedProjectCloudArrays(world.manager.cloudDeletedProjects());
    EXPECT_EQ(world.manager.cloudDeletedProjects(), std::vector<std::string>{"u2"});
    // Three additions and two shifts make the five calls.
    EXPECT_EQ(world.listener.calls, repeated({"cloudDeleteProjectsUpdated"}, 5));
}

TEST(ProjectManager, TheOpenProjectIsUploadedWithTheConflictTestWhenItMayBeSaved) {
    ProjectsWorld world;
    world.manager.saveCurrentProjectToCloud(); // no project
    Project* project = world.registerPackage("Maison.vmra", project_test::minimalMeta("Maison"));
    ASSERT_NE(project, nullptr);
    project->setUuid("u-open");
    world.manager.currentProject.set(project);
    // Marking the open project as a tutorial one is enough to hold the upload back, even though it
    // has a UUID and is current.
    project->setIsTutoProject(true);
    world.manager.saveCurrentProjectToCloud();
    // Covers both calls so far, the one without an open project and the one for the tutorial
    // project.
    EXPECT_TRUE(world.facade.uploads.empty());

    project->setIsTutoProject(false);
    world.manager.saveCurrentProjectToCloud();
    // Each recorded upload pairs the UUID with the conflict-test flag; true here means a newer
    // cloud record must not be overwritten.
    EXPECT_EQ(world.facade.uploads, (std::vector<std::pair<std::string, bool>>{{"u-open", true}}));
}

TEST(ProjectManager, AnUploadMeetingANewerCloudRecordIsAConflictAndOverwritesNothing) {
    using Record = project_test::ProjectsFacade::CloudRecord;
    // The fields are the date, the device that saved the record and the package's bytes.
    const Record cloud{2000, "Atelier", "cloud package"};
    // The local project is dated 1000 in each case. Only the record dated 2000 is a conflict; 500
    // is older, and an equal 1000 counts as not newer, so both are overwritten.
    const struct {
        const char* name;
        std::optional<Record> stored;
        bool conflict;
    } cases[] = {
        {"newer record", cloud, true},
        {"older record", Record{500, "Atelier", "old package"}, false},
        {"same date", Record{1000, "Atelier", "old package"}, false},
        {"no record", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectsWorld world;
        Project* project = world.registerPackage("Maison.vmra", project_test::minimalMeta("Maison"));
        ASSERT_NE(project, nullptr);
        project->setUuid("u-open");
        project->setLastModificationDate(1000);
        world.manager.currentProject.set(project);
        // Without a stored record the map has no such key, and the upload itself has to create it
        // before the look-up with at() below, which throws on a missing key.
        if (c.stored) world.facade.records["u-open"] = *c.stored;
        world.listener.calls.clear();

        world.manager.saveCurrentProjectToCloud();
        const Record& after = world.facade.records.at("u-open");
        if (c.conflict) {
            EXPECT_EQ(world.manager.cloudConflictProjects(), std::vector<std::string>{"u-open"});
            // The device shown is the one in the cloud record, not this machine, so the user can
            // tell where the other copy came from.
            EXPECT_EQ(world.manager.cloudConflictDeviceNames(), std::vector<std::string>{"Atelier"});
            EXPECT_EQ(world.manager.cloudConflictCloudDates(), std::vector<std::string>{"2000"});
            EXPECT_EQ(world.manager.cloudConflictLocalDates(), std::vector<std::string>{"1000"});
            EXPECT_EQ(world.listener.calls, kConflictCalls);
            // Package and date are both compared, as a refused upload must leave the whole record
            // untouched.
            EXPECT_EQ(after.package, cloud.package);
            EXPECT_EQ(after.date, cloud.date);
        } else {
            EXPECT_TRUE(world.manager.cloudConflictProjects().empty());
            EXPECT_EQ(after.date, 1000u);
            EXPECT_EQ(after.device, project_test::ProjectsFacade::kThisDevice);
            std::string local;
            ASSERT_TRUE(platform::FileHelper::loadFile(world.at("Maison.vmra"), local));
            // The uploaded bytes must equal the package file on disk, not just describe the same
            // project.
            EXPECT_EQ(after.package, local);
        }
    }
}

} // namespace
