// The settings: the device presets, reading the file, the setters' notifications and
// writes, and the file surviving a crash while it is rewritten.
#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Application/Tests/SettingsTestSupport.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tools/SelectionModel.h"
#include "Platform/LogCapture.h"

namespace {

using settings_test::SettingsFixture;
using Lines = std::vector<std::string>;

using Settings = SettingsFixture;

// ---- Device presets ----

TEST(SettingsDevice, ModelIdentifiersGiveTheirPerformanceType) {
    struct Case {
        const char* model;
        core::DevicePerformanceType type;
    };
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
    for (const Case& c : cases) EXPECT_EQ(core::Settings::performanceTypeOf(c.model), c.type) << c.model;
    EXPECT_STREQ(core::Settings::performanceTypeName(core::DevicePerformanceType::Unknown), "Unknown");
    EXPECT_STREQ(core::Settings::performanceTypeName(core::DevicePerformanceType::High), "High");
}

TEST_F(Settings, WithoutAFileTheDevicesPresetStandsAndItIsAFirstLaunch) {
    struct Case {
        const char* model;
        int shadows, msaa, quality;
    };
    for (const Case& c : {Case{"iPad8,1", 2, 4, 1}, Case{"iPhone5,1", 0, 2, 0}, Case{"x86_64", 2, 4, 1},
                          Case{"iPhone99,9", 2, 4, 1}}) {
        SCOPED_TRACE(c.model);
        core::Settings& s = make(c.model);
        EXPECT_FALSE(s.loadFile(path));
        EXPECT_TRUE(s.isFirstLaunch());
        EXPECT_EQ(s.getMaxShadows(), c.shadows);
        EXPECT_EQ(s.getMsaaSamples(), c.msaa);
        EXPECT_EQ(s.getGraphicalQuality(), c.quality);
        EXPECT_EQ(s.getCELShading(), 0);
        EXPECT_FALSE(s.getLightScattering());
        EXPECT_FALSE(s.getSSAO());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFov()), 0x42700001u);
        EXPECT_EQ(s.windowX, 0);
        EXPECT_EQ(s.windowY, 0);
        EXPECT_EQ(s.windowWidth, 1024);
        EXPECT_EQ(s.windowHeight, 600);
        EXPECT_TRUE(host.trophies.empty());
        EXPECT_TRUE(facade->popups.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(Settings, ALowDeviceDropsTheStoredRenderingOptionsAtLoadAndAtRendererStart) {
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

    s.setLightScattering(true);
    s.setMsaaSamples(4);
    listener.lines.clear();
    s.setRendererName("llvmpipe");
    EXPECT_EQ(s.getRendererName(), "llvmpipe");
    EXPECT_FALSE(s.getLightScattering());
    EXPECT_EQ(s.getMsaaSamples(), 2);
    EXPECT_EQ(listener.lines, (Lines{"9 false", "7 0", "13 2", "7 0"}));

    // Elsewhere the renderer's name changes nothing.
    core::Settings& high = make("iPad8,1");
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
    EXPECT_EQ(s.getProjectIndexToLoadAtStart(), 3);
    // A stored 60 differs from the constructor's value one step above it.
    EXPECT_EQ(s.getFov(), 60.0f);
    // No sample count of 0: it loads as 1.
    EXPECT_EQ(s.getMsaaSamples(), 1);
    EXPECT_EQ(s.getGalleryUserLogged(), 1);
    EXPECT_EQ(listener.lines,
              (Lines{"0 Stick", "1 TervaneThemeMilli", "2 false", "3 true", "12 60", "13 1", "14 1"}));
}

TEST_F(Settings, TheDeprecatedQualityIsAppliedFirstAndTheStoredOptionsWin) {
    proto::core::Settings message = storedDefaults();
    message.set_graphical_quality_deprecated(0);
    message.set_ssao(true);
    message.set_nb_msaa_samples(8);
    store(message);
    core::Settings& s = make();
    listener.lines.clear();
    ASSERT_TRUE(s.loadFile(path));
    EXPECT_TRUE(s.getSSAO());
    EXPECT_EQ(s.getMaxShadows(), 0);
    EXPECT_EQ(s.getMsaaSamples(), 8);
    EXPECT_EQ(s.getGraphicalQuality(), 1);
    EXPECT_EQ(listener.lines, (Lines{"0 Arrow", "1 TervaneThemeMilli", "11 0", "7 0", "13 2", "7 0",
                                     "10 true", "7 1", "13 8"}));
}

TEST_F(Settings, AStoredCelShadingLevelReadsAsTheHighestAcceptedAndIsWrittenSo) {
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        host.celShadingSupported = supported;
        host.initialized = false;
        proto::core::Settings message = storedDefaults();
        message.set_celshading(3);
        store(message);
        core::Settings& s = make();
        ASSERT_TRUE(s.loadFile(path));
        EXPECT_EQ(s.getCELShading(), supported ? 1 : 0);
        EXPECT_EQ(s.celShading.get(), 3);
        host.initialized = true;
        EXPECT_TRUE(s.save());
        EXPECT_EQ(stored().celshading(), supported ? 1 : 0);
    }
}

TEST_F(Settings, TheFirstNewStatusOfAnIdWins) {
    proto::core::Settings message = storedDefaults();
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
    const Case cases[] = {
        {"garbage", std::string("\xff\xff\xff\xff not a message"), true, {}, false},
        {"a required field missing",
         [] {
             proto::core::Settings message = storedDefaults();
             message.set_light_scattering(true);
             message.clear_snap();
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
        facade->popups.clear();
        listener.lines.clear();
        platform::ScopedLogCapture capture;
        EXPECT_EQ(s.loadFile(path), c.result);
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
    std::filesystem::resize_file(path, core::Settings::kMaxFileSize + 1);
    core::Settings& s = make();
    facade->popups.clear();
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(s.loadFile(path));
    EXPECT_FALSE(s.isFirstLaunch());
    EXPECT_EQ(facade->popups, (Lines{"Error / Can't load settings."}));
    EXPECT_TRUE(capture.contains(platform::kLogError, "Can't load settings from : \"" + path + "\""));
}

// ---- Setters ----

TEST_F(Settings, AnEqualValueSendsAndWritesNothing) {
    core::Settings& s = make();
    s.loadFile(path);
    s.setSkin("TervaneThemeMilli");
    s.setCameraControl("Arrow");
    host.initialized = true;
    ASSERT_TRUE(s.save());
    const std::string before = fileBytes();
    const auto written = std::filesystem::last_write_time(path);
    const int repaints = host.repaints;
    listener.lines.clear();

    s.setCameraControl("Arrow");
    s.setSkin("TervaneThemeMilli");
    s.setSkin("Other"); // falls back to the same default skin
    s.setInMeters(s.getInMeters());
    s.setRoomNameDisplayed(false);
    s.setWallCotationsDisplayed(true);
    s.setSnap(true);
    s.setCELShading(0, false);
    s.setLightScattering(false);
    s.setSSAO(false);
    s.setMaxShadows(2);
    s.setFov(s.getFov());
    s.setMsaaSamples(4);
    s.setGalleryUserLogged(0);
    s.setObjectsNewStatus({});
    EXPECT_TRUE(listener.lines.empty());
    EXPECT_EQ(host.repaints, repaints);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST_F(Settings, EachChangeTellsItsSlotAndRewritesTheFile) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    struct Case {
        const char* name;
        std::function<void()> change;
        Lines lines;
        std::function<bool(const proto::core::Settings&)> written;
    };
    const Case cases[] = {
        {"skin",
         [&] { s.setSkin("TervaneThemeBluePrint"); },
         {"1 TervaneThemeBluePrint"},
         [](const auto& m) { return m.skin() == "TervaneThemeBluePrint"; }},
        {"metres", [&] { s.setInMeters(false); }, {"2 false"}, [](const auto& m) { return !m.in_meters(); }},
        {"room names",
         [&] { s.setRoomNameDisplayed(true); },
         {"3 true"},
         [](const auto& m) { return m.room_name_displayed(); }},
        {"wall dimensions",
         [&] { s.setWallCotationsDisplayed(false); },
         {"4 false"},
         [](const auto& m) { return !m.wall_cotations_displayed(); }},
        {"snap", [&] { s.setSnap(false); }, {"5 false"}, [](const auto& m) { return !m.snap(); }},
        {"cel shading",
         [&] { s.setCELShading(1, false); },
         {"8 1"},
         [](const auto& m) { return m.celshading() == 1; }},
        {"light scattering",
         [&] { s.setLightScattering(true); },
         {"9 true"},
         [](const auto& m) { return m.light_scattering(); }},
        {"ssao", [&] { s.setSSAO(true); }, {"10 true"}, [](const auto& m) { return m.ssao(); }},
        {"no shadow",
         [&] { s.setMaxShadows(0); },
         {"11 0"},
         [](const auto& m) { return m.max_shadows() == 0; }},
        {"fov", [&] { s.setFov(75.9f); }, {"12 75.9"}, [](const auto& m) { return m.fov() == 75; }},
        {"samples",
         [&] { s.setMsaaSamples(8); },
         {"13 8"},
         [](const auto& m) { return m.nb_msaa_samples() == 8; }},
        {"gallery",
         [&] { s.setGalleryUserLogged(1); },
         {"14 1"},
         [](const auto& m) { return m.gallery_user_logged(); }},
        {"project index",
         [&] { s.setProjectIndexToLoadAtStart(4); },
         {},
         [](const auto& m) { return m.project_index_to_load_at_start() == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.lines.clear();
        const int repaints = host.repaints;
        c.change();
        EXPECT_EQ(listener.lines, c.lines);
        EXPECT_EQ(host.repaints, repaints + 1);
        EXPECT_TRUE(c.written(stored()));
    }
    // The quality followed the options: still 1 while light scattering or SSAO is on.
    EXPECT_EQ(s.getGraphicalQuality(), 1);
    listener.lines.clear();
    s.setLightScattering(false);
    s.setSSAO(false);
    EXPECT_EQ(listener.lines, (Lines{"9 false", "10 false", "7 0"}));
}

TEST_F(Settings, TheCameraControlReachesTheFileWithTheNextWrite) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    ASSERT_TRUE(s.save());
    const std::string before = fileBytes();
    listener.lines.clear();
    s.setCameraControl(core::SettingsSource::kCameraControlStick);
    EXPECT_EQ(listener.lines, (Lines{"0 Stick"}));
    EXPECT_EQ(fileBytes(), before);
    s.setSnap(false);
    EXPECT_EQ(stored().camera_control(), "Stick");
}

TEST_F(Settings, APresetAlwaysTellsTheQualityAndCountsItsTrophyEachTime) {
    core::Settings& s = make();
    listener.lines.clear();
    s.applyGraphicalPreset(1, true);
    s.applyGraphicalPreset(1, true);
    EXPECT_EQ(listener.lines, (Lines{"7 1", "7 1"}));
    EXPECT_EQ(host.trophies, (Lines{"perfectionniste=1", "perfectionniste=1"}));

    listener.lines.clear();
    s.setLightScattering(true);
    s.applyGraphicalPreset(0, false);
    // Never switches an option on; the quality follows the shadows.
    EXPECT_EQ(listener.lines, (Lines{"9 true", "9 false", "11 0", "7 0", "13 2", "7 0"}));
    EXPECT_EQ(host.trophies.size(), 2u);
}

TEST_F(Settings, CelShadingCountsItsTrophyAfterEachChangeAlsoBackToZero) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    s.setCELShading(1, true);
    EXPECT_EQ(host.trophies, (Lines{"innovateur+1"}));
    EXPECT_EQ(stored().celshading(), 1);
    s.setCELShading(0, true);
    EXPECT_EQ(host.trophies, (Lines{"innovateur+1", "innovateur+1"}));
    EXPECT_EQ(stored().celshading(), 0);
    s.setCELShading(5, false);
    EXPECT_EQ(host.trophies.size(), 2u);
    EXPECT_EQ(listener.lines, (Lines{"8 1", "8 0", "8 5"}));
}

TEST_F(Settings, TheMapsChangeWithoutASlotOrAWriteAndReachTheFileWithTheNextOne) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    ASSERT_TRUE(s.save());
    const std::string before = fileBytes();
    listener.lines.clear();
    core::CatalogueSettings::setIsOld(core::CatalogueSettings::NewStatusMap::kObjects, "sofa");
    s.setCategoriesNewStatus({{"kitchen", true}, {"bath", false}});
    EXPECT_TRUE(listener.lines.empty());
    EXPECT_EQ(fileBytes(), before);
    s.setSnap(false);
    const proto::core::Settings message = stored();
    ASSERT_EQ(message.objects_new_status_size(), 1);
    EXPECT_EQ(message.objects_new_status(0).id(), "sofa");
    EXPECT_FALSE(message.objects_new_status(0).status());
    ASSERT_EQ(message.categories_new_status_size(), 2);
    EXPECT_EQ(message.categories_new_status(0).id(), "bath");
    EXPECT_EQ(message.categories_new_status(1).id(), "kitchen");
}

// The file is one message in field order, as a whole serialisation writes it, and every
// change of a map, by whatever path, reaches the next write.
TEST_F(Settings, TheFileIsTheWholeMessageInFieldOrder) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    s.setCategoriesNewStatus({{"kitchen", true}});
    s.setObjectsNewStatus({{"sofa", false}, {"bed", true}});
    s.setGalleryUserLogged(1);
    s.setMsaaSamples(8);
    const auto canonical = [&] {
        std::string bytes = fileBytes();
        proto::core::Settings message;
        EXPECT_TRUE(message.ParseFromString(bytes));
        EXPECT_EQ(message.SerializeAsString(), bytes);
        return message;
    };
    EXPECT_EQ(canonical().objects_new_status_size(), 2);
    s.objectsNewStatus.mutableValue()["lamp"] = true;
    s.objectsNewStatus.notifyChanged();
    s.setSnap(false);
    EXPECT_EQ(canonical().objects_new_status_size(), 3);
    s.categoriesNewStatus.set({});
    s.setSnap(true);
    const proto::core::Settings message = canonical();
    EXPECT_EQ(message.categories_new_status_size(), 0);
    EXPECT_EQ(message.nb_msaa_samples(), 8);
    EXPECT_TRUE(message.gallery_user_logged());
}

TEST_F(Settings, NothingIsWrittenBeforeTheStartUpHasFinished) {
    core::Settings& s = make();
    s.loadFile(path);
    s.setSnap(false);
    s.setProjectIndexToLoadAtStart(2);
    s.applyGraphicalPreset(0, false);
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(Settings, AFailedWriteSaysSoAndKeepsTheValues) {
    std::filesystem::create_directories(path); // a folder where the file should go
    core::Settings& s = make();
    s.loadFile(path);
    facade->popups.clear();
    host.initialized = true;
    platform::ScopedLogCapture capture;
    s.setSnap(false);
    EXPECT_FALSE(s.getSnap());
    EXPECT_FALSE(s.save());
    EXPECT_EQ(facade->popups,
              (Lines{"ERROR / Can't save settings, please free disk space on your storage.",
                     "ERROR / Can't save settings, please free disk space on your storage."}));
    EXPECT_TRUE(capture.contains(platform::kLogError, "Can't save settings in file : \"" + path + "\""));
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(Settings, ListenersAddedDuringANotificationHearOnlyTheNextChange) {
    core::Settings& s = make();
    settings_test::RecordingSettingsListener late;
    struct Adder : core::SettingsListener {
        core::Settings* settings = nullptr;
        core::SettingsListener* late = nullptr;
        void snapChanged(core::SettingsSource*, bool) override { settings->addListener(late); }
    } adder;
    adder.settings = &s;
    adder.late = &late;
    s.addListener(&adder);
    s.setSnap(false);
    EXPECT_TRUE(late.lines.empty());
    s.setSnap(true);
    EXPECT_EQ(late.lines, (Lines{"5 true"}));
    s.removeListener(&adder);
    s.removeListener(&late);
    s.removeListener(&late); // not there any more: nothing changes
}

// The multi-selection flag lives in the selection tool; every request clears the
// selection and is told, also when the flag keeps its value.
class SettingsMultiSelection : public velmora_test::EditingHarness {};

TEST_F(SettingsMultiSelection, EveryRequestClearsTheSelectionAndIsToldEvenWithoutAChange) {
    settings_test::FakeSettingsHost host;
    core::Settings settings(&host);
    settings_test::RecordingSettingsListener listener;
    settings.addListener(&listener);
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    select({sofa});
    ASSERT_FALSE(selection->getSelections().empty());
    EXPECT_FALSE(settings.getMultiSelection());

    settings.setMultiSelection(false);
    EXPECT_TRUE(selection->getSelections().empty());
    EXPECT_FALSE(settings.getMultiSelection());
    EXPECT_EQ(listener.lines, (Lines{"6 false"}));

    select({sofa});
    settings.setMultiSelection(true);
    EXPECT_TRUE(selection->getSelections().empty());
    EXPECT_TRUE(settings.getMultiSelection());
    EXPECT_EQ(listener.lines, (Lines{"6 false", "6 true"}));
    settings.removeListener(&listener);
}

// A child rewrites the settings without pause and is killed at a random moment: the file
// left is always a whole message, the old one or the new one.
TEST_F(Settings, AKillWhileRewritingAlwaysLeavesAFileThatParses) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    core::Settings::StatusMap statuses;
    for (int i = 0; i < 3000; ++i) statuses["object_" + std::to_string(i)] = i % 2 == 0;
    s.setObjectsNewStatus(statuses);
    ASSERT_TRUE(s.save());
    for (int round = 0; round < 50; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) s.setFov(static_cast<float>(30 + i % 60));
        }
        ::usleep(static_cast<useconds_t>(200 + (round * 397) % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string bytes;
        ASSERT_TRUE(platform::FileHelper::loadFile(path, bytes)) << round;
        proto::core::Settings message;
        ASSERT_TRUE(message.ParseFromString(bytes)) << round;
        EXPECT_EQ(message.objects_new_status_size(), 3000);
    }
}

} // namespace
