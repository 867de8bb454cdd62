// Files, folders and listings of FileHelper, and InputFileStream, on a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/FileHelper.h"
#include "Platform/InputFileStream.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

using platform::kLogError;
using platform::ScopedLogCapture;
namespace fs = std::filesystem;

namespace {

// Checks the file helpers by their return value, by what is left on disk and by what they log.
// Each test gets its own folder from the fixture, builds its starting state there mostly with the
// standard library and the fixture's helpers, and then calls the static functions under test. A
// log capture spans the calls, so silence can be asserted as well as an exact message. The fixture
// has the same name as the class it tests, so calls into that class need the platform:: prefix.
// The last two tests drive a stream object through open, read, size and close instead.
constexpr int kFolders = platform::FileHelper::kEntryFolders;
constexpr int kFiles = platform::FileHelper::kEntryFiles;

// The suite's fixture: a scratch folder removed after each test.
class FileHelper : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running. With an empty root, at() would
        // build paths directly under "/", and the tests delete trees.
        ASSERT_FALSE(temp_.path().empty());
        root_ = temp_.path();
    }
    std::string at(const std::string& relative) const { return root_ + "/" + relative; }
    // Missing parents are created and an existing file is replaced. The temporary stream is
    // flushed and closed at the end of its statement, so the bytes are on disk when the code under
    // test runs.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(at(relative)).parent_path());
        std::ofstream(at(relative), std::ios::binary) << text;
    }
    // A missing file reads as "", just like an empty one, so tests that expect a file to be gone
    // ask fs::exists instead.
    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Directory iteration has no defined order, so listings are sorted before they are compared.
    // Duplicates are kept and would still fail the comparison.
    static std::vector<std::string> sorted(const std::list<std::string>& names) {
        std::vector<std::string> out(names.begin(), names.end());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The only error line logged, or "" when there is none (and a failure if there are more).
    static std::string onlyError(const ScopedLogCapture& log) {
        const auto errors = log.at(kLogError);
        // Not fatal: with several errors the test is marked failed, but the first text is still
        // returned for the caller's own check. The whole capture is counted, so a test that
        // expects a second error has to clear the entries or open a new capture first.
        EXPECT_LE(errors.size(), 1u);
        return errors.empty() ? "" : errors.front().text;
    }

    velmora_test::TempFolder temp_;
    std::string root_;
};

TEST_F(FileHelper, MkPathCreatesParentsAndReportsOnlyNewFolders) {
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::mkPath(at("a/b/c")));
    EXPECT_TRUE(fs::is_directory(at("a/b/c")));
    // False has two meanings: here the folder already exists and nothing is logged, while the
    // failure below also leaves an error line.
    EXPECT_FALSE(platform::FileHelper::mkPath(at("a/b/c")));
    EXPECT_TRUE(log.entries.empty());

    write("file", "x");
    EXPECT_FALSE(platform::FileHelper::mkPath(at("file/sub")));
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // rest of the message comes from the system and is not pinned down.
    EXPECT_EQ(onlyError(log).rfind("mkPath exception : ", 0), 0u);
}

TEST_F(FileHelper, DeletingAMissingPathSucceedsSilently) {
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::deleteFile(at("missing")));
    EXPECT_TRUE(platform::FileHelper::deletePath(at("missing/deeper")));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelper, DeleteFileRemovesOneEntryAndDeletePathATree) {
    write("tree/a/b.txt", "b");
    write("single.txt", "s");
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::deleteFile(at("single.txt")));
    EXPECT_FALSE(fs::exists(at("single.txt")));

    // The folder is not empty, so removing it as a single entry fails, and the file two levels
    // down must still be there afterwards.
    EXPECT_FALSE(platform::FileHelper::deleteFile(at("tree")));
    EXPECT_EQ(onlyError(log).rfind("deleteFile exception : ", 0), 0u);
    EXPECT_TRUE(fs::exists(at("tree/a/b.txt")));

    EXPECT_TRUE(platform::FileHelper::deletePath(at("tree")));
    EXPECT_FALSE(fs::exists(at("tree")));
}

