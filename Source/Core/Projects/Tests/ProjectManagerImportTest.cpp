// Importing project files from outside: telling an old project from a package by two
// bytes, the name and place of the new project, its own identity, and the conversion of
// old projects (the refusals are in ProjectManagerImportRefusalTest.cpp).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "Architecture/architecture.pb.h"
#include "Core/Projects/Tests/ProjectImportTestSupport.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/projectV2.pb.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/CraftedArchive.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using core::Project;
using core::ProjectManager;
using platform::FileHelper;
using project_import_test::emptyScene;
using project_import_test::emptySceneMessage;
using project_import_test::errorTexts;
using project_import_test::framed;
using project_import_test::kMiB;
using project_import_test::oldSquare;
using project_import_test::ProjectManagerImport;

// ---- Telling the two kinds of file apart ----

TEST_F(ProjectManagerImport, IsV2ProjectLooksAtTheFirstTwoBytes) {
    const std::string old = oldSquare().SerializeAsString();
    // A 'P' and a 'K' in either case as the first two bytes mark a package: the answer is false
    // and nothing is logged, as for "Pkzz". Another pair counts as an old project: "PX" has the
    // first letter alone, "kp" has both in the wrong order. Fewer than two readable bytes also
    // give false, but with an error line, so false by itself does not prove that the file is a
    // package.
    const struct {
        const char* label;
        std::optional<std::string> bytes; // none: no file; "/": a folder
        bool v2;
        const char* error; // the line's text before the path; null: none
    } cases[] = {
        {"missing", std::nullopt, false, "Error Application::isV2Project open error '"},
        {"empty", "", false, "Error Application::isV2Project open error '"},
        {"a folder", "/", false, "Error Application::isV2Project open error '"},
        {"one byte", "P", false,
         "Error Application::isV2Project read error fileContent.size() = 1  fileName = '"},
        {"PK", std::string("PK\x03\x04", 4), false, nullptr},
        {"pk", "pk", false, nullptr},
        {"Pk", "Pkzz", false, nullptr},
        {"pK", "pK", false, nullptr},
        {"kp", "kp", true, nullptr},
        {"P then something else", "PX", true, nullptr},
        {"an old project", framed(old, static_cast<std::uint32_t>(old.size())), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The label doubles as the file name, so the cases do not share a path. For "missing"
        // nothing is created there.
        const std::string path = outside(std::string(c.label) + ".vmra");
        if (c.bytes && *c.bytes == "/")
            std::filesystem::create_directories(path);
        else if (c.bytes)
            writeOutside(std::string(c.label) + ".vmra", *c.bytes);
        // The capture starts once the file is set up, so what it holds comes from isV2Project.
        platform::ScopedLogCapture log;
        EXPECT_EQ(ProjectManager::isV2Project(path), c.v2);
        // The complete list of errors is compared, so a second line about the same file would fail
        // as well.
        if (c.error != nullptr)
            EXPECT_EQ(errorTexts(log), std::vector<std::string>{c.error + path + "' "});
        else
            EXPECT_TRUE(log.entries.empty());
    }
}

// The kind must be told without loading the file: a user may pick something very large, and
// reading it whole just to look at two bytes would show up as a jump in resident memory.
TEST_F(ProjectManagerImport, IsV2ProjectReadsOnlyTheSignatureOfAHugeFile) {
    // The second signature contains a NUL, so its length is given explicitly; built from the bare
    // literal, the string would end after one byte.
    for (const std::string& signature : {std::string("PK"), std::string("\x10\x00", 2)}) {
        SCOPED_TRACE(signature);
        const std::string path = writeOutside("Huge.vmra", signature);
        std::filesystem::resize_file(path, 512ull * kMiB); // sparse: no disk used
        // A peak does not fall again, so the difference taken below is what the call added on top
        // of the earlier maximum.
        const long before = velmora_test::peakResidentKilobytes();
        EXPECT_EQ(ProjectManager::isV2Project(path), signature != "PK");
        // The limit is in kilobytes: 16 * 1024 is 16 MiB, far below the 512 MiB of the file, yet
        // with room for ordinary allocations.
        EXPECT_LT(velmora_test::peakResidentKilobytes() - before, 16 * 1024);
        // The second round writes under the same name, so the huge file is cleared away first.
        std::filesystem::remove(path);
    }
}

// ---- Packages ----

TEST_F(ProjectManagerImport, APackageBecomesANewClosedProjectInTheRootNamedAfterItsFile) {
    // The name inside the package differs from the file name on purpose: the new project must be
    // called after "Maison.vmra", and "Named elsewhere" must not show up in it.
    proto::core::ProjectMetaData meta = project_test::minimalMeta("Named elsewhere");
    meta.set_description("Deux étages");
    const std::string source = outsidePackage("Maison.vmra", meta);
    ASSERT_FALSE(source.empty());
    const std::string suffix = text("IMPORTED_PROJECT_NAME_SUFFIX");
    // The literal is pinned because the expected names below spell the suffix out.
    EXPECT_EQ(suffix, "imported");
    forget();

    // The file URL and the plain path are the same file; each import is a project of its own.
    const struct {
        std::string source;
        bool suffix;
        std::string name;
    } cases[] = {
        {"file://" + source, true, "Maison imported"},
        {source, true, "Maison imported ( 1 )"},
        {"file://" + source, false, "Maison"},
    };
    // Inserting a value already present returns false in second, so the set catches two imports of
    // the same file that share a UUID.
    std::set<std::string> uuids;
    // The order of the cases matters. The first takes "Maison imported", so the second, with the
    // same suffix, is numbered ( 1 ). The third asks for no suffix and finds plain "Maison" still
    // free, since the source file lies outside the root.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // told() is compared whole further down, so what the previous round left must be cleared.
        forget();
        const int index = world.manager.importCompressedProject(c.source, c.suffix);
        const std::string path = world.at(c.name + ".vmra");
        // An assertion that stops the test, because the project fetched by this index is
        // dereferenced right after it.
        ASSERT_EQ(pathOf(index), path);
        Project* project = imported(index);
        EXPECT_EQ(project->name.get(), c.name);
        EXPECT_EQ(project->getDescription(), "Deux étages");
        EXPECT_TRUE(uuids.insert(project->getUuid()).second);
        EXPECT_EQ(told(), std::vector<std::string>{"projectAdded " + path});
        // Importing does not open the project; a caller that wants it open has to make it current
        // itself.
        EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
        EXPECT_TRUE(world.facade.popups.empty());
        EXPECT_TRUE(world.facade.uploads.empty());
        // Copied, not rebuilt: the scene is the file's.
        std::string scene;
        EXPECT_TRUE(FileHelper::readFileFromArchive(path, Project::kSceneEntry, scene, false));
        EXPECT_EQ(scene, emptyScene());
        // These two read the package on disk, while the checks above read the record in memory.
        // Both must carry the new name and UUID, or the project would change identity when it is
        // loaded again.
        EXPECT_EQ(project_test::storedMeta(path).name(), c.name);
        EXPECT_EQ(project_test::storedMeta(path).uuid(), project->getUuid());
    }
    // The source is left as it was.
    EXPECT_EQ(project_test::storedMeta(source).name(), "Named elsewhere");
    EXPECT_EQ(rootEntries(),
              (std::set<std::string>{"Maison imported.vmra", "Maison imported ( 1 ).vmra", "Maison.vmra"}));

    // The suffix is localised.
    localization.reset();
    localization = std::make_unique<core::Localization>();
    localization->load(VELMORA_DATA_DIR, "fr");
    const int index = world.manager.importCompressedProject(source, true);
    // No number is added: the French suffix gives a name that none of the three earlier imports
    // has taken.
    EXPECT_EQ(pathOf(index), world.at("Maison importé.vmra"));
}

