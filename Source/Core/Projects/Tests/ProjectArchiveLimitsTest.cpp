// Packages from elsewhere are checked against the archive limits before their meta data
// is read: one built to inflate into gigabytes is refused at once, with one line naming the
// package and the limit, and costs no memory; a large real house passes.

#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/CraftedArchive.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using core::Project;
using velmora_test::CraftedEntry;

// Checks from both sides that loading a package's meta data enforces the archive limits. Crafted
// archives that each break one limit must fail with a single error and hardly any memory, although
// their meta data is valid. A package holding a large generated house must pass the limit check
// and then load normally, which keeps the limits from being drawn too tight.
constexpr std::uint32_t kMiB = 1024 * 1024;

TEST(Project, APackageOverAnArchiveLimitIsRefusedBeforeItsMetaDataIsRead) {
    velmora_test::TempFolder folder;
    const CraftedEntry meta{"project.meta", project_test::minimalMeta("Bomb").SerializeAsString(), {}, {}};
    std::vector<CraftedEntry> crowd{meta};
    // Together with the meta data entry this makes 10001 + 1 = 10002 entries.
    for (int i = 0; i < 10001; ++i) crowd.push_back({"Textures/t" + std::to_string(i), "", {}, {}});
    // Each row breaks one limit and keeps clear of the others, so the text in mentions shows which
    // one refused it. The entry of 256 MiB and one byte inflates only 64 times from 4 MiB; the
    // five of 250 MiB inflate 125 times each but add up to 1250 MiB; 200 MiB from 64 KiB is 3200
    // times.
    const struct {
        const char* name;
        std::vector<CraftedEntry> entries;
        const char* mentions;
    } cases[] = {
        {"entries", crowd, "10002 entries"},
        {"entry size",
         {meta, {"project.proto", "", 256 * kMiB + 1, 4 * kMiB}},
         "'project.proto' states 268435457"},
        {"total",
         {meta,
          {"a", "", 250 * kMiB, 2 * kMiB},
          {"b", "", 250 * kMiB, 2 * kMiB},
          {"c", "", 250 * kMiB, 2 * kMiB},
          {"d", "", 250 * kMiB, 2 * kMiB},
          {"e", "", 250 * kMiB, 2 * kMiB}},
         "in all"},
        {"ratio", {meta, {"project.proto", "", 200 * kMiB, 64 * 1024}}, "200 times"},
    };
    for (const auto& c : cases) {
        const std::string path = folder / (std::string(c.name) + ".vmra");
        ASSERT_TRUE(velmora_test::writeCraftedArchive(path, c.entries)) << c.name;
        const long before = velmora_test::peakResidentKilobytes();
        Project project;
        platform::ScopedLogCapture log;
        EXPECT_FALSE(project.loadMetaData(path)) << c.name;
        EXPECT_LT(velmora_test::peakResidentKilobytes() - before, 16 * 1024) << c.name;
        const auto errors = log.at(platform::kLogError);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].text.find(path), std::string::npos) << errors[0].text;
        EXPECT_NE(errors[0].text.find(c.mentions), std::string::npos) << errors[0].text;
        // The package does carry the name "Bomb", so a blank name shows that its meta data was not
        // taken over.
        EXPECT_EQ(project.name.get(), "") << c.name;
    }
}

TEST(Project, TheLargestGridHousePackagePassesTheArchiveLimits) {
    velmora_test::GridHouse house(30, 3);
    // Guards the size of the sample: 2 * 30 * 31 = 1860 walls for a 30 by 30 grid, times 3 gives
    // 5580.
    ASSERT_EQ(house.walls, 5580u);
    proto::core::SceneManager scene;
    house.architecture.save(
        scene.mutable_architecture_site_manager()->add_architecture_sites()->mutable_architecture());
    velmora_test::TempFolder folder;
    const std::string path = folder / "Grid.vmra";
    ASSERT_TRUE(project_test::writePackage(path, project_test::minimalMeta("Grid")));
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(path, Project::kSceneEntry,
                                                         scene.SerializePartialAsString(), true, true));
    EXPECT_TRUE(platform::FileHelper::checkArchiveLimits(path).withinLimits())
        << platform::FileHelper::checkArchiveLimits(path).description;
    Project project;
    EXPECT_TRUE(project.loadMetaData(path));
    EXPECT_EQ(project.name.get(), "Grid");
}

} // namespace