TEST_F(FileHelper, DeletePathRefusesAPathThatNamesAnotherFolderThanItsLastPart) {
    // A name joined unchecked ("." or "..") must not take the folder it stands for.
    write("kept/inside/file.txt", "x");
    write("kept/other.txt", "y");
    // Each of these resolves to a folder other than a named last part: "kept/inside/.." is "kept"
    // itself, and "kept/inside/." is "inside". The variants with trailing slashes make sure that
    // the slashes don't hide the dots.
    for (const std::string& path :
         {at("kept/inside/.."), at("kept/inside/../"), at("kept/inside/."), at("kept/inside/.//")}) {
        SCOPED_TRACE(path);
        ScopedLogCapture log;
        EXPECT_FALSE(platform::FileHelper::deletePath(path));
        EXPECT_TRUE(log.contains(kLogError, "deletePath refused : \"" + path +
                                                "\" does not name a file or folder of its own"));
        EXPECT_EQ(read("kept/inside/file.txt"), "x");
        EXPECT_EQ(read("kept/other.txt"), "y");
    }
    // Near misses: names that only begin with dots, and a ".." inside the path, are removed.
    write("kept/..x/a", "a");
    write("kept/.../b", "b");
    // Only the last component decides: "kept/inside/../other.txt" ends in a real name and is
    // removed. It has to come after the refusals above, which still read other.txt.
    for (const std::string& path : {at("kept/..x"), at("kept/..."), at("kept/inside/../other.txt")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(platform::FileHelper::deletePath(path));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(read("kept/inside/file.txt"), "x");
}

TEST_F(FileHelper, CopyFileCreatesParentsButNeverOverwrites) {
    write("source.txt", "new");
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::copyFile(at("source.txt"), at("deep/er/copy.txt")));
    EXPECT_EQ(read("deep/er/copy.txt"), "new");
    EXPECT_TRUE(log.entries.empty());

    write("target.txt", "old");
    EXPECT_FALSE(platform::FileHelper::copyFile(at("source.txt"), at("target.txt")));
    EXPECT_EQ(onlyError(log).rfind("copyFile exception : ", 0), 0u);
    EXPECT_EQ(read("target.txt"), "old");
}

TEST_F(FileHelper, RenameOntoAnExistingFileIsRefusedAndLosesNothing) {
    write("from.txt", "from");
    write("to.txt", "to");
    ScopedLogCapture log;
    EXPECT_FALSE(platform::FileHelper::rename(at("from.txt"), at("to.txt")));
    EXPECT_EQ(onlyError(log), "Path \"" + at("to.txt") + "\" exists, can't rename");
    EXPECT_EQ(read("from.txt"), "from");
    EXPECT_EQ(read("to.txt"), "to");
}

TEST_F(FileHelper, RenameOfAMissingSourceLogsBothLines) {
    ScopedLogCapture log;
    // The missing source is logged but does not end the call; the rename is still attempted and
    // adds the second line.
    EXPECT_FALSE(platform::FileHelper::rename(at("missing"), at("target")));
    const auto errors = log.at(kLogError);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text, "Path \"" + at("missing") + "\" doesn't exists before rename");
    EXPECT_EQ(errors[1].text.rfind("rename exception : ", 0), 0u);
}

TEST_F(FileHelper, RenameAndMoveFile) {
    write("a.txt", "a");
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::rename(at("a.txt"), at("b.txt")));
    EXPECT_EQ(read("b.txt"), "a");
    // rename creates no parents; moveFile does.
    EXPECT_FALSE(platform::FileHelper::rename(at("b.txt"), at("new/c.txt")));
    EXPECT_TRUE(platform::FileHelper::moveFile(at("b.txt"), at("new/c.txt")));
    EXPECT_EQ(read("new/c.txt"), "a");
    EXPECT_FALSE(fs::exists(at("b.txt")));
}

