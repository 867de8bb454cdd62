// The Application's services over the real core: unit texts and wall limits, the overlay
// colour and its short list, favourites with and without a colour, named images, error
// pop-ups, analytics parameters, the imported-texture deletion's name check, the upload
// callback's one answer, and the virtual-reality findings as the screens read them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Settings.h"
#include "Core/Export/SketchFabUploadService.h"
#include "Core/Localization.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/SkinManager.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Internal/VrFindings.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "Platform/Analytics.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using bindings::AnalyticsValue;
using bindings::CoreAccess;
using bindings::Rgb;
using bindings::VrExportFinding;
using Ends = std::vector<std::string>;

// Channels run from 0 to 1. Cyan and yellow are the list the application starts with.
const Rgb kCyan{0.0f, 1.0f, 1.0f};
const Rgb kYellow{1.0f, 1.0f, 0.0f};
// Not in the starting list, and its 0.5 becomes 127.5 in the core, so a conversion that rounded to
// whole numbers would be noticed.
const Rgb kOrange{1.0f, 0.5f, 0.0f};

// Gives each test the core and platform objects behind the bindings, so a call made through app
// can be compared with the core's own state. Both pointers are borrowed.
class Services : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        // After a skip or fatal failure in the base, app and facade may not be usable, so nothing
        // is read from them.
        if (IsSkipped() || HasFatalFailure()) return;
        core = CoreAccess::getCppObject(*app);
        platformFacade = CoreAccess::getCppObject(*facade);
    }

    // Looks the uploader up at each call. The cast to a reference throws if the service is of
    // another type.
    utilities::SketchFabUploader& uploader() {
        return dynamic_cast<utilities::SketchFabUploadService&>(*core->modelUploadService()).uploader();
    }
    // A callback that writes each answer as "uid|uri".
    std::function<void(const std::string&, const std::string&)> recordInto(Ends& ends) {
        // Holds a reference to the vector, which therefore has to outlive each call of the
        // callback. An answer with empty uid and uri is written as "|".
        return [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + "|" + uri); };
    }
    // Gives access to the list of recorded requests, which stands in for windows on a screen.
    platform::HeadlessUiServices& ui() {
        return dynamic_cast<platform::HeadlessUiServices&>(platformFacade->getUiServices());
    }

    core::Application* core = nullptr;
    platform::PlatformSpecifications* platformFacade = nullptr;
};

// Compares the application's texts with those of the core's Localization for the same unit system,
// so the test doesn't fix the wording of either system.
TEST_F(Services, UnitTextsFollowTheSettingsUnlessTheCallerChoosesAndWallLimitsNever) {
    const core::Localization& texts = *core->getLocalization();
    core::Settings& settings = *core->getSettings();
    // Both settings are tried, because a method that ignored them would still pass in one of the
    // two.
    for (bool inMeters : {true, false}) {
        SCOPED_TRACE(inMeters ? "metric settings" : "imperial settings");
        settings.setInMeters(inMeters);
        EXPECT_EQ(app->localizeDimensions(2.5f), texts.localizeDimensions(inMeters, 2.5f));
        EXPECT_EQ(app->localizeAreaSize(12.0f), texts.localizeAreaSize(inMeters, 12.0f));
        // Compared with the core's own round trip and not with 2.5, as the text may hold a rounded
        // value.
        EXPECT_FLOAT_EQ(app->evaluateDimensions(app->localizeDimensions(2.5f)),
                        texts.evaluateDimensions(texts.localizeDimensions(inMeters, 2.5f), inMeters));
        // The caller's unit system wins over the settings'.
        EXPECT_EQ(app->localizeDimensions(2.5f, !inMeters), texts.localizeDimensions(!inMeters, 2.5f));
        EXPECT_EQ(app->localizeAreaSize(12.0f, !inMeters), texts.localizeAreaSize(!inMeters, 12.0f));

        // The same four numbers are expected in both passes of the loop, so the limits don't
        // follow the unit setting.
        EXPECT_EQ(app->wallMinThickness(), 0.05f);
        EXPECT_EQ(app->wallMaxThickness(), 1.0f);
        EXPECT_EQ(app->wallMinHeight(), 0.3f);
        EXPECT_EQ(app->wallMaxHeight(), 10.0f);
    }
    // Shows that the two systems give different texts; without this the comparisons above could
    // pass with the units ignored.
    EXPECT_NE(app->localizeDimensions(2.5f, true), app->localizeDimensions(2.5f, false));
    // A comma is accepted as the decimal separator.
    EXPECT_FLOAT_EQ(app->evaluateDimensions("2,5", true), 2.5f);
    // Unreadable text gives NaN, which is unequal even to itself, so it has to be tested with
    // isnan.
    EXPECT_TRUE(std::isnan(app->evaluateDimensions("two metres", true)));
    EXPECT_EQ(app->localizeLiquids(4.0f), texts.localizeLiquids(4.0f));
    EXPECT_EQ(app->localizePaintPerformance(10.0f), texts.localizePaintPerformance(10.0f));
}

