// The start-up of the project manager on a scratch application-support folder: the
// earlier location, the default projects, older layouts, over-long names, the scan with
// its backups and UUIDs.
#include <filesystem>

#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace {

using core::Project;
using project_test::minimalMeta;
using project_test::ProjectsWorld;
using project_test::storedMeta;
using project_test::writePackage;

namespace fs = std::filesystem;

// Looks a package up by its path below the project root: `at` makes the full path the manager
// files projects under, and a null result means that it holds none there. A file that merely
// exists on disk does not count.
bool registered(ProjectsWorld& world, const std::string& relative) {
    return world.manager.getProjectByPath(world.at(relative)) != nullptr;
}

// Two starts run on one world. The first has the launch flag set and a resource folder holding one
// package, the second has the flag cleared after that package was deleted.
TEST(ProjectManagerStartup, TheFirstLaunchCopiesAndMarksTheDefaultProjectsOnlyThen) {
    ProjectsWorld world;
    velmora_test::TempFolder resources;
    proto::core::ProjectMetaData shipped = minimalMeta("Villa");
    // The shipped package carries a cloud flag and gallery ids on purpose: the copy must come out
    // without them, so the checks further down would prove nothing if these were unset.
    shipped.set_is_on_cloud(true);
    shipped.set_gallery_id("g");
    shipped.set_gallery_creator_id("c");
    ASSERT_TRUE(writePackage(resources / "Projects/Tervane/Villa.vmra", shipped));
    ASSERT_TRUE(
        platform::FileHelper::saveFile(resources / "Projects/Tervane/.gitignore", std::string("*\n")));
    world.facade.setResourceFolder(resources.path());
    platform::ResourceLocator locator;
    // init() starts without a project folder, so whatever is found there afterwards was put there
    // by init() itself.
    fs::remove_all(world.root());

    world.host.firstLaunch = true;
    platform::ScopedLogCapture log;
    world.manager.init();
    ASSERT_TRUE(registered(world, "Villa.vmra"));
    EXPECT_FALSE(fs::exists(world.at(".gitignore"))) << "only packages are copied";
    EXPECT_TRUE(log.at(platform::kLogError).empty());
    // Read back from the package on disk, so the marks must have been saved and not just set on
    // the project in memory.
    const proto::core::ProjectMetaData stored = storedMeta(world.at("Villa.vmra"));
    EXPECT_TRUE(stored.is_default_project());
    EXPECT_FALSE(stored.is_on_cloud());
    // The joined text is empty only if both ids are.
    EXPECT_EQ(stored.gallery_id() + stored.gallery_creator_id(), "");

    // A later launch: the user's deletion stands, nothing is copied again.
    fs::remove(world.at("Villa.vmra"));
    world.host.firstLaunch = false;
    world.manager.init();
    EXPECT_FALSE(fs::exists(world.at("Villa.vmra")));
}

TEST(ProjectManagerStartup, TheEarlierFolderAndImportedTexturesMoveToTheirPlaces) {
    ProjectsWorld world;
    fs::remove_all(world.root());
    // The projects and the imported textures lie in one earlier folder but part ways: the package
    // goes under the project root, the textures beside it in the support folder.
    const std::string earlier = world.folder / "Corvela Interactive/Velmora 3D/projects";
    ASSERT_TRUE(writePackage(earlier + "/Old.vmra", minimalMeta("Old")));
    ASSERT_TRUE(platform::FileHelper::saveFile(earlier + "/ImportedTextures/wood.webp", std::string("w")));
    world.manager.init();
    EXPECT_TRUE(registered(world, "Old.vmra"));
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(world.folder / "ImportedTextures/wood.webp"));
    EXPECT_FALSE(fs::exists(world.at("ImportedTextures")));
}

TEST(ProjectManagerStartup, AnUnpackedProjectBecomesAPackageUnlessItsFolderIsReserved) {
    ProjectsWorld world;
    // Both folders get the same two files, so only the folder's name can decide which one is
    // converted.
    for (const char* folder : {"12", "4294967295"}) {
        platform::FileHelper::saveFile(world.at(std::string(folder) + "/project.meta"),
                                       minimalMeta("Chalet").SerializeAsString());
        platform::FileHelper::saveFile(world.at(std::string(folder) + "/project.proto"),
                                       std::string("scene"));
    }
    platform::ScopedLogCapture log;
    world.manager.init();
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Convertion OK : '" + world.at("12") + "'"));
    EXPECT_FALSE(fs::exists(world.at("12")));
    EXPECT_TRUE(fs::exists(world.at("4294967295/project.meta")));
    // The package is named after the project in the metadata, "Chalet", not after the folder "12".
    ASSERT_TRUE(registered(world, "Chalet.vmra"));
    std::vector<std::string> names;
    platform::FileHelper::listFilesInArchive(world.at("Chalet.vmra"), names);
    ASSERT_EQ(names.size(), 3u);
    // Only the place of the mimetype entry is fixed, at the front. The other two are compared as a
    // set, so their order may change freely.
    EXPECT_EQ(names[0], "mimetype");
    EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end()),
              (std::set<std::string>{"project.meta", "project.proto"}));
}

