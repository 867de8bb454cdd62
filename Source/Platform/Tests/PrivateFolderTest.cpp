/*
 * Runs PrivateFolder::ensure() on real folders in a temporary root and judges it by its result,
 * the mode left on disk and, for most refusals, the error logged. A missing folder or one that
 * others may only read must end at 0700; links, files, relative paths and folders that others can
 * write to or own must be refused.
 */
#include "Platform/PrivateFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/LogCapture.h"
#include "PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::PrivateFolder;
using velmora_test::TempFolder;

// lstat() looks at a link itself, not at its target. The mask drops the file type and keeps the
// permission, setuid, setgid and sticky bits; a missing path leaves the zeroed struct, so the mode
// reads 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(PrivateFolder, CreatesMissingFolderForTheUserAlone) {
    TempFolder root;
    ::umask(0);
    // With the umask at 0 nothing is masked away, so the 0700 must come from ensure() itself. The
    // umask belongs to the whole process and is set again before an assertion can leave the test.
    const bool ok = PrivateFolder::ensure(root / "a/b/private");
    ::umask(022);
    ASSERT_TRUE(ok);
    EXPECT_EQ(modeOf(root / "a/b/private"), 0700u);
    EXPECT_TRUE(PrivateFolder::ensure(root / "a/b/private")); // again: accepted as it is
}

TEST(PrivateFolder, TightensReadableFolderOfTheUser) {
    TempFolder root;
    fs::create_directory(root / "shared");
    ::chmod((root / "shared").c_str(), 0755);
    EXPECT_TRUE(PrivateFolder::ensure(root / "shared"));
    EXPECT_EQ(modeOf(root / "shared"), 0700u);
}

TEST(PrivateFolder, RefusesWhatItCannotTrust) {
    TempFolder root;
    fs::create_directory(root / "target");
    // The target is an ordinary folder of the user, which leaves the link as the only ground for
    // refusal.
    fs::create_directory_symlink(root / "target", root / "link");
    fs::create_directory(root / "open");
    ::chmod((root / "open").c_str(), 0777);
    velmora_test::writeFile(root / "file", "x");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"symbolic link", root / "link"},
        {"writable by others", root / "open"},
        {"a file", root / "file"},
        {"relative", "relative/folder"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(PrivateFolder::ensure(c.path)) << c.name;
        // The capture is new in each round, so the count covers this case alone.
        EXPECT_EQ(capture.at(platform::kLogError).size(), 1u) << c.name;
    }
    EXPECT_EQ(modeOf(root / "open"), 0777u); // refused, not repaired
}

TEST(PrivateFolder, RefusesFolderOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    TempFolder root;
    fs::create_directory(root / "theirs");
    ::chmod((root / "theirs").c_str(), 0700);
    // The mode is already 0700, so only the owner can cause the refusal.
    ASSERT_EQ(::chown((root / "theirs").c_str(), 65534, 65534), 0);
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(PrivateFolder::ensure(root / "theirs"));
}

} // namespace