// The file is a valid package under each of these names, so the name alone causes the refusal. The
// result is -1 with no log line, no entry in the root and no message to the listener.
TEST_F(ProjectManagerImport, AnotherExtensionIsRefusedSilently) {
    const std::string package = outsidePackage("Maison.vmra", project_test::minimalMeta("Maison"));
    ASSERT_FALSE(package.empty());
    // Near misses of ".vmra": another extension, capitals, something after it, no extension at
    // all, and one letter too many. The comparison is therefore exact and respects case.
    for (const char* name : {"Maison.zip", "Maison.VMRA", "Maison.vmra.bak", "Maison", "Maison.vmrax"}) {
        SCOPED_TRACE(name);
        const std::string path = outside(name);
        std::filesystem::copy_file(package, path, std::filesystem::copy_options::overwrite_existing);
        forget();
        platform::ScopedLogCapture log;
        EXPECT_EQ(world.manager.importCompressedProject(path, true), -1);
        EXPECT_TRUE(log.entries.empty());
        EXPECT_TRUE(rootEntries().empty());
        EXPECT_TRUE(told().empty());
    }
    // A dot in a folder's name is not the file's extension.
    const std::string inDottedFolder = world.folder.path() + "/Shared.vmra/Maison";
    // copy_file does not create missing folders, so the target folder has to exist beforehand.
    std::filesystem::create_directories(world.folder.path() + "/Shared.vmra");
    std::filesystem::copy_file(package, inDottedFolder);
    EXPECT_EQ(world.manager.importCompressedProject(inDottedFolder, true), -1);
    EXPECT_TRUE(rootEntries().empty());
}

