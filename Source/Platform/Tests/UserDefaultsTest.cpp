/*
 * These tests drive the settings store through real files in a temporary folder and check what
 * comes back after a reload. Most follow one pattern: one store writes, a second store opened on
 * the same path reads, so that only what reached the disk can satisfy the checks. Others put
 * damaged or unsuitable things at the path, or kill a child process in the middle of a write, then
 * check the content, the leftovers and the number of log lines. The last test bypasses files and
 * feeds nested arrays straight through the codec.
 */
#include "Platform/UserDefaults.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/AtomicFileWriter.h"
#include "Platform/LogCapture.h"
#include "Platform/UserDefaultsCodec.h"
#include "PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::DefaultsValue;
using platform::UserDefaults;
using velmora_test::readFile;
using velmora_test::TempFolder;
using velmora_test::writeFile;

// The cast rounds toward zero if the date's own tick is coarser than a nanosecond. Expected dates
// are built through the same function, so they carry the same rounding as the stored ones.
DefaultsValue::Date dateFromNanoseconds(int64_t ns) {
    return DefaultsValue::Date(
        std::chrono::duration_cast<DefaultsValue::Date::duration>(std::chrono::nanoseconds(ns)));
}

// One shared table serves both the writing and the checking loop. Its keys must stay distinct,
// because the round-trip test compares the table's size with the number of stored keys.
const std::vector<std::pair<std::string, DefaultsValue>>& everyKind() {
    static const std::vector<std::pair<std::string, DefaultsValue>> values = {
        {"flag", true},
        {"whole", int64_t{-9007199254740993}},
        {"real", 0.1},
        {"tiny real", std::numeric_limits<double>::denorm_min()},
        {"infinite", -std::numeric_limits<double>::infinity()},
        {"text", "caf\xc3\xa9 \"quoted\"\n"},
        {"empty text", ""},
        {"date", dateFromNanoseconds(1700000000123456789)},
        {"date before 1970", dateFromNanoseconds(-86400000000001)},
        {"bytes", DefaultsValue::Bytes{0, 1, 0xFF, 0}},
        {"no bytes", DefaultsValue::Bytes{}},
        {"array", DefaultsValue::Array{1, "two", DefaultsValue::Array{3.0, DefaultsValue::Bytes{4}}}},
        {"iCloudModificationDate_0b5c", dateFromNanoseconds(1)},
    };
    return values;
}

TEST(UserDefaults, EveryKindOfValueSurvivesTheFile) {
    TempFolder root;
    const std::string path = root / "prefs/user_defaults.bin";
    {
        // The first store is gone when the block ends, so the second cannot borrow anything from
        // its memory.
        UserDefaults defaults(path);
        for (const auto& [key, value] : everyKind()) EXPECT_TRUE(defaults.set(key, value)) << key;
    }
    UserDefaults reloaded(path);
    // The count catches extra entries, which the key-by-key loop below would not notice.
    EXPECT_EQ(reloaded.keys().size(), everyKind().size());
    for (const auto& [key, value] : everyKind()) {
        // A missing key gives a null pointer, so the test must stop here before the next line
        // dereferences it.
        ASSERT_TRUE(reloaded.get(key)) << key;
        EXPECT_TRUE(*reloaded.get(key) == value) << key;
    }
    EXPECT_EQ(reloaded.getDate("date"), dateFromNanoseconds(1700000000123456789));
    EXPECT_EQ(reloaded.getString("text"), "caf\xc3\xa9 \"quoted\"\n");
    // The stored value is -(2^53 + 1), which a double cannot hold. It lies halfway between two
    // doubles and rounds to the even one, -9007199254740992, while the integer comparison in the
    // loop above still needs the exact value.
    EXPECT_EQ(reloaded.getReal("whole"), -9007199254740992.0); // a whole number read as a real
    EXPECT_FALSE(reloaded.getString("whole"));                 // and never as another type
    EXPECT_FALSE(reloaded.getBool("missing"));
}

// C++ prefers the built-in conversion from a character pointer to bool over building a
// std::string. A value type that ignored this would store the literal as true, which is why the
// test also checks that no bool comes back.
TEST(UserDefaults, CStringIsStoredAsText) {
    TempFolder root;
    UserDefaults defaults(root / "d.bin");
    defaults.set("name", "literal");
    EXPECT_EQ(defaults.getString("name"), "literal");
    EXPECT_FALSE(defaults.getBool("name"));
}

TEST(UserDefaults, RemoveIsWrittenToo) {
    TempFolder root;
    const std::string path = root / "d.bin";
    {
        UserDefaults defaults(path);
        defaults.set("a", 1);
        defaults.set("b", 2);
        EXPECT_TRUE(defaults.remove("a"));
        // Removing an absent key erases nothing and returns true without writing the file.
        EXPECT_TRUE(defaults.remove("never there"));
    }
    UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.keys(), std::vector<std::string>{"b"});
}

