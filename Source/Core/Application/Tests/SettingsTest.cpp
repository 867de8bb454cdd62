// The settings: the device presets and reading the file. The setters' notifications and
// writes, and the file surviving a crash while it is rewritten, are in
// SettingsChangesTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Application/Tests/SettingsTestSupport.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Platform/LogCapture.h"

namespace {

using settings_test::SettingsFixture;
using Lines = std::vector<std::string>;

using Settings = SettingsFixture;

// ---- Device presets ----

TEST(SettingsDevice, ModelIdentifiersGiveTheirPerformanceType) {
    // The table pairs an identifier with the expected type; the type decides which rendering
    // preset new settings start from.
    struct Case {
        const char* model;
        core::DevicePerformanceType type;
    };
    // Medium is also the fallback: an identifier such as "iPhone99,9" and the empty string give
    // it, so an unknown device gets neither the Low restrictions nor an error.
    const Case cases[] = {
        {"iPhone5,1", core::DevicePerformanceType::Low},
        {"Watch6,4", core::DevicePerformanceType::Low},
        {"iPad3,6", core::DevicePerformanceType::Low},
        {"iPad8,1", core::DevicePerformanceType::High},
        {"iPad8,12", core::DevicePerformanceType::High},
        {"iPhone16,2", core::DevicePerformanceType::High},
        {"iPhone8,1", core::DevicePerformanceType::Medium},
        {"x86_64", core::DevicePerformanceType::Medium},
        {"iPhone99,9", core::DevicePerformanceType::Medium},
        {"", core::DevicePerformanceType::Medium},
        // A whole-string comparison: a prefix of a listed model is not that model.
        {"iPad8,1 ", core::DevicePerformanceType::Medium},
        {"iPhone5", core::DevicePerformanceType::Medium},
    };
    // The model is streamed into the message because the loop sets no trace; without it a failure
    // would not say which row broke.
    for (const Case& c : cases) EXPECT_EQ(core::Settings::performanceTypeOf(c.model), c.type) << c.model;
    // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(core::Settings::performanceTypeName(core::DevicePerformanceType::Unknown), "Unknown");
    EXPECT_STREQ(core::Settings::performanceTypeName(core::DevicePerformanceType::High), "High");
}

// Three things are checked at once: the preset chosen from the model identifier, the return value
// and first-launch flag for a missing file, and the silence of that case (no trophy, no pop-up, no
// file created).
TEST_F(Settings, WithoutAFileTheDevicesPresetStandsAndItIsAFirstLaunch) {
    struct Case {
        const char* model;
        int shadows, msaa, quality;
    };
    // The 2 shadows equal the limit the fixture sets in the light registry. The Low model gets 0
    // shadows and 2 samples, which reads as quality 0; the others get 2 shadows and 4 samples,
    // which reads as quality 1.
    for (const Case& c : {Case{"iPad8,1", 2, 4, 1}, Case{"iPhone5,1", 0, 2, 0}, Case{"x86_64", 2, 4, 1},
                          Case{"iPhone99,9", 2, 4, 1}}) {
        SCOPED_TRACE(c.model);
        core::Settings& s = make(c.model);
        // False here means that there was nothing to load. It is not reported as an error, unlike
        // the empty file further down, which also returns false but raises a pop-up.
        EXPECT_FALSE(s.loadFile(path));
        EXPECT_TRUE(s.isFirstLaunch());
        EXPECT_EQ(s.getMaxShadows(), c.shadows);
        EXPECT_EQ(s.getMsaaSamples(), c.msaa);
        EXPECT_EQ(s.getGraphicalQuality(), c.quality);
        EXPECT_EQ(s.getCELShading(), 0);
        EXPECT_FALSE(s.getLightScattering());
        EXPECT_FALSE(s.getSSAO());
        // The bits are compared because the value is the float just above 60, whose own bits are
        // 0x42700000. Printed with the usual six digits both read "60", and a comparison with
        // 60.0f would fail.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFov()), 0x42700001u);
        EXPECT_EQ(s.windowX, 0);
        EXPECT_EQ(s.windowY, 0);
        EXPECT_EQ(s.windowWidth, 1024);
        EXPECT_EQ(s.windowHeight, 600);
        EXPECT_TRUE(host.trophies.empty());
        EXPECT_TRUE(facade->popups.empty());
        // Loading must not write: the file is still missing after a first launch.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(Settings, ALowDeviceDropsTheStoredRenderingOptionsAtLoadAndAtRendererStart) {
    // The stored options are ones a Low device may not keep, next to two it may, so the test shows
    // that the preset wins over the file for some fields and not for others.
    proto::core::Settings message = storedDefaults();
    message.set_light_scattering(true);
    message.set_max_shadows(2);
    message.set_nb_msaa_samples(4);
    message.set_fov(70);
    message.set_celshading(1);
    store(message);
    core::Settings& s = make("iPhone5,1");
    ASSERT_TRUE(s.loadFile(path));
    EXPECT_FALSE(s.getLightScattering());
    EXPECT_EQ(s.getMaxShadows(), 0);
    EXPECT_EQ(s.getMsaaSamples(), 2);
    EXPECT_EQ(s.getGraphicalQuality(), 0);
    // The cel-shading level and the field of view survive.
    EXPECT_EQ(s.getCELShading(), 1);
    EXPECT_EQ(s.getFov(), 70.0f);

    // Loading has already dropped these options, so they are switched on again to give the
    // renderer's start something to drop.
    s.setLightScattering(true);
    s.setMsaaSamples(4);
    // Cleared after the setters, so that the lines compared below come from setRendererName alone.
    listener.lines.clear();
    s.setRendererName("llvmpipe");
    EXPECT_EQ(s.getRendererName(), "llvmpipe");
    EXPECT_FALSE(s.getLightScattering());
    EXPECT_EQ(s.getMsaaSamples(), 2);
    // Light scattering goes off, then the samples drop to 2, and each change is followed by the
    // quality (slot 7). The quality is therefore notified twice with the same value 0, and its
    // listeners must bear the repeat.
    EXPECT_EQ(listener.lines, (Lines{"9 false", "7 0", "13 2", "7 0"}));

    // Elsewhere the renderer's name changes nothing.
    core::Settings& high = make("iPad8,1");
    // The make() above destroyed the Low device's settings, so `s` dangles from here on and only
    // `high` may be used.
    high.setLightScattering(true);
    listener.lines.clear();
    high.setRendererName("llvmpipe");
    EXPECT_TRUE(high.getLightScattering());
    EXPECT_TRUE(listener.lines.empty());
}

// ---- Loading ----

TEST_F(Settings, StoredSkinsWithoutTheEditionWordFallBackToTheDefaultTheme) {
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // A stored name is kept when it contains "Tervane" at any position, with that capital:
    // "MyTervane" stays, while "tervane", "Default" and the empty name become "TervaneThemeMilli".
    for (const Case& c :
         {Case{"", "TervaneThemeMilli"}, Case{"Default", "TervaneThemeMilli"},
          Case{"tervane", "TervaneThemeMilli"}, Case{"TervaneThemeBluePrint", "TervaneThemeBluePrint"},
          Case{"MyTervane", "MyTervane"}, Case{"TervaneDefault", "TervaneDefault"}}) {
        SCOPED_TRACE(c.stored);
        proto::core::Settings message = storedDefaults();
        message.set_skin(c.stored);
        store(message);
        core::Settings& s = make();
        ASSERT_TRUE(s.loadFile(path));
        EXPECT_EQ(s.getSkin(), c.loaded);
    }
}

TEST_F(Settings, LoadingAppliesTheStoredValuesInTheirOrder) {
    proto::core::Settings message = storedDefaults();
    message.set_camera_control("Stick");
    message.set_in_meters(false);
    message.set_room_name_displayed(true);
    message.set_window_x(10);
    message.set_window_height(700);
    message.set_window_maximized(true);
    // The field is a number, read as a flag: the stored 2 comes back as true below.
    message.set_window_fullscreen(2);
    message.set_project_index_to_load_at_start(3);
    message.set_fov(60);
    message.set_nb_msaa_samples(0);
    message.set_gallery_user_logged(true);
    store(message);
    core::Settings& s = make();
    listener.lines.clear();
    ASSERT_TRUE(s.loadFile(path));
    EXPECT_FALSE(s.isFirstLaunch());
    EXPECT_EQ(s.getCameraControl(), "Stick");
    EXPECT_FALSE(s.getInMeters());
    EXPECT_TRUE(s.getRoomNameDisplayed());
    EXPECT_EQ(s.windowX, 10);
    EXPECT_EQ(s.windowHeight, 700);
    EXPECT_TRUE(s.windowMaximized);
    EXPECT_TRUE(s.getWindowFullscreen());
    // The index is taken as stored; nothing in this test creates projects for it to refer to.
    EXPECT_EQ(s.getProjectIndexToLoadAtStart(), 3);
    // A stored 60 differs from the constructor's value one step above it.
    EXPECT_EQ(s.getFov(), 60.0f);
    // No sample count of 0: it loads as 1.
    EXPECT_EQ(s.getMsaaSamples(), 1);
    // The getter gives a number, so the stored true is read back as 1.
    EXPECT_EQ(s.getGalleryUserLogged(), 1);
    EXPECT_EQ(listener.lines,
              (Lines{"0 Stick", "1 TervaneThemeMilli", "2 false", "3 true", "12 60", "13 1", "14 1"}));
}

TEST_F(Settings, TheDeprecatedQualityIsAppliedFirstAndTheStoredOptionsWin) {
    proto::core::Settings message = storedDefaults();
    // The old single quality level stands for a group of options. Quality 0 alone would leave 0
    // shadows and 2 samples; the options stored beside it then override what they cover.
    message.set_graphical_quality_deprecated(0);
    message.set_ssao(true);
    message.set_nb_msaa_samples(8);
    store(message);
    core::Settings& s = make();
    listener.lines.clear();
    ASSERT_TRUE(s.loadFile(path));
    EXPECT_TRUE(s.getSSAO());
    // The message stores no shadow count, so the 0 set by the deprecated quality remains.
    EXPECT_EQ(s.getMaxShadows(), 0);
    EXPECT_EQ(s.getMsaaSamples(), 8);
    // The quality read back is worked out from the options: ambient occlusion, switched on after
    // the old quality was applied, raises it from 0 to 1.
    EXPECT_EQ(s.getGraphicalQuality(), 1);
    // The old quality gives "11 0" and "13 2", each followed by "7 0"; then the stored options
    // give "10 true" with "7 1", and "13 8". If the order were reversed, quality 0 would undo the
    // stored 8 samples.
    EXPECT_EQ(listener.lines, (Lines{"0 Arrow", "1 TervaneThemeMilli", "11 0", "7 0", "13 2", "7 0",
                                     "10 true", "7 1", "13 8"}));
}

TEST_F(Settings, AStoredCelShadingLevelReadsAsTheHighestAcceptedAndIsWrittenSo) {
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        host.celShadingSupported = supported;
        // The first round leaves this true, so it is put back for the second load to run before
        // start-up has finished as well.
        host.initialized = false;
        proto::core::Settings message = storedDefaults();
        message.set_celshading(3);
        store(message);
        core::Settings& s = make();
        ASSERT_TRUE(s.loadFile(path));
        EXPECT_EQ(s.getCELShading(), supported ? 1 : 0);
        // The raw value stays at the stored 3 and the getter lowers it on reading. With support
        // the levels 3 and 2 are refused and 1 is accepted; without it the reading goes down to 0.
        EXPECT_EQ(s.celShading.get(), 3);
        host.initialized = true;
        EXPECT_TRUE(s.save());
        // What is written is the lowered level, not the raw 3, so a save replaces the stored
        // number for good.
        EXPECT_EQ(stored().celshading(), supported ? 1 : 0);
    }
}

// The file is outside data: what no view, camera or render target can use is not taken,
// with one WARNING for the file naming every field left out; the edges of each range are
// taken as they are.
TEST_F(Settings, ValuesOutOfTheirRangeAreNotTakenWithOneWarning) {
    using Message = proto::core::Settings;
    // The edit is a plain function pointer, so a lambda in the table cannot capture anything.
    struct Case {
        const char* name;
        void (*edit)(Message&);
        std::string mended; // the fields the WARNING names; empty: no WARNING
    };
    // The accepted ranges the rows pin down are 10 to 120 for the field of view, 0 to 16 for the
    // samples, at least 0 for level and shadows, and 32767 at most either way for the window's
    // position, whose size starts at 1. The position -32768 is just outside. The names in `mended`
    // must stand in the order the warning lists them.
    const Case cases[] = {
        {"the low edges",
         [](Message& m) {
             m.set_window_x(-32767);
             m.set_window_width(1);
             m.set_fov(10);
             m.set_nb_msaa_samples(0);
             m.set_celshading(0);
             m.set_max_shadows(0);
         },
         ""},
        {"the high edges",
         [](Message& m) {
             m.set_window_y(32767);
             m.set_window_height(32767);
             m.set_fov(120);
             m.set_nb_msaa_samples(16);
         },
         ""},
        {"field of view of 0", [](Message& m) { m.set_fov(0); }, "fov"},
        {"field of view of 180", [](Message& m) { m.set_fov(180); }, "fov"},
        {"most negative field of view", [](Message& m) { m.set_fov(INT32_MIN); }, "fov"},
        {"17 samples", [](Message& m) { m.set_nb_msaa_samples(17); }, "nb_msaa_samples"},
        {"negative samples", [](Message& m) { m.set_nb_msaa_samples(-4); }, "nb_msaa_samples"},
        {"negative level and count",
         [](Message& m) {
             m.set_celshading(-1);
             m.set_max_shadows(-3);
         },
         "celshading, max_shadows"},
        {"window geometry",
         [](Message& m) {
             m.set_window_x(-32768);
             m.set_window_y(INT32_MAX);
             m.set_window_width(0);
             m.set_window_height(-600);
         },
         "window_x, window_y, window_width, window_height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Message message = storedDefaults();
        // These values are in range and differ from the ones put into the settings below, so a
        // field that was taken can be told from one that was left: window_x is 5 when taken and 11
        // when left.
        message.set_window_x(5);
        message.set_window_y(6);
        message.set_window_width(800);
        message.set_window_height(500);
        c.edit(message);
        store(message);
        core::Settings& s = make();
        // The window's fields are public and set directly, to stand for a state from before the
        // load.
        s.windowX = 11;
        s.windowY = 12;
        s.windowWidth = 1300;
        s.windowHeight = 700;
        // Capturing starts after make(), so warnings logged while the settings are built would not
        // be counted.
        platform::ScopedLogCapture capture;
        ASSERT_TRUE(s.loadFile(path));
        const std::vector<platform::LogEntry> warnings = capture.at(platform::kLogWarning);
        // A substring search is enough because none of the names asked for is contained in
        // another.
        auto mended = [&c](const char* field) { return c.mended.find(field) != std::string::npos; };
        if (c.mended.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // ASSERT, because the next line reads the first element and the list might be empty.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].text,
                      "Settings file \"" + path + "\": values out of range not taken: " + c.mended);
        }
        // What is left out keeps the value the settings had; a negative level or count is 0.
        if (message.has_fov() && !mended("fov"))
            EXPECT_EQ(s.getFov(), static_cast<float>(message.fov()));
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFov()), 0x42700001u);
        // A stored 0 is in range but reads as 1, hence the max; 16 stays 16. A refused 17 or -4
        // leaves the 4 samples of the preset for "iPad8,1".
        if (message.has_nb_msaa_samples() && !mended("nb_msaa_samples"))
            EXPECT_EQ(s.getMsaaSamples(), std::max(message.nb_msaa_samples(), 1));
        else
            EXPECT_EQ(s.getMsaaSamples(), 4);
        // One expectation covers each row: an absent level, a stored 0 and a refused -1 all read
        // as 0.
        EXPECT_EQ(s.getCELShading(), 0);
        // A negative shadow count does not keep the preset's 2, unlike the other refused fields:
        // -3 gives 0, as a stored 0 does.
        EXPECT_EQ(s.getMaxShadows(), message.has_max_shadows() ? 0 : 2);
        EXPECT_EQ(s.windowX, mended("window_x") ? 11 : message.window_x());
        EXPECT_EQ(s.windowY, mended("window_y") ? 12 : message.window_y());
        EXPECT_EQ(s.windowWidth, mended("window_width") ? 1300 : message.window_width());
        EXPECT_EQ(s.windowHeight, mended("window_height") ? 700 : message.window_height());
    }
}