// A package may hold just a mimetype and a scene. The import then has to supply the meta data
// itself, taking the name from the file and making a new UUID.
TEST_F(ProjectManagerImport, APackageWithoutMetaDataIsImportedWithFreshValues) {
    const std::string source = outside("Bare.vmra");
    std::filesystem::create_directories(world.folder.path() + "/Downloads");
    ASSERT_TRUE(FileHelper::writeFileInArchive(source, Project::kMimetypeEntry,
                                               std::string(Project::kMimetype), false, false));
    ASSERT_TRUE(FileHelper::writeFileInArchive(source, Project::kSceneEntry, emptyScene(), true, false));

    const int index = world.manager.importCompressedProject(source, false);
    ASSERT_EQ(pathOf(index), world.at("Bare.vmra"));
    const proto::core::ProjectMetaData stored = project_test::storedMeta(world.at("Bare.vmra"));
    // IsInitialized is true when the required fields of the message are set, so the fresh meta
    // data can be serialized and parsed again.
    EXPECT_TRUE(stored.IsInitialized());
    EXPECT_EQ(stored.name(), "Bare");
    EXPECT_EQ(stored.uuid(), imported(index)->getUuid());
    // Without this check, two empty UUIDs would satisfy the comparison above.
    EXPECT_FALSE(stored.uuid().empty());
}

