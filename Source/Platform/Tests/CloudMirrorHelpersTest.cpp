// The package digest that tells a local edit from a sync, the conflict dates' format,
// and the file step that puts a cloud copy in place.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "Platform/CloudMirrorDateFormat.h"
#include "Platform/CloudMirrorDigest.h"
#include "Platform/CloudMirrorFiles.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/CloudRecordStoreTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using platform::CloudMirrorDigest;
using platform::CloudMirrorFiles;
using platform::FileHelper;

// One archive member as a test wants it written. With compress false the bytes lie in the archive
// as they are, which is what lets a test find and damage them there.
struct Entry {
    std::string name;
    std::string bytes;
    bool compress = true;
};

// A package with the entries in the order given.
std::string makePackage(const velmora_test::TempFolder& temp, const std::string& fileName,
                        const std::vector<Entry>& entries) {
    const std::string path = temp / fileName;
    // Each call adds one more entry to the same path, so the file name must be new to the folder,
    // or the entries would join those of an earlier package. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    for (const Entry& entry : entries)
        EXPECT_TRUE(FileHelper::writeFileInArchive(path, entry.name, entry.bytes, entry.compress, false));
    return path;
}

std::string bytesOf(const std::string& path) {
    std::string bytes;
    FileHelper::loadFile(path, bytes);
    return bytes;
}

// The order matters to the tests, which pick entries by index: 1 is the large texture, 2 the
// metadata, 3 the thumbnail. A new entry belongs at the end.
const std::vector<Entry> kProject = {
    {"scene.bin", "walls and rooms"},
    {"textures/floor.webp", velmora_test::patternBytes(70000, 3)},
    {"project.meta", "House\n1\n"},
    {"project.proto.bmp", "thumbnail"},
};

TEST(CloudMirrorDigest, IgnoresTheMetadataTheThumbnailAndHowEntriesAreStored) {
    velmora_test::TempFolder temp;
    const std::string original = makePackage(temp, "original.vmra", kProject);
    // Scene and texture keep their bytes but change places and are stored instead of compressed;
    // only the metadata and the thumbnail get other content. An equal digest therefore shows that
    // none of these differences counts.
    const std::string rewritten = makePackage(temp, "rewritten.vmra",
                                              {
                                                  {"project.proto.bmp", "another thumbnail", true},
                                                  {"textures/floor.webp", kProject[1].bytes, false},
                                                  {"project.meta", "Renamed\n2\n", false},
                                                  {"scene.bin", "walls and rooms", false},
                                              });
    // Guards the test itself: if both files were identical, equal digests would prove nothing.
    ASSERT_NE(bytesOf(original), bytesOf(rewritten));
    const std::optional<std::string> digest = CloudMirrorDigest::ofPackage(original);
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->size(), 64u);
    EXPECT_EQ(CloudMirrorDigest::ofPackage(rewritten), digest);
    // The digest of a file and that of its bytes in memory have to agree, since either may be
    // compared with the other.
    EXPECT_EQ(CloudMirrorDigest::ofPackageBytes(bytesOf(rewritten)), digest);
}

TEST(CloudMirrorDigest, ChangesWithAnyOtherEntry) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    std::vector<Entry> edited = kProject, renamed = kProject, added = kProject, removed = kProject;
    // Flips one bit in the middle of the 70000-byte texture, so a digest that read just the start
    // or the end of a large entry would miss it.
    edited[1].bytes[35000] ^= 1;
    renamed[0].name = "scene2.bin";
    added.push_back({"notes.txt", ""});
    removed.erase(removed.begin() + 1);
    // Joined together, the last case reads "scene.binwalls and rooms", exactly as the reference
    // does. A digest that merely ran names and contents together would tell the other cases apart
    // and fail on this one.
    const Case cases[] = {
        {"one byte of an entry", edited},
        {"an entry renamed", renamed},
        {"an empty entry added", added},
        {"an entry removed", removed},
        // The same bytes split differently between a name and its content.
        {"name and content shifted",
         {{"scene.bi", "nwalls and rooms"}, kProject[1], kProject[2], kProject[3]}},
    };
    velmora_test::TempFolder temp;
    const std::optional<std::string> reference =
        CloudMirrorDigest::ofPackage(makePackage(temp, "ref.vmra", kProject));
    ASSERT_TRUE(reference);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own archive; with a shared name the entries of one case
        // would be added to those of the one before.
        const std::optional<std::string> digest =
            CloudMirrorDigest::ofPackage(makePackage(temp, std::to_string(n++) + ".vmra", c.entries));
        // An empty optional also differs from the reference, so without this check a package that
        // was refused would pass as one that changed.
        ASSERT_TRUE(digest);
        EXPECT_NE(digest, reference);
    }
}

