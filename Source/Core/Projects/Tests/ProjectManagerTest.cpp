// The project manager's registry: placing records under their paths, the name that follows
// the file name, the folders and what the listener hears, and the look-ups in path order.
#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Services/EditorProjects.h"
#include "Engine3D/Materials/ProjectFolders.h"

namespace {

using core::Project;
using project_test::minimalMeta;
using project_test::ProjectsWorld;
using project_test::storedMeta;
using project_test::WriteCounter;

// The package is stored as "House" inside Maison.vmra, so registering it has to correct the name
// both in the record and in the package. The tutorial flag makes an ordinary save fail, as
// MetaDataIsSavedOnlyWherePermittedUnlessForced checks, so finding "Maison" in the package shows
// that the rename goes past that rule.
TEST(ProjectManager, ARecordTakesTheNameOfItsFileWithOneForcedMetaWrite) {
    ProjectsWorld world;
    const std::string path = world.at("Kitchen/Maison.vmra");
    ASSERT_TRUE(project_test::writePackage(path, minimalMeta("House")));
    auto record = std::make_unique<Project>();
    ASSERT_TRUE(record->loadMetaData(path));
    record->setIsTutoProject(true); // the write is forced: the save rule is not asked
    // Taken before the move, because the unique_ptr is empty afterwards while the record itself
    // lives on with the manager.
    Project* held = record.get();

    // Started once the package is on disk, so the single write expected below belongs to the
    // rename and not to the preparation.
    WriteCounter writes;
    world.manager.registerProject(path, std::move(record));
    EXPECT_EQ(held->name.get(), "Maison");
    EXPECT_EQ(storedMeta(path).name(), "Maison");
    EXPECT_EQ(writes.count(), 1);
}

// The stored name already equals the file name without its extension, so registering has nothing
// to correct and must leave the package untouched.
TEST(ProjectManager, ARecordAlreadyNamedAfterItsFileIsNotWritten) {
    ProjectsWorld world;
    const std::string path = world.at("Kitchen/Maison.vmra");
    ASSERT_TRUE(project_test::writePackage(path, minimalMeta("Maison")));
    auto record = std::make_unique<Project>();
    ASSERT_TRUE(record->loadMetaData(path));

    WriteCounter writes;
    world.manager.registerProject(path, std::move(record));
    EXPECT_EQ(writes.count(), 0);
}

// Maison brings Kitchen with it. Loft then adds just Kitchen/Upstairs, because the parent is
// already known, Cabin adds no folder, and Root.vmra lies directly in the projects root and has
// none to announce.
TEST(ProjectManager, ANewFolderIsToldBeforeItsProjectAndOnlyOnce) {
    ProjectsWorld world;
    ASSERT_NE(world.registerPackage("Kitchen/Maison.vmra", minimalMeta("Maison")), nullptr);
    ASSERT_NE(world.registerPackage("Kitchen/Upstairs/Loft.vmra", minimalMeta("Loft")), nullptr);
    ASSERT_NE(world.registerPackage("Kitchen/Cabin.vmra", minimalMeta("Cabin")), nullptr);
    ASSERT_NE(world.registerPackage("Root.vmra", minimalMeta("Root")), nullptr);

    std::vector<std::string> structural;
    // The refresh requests are left out so that the comparison can fix the exact order of the
    // folder and project calls; a repeated folder would show up as an extra entry.
    for (const std::string& call : world.listener.calls)
        if (call != "forceUpdateProjectList") structural.push_back(call);
    EXPECT_EQ(structural, (std::vector<std::string>{
                              "directoryAdded Kitchen",
                              "projectAdded " + world.at("Kitchen/Maison.vmra"),
                              "directoryAdded Kitchen/Upstairs",
                              "projectAdded " + world.at("Kitchen/Upstairs/Loft.vmra"),
                              "projectAdded " + world.at("Kitchen/Cabin.vmra"),
                              "projectAdded " + world.at("Root.vmra"),
                          }));
    // Folders are held as paths relative to the projects root, nested ones in full, and the root
    // itself is not an entry.
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen/Upstairs"}));
    EXPECT_EQ(world.manager.getProjectByPath(world.at("Kitchen/Upstairs/Loft.vmra"))->getRelativeDirectory(),
              "Kitchen/Upstairs");
    EXPECT_EQ(world.manager.getProjectByPath(world.at("Root.vmra"))->getRelativeDirectory(), "");
}

// The three paths share the same root, so the first byte of the file name decides: 'B' is 0x42,
// 'a' is 0x61 and 'c' is 0x63, which gives B, a, c. An order that ignored case, or one that
// followed registration, would give a, B, c.
TEST(ProjectManager, IndexesAndSearchesFollowThePathBytes) {
    ProjectsWorld world;
    proto::core::ProjectMetaData lower = minimalMeta("a");
    lower.set_uuid("uuid-a");
    Project* a = world.registerPackage("a.vmra", lower);
    Project* b = world.registerPackage("B.vmra", minimalMeta("B")); // no UUID stored
    proto::core::ProjectMetaData twin = minimalMeta("c");
    // Two records may carry the same UUID. Registration accepts both, and the look-up then has to
    // settle on one of them: a at index 1 comes before c at index 2.
    twin.set_uuid("uuid-a");
    Project* c = world.registerPackage("c.vmra", twin);
    ASSERT_TRUE(a && b && c);

    core::ProjectManager& manager = world.manager;
    EXPECT_EQ(manager.getProjects(), (std::vector<Project*>{b, a, c})); // 'B' < 'a'
    EXPECT_EQ(manager.getProjectIndex(b), 0);
    EXPECT_EQ(manager.getProjectIndex(a), 1);
    EXPECT_EQ(manager.getProjectByIndex(2), c);
    // With three records the valid indexes are 0 to 2, so one past the end and a negative index
    // both answer null.
    EXPECT_EQ(manager.getProjectByIndex(3), nullptr);
    EXPECT_EQ(manager.getProjectByIndex(-1), nullptr);
    EXPECT_EQ(manager.getProjectByUUID("uuid-a"), a); // the first in path order
    EXPECT_EQ(manager.getProjectByUUID(""), b);
    EXPECT_EQ(manager.getProjectByUUID("none"), nullptr);
    EXPECT_EQ(manager.getProjectByPath(world.at("a.vmra")), a);
    // The look-up compares the full path given at registration; a path relative to the projects
    // root is not resolved.
    EXPECT_EQ(manager.getProjectByPath("a.vmra"), nullptr);
    EXPECT_EQ(manager.getProjectPath(c), world.at("c.vmra"));
    EXPECT_EQ(c->getPath(), world.at("c.vmra"));

    // Asking about a record that was not registered is allowed and answers -1 or an empty path, so
    // callers must check for these values.
    Project stranger;
    EXPECT_EQ(manager.getProjectIndex(&stranger), -1);
    EXPECT_EQ(manager.getProjectPath(&stranger), "");
    EXPECT_EQ(stranger.getPath(), "");

    EXPECT_FALSE(manager.hasCurrentProject());
    EXPECT_EQ(manager.getCurrentProjectIndex(), -1);
    // The current index is a position in the same path order as getProjects, so choosing c gives
    // 2.
    manager.currentProject.set(c);
    EXPECT_EQ(manager.getCurrentProject(), c);
    EXPECT_EQ(manager.getCurrentProjectIndex(), 2);
}

// The path is the key: a second record under it takes over the entry instead of adding another, so
// the list still has one element.
TEST(ProjectManager, AnotherRecordUnderTheSamePathReplacesTheFirst) {
    ProjectsWorld world;
    Project* first = world.registerPackage("Maison.vmra", minimalMeta("Maison"));
    auto second = std::make_unique<Project>();
    second->name.set("Maison");
    Project* held = second.get();
    world.manager.addProjectEntry(world.at("Maison.vmra"), std::move(second));
    EXPECT_EQ(world.manager.getProjects(), std::vector<Project*>{held});
    // The replaced record can no longer be found, yet the next check reads through the old
    // pointer. The manager therefore has to keep the record alive after taking it off the list, or
    // the pointer would dangle.
    EXPECT_EQ(world.manager.getProjectIndex(first), -1);
    EXPECT_EQ(first->name.get(), "Maison"); // still a valid record for whoever holds it
}

// These are comparisons of text, and the ".." stays in the result. A manager that tidied its paths
// would name the same folder, ImportedTextures beside projects, and still fail here.
TEST(ProjectManager, ThePathsLieUnderTheApplicationSupportFolder) {
    ProjectsWorld world;
    EXPECT_EQ(world.manager.getProjectsPath(), world.folder.path() + "/projects");
    EXPECT_EQ(world.manager.getImportedTexturesPath(), world.folder.path() + "/projects/../ImportedTextures");
    EXPECT_EQ(world.manager.getImportedMaterialsPath(),
              world.folder.path() + "/projects/../ImportedTextures/Materials");
    EXPECT_EQ(core::ProjectManager::getInstance(), &world.manager);
}

// One notification produces two refresh requests. The recorded calls are not cleared after the
// listener is removed, so a size that stays at 2 shows that the second notification reached
// nobody.
TEST(ProjectManager, RefreshingTheListTellsTheListenerTwiceAndNothingWithoutOne) {
    ProjectsWorld world;
    world.manager.notifyCloudDataChanged();
    EXPECT_EQ(world.listener.calls,
              (std::vector<std::string>{"forceUpdateProjectList", "forceUpdateProjectList"}));
    world.manager.setListener(nullptr);
    world.manager.notifyCloudDataChanged();
    EXPECT_EQ(world.listener.calls.size(), 2u);
}

TEST(ProjectManager, MetaDataIsSavedOnlyWherePermittedUnlessForced) {
    ProjectsWorld world;
    Project* project = world.registerPackage("Maison.vmra", minimalMeta("Maison"));
    ASSERT_NE(project, nullptr);
    project->setDescription("changed");
    project->setIsTutoProject(true);
    // A refused save keeps the change in memory: the forced save below writes "changed" without
    // the description being set again.
    EXPECT_FALSE(project->saveMetaData(false));
    EXPECT_EQ(storedMeta(world.at("Maison.vmra")).description(), "");
    EXPECT_TRUE(project->saveMetaData(true));
    EXPECT_EQ(storedMeta(world.at("Maison.vmra")).description(), "changed");

    project->setIsTutoProject(false);
    // With the tutorial flag off, an unforced save is permitted. Only the stored name changes; the
    // package is still read from Maison.vmra.
    EXPECT_TRUE(project->setNameAndSave("Renamed", false));
    EXPECT_EQ(storedMeta(world.at("Maison.vmra")).name(), "Renamed");

    Project stranger; // no path: nothing to write into
    EXPECT_FALSE(stranger.saveMetaData(true));
}

TEST(ProjectManager, ADefaultProjectLosesItsCommunityIdentity) {
    ProjectsWorld world;
    proto::core::ProjectMetaData meta = minimalMeta("Villa");
    meta.set_is_on_cloud(true);
    meta.set_gallery_id("g");
    meta.set_gallery_original_project_id("o");
    meta.set_gallery_owner_id("w");
    meta.set_gallery_creator_id("c");
    const std::string path = world.at("Villa.vmra");
    ASSERT_TRUE(project_test::writePackage(path, meta));
    // The record is not registered and so has no path of its own, which is why
    // markAsDefaultProject is given the package to write into.
    Project project;
    ASSERT_TRUE(project.loadMetaData(path));
    project.setIsTutoProject(true); // no permission is asked
    ASSERT_TRUE(project.markAsDefaultProject(path));

    const proto::core::ProjectMetaData stored = storedMeta(path);
    EXPECT_TRUE(stored.is_default_project());
    EXPECT_FALSE(stored.is_on_cloud());
    // The four identifiers are joined so that one comparison covers them: the result is empty only
    // if each of them is.
    EXPECT_EQ(stored.gallery_id() + stored.gallery_original_project_id() + stored.gallery_owner_id() +
                  stored.gallery_creator_id(),
              "");
}

} // namespace