TEST(ProjectManagerStartup, OverLongPackageNamesAreCutAndNumberedInTheirFolder) {
    ProjectsWorld world;
    // 250 bytes and the 5 of ".vmra" make a file name of 255. Cut, it keeps 142 bytes of the stem,
    // and with " (0)" and ".vmra" comes to 151.
    const std::string stem(250, 'n');
    const std::string kept(142, 'n');
    // Written under a short name: the writer's temporary of a 255-byte name is too long.
    for (const std::string folder : {"Kitchen/", "Attic/"}) {
        ASSERT_TRUE(writePackage(world.at(folder + "short.vmra"), minimalMeta("x")));
        fs::rename(world.at(folder + "short.vmra"), world.at(folder + stem + ".vmra"));
    }
    // The first number is already taken in Attic, so the package cut there must become " (1)",
    // while the one in Kitchen still gets " (0)": numbers are counted per folder.
    ASSERT_TRUE(writePackage(world.at("Attic/" + kept + " (0).vmra"), minimalMeta("x")));
    ASSERT_TRUE(platform::FileHelper::mkPath(world.at(stem))); // a folder keeps its name
    world.manager.init();
    EXPECT_TRUE(registered(world, "Kitchen/" + kept + " (0).vmra"));
    EXPECT_TRUE(registered(world, "Attic/" + kept + " (1).vmra"));
    EXPECT_TRUE(fs::is_directory(world.at(stem)));
}

TEST(ProjectManagerStartup, TheSecondPackageOfAUuidGetsANewOneAndLeavesTheCloud) {
    ProjectsWorld world;
    proto::core::ProjectMetaData meta = minimalMeta("x");
    meta.set_uuid("same");
    meta.set_is_on_cloud(true);
    ASSERT_TRUE(writePackage(world.at("A.vmra"), meta));
    ASSERT_TRUE(writePackage(world.at("B.vmra"), meta));
    platform::ScopedLogCapture log;
    world.manager.init();
    EXPECT_TRUE(log.contains(platform::kLogInfo, "uuid already exist 'same' -> reset it"));
    // The test relies on A.vmra being met before B.vmra: the first package met keeps its UUID and
    // its cloud flag, and only the later one is changed.
    EXPECT_EQ(storedMeta(world.at("A.vmra")).uuid(), "same");
    EXPECT_TRUE(storedMeta(world.at("A.vmra")).is_on_cloud());
    const proto::core::ProjectMetaData second = storedMeta(world.at("B.vmra"));
    EXPECT_NE(second.uuid(), "same");
    // The text form of a UUID has 32 hexadecimal digits and 4 hyphens, 36 characters.
    EXPECT_EQ(second.uuid().size(), 36u);
    EXPECT_FALSE(second.is_on_cloud());
}

TEST(ProjectManagerStartup, AnUnreadablePackageIsLeftAloneAndNotRegistered) {
    ProjectsWorld world;
    ASSERT_TRUE(platform::FileHelper::saveFile(world.at("Broken.vmra"), std::string("not a zip")));
    platform::ScopedLogCapture log;
    world.manager.init();
    EXPECT_TRUE(log.contains(platform::kLogError, "Failed to load project : \"Broken.vmra\"."));
    EXPECT_TRUE(world.manager.getProjects().empty());
    std::string bytes;
    platform::FileHelper::loadFile(world.at("Broken.vmra"), bytes);
    // The start must neither delete nor rewrite a file it cannot read, so the bytes are compared
    // and not just the file's presence.
    EXPECT_EQ(bytes, "not a zip");
}

TEST(ProjectManagerStartup, ABackupOfAnInterruptedSaveReturnsBesideItself) {
    ProjectsWorld world;
    // The package's name comes from the backup's: ".Maison_old" loses its dot and its ending and
    // gains ".vmra".
    ASSERT_TRUE(writePackage(world.at("Kitchen/.Maison_old"), minimalMeta("Maison")));
    // Only the last "_old" is the ending. Cutting at the first one would turn ".My_old_house_old"
    // into "My.vmra".
    ASSERT_TRUE(writePackage(world.at("Kitchen/.My_old_house_old"), minimalMeta("My_old_house")));
    ASSERT_TRUE(platform::FileHelper::saveFile(world.at("Kitchen/.Maison_tmp"), std::string("partial")));
    // A backup whose package is in place stays, and the package is registered once.
    ASSERT_TRUE(writePackage(world.at("Kept.vmra"), minimalMeta("Kept")));
    ASSERT_TRUE(writePackage(world.at(".Kept_old"), minimalMeta("Kept")));
    world.manager.init();
    EXPECT_TRUE(registered(world, "Kitchen/Maison.vmra"));
    EXPECT_TRUE(registered(world, "Kitchen/My_old_house.vmra"));
    EXPECT_FALSE(fs::exists(world.at("Kitchen/.Maison_old")));
    EXPECT_TRUE(fs::exists(world.at(".Kept_old")));
    // Maison, My_old_house and Kept: neither the partial ".Maison_tmp" nor the remaining
    // ".Kept_old" adds a project.
    EXPECT_EQ(world.manager.getProjects().size(), 3u);
    // Packages directly in the root, such as Kept.vmra, add no folder to the set.
    EXPECT_EQ(world.manager.getFolders(), std::set<std::string>{"Kitchen"});
}

