// The package writer: the entries of a new package and of a saved one, the hidden files it
// leaves (none), each failing step, the working time it counts and the summaries of the
// open project.
#include <cmath>
#include <filesystem>
#include <list>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Tests/ProjectPackageTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using project_test::archiveEntries;
using project_test::entryNames;
using project_test::storedMeta;
using Step = core::Project::PackageStep;

// Saves projects into a scratch projects folder through the real writer, then reads the resulting
// zip back with libzip or compares its raw bytes. The fixture's world supplies the manager, the
// recording host and the paths, and savedProject() gives most tests a registered record with a
// first package on disk. Failures are injected through Project's static package-fault hook and
// time through its static clock, so both outlast a single project: TearDown clears the hook and
// WallClock's destructor clears the clock.
class ProjectPackage : public project_test::PackageWorld {
protected:
    // A record registered under Kitchen/Maison.vmra, its package written once.
    Project* savedProject() {
        const std::string path = world->at("Kitchen/Maison.vmra");
        platform::FileHelper::mkPath(kitchen());
        auto record = std::make_unique<Project>();
        record->name.set("Maison");
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // manager owns the record from then on and callers must not delete it.
        Project* held = record.get();
        world->manager.addProjectEntry(path, std::move(record));
        // EXPECT, not ASSERT: GoogleTest's ASSERT macros return without a value and do not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(held->saveProjectAsVMRA());
        return held;
    }

    std::string kitchen() const { return world->at("Kitchen"); }

    static std::string fileBytes(const std::string& path) {
        std::string bytes;
        platform::FileHelper::loadFile(path, bytes);
        return bytes;
    }
};

TEST_F(ProjectPackage, ANewPackageHoldsTheStoredMimetypeThenMetaThenScene) {
    Project project;
    const std::string path = world->at("New.vmra");
    ASSERT_TRUE(project.savePackage(path));

    const auto entries = archiveEntries(path);
    // ASSERT guards the indexing below, because archiveEntries returns an empty list when the
    // archive cannot be read whole.
    ASSERT_EQ(entryNames(entries), (std::vector<std::string>{"mimetype", "project.meta", "project.proto"}));
    EXPECT_EQ(entries[0].method, ZIP_CM_STORE);
    EXPECT_EQ(entries[0].bytes, "application/vmra");
    EXPECT_EQ(entries[1].method, ZIP_CM_DEFLATE);
    EXPECT_EQ(entries[2].method, ZIP_CM_DEFLATE);
    proto::core::ProjectMetaData meta;
    // Parsing fails when a required field is absent, so this also shows that a project with
    // nothing set still stores them.
    EXPECT_TRUE(meta.ParseFromString(entries[1].bytes));
    proto::core::SceneManager scene;
    EXPECT_TRUE(scene.ParseFromString(entries[2].bytes));
    EXPECT_EQ(platform::FileHelper::entryList(world->root(), platform::FileHelper::kEntryFiles),
              std::list<std::string>{"New.vmra"});
}

TEST_F(ProjectPackage, ASecondSaveKeepsEveryOtherEntryInPlaceAndLeavesNoHiddenFile) {
    Project* project = savedProject();
    const std::string path = project->getPath();
    const std::vector<std::pair<std::string, std::string>> extras = {
        {"project.proto.bmp", "png bytes"}, {"Textures/wood.webp", "webp bytes"},
        {"Materials/wood.mat", "material"}, {"Plans/plan.webp", "plan bytes"},
        {"exportVR.xml", "<scene/>"},
    };
    // These are appended behind the three entries of the first save, so they take indexes 3 to 7.
    for (const auto& [name, bytes] : extras)
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(path, name, bytes, true, true));
    const auto before = archiveEntries(path);

    ASSERT_TRUE(project->saveProjectAsVMRA());
    const auto after = archiveEntries(path);
    ASSERT_EQ(entryNames(after), entryNames(before));
    EXPECT_EQ(after[0].method, ZIP_CM_STORE);
    EXPECT_EQ(after[0].bytes, "application/vmra");
    // Starts at 3 because the save may rewrite the meta data and scene entries. The names were
    // asserted equal above, so before[i] is in range.
    for (size_t i = 3; i < after.size(); ++i) EXPECT_EQ(after[i].bytes, before[i].bytes) << after[i].name;
    EXPECT_EQ(platform::FileHelper::entryList(kitchen(), platform::FileHelper::kEntryFiles),
              std::list<std::string>{"Maison.vmra"});
}

