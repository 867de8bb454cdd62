// The application's favourites and its data files, on a catalogue of a few rows and the
// facade's roots in a temporary folder; no GL.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Catalogue/CatalogueFavoriteObjects.h"
#include "Core/Tests/CatalogueTestSupport.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"

namespace {

using catalogue_test::Popup;
using Ids = std::vector<std::string>;
using math::Vector2;
using math::Vector3;

const Vector2<float> kNoIndexes(-1.0f, -1.0f);

// One favourite as stored: id, colour (0-255), indexes, imported, file path.
struct Stored {
    std::string id;
    Vector3<float> color;
    Vector2<float> indexes;
    bool imported;
    std::string filePath;

    bool operator==(const Stored&) const = default;
};

void PrintTo(const Stored& s, std::ostream* out) {
    *out << s.id << " (" << s.color.x << ", " << s.color.y << ", " << s.color.z << ") [" << s.indexes.x
         << ", " << s.indexes.y << "] " << (s.imported ? "imported " : "") << "'" << s.filePath << "'";
}

std::vector<Stored> storedOf(const std::vector<core::MaterialInformation>& records) {
    std::vector<Stored> out;
    for (const core::MaterialInformation& r : records)
        out.push_back({r.id, r.overlayColor, r.overlayColorIndexes, r.imported, r.filePath});
    return out;
}

proto::core::ApplicationData dataOf(const std::vector<Stored>& favorites) {
    proto::core::ApplicationData data;
    for (const Stored& s : favorites) {
        proto::core::FavoriteMaterial* entry = data.add_favorite_materials();
        entry->set_id(s.id);
        entry->mutable_overlaycolor()->set_x(s.color.x);
        entry->mutable_overlaycolor()->set_y(s.color.y);
        entry->mutable_overlaycolor()->set_z(s.color.z);
        entry->mutable_overlaycolorindexes()->set_x(s.indexes.x);
        entry->mutable_overlaycolorindexes()->set_y(s.indexes.y);
        entry->set_imported(s.imported);
        entry->set_filepath(s.filePath);
    }
    return data;
}

// Counts the data files put in place.
int gRenames = 0;
void countRename(const char*) {
    ++gRenames;
}

class ApplicationFavorites : public catalogue_test::CatalogueTest {
protected:
    ApplicationFavorites() {
        isolated.env.set("VELMORA_INTERNAL_STORAGE_PATH", isolated.root / "internal");
        isolated.env.set("VELMORA_DOCUMENTS_PATH", isolated.root / "documents");
        app = std::make_unique<core::Application>();
    }
    ~ApplicationFavorites() override { platform::AtomicFileWriter::setBeforeRenameHook(nullptr); }

    std::string backup(const std::string& name) const { return facade->getBackupPath() + "/" + name; }
    std::string internal(const std::string& name) const {
        return std::string(isolated.root / "internal") + "/" + name;
    }
    std::string v2Database() const { return facade->getV2DatabasePath(); }

    std::vector<Stored> storedInFile() const {
        proto::core::ApplicationData data;
        EXPECT_TRUE(
            data.ParseFromString(velmora_test::readFile(backup(core::Application::kApplicationDataFile))));
        EXPECT_EQ(data.favorite_objects_size(), 0);
        std::vector<Stored> out;
        for (const auto& e : data.favorite_materials())
            out.push_back({e.id(),
                           {e.overlaycolor().x(), e.overlaycolor().y(), e.overlaycolor().z()},
                           {e.overlaycolorindexes().x(), e.overlaycolorindexes().y()},
                           e.imported(),
                           e.filepath()});
        return out;
    }
    Ids objectsInFile() const {
        proto::core::ApplicationData data;
        EXPECT_TRUE(
            data.ParseFromString(velmora_test::readFile(backup(core::Application::kFavoriteObjectsFile))));
        EXPECT_EQ(data.favorite_materials_size(), 0);
        Ids ids;
        for (const auto& e : data.favorite_objects()) ids.push_back(e.id());
        return ids;
    }
    void writeObjectsFile(const Ids& ids) {
        proto::core::ApplicationData data;
        for (const std::string& id : ids) data.add_favorite_objects()->set_id(id);
        velmora_test::writeFile(backup(core::Application::kFavoriteObjectsFile), data.SerializeAsString());
    }
    // A catalogue of three objects, with the two favourite categories.
    std::unique_ptr<core::DatabaseManager> loadCatalogue() {
        writeTables(catalogue_test::objectsTable({
                        {.id = "sofa", .category = "Salon", .furnishing = "Canapes"},
                        {.id = "chair", .category = "Salon", .furnishing = "Chaises"},
                        {.id = "lamp", .category = "Salon", .furnishing = "Luminaires"},
                    }),
                    "",
                    catalogue_test::categoriesTable({
                        {.id = "Salon", .parent = "objects", .order = 1},
                        {.id = "FavoritesObjectsRooms", .parent = "objects", .order = 2},
                        {.id = "FavoritesObjectsFurnishings", .parent = "furnishings", .order = 2},
                    }),
                    "");
        return load();
    }
    bool errorLogged(const std::string& text) const { return capture.contains(platform::kLogError, text); }

