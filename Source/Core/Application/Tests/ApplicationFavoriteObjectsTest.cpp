// The application's favourite objects, its what's-new file, and the favourites taken over
// from the previous generation's database; the fixture is ApplicationFavoritesTestSupport.h.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationFavoritesTestSupport.h"
#include "Core/Catalogue/CatalogueFavoriteObjects.h"
#include "Platform/AtomicFileWriter.h"

namespace {

using catalogue_test::Popup;
using namespace favorites_test;
using math::Vector2;
using math::Vector3;

// Counts the data files put in place.
int gRenames = 0;
// The hook runs just before a new file is renamed into place, so the difference between two
// readings is the number of saves that got that far. The path is not looked at.
void countRename(const char*) {
    ++gRenames;
}

// ---- Favourite objects ----

TEST_F(ApplicationFavorites, FavoriteObjectsAreCatalogueObjectsListedInTheOrderOfAddition) {
    // The catalogue comes before the favourites because both loading and adding check ids against
    // it. It stays in a local for the whole test, as the queries below go through it.
    auto catalogue = loadCatalogue();
    app->loadFavoriteObjects();
    EXPECT_EQ(core::CatalogueFavoriteObjects::getInstance()->getFavoriteObjectIds(), Ids{});
    app->addFavoriteObject("lamp");
    app->addFavoriteObject("sofa");
    app->addFavoriteObject("lamp");    // already there
    app->addFavoriteObject("unknown"); // not in the catalogue
    EXPECT_EQ(app->favoriteObjects, (Ids{"lamp", "sofa"}));
    EXPECT_EQ(objectsInFile(), (Ids{"lamp", "sofa"}));
    // The answer is a position in the list, not a flag: with lamp at 0, sofa is at 1. An absent
    // object gives -1.
    EXPECT_EQ(app->isFavoriteObject("sofa"), 1);
    EXPECT_EQ(app->isFavoriteObject("chair"), -1);
    // The seam hands the most recent first; the catalogue lists them in the order of addition.
    EXPECT_EQ(core::CatalogueFavoriteObjects::getInstance()->getFavoriteObjectIds(), (Ids{"sofa", "lamp"}));
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getObjectsFromCategory("FavoritesObjectsRooms")),
              (Ids{"lamp", "sofa"}));
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getObjectsFromFurnishing("FavoritesObjectsFurnishings")),
              (Ids{"lamp", "sofa"}));

    app->removeFavoriteObject("lamp");
    // One removal has to show in three places: the list in memory, the saved file and the
    // catalogue's favourites category, which is asked again without reloading anything.
    EXPECT_EQ(app->favoriteObjects, Ids{"sofa"});
    EXPECT_EQ(objectsInFile(), Ids{"sofa"});
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getObjectsFromCategory("FavoritesObjectsRooms")), Ids{"sofa"});
}

TEST_F(ApplicationFavorites, FavoriteObjectsTheCatalogueLostAreDroppedAtTheNextSave) {
    auto catalogue = loadCatalogue();
    // The file is written directly, past the checks of addFavoriteObject, so it can hold an id the
    // catalogue lacks and a repeated one.
    writeObjectsFile({"chair", "retired", "sofa", "chair"});
    app->loadFavoriteObjects();
    // Repeated entries stay as the file had them.
    EXPECT_EQ(app->favoriteObjects, (Ids{"chair", "sofa", "chair"}));
    // One call takes out both copies of chair. The save writes the list in memory, from which
    // retired was already dropped at loading, so sofa alone reaches the file.
    app->removeFavoriteObject("chair");
    EXPECT_EQ(objectsInFile(), Ids{"sofa"});
}

TEST_F(ApplicationFavorites, RemovingAnObjectRewritesTheFileOnlyWhenTheCatalogueHasIt) {
    auto catalogue = loadCatalogue();
    writeObjectsFile({"sofa", "retired"});
    app->loadFavoriteObjects();
    platform::AtomicFileWriter::setBeforeRenameHook(countRename);
    // The counter is global and is set back here, after the setup, so that only the saves of the
    // two removals below are counted.
    gRenames = 0;
    app->removeFavoriteObject("retired"); // not in the catalogue: nothing
    EXPECT_EQ(gRenames, 0);
    // Loading drops retired from memory but leaves the file alone, so the old entry is still there
    // until something saves.
    EXPECT_EQ(objectsInFile(), (Ids{"sofa", "retired"}));
    app->removeFavoriteObject("lamp"); // in the catalogue, not a favourite: rewritten unchanged
    EXPECT_EQ(gRenames, 1);
    EXPECT_EQ(objectsInFile(), Ids{"sofa"});
    EXPECT_EQ(app->favoriteObjects, Ids{"sofa"});
}