TEST_F(ProjectManagerImport, AnImportIsANewProjectBesideTheOneItWasMadeFrom) {
    // The same meta data goes into a project in the root and into a package outside it, so the
    // import collides with the original both in name and in UUID.
    proto::core::ProjectMetaData meta = project_test::minimalMeta("Maison");
    meta.set_uuid("shared-uuid");
    meta.set_is_on_cloud(true);
    meta.set_is_free_project(true);
    meta.set_is_default_project(true);
    meta.set_last_modification_date(5);
    Project* original = world.registerPackage("Maison.vmra", meta);
    ASSERT_NE(original, nullptr);
    const std::string source = outsidePackage("Maison.vmra", meta);
    ASSERT_FALSE(source.empty());
    // The clock is fixed so that the new modification date can be compared exactly; the date of 5
    // set above cannot be mistaken for it.
    project_test::WallClock clock(1'700'000'000'000ull);

    const int index = world.manager.importCompressedProject(source, false);
    // No suffix was asked for and "Maison" is taken in the root, so the first free number is used.
    ASSERT_EQ(pathOf(index), world.at("Maison ( 1 ).vmra"));
    Project* copy = imported(index);
    EXPECT_FALSE(copy->getUuid().empty());
    EXPECT_NE(copy->getUuid(), "shared-uuid");
    EXPECT_FALSE(copy->getIsOnCloud());
    EXPECT_EQ(copy->getLastModificationDate(), clock.now);
    EXPECT_FALSE(copy->getIsFreeProject());
    // This flag survives an import, unlike the cloud and free flags. copyProject differs here: it
    // clears the default flag too.
    EXPECT_TRUE(copy->getIsDefaultProject());
    // The package is read again because a change made to the record alone would be lost at the
    // next load.
    const proto::core::ProjectMetaData stored = project_test::storedMeta(world.at("Maison ( 1 ).vmra"));
    EXPECT_EQ(stored.uuid(), copy->getUuid());
    EXPECT_FALSE(stored.is_on_cloud());
    EXPECT_EQ(stored.last_modification_date(), clock.now);
    EXPECT_FALSE(stored.is_free_project());

    // Both are found, each by its own UUID.
    EXPECT_EQ(world.manager.getProjectByUUID("shared-uuid"), original);
    EXPECT_EQ(world.manager.getProjectByUUID(copy->getUuid()), copy);
    EXPECT_EQ(world.manager.getProjects().size(), 2u);
    EXPECT_EQ(project_test::storedMeta(world.at("Maison.vmra")).uuid(), "shared-uuid");
}

// Gallery id and owner id survive when the given user equals the creator id in the package, here
// "creator-1"; the owner id "owner-3" plays no part in the comparison. Otherwise both are emptied.
// The creator id stays in all three cases.
TEST_F(ProjectManagerImport, OnlyTheCreatorsOwnDownloadKeepsTheCommunityIdentity) {
    proto::core::ProjectMetaData meta = project_test::minimalMeta("Maison");
    meta.set_gallery_id("gallery-7");
    meta.set_gallery_owner_id("owner-3");
    meta.set_gallery_creator_id("creator-1");
    meta.set_gallery_original_project_id("gallery-1");
    const std::string source = outsidePackage("Maison.vmra", meta);
    ASSERT_FALSE(source.empty());
    const struct {
        const char* label;
        // None means that the call leaves the third argument out, so its default value is tested
        // as well.
        std::optional<std::string> user;
        const char* galleryId;
        const char* ownerId;
    } cases[] = {
        {"downloaded by its creator", "creator-1", "gallery-7", "owner-3"},
        {"downloaded by somebody else", "someone", "", ""},
        {"opened from a file", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int index = c.user ? world.manager.importCompressedProject(source, true, *c.user)
                                 : world.manager.importCompressedProject(source, true);
        // The index is looked up afresh in each round, since three imports of one source into the
        // same root end up under different names.
        Project* project = imported(index);
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->galleryId.get(), c.galleryId);
        EXPECT_EQ(project->getGalleryOwnerId(), c.ownerId);
        // The package came with "gallery-1" as its original. The import replaces that by the
        // package's own gallery id, so the link points to the project it was directly taken from,
        // whoever the user is.
        EXPECT_EQ(project->getGalleryOriginalProjectId(), "gallery-7");
        EXPECT_EQ(project->getGalleryCreatorId(), "creator-1");
        // The stored values are checked too, since the identity must be right in the package and
        // not just in the loaded record.
        const proto::core::ProjectMetaData stored = project_test::storedMeta(pathOf(index));
        EXPECT_EQ(stored.gallery_id(), c.galleryId);
        EXPECT_EQ(stored.gallery_owner_id(), c.ownerId);
        EXPECT_EQ(stored.gallery_original_project_id(), "gallery-7");
    }
}