    std::unique_ptr<core::Application> app;
};

// ---- Favourite materials ----

TEST_F(ApplicationFavorites, MaterialsAreOnePerIdAndTruncatedColour) {
    const Vector2<float> indexes(3.0f, 7.0f);
    app->addFavoriteMaterial("oak", {0.5f, 0.5f, 0.5f}, indexes);
    app->addFavoriteMaterial("oak", {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f});  // same id and colour
    app->addFavoriteMaterial("oak", {0.499f, 0.5f, 0.5f}, indexes);     // 127.245: the same step
    app->addFavoriteMaterial("oak", {0.2f, 0.5f, 0.5f}, indexes);       // another colour
    app->addFavoriteMaterial("pine", {0.0f, 0.0f, 0.0f}, kNoIndexes);   // added without a colour
    app->addFavoriteMaterial("ash", {-1.0f, -1.0f, -1.0f}, kNoIndexes); // no colour: not scaled
    app->addFavoriteMaterial("ash", {-1.0f, -1.0f, -1.0f}, kNoIndexes); // found: not added again
    const std::vector<Stored> expected = {
        {"oak", {127.5f, 127.5f, 127.5f}, indexes, false, ""},
        {"oak", {51.0f, 127.5f, 127.5f}, indexes, false, ""},
        {"pine", {0.0f, 0.0f, 0.0f}, kNoIndexes, false, ""},
        {"ash", {-1.0f, -1.0f, -1.0f}, kNoIndexes, false, ""},
    };
    EXPECT_EQ(storedOf(app->favoriteMaterials), expected);
    EXPECT_EQ(storedInFile(), expected);

    struct Case {
        std::string id;
        Vector3<float> color;
        int position;
    };
    const std::vector<Case> cases = {
        {"oak", {0.5f, 0.5f, 0.5f}, 0},      {"oak", {127.9f / 255, 0.5f, 0.5f}, 0},
        {"oak", {0.502f, 0.5f, 0.5f}, -1},   {"oak", {0.2f, 0.5f, 0.5f}, 1},
        {"OAK", {0.5f, 0.5f, 0.5f}, -1},     {"pine", {0.0f, 0.0f, 0.0f}, 2},
        {"pine", {-1.0f, -1.0f, -1.0f}, -1}, {"pine", {-1.0f, 0.0f, 0.0f}, -1},
        {"oak", {-1.0f, -1.0f, -1.0f}, -1},  {"ash", {-1.0f, -1.0f, -1.0f}, 3},
        {"ash", {0.0f, 0.0f, 0.0f}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app->isFavoriteMaterial(c.id, c.color), c.position)
            << c.id << " " << c.color.x << " " << c.color.y << " " << c.color.z;
}

TEST_F(ApplicationFavorites, RemovingAMaterialShiftsTheLaterOnesUpAndSaves) {
    for (const char* id : {"a", "b", "c"}) app->addFavoriteMaterial(id, {0.0f, 0.0f, 0.0f}, kNoIndexes);
    app->removeFavoriteMaterial("b", {0.1f, 0.0f, 0.0f}); // another colour: nothing
    EXPECT_EQ(app->favoriteMaterials.size(), 3u);
    app->removeFavoriteMaterial("b", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(app->isFavoriteMaterial("c", {0.0f, 0.0f, 0.0f}), 1);
    const std::vector<Stored> expected = {{"a", {0, 0, 0}, kNoIndexes, false, ""},
                                          {"c", {0, 0, 0}, kNoIndexes, false, ""}};
    EXPECT_EQ(storedInFile(), expected);
}

TEST_F(ApplicationFavorites, AnImportedImageIsMarkedAndKeepsItsFile) {
    const std::string folder = isolated.root / "ImportedTextures";
    velmora_test::writeFile(folder + "/photo.webp", "not read");
    catalogue_test::FakeImportedTextures imported(folder);
    auto catalogue = load();
    app->addFavoriteMaterial("photo", {0.0f, 0.0f, 0.0f}, kNoIndexes);
    app->addFavoriteMaterial("oak", {0.0f, 0.0f, 0.0f}, kNoIndexes);
    const std::vector<Stored> expected = {{"photo", {0, 0, 0}, kNoIndexes, true, folder + "/photo.webp"},
                                          {"oak", {0, 0, 0}, kNoIndexes, false, ""}};
    EXPECT_EQ(storedInFile(), expected);
    // Read back with the file name alone.
    app->loadApplicationData();
    EXPECT_EQ(storedOf(app->favoriteMaterials)[0].filePath, "photo.webp");
    EXPECT_TRUE(app->favoriteMaterials[0].imported);
}

// ---- The application data file ----

TEST_F(ApplicationFavorites, ApplicationDataLoadsFileNamesAndSkipsRepeatedEntries) {
    const Vector2<float> indexes(2.0f, 5.0f);
    const std::string file = backup(core::Application::kApplicationDataFile);
    velmora_test::writeFile(
        file, dataOf({
                         {"photo", {0, 0, 0}, kNoIndexes, true, "/old/ImportedTextures/photo.webp"},
                         {"gone", {0, 0, 0}, kNoIndexes, true, "/old/ImportedTextures/"},
                         {"oak", {127.5f, 10, 20}, indexes, false, ""},
                         {"oak", {127.9f, 10, 20}, kNoIndexes, false, ""}, // the same, truncated
                         {"oak", {-1, -1, -1}, kNoIndexes, false, ""},
                         {"oak", {-1, -1, -1}, indexes, false, ""}, // the same, without colour
                         {"plain", {0, 0, 0}, kNoIndexes, false, "folder/name.png"},
                     })
                  .SerializeAsString());
    app->loadApplicationData();
    const std::vector<Stored> expected = {
        {"photo", {0, 0, 0}, kNoIndexes, true, "photo.webp"}, {"gone", {0, 0, 0}, kNoIndexes, false, ""},
        {"oak", {127.5f, 10, 20}, indexes, false, ""},        {"oak", {-1, -1, -1}, kNoIndexes, false, ""},
        {"plain", {0, 0, 0}, kNoIndexes, false, "name.png"},
    };
    EXPECT_EQ(storedOf(app->favoriteMaterials), expected);
    EXPECT_TRUE(facade->popups.empty());
    // Loading again starts from an empty list.
    app->loadApplicationData();
    EXPECT_EQ(app->favoriteMaterials.size(), expected.size());
}

// Found by fuzzing: a colour of 2^31 or more (or not a number) overflowed the conversion
// to whole steps, and was written back. A colour outside the scale reads as no colour, a
// picker position outside 0-99 as none, with one WARNING for the file; the edges stand.
TEST_F(ApplicationFavorites, ApplicationDataColoursOutOfTheScaleReadAsNoColour) {
    const std::string file = backup(core::Application::kApplicationDataFile);
    const std::string warning =
        "application.data: 1 favourite materials with a colour or picker position out of range, read without";
    const Vector2<float> picked(2.0f, 5.0f);
    const Stored none{"oaK", {-1, -1, -1}, kNoIndexes, false, ""};

    // The file the fuzzer made: red 5.5e11.
    velmora_test::writeFile(file,
                            velmora_test::readFile(std::string(VELMORA_SOURCE_DIR) +
                                                   "/Source/Core/Application/Tests/Data/application.data"));
    app->loadApplicationData();
    EXPECT_EQ(storedOf(app->favoriteMaterials), std::vector<Stored>{none});
    EXPECT_TRUE(capture.contains(platform::kLogWarning, warning));
    // What is written back is the mended favourite.
    app->saveApplicationData();
    EXPECT_EQ(storedInFile(), std::vector<Stored>{none});

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Stored stored;
        Stored loaded;
    };
    const std::vector<Case> cases = {
        {"the scale's edges",
         {"a", {0, 255, 127.5f}, {-1, 99}, false, ""},
         {"a", {0, 255, 127.5f}, {-1, 99}, false, ""}},
        {"no colour", {"a", {-1, -1, -1}, kNoIndexes, false, ""}, {"a", {-1, -1, -1}, kNoIndexes, false, ""}},
        {"not a number", {"a", {nan, 10, 20}, picked, false, ""}, {"a", {-1, -1, -1}, kNoIndexes, false, ""}},
        {"infinite", {"a", {10, -inf, 20}, picked, false, ""}, {"a", {-1, -1, -1}, kNoIndexes, false, ""}},
        {"2^31",
         {"a", {10, 20, 2147483648.0f}, picked, false, ""},
         {"a", {-1, -1, -1}, kNoIndexes, false, ""}},
        {"just above 255",
         {"a", {255.5f, 0, 0}, picked, false, ""},
         {"a", {-1, -1, -1}, kNoIndexes, false, ""}},
        {"one -1 only", {"a", {-1, 0, 0}, picked, false, ""}, {"a", {-1, -1, -1}, kNoIndexes, false, ""}},
        {"picker position 100",
         {"a", {1, 2, 3}, {100, 1}, false, ""},
         {"a", {1, 2, 3}, kNoIndexes, false, ""}},
        {"picker position not a number",
         {"a", {1, 2, 3}, {1, nan}, false, ""},
         {"a", {1, 2, 3}, kNoIndexes, false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::writeFile(file, dataOf({c.stored}).SerializeAsString());
        capture.entries.clear();
        app->loadApplicationData();
        const std::vector<Stored> loaded = storedOf(app->favoriteMaterials);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0], c.loaded);
        const bool mended = !(c.stored == c.loaded); // a NaN never equals itself: mended
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), mended ? 1u : 0u);
        EXPECT_EQ(capture.contains(platform::kLogWarning, warning), mended);
        // A query with any colour finds the favourite by whole steps, or not at all.
        EXPECT_EQ(app->isFavoriteMaterial("a", {nan, nan, nan}), -1);
    }
}