TEST_F(ApplicationFavorites, FavoriteObjectsFileThatCannotBeReadLeavesTheListEmpty) {
    auto catalogue = loadCatalogue();
    facade->popups.clear(); // the catalogue's own, for the tables it lacks
    const std::string file = backup(core::Application::kFavoriteObjectsFile);
    struct Case {
        std::string name;
        std::string bytes;
        std::string error;
    };
    // An empty file loads as an empty list without a word, unlike the what's-new file and the
    // application data, where an empty file is reported. Bytes that do not parse give one error.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"garbage", "\x12\xff\xff", "Can't parse favorites-objets.data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::writeFile(file, c.bytes);
        // A leftover entry is put in before each load, so an empty list afterwards proves that
        // loading clears it even when nothing could be read.
        app->favoriteObjects = {"sofa"};
        capture.entries.clear();
        app->loadFavoriteObjects();
        EXPECT_TRUE(app->favoriteObjects.empty());
        EXPECT_EQ(capture.at(platform::kLogError).size(), c.error.empty() ? 0u : 1u);
        EXPECT_TRUE(c.error.empty() || errorLogged(c.error));
    }
    // These failures go to the log alone; the user sees no popup, unlike with unreadable
    // application data.
    EXPECT_TRUE(facade->popups.empty());
}

// ---- What's new ----

TEST_F(ApplicationFavorites, WhatsNewKeepsEveryVersionSeenAndReportsWhatItCannotRead) {
    const std::string file = backup(core::Application::kWhatsNewFile);
    proto::core::WhatsNewPopup seen;
    // 2.1 is added twice on purpose: the list keeps repeated versions in file order, and each
    // entry gets its own log line, hence three lines for two distinct versions.
    seen.add_versions("2.1");
    seen.add_versions("2.3");
    seen.add_versions("2.1");
    velmora_test::writeFile(file, seen.SerializeAsString());
    app->loadWhatsNew();
    EXPECT_EQ(app->whatsNewVersions, (Ids{"2.1", "2.3", "2.1"}));
    int logged = 0;
    // rfind with position 0 can match only at the start of the text, so this counts the lines
    // beginning with the prefix, whatever version follows.
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
        if (entry.text.rfind("WHAT'S NEW POPUP SEEN FOR VERSION ", 0) == 0) ++logged;
    EXPECT_EQ(logged, 3);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "WHAT'S NEW POPUP SEEN FOR VERSION 2.3"));

    struct Case {
        std::string name;
        std::string bytes;
        std::string error;
    };
    // The first two cases have the same empty bytes and differ by name: missing leaves no file and
    // is silent, while empty writes a file of no bytes and is reported with its path.
    const std::vector<Case> cases = {
        {"missing", "", ""},
        {"empty", "", "Can't load What's New data from file: " + file},
        {"garbage", "\x0a\xff\xff", "Can't parse What's New data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the round before has to go, or the missing case would read the three
        // versions written above. Removing a file that is not there is no error.
        std::filesystem::remove(file);
        if (c.name != "missing") velmora_test::writeFile(file, c.bytes);
        capture.entries.clear();
        app->loadWhatsNew();
        // In the first round the list still holds the three versions loaded above, so this also
        // shows that a missing file clears it.
        EXPECT_TRUE(app->whatsNewVersions.empty());
        EXPECT_EQ(capture.at(platform::kLogError).size(), c.error.empty() ? 0u : 1u);
        EXPECT_TRUE(c.error.empty() || errorLogged(c.error));
    }
}

// ---- The previous generation's favourites ----

// Runs SQL on a database made at `path`.
void runSql(const std::string& path, const std::string& sql) {
    // SQLite creates a missing database file but not the folders above it, so these are made
    // first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sqlite3* database = nullptr;
    // A failed ASSERT leaves this helper only, not the test that called it. It also needs the
    // function to return void.
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
    // The message is allocated by SQLite and must go back through its own free function, which
    // accepts null when there was no error.
    sqlite3_free(message);
    sqlite3_close(database);
}

// The colour is one text of comma-separated numbers. Both tests append their rows to this
// statement, so it has to end with a semicolon.
constexpr const char* kV2Table =
    "CREATE TABLE vmr_favorite (id INTEGER PRIMARY KEY, idmaterial INTEGER, isobject INTEGER, color TEXT, "
    "brightness REAL);";