TEST_F(Services, AChosenOverlayColourGoesFirstInTheListAndAKnownOneLeavesItAlone) {
    EXPECT_EQ(app->getOverlayColor(), std::nullopt);
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{kCyan, kYellow}));

    app->setOverlayColor(kOrange);
    // The list keeps its length of two: orange goes in front, cyan moves back and yellow drops
    // out.
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{kOrange, kCyan}));
    // Times 255 for the core's material drags.
    EXPECT_EQ(core->overlayColor(), (math::Vector3<float>{255.0f, 127.5f, 0.0f}));
    // Reading divides by 255 again: 127.5 / 255 is exactly 0.5, so the colour comes back
    // unchanged.
    EXPECT_EQ(app->getOverlayColor(), kOrange);

    // A colour of the list is the application's, and the list stays as it is.
    app->setOverlayColor(kCyan);
    EXPECT_EQ(app->getOverlayColor(), kCyan);
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{kOrange, kCyan}));

    app->setOverlayColor(std::nullopt);
    EXPECT_EQ(app->getOverlayColor(), std::nullopt);
    // The core has no optional colour and marks "none" with -1 in each channel. Clearing the
    // colour doesn't touch the list.
    EXPECT_EQ(core->overlayColor(), (math::Vector3<float>{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(app->preferedOverlayColors(), (std::vector<Rgb>{kOrange, kCyan}));

    // The list is a copy of what was set; an empty one takes the new colour alone.
    std::vector<Rgb> mine;
    app->setPreferedOverlayColors(mine);
    // The empty list takes yellow and isn't filled up with the starting colours.
    app->setOverlayColor(kYellow);
    EXPECT_EQ(app->preferedOverlayColors(), std::vector<Rgb>{kYellow});
    // The caller's vector is still empty, so the application added the colour to its own list.
    EXPECT_TRUE(mine.empty());
}

TEST_F(Services, TheCoresColoursReadFrom255WithMinusOneForNone) {
    // The pipette, not the current tool, has picked nothing.
    EXPECT_EQ(app->getLastMaterialPicked(), "");
    EXPECT_EQ(app->getLastOverlayColorIOSPicked(), std::nullopt);

    const std::optional<Rgb> none = std::nullopt;
    struct Case {
        math::Vector3<float> core;
        std::optional<Rgb> read;
    };
    // Black is the case to watch: three zeros are a real colour, and only the -1 triple may read
    // as none.
    const Case cases[] = {
        {{-1.0f, -1.0f, -1.0f}, none},
        {{255.0f, 128.0f, 0.0f}, Rgb{1.0f, 128.0f / 255.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, Rgb{0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Writes the core's channels directly, so reading is checked without the conversion done
        // by setOverlayColor.
        core->overlayColorValue[0] = c.core.x;
        core->overlayColorValue[1] = c.core.y;
        core->overlayColorValue[2] = c.core.z;
        EXPECT_EQ(app->getOverlayColor(), c.read) << c.core.x << " " << c.core.y << " " << c.core.z;
    }
}

// A favourite is identified by material and colour together, and "no colour" is a value of its
// own. The test adds a plain and a red favourite of one material and removes them one at a time.
TEST_F(Services, AFavouriteMaterialWithoutColourIsFoundWithoutOneAndNotAsBlack) {
    const std::optional<Rgb> none = std::nullopt;
    const Rgb black{0.0f, 0.0f, 0.0f};
    const Rgb red{1.0f, 0.0f, 0.0f};

    app->addFavoriteMaterial("gris_001", none, -1, -1);
    // Taken after the first add, so the check doesn't depend on how many favourites there were
    // before.
    const std::size_t count = core->favoriteMaterials.size();
    app->addFavoriteMaterial("gris_001", none, -1, -1);
    EXPECT_EQ(core->favoriteMaterials.size(), count) << "no second favourite without colour";
    const std::int32_t plain = app->isFavoriteMaterial("gris_001", none);
    ASSERT_GE(plain, 0);
    // If a missing colour were stored as zeros, this lookup for black would find the plain
    // favourite.
    EXPECT_EQ(app->isFavoriteMaterial("gris_001", black), -1);

    app->addFavoriteMaterial("gris_001", red, 3, 7);
    const std::int32_t coloured = app->isFavoriteMaterial("gris_001", red);
    ASSERT_GE(coloured, 0);
    EXPECT_NE(coloured, plain);
    // The number returned by isFavoriteMaterial is an index into the core's list, and the two
    // colour indexes 3 and 7 are kept there as a pair of floats.
    EXPECT_EQ(core->favoriteMaterials[static_cast<std::size_t>(coloured)].overlayColorIndexes,
              (math::Vector2<float>{3.0f, 7.0f}));
    EXPECT_EQ(app->isFavoriteMaterial("gris_001", Rgb{0.0f, 1.0f, 0.0f}), -1);
    // The colour matches but the material doesn't, the reverse of the check before it.
    EXPECT_EQ(app->isFavoriteMaterial("blanc_001", red), -1);

    app->removeFavoriteMaterial("gris_001", none);
    EXPECT_EQ(app->isFavoriteMaterial("gris_001", none), -1);
    // Checks just that it is found, since removing the plain favourite may have shifted its index.
    EXPECT_GE(app->isFavoriteMaterial("gris_001", red), 0) << "the coloured one stays";
    app->removeFavoriteMaterial("gris_001", red);
    EXPECT_EQ(app->isFavoriteMaterial("gris_001", red), -1);
}

TEST_F(Services, FavouriteObjectsAreCatalogueObjectsInTheOrderAdded) {
    app->addFavoriteObject("canape_001");
    app->addFavoriteObject("chaise_001");
    // An id that isn't in the catalogue is dropped without an error, so it is not found below.
    app->addFavoriteObject("no_such_object");
    EXPECT_EQ(app->isFavoriteObject("canape_001"), 0);
    EXPECT_EQ(app->isFavoriteObject("chaise_001"), 1);
    EXPECT_EQ(app->isFavoriteObject("no_such_object"), -1);
    app->removeFavoriteObject("canape_001");
    EXPECT_EQ(app->isFavoriteObject("canape_001"), -1);
    // The index is a position in the list: with the first favourite gone, the chair moves from 1
    // to 0.
    EXPECT_EQ(app->isFavoriteObject("chaise_001"), 0);
}

TEST_F(Services, ANamedImageIsDecodedFromTheResourcesOrTheSkinAndSvgIsLeftToTheScreens) {
    // Only in the skin's folders: the skin's image.
    const std::string skinPath = core->getSkinManager()->getImagePath("plan_background.png", true);
    const platform::Image expected = platform::ImageFile::loadPlatformImage(skinPath);
    // Without this, two images that both failed to load would have equal sizes and pass.
    ASSERT_FALSE(expected.isNull());
    const platform::Image skin = app->loadImage("plan_background.png");
    ASSERT_FALSE(skin.isNull());
    EXPECT_EQ(skin.width(), expected.width());
    EXPECT_EQ(skin.height(), expected.height());

    // A missing file, an SVG and a name that leads out of its folder through ".." all give a null
    // image, which the caller has to check for.
    EXPECT_TRUE(app->loadImage("no_such_image.png").isNull());
    EXPECT_TRUE(app->loadImage("GUI/Common/Symbols/trash.svg").isNull());
    EXPECT_TRUE(app->loadImage("../Data/Database/objects.csv").isNull());
}

TEST_F(Services, AnErrorPopupsMessageIsShownAsItStands) {
    platform::ScopedLogCapture log;
    // Both parts are printf conversions. Used as a format they would read arguments that don't
    // exist, and %n would write to memory, so the message has to arrive as plain text.
    app->errorPopup("t", "%s%n");
    ASSERT_FALSE(ui().requests.empty());
    EXPECT_EQ(ui().requests.back().operation, "showPopup");
    EXPECT_EQ(ui().requests.back().arguments, (std::vector<std::string>{"t", "%s%n"}));
}

TEST_F(Services, TheCacheDumpsGoToTheLog) {
    platform::ScopedLogCapture log;
    app->dumpTextures();
    app->dumpMaterials();
    // Looks for a part of the text among the entries of one level, so an entry logged at another
    // level doesn't count. The two dumps use different levels.
    const auto holds = [&log](int level, const std::string& text) {
        for (const platform::LogEntry& entry : log.at(level))
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(holds(platform::kLogDump, "TextureManager::dumpTextures"));
    EXPECT_TRUE(holds(platform::kLogInfo, "MATERIALS ("));
}

TEST_F(Services, AnalyticsParametersReachTheSinkAsTextsAndNumbers) {
    const platform::Analytics* sink = platformFacade->getAnalytics();
    ASSERT_NE(sink, nullptr);
    app->analyticsLogEvent("plain");
    // The map sorts its keys, so the parameters are expected in alphabetical order below and not
    // in the order written here.
    app->analyticsLogEvent("export", std::map<std::string, AnalyticsValue>{
                                         {"name", std::string("My \"House\"")},
                                         {"count", std::int32_t{3}},
                                         {"ratio", 0.25f},
                                         {"shared", true},
                                         {"private", false},
                                     });
    std::ifstream file(sink->path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    // Counted from the end, because the file may already hold earlier events. Each event takes one
    // line.
    const std::string& plain = lines[lines.size() - 2];
    const std::string& event = lines.back();
    EXPECT_NE(plain.find(R"("event":"plain","timed":false,"parameters":{})"), std::string::npos) << plain;
    EXPECT_NE(event.find(R"("event":"export","timed":false)"), std::string::npos) << event;
    // Booleans are written as 1 and 0, numbers without quotes, and the quotes inside the name are
    // escaped.
    EXPECT_NE(
        event.find(R"("parameters":{"count":3,"name":"My \"House\"","private":0,"ratio":0.25,"shared":1})"),
        std::string::npos)
        << event;
}

TEST_F(Services, AnImportedTextureNameThatIsNotOneFileOfItsFolderDeletesNothing) {
    const std::filesystem::path folder = core->getProjectManager()->getImportedTexturesPath();
    // This subfolder has to exist so that "Materials/../../x" really leads to the file outside the
    // folder.
    std::filesystem::create_directories(folder / "Materials");
    // Lies one level above the folder. The names passed below have no extension, so "../x" would
    // reach this file once ".webp" is added.
    const std::filesystem::path outside = folder.parent_path() / "x.webp";
    const std::filesystem::path inside = folder / "photo.webp";
    for (const std::filesystem::path& file : {outside, inside}) std::ofstream(file) << "image";

    platform::ScopedLogCapture log;
    // The first three lead to the outside file: directly, through a subfolder and as an absolute
    // path, which replaces the folder when joined to it. The last three name no file at all.
    const std::vector<std::string> refused = {
        "../x", "Materials/../../x", (folder.parent_path() / "x").string(), "", ".", "..",
    };
    for (const std::string& name : refused) {
        app->deleteImportedTexture(name);
        EXPECT_TRUE(std::filesystem::exists(outside)) << "'" << name << "'";
        EXPECT_TRUE(std::filesystem::exists(inside)) << "'" << name << "'";
    }
    // One error for each of the six refused names.
    EXPECT_EQ(log.at(platform::kLogError).size(), 6u);

    // A plain name still deletes its file, so the refusals above come from the names and not from
    // a deletion that does nothing.
    app->deleteImportedTexture("photo");
    EXPECT_FALSE(std::filesystem::exists(inside));
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(Services, TheUploadCallbackAnswersOnceAndAReplacedOneNever) {
    Ends first;
    Ends second;
    app->setSketchfabUploadCallback(recordInto(first));
    // A copy of what the core would call for the first callback, taken before the second one
    // replaces it, to imitate an answer that arrives late.
    const auto replaced = uploader().uploadCallback;
    app->setSketchfabUploadCallback(recordInto(second));
    replaced("old", "https://models.example/old");
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());

    // The first answer uses the callback up, so "m2" isn't recorded.
    uploader().uploadCallback("m1", "https://models.example/m1");
    uploader().uploadCallback("m2", "https://models.example/m2");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, Ends{"m1|https://models.example/m1"});
}

TEST_F(Services, AnUploadThatCannotStartAnswersTheFailureOnce) {
    // With empty settings the upload can't start, so no server or queue is needed and the failure
    // is expected before the call returns.
    uploader().settings = {};
    Ends ends;
    app->setSketchfabUploadCallback(recordInto(ends));
    platform::ScopedLogCapture log;
    app->uploadCurrentProjectToSketchfab();
    EXPECT_EQ(ends, Ends{"|"});
    // No callback has been set since the failure, so neither this second attempt nor the late
    // answer adds an entry.
    app->uploadCurrentProjectToSketchfab();
    uploader().uploadCallback("late", "answer");
    EXPECT_EQ(ends, Ends{"|"});
}

// Tests the conversion as a plain function, without the fixture, because it needs no running core.
TEST(VrFindings, CodesAndValuesPassThroughAndOnlyTheSkippedObjectsListCarriesIds) {
    using Entry = core::Application::ExportVRCheckEntry;
    EXPECT_TRUE(bindings::vrFindingsOf({}).empty());

    const std::vector<VrExportFinding> findings = bindings::vrFindingsOf({
        Entry{"PROJECT_TOO_BIG", 250.0f, 200.0f, {}},
        Entry{"NO_BIG_ROOM", -1.0f, -1.0f, {}},
        Entry{"OBJECTS_TO_SKIP", 0.0f, -1.0f, {}},
    });
    // Fatal, because the three findings are read by index below.
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].code, "PROJECT_TOO_BIG");
    EXPECT_EQ(findings[0].current, 250.0f);
    EXPECT_EQ(findings[0].allowed, 200.0f);
    // No list at all, which differs from the empty list expected for "OBJECTS_TO_SKIP".
    EXPECT_FALSE(findings[0].skippedObjects.has_value());
    EXPECT_EQ(findings[1].code, "NO_BIG_ROOM");
    // Negative values pass through as they are and aren't turned into zero or left out.
    EXPECT_EQ(findings[1].current, -1.0f);
    EXPECT_FALSE(findings[1].skippedObjects.has_value());
    EXPECT_EQ(findings[2].code, "OBJECTS_TO_SKIP");
    // The code decides whether there is a list, not its contents: this entry names no objects and
    // still gets an empty one.
    ASSERT_TRUE(findings[2].skippedObjects.has_value());
    EXPECT_TRUE(findings[2].skippedObjects->empty());
}

} // namespace
