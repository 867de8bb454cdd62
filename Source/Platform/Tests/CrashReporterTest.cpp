// The crash reporter's file stays under its cap: past it the file is moved aside, once,
// and the new file says so; a file that cannot be moved aside takes no more records.
#include "Platform/CrashReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JsonLines.h"
#include "TempFolder.h"

namespace {

using platform::CrashReporter;
using velmora_test::readJsonLines;
using velmora_test::TempFolder;

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::vector<std::string> texts(const std::string& path) {
    std::vector<std::string> found;
    for (const auto& record : readJsonLines(path)) found.push_back(record.get<std::string>("text", "?"));
    return found;
}

// One "log" record of about 100 bytes: its time, its kind and "record <i>" padded.
void logRecord(CrashReporter& reporter, int i) {
    reporter.log("record " + std::to_string(i) + " " + std::string(40, '.'));
}

TEST(CrashReporter, PastItsCapTheFileIsMovedAsideAndTheNewOneSaysSo) {
    constexpr std::uint64_t kCap = 2000;
    TempFolder folder;
    CrashReporter reporter(folder.path(), kCap);
    for (int i = 0; i < 100; ++i) logRecord(reporter, i);

    EXPECT_LE(sizeOf(reporter.path()), kCap);
    EXPECT_LE(sizeOf(reporter.previousPath()), kCap);
    const std::vector<std::string> current = texts(reporter.path());
    const std::vector<std::string> previous = texts(reporter.previousPath());
    ASSERT_GE(current.size(), 2u);
    ASSERT_GE(previous.size(), 2u);
    const std::string note =
        "crash reporter: this file reached 2000 bytes; the records before this one are in " +
        std::string(CrashReporter::kPreviousFileName);
    EXPECT_EQ(current.front(), note);
    EXPECT_EQ(previous.front(), note);
    // The latest records, none lost between the two files.
    EXPECT_EQ(current.back().rfind("record 99 ", 0), 0u);
    const std::size_t kept = current.size() - 1 + previous.size() - 1;
    EXPECT_EQ(previous[1].rfind("record " + std::to_string(100 - kept) + " ", 0), 0u);
    // Two files, no more.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST(CrashReporter, UpToItsCapNothingIsMoved) {
    TempFolder folder;
    CrashReporter measure(folder / "measure", 1u << 20);
    logRecord(measure, 0);
    const std::uint64_t record = sizeOf(measure.path());

    for (const int records : {1, 5}) {
        SCOPED_TRACE(records);
        TempFolder at;
        CrashReporter reporter(at.path(), records * record);
        for (int i = 0; i < records; ++i) logRecord(reporter, i);
        EXPECT_EQ(sizeOf(reporter.path()), records * record);
        EXPECT_FALSE(std::filesystem::exists(reporter.previousPath()));
        logRecord(reporter, records);
        EXPECT_TRUE(std::filesystem::exists(reporter.previousPath()));
    }
}

// A record larger than the cap still goes in, alone in its file, and the next one moves it
// aside: a file holding only the note would otherwise move again at every record.
TEST(CrashReporter, ARecordLargerThanTheCapStandsAloneInItsFile) {
    TempFolder folder;
    CrashReporter reporter(folder.path(), 500);
    reporter.log(std::string(2000, 'x'));
    EXPECT_EQ(texts(reporter.path()), std::vector<std::string>{std::string(2000, 'x')});
    logRecord(reporter, 1);
    EXPECT_EQ(texts(reporter.previousPath()), std::vector<std::string>{std::string(2000, 'x')});
    ASSERT_EQ(texts(reporter.path()).size(), 2u);
    EXPECT_EQ(texts(reporter.path())[1].rfind("record 1 ", 0), 0u);
}

TEST(CrashReporter, AFileThatCannotBeMovedAsideTakesNoMoreRecords) {
    constexpr std::uint64_t kCap = 1000;
    TempFolder folder;
    CrashReporter reporter(folder.path(), kCap);
    // A folder that is not empty cannot be replaced by a rename.
    std::filesystem::create_directories(reporter.previousPath() + "/taken");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) logRecord(reporter, i);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_LE(sizeOf(reporter.path()), kCap);
    EXPECT_EQ(texts(reporter.path()).front().rfind("record 0 ", 0), 0u);
    // Said once, not once a record.
    EXPECT_NE(said.find("later records are dropped"), std::string::npos) << said;
    EXPECT_EQ(said.find("later records are dropped"), said.rfind("later records are dropped"));
}

} // namespace
