// Imports refused or repaired: archive bombs, packages that would not open, names from
// the file, and what cannot be copied; a refusal leaves nothing behind.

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

TEST_F(ProjectManagerImport, APackageOverAnArchiveLimitIsRefusedBeforeAnythingIsCopied) {
    // Valid meta data goes into every case, so that the refusal comes from the limits and not from
    // an unreadable package.
    const velmora_test::CraftedEntry meta{
        "project.meta", project_test::minimalMeta("Bomb").SerializeAsString(), {}, {}};
    // The meta data and 10001 empty textures make 10002 entries, with next to no data in them.
    std::vector<velmora_test::CraftedEntry> crowd{meta};
    for (int i = 0; i < 10001; ++i) crowd.push_back({"Textures/t" + std::to_string(i), "", {}, {}});
    const struct {
        const char* name;
        // The large entries have no content, only claimed sizes. "total" adds up 5 x 250 MiB =
        // 1250 MiB, though no entry alone is larger than the one in "ratio"; "ratio" claims 200
        // MiB out of 64 KiB, 3200 to 1, against 125 to 1 in "total" and about 64 to 1 in "entry
        // size".
        std::vector<velmora_test::CraftedEntry> entries;
    } cases[] = {
        {"entries", crowd},
        {"entry size", {meta, {"project.proto", "", 256 * kMiB + 1, 4 * kMiB}}},
        {"total",
         {meta,
          {"a", "", 250 * kMiB, 2 * kMiB},
          {"b", "", 250 * kMiB, 2 * kMiB},
          {"c", "", 250 * kMiB, 2 * kMiB},
          {"d", "", 250 * kMiB, 2 * kMiB},
          {"e", "", 250 * kMiB, 2 * kMiB}}},
        {"ratio", {meta, {"project.proto", "", 200 * kMiB, 64 * 1024}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = outside(std::string(c.name) + ".vmra");
        std::filesystem::create_directories(world.folder.path() + "/Downloads");
        ASSERT_TRUE(velmora_test::writeCraftedArchive(path, c.entries));
        // The expected wording is taken from the check itself, so this test pins that the import
        // passes the reason on, not how it is phrased. An empty description would mean that the
        // crafted package is within the limits and the case proves nothing.
        const std::string description = FileHelper::checkArchiveLimits(path).description;
        ASSERT_FALSE(description.empty());
        forget();
        // Opened after the direct check, so the one line expected can only come from the import.
        platform::ScopedLogCapture log;
        // The path is given as a file URL, while the message below names the plain path: the
        // prefix has to be taken off first.
        EXPECT_EQ(world.manager.importCompressedProject("file://" + path, true), -1);
        EXPECT_EQ(errorTexts(log), std::vector<std::string>{"Application::importCompressedProject '" + path +
                                                            "' refused: " + description});
        // Not even a partial copy may remain in the projects root.
        EXPECT_TRUE(rootEntries().empty());
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(world.manager.getProjects().empty());
    }

    // A large real house passes.
    velmora_test::GridHouse house(30, 3);
    // Pins the size of the house; if it shrank, the limits would no longer be tried by a large
    // scene.
    ASSERT_EQ(house.walls, 5580u);
    // Starts from the empty scene because that one already has its required parts, such as the
    // camera; only the building is added.
    proto::core::SceneManager scene = emptySceneMessage();
    house.architecture.save(
        scene.mutable_architecture_site_manager()->add_architecture_sites()->mutable_architecture());
    const std::string grid = outsidePackage("Grid.vmra", project_test::minimalMeta("Grid"));
    ASSERT_FALSE(grid.empty());
    // Reports a missing required field here by name, instead of later as a refused import.
    ASSERT_TRUE(scene.IsInitialized()) << scene.InitializationErrorString();
    const std::string sceneBytes = scene.SerializeAsString();
    // Puts the large scene into the package under the entry name that the import reads.
    ASSERT_TRUE(FileHelper::writeFileInArchive(grid, Project::kSceneEntry, sceneBytes, true, true));
    const int index = world.manager.importCompressedProject(grid, false);
    ASSERT_EQ(pathOf(index), world.at("Grid.vmra"));
    std::string copied;
    ASSERT_TRUE(FileHelper::readFileFromArchive(world.at("Grid.vmra"), Project::kSceneEntry, copied, false));
    // The scene must arrive byte for byte. Comparing inside EXPECT_TRUE keeps a failure from
    // printing both scenes, as EXPECT_EQ would.
    EXPECT_TRUE(copied == sceneBytes);
}

// Sets the "encrypted" flag of the entry in both of its headers.
std::string withEncryptedEntry(std::string zip, const std::string& name) {
    // Offsets count from the signature, as the ZIP format lays the headers out: flags at 6 and
    // name at 30 in the local header, 8 and 46 in the central directory. The encryption flag is
    // the lowest bit of the first flag byte. Both headers are changed, so it does not matter which
    // one a reader trusts.
    const struct {
        const char* signature;
        size_t flags, name;
    } headers[] = {{"PK\x03\x04", 6, 30}, {"PK\x01\x02", 8, 46}};
    for (const auto& header : headers)
        for (size_t at = zip.find(header.signature); at != std::string::npos;
             at = zip.find(header.signature, at + 1))
            if (zip.compare(at + header.name, name.size(), name) == 0) zip[at + header.flags] |= 1;
    return zip;
}

// The first occurrence of `part` in `bytes` with its first byte changed.
std::string damaged(std::string bytes, const std::string& part) {
    // `part` must occur in `bytes`, since the result of find is used as an index unchecked.
    // Flipping 0x20 changes the case of a letter, "many" to "Many": the length and all offsets
    // stay the same and only the checksum no longer fits.
    bytes[bytes.find(part)] ^= 0x20;
    return bytes;
}

TEST_F(ProjectManagerImport, APackageThatWouldNotOpenIsRefusedAndNotListed) {
    using velmora_test::CraftedEntry;
    const CraftedEntry mimetype{Project::kMimetypeEntry, Project::kMimetype, {}, {}};
    const CraftedEntry meta{
        Project::kMetaEntry, project_test::minimalMeta("Crafted").SerializeAsString(), {}, {}};
    const CraftedEntry scene{Project::kSceneEntry, emptyScene(), {}, {}};
    // The camera is a required part of the scene. Without it the bytes have to be written with
    // SerializePartialAsString, which does not insist on required fields, and parsing them fails.
    proto::core::SceneManager withoutCamera = emptySceneMessage();
    withoutCamera.clear_camera_manager();
    // Plain text serves two cases: untouched, it is read but does not parse; with a byte of "many
    // walls" changed, it cannot even be read. The different reasons show that the checksum is
    // tested before the parse.
    const std::string sceneText = "a scene of many walls";

    // Each package is written as crafted entries, then its bytes may be changed.
    const struct {
        const char* label;
        std::vector<CraftedEntry> entries;
        // Works on the finished bytes, for damage made after the archive is written; null leaves
        // them alone. Cutting the archive in half, for instance, loses the central directory,
        // which a ZIP keeps at its end.
        std::string (*change)(const std::string& zip);
        const char* reason; // null: imported
    } cases[] = {
        {"whole", {mimetype, meta, scene}, nullptr, nullptr},
        {"without meta data", {mimetype, scene}, nullptr, nullptr},
        {"truncated",
         {mimetype, meta, scene},
         [](const std::string& zip) { return zip.substr(0, zip.size() / 2); },
         "it is not a readable archive"},
        {"a zip signature, then nothing of an archive",
         {},
         [](const std::string&) { return std::string("PK\x03\x04 and then some text"); },
         "it is not a readable archive"},
        {"a scene larger than its bytes",
         {mimetype, meta, {Project::kSceneEntry, emptyScene(), 4096, {}}},
         nullptr,
         "its scene cannot be read"},
        {"a scene whose checksum fails",
         {mimetype, meta, {Project::kSceneEntry, sceneText, {}, {}}},
         [](const std::string& zip) { return damaged(zip, "many walls"); },
         "its scene cannot be read"},
        {"two scenes", {mimetype, meta, scene, scene}, nullptr, "two entries are named 'project.proto'"},
        {"an encrypted scene",
         {mimetype, meta, scene},
         [](const std::string& zip) { return withEncryptedEntry(zip, Project::kSceneEntry); },
         "its scene cannot be read"},
        {"no scene", {mimetype, meta}, nullptr, "it holds no scene"},
        {"a scene that does not parse",
         {mimetype, meta, {Project::kSceneEntry, sceneText, {}, {}}},
         nullptr,
         "its scene does not parse"},
        {"a scene without its camera",
         {mimetype, meta, {Project::kSceneEntry, withoutCamera.SerializePartialAsString(), {}, {}}},
         nullptr,
         "its scene does not parse"},
        {"meta data that does not parse",
         {mimetype, {Project::kMetaEntry, "\xff\xff\xff", {}, {}}, scene},
         nullptr,
         "its meta data does not parse"},
        {"meta data whose checksum fails",
         {mimetype, {Project::kMetaEntry, "the meta data", {}, {}}, scene},
         [](const std::string& zip) { return damaged(zip, "meta data"); },
         "its meta data cannot be read"},
    };
    std::filesystem::create_directories(world.folder.path() + "/Downloads");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same file name serves all cases, so anything left over from one round would disturb
        // the next.
        const std::string path = outside("Crafted.vmra");
        ASSERT_TRUE(velmora_test::writeCraftedArchive(path, c.entries));
        if (c.change != nullptr) {
            std::string bytes;
            ASSERT_TRUE(FileHelper::loadFile(path, bytes));
            // Overwrites the crafted package with its changed bytes; the import below reads the
            // same path.
            writeOutside("Crafted.vmra", c.change(bytes));
        }
        forget();
        platform::ScopedLogCapture log;
        const int index = world.manager.importCompressedProject(path, false);
        if (c.reason == nullptr) {
            ASSERT_EQ(pathOf(index), world.at("Crafted.vmra"));
            // An accepted package is deleted again, since the following refusals expect an empty
            // root and no projects, and "Crafted" has to be free for the next accepted one.
            ASSERT_TRUE(world.manager.deleteProject(imported(index), false));
            continue;
        }
        EXPECT_EQ(index, -1);
        const std::vector<std::string> errors = errorTexts(log);
        // back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(errors.empty());
        // Only the last line is compared: reading a broken archive may log lines of its own before
        // the import gives its reason.
        EXPECT_EQ(errors.back(), "Application::importCompressedProject '" + path + "' refused: " + c.reason);
        EXPECT_TRUE(rootEntries().empty());
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(world.manager.getProjects().empty());
    }
}

TEST_F(ProjectManagerImport, ANameFromTheFileIsRepairedAndCut) {
    // The imports stay in the root, so the order of the cases matters. The first takes the name of
    // 150 n's; the second, cut to the same 150, finds it in use and gets " ( 1 )", which comes
    // after the cut and makes 156 bytes. Its " imported" does not survive, while the short
    // "Mai_son" keeps it. Each forbidden character becomes one '_', so ".." becomes "__".
    const struct {
        const char* label;
        std::string fileName; // without ".vmra"
        bool suffix;
        std::string name;
    } cases[] = {
        {"240 bytes", std::string(240, 'n'), false, std::string(150, 'n')},
        {"240 bytes and the suffix", std::string(240, 'n'), true, std::string(150, 'n') + " ( 1 )"},
        {"forbidden characters", "a:b*c?", false, "a_b_c_"},
        {"a line break", "Mai\nson", true, "Mai_son imported"},
        {"one dot", ".", false, "_"},
        {"two dots", "..", false, "__"},
        {"a plain name", "Maison", false, "Maison"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Written under a short name: the writer's temporary of a 245-byte name is too long.
        const std::string written = outsidePackage("short.vmra", project_test::minimalMeta("Elsewhere"));
        ASSERT_FALSE(written.empty());
        const std::string source = outside(c.fileName + ".vmra");
        // From here the file name and the stored name differ. "Elsewhere" appears in no expected
        // result: the name comes from the file.
        std::filesystem::rename(written, source);
        const int index = world.manager.importCompressedProject(source, c.suffix);
        ASSERT_GE(index, 0);
        EXPECT_EQ(imported(index)->name.get(), c.name);
        EXPECT_EQ(pathOf(index), world.at(c.name + ".vmra"));
        // The meta data inside the copy must carry the repaired name too, or the record and its
        // package would disagree.
        EXPECT_EQ(project_test::storedMeta(pathOf(index)).name(), c.name);
        std::filesystem::remove(source);
    }
}

TEST_F(ProjectManagerImport, WhatCannotBeCopiedIsNotImported) {
    const struct {
        const char* label;
        std::optional<std::string> bytes; // none: no file; "/": a folder; "/dev/zero": a link to it
        const char* firstError;           // the previous-generation test's line, before the path
    } cases[] = {
        {"missing", std::nullopt, "Error Application::isV2Project open error '"},
        {"a folder", "/", "Error Application::isV2Project open error '"},
        {"one byte", "P", "Error Application::isV2Project read error fileContent.size() = 1  fileName = '"},
        {"a link to an endless device", "/dev/zero", "Error Application::isV2Project open error '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = std::string(c.label) + ".vmra";
        const std::string path = outside(name);
        // The two special values are tested before plain bytes; without a value no branch applies
        // and nothing is made at the path. The link stands for a source that can be read without
        // end, which a plain copy would never finish.
        if (c.bytes && *c.bytes == "/")
            std::filesystem::create_directories(path);
        else if (c.bytes && *c.bytes == "/dev/zero")
            std::filesystem::create_symlink("/dev/zero", path);
        else if (c.bytes)
            writeOutside(name, *c.bytes);
        forget();
        platform::ScopedLogCapture log;
        EXPECT_EQ(world.manager.importCompressedProject(path, false), -1);
        const std::vector<std::string> errors = errorTexts(log);
        // The closing quote and the space after it are part of the logged line; without the space
        // the search would find nothing.
        const auto first = std::find(errors.begin(), errors.end(), c.firstError + path + "' ");
        EXPECT_NE(first, errors.end());
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), "Application::importCompressedProject Failed to copy '" + path + "' to '" +
                                     world.at(name) + "'");
        // The line of the previous-generation test must come before the copy failure, which is the
        // last one. If it was not found, `first` is the end and this fails as well.
        EXPECT_LT(first - errors.begin(), static_cast<long>(errors.size()) - 1);
        EXPECT_TRUE(rootEntries().empty());
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(world.manager.getProjects().empty());
    }

    // A projects root that cannot take the copy.
    const std::string source = outsidePackage("Maison.vmra", project_test::minimalMeta("Maison"));
    ASSERT_FALSE(source.empty());
    // The root has to go before a file can take its name; the source was written outside it and
    // stays readable.
    std::filesystem::remove_all(world.root());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the import starts.
    std::ofstream(world.root()) << "not a folder";
    platform::ScopedLogCapture log;
    EXPECT_EQ(world.manager.importCompressedProject(source, false), -1);
    // Exactly one line this time: the source is a proper package, so the previous-generation test
    // has nothing to report and only the copy fails.
    EXPECT_EQ(errorTexts(log),
              std::vector<std::string>{"Application::importCompressedProject Failed to copy '" + source +
                                       "' to '" + world.at("Maison.vmra") + "'"});
    EXPECT_TRUE(world.manager.getProjects().empty());
}

} // namespace
