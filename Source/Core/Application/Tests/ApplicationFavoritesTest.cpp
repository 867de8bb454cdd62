// The application's favourite materials and its data file: adding, removing, loading,
// saving, what an unreadable or unwritable file does. Favourite objects, the what's-new
// file and the previous generation's favourites are in ApplicationFavoriteObjectsTest.cpp.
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
#include "Core/Application/Tests/ApplicationFavoritesTestSupport.h"
#include "Core/Catalogue/CatalogueFavoriteObjects.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"

namespace {

using catalogue_test::Popup;
using namespace favorites_test;
using math::Vector2;
using math::Vector3;

// Colours go in on a 0-1 scale and are stored on a 0-255 scale. Two favourites are the same when
// the ids match and the stored components agree after their fractions are cut off.
TEST_F(ApplicationFavorites, MaterialsAreOnePerIdAndTruncatedColour) {
    const Vector2<float> indexes(3.0f, 7.0f);
    app->addFavoriteMaterial("oak", {0.5f, 0.5f, 0.5f}, indexes);
    app->addFavoriteMaterial("oak", {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f});  // same id and colour
    app->addFavoriteMaterial("oak", {0.499f, 0.5f, 0.5f}, indexes);     // 127.245: the same step
    app->addFavoriteMaterial("oak", {0.2f, 0.5f, 0.5f}, indexes);       // another colour
    app->addFavoriteMaterial("pine", {0.0f, 0.0f, 0.0f}, kNoIndexes);   // added without a colour
    app->addFavoriteMaterial("ash", {-1.0f, -1.0f, -1.0f}, kNoIndexes); // no colour: not scaled
    app->addFavoriteMaterial("ash", {-1.0f, -1.0f, -1.0f}, kNoIndexes); // found: not added again
    // The first addition wins whole: oak keeps the indexes 3, 7 and not the later 1, 1. The stored
    // colour keeps its fraction, 127.5, because the truncation serves only the comparison.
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
        // Index in the list in order of addition, or -1 when no favourite matches.
        int position;
    };
    // For oak, 127.9 is cut to 127 like the stored 127.5 and matches, while 0.502 gives 128.01,
    // thus 128, and does not. Ids are case-sensitive. No colour and black are different: pine was
    // stored black and is not found with -1, nor ash with 0.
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
    // Positions are not stable: c was at 2 and moves to 1 once b is gone, so a position obtained
    // before a removal must not be used after it.
    EXPECT_EQ(app->isFavoriteMaterial("c", {0.0f, 0.0f, 0.0f}), 1);
    const std::vector<Stored> expected = {{"a", {0, 0, 0}, kNoIndexes, false, ""},
                                          {"c", {0, 0, 0}, kNoIndexes, false, ""}};
    EXPECT_EQ(storedInFile(), expected);
}

TEST_F(ApplicationFavorites, AnImportedImageIsMarkedAndKeepsItsFile) {
    const std::string folder = isolated.root / "ImportedTextures";
    // The presence of the file under this id is what counts; its content is never decoded, so any
    // text will do.
    velmora_test::writeFile(folder + "/photo.webp", "not read");
    catalogue_test::FakeImportedTextures imported(folder);
    auto catalogue = load();
    // The call says nothing about an import: the application recognises photo by its id and fills
    // in the flag and the full path itself. For oak there is no such image, so the flag stays
    // false and the path empty.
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
    // The folder part of a path is dropped at loading, for plain too, although it is not imported.
    // The path of gone ends in a slash, so no file name remains and its imported mark is cleared.
    // Of two equal entries the first stays, with its own indexes: oak at 127.5 keeps 2, 5.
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
    // Repeated entries and paths from another folder are mended quietly; they are not a reason to
    // interrupt the user.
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
    // The count in the text is fixed at 1 because every file that needs mending in this test holds
    // a single favourite.
    const std::string warning =
        "application.data: 1 favourite materials with a colour or picker position out of range, read without";
    const Vector2<float> picked(2.0f, 5.0f);
    // A favourite with an unusable colour is not dropped: its id stays, and the colour and the
    // picker position both become -1.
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
    // The edges 0 and 255, and -1 and 99 for the picker, are accepted. A colour counts as absent
    // only when all three components are -1, so a lone -1 is out of range. A bad colour takes the
    // picker position with it, whereas a bad picker position leaves the colour alone.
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
        // dataOf copies the values unchecked, so a NaN or an infinity really reaches the file.
        // Going through addFavoriteMaterial would test the adding instead of the loading.
        velmora_test::writeFile(file, dataOf({c.stored}).SerializeAsString());
        capture.entries.clear();
        app->loadApplicationData();
        const std::vector<Stored> loaded = storedOf(app->favoriteMaterials);
        // This has to be an ASSERT: the next line reads the first element, which does not exist if
        // the favourite was lost.
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0], c.loaded);
        const bool mended = !(c.stored == c.loaded); // a NaN never equals itself: mended
        // Warnings are counted as well as matched, so that a sound file must give none and a
        // mended one exactly one.
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), mended ? 1u : 0u);
        EXPECT_EQ(capture.contains(platform::kLogWarning, warning), mended);
        // A query with any colour finds the favourite by whole steps, or not at all.
        EXPECT_EQ(app->isFavoriteMaterial("a", {nan, nan, nan}), -1);
    }
}

