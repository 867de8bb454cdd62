// Zip archive operations of FileHelper: reading, writing, replacing, renaming and
// removing entries, and the exact failure lines (only when logging is asked for).
#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

using platform::kLogError;
using platform::ScopedLogCapture;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Gives each test its own temporary folder and an archive path inside it. The archive does not
// exist until the first put, and the helpers check their own calls, so a test can compare what
// they return directly.
class FileHelperArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty folder path, archive_ would be "/project.vmra", at the root of the file
        // system; the fatal check stops the test before that.
        ASSERT_FALSE(temp_.path().empty());
        root_ = temp_.path();
        archive_ = root_ + "/project.vmra";
    }
    // Asks for logging, so a ScopedLogCapture that is active in the test also sees what a write
    // reports.
    bool put(const std::string& name, const std::string& bytes, bool compress = true) {
        return platform::FileHelper::writeFileInArchive(archive_, name, bytes, compress, true);
    }
    Names names() const {
        Names out;
        // A failure here is recorded but does not stop the test; the caller then gets whatever was
        // collected, usually an empty list.
        EXPECT_TRUE(platform::FileHelper::listFilesInArchive(archive_, out));
        return out;
    }
    std::string entry(const std::string& name) const {
        // Starts empty because reading appends to the string it is given.
        std::string out;
        EXPECT_TRUE(platform::FileHelper::readFileFromArchive(archive_, name, out, true)) << name;
        return out;
    }
    std::string fileBytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void setFileBytes(const std::string& path, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the next call opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    velmora_test::TempFolder temp_;
    std::string root_;
    std::string archive_;
};

TEST_F(FileHelperArchive, WriteCreatesTheArchiveAndReadAppends) {
    ScopedLogCapture log;
    ASSERT_TRUE(put("project.meta", "meta bytes"));
    // The prefix shows that a read appends and does not clear the string first.
    std::string out = "kept:";
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(archive_, "project.meta", out, true));
    EXPECT_EQ(out, "kept:meta bytes");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelperArchive, WritingAnExistingNameReplacesItInPlaceAndKeepsTheOthers) {
    ASSERT_TRUE(put("a", "first a"));
    // Stored uncompressed at first and compressed when replaced, so the replacement also changes
    // how the entry is stored.
    ASSERT_TRUE(put("b", "first b", false));
    ASSERT_TRUE(put("c", "first c"));
    ASSERT_TRUE(put("b", "second b, longer than the first"));
    // The replaced entry keeps its place between the others. The parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(names(), (Names{"a", "b", "c"}));
    EXPECT_EQ(entry("a"), "first a");
    EXPECT_EQ(entry("b"), "second b, longer than the first");
    EXPECT_EQ(entry("c"), "first c");
}

TEST_F(FileHelperArchive, LargeEntryReadsBackAcrossManyChunks) {
    std::string big(100000, '\0');
    // The bytes vary with their position (0 for the first, 221 for the second), so chunks that
    // were lost, repeated or swapped would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
    ASSERT_TRUE(put("Textures/big.bin", big));
    EXPECT_EQ(entry("Textures/big.bin"), big);
}

TEST_F(FileHelperArchive, ZeroByteEntryReadsBackAsSuccess) {
    ASSERT_TRUE(put("empty", ""));
    // Nothing is appended for an empty entry, so the text stays as it was and only the return
    // value tells success from failure.
    std::string out = "before";
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::readFileFromArchive(archive_, "empty", out, true));
    EXPECT_EQ(out, "before");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelperArchive, FileExistInArchiveIsCaseSensitive) {
    ASSERT_TRUE(put("project.meta", "m"));
    ASSERT_TRUE(put("Textures/wood.webp", "w"));
    EXPECT_TRUE(platform::FileHelper::fileExistInArchive(archive_, "project.meta"));
    EXPECT_FALSE(platform::FileHelper::fileExistInArchive(archive_, "Project.meta"));
    // The whole entry name has to match; the last part without its folder is not enough.
    EXPECT_FALSE(platform::FileHelper::fileExistInArchive(archive_, "wood.webp"));
    EXPECT_TRUE(platform::FileHelper::fileExistInArchive(archive_, "Textures/wood.webp"));
}