TEST(CloudMirrorDigest, RefusesWhatIsNotAWholeArchive) {
    velmora_test::TempFolder temp;
    const std::string scene(4000, 'w');
    const std::string good =
        bytesOf(makePackage(temp, "good.vmra", {{"scene.bin", scene, false}, kProject[2]}));
    std::string damaged = good;
    // find() returns where the stored scene begins, and 1000 further on is still inside its 4000
    // characters. The archive's own structure stays intact and the content alone is wrong.
    damaged[damaged.find(scene) + 1000] = 'x'; // a stored entry whose CRC no longer matches
    const std::map<std::string, std::string> cases = {
        {"not an archive", "walls and rooms"},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"an entry damaged", damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string error;
        // Each broken archive is tried from memory and then from a file. The error argument can be
        // left out, as the second call does; when given, it must be filled on refusal.
        EXPECT_FALSE(CloudMirrorDigest::ofPackageBytes(c.second, &error));
        EXPECT_FALSE(error.empty());
        const std::string path = temp / "case.vmra";
        FileHelper::saveFile(path, c.second);
        EXPECT_FALSE(CloudMirrorDigest::ofPackage(path));
    }
    EXPECT_FALSE(CloudMirrorDigest::ofPackage(temp / "missing.vmra"));
}

TEST(CloudMirrorDateFormat, WritesTheShortDateAndTimeOfTheLocale) {
    // This is 22:13:20 UTC on 14 November 2023. Paris and Berlin are one hour ahead in November,
    // hence 23:13 below; the seconds are not written.
    const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    struct Case {
        const char* locale;
        const char* timeZone;
        const char* text;
    };
    // The US text has U+202F, a narrow no-break space, before PM. An ordinary space looks the same
    // and fails the comparison.
    const Case cases[] = {
        {"en_US", "UTC", "11/14/23, 10:13\u202fPM"},
        {"fr_FR", "Europe/Paris", "14/11/2023 23:13"},
        {"de_DE", "Europe/Berlin", "14.11.23, 23:13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CloudMirrorDateFormat(c.locale, c.timeZone).format(date), c.text) << c.locale;
}

TEST(CloudMirrorFiles, APlacedCopyReplacesOnlyWhenAskedAndLeavesNothingBeside) {
    struct Case {
        const char* name;
        bool targetExists;
        bool replace;
        bool placed;
    };
    const Case cases[] = {
        {"new target", false, false, true},
        {"replaced", true, true, true},
        {"existing target kept", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::TempFolder temp;
        // The test does not create the projects folder for a new target, so placeCopy has to do
        // it.
        const std::string source = temp / "cloud.vmra", target = temp / "projects/House.vmra";
        FileHelper::saveFile(source, velmora_test::patternBytes(600000, 1));
        if (c.targetExists) FileHelper::saveFile(target, std::string("local"));
        std::string why;
        EXPECT_EQ(CloudMirrorFiles::placeCopy(source, target, c.replace, {}, why), c.placed) << why;
        EXPECT_EQ(bytesOf(target), c.placed ? bytesOf(source) : "local");
        // The listing must be exactly the target, after a refusal too, so a working file made next
        // to it may not stay behind.
        EXPECT_EQ(velmora_test::folderEntries(temp / "projects"), std::vector<std::string>{"House.vmra"});
    }
}

TEST(CloudMirrorFiles, AWholeReadRefusesAFileOverItsLimit) {
    velmora_test::TempFolder temp;
    const std::string path = temp / "package.vmra";
    FileHelper::saveFile(path, std::string(1000, 'p'));
    std::string out = "untouched", why;
    // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000. The refusal comes
    // first so that the check of the untouched output means something.
    EXPECT_FALSE(CloudMirrorFiles::readWhole(path, 999, out, why));
    EXPECT_EQ(out, "untouched");
    EXPECT_NE(why.find("larger than 999 bytes"), std::string::npos);
    EXPECT_TRUE(CloudMirrorFiles::readWhole(path, 1000, out, why));
    EXPECT_EQ(out.size(), 1000u);
}

} // namespace
