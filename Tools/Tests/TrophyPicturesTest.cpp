// The trophies' pictures: every trophy of the shipped table has a pictogram and a line in
// the image folder's ignore list (its picture is drawn, never committed); the tiers by
// reward points; the pictures written under their ids, UTF-8 names included; and the
// check's list of the missing ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Platform/BuildTree.h"
#include "TrophyPictures/TrophyPictures.h"

namespace trophy_pictures_test {

namespace fs = std::filesystem;
using namespace trophypictures;

const fs::path kShippedTable = fs::path(VELMORA_DATA_DIR) / "Database" / "trophies.csv";
// "chef_dœuvre", as the table spells it.
const std::string kUtf8Id = "chef_d\xC5\x93uvre";

// Gives each test its own empty folder for the tables and pictures it writes, removed again at the
// end.
class TrophyPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of this fixture apart. The seed can be the same from run
        // to run, so a folder left by an interrupted run is removed before the new one is created.
        folder_ = fs::temp_directory_path() /
                  ("trophy_pictures_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void writeTable(const std::string& text) {
        // Binary mode keeps the line ends as given. The stream is a temporary, closed at the end
        // of the statement, so the table is complete on disk before a test reads it.
        std::ofstream(folder_ / "trophies.csv", std::ios::binary) << text;
    }

    fs::path folder_;
};

TEST_F(TrophyPicturesTest, EveryShippedTrophyHasAPictogramAndIsIgnoredByGit) {
    const std::vector<TrophyRow> rows = readTrophyTable(kShippedTable);
    // The count is fixed, so adding or removing a trophy in the shipped table means changing this
    // number.
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front().id, "laventure_commence");
    EXPECT_EQ(rows.front().rewardPoints, 10);
    std::ifstream ignore(fs::path(VELMORA_DATA_DIR) / "GUI" / "Common" / ".gitignore");
    // Whole lines are compared, so a pattern such as *.svg does not count: each trophy needs its
    // own line. If the file can't be opened the set stays empty and every row fails.
    std::set<std::string> ignored;
    for (std::string line; std::getline(ignore, line);) ignored.insert(line);
    std::set<Pictogram> used;
    for (const TrophyRow& row : rows) {
        SCOPED_TRACE(row.id);
        Pictogram pictogram;
        EXPECT_TRUE(pictogramFor(row.id, pictogram));
        used.insert(pictogram);
        EXPECT_TRUE(ignored.count(row.id + ".svg"));
    }
    // Every drawing is on some medal.
    EXPECT_EQ(used.size(), static_cast<size_t>(kPictogramCount));
}

// The cases sit on the edges of the tiers: 10 is still bronze and 11 already silver, 75 is still
// sapphire and 76 already amethyst. Points below zero fall into the lowest tier.
TEST_F(TrophyPicturesTest, TheTierFollowsTheRewardPoints) {
    struct Case {
        std::int32_t points;
        const char* tier;
    };
    for (const Case& c :
         {Case{-5, "bronze"}, Case{10, "bronze"}, Case{11, "silver"}, Case{20, "silver"}, Case{30, "gold"},
          Case{50, "sapphire"}, Case{75, "sapphire"}, Case{76, "amethyst"}, Case{200, "amethyst"}}) {
        EXPECT_EQ(tierFor(c.points).name, c.tier) << c.points;
    }
}

// One tier is used for all drawings, so two documents can differ only through their pictogram.
TEST_F(TrophyPicturesTest, EachPictogramGivesItsOwnMedalInTheTiersColours) {
    std::set<std::string> documents;
    const Tier& gold = tierFor(30);
    for (int i = 0; i < kPictogramCount; ++i) {
        const auto pictogram = static_cast<Pictogram>(i);
        SCOPED_TRACE(std::string(pictogramName(pictogram)));
        const std::string svg = pictureSvg(pictogram, gold);
        // rfind with position 0 can match only at the start, so this requires the document to
        // begin with the svg element.
        EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
        EXPECT_NE(svg.find(std::string(gold.rim)), std::string::npos);
        EXPECT_NE(svg.find(std::string(gold.face)), std::string::npos);
        // A placeholder left in the text would mean the tier's colour was not filled in.
        EXPECT_EQ(svg.find("{face}"), std::string::npos);
        documents.insert(svg);
    }
    // The set drops equal documents, so a smaller size means that two pictograms draw the same
    // medal.
    EXPECT_EQ(documents.size(), static_cast<size_t>(kPictogramCount));
}

TEST_F(TrophyPicturesTest, PicturesAreWrittenUnderTheirIdsAndTheMissingOnesNamedInTableOrder) {
    // The third row has points and an order but an empty id. The first id holds two bytes outside
    // ASCII, which takes the UTF-8 name through the table, the file name and the list of missing
    // pictures.
    writeTable("id;reward_points;order\n" + kUtf8Id + ";100;1\ntouriste;10;2\n;5;3\nexplorateur;50;4\n");
    const std::vector<TrophyRow> rows = readTrophyTable(folder_ / "trophies.csv");
    ASSERT_EQ(rows.size(), 3u); // the row without an id is left out
    // The images folder does not exist yet: that counts as every picture missing, not as an error.
    EXPECT_EQ(missingPictures(rows, folder_ / "images"),
              (std::vector<std::string>{kUtf8Id, "touriste", "explorateur"}));

    writePictures(rows, folder_ / "images");
    EXPECT_TRUE(missingPictures(rows, folder_ / "images").empty());
    std::ifstream written(folder_ / "images" / (kUtf8Id + ".svg"), std::ios::binary);
    std::stringstream content;
    content << written.rdbuf();
    // Ties this id to the Wall drawing and its 100 points to the tier's colours, and shows that
    // the file holds the document unchanged.
    EXPECT_EQ(content.str(), pictureSvg(Pictogram::Wall, tierFor(100)));

    fs::remove(folder_ / "images" / "touriste.svg");
    EXPECT_EQ(missingPictures(rows, folder_ / "images"), std::vector<std::string>{"touriste"});
}

TEST_F(TrophyPicturesTest, AnIdWithoutADrawingOrThatLeavesTheFolderStopsTheWholeRun) {
    // An id with no drawing, one that climbs out of the folder, and one that is a folder itself.
    for (const std::string id : {"a_trophy_nobody_drew", "../touriste", "."}) {
        SCOPED_TRACE(id);
        // The good trophy comes first, so a run that checked each id only as it wrote it would
        // leave touriste.svg behind.
        const std::vector<TrophyRow> rows{{"touriste", 10}, {id, 10}};
        EXPECT_THROW(writePictures(rows, folder_ / "images"), std::runtime_error);
        // Nothing written, not even the trophy before it, and nothing outside the folder.
        EXPECT_FALSE(fs::exists(folder_ / "images" / "touriste.svg"));
        // This is where "../touriste" would land when joined to the images folder.
        EXPECT_FALSE(fs::exists(folder_ / "touriste.svg"));
        // The refused id is the last row, and the check still lists it as missing.
        EXPECT_EQ(missingPictures(rows, folder_ / "images").back(), id);
    }
}

TEST_F(TrophyPicturesTest, ATableWithoutItsColumnsOrFileIsRefused) {
    // Well formed, but with neither an id nor a reward_points column.
    writeTable("name;points\ntouriste;10\n");
    EXPECT_THROW(readTrophyTable(folder_ / "trophies.csv"), std::runtime_error);
    EXPECT_THROW(readTrophyTable(folder_ / "absent.csv"), std::runtime_error);
}

} // namespace trophy_pictures_test