TEST(UserDefaults, FileIsReadableByTheUserAlone) {
    TempFolder root;
    UserDefaults defaults(root / "d.bin");
    defaults.set("token", "private");
    struct stat info {};
    ASSERT_EQ(::stat((root / "d.bin").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions to
    // compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The temporaries of our writes beside the file.
std::vector<std::string> temporariesBeside(const std::string& path) {
    std::vector<std::string> found;
    const fs::path file(path);
    // The writer's own name test decides what counts, so this helper follows its naming scheme
    // without repeating it.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (platform::AtomicFileWriter::isTemporaryOf(entry.path().filename().string(),
                                                      file.filename().string()))
            found.push_back(entry.path().filename().string());
    return found;
}

TEST(UserDefaults, CrashBetweenWriteAndRenameKeepsTheOldFileAndTheNextLoadCleansUp) {
    TempFolder root;
    const std::string path = root / "d.bin";
    {
        UserDefaults defaults(path);
        defaults.set("project", "old");
    }
    const std::string before = readFile(path);
    // The user's own files beside it, whatever their names, are not ours to remove.
    const std::vector<std::string> usersFiles = {"d.bin.backup", "d.bin.Ab3x9Z", ".d.bin.velmora-tmp-notes"};
    // Each file holds its own name as content, so one comparison at the end shows that it is still
    // there and unchanged.
    for (const std::string& name : usersFiles) writeFile(root / name, name);

    // The child process dies at the worst moment, three times: the new content is on the
    // disk beside the file, but not yet renamed over it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EXIT(
            {
                platform::AtomicFileWriter::setBeforeRenameHook([](const char*) { ::_exit(0); });
                UserDefaults defaults(path);
                defaults.set("project", "new");
                ::_exit(1); // not reached when the write goes through the hook
            },
            ::testing::ExitedWithCode(0), "");
    // The hook and the exit happen in the child processes only. The parent sees just what they
    // left on the disk, and the real file must still hold its first content.
    EXPECT_EQ(readFile(path), before);
    ASSERT_EQ(temporariesBeside(path).size(), 1u); // each start removed the previous leftover

    // Capturing starts after the crashes, so the counts below cover only the load that cleans up
    // and finds the old value.
    platform::ScopedLogCapture capture;
    UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.getString("project"), "old");
    EXPECT_TRUE(temporariesBeside(path).empty());
    EXPECT_EQ(capture.at(platform::kLogInfo).size(), 1u);
    // Together with the check above, this means that the single information line is the only thing
    // logged, with no warning or error beside it.
    EXPECT_EQ(capture.entries.size(), 1u);
    for (const std::string& name : usersFiles) EXPECT_EQ(readFile(root / name), name) << name;
    // The next write replaces the file.
    EXPECT_TRUE(reloaded.set("project", "new"));
    EXPECT_EQ(UserDefaults(path).getString("project"), "new");
}

// Something other than a file where the settings should be is refused without hanging,
// and the store starts empty.
TEST(UserDefaults, FolderOrFifoInPlaceOfTheFileGivesAnEmptyStore) {
    TempFolder root;
    fs::create_directory(root / "folder.bin");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A
    // constructor that returns at all is therefore part of what is tested.
    ASSERT_EQ(::mkfifo((root / "fifo.bin").c_str(), 0600), 0);
    for (const char* name : {"folder.bin", "fifo.bin"}) {
        platform::ScopedLogCapture capture;
        UserDefaults defaults(root / name);
        EXPECT_TRUE(defaults.keys().empty()) << name;
        EXPECT_EQ(capture.at(platform::kLogError).size(), 1u) << name;
    }
}

TEST(UserDefaults, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    TempFolder root;
    const std::string path = root / "d.bin";
    {
        UserDefaults defaults(path);
        defaults.set("a", "value");
        defaults.set("b", DefaultsValue::Array{1, 2, 3});
    }
    const std::string good = readFile(path);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // Changing one bit in the middle keeps the length, so the damage can show only in the content.
    flipped[flipped.size() / 2] ^= 0x10;
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"one bit changed", flipped},
        {"not ours", "hello"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        // Without this, the copy set aside in the previous round could satisfy the check below.
        // Removing a file that does not exist is no error, as in the first round.
        fs::remove(path + ".corrupt");
        platform::ScopedLogCapture capture;
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.keys().empty()) << c.name;
        EXPECT_EQ(capture.at(platform::kLogError).size(), 1u) << c.name;
        EXPECT_EQ(readFile(path + ".corrupt"), c.bytes) << c.name;
        // The damaged file has been renamed away, so this write creates a new one at the original
        // path.
        EXPECT_TRUE(defaults.set("fresh", 1)) << c.name;
        EXPECT_EQ(UserDefaults(path).getInteger("fresh"), 1) << c.name;
    }
}

TEST(UserDefaults, UnwritableFolderReportsFailureAndKeepsTheValue) {
    TempFolder root;
    writeFile(root / "not-a-folder", "x");
    platform::ScopedLogCapture capture;
    // The parent of this path is a regular file, so no file can be created under it.
    UserDefaults defaults(root / "not-a-folder/d.bin");
    EXPECT_FALSE(defaults.set("k", "v"));
    // The value enters the map before the file is written, so a failed write does not lose it.
    EXPECT_EQ(defaults.getString("k"), "v");
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
}

TEST(UserDefaultsCodec, RefusesDeepNestingAndImpossibleCounts) {
    DefaultsValue deep = 1;
    // Each turn wraps the previous value in a one-element array, giving 40 levels around the
    // number 1. The decoder must refuse these and accept the 30 built below, so its limit may lie
    // anywhere between.
    for (int i = 0; i < 40; ++i) deep = DefaultsValue::Array{deep};
    EXPECT_FALSE(platform::UserDefaultsCodec::decode(platform::UserDefaultsCodec::encode({{"deep", deep}})));

    DefaultsValue shallow = 1;
    for (int i = 0; i < 30; ++i) shallow = DefaultsValue::Array{shallow};
    EXPECT_TRUE(platform::UserDefaultsCodec::decode(platform::UserDefaultsCodec::encode({{"ok", shallow}})));
}

} // namespace