TEST_F(FileHelperArchive, ReadFailuresLogTheirStepOnlyWhenAsked) {
    ASSERT_TRUE(put("present", "p"));
    setFileBytes(root_ + "/notzip.vmra", "this is not an archive");
    struct Case {
        const char* what;
        std::string archive;
        std::string name;
        std::string line;
    };
    const std::string missing = root_ + "/missing.vmra";
    const std::string notZip = root_ + "/notzip.vmra";
    // The cases fail one step further each time: loading the file, opening it as a zip, and
    // finding the entry. Each line names its step.
    const Case cases[] = {
        {"missing archive", missing, "x",
         " FileHelper::readFileFromArchive - loadFile failed - Cant open file 'x' inside archive '" +
             missing + "'"},
        {"not a zip", notZip, "x",
         " FileHelper::readFileFromArchive - zip_open_from_source failed - Cant open file 'x' inside archive "
         "'" +
             notZip + "'"},
        {"missing entry", archive_, "absent",
         " FileHelper::readFileFromArchive - zip_stat failed - Cant open file 'absent' inside archive '" +
             archive_ + "'"},
    };
    for (const Case& c : cases) {
        // The result and the untouched output must be the same with and without logging; only the
        // captured lines differ.
        for (bool logIt : {true, false}) {
            ScopedLogCapture log;
            std::string out = "unchanged";
            EXPECT_FALSE(platform::FileHelper::readFileFromArchive(c.archive, c.name, out, logIt)) << c.what;
            EXPECT_EQ(out, "unchanged") << c.what;
            if (logIt) {
                // Fatal, because the next lines read the first entry of the log.
                ASSERT_EQ(log.entries.size(), 1u) << c.what;
                EXPECT_EQ(log.entries[0].level, kLogError);
                EXPECT_EQ(log.entries[0].text, c.line) << c.what;
            } else {
                EXPECT_TRUE(log.entries.empty()) << c.what;
            }
        }
    }
}

