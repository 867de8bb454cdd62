// Definitions, counting, unlocking, meta trophies, points and ranks; the shipped table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Application/Tests/TrophiesTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using trophies_test::Definition;
using trophies_test::Trophies;

// Header detection is an exact, case-sensitive match on the first field: "id" is dropped, while
// "ID" and "idx" load as ordinary trophies. When an identifier appears twice, the later row
// replaces the whole record, so reward, order and threshold must come from the same row.
TEST_F(Trophies, OnlyAFirstFieldOfExactlyIdIsAHeaderAndTheLastRowOfAnIdentifierWins) {
    // In a raw row the first three fields are identifier, reward and order, and the sixth is the
    // unlock value: "ID;5;2;;;3" gives reward 5, order 2 and threshold 3.
    writeTableLines({"id;1;1;;;1", "ID;5;2;;;3", "idx;6;3;;;4",
                     trophies_test::definitionRow({"twice", 10, 4, 2}),
                     trophies_test::definitionRow({"twice", 20, 5, 7})});
    make().load("en");
    std::vector<std::string> ids;
    for (const core::TrophyRecord* record : trophies->getTrophies()) ids.push_back(record->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"ID", "idx", "twice"}));
    const core::TrophyRecord* twice = trophies->findTrophy("twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->rewardPoints, 20);
    EXPECT_EQ(twice->order, 5);
    EXPECT_EQ(twice->unlockValue, 7);
    EXPECT_EQ(trophies->findTrophy("ID")->unlockValue, 3);
}

// The code is compared exactly, so "FR" and the unlisted "pt-BR" both fall back to column 0. The
// log line repeats the code as it was given, not the column chosen, and an empty code gets a
// message of its own.
TEST_F(Trophies, TheLanguageCodeChoosesTheColumnOfTitlesAndDescriptions) {
    struct Case {
        std::string code;
        int index;
        std::string line;
    };
    const std::vector<Case> cases{
        {"zh-Hant", 15, "Langage a l'initialisation de la BDD des Trophés : zh-Hant"},
        {"fr", 1, "Langage a l'initialisation de la BDD des Trophés : fr"},
        {"pt-BR", 0, "Langage a l'initialisation de la BDD des Trophés : pt-BR"},
        {"FR", 0, "Langage a l'initialisation de la BDD des Trophés : FR"},
        {"", 0, "Pas de Langage définie a l'initialisation de la BDD des Trophés"},
    };
    for (const Case& c : cases) {
        // A pass ends with "a" unlocked and saved. Deleting the progress file lets the next case
        // start from a locked trophy, without which the unlock callback would have nothing to
        // announce.
        std::filesystem::remove(progressPath());
        // The capture has to exist before loaded() runs, because the language line is logged
        // during the load.
        platform::ScopedLogCapture log;
        core::Trophies& t = loaded({{"a", 5, 1, 1}}, c.code);
        EXPECT_EQ(t.getLanguageIndex(), c.index) << c.code;
        EXPECT_TRUE(log.contains(platform::kLogInfo, c.line)) << c.code;
        std::vector<std::string> heard;
        t.addTrophyUnlockedCallback([&heard](const std::string& id, const std::string& title,
                                             const std::string& description, std::int32_t reward) {
            heard.push_back(id + "|" + title + "|" + description + "|" + std::to_string(reward));
        });
        t.setTrophyValue("a", 1);
        const std::string i = std::to_string(c.index);
        // The table's texts carry their own column number, so the callback shows which column was
        // read: "zh-Hant" must yield "a title 15" and "a description 15".
        EXPECT_EQ(heard, (std::vector<std::string>{"a|a title " + i + "|a description " + i + "|5"}))
            << c.code;
    }
}