TEST_F(ApplicationFavorites, ApplicationDataOnlyInTheInternalFolderIsCopiedToTheBackupFolderFirst) {
    const std::string bytes = dataOf({{"oak", {0, 0, 0}, kNoIndexes, false, ""}}).SerializeAsString();
    velmora_test::writeFile(internal(core::Application::kApplicationDataFile), bytes);
    app->loadApplicationData();
    EXPECT_EQ(velmora_test::readFile(backup(core::Application::kApplicationDataFile)), bytes);
    EXPECT_EQ(app->favoriteMaterials.size(), 1u);

    // With a file in both, the backup folder's wins and stays.
    velmora_test::writeFile(
        internal(core::Application::kApplicationDataFile),
        dataOf({{"pine", {0, 0, 0}, kNoIndexes, false, ""}, {"elm", {0, 0, 0}, kNoIndexes, false, ""}})
            .SerializeAsString());
    app->loadApplicationData();
    EXPECT_EQ(velmora_test::readFile(backup(core::Application::kApplicationDataFile)), bytes);
    ASSERT_EQ(app->favoriteMaterials.size(), 1u);
    EXPECT_EQ(app->favoriteMaterials[0].id, "oak");
}

TEST_F(ApplicationFavorites, ApplicationDataThatCannotBeReadOrParsedShowsWhy) {
    struct Case {
        std::string name;
        std::string bytes; // none: no file
        std::vector<Popup> popups;
        std::string error;
    };
    proto::core::ApplicationData incomplete; // a favourite without its required fields
    incomplete.add_favorite_materials()->set_id("oak");
    const std::vector<Case> cases = {
        {"missing", "", {}, ""},
        {"empty",
         std::string(),
         {{false, "Error", "Can't open application data."}},
         "Can't open application data."},
        {"garbage",
         "\xff\xff\xff\xff",
         {{false, "Error", "Can't parse application data."}},
         "Can't parse application data."},
        {"incomplete",
         incomplete.SerializePartialAsString(),
         {{false, "Error", "Can't parse application data."}},
         "Can't parse application data."},
    };
    const std::string file = backup(core::Application::kApplicationDataFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.name != "missing") velmora_test::writeFile(file, c.bytes);
        app->favoriteMaterials.resize(2);
        facade->popups.clear();
        capture.entries.clear();
        app->loadApplicationData();
        EXPECT_TRUE(app->favoriteMaterials.empty());
        EXPECT_EQ(facade->popups, c.popups);
        EXPECT_EQ(capture.at(platform::kLogError).size(), c.error.empty() ? 0u : 1u);
        EXPECT_TRUE(c.error.empty() || errorLogged(c.error));
    }
}