TEST_F(ApplicationFavorites, ApplicationDataOnlyInTheInternalFolderIsCopiedToTheBackupFolderFirst) {
    // The bytes are kept to compare with the copy: the backup must be the same file, not a new
    // save of what was loaded.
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
    // The internal file now has two favourites and the backup one, so the size already tells which
    // was read, and the id confirms it.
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
    // Only the id is set. The message then lacks required fields, and protobuf refuses it at
    // parsing although the bytes themselves are well formed; SerializePartialAsString is needed to
    // write it without that check.
    incomplete.add_favorite_materials()->set_id("oak");
    // A missing file is a normal state and stays silent. An empty file is reported as one that
    // cannot be opened, and the last two as ones that cannot be parsed, each with one popup and
    // one log entry of the same text.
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
        // Without this, the missing case would depend on what an earlier round left at the path.
        std::filesystem::remove(file);
        if (c.name != "missing") velmora_test::writeFile(file, c.bytes);
        // Two blank records stand in for earlier favourites, to show that a failed load empties
        // the list and does not leave old entries behind.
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
    // The addition is not undone when the save fails: memory is then ahead of the disk until a
    // later save succeeds.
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
    // Every addition saves, so a complete file of 200 favourites is in place before the first
    // child starts. The number also makes each rewrite long enough to be caught midway.
    for (int i = 0; i < 200; ++i)
        app->addFavoriteMaterial("material_" + std::to_string(i), {0.1f, 0.2f, 0.3f}, {4.0f, 5.0f});
    const std::string file = backup(core::Application::kApplicationDataFile);
    // The fixed seed repeats the same delays in each run, but where the child is by then still
    // depends on the scheduler.
    std::mt19937 random(8);
    // The delays are in microseconds, so a child gets at most about 3 ms beyond its start.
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
            // The child works on its own copy of the application, so the parent's list stays at
            // 200; the file is what they share. The loop has no exit, as a child that returned
            // from here would carry on with the test run.
            for (;;) {
                app->addFavoriteMaterial("extra", {0.0f, 0.0f, 0.0f}, kNoIndexes);
                app->removeFavoriteMaterial("extra", {0.0f, 0.0f, 0.0f});
            }
        }
        if (!atRename) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting comes before reading: once the child is reaped it can no longer replace the file
        // while it is being checked, and no zombie is left for the next round.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        proto::core::ApplicationData data;
        ASSERT_TRUE(data.ParseFromString(velmora_test::readFile(file))) << "round " << round;
        // A whole file has 200 favourites, or 201 if the last finished save was the one that added
        // extra. Another number would mean a file that parses but has lost entries.
        ASSERT_TRUE(data.favorite_materials_size() == 200 || data.favorite_materials_size() == 201) << round;
    }
    app->loadApplicationData();
    // The list now comes from the file, not from the 200 additions above, and may include extra if
    // the last child died after adding it.
    EXPECT_GE(app->favoriteMaterials.size(), 200u);
    EXPECT_TRUE(facade->popups.empty());
    // The temporaries the killed writers left are gone with the next start.
    for (const auto& entry : std::filesystem::directory_iterator(facade->getBackupPath()))
        EXPECT_FALSE(platform::AtomicFileWriter::isTemporaryOf(entry.path().filename(),
                                                               core::Application::kApplicationDataFile))
            << entry.path();
}

} // namespace