TEST(ProjectManagerStartup, OnlyTheHiddenBackupOfASaveIsRestored) {
    ProjectsWorld world;
    // Names that only end like a backup are the user's, a package among them.
    for (const char* mine : {"notes_old", "Kitchen/plans_old"})
        ASSERT_TRUE(platform::FileHelper::saveFile(world.at(mine), std::string("the user's")));
    // A whole, readable package, yet without the leading dot: the name decides what is a backup,
    // not the content.
    ASSERT_TRUE(writePackage(world.at("Maison_old"), minimalMeta("Maison")));
    ASSERT_TRUE(writePackage(world.at("Kitchen/.Maison_old"), minimalMeta("Maison")));
    world.manager.init();
    for (const char* mine : {"notes_old", "Kitchen/plans_old"}) {
        std::string bytes;
        EXPECT_TRUE(platform::FileHelper::loadFile(world.at(mine), bytes)) << mine;
        EXPECT_EQ(bytes, "the user's") << mine;
    }
    EXPECT_TRUE(fs::exists(world.at("Maison_old")));
    // The names these files would have taken had their ending alone been enough to restore them.
    for (const char* never : {"notes.vmra", "Kitchen/plans.vmra", "Maison.vmra"})
        EXPECT_FALSE(fs::exists(world.at(never))) << never;
    EXPECT_TRUE(registered(world, "Kitchen/Maison.vmra"));
    EXPECT_EQ(world.manager.getProjects().size(), 1u);
}

// A save killed after its backup was made and before it was removed leaves ".House_old"
// beside a whole package. When the package goes or takes another name, the backup goes too:
// the next start would put it back as the project the user deleted, or as a second copy.
TEST(ProjectManagerStartup, ABackupBesideADeletedOrRenamedProjectDoesNotBringItBack) {
    // The lambdas capture nothing, so they convert to plain function pointers and one loop can run
    // all three changes through the same steps.
    const struct {
        const char* label;
        bool (*change)(core::ProjectManager&, Project&);
        std::vector<std::string> after; // the registered packages at the next start
    } cases[] = {
        {"deleted", [](core::ProjectManager& m, Project& p) { return m.deleteProject(&p, false); }, {}},
        {"renamed",
         [](core::ProjectManager& m, Project& p) { return m.renameProject(&p, "Villa", false); },
         {"Villa.vmra"}},
        {"moved",
         [](core::ProjectManager& m, Project& p) { return m.moveProject(&p, "Attic", false); },
         {"Attic/House.vmra"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh world, since the change before it has removed or moved
        // House.vmra.
        ProjectsWorld world;
        proto::core::ProjectMetaData meta = minimalMeta("House");
        meta.set_uuid("house-uuid");
        ASSERT_TRUE(writePackage(world.at("House.vmra"), meta));
        ASSERT_TRUE(writePackage(world.at(".House_old"), meta));
        ASSERT_TRUE(platform::FileHelper::saveFile(world.at(".House_tmp"), std::string("partial")));
        world.manager.init();
        Project* house = world.manager.getProjectByPath(world.at("House.vmra"));
        ASSERT_NE(house, nullptr);
        ASSERT_TRUE(c.change(world.manager, *house));
        // Checked before the next init(), so it is the change itself that must have removed both
        // leftovers, not the scan at the next start.
        EXPECT_FALSE(fs::exists(world.at(".House_old")));
        EXPECT_FALSE(fs::exists(world.at(".House_tmp")));

        // The next start.
        world.manager.init();
        std::vector<std::string> found;
        // Cuts the root and the separator after it: with a root of "/p", 2 characters,
        // "/p/Attic/House.vmra" is cut from position 3 and gives "Attic/House.vmra".
        for (const auto& [path, project] : world.manager.getProjectEntries())
            found.push_back(path.substr(world.root().size() + 1));
        // The whole list is compared, so a second copy brought back from the backup would fail
        // here as much as a missing project. After the deletion it must be empty.
        EXPECT_EQ(found, c.after);
        EXPECT_FALSE(fs::exists(world.at("House.vmra")));
    }
}

} // namespace