TEST_F(Settings, TheFirstNewStatusOfAnIdWins) {
    proto::core::Settings message = storedDefaults();
    // "sofa" comes twice with opposite values. The first, true, must stay; a plain overwrite while
    // reading would leave false.
    for (auto [id, status] : {std::pair{"sofa", true}, std::pair{"sofa", false}, std::pair{"bed", false}}) {
        proto::core::ObjectNewStatus* element = message.add_objects_new_status();
        element->set_id(id);
        element->set_status(status);
    }
    proto::core::CategoryNewStatus* category = message.add_categories_new_status();
    category->set_id("kitchen");
    category->set_status(false);
    store(message);
    core::Settings& s = make();
    ASSERT_TRUE(s.loadFile(path));
    EXPECT_EQ(s.getObjectsNewStatus(), (core::Settings::StatusMap{{"bed", false}, {"sofa", true}}));
    // The lookup gives a pointer, so an entry that is false can be told from no entry: "kitchen"
    // points to false and "bath" gives null.
    ASSERT_NE(s.getCategoryNewStatus("kitchen"), nullptr);
    EXPECT_FALSE(*s.getCategoryNewStatus("kitchen"));
    EXPECT_EQ(s.getCategoryNewStatus("bath"), nullptr);
    EXPECT_TRUE(s.hasObjectsNewStatus());
    // The catalogue's view of the same maps.
    EXPECT_FALSE(
        core::CatalogueSettings::isNew(core::CatalogueSettings::NewStatusMap::kCategories, "kitchen"));
    EXPECT_TRUE(core::CatalogueSettings::isNew(core::CatalogueSettings::NewStatusMap::kObjects, "sofa"));
}