TEST_F(ProjectPackage, EachFailingStepLeavesThePreviousPackageWholeAtItsPath) {
    Project* project = savedProject();
    const std::string path = project->getPath();
    // Both names derive from Maison.vmra and must match the writer's own, since the expected log
    // lines quote them and the blocking folder is put at the temporary one.
    const std::string temporary = kitchen() + "/.Maison_tmp";
    const std::string backup = kitchen() + "/.Maison_old";
    // A step fails as the file system would make it fail (a folder in the temporary
    // file's place), or is told to fail.
    const struct {
        Step step;
        // True lets the step run and fail against a real folder; false makes the hook itself
        // report the failure.
        bool folderInTheWay;
        std::string line;
    } cases[] = {
        {Step::kCopy, true, "platform::FileHelper::copyFile failed '" + path + "' -> '" + temporary + "'"},
        {Step::kMetaEntry, true, "zip_open failed for '" + temporary + "'"},
        {Step::kSceneEntry, true, "zip_open failed for '" + temporary + "'"},
        {Step::kBackup, false, "platform::FileHelper::rename '" + path + "' -> '" + backup + "'"},
        {Step::kFlush, false, "platform::FileHelper::syncFile '" + temporary + "'"},
        {Step::kRename, false, "platform::FileHelper::rename '" + temporary + "' -> '" + path + "'"},
    };
    for (const auto& c : cases) {
        // Read again in each round, because the successful save that ends a round may change the
        // package's bytes.
        const std::string previous = fileBytes(path);
        Project::setPackageFault([&](Step step) {
            if (step != c.step) return false;
            if (!c.folderInTheWay) return true;
            // At the entry steps a temporary file may already be there, and a directory cannot be
            // created over it. The child folder keeps the directory from being empty, so a plain
            // directory removal cannot clear it.
            std::filesystem::remove_all(temporary);
            std::filesystem::create_directories(temporary + "/in-the-way");
            return false;
        });
        platform::ScopedLogCapture log;
        EXPECT_FALSE(project->saveProjectAsVMRA()) << c.line;
        // Cleared at once: the lambda refers to locals of this round, and the save below has to
        // run without a fault.
        Project::setPackageFault({});
        EXPECT_TRUE(log.contains(platform::kLogError, c.line)) << c.line;
        EXPECT_EQ(fileBytes(path), previous) << c.line;
        std::filesystem::remove_all(temporary);

        // The next save goes through and cleans up.
        ASSERT_TRUE(project->saveProjectAsVMRA()) << c.line;
        EXPECT_FALSE(platform::FileHelper::exists(backup)) << c.line;
    }
}

TEST_F(ProjectPackage, AFailedCreationOfANewPackageLeavesNoFileAtThePath) {
    Project project;
    const std::string path = world->at("New.vmra");
    // Stays set until TearDown clears it, so any later save in this test would be subject to it
    // too.
    Project::setPackageFault([](Step step) { return step == Step::kCreate; });
    EXPECT_FALSE(project.savePackage(path));
    EXPECT_FALSE(platform::FileHelper::exists(path));
}

