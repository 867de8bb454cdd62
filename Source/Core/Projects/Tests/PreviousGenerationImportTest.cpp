// The previous generation's collection of projects: the key moved before it is read, every
// old project converted under its own repaired name, damaged and inflating collections
// refused, hostile names kept inside the projects root, and failures leaving nothing behind.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Core/Projects/Tests/PreviousGenerationTestSupport.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using core::PreviousGenerationImport;
using platform::DefaultsValue;
using previous_generation_test::collectionArray;
using previous_generation_test::collectionOf;
using previous_generation_test::deflated;
using previous_generation_test::ImportWorld;
using previous_generation_test::oldProject;

// Feeds old project collections to the importer and checks what it leaves in the project list, the
// user defaults, the log and the recorded events. Most tests pack old projects into a deflated
// message, store it in the defaults as an array and run a new importer over it; some call
// parseCollection directly to probe its limits. The fixture's world is the shared state: the
// importer reads the collection from it, while its facade and listener record the outcome. Those
// records pile up, so a test that runs the importer more than once clears them in between.
constexpr std::size_t kMiB = 1024 * 1024;

// Googletest builds a new fixture for each test, so projects, defaults and files do not carry
// over. SetUp puts the new-project template in place because creating a project fails without it.
class PreviousGenerationImportProjects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.writeTemplate()); }

    // Replaces whatever is stored under the collection key. A run moves that key away, so another
    // run that should find a collection needs another call.
    void storeCollection(const DefaultsValue::Array& array) {
        world.defaults().set(PreviousGenerationImport::kCollectionKey, array);
    }
    void run() {
        PreviousGenerationImport importer(world.facade, world.manager);
        importer.importV2Projects();
    }
    int told(const std::string& call) const {
        return static_cast<int>(std::count(world.listener.calls.begin(), world.listener.calls.end(), call));
    }

    ImportWorld world;
};

// The second "A" collides with the first and gets " ( 1 )" appended. The third project is built
// without a name field at all and takes the localised default name.
TEST_F(PreviousGenerationImportProjects, EveryOldProjectBecomesAProjectUnderItsOwnNameOnce) {
    const std::string data =
        deflated(collectionOf({oldProject("A"), oldProject("A"), oldProject("", false)}));
    const DefaultsValue::Array array = collectionArray(data);
    storeCollection(array);

    platform::ScopedLogCapture log;
    run();
    const std::string fallback = world.text("PROJECTS_MENU_NEW_PROJECT_DEFAULT_NAME");
    // In path order: " ( 1 )" sorts before ".vmra".
    EXPECT_EQ(world.projectNames(), (std::vector<std::string>{"A ( 1 )", "A", fallback}));
    for (core::Project* project : world.manager.getProjects()) {
        EXPECT_EQ(std::filesystem::path(project->getPath()).parent_path(), world.root());
        EXPECT_EQ(project_test::storedMeta(project->getPath()).name(), project->name.get());
    }
    EXPECT_EQ(world.facade.events, std::vector<std::string>{"Convert V2 project count=3"});
    EXPECT_TRUE(world.facade.popups.empty());
    EXPECT_TRUE(log.contains(platform::kLogInfo, "importV2Projects()"));
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Converting v2 project 'A'"));
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Converting v2 project ''"));
    EXPECT_GE(told("forceUpdateProjectList"), 2);

    // The collection is kept under the backup key, on disk too, and the key is gone.
    const platform::UserDefaults stored(world.defaults().path());
    EXPECT_FALSE(stored.contains(PreviousGenerationImport::kCollectionKey));
    EXPECT_EQ(stored.getArray(PreviousGenerationImport::kCollectionBackupKey), array);

    // A second start finds nothing to convert and says nothing.
    world.facade.events.clear();
    run();
    EXPECT_EQ(world.manager.getProjects().size(), 3u);
    EXPECT_TRUE(world.facade.events.empty());
}

TEST_F(PreviousGenerationImportProjects, WithoutTheKeyNothingHappens) {
    platform::ScopedLogCapture log;
    run();
    EXPECT_FALSE(log.contains(platform::kLogInfo, "importV2Projects()"));
    EXPECT_FALSE(world.defaults().contains(PreviousGenerationImport::kCollectionBackupKey));
    EXPECT_TRUE(world.facade.events.empty());
    EXPECT_TRUE(world.listener.calls.empty());
}