TEST_F(ApplicationFavorites, AFailedSaveAsksToFreeSpaceAndKeepsTheChangeInMemory) {
    const std::string file = backup(core::Application::kApplicationDataFile);
    // A folder where the file goes: the new file cannot be put in place.
    std::filesystem::create_directories(file + "/occupied");
    app->addFavoriteMaterial("oak", {0.0f, 0.0f, 0.0f}, kNoIndexes);
    EXPECT_EQ(app->favoriteMaterials.size(), 1u);
    EXPECT_EQ(facade->popups,
              (std::vector<Popup>{
                  {false, "ERROR", "Application data save error, please free disk space on your storage."}}));
    EXPECT_TRUE(errorLogged("Can't save file : \"" + file + "\""));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// A child rewrites the file in a loop and is killed at a random moment (or, every fifth
// round, just before the new file is renamed into place): the file always parses.
TEST_F(ApplicationFavorites, AKilledWriterAlwaysLeavesAFileThatParses) {
    for (int i = 0; i < 200; ++i)
        app->addFavoriteMaterial("material_" + std::to_string(i), {0.1f, 0.2f, 0.3f}, {4.0f, 5.0f});
    const std::string file = backup(core::Application::kApplicationDataFile);
    std::mt19937 random(8);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int round = 0; round < 50; ++round) {
        const bool atRename = round % 5 == 4;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (atRename)
                platform::AtomicFileWriter::setBeforeRenameHook([](const char*) {
                    static int writes = 0;
                    if (++writes == 3) ::raise(SIGKILL);
                });
            for (;;) {
                app->addFavoriteMaterial("extra", {0.0f, 0.0f, 0.0f}, kNoIndexes);
                app->removeFavoriteMaterial("extra", {0.0f, 0.0f, 0.0f});
            }
        }
        if (!atRename) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        proto::core::ApplicationData data;
        ASSERT_TRUE(data.ParseFromString(velmora_test::readFile(file))) << "round " << round;
        ASSERT_TRUE(data.favorite_materials_size() == 200 || data.favorite_materials_size() == 201) << round;
    }
    app->loadApplicationData();
    EXPECT_GE(app->favoriteMaterials.size(), 200u);
    EXPECT_TRUE(facade->popups.empty());
    // The temporaries the killed writers left are gone with the next start.
    for (const auto& entry : std::filesystem::directory_iterator(facade->getBackupPath()))
        EXPECT_FALSE(platform::AtomicFileWriter::isTemporaryOf(entry.path().filename(),
                                                               core::Application::kApplicationDataFile))
            << entry.path();
}