TEST_F(ProjectPackage, SavesCountTheMinutesWorkedAndReportTheTrophy) {
    // Installed before the project exists, so that the working time is counted from this clock and
    // not from the real one.
    project_test::WallClock clock(1'700'000'000'000ull);
    Project project;
    const std::string path = world->at("Timed.vmra");
    clock.now += 10 * 60'000;
    ASSERT_TRUE(project.savePackage(path));
    clock.now += 5 * 60'000;
    ASSERT_TRUE(project.savePackage(path));
    // The host receives running totals in whole minutes: the second save adds only the 5 minutes
    // since the first, giving 15.
    EXPECT_EQ(world->host.trophies, (std::vector<project_test::RecordingHost::Trophy>{
                                        {"bourreau_du_travail", 10}, {"bourreau_du_travail", 15}}));
    // The count of a new project starts at 1, so 15 minutes store 1 + 900,000 = 900,001
    // milliseconds.
    EXPECT_EQ(storedMeta(path).working_time(), 1u + 15 * 60'000);
    EXPECT_EQ(storedMeta(path).last_modification_date(), clock.now);
}

TEST_F(ProjectPackage, AProjectWithoutWorkingTimeNeitherCountsNorReportsIt) {
    project_test::WallClock clock(1'700'000'000'000ull);
    const std::string path = world->at("Old.vmra");
    ASSERT_TRUE(project_test::writePackage(path, project_test::minimalMeta("Old")));
    Project project;
    ASSERT_TRUE(project.loadMetaData(path));
    // An hour passes, so counting would show up as 60 minutes; minimalMeta left the field unset
    // and it must stay unset.
    clock.now += 60 * 60'000;
    ASSERT_TRUE(project.savePackage(path));
    EXPECT_TRUE(world->host.trophies.empty());
    EXPECT_FALSE(storedMeta(path).has_working_time());
}

TEST_F(ProjectPackage, TheOpenProjectStoresItsAreaAndTheRoomsOfTheCurrentLevelOnly) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    buildRoom({{4, 0}, {8, 0}, {8, 3}, {4, 3}});
    arch::Room* upstairs = buildRoom({{20, 0}, {24, 0}, {24, 3}, {20, 3}});
    // Raising the contour is what gives the site its second level; the other two rooms stay on the
    // first.
    upstairs->contour()->setAltitudeWithoutCommand(2.7f);
    site().selectStorey(0);
    ASSERT_GE(site().architecture()->storeyDescs().size(), 2u);

    Project* project = savedProject();
    // The first save in savedProject() ran before the record was the open one, hence the second
    // save below.
    world->manager.currentProject.set(project);
    ASSERT_TRUE(project->saveProjectAsVMRA());
    EXPECT_EQ(project->getRoomsNumber(), 2);
    EXPECT_EQ(storedMeta(project->getPath()).rooms_number(), 2);
    EXPECT_FLOAT_EQ(project->getAreaSize(), site().architecture()->indoorAreaSize());
    // Rules out two zero areas passing as equal.
    EXPECT_GT(project->getAreaSize(), 0.0f);

    const auto& levels = site().architecture()->storeyDescs();
    // The level is looked up by altitude, within 0.001, so the test does not depend on the order
    // of the list; -1 means not found.
    int upper = -1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (std::abs(levels[i]->altitude - 2.7f) < 0.001f) upper = static_cast<int>(i);
    ASSERT_GE(upper, 0);
    site().selectStorey(upper);
    ASSERT_TRUE(project->saveProjectAsVMRA());
    EXPECT_EQ(project->getRoomsNumber(), 1);

    // A record that is not the open one keeps its summaries.
    world->manager.currentProject.set(nullptr);
    // Values the scene cannot produce here, as its current level has one room, so finding them
    // stored proves they came from the record.
    project->setAreaSize(12.5f);
    project->setRoomsNumber(9);
    ASSERT_TRUE(project->saveProjectAsVMRA());
    EXPECT_EQ(storedMeta(project->getPath()).area_size(), 12.5f);
    EXPECT_EQ(storedMeta(project->getPath()).rooms_number(), 9);
}

TEST_F(ProjectPackage, AProjectWithoutAPathIsNotWritten) {
    Project stranger;
    platform::ScopedLogCapture log;
    EXPECT_FALSE(stranger.saveProjectAsVMRA());
    // This refusal is logged as information, while the failing steps above log errors.
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Project::saveProjectAsVMRA"));
}

} // namespace