// An entry whose recorded size is larger than its data: the read comes up short of the
// size (as an error or as an early end). That must end as a failure, not loop for ever
// or hand back part of the entry.
TEST_F(FileHelperArchive, EntryShorterThanItsRecordedSizeFailsTheRead) {
    // Stored uncompressed, so the data in the archive is exactly the 100 bytes and the recorded
    // size can be changed without touching a compressed stream.
    ASSERT_TRUE(put("short", std::string(100, 's'), false));
    std::string bytes = fileBytes(archive_);
    // Uncompressed size: offset 22 of the local header, 24 of the central directory entry.
    auto patchSize = [&bytes](const std::string& signature, size_t offset) {
        // Finds the first match, which is enough because the archive has one entry. The fatal
        // check leaves only this lambda, not the test.
        const size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        // The size is little-endian, so 100 is stored as the byte 100 followed by three zeros.
        // Changing the first byte alone makes it 200.
        bytes[at + offset] = static_cast<char>(200);
    };
    // Both records of the size are changed, so they agree with each other and only the data falls
    // short.
    patchSize(std::string("PK\3\4", 4), 22);
    patchSize(std::string("PK\1\2", 4), 24);
    setFileBytes(archive_, bytes);

    ScopedLogCapture log;
    std::string out = "unchanged";
    EXPECT_FALSE(platform::FileHelper::readFileFromArchive(archive_, "short", out, true));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(log.contains(
        kLogError,
        " FileHelper::readFileFromArchive - zip_fread failed - 'short' inside archive '" + archive_ + "'"));
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(FileHelperArchive, WriteThatCannotOpenTheArchiveLeavesTheFileAlone) {
    // The archive path holds plain text here, so the write finds a file that it cannot open as a
    // zip.
    setFileBytes(archive_, "notes, not an archive");
    for (bool logIt : {true, false}) {
        ScopedLogCapture log;
        EXPECT_FALSE(platform::FileHelper::writeFileInArchive(archive_, "x", std::string("y"), true, logIt));
        ASSERT_EQ(log.entries.size(), logIt ? 1u : 0u);
        if (logIt) {
            EXPECT_EQ(log.entries[0].text, "zip_open failed for '" + archive_ + "'");
        }
    }
    // Compares the full content after both attempts: a write that fails must not truncate or
    // replace what it found.
    EXPECT_EQ(fileBytes(archive_), "notes, not an archive");
}

TEST_F(FileHelperArchive, RenameFileInArchive) {
    ASSERT_TRUE(put("a", "A"));
    ASSERT_TRUE(put("b", "B"));
    {
        // The inner block ends this capture before the next one begins, so the count of three
        // further down covers only the failing calls.
        ScopedLogCapture log;
        EXPECT_TRUE(platform::FileHelper::renameFileInArchive(archive_, "a", "renamed"));
        EXPECT_TRUE(log.entries.empty());
    }
    // A rename changes the name only; the entry keeps its position and its bytes.
    EXPECT_EQ(names(), (Names{"renamed", "b"}));
    EXPECT_EQ(entry("renamed"), "A");

    ScopedLogCapture log;
    EXPECT_FALSE(platform::FileHelper::renameFileInArchive(archive_, "absent", "z"));
    EXPECT_TRUE(log.contains(kLogError,
                             "FileHelper::renameFileInArchive - zip_stat failed 'absent' inside archive '" +
                                 archive_ + "'"));
    // Renaming onto a name in use is refused, so "b" is not overwritten; the checks at the end
    // confirm its bytes.
    EXPECT_FALSE(platform::FileHelper::renameFileInArchive(archive_, "renamed", "b"));
    EXPECT_TRUE(log.contains(kLogError, "FileHelper::renameFileInArchive - zip_file_rename failed 'b' in '" +
                                            archive_ + "'/n"));
    EXPECT_FALSE(platform::FileHelper::renameFileInArchive(root_ + "/missing", "a", "b"));
    EXPECT_TRUE(log.contains(kLogError, "FileHelper::renameFileInArchive - zip_open failed for '" + root_ +
                                            "/missing'"));
    EXPECT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(names(), (Names{"renamed", "b"}));
    EXPECT_EQ(entry("b"), "B");
}

TEST_F(FileHelperArchive, RemoveFileFromArchive) {
    ASSERT_TRUE(put("a", "A"));
    ASSERT_TRUE(put("b", "B"));
    ASSERT_TRUE(platform::FileHelper::removeFileFromArchive(archive_, "a"));
    // The other entry stays in the archive when one is removed.
    EXPECT_EQ(names(), Names{"b"});

    ScopedLogCapture log;
    EXPECT_FALSE(platform::FileHelper::removeFileFromArchive(archive_, "a"));
    EXPECT_TRUE(
        log.contains(kLogError, " FileHelper::removeFileFromArchive - zip_stat failed - Cant open file 'a' "
                                "inside archive '" +
                                    archive_ + "'"));
    // The failed second removal must leave the archive unchanged.
    EXPECT_EQ(names(), Names{"b"});

    // Without entries there is no archive.
    ASSERT_TRUE(platform::FileHelper::removeFileFromArchive(archive_, "b"));
    EXPECT_FALSE(fs::exists(archive_));
}

TEST_F(FileHelperArchive, OperationsOnAMissingArchiveLogTheOpenFailure) {
    const std::string missing = root_ + "/missing.vmra";
    ScopedLogCapture log;
    Names out;
    EXPECT_FALSE(platform::FileHelper::listFilesInArchive(missing, out));
    EXPECT_FALSE(platform::FileHelper::fileExistInArchive(missing, "a"));
    EXPECT_FALSE(platform::FileHelper::removeFileFromArchive(missing, "a"));
    // These calls take no logging flag and report on their own. The lines are listed in the order
    // of the calls, since they are compared one by one.
    const std::vector<std::string> expected = {
        " FileHelper::listFilesInArchive - zip_open failed for '" + missing + "'",
        " FileHelper::fileExistInArchive - zip_open failed for '" + missing + "'",
        " FileHelper::removeFileFromArchive - zip_open failed for '" + missing + "'",
    };
    ASSERT_EQ(log.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.entries[i].text, expected[i]);
    EXPECT_FALSE(fs::exists(missing)); // none of them creates it
}

TEST_F(FileHelperArchive, WritesSeveralEntriesInOnePassReplacingThoseOfTheSameName) {
    ASSERT_TRUE(put("kept", "kept bytes"));
    ASSERT_TRUE(put("b", "old b"));
    // One new name, one already present and one with a zero byte inside. The explicit length of 3
    // is needed, as the string would otherwise end at that byte.
    const std::vector<std::pair<std::string, std::string>> entries{
        {"a", "new a"}, {"b", "new b, longer than before"}, {"zero", std::string("x\0y", 3)}};
    ScopedLogCapture log;
    ASSERT_TRUE(platform::FileHelper::writeFilesInArchive(archive_, entries, true, true));
    // "b" keeps its old place and the new names follow in the order given, after the entries
    // already there.
    EXPECT_EQ(names(), (Names{"kept", "b", "a", "zero"}));
    EXPECT_EQ(entry("kept"), "kept bytes");
    EXPECT_EQ(entry("a"), "new a");
    EXPECT_EQ(entry("b"), "new b, longer than before");
    EXPECT_EQ(entry("zero"), std::string("x\0y", 3));
    EXPECT_TRUE(log.entries.empty());

    // A file that is not an archive is left as it was.
    setFileBytes(archive_, "notes, not an archive");
    EXPECT_FALSE(platform::FileHelper::writeFilesInArchive(archive_, entries, true, false));
    EXPECT_EQ(fileBytes(archive_), "notes, not an archive");
}

} // namespace