// ---- Favourite objects ----

TEST_F(ApplicationFavorites, FavoriteObjectsAreCatalogueObjectsListedInTheOrderOfAddition) {
    auto catalogue = loadCatalogue();
    app->loadFavoriteObjects();
    EXPECT_EQ(core::CatalogueFavoriteObjects::getInstance()->getFavoriteObjectIds(), Ids{});
    app->addFavoriteObject("lamp");
    app->addFavoriteObject("sofa");
    app->addFavoriteObject("lamp");    // already there
    app->addFavoriteObject("unknown"); // not in the catalogue
    EXPECT_EQ(app->favoriteObjects, (Ids{"lamp", "sofa"}));
    EXPECT_EQ(objectsInFile(), (Ids{"lamp", "sofa"}));
    EXPECT_EQ(app->isFavoriteObject("sofa"), 1);
    EXPECT_EQ(app->isFavoriteObject("chair"), -1);
    // The seam hands the most recent first; the catalogue lists them in the order of addition.
    EXPECT_EQ(core::CatalogueFavoriteObjects::getInstance()->getFavoriteObjectIds(), (Ids{"sofa", "lamp"}));
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getObjectsFromCategory("FavoritesObjectsRooms")),
              (Ids{"lamp", "sofa"}));
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getObjectsFromFurnishing("FavoritesObjectsFurnishings")),
              (Ids{"lamp", "sofa"}));

    app->removeFavoriteObject("lamp");
    EXPECT_EQ(app->favoriteObjects, Ids{"sofa"});
    EXPECT_EQ(objectsInFile(), Ids{"sofa"});
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getObjectsFromCategory("FavoritesObjectsRooms")), Ids{"sofa"});
}

