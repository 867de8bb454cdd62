// The limits of archives from elsewhere, read from the central directory: the first limit
// exceeded is named, nothing is inflated, and ordinary packages pass.
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/FileHelper.h"
#include "Platform/Tests/CraftedArchive.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using platform::FileHelper;
using Limit = platform::FileHelper::ArchiveLimit;
using velmora_test::CraftedEntry;

constexpr std::uint32_t kMiB = 1024 * 1024;

// The names are numbered from "e0" so that no two are alike and only the number of entries can
// matter.
std::vector<CraftedEntry> manyEntries(int count) {
    std::vector<CraftedEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({"e" + std::to_string(i), "x", {}, {}});
    return entries;
}

TEST(FileHelperArchiveLimits, NamesTheFirstLimitAnArchiveExceeds) {
    velmora_test::TempFolder folder;
    const CraftedEntry meta{"project.meta", "meta", {}, {}};
    // Most limits are tried at their exact value and then just past it. Entries of 256 MiB claim 2
    // MiB compressed, a ratio of 128, so the compression limit of 200 stays out of the way. Four
    // of them make 1073741824 bytes, and the fifth, of one byte, gives the 1073741825 in the
    // message. The entry of 1 MiB from one byte shows that a high ratio alone does not refuse a
    // small entry.
    const struct {
        const char* name;
        std::vector<CraftedEntry> entries;
        Limit expected;
        const char* mentions;
    } cases[] = {
        {"ordinary", {meta, {"Textures/a.webp", std::string(4096, 'w'), {}, {}}}, Limit::kNone, ""},
        {"10,000 entries", manyEntries(10000), Limit::kNone, ""},
        {"10,001 entries", manyEntries(10001), Limit::kEntryCount, "10001 entries"},
        {"an entry of 256 MiB", {{"big", "x", 256 * kMiB, 2 * kMiB}}, Limit::kNone, ""},
        {"an entry over 256 MiB", {meta, {"big", "x", 256 * kMiB + 1, 2 * kMiB}}, Limit::kEntrySize, "'big'"},
        {"1 GiB in all",
         {{"a", "", 256 * kMiB, 2 * kMiB},
          {"b", "", 256 * kMiB, 2 * kMiB},
          {"c", "", 256 * kMiB, 2 * kMiB},
          {"d", "", 256 * kMiB, 2 * kMiB}},
         Limit::kNone,
         ""},
        {"over 1 GiB in all",
         {{"a", "", 256 * kMiB, 2 * kMiB},
          {"b", "", 256 * kMiB, 2 * kMiB},
          {"c", "", 256 * kMiB, 2 * kMiB},
          {"d", "", 256 * kMiB, 2 * kMiB},
          {"e", "", 1, 1}},
         Limit::kTotalSize,
         "1073741825 bytes"},
        {"200 times its compressed size", {{"dense", "", 200 * 10 * 1024, 10 * 1024}}, Limit::kNone, ""},
        {"over 200 times", {{"dense", "", 200 * 10 * 1024 + 1, 10 * 1024}}, Limit::kCompression, "'dense'"},
        {"1 MiB from one byte", {{"small", "", kMiB, 1}}, Limit::kNone, ""},
        {"not an archive", {}, Limit::kUnreadable, ""},
    };
    for (const auto& c : cases) {
        const std::string path = folder / "case.vmra";
        // An empty entry list marks the case that writes plain text in place of a zip. The same
        // path is used for each case, so the file must be replaced every time.
        if (c.entries.empty())
            std::ofstream(path, std::ios::trunc) << "no zip";
        else
            ASSERT_TRUE(velmora_test::writeCraftedArchive(path, c.entries)) << c.name;
        const FileHelper::ArchiveLimitCheck check = FileHelper::checkArchiveLimits(path);
        EXPECT_EQ(check.exceeded, c.expected) << c.name << ": " << check.description;
        // An empty `mentions` is found in any string, so cases without an expected text pass here.
        EXPECT_NE(check.description.find(c.mentions), std::string::npos)
            << c.name << ": " << check.description;
        EXPECT_EQ(check.withinLimits(), c.expected == Limit::kNone) << c.name;
    }
}

// A file that does not exist gives the same result as one that is not a zip.
TEST(FileHelperArchiveLimits, AMissingArchiveIsUnreadable) {
    velmora_test::TempFolder folder;
    EXPECT_EQ(FileHelper::checkArchiveLimits(folder / "missing.vmra").exceeded, Limit::kUnreadable);
}

TEST(FileHelperDurability, ALinkedBackupKeepsTheBytesWhenTheFileIsReplaced) {
    velmora_test::TempFolder folder;
    const std::string file = folder / "Maison.vmra";
    const std::string backup = folder / ".Maison_old";
    ASSERT_TRUE(FileHelper::saveFile(file, std::string("old")));
    // The backup may share its bytes with the file through a link, so it survives only if the file
    // is later replaced by another one and not overwritten in place.
    ASSERT_TRUE(FileHelper::linkOrCopyFile(file, backup));
    EXPECT_FALSE(FileHelper::linkOrCopyFile(file, backup)); // an existing target is refused
    ASSERT_TRUE(FileHelper::saveFile(folder / "new", std::string("new")));
    // The new content is written under another name and then moved over the file. The name now
    // leads to new bytes, while the backup still leads to the old ones.
    ASSERT_TRUE(FileHelper::moveFile(folder / "new", file));
    std::string bytes;
    ASSERT_TRUE(FileHelper::loadFile(backup, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(FileHelper::syncFile(file));
    EXPECT_TRUE(FileHelper::syncFolder(folder.path()));
    // A missing file is reported as a failure by both the sync and the link.
    EXPECT_FALSE(FileHelper::syncFile(folder / "missing"));
    EXPECT_FALSE(FileHelper::linkOrCopyFile(folder / "missing", folder / "other"));
}

} // namespace
