// The durability of whole-file writes, watched through the flush seam: the temporary file
// is flushed before it is renamed over the target and the folder after, a failed flush
// leaves the target as it was with the error kept, and FileHelper's own flushes go through
// the same seam.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

using platform::AtomicFileWriter;
using platform::kLogError;
namespace fs = std::filesystem;

namespace {

// What happened to the disk, in order: "flush file <path>", "flush folder <path>" and
// "rename <temporary path>".
std::vector<std::string> g_events;
// The errno that flushes of regular files fail with; 0 lets them pass.
int g_fileFlushError = 0;
// The same for folders.
int g_folderFlushError = 0;

std::string pathOf(int fd) {
    char link[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
    return n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string("?");
}

int recordingSync(int fd) {
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    g_events.push_back(std::string(folder ? "flush folder " : "flush file ") + pathOf(fd));
    const int error = folder ? g_folderFlushError : g_fileFlushError;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return ::fsync(fd);
}

// Records every flush and rename while it lives, and makes flushes fail on demand.
class DiskWatch {
public:
    DiskWatch() {
        g_events.clear();
        g_fileFlushError = 0;
        g_folderFlushError = 0;
        AtomicFileWriter::setSyncFunction(recordingSync);
        AtomicFileWriter::setBeforeRenameHook(
            [](const char* temporary) { g_events.push_back(std::string("rename ") + temporary); });
    }
    ~DiskWatch() {
        AtomicFileWriter::setSyncFunction(nullptr);
        AtomicFileWriter::setBeforeRenameHook(nullptr);
    }
    DiskWatch(const DiskWatch&) = delete;
    DiskWatch& operator=(const DiskWatch&) = delete;
};

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class AtomicFileWriterFlush : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        // The seam sees the paths the kernel gives, with every link resolved.
        folder_ = fs::canonical(temp_.path()).string();
        target_ = folder_ + "/notes.txt";
    }

    velmora_test::TempFolder temp_;
    std::string folder_;
    std::string target_;
};

} // namespace

TEST_F(AtomicFileWriterFlush, TheFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
    DiskWatch watch;
    ASSERT_TRUE(AtomicFileWriter::write(target_, "new content"));
    EXPECT_EQ(read(target_), "new content");
    ASSERT_EQ(g_events.size(), 3u);
    const std::string temporary = g_events[1].substr(std::strlen("rename "));
    EXPECT_EQ(g_events[0], "flush file " + temporary);
    EXPECT_EQ(g_events[1], "rename " + temporary);
    EXPECT_EQ(g_events[2], "flush folder " + folder_);
    EXPECT_TRUE(AtomicFileWriter::isTemporaryOf(fs::path(temporary).filename().string(), "notes.txt"))
        << temporary;
}

TEST_F(AtomicFileWriterFlush, AFailedFileFlushLeavesTheTargetAsItWasAndKeepsTheError) {
    struct Case {
        const char* name;
        const char* previous; // null: no target yet
        int error;
    };
    const Case cases[] = {
        {"over a file, disk failure", "old content", EIO},
        {"over a file, disk full", "old content", ENOSPC},
        {"no file yet", nullptr, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target_);
        if (c.previous != nullptr) std::ofstream(target_, std::ios::binary) << c.previous;

        DiskWatch watch;
        g_fileFlushError = c.error;
        AtomicFileWriter::Temporary temporary;
        ASSERT_TRUE(temporary.create(target_, 0600));
        ASSERT_TRUE(temporary.writeAll("new content"));
        const std::string temporaryPath = temporary.path();
        errno = 0;
        EXPECT_FALSE(temporary.commit());
        EXPECT_EQ(errno, c.error);
        // Flushed, failed, never renamed: the target holds what it held, no temporary is left.
        EXPECT_EQ(g_events, std::vector<std::string>{"flush file " + temporaryPath});
        if (c.previous != nullptr)
            EXPECT_EQ(read(target_), c.previous);
        else
            EXPECT_FALSE(fs::exists(target_));
        EXPECT_EQ(entries(folder_).size(), c.previous != nullptr ? 1u : 0u);
    }
}

TEST_F(AtomicFileWriterFlush, AFailedFlushMakesTheWholeWriteFailWithOneErrorLine) {
    std::ofstream(target_, std::ios::binary) << "old content";
    DiskWatch watch;
    g_fileFlushError = EIO;
    platform::ScopedLogCapture log;
    EXPECT_FALSE(AtomicFileWriter::write(target_, "new content"));
    EXPECT_EQ(read(target_), "old content");
    EXPECT_EQ(entries(folder_), std::vector<std::string>{"notes.txt"});
    const auto errors = log.at(kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "cannot write " + target_ + " (commit): " + std::strerror(EIO));
}

TEST_F(AtomicFileWriterFlush, FileHelperFlushesThroughTheSameSeam) {
    std::ofstream(target_, std::ios::binary) << "content";
    {
        DiskWatch watch;
        EXPECT_TRUE(platform::FileHelper::syncFile(target_));
        EXPECT_TRUE(platform::FileHelper::syncFolder(folder_));
        EXPECT_EQ(g_events, (std::vector<std::string>{"flush file " + target_, "flush folder " + folder_}));
    }
    struct Case {
        const char* name;
        bool folder;
        std::string expected;
    };
    const Case cases[] = {
        {"file", false, "syncFile failed for '" + target_ + "': " + std::strerror(EIO)},
        {"folder", true, "syncFolder failed for '" + folder_ + "': " + std::strerror(EIO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskWatch watch;
        g_fileFlushError = EIO;
        g_folderFlushError = EIO;
        platform::ScopedLogCapture log;
        EXPECT_FALSE(c.folder ? platform::FileHelper::syncFolder(folder_)
                              : platform::FileHelper::syncFile(target_));
        const auto errors = log.at(kLogError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, c.expected);
    }
}