TEST_F(ProjectManagerImport, ATutorialPackageIsImportedAsAnOrdinaryProjectWhoseEditsAreSaved) {
    proto::core::ProjectMetaData meta = project_test::minimalMeta("Tutorial");
    meta.set_uuid("tutorial-uuid");
    meta.set_is_tuto_project(true);
    const std::string source = outsidePackage("Tutorial.vmra", meta);
    ASSERT_FALSE(source.empty());

    const int index = world.manager.importCompressedProject(source, false);
    Project* project = imported(index);
    ASSERT_NE(project, nullptr);
    // The flag is dropped in the record and, as checked below, in the package, so it does not
    // return on the next load.
    EXPECT_FALSE(project->getIsTutoProject());
    const std::string path = pathOf(index);
    EXPECT_FALSE(project_test::storedMeta(path).is_tuto_project());
    EXPECT_EQ(project_test::storedMeta(path).uuid(), project->getUuid());
    EXPECT_NE(project->getUuid(), "tutorial-uuid");

    project->setDescription("edited");
    // The return value alone would not show that anything reached the disk, so the description is
    // read back from the package afterwards.
    EXPECT_TRUE(project->saveMetaData(false));
    EXPECT_EQ(project_test::storedMeta(path).description(), "edited");
}

// ---- Projects of the previous generation ----

TEST_F(ProjectManagerImport, AnOldProjectBecomesANewProjectHoldingTheConvertedScene) {
    const std::string message = oldSquare().SerializeAsString();
    // framed takes the length to declare separately from the message. Here it is the true size;
    // the test of failed conversions passes a wrong one through the same parameter.
    const std::string source =
        writeOutside("Old house.vmra", framed(message, static_cast<std::uint32_t>(message.size())));
    forget();

    // The user's identifier does not apply to a file without a community identity.
    const int index = world.manager.importCompressedProject("file://" + source, true, "creator-1");
    const std::string path = world.at("Old house imported.vmra");
    ASSERT_EQ(pathOf(index), path);
    Project* project = imported(index);
    EXPECT_EQ(project->name.get(), "Old house imported");
    EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
    EXPECT_TRUE(world.facade.popups.empty());
    const std::vector<std::string> calls = told();
    // The list is searched, not compared whole as for a package, so a conversion may tell the
    // listener other things beside projectAdded.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "projectAdded " + path), calls.end());

    std::string bytes;
    ASSERT_TRUE(FileHelper::readFileFromArchive(path, Project::kSceneEntry, bytes, false));
    proto::core::SceneManager scene;
    // The scene entry has to parse as the current scene message; the old message copied over
    // unchanged would not do.
    ASSERT_TRUE(scene.ParseFromString(bytes));
    const proto::arch::Architecture& architecture =
        scene.architecture_site_manager().architecture_sites(0).architecture();
    // The converted architecture is marked as coming from an old project, and the square arrives
    // as four control points in the first storey.
    EXPECT_TRUE(architecture.v2project());
    EXPECT_EQ(architecture.storeys(0).control_points_size(), 4);

    const proto::core::ProjectMetaData stored = project_test::storedMeta(path);
    EXPECT_EQ(stored.name(), "Old house imported");
    EXPECT_EQ(stored.uuid(), project->getUuid());
    EXPECT_FALSE(stored.is_on_cloud());
    // A user was passed in, but the old file has no creator to compare with, so no gallery id
    // appears.
    EXPECT_EQ(stored.gallery_id(), "");
}

// While set, every write into a package whose name holds "Old house" loses its temporary
// file just before the rename, as on a full or vanishing disk: the write fails.
bool sFailOldHouseWrites = false;
// The hook receives nothing but the temporary path, so the switch has to be a variable of the
// file. The search for "Old house" leaves writes to other packages alone.
void failOldHouseWrites(const char* temporaryPath) {
    if (sFailOldHouseWrites && std::string(temporaryPath).find("Old house") != std::string::npos)
        std::filesystem::remove(temporaryPath);
}