TEST_F(Settings, UnreadableFilesKeepTheDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
        bool result;
        Lines popups;
        bool errorLogged;
    };
    // The return value does not say whether anything was applied: bytes that do not parse give
    // true with no pop-up and no error in the log, while an empty file gives false with both. In
    // each row the settings keep their defaults.
    const Case cases[] = {
        {"garbage", std::string("\xff\xff\xff\xff not a message"), true, {}, false},
        {"a required field missing",
         [] {
             proto::core::Settings message = storedDefaults();
             // This field is valid and differs from the default. Were the incomplete message taken
             // as far as it goes, light scattering would be on, which the loop checks.
             message.set_light_scattering(true);
             message.clear_snap();
             // The partial form is needed because a required field is missing; the ordinary
             // serialisation demands a complete message.
             return message.SerializePartialAsString();
         }(),
         true,
         {},
         false},
        {"empty", "", false, {"Error / Can't load settings."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::FileHelper::saveFile(path, c.bytes));
        core::Settings& s = make();
        // The facade lives through the whole loop, so the pop-up of an earlier row would otherwise
        // be counted again.
        facade->popups.clear();
        listener.lines.clear();
        platform::ScopedLogCapture capture;
        EXPECT_EQ(s.loadFile(path), c.result);
        // The file exists, so this is not a first launch, even for the row where loading fails.
        EXPECT_FALSE(s.isFirstLaunch());
        EXPECT_FALSE(s.getLightScattering());
        EXPECT_EQ(s.getMaxShadows(), 2);
        EXPECT_TRUE(listener.lines.empty());
        EXPECT_EQ(facade->popups, c.popups);
        EXPECT_EQ(capture.contains(platform::kLogError, "Can't load settings from : \"" + path + "\""),
                  c.errorLogged);
    }
}

// A file far larger than any settings file is refused unread, like one that cannot be
// read.
TEST_F(Settings, AnOversizedFileIsRefusedUnread) {
    store(storedDefaults());
    // The valid message is extended with zero bytes to one byte beyond the limit, so the content
    // at its start is good and the length is what differs from a normal file.
    std::filesystem::resize_file(path, core::Settings::kMaxFileSize + 1);
    core::Settings& s = make();
    facade->popups.clear();
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(s.loadFile(path));
    // As with an empty file, the refusal does not turn the start into a first launch.
    EXPECT_FALSE(s.isFirstLaunch());
    EXPECT_EQ(facade->popups, (Lines{"Error / Can't load settings."}));
    EXPECT_TRUE(capture.contains(platform::kLogError, "Can't load settings from : \"" + path + "\""));
}

} // namespace