TEST_F(ApplicationFavorites, FavoriteObjectsTheCatalogueLostAreDroppedAtTheNextSave) {
    auto catalogue = loadCatalogue();
    writeObjectsFile({"chair", "retired", "sofa", "chair"});
    app->loadFavoriteObjects();
    // Repeated entries stay as the file had them.
    EXPECT_EQ(app->favoriteObjects, (Ids{"chair", "sofa", "chair"}));
    app->removeFavoriteObject("chair");
    EXPECT_EQ(objectsInFile(), Ids{"sofa"});
}

TEST_F(ApplicationFavorites, RemovingAnObjectRewritesTheFileOnlyWhenTheCatalogueHasIt) {
    auto catalogue = loadCatalogue();
    writeObjectsFile({"sofa", "retired"});
    app->loadFavoriteObjects();
    platform::AtomicFileWriter::setBeforeRenameHook(countRename);
    gRenames = 0;
    app->removeFavoriteObject("retired"); // not in the catalogue: nothing
    EXPECT_EQ(gRenames, 0);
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
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"garbage", "\x12\xff\xff", "Can't parse favorites-objets.data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::writeFile(file, c.bytes);
        app->favoriteObjects = {"sofa"};
        capture.entries.clear();
        app->loadFavoriteObjects();
        EXPECT_TRUE(app->favoriteObjects.empty());
        EXPECT_EQ(capture.at(platform::kLogError).size(), c.error.empty() ? 0u : 1u);
        EXPECT_TRUE(c.error.empty() || errorLogged(c.error));
    }
    EXPECT_TRUE(facade->popups.empty());
}

// ---- What's new ----

TEST_F(ApplicationFavorites, WhatsNewKeepsEveryVersionSeenAndReportsWhatItCannotRead) {
    const std::string file = backup(core::Application::kWhatsNewFile);
    proto::core::WhatsNewPopup seen;
    seen.add_versions("2.1");
    seen.add_versions("2.3");
    seen.add_versions("2.1");
    velmora_test::writeFile(file, seen.SerializeAsString());
    app->loadWhatsNew();
    EXPECT_EQ(app->whatsNewVersions, (Ids{"2.1", "2.3", "2.1"}));
    int logged = 0;
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
        if (entry.text.rfind("WHAT'S NEW POPUP SEEN FOR VERSION ", 0) == 0) ++logged;
    EXPECT_EQ(logged, 3);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "WHAT'S NEW POPUP SEEN FOR VERSION 2.3"));

    struct Case {
        std::string name;
        std::string bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing", "", ""},
        {"empty", "", "Can't load What's New data from file: " + file},
        {"garbage", "\x0a\xff\xff", "Can't parse What's New data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.name != "missing") velmora_test::writeFile(file, c.bytes);
        capture.entries.clear();
        app->loadWhatsNew();
        EXPECT_TRUE(app->whatsNewVersions.empty());
        EXPECT_EQ(capture.at(platform::kLogError).size(), c.error.empty() ? 0u : 1u);
        EXPECT_TRUE(c.error.empty() || errorLogged(c.error));
    }
}

// ---- The previous generation's favourites ----

// Runs SQL on a database made at `path`.
void runSql(const std::string& path, const std::string& sql) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(database);
}

constexpr const char* kV2Table =
    "CREATE TABLE vmr_favorite (id INTEGER PRIMARY KEY, idmaterial INTEGER, isobject INTEGER, color TEXT, "
    "brightness REAL);";

TEST_F(ApplicationFavorites, V2FavoritesAreTakenOverOnceThenTheDatabaseIsDeleted) {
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
    const Vector3<float> white(255.0f, 255.0f, 255.0f);
    const Vector2<float> picked(99.0f, 99.0f);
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
    for (int i = 1; i <= 2000; ++i)
        sql += "INSERT INTO vmr_favorite VALUES (" + std::to_string(i) + ", " +
               std::to_string(697 + i % 800) + ", 0, '0.1,0.2,0.3,1" + std::string(200, ' ') + "', 1);";
    runSql(v2Database(), sql + "COMMIT;");
    {
        std::fstream damaged(v2Database(), std::ios::in | std::ios::out | std::ios::binary);
        damaged.seekp(4096 * 40);
        const std::string garbage(4096, '\xff');
        damaged.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    capture.entries.clear();
    app->importV2Favorites();
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
    EXPECT_TRUE(platform::FileHelper::exists(v2Database()));
    EXPECT_TRUE(app->favoriteMaterials.empty());
}

} // namespace