// The new project exists before its scene is converted, so a failure at any of the tested points
// has to take back the record, the package and the announcement.
TEST_F(ProjectManagerImport, AnOldProjectThatCannotBeConvertedLeavesNothingBehind) {
    archi_pb::Project incomplete = oldSquare();
    incomplete.clear_camera_3d();
    // SerializeAsString insists on the required fields; the partial form skips that check, which
    // is what allows a message without its camera to be written.
    const std::string partial = incomplete.SerializePartialAsString();
    const std::string message = oldSquare().SerializeAsString();
    const std::string whole = framed(message, static_cast<std::uint32_t>(message.size()));
    const struct {
        const char* label;
        // The first two cases fail because of the content of the file. The third is a sound file
        // whose result cannot be stored, so the fault comes later in the import.
        std::string bytes;
        bool writesFail;
    } cases[] = {
        {"a lying length", framed(message, static_cast<std::uint32_t>(message.size()) + 10), false},
        {"a required field missing", framed(partial, static_cast<std::uint32_t>(partial.size())), false},
        {"the converted package cannot be written", whole, true},
    };
    // A bystander: the clean-up must remove the new project and leave this record and its package
    // as they were.
    Project* kept = add("Kept.vmra");
    ASSERT_NE(kept, nullptr);
    platform::AtomicFileWriter::setBeforeRenameHook(failOldHouseWrites);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string source = writeOutside("Old house.vmra", c.bytes);
        forget();
        platform::ScopedLogCapture log;
        // The switch is on for the import alone, so the files the test itself writes in the next
        // round are not affected.
        sFailOldHouseWrites = c.writesFail;
        EXPECT_EQ(world.manager.importCompressedProject(source, true), -1);
        sFailOldHouseWrites = false;
        // The log names the source file the user picked, not the package that was being made in
        // the root.
        EXPECT_TRUE(log.contains(platform::kLogError, "Failed to load V2 project : '" + source + "'"));
        // The name is free again after each failure. That is why every round expects "Old house
        // imported" without a number.
        EXPECT_EQ(rootEntries(), std::set<std::string>{"Kept.vmra"});
        EXPECT_EQ(world.manager.getProjects(), std::vector<Project*>{kept});
        // The project was given up before it had a cloud copy, so removing it must not ask the
        // cloud to delete anything.
        EXPECT_TRUE(world.facade.cloudDeletions.empty());
        // Whoever was told of the new project is told it went.
        EXPECT_EQ(told(),
                  (std::vector<std::string>{"projectAdded " + world.at("Old house imported.vmra"),
                                            "projectRemoved " + world.at("Old house imported.vmra")}));
    }
    // The hook is set for the whole process and would otherwise outlast this test.
    platform::AtomicFileWriter::setBeforeRenameHook(nullptr);
    // The same file converts once the disk takes the writes.
    const std::string source = writeOutside("Old house.vmra", whole);
    // The plain name without ( 1 ) confirms that the failed attempts left nothing in the way.
    EXPECT_EQ(pathOf(world.manager.importCompressedProject(source, true)),
              world.at("Old house imported.vmra"));
}

TEST_F(ProjectManagerImport, AnOldProjectWhoseNameIsRefusedGivesTheCreationsResult) {
    const std::string message = oldSquare().SerializeAsString();
    // One byte more than a hundred is refused as too long. The import below asks for no suffix, so
    // the length stays exactly 101.
    const std::string name = std::string(101, 'o');
    const std::string source =
        writeOutside(name + ".vmra", framed(message, static_cast<std::uint32_t>(message.size())));
    forget();
    // The code comes from creating the project and is passed on, so callers can tell it from the
    // -1 of a failed conversion.
    EXPECT_EQ(world.manager.importCompressedProject(source, false), -4);
    EXPECT_EQ(world.facade.popupMessages(),
              std::vector<std::string>{text("PROJECTS_MENU_ERROR_NAME_TOO_LONG")});
    EXPECT_TRUE(rootEntries().empty());
    // The name is checked before anything is made. Unlike a failed conversion, this refusal gives
    // the listener no added and removed pair.
    EXPECT_TRUE(told().empty());
}

} // namespace