TEST_F(FileHelper, CopyDirectoryCopiesTheTree) {
    write("src/top.txt", "top");
    // The explicit length is needed because the text starts with a zero byte; built from the bare
    // literal, the string would be empty and the copy would prove nothing about binary content.
    write("src/sub/deep.bin", std::string("\0\1\2", 3));
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::copyDirectory(at("src"), at("dst")));
    EXPECT_EQ(read("dst/top.txt"), "top");
    EXPECT_EQ(read("dst/sub/deep.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelper, CopyDirectoryReportsAFailedStepAsFailure) {
    write("src/a.txt", "new");
    write("dst/a.txt", "old");
    {
        ScopedLogCapture log;
        EXPECT_FALSE(platform::FileHelper::copyDirectory(at("src"), at("dst")));
        EXPECT_TRUE(log.contains(kLogError, at("dst") + " already exists"));
        EXPECT_TRUE(log.contains(kLogError, at("dst") + "/a.txt already exists"));
        // An existing destination does not stop the copy at its first error: the folder, the file
        // in it and the copy itself each add a line.
        EXPECT_EQ(log.at(kLogError).size(), 3u); // the two above and the copy's own failure
        EXPECT_EQ(read("dst/a.txt"), "old");
    }
    {
        // A new capture starts from zero, so the three errors of the block above don't count
        // against onlyError.
        ScopedLogCapture log;
        EXPECT_FALSE(platform::FileHelper::copyDirectory(at("missing"), at("elsewhere")));
        EXPECT_EQ(onlyError(log), at("elsewhere") + " not dir or file");
    }
}

TEST_F(FileHelper, StatusThatCannotBeReadIsLoggedNotThrown) {
    // The target is relative to the link's own folder, so the link points to itself.
    fs::create_symlink("loop", at("loop")); // resolving it fails with a loop error, not "missing"
    ScopedLogCapture log;
    EXPECT_FALSE(platform::FileHelper::isDirectory(at("loop")));
    EXPECT_EQ(onlyError(log).rfind("isDirectory exception : ", 0), 0u);
    // Without this, the error from isDirectory would be counted together with the one from exists.
    log.entries.clear();
    EXPECT_FALSE(platform::FileHelper::exists(at("loop")));
    EXPECT_EQ(onlyError(log).rfind("exists exception : ", 0), 0u);

    log.entries.clear();
    write("file", "x");
    EXPECT_TRUE(platform::FileHelper::isDirectory(root_));
    EXPECT_FALSE(platform::FileHelper::isDirectory(at("file")));
    EXPECT_FALSE(platform::FileHelper::isDirectory(at("missing")));
    EXPECT_TRUE(platform::FileHelper::exists(at("file")));
    EXPECT_FALSE(platform::FileHelper::exists(at("missing")));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelper, LoadFileRefusesMissingEmptyAndFolderPathsQuietly) {
    write("empty", "");
    fs::create_directory(at("folder"));
    ScopedLogCapture log;
    for (const char* name : {"missing", "empty", "folder"}) {
        // The marker shows that a refused load leaves the caller's string alone instead of
        // clearing it.
        std::string out = "untouched";
        EXPECT_FALSE(platform::FileHelper::loadFile(at(name), out)) << name;
        EXPECT_EQ(out, "untouched") << name;
    }
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelper, SaveFileAndLoadFileRoundTripBytes) {
    // Six bytes: 'a', zero, 'b', CR, LF and 0xff. They would expose a stop at the zero byte or a
    // translation of line ends.
    const std::string bytes("a\0b\r\n\xff", 6);
    // Longer than the six bytes saved over it, so a save that failed to cut the old file short
    // would leave a tail, and the load would show it.
    write("sub/dir/file", "a much longer previous content");
    ScopedLogCapture log;
    ASSERT_TRUE(platform::FileHelper::saveFile(at("sub/dir/file"), bytes));
    // Loading has to replace this text, not append to it.
    std::string out = "replaced";
    ASSERT_TRUE(platform::FileHelper::loadFile(at("sub/dir/file"), out));
    EXPECT_EQ(out, bytes);

    ASSERT_TRUE(platform::FileHelper::saveFile(at("new/parents/v"), std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(read("new/parents/v"), "\1\2\3");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelper, SaveFileFailureIsLogged) {
    // A folder already holds the target name, so it can't be written as a file.
    fs::create_directory(at("folder"));
    ScopedLogCapture log;
    EXPECT_FALSE(platform::FileHelper::saveFile(at("folder"), std::string("x")));
    EXPECT_EQ(onlyError(log).rfind("saveFile exception : ", 0), 0u);
}

TEST_F(FileHelper, EntryListFlagsChooseFoldersFilesOrBoth) {
    write("list/f1", "1");
    write("list/f2", "2");
    write("list/d1/inner", "i");
    fs::create_directory(at("list/d2"));
    struct Case {
        int flags;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kFolders, {"d1", "d2"}},
        {kFiles, {"f1", "f2"}},
        {kFolders | kFiles, {"d1", "d2", "f1", "f2"}},
    };
    for (const Case& c : cases) {
        // Only direct children count: "inner" below d1 is in none of the expected lists.
        EXPECT_EQ(sorted(platform::FileHelper::entryList(at("list"), c.flags)), c.expected) << c.flags;
        EXPECT_EQ(sorted(platform::FileHelper::entryList(at("list///"), c.flags)), c.expected) << c.flags;
    }
}

TEST_F(FileHelper, EntryListBySuffixListsEveryMatchSorted) {
    write("img/b.png", "");
    write("img/a.png", "");
    write("img/c.jpg", "");
    fs::create_directory(at("img/d.png"));
    // Both suffixes match "a.png", so it is listed once for each, and the folder d.png is matched
    // like a file: three names times two suffixes give six entries. The result is compared
    // unsorted, so its order is part of the check.
    const std::list<std::string> expected = {"a.png", "a.png", "b.png", "b.png", "d.png", "d.png"};
    EXPECT_EQ(platform::FileHelper::entryList(at("img"), std::vector<std::string>{".png", "png"}), expected);
    EXPECT_EQ(platform::FileHelper::entryList(at("img///"), std::vector<std::string>{".png", "png"}),
              expected);
}

TEST_F(FileHelper, EntryListRecursiveGivesPathsRelativeToTheFolder) {
    write("tree/top", "");
    write("tree/a/b/deep", "");
    // The trailing slash must not shift the relative paths: "tree/" gives "a/b/deep", with no
    // leading slash or lost letter.
    EXPECT_EQ(sorted(platform::FileHelper::entryListRecursive(at("tree/"), kFiles)),
              (std::vector<std::string>{"a/b/deep", "top"}));
    EXPECT_EQ(sorted(platform::FileHelper::entryListRecursive(at("tree"), kFolders)),
              (std::vector<std::string>{"a", "a/b"}));
}

TEST_F(FileHelper, ListingAMissingFolderIsEmptyAndSilent) {
    ScopedLogCapture log;
    EXPECT_TRUE(platform::FileHelper::entryList(at("missing"), kFiles).empty());
    EXPECT_TRUE(platform::FileHelper::entryList(at("missing"), std::vector<std::string>{""}).empty());
    EXPECT_TRUE(platform::FileHelper::entryListRecursive(at("missing"), kFiles).empty());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileHelper, RelativeToAbsolutePath) {
    EXPECT_EQ(platform::FileHelper::relativeToAbsolutePath("a/b"), (fs::current_path() / "a/b").string());
    EXPECT_EQ(platform::FileHelper::relativeToAbsolutePath("/x/y"), "/x/y");
}

TEST_F(FileHelper, InputFileStreamMeasuresWithoutMovingAndReadsFromTheStart) {
    write("data", "0123456789");
    platform::InputFileStream stream;
    EXPECT_FALSE(stream.open(at("missing"), true));
    ASSERT_TRUE(stream.open(at("data"), true));
    char head[4] = {};
    EXPECT_EQ(stream.read(head, 4), 4u);
    // The position is 4 here. Measuring must return to it, so the next read gives "4567" and moves
    // to 8, which leaves two bytes for the last one.
    EXPECT_EQ(stream.size(), 10u);
    EXPECT_EQ(stream.read(head, 4), 4u);
    EXPECT_EQ(std::string(head, 4), "4567"); // size() kept the position
    EXPECT_EQ(stream.read(head, 4), 2u);     // short read at the end
    std::string all;
    EXPECT_TRUE(stream.readAll(all)); // from the start, even after reaching the end
    EXPECT_EQ(all, "0123456789");
    EXPECT_TRUE(stream.close());

    write("other", "xyz");
    ASSERT_TRUE(stream.open(at("other"), false)); // the same object again
    // Larger than the file and filled with another value, so readAll has to shrink the vector to
    // three bytes as well as overwrite it.
    std::vector<uint8_t> bytes(50, 7);
    EXPECT_TRUE(stream.readAll(bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'x', 'y', 'z'}));
}

// Only regular files of a sane size open: a folder or a FIFO is refused at once (a FIFO
// would block the open until a writer came), and so is a file larger than any we read.
TEST_F(FileHelper, InputFileStreamOpensRegularFilesOfABoundedSizeOnly) {
    fs::create_directory(at("folder"));
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    {
        std::ofstream big(at("big"), std::ios::binary);
        // One byte written at offset 268435456 makes the file 268435457 bytes long, one more than
        // the limit, while the gap before it needs no data written.
        big.seekp(static_cast<std::streamoff>(platform::InputFileStream::kMaxFileSize)); // sparse
        big.put('x');
    }
    write("limit", "");
    // Exactly the limit, which must still open: the bound is inclusive.
    fs::resize_file(at("limit"), platform::InputFileStream::kMaxFileSize);
    struct Case {
        std::string name;
        std::string error; // the ERROR line, "" for none
    };
    // Refusals of something that exists are logged with their reason, while a path that doesn't
    // exist fails silently, also when its parent is missing.
    const std::vector<Case> cases = {
        {"folder", "cannot read \"" + at("folder") + "\": Is a directory"},
        {"fifo", "cannot read \"" + at("fifo") + "\": not a regular file"},
        {"big",
         "cannot read \"" + at("big") + "\": 268435457 bytes, more than the 268435456 a file may have"},
        {"missing", ""},
        {"missing/below", ""},
    };
    alarm(10); // a blocked open ends the run instead of hanging it
    for (const Case& c : cases) {
        ScopedLogCapture log;
        platform::InputFileStream stream;
        EXPECT_FALSE(stream.open(at(c.name), true)) << c.name;
        EXPECT_EQ(onlyError(log), c.error) << c.name;
        // A stream that failed to open stays usable: it reports size 0, and readAll returns false
        // and empties the output, unlike loadFile, which leaves it untouched.
        EXPECT_EQ(stream.size(), 0u) << c.name;
        std::string out = "x";
        EXPECT_FALSE(stream.readAll(out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    // Cancels the pending alarm; otherwise its signal could end the process during a later test.
    alarm(0);
    platform::InputFileStream stream;
    ASSERT_TRUE(stream.open(at("limit"), true));
    EXPECT_EQ(stream.size(), platform::InputFileStream::kMaxFileSize);
}

} // namespace