namespace {

// The inner block sets the lifetime of the world. Inside it the manager answers through three
// separate interfaces, and the checks after the block need the world to be destroyed already.
TEST(ProjectManager, AnswersTheSceneTheCatalogueAndTheMaterialsWhileItLives) {
    {
        ProjectsWorld world;
        core::EditorProjects* projects = core::EditorProjects::getInstance();
        ASSERT_NE(projects, nullptr);
        EXPECT_EQ(projects->currentProject(), nullptr);
        EXPECT_EQ(projects->currentProjectPath(), "");
        Project* project = world.registerPackage("Kitchen/Tuto.vmra", minimalMeta("Tuto"));
        project->setIsTutoProject(true);
        world.manager.currentProject.set(project);
        EXPECT_EQ(projects->currentProject(), project);
        EXPECT_EQ(projects->currentProjectPath(), world.at("Kitchen/Tuto.vmra"));
        EXPECT_TRUE(projects->isTutorialProject());
        EXPECT_EQ(projects->importedMaterialsPath(), world.manager.getImportedMaterialsPath());
        EXPECT_EQ(core::CatalogueImportedTextures::getInstance()->getImportedTexturesPath(),
                  world.folder.path() + "/projects/../ImportedTextures");
        engine3D::ProjectFolders* folders = engine3D::ProjectFolders::getInstance();
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(folders->getCurrentPackagePath(),
                  std::optional<std::string>(world.at("Kitchen/Tuto.vmra")));
        EXPECT_EQ(folders->getImportedMaterialsPath(), world.manager.getImportedMaterialsPath());
        // Having no current project is reported differently by the two interfaces: ProjectFolders
        // gives nullopt, while EditorProjects gave an empty string above.
        world.manager.currentProject.set(nullptr);
        EXPECT_EQ(folders->getCurrentPackagePath(), std::nullopt);
    }
    // Each interface must withdraw its instance along with the manager; otherwise later callers
    // would reach a destroyed object.
    EXPECT_EQ(engine3D::ProjectFolders::getInstance(), nullptr);
    EXPECT_EQ(core::EditorProjects::getInstance(), nullptr);
    EXPECT_EQ(core::CatalogueImportedTextures::getInstance(), nullptr);
}

} // namespace