// Parsing skips leading whitespace, takes one optional sign, then reads digits up to the first
// other character. Hence "3.9" gives 3, and "- 4" gives 0 because the space follows the sign. Text
// without digits gives 0, and values beyond 32 bits are clamped to the nearest limit. The minimum
// is written as a subtraction since 2147483648 does not fit an int before negation.
TEST_F(Trophies, DecimalFieldsAreReadLeniently) {
    const std::vector<std::pair<std::string, std::int32_t>> cases{{"42", 42},
                                                                  {"  7", 7},
                                                                  {"\t-12", -12},
                                                                  {"+5", 5},
                                                                  {"12abc", 12},
                                                                  {"3.9", 3},
                                                                  {"abc", 0},
                                                                  {"", 0},
                                                                  {"-", 0},
                                                                  {"- 4", 0},
                                                                  {"99999999999", 2147483647},
                                                                  {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(core::Trophies::parseDecimal(text), value) << text;
}

// The row stops after its first title, so the remaining titles and all descriptions read as empty
// instead of the row being rejected. Many fields are missing, yet one warning is expected for the
// row, and the equally short header causes none.
TEST_F(Trophies, AShortRowReadsItsMissingFieldsAsEmptyWithOneWarningNamingTheRow) {
    writeTableLines(
        {"id;reward", "short;10;3;;;4;Short title", trophies_test::definitionRow({"whole", 1, 1, 1})});
    platform::ScopedLogCapture log;
    make().load("fr");
    const core::TrophyRecord* shortRow = trophies->findTrophy("short");
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(shortRow->unlockValue, 4);
    EXPECT_EQ(shortRow->titles[0], "Short title");
    EXPECT_EQ(shortRow->titles[1], "");
    EXPECT_EQ(shortRow->descriptions[15], "");
    const std::vector<platform::LogEntry> warnings = log.at(platform::kLogWarning);
    ASSERT_EQ(warnings.size(), 1u);
    // Rows are numbered with the header as row 1. The trailing space in the searched text keeps
    // "row 2" from matching "row 20" and the like.
    EXPECT_NE(warnings[0].text.find("row 2 "), std::string::npos) << warnings[0].text;
}

// A user of zero or below, or an empty token, makes sync switch counting off. Reports are then
// dropped before anything else happens to them.
TEST_F(Trophies, WhileCountingIsOffReportsChangeSaveAndLogNothingUntilASignedInSync) {
    writeTable({{"a", 5, 1, 2}});
    make().load("en");
    // Saving first guarantees a progress file to use as the baseline for the byte-for-byte
    // comparison after the loop.
    ASSERT_TRUE(trophies->save());
    const std::string before = velmora_test::readFile(progressPath());
    for (const auto& [user, token] :
         std::vector<std::pair<int, std::string>>{{0, "token"}, {-3, "token"}, {4, ""}}) {
        // Counting is switched on again in each pass, so that the sync that follows is what turns
        // it off, not the state left by the previous pass.
        enable();
        trophies->sync("https://community.invalid/", user, token);
        EXPECT_FALSE(trophies->isEnabled());
        trophies_test::WriteCounter writes;
        platform::ScopedLogCapture log;
        trophies->incrementTrophy("a", 5);
        trophies->incrementTrophyIfEnabled("a");
        trophies->setTrophyValue("a", 9);
        // With counting on, an unknown identifier logs an error. Silence here shows that the
        // counting check comes before the lookup.
        trophies->setTrophyValue("undefined", 9);
        EXPECT_EQ(count("a"), 0);
        EXPECT_EQ(writes.count(), 0);
        // The message calls front() on a list that is normally empty. That is fine because
        // googletest evaluates the streamed part only when the expectation fails.
        EXPECT_TRUE(log.entries.empty()) << log.entries.front().text;
    }
    EXPECT_EQ(velmora_test::readFile(progressPath()), before);
    enable();
    trophies->incrementTrophyIfEnabled("a");
    EXPECT_EQ(count("a"), 1);
}

// The threshold is 5 and the reward 50. The count goes 3, 4, 10: it may pass the threshold and
// keeps the reported value instead of stopping at 5.
TEST_F(Trophies, CountsRiseTowardsTheThresholdUnlockOnceAndNeverGoDown) {
    core::Trophies& t = loaded({{"a", 50, 1, 5}});
    std::vector<std::string> heard;
    for (const char* name : {"first", "second"})
        t.addTrophyUnlockedCallback([&heard, name](const std::string& id, const std::string& title,
                                                   const std::string& description, std::int32_t reward) {
            heard.push_back(std::string(name) + " " + id + "|" + title + "|" + description + "|" +
                            std::to_string(reward));
        });
    t.setTrophyValue("a", 3);
    trophies_test::WriteCounter writes;

    t.incrementTrophy("a", 1);
    EXPECT_EQ(count("a"), 4);
    EXPECT_FALSE(unlocked("a"));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(storedProgress().trophies(0).count(), 4);

    // Crossing the threshold stores the new count, the unlocked flag and the points in a single
    // write, and both callbacks run in the order they were registered.
    t.setTrophyValue("a", 10);
    EXPECT_EQ(count("a"), 10);
    EXPECT_TRUE(unlocked("a"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first a|a title 0|a description 0|50",
                                               "second a|a title 0|a description 0|50"}));
    EXPECT_EQ(t.getPoints(), 50);
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(storedProgress().points(), 50);
    EXPECT_EQ(storedProgress().trophies(0).unlocked(), 1);

    // Zero and negative increments, a lower value and an equal value are all ignored: no write, no
    // second announcement and no second reward.
    for (std::int32_t amount : {0, -4}) t.incrementTrophy("a", amount);
    t.setTrophyValue("a", 7);
    t.setTrophyValue("a", 10);
    EXPECT_EQ(count("a"), 10);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(t.getPoints(), 50);
    EXPECT_EQ(writes.count(), 2);
}

// 2147483640 + 100 would overflow a 32-bit integer, so the sum saturates at 2147483647. That
// equals the threshold, so the trophy still unlocks.
TEST_F(Trophies, AnIncrementNearTheLargestCountStopsThere) {
    core::Trophies& t = loaded({{"a", 1, 1, 2147483647}});
    t.setTrophyValue("a", 2147483640);
    t.incrementTrophy("a", 100);
    EXPECT_EQ(count("a"), 2147483647);
    EXPECT_TRUE(unlocked("a"));
}

// Each report of an unknown identifier logs one error and writes nothing, whereas asking for its
// count simply returns 0.
TEST_F(Trophies, AnUndefinedIdentifierIsLoggedAndChangesNothing) {
    core::Trophies& t = loaded({{"a", 5, 1, 1}});
    trophies_test::WriteCounter writes;
    platform::ScopedLogCapture log;
    t.incrementTrophy("nope", 3);
    t.setTrophyValue("nope", 3);
    EXPECT_EQ(log.at(platform::kLogError).size(), 2u);
    EXPECT_TRUE(log.contains(platform::kLogError, "Trophy \"nope\" doesn't exists"));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(t.getPoints(), 0);
    EXPECT_EQ(t.getTrophyCount("nope"), 0);
}

// A meta trophy's count is a percentage of the ordinary trophies unlocked, with the meta trophies
// themselves left out: 5 of 20 is 25, where 5 of all 23 would give 21.
TEST_F(Trophies, MetaTrophiesFollowTheShareOfTheOtherTrophiesUnlocked) {
    std::vector<Definition> table;
    for (int i = 0; i < 20; ++i) table.push_back({"t" + std::to_string(100 + i), 1, i, 1});
    table.push_back({"grand_aventurier", 10, 30, 25});
    table.push_back({"pluie_de_medailles", 10, 31, 50});
    table.push_back({"je_suis_une_legende", 10, 32, 100});
    core::Trophies& t = loaded(table);
    std::vector<std::string> unlocks;
    t.addTrophyUnlockedCallback([&unlocks](const std::string& id, const std::string&, const std::string&,
                                           std::int32_t) { unlocks.push_back(id); });
    for (int i = 0; i < 5; ++i) t.setTrophyValue("t" + std::to_string(100 + i), 1);
    // The percentage is stored on all the meta trophies, including those whose threshold is still
    // out of reach.
    for (const char* meta : core::Trophies::kMetaTrophies) EXPECT_EQ(count(meta), 25) << meta;
    EXPECT_TRUE(unlocked("grand_aventurier"));
    EXPECT_FALSE(unlocked("pluie_de_medailles"));
    // The meta trophy is announced last because the share is recalculated after the ordinary
    // unlock that raised it.
    EXPECT_EQ(unlocks.back(), "grand_aventurier");
    EXPECT_EQ(t.getPoints(), 5 + 10);
}

TEST_F(Trophies, AReportThatChangesNothingStillBringsTheMetaTrophiesUpToDate) {
    std::vector<Definition> table;
    std::vector<proto::core::Trophy> stored;
    for (int i = 0; i < 20; ++i) {
        table.push_back({"t" + std::to_string(100 + i), 1, i, 1});
        // Ten of the twenty start out unlocked with their reward already paid, matching the 10
        // points written below, while the meta trophies have no stored progress and start at 0.
        if (i < 10) stored.push_back(storedTrophy(table.back().id, 1, 1, true));
    }
    table.push_back({"grand_aventurier", 10, 30, 25});
    table.push_back({"pluie_de_medailles", 10, 31, 50});
    table.push_back({"je_suis_une_legende", 10, 32, 100});
    writeTable(table);
    writeProgress(stored, 10);
    make().load("en");
    enable();
    trophies_test::WriteCounter writes;
    // "t100" already stands at 1, so this report changes nothing itself, but it still triggers the
    // recalculation. The share of 10 in 20 lifts the meta trophies from 0 to 50 and unlocks those
    // with thresholds 25 and 50, taking the points from 10 to 30.
    trophies->setTrophyValue("t100", 1);
    for (const char* meta : core::Trophies::kMetaTrophies) EXPECT_EQ(count(meta), 50) << meta;
    EXPECT_TRUE(unlocked("pluie_de_medailles"));
    EXPECT_FALSE(unlocked("je_suis_une_legende"));
    EXPECT_EQ(trophies->getPoints(), 30);
    EXPECT_EQ(writes.count(), 3); // one per meta trophy raised
}

// The meta thresholds are 0 here, so any evaluation of them would unlock them and push the points
// above 1. With three definitions they are left alone, even though the sole ordinary trophy is
// unlocked.
TEST_F(Trophies, WithThreeOrFewerDefinedTheMetaTrophiesStayAtZero) {
    core::Trophies& t =
        loaded({{"a", 1, 1, 1}, {"grand_aventurier", 1, 2, 0}, {"pluie_de_medailles", 1, 3, 0}});
    t.setTrophyValue("a", 1);
    EXPECT_TRUE(unlocked("a"));
    EXPECT_EQ(count("grand_aventurier"), 0);
    EXPECT_FALSE(unlocked("grand_aventurier"));
    EXPECT_EQ(t.getPoints(), 1);
}

TEST_F(Trophies, ARankCallbackHearsOfEachNewRankOncePerRun) {
    // 480 points, an unlock worth 50.
    writeTable({{"fifty", 50, 1, 1}});
    writeProgress({}, 480);
    make().load("en");
    enable();
    std::vector<std::string> ranks;
    for (const char* name : {"first", "second"})
        trophies->addRankUnlockedCallback([&ranks, name](std::int32_t rank) {
            ranks.push_back(std::string(name) + " " + std::to_string(rank));
        });
    trophies->setTrophyValue("fifty", 1);
    EXPECT_EQ(trophies->getPoints(), 530);
    EXPECT_EQ(ranks, (std::vector<std::string>{"first 2", "second 2"}));

    // 1,600 points paid in one run from 480.
    writeTable({{"a", 400, 1, 1}, {"b", 400, 2, 1}, {"c", 400, 3, 1}, {"d", 400, 4, 1}});
    // These are stored as unlocked with their reward still unpaid, so load() pays it: 480 + 4 ×
    // 400 = 2080.
    writeProgress({storedTrophy("a", 1, 0, true), storedTrophy("b", 1, 0, true),
                   storedTrophy("c", 1, 0, true), storedTrophy("d", 1, 0, true)},
                  480);
    make();
    ranks.clear();
    // The callback must be registered between make() and load(), since the points are paid during
    // the load. Counting has not been enabled on this object, so the payment does not depend on
    // it.
    trophies->addRankUnlockedCallback([&ranks](std::int32_t rank) { ranks.push_back(std::to_string(rank)); });
    trophies->load("en");
    EXPECT_EQ(trophies->getPoints(), 2080);
    // Ranks 2, 3 and 4 are passed on the way and not announced; the callback hears the final rank
    // once.
    EXPECT_EQ(ranks, (std::vector<std::string>{"5"}));
}

// A rank spans 500 points and starts at 1, so 1999 is rank 4 with 499 points of progress. Rank
// stops at 5 while progression keeps wrapping: 2600 stays at 5 with 100. Negative totals are held
// at rank 1 and progression 0, where a plain C++ remainder would be negative.
TEST_F(Trophies, RanksAndProgressionFollowTheTotal) {
    const std::vector<std::array<std::int32_t, 3>> cases{{0, 1, 0},      {499, 1, 499}, {500, 2, 0},
                                                         {1999, 4, 499}, {2000, 5, 0},  {2600, 5, 100},
                                                         {-20, 1, 0},    {-700, 1, 0}};
    for (const auto& [points, rank, progression] : cases) {
        EXPECT_EQ(core::Trophies::getRank(points), rank) << points;
        EXPECT_EQ(core::Trophies::getRankProgression(points), progression) << points;
    }
    EXPECT_EQ(core::Trophies::getRankMaxPoints(), 500);
}

// Sorting is by ascending order value, and negative values are allowed, so -1 puts "d" first. The
// total adds the rewards of unlocked trophies: 10 + 80, without "c", which stands at 4 of 5.
TEST_F(Trophies, TheListIsSortedByOrderAndTheUnlockedRewardsAddUp) {
    core::Trophies& t = loaded({{"a", 10, 3, 1}, {"b", 20, 1, 1}, {"c", 40, 2, 5}, {"d", 80, -1, 1}});
    std::vector<std::string> ids;
    for (const core::TrophyRecord* record : t.getTrophies()) ids.push_back(record->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"d", "b", "c", "a"}));
    t.setTrophyValue("a", 1);
    t.setTrophyValue("c", 4);
    t.setTrophyValue("d", 1);
    EXPECT_EQ(t.getUnlockedTrophiesPoints(), 90);
}