TEST_F(ApplicationFavorites, V2FavoritesAreTakenOverOnceThenTheDatabaseIsDeleted) {
    // Each row tries one case: 1 and 2 are the same, 3 has three components, 4 ends in 0, 5 is an
    // object, 6 has no colour, and 7 has stray spaces and a last component above 1.
    runSql(v2Database(), std::string(kV2Table) +
                             "INSERT INTO vmr_favorite VALUES (1, 697, 0, '0.2,0.4,0.6,1', 1);"
                             "INSERT INTO vmr_favorite VALUES (2, 697, 0, '0.2,0.4,0.6,1', 1);"
                             "INSERT INTO vmr_favorite VALUES (3, 773, 0, '0.1,0.2,0.3', 1);"
                             "INSERT INTO vmr_favorite VALUES (4, 786, 0, '0.5,0.5,0.5,0', 1);"
                             "INSERT INTO vmr_favorite VALUES (5, 698, 1, '0.2,0.4,0.6,1', 1);"
                             "INSERT INTO vmr_favorite VALUES (6, 709, 0, NULL, 1);"
                             "INSERT INTO vmr_favorite VALUES (7, 1550, 0, ' 0.5, 1,0 ,2', 1);");
    app->addFavoriteMaterial("seater_quistal", {1.0f, 1.0f, 1.0f}, kNoIndexes); // already a favourite
    app->importV2Favorites();
    // White is what a row gets when its colour is missing, has three components or ends in 0. It
    // equals the 1, 1, 1 added above once scaled by 255, which is why row 4 counts as already
    // present.
    const Vector3<float> white(255.0f, 255.0f, 255.0f);
    const Vector2<float> picked(99.0f, 99.0f);
    // Row 7 shows the scaling: 0.5, 1, 0 becomes 127.5, 255, 0. A row whose colour is used gets
    // the picker position 99, 99; a white one gets none. Row 6 comes in with an empty id.
    const std::vector<Stored> expected = {
        {"seater_quistal", white, kNoIndexes, false, ""},
        // Newest row first; rows 1 and 2 are one group, row 5 is not a material, row 4
        // was a favourite already.
        {"fibre_de_verre_gris", {127.5f, 255.0f, 0.0f}, picked, false, ""},
        {"", white, kNoIndexes, false, ""},
        {"brennic_e9", white, kNoIndexes, false, ""},
        {"carrelage_054", {0.2f * 255.0f, 0.4f * 255.0f, 0.6f * 255.0f}, picked, false, ""},
    };
    EXPECT_EQ(storedOf(app->favoriteMaterials), expected);
    EXPECT_EQ(storedInFile(), expected);
    EXPECT_FALSE(platform::FileHelper::exists(v2Database()));

    capture.entries.clear();
    // The database is gone by now, so a second import must add nothing and must not report the
    // missing file as an error.
    app->importV2Favorites();
    EXPECT_EQ(app->favoriteMaterials.size(), expected.size());
    EXPECT_TRUE(capture.at(platform::kLogError).empty());
}

TEST_F(ApplicationFavorites, V2DatabaseThatCannotBeReadToTheEndIsKept) {
    // A folder at the path does not open, whoever runs the test.
    std::filesystem::create_directories(v2Database());
    app->importV2Favorites();
    EXPECT_TRUE(errorLogged("Database user v2 can not be open"));
    EXPECT_TRUE(std::filesystem::is_directory(v2Database()));
    // The empty folder is taken away so that runSql can create a real database file at the same
    // path.
    std::filesystem::remove(v2Database());

    // No such table: the query cannot be prepared.
    runSql(v2Database(), "CREATE TABLE other (id INTEGER);");
    app->importV2Favorites();
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "sqlite3_prepare_v2 error " + v2Database() + " 1"));
    EXPECT_TRUE(platform::FileHelper::exists(v2Database()));
    std::filesystem::remove(v2Database());

    // A damaged page among the rows: the read stops on an error, and the rows after it must
    // not be lost with the file.
    std::string sql = std::string(kV2Table) + "BEGIN;";
    // The 200 spaces make each row large: 2000 rows take over 400,000 bytes, so the table spreads
    // over many pages and a damaged one can lie in its middle. A single transaction spares a
    // commit for every row.
    for (int i = 1; i <= 2000; ++i)
        sql += "INSERT INTO vmr_favorite VALUES (" + std::to_string(i) + ", " +
               std::to_string(697 + i % 800) + ", 0, '0.1,0.2,0.3,1" + std::string(200, ' ') + "', 1);";
    runSql(v2Database(), sql + "COMMIT;");
    {
        std::fstream damaged(v2Database(), std::ios::in | std::ios::out | std::ios::binary);
        // The offset is 163,840 bytes, well inside the rows and far from the header and the
        // table's definition at the start. The database therefore still opens and the query can be
        // prepared; the error comes while rows are being read.
        damaged.seekp(4096 * 40);
        const std::string garbage(4096, '\xff');
        damaged.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    capture.entries.clear();
    app->importV2Favorites();
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
    EXPECT_TRUE(platform::FileHelper::exists(v2Database()));
    // Rows before the damage were readable, yet none is kept: the import takes all the rows or
    // nothing, and the file stays for another try.
    EXPECT_TRUE(app->favoriteMaterials.empty());
}

} // namespace
