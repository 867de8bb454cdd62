#pragma once
// The settings on their own: a facade whose model identifier and error pop-ups the test
// controls, a fake of the application's side (start-up finished or not, cel-shading
// support, repaints and trophies recorded), a listener writing every notification as one
// line, and a settings file in a temporary folder. The light registry allows 2 shadows, as
// the application's start sets it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Application/Settings.h"
#include "Core/Application/SettingsHost.h"
#include "Core/SettingsListener.h"
#include "Core/core.pb.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace settings_test {

class PopupFacade : public velmora_test::RecordingFacade {
public:
    // The source position is dropped, so expected pop-ups do not change when code moves. A title
    // "Error" and a message "Can't load settings." become "Error / Can't load settings.".
    void showErrorPopup(const std::string& /*file*/, int32_t /*line*/, const std::string& title,
                        const std::string& message) override {
        popups.push_back(title + " / " + message);
    }
    std::vector<std::string> popups;
};

class FakeSettingsHost : public core::SettingsHost {
public:
    bool isInitialized() override { return initialized; }
    void requestRepaint() override { ++repaints; }
    bool isCelShadingLevelAccepted(int level) override {
        // Level 0 is accepted even without support, which gives a search downwards a place to end:
        // from 3 it stops at 1 with support and at 0 without.
        return level == 0 || (level == 1 && celShadingSupported);
    }
    void setTrophyValue(const std::string& trophy, std::int32_t value) override {
        // A value that is set reads "name=5", an increment "name+1", so both kinds share one list
        // in the order they came.
        trophies.push_back(trophy + "=" + std::to_string(value));
    }
    void incrementTrophyIfEnabled(const std::string& trophy) override { trophies.push_back(trophy + "+1"); }

    bool initialized = false;
    bool celShadingSupported = true;
    int repaints = 0;
    std::vector<std::string> trophies;
};

// "<slot> <value>" per notification, the slot by its number.
class RecordingSettingsListener : public core::SettingsListener {
public:
    void cameraControlChanged(core::SettingsSource*, const std::string& v) override { note(0, v); }
    void skinChanged(core::SettingsSource*, const std::string& v) override { note(1, v); }
    void inMetersChanged(core::SettingsSource*, bool v) override { note(2, v); }
    void roomNameDisplayedChanged(core::SettingsSource*, bool v) override { note(3, v); }
    void wallCotationsDisplayedChanged(core::SettingsSource*, bool v) override { note(4, v); }
    void snapChanged(core::SettingsSource*, bool v) override { note(5, v); }
    void multiSelectionChanged(core::SettingsSource*, bool v) override { note(6, v); }
    void graphicalQualityChanged(core::SettingsSource*, int v) override { note(7, v); }
    void celShadingChanged(core::SettingsSource*, int v) override { note(8, v); }
    void lightScatteringChanged(core::SettingsSource*, bool v) override { note(9, v); }
    void ssaoChanged(core::SettingsSource*, bool v) override { note(10, v); }
    void maxShadowsChanged(core::SettingsSource*, int v) override { note(11, v); }
    void fovChanged(core::SettingsSource*, float v) override { note(12, v); }
    void msaaSamplesChanged(core::SettingsSource*, int v) override { note(13, v); }
    void galleryUserLoggedChanged(core::SettingsSource*, int v) override { note(14, v); }

    std::vector<std::string> lines;

private:
    // With boolalpha a bool prints as "true" or "false". A float prints with six significant
    // digits, so 60 and the next float above it both give "60"; tests that need the difference
    // compare the bits.
    template <typename T> void note(int slot, const T& value) {
        std::ostringstream text;
        text << slot << " " << std::boolalpha << value;
        lines.push_back(text.str());
    }
};

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        isolated.env.set("VELMORA_DEVICE_MODEL", "iPad8,1");
        facade = std::make_unique<PopupFacade>();
        // The registry outlives the test, so its limit is remembered here and restored in
        // TearDown; otherwise later tests in the process would run with 2.
        previousMaxShadows = engine3D::LightRegistry::getInstance().getMaxShadowMaps();
        engine3D::LightRegistry::getInstance().setMaxShadowMaps(2);
        path = folder / "settings.proto";
    }
    void TearDown() override {
        // The settings go first, while the facade and the test's shadow limit are still in place.
        settings.reset();
        engine3D::LightRegistry::getInstance().setMaxShadowMaps(previousMaxShadows);
        facade.reset();
    }

    // New settings on the device `model`, with the listener registered.
    core::Settings& make(const std::string& model = "iPad8,1") {
        isolated.env.set("VELMORA_DEVICE_MODEL", model);
        // The old settings are destroyed before the new ones are built. With the assignment alone,
        // the new object would be constructed while the old one still existed.
        settings.reset();
        settings = std::make_unique<core::Settings>(&host);
        // The listener joins after construction, so notifications from the constructor are not in
        // its lines.
        settings->addListener(&listener);
        return *settings;
    }
    // A complete message with the values the application's defaults give.
    static proto::core::Settings storedDefaults() {
        // The fields not set here, such as the field of view, the samples and the shadows, stay
        // absent, and the loaded settings keep the preset for them. A test adds the ones it is
        // about.
        proto::core::Settings message;
        message.set_camera_control("Arrow");
        message.set_skin("TervaneThemeMilli");
        message.set_room_name_displayed(false);
        message.set_wall_cotations_displayed(true);
        message.set_snap(true);
        message.set_window_x(0);
        message.set_window_y(0);
        message.set_window_width(1024);
        message.set_window_height(600);
        return message;
    }
    void store(const proto::core::Settings& message) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(platform::FileHelper::saveFile(path, message.SerializeAsString()));
    }
    proto::core::Settings stored() const {
        proto::core::Settings message;
        std::string bytes;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(platform::FileHelper::loadFile(path, bytes));
        EXPECT_TRUE(message.ParseFromString(bytes));
        return message;
    }
    std::string fileBytes() const {
        std::string bytes;
        platform::FileHelper::loadFile(path, bytes);
        return bytes;
    }

    velmora_test::IsolatedEnvironment isolated;
    velmora_test::TempFolder folder;
    std::unique_ptr<PopupFacade> facade;
    FakeSettingsHost host;
    RecordingSettingsListener listener;
    // Declared after the host and the listener it holds pointers to, so it is destroyed before
    // them even if TearDown did not run.
    std::unique_ptr<core::Settings> settings;
    std::string path;
    int previousMaxShadows = 0;
};

} // namespace settings_test