// A reset clears counts, unlocks and points in one write, but keeps counting enabled and the
// callbacks registered. The final total is 30, not 60, because the second round starts again from
// zero.
TEST_F(Trophies, AfterAResetTheSameReportsUnlockTheSameTrophiesAgain) {
    core::Trophies& t = loaded({{"a", 10, 1, 2}, {"b", 20, 2, 1}});
    std::vector<std::string> unlocks;
    t.addTrophyUnlockedCallback([&unlocks](const std::string& id, const std::string&, const std::string&,
                                           std::int32_t) { unlocks.push_back(id); });
    const auto report = [&t] {
        t.incrementTrophy("a", 2);
        t.incrementTrophyIfEnabled("b");
    };
    report();
    trophies_test::WriteCounter writes;
    t.resetTrophies();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(t.getPoints(), 0);
    EXPECT_EQ(storedProgress().points(), 0);
    EXPECT_FALSE(unlocked("a"));
    EXPECT_EQ(count("a"), 0);
    EXPECT_TRUE(t.isEnabled());
    report();
    EXPECT_EQ(unlocks, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(t.getPoints(), 30);
}

// While counting is off, the call still writes the file once but leaves counts and points as they
// were. While it is on, each count rises to its own threshold, 2 and 6, and the rewards 10 + 20
// are paid.
TEST_F(Trophies, UnlockingAllRaisesEveryTrophyOnlyWhileCountingAndSavesEitherWay) {
    writeTable({{"a", 10, 1, 2}, {"b", 20, 2, 6}});
    make().load("en");
    {
        trophies_test::WriteCounter writes;
        trophies->unlockAllTrophies();
        EXPECT_EQ(writes.count(), 1);
        EXPECT_EQ(count("b"), 0);
        EXPECT_EQ(trophies->getPoints(), 0);
    }
    enable();
    trophies->unlockAllTrophies();
    EXPECT_EQ(count("a"), 2);
    EXPECT_EQ(count("b"), 6);
    EXPECT_EQ(trophies->getPoints(), 30);
}

TEST_F(Trophies, TheShippedTableLoadsCleanlyAndDefinesEveryReportedTrophy) {
    // Resetting first destroys the old facade before the new one is built; assignment alone would
    // have both alive for a moment. The new one reads the real data folder but keeps the test's
    // backup folder.
    facade.reset();
    facade = std::make_unique<trophies_test::TrophiesFacade>(backupFolder(), VELMORA_DATA_DIR);
    platform::ScopedLogCapture log;
    make().load("fr");
    EXPECT_TRUE(log.at(platform::kLogWarning).empty());
    EXPECT_TRUE(log.at(platform::kLogError).empty());
    // This list is maintained by hand. A trophy newly reported by the application has to be added
    // here for its table row to be checked.
    const std::vector<std::string> reported{
        "laventure_commence",
        "importateur",
        "apprenti_createur",
        "chef_dœuvre",
        "createur_dans_lame",
        "createur_intermediaire",
        "expert_en_creation",
        "grands_designers",
        "innovateur",
        "perfectionniste",
        "bourreau_du_travail",
        "cartographe",
        "courte_visite",
        "explorateur",
        "grand_paysagiste",
        "proprietaire_dun_petit_terrain",
        "touriste",
        "artiste_experimente",
        "artiste_operationnelle",
        "decorateur_doue",
        "designer_debutant",
        "designer_implique",
        "doigt_en_or",
        "amateur_dobjets",
        "cest_un_appartement_luxueux",
        "collectionneur",
        "maitre_decorateur",
        "premiere_pierre_a_ledifice",
        "super_decorateur_dinterieur",
        "cest_du_propre",
        "colisee",
        "famille_nombreuse",
        "galerie_des_glaces",
        "il_va_nous_falloir_des_chatieres",
        "je_hais_les_lundis",
        "la_vegetation",
        "le_meme_style_industriel",
        "musicien",
        "pythagore",
        "sportif_du_dimanche",
        "top_chef",
        "scandinavian",
        "enfin_chez_soi",
        "la_tete_dans_les_nuages",
        "le_plus_beau_des_designs",
        "quoi_de_neuf",
        "grand_aventurier",
        "pluie_de_medailles",
        "je_suis_une_legende",
        "quatre_saisons", // the day-time manager's
    };
    for (const std::string& id : reported) {
        const core::TrophyRecord* record = trophies->findTrophy(id);
        // A fatal assertion is needed because the record is dereferenced right after. It ends the
        // test at the first missing identifier, so later ones are not examined in that run.
        ASSERT_NE(record, nullptr) << id;
        // Blank or non-numeric text parses as 0, so requiring positive values also catches a
        // threshold or reward left unfilled in the table.
        EXPECT_GT(record->unlockValue, 0) << id;
        EXPECT_GT(record->rewardPoints, 0) << id;
        // A record holds the texts of all columns whatever language was loaded, so columns 0, 1
        // and 15 can be checked after a single load in French.
        EXPECT_FALSE(record->titles[0].empty() || record->titles[1].empty()) << id;
        EXPECT_FALSE(record->descriptions[0].empty() || record->descriptions[1].empty()) << id;
        EXPECT_FALSE(record->titles[15].empty()) << id;
    }
    // Meta counts are percentages and cannot pass 100, so a higher threshold could never be
    // reached.
    for (const char* meta : core::Trophies::kMetaTrophies)
        EXPECT_LE(trophies->findTrophy(meta)->unlockValue, 100);
}

} // namespace