// Separates three outcomes. An array without data as its third element gives no event; data that
// cannot be parsed gives an event with count 0; a valid message without projects gives the same
// event and also tells the listener. In each case the array still moves unchanged to the backup
// key, so a bad collection is not tried again at the next start.
TEST_F(PreviousGenerationImportProjects, WhatIsNotAWholeCollectionConvertsNothing) {
    archi_pb::Project incomplete = oldProject("Incomplete");
    // The camera is a required field. collectionOf serialises with SerializePartialAsString, so
    // the gap survives into the bytes that the importer gets.
    incomplete.clear_camera_2d();
    const std::string whole = deflated(collectionOf({oldProject("A")}));
    const std::string corrupt = [&] {
        std::string bytes = whole;
        // Inverts only the deflate data. The 10-byte gzip header and the 8-byte trailer with
        // checksum and length stay intact, so the stream still looks like gzip and fails further
        // in.
        for (std::size_t i = 10; i < bytes.size() - 8; ++i) bytes[i] = static_cast<char>(~bytes[i]);
        return bytes;
    }();
    // The truncated case cuts 12 bytes: the 8-byte trailer and the last 4 bytes of deflate data.
    // In the missing-field case project "B" is complete and is still not converted, as one bad
    // project refuses the whole collection.
    const struct {
        const char* label;
        DefaultsValue::Array array;
        std::optional<std::string> event; // none: no event at all
        bool listenerTold;
    } cases[] = {
        {"an array without a third element",
         {DefaultsValue("version"), DefaultsValue(int64_t{3})},
         std::nullopt,
         false},
        {"a third element that is not data",
         {DefaultsValue("v"), DefaultsValue(1), DefaultsValue("text")},
         std::nullopt,
         false},
        {"zero projects", collectionArray(deflated(collectionOf({}))), "Convert V2 project count=0", true},
        {"a corrupt gzip stream", collectionArray(corrupt), "Convert V2 project count=0", false},
        {"a truncated gzip stream", collectionArray(whole.substr(0, whole.size() - 12)),
         "Convert V2 project count=0", false},
        {"bytes that are not compressed", collectionArray(collectionOf({oldProject("A")})),
         "Convert V2 project count=0", false},
        {"a required field missing", collectionArray(deflated(collectionOf({oldProject("B"), incomplete}))),
         "Convert V2 project count=0", false},
        {"empty data", collectionArray(""), "Convert V2 project count=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one world, so the records and the backup are cleared first; the checks
        // then see this run alone.
        world.facade.events.clear();
        world.listener.calls.clear();
        world.defaults().remove(PreviousGenerationImport::kCollectionBackupKey);
        storeCollection(c.array);
        run();
        EXPECT_FALSE(world.defaults().contains(PreviousGenerationImport::kCollectionKey));
        EXPECT_EQ(world.defaults().getArray(PreviousGenerationImport::kCollectionBackupKey), c.array);
        EXPECT_TRUE(world.manager.getProjects().empty());
        EXPECT_EQ(world.facade.events,
                  c.event ? std::vector<std::string>{*c.event} : std::vector<std::string>{});
        EXPECT_EQ(told("forceUpdateProjectList") > 0, c.listenerTold);
        EXPECT_TRUE(world.facade.popups.empty());
    }
}

TEST_F(PreviousGenerationImportProjects, BothFramingsParseAndTheLimitCountsInflatedBytes) {
    const std::string message = collectionOf({oldProject("A"), oldProject("B")});
    archi_pb::VelmoraBackup backup;
    // These are zlib window-bits values: 15 is the largest window in a zlib frame, and adding 16
    // to make 31 asks for a gzip frame.
    ASSERT_TRUE(PreviousGenerationImport::parseCollection(deflated(message, 31), backup));
    EXPECT_EQ(backup.saved_projects_collection_size(), 2);
    ASSERT_TRUE(PreviousGenerationImport::parseCollection(deflated(message, 15), backup));
    EXPECT_EQ(backup.saved_projects_collection(1).name(), "B");
    // The limit is on what the stream inflates to, not on the compressed size.
    EXPECT_TRUE(PreviousGenerationImport::parseCollection(deflated(message), backup, message.size()));
    // One byte less than the message refuses it while its exact size passes, so the limit is
    // inclusive. The backup still held two projects from the parse before, so finding none
    // afterwards proves that it was cleared.
    EXPECT_FALSE(PreviousGenerationImport::parseCollection(deflated(message), backup, message.size() - 1));
    EXPECT_EQ(backup.saved_projects_collection_size(), 0) << "a refused collection is left empty";
}

// A small stream that inflates to more than the cap: a field repeated without end. The
// parse stops at the cap, without holding what it read.
TEST_F(PreviousGenerationImportProjects, ACollectionInflatingPastTheCapConvertsNothing) {
    // Each repeat overwrites the same number field, so the parsed message stays small however long
    // the stream gets.
    const std::string pair("\x20\x01", 2); // active_project_index = 1, over and over
    std::string piece;
    while (piece.size() < kMiB) piece += pair;
    // A piece is exactly 1 MiB, so with 8 added the stream ends more than 7 MiB past the cap,
    // whatever the division rounds off.
    const std::size_t pieces = PreviousGenerationImport::kMaxCollectionBytes / kMiB + 8;
    const std::string bomb = previous_generation_test::deflatedRepeats(piece, pieces);
    ASSERT_LT(bomb.size(), 4 * kMiB);
    storeCollection(collectionArray(bomb));

    // A peak does not fall again, so the baseline is read after the stream is built; otherwise the
    // building would be charged to the run. The bound below equals 64 MiB.
    const long before = velmora_test::peakResidentKilobytes();
    run();
    const long grown = velmora_test::peakResidentKilobytes() - before;
    EXPECT_LT(grown, static_cast<long>(64 * 1024)) << "kilobytes";
    EXPECT_EQ(world.facade.events, std::vector<std::string>{"Convert V2 project count=0"});
    EXPECT_TRUE(world.manager.getProjects().empty());

    // Under the cap the same stream is whole: it is the size that refuses it.
    archi_pb::VelmoraBackup backup;
    EXPECT_TRUE(PreviousGenerationImport::parseCollection(previous_generation_test::deflatedRepeats(piece, 4),
                                                          backup));
}

// Small on the wire, huge in memory: an empty control point is two bytes of the stream
// and tens in memory, and each missing field would be named in the parse's error text.
TEST_F(PreviousGenerationImportProjects, ACollectionOfMoreElementsThanTheBudgetIsRefusedBeforeItIsBuilt) {
    archi_pb::VelmoraBackup backup;
    archi_pb::Project* project = backup.add_saved_projects_collection();
    *project = oldProject("Many");
    const std::string whole = backup.SerializeAsString();
    // Sixteen over the budget. The piece count below rounds up, so its blocks of 1024 points hold
    // more than this number.
    const std::size_t elements = PreviousGenerationImport::kMaxCollectionElements + 16;
    // The project's bytes followed, inside it, by the empty control points.
    std::string extra;
    // The explicit length of 2 keeps the zero byte, which a plain literal would lose. The first
    // byte is the tag of field 3, the second the length of its content.
    const std::string empty("\x1a\x00", 2);
    for (std::size_t i = 0; i < 1024; ++i) extra += empty;
    const std::size_t pieces = elements / 1024 + 1;
    std::string inner = project->SerializeAsString();
    // Building the points as message objects would raise the peak before the baseline is read, so
    // the framing is written as bytes: the tag of field 1, then a length.
    std::string header("\x0a", 1);
    // The length has to cover the padding too, or the points would be read as fields of the outer
    // message.
    std::uint64_t length = inner.size() + pieces * extra.size();
    // Protobuf varint: seven bits to a byte, lowest first, with the top bit set while more follow.
    // A length of 300 becomes 0xac (44 plus the top bit), then 0x02.
    while (length >= 0x80) {
        header.push_back(static_cast<char>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    header.push_back(static_cast<char>(length));
    std::string stream = header + inner;
    for (std::size_t i = 0; i < pieces; ++i) stream += extra;
    // Over the byte cap the stream would be refused for its size, and the element budget would go
    // untested.
    ASSERT_LT(stream.size(), PreviousGenerationImport::kMaxCollectionBytes);
    const std::string data = deflated(stream);
    storeCollection(collectionArray(data));

    const long before = velmora_test::peakResidentKilobytes();
    run();
    EXPECT_LT(velmora_test::peakResidentKilobytes() - before, static_cast<long>(64 * 1024)) << "kilobytes";
    EXPECT_EQ(world.facade.events, std::vector<std::string>{"Convert V2 project count=0"});
    EXPECT_TRUE(world.manager.getProjects().empty());

    // An empty project beside a whole one is refused for the fields it lacks.
    archi_pb::VelmoraBackup parsed;
    EXPECT_FALSE(
        PreviousGenerationImport::parseCollection(deflated(header.substr(0, 1) + "\x00" + whole), parsed));
    EXPECT_TRUE(PreviousGenerationImport::parseCollection(deflated(whole), parsed));
}

TEST_F(PreviousGenerationImportProjects, OldNamesStayInsideTheProjectsRoot) {
    const std::string fallback = world.text("PROJECTS_MENU_NEW_PROJECT_DEFAULT_NAME");
    // Each separator, colon or zero byte becomes one underscore, so the colon and backslash after
    // "C" leave two in a row. Dots survive beside other characters but not alone. The names of 101
    // and 400 characters both give way to the default name, and the second of them collides and
    // gets " ( 1 )".
    const struct {
        std::string old;
        std::string expected;
    } cases[] = {
        {"../../evil", ".._.._evil"},
        {"/etc/x", "_etc_x"},
        // Names made only of dots would name a folder and its parent.
        {"..", "__"},
        {".", "_"},
        {std::string("a\0b", 3), "a_b"},
        {"C:\\Users\\x", "C__Users_x"},
        {std::string(101, 'n'), fallback},
        {std::string(400, 'l'), fallback + " ( 1 )"},
    };
    std::vector<archi_pb::Project> projects;
    for (const auto& c : cases) projects.push_back(oldProject(c.old));
    storeCollection(collectionArray(deflated(collectionOf(projects))));
    run();

    std::vector<std::string> expected;
    for (const auto& c : cases) expected.push_back(c.expected);
    std::vector<std::string> names = world.projectNames();
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    for (core::Project* project : world.manager.getProjects()) {
        SCOPED_TRACE(project->name.get());
        EXPECT_EQ(std::filesystem::path(project->getPath()).parent_path(), world.root());
        EXPECT_TRUE(std::filesystem::is_regular_file(project->getPath()));
    }
    // Nothing was written beside the projects root but what belongs there.
    for (const auto& entry : std::filesystem::directory_iterator(world.folder.path()))
        EXPECT_TRUE(entry.path().filename() == "projects" ||
                    entry.path().filename() == "empty_project.vmra" ||
                    entry.path().filename() == "user_defaults.bin")
            << entry.path();
    EXPECT_EQ(world.facade.events,
              std::vector<std::string>{"Convert V2 project count=" + std::to_string(std::size(cases))});
    EXPECT_TRUE(world.facade.popups.empty());
}

// While set, every write into a package named "Broken..." loses its temporary just before
// the rename, as on a full disk.
bool sFailBrokenWrites = false;
void failBrokenWrites(const char* temporaryPath) {
    if (sFailBrokenWrites && std::string(temporaryPath).find("Broken") != std::string::npos)
        std::filesystem::remove(temporaryPath);
}

TEST_F(PreviousGenerationImportProjects, AProjectThatCannotBeConvertedIsDeletedAndNotCounted) {
    storeCollection(collectionArray(deflated(collectionOf({oldProject("Kept"), oldProject("Broken")}))));
    platform::AtomicFileWriter::setBeforeRenameHook(failBrokenWrites);
    sFailBrokenWrites = true;
    // The creation writes the package first; only the conversion's writes fail.
    struct Reset {
        // Runs however the test leaves this scope, so the hook does not stay installed and break
        // writes in later tests of the same process.
        ~Reset() {
            sFailBrokenWrites = false;
            platform::AtomicFileWriter::setBeforeRenameHook(nullptr);
        }
    } reset;
    platform::ScopedLogCapture log;
    run();
    EXPECT_EQ(world.projectNames(), std::vector<std::string>{"Kept"});
    EXPECT_FALSE(std::filesystem::exists(world.root() + "/Broken.vmra"));
    EXPECT_TRUE(log.contains(platform::kLogError, "Failed to convert v2 project 'Broken'"));
    EXPECT_EQ(world.facade.events, std::vector<std::string>{"Convert V2 project count=1"});
    EXPECT_TRUE(world.facade.cloudDeletions.empty());
}

TEST_F(PreviousGenerationImportProjects, AProjectThatCannotBeCreatedShowsOnePopUp) {
    // SetUp wrote this template; with it gone each creation fails, although the collection itself
    // still parses.
    std::filesystem::remove(world.manager.getTemplatePath());
    storeCollection(collectionArray(deflated(collectionOf({oldProject("A"), oldProject("", false)}))));
    run();
    EXPECT_TRUE(world.manager.getProjects().empty());
    ASSERT_EQ(world.facade.popups.size(), 2u) << "one per project";
    for (const auto& popup : world.facade.popups) {
        EXPECT_EQ(popup.title, world.text("TEXT_ERROR"));
        EXPECT_EQ(popup.message, world.text("PROJECTS_MENU_ERROR_CREATION_FAILED"));
    }
    // The event is logged even when nothing could be created, with the failures left out of its
    // count.
    EXPECT_EQ(world.facade.events, std::vector<std::string>{"Convert V2 project count=0"});
}

} // namespace
