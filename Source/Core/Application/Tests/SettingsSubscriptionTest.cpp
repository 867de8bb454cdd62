// The settings' listeners leave the settings they joined when they go: the day-time
// manager, the camera manager and the skin manager each destroyed while the settings they
// joined are registered, no longer registered, or replaced by others, leave nothing in any
// list behind them. (Settings destroyed before their listeners are never touched again:
// the sanitizer build sees a call into them.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/CameraManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Core/SettingsSubscription.h"
#include "Core/SkinManager.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

// Settings that keep their listeners in a list the test reads.
class ListedSettings : public core::SettingsSource {
public:
    bool getInMeters() override { return true; }
    std::string getSkin() override { return core::SkinManager::kDefaultSkin; }
    void addListener(core::SettingsListener* listener) override { listeners.push_back(listener); }
    void removeListener(core::SettingsListener* listener) override { std::erase(listeners, listener); }

    std::vector<core::SettingsListener*> listeners;
};

// An owner of a registration, made on the registered settings; the listener it registered.
struct Owner {
    std::shared_ptr<void> object;
    core::SettingsListener* listener = nullptr;
};

template <class T> Owner make() {
    auto object = std::make_shared<T>();
    return {object, static_cast<core::SettingsListener*>(object.get())};
}

class SettingsSubscription : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
    }
    void TearDown() override {
        core::SettingsSource::setInstance(nullptr);
        resources.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

} // namespace

TEST_F(SettingsSubscription, AListenerThatGoesLeavesNoRegistrationBehind) {
    struct Kind {
        const char* name;
        Owner (*make)();
    };
    const Kind kinds[] = {
        {"day-time manager", make<core::DayTimeManager>},
        {"camera manager", make<core::CameraManager>},
        {"skin manager", make<core::SkinManager>},
    };
    enum class Then { StillRegistered, Unregistered, Replaced };
    struct Situation {
        const char* name;
        Then then;
    };
    const Situation situations[] = {
        {"the settings still registered", Then::StillRegistered},
        {"the settings no longer registered", Then::Unregistered},
        {"other settings registered since", Then::Replaced},
    };
    for (const Kind& kind : kinds) {
        for (const Situation& situation : situations) {
            SCOPED_TRACE(std::string(kind.name) + ", " + situation.name);
            ListedSettings joined;
            ListedSettings other;
            core::SettingsSource::setInstance(&joined);
            Owner owner;
            {
                platform::ScopedLogCapture quiet; // the skin manager finds no skin script here
                owner = kind.make();
            }
            ASSERT_EQ(joined.listeners, std::vector<core::SettingsListener*>{owner.listener});

            if (situation.then == Then::Unregistered) core::SettingsSource::setInstance(nullptr);
            if (situation.then == Then::Replaced) core::SettingsSource::setInstance(&other);
            owner.object.reset();

            EXPECT_TRUE(joined.listeners.empty()) << "left registered after its owner was destroyed";
            EXPECT_TRUE(other.listeners.empty());
            core::SettingsSource::setInstance(nullptr);
        }
    }
}

TEST_F(SettingsSubscription, SettingsThatGoFirstAreLeftAlone) {
    auto settings = std::make_unique<ListedSettings>();
    core::SettingsSource::setInstance(settings.get());
    auto manager = std::make_unique<core::CameraManager>();
    ASSERT_EQ(settings->listeners.size(), 1u);
    settings.reset();
    manager.reset(); // no call into the settings that are gone
    SUCCEED();
}

TEST(SettingsSubscriptionHandle, MovingHandsTheRegistrationOnAndResetEndsIt) {
    ListedSettings settings;
    core::SettingsListener first;
    core::SettingsListener second;
    core::SettingsSubscription a(&settings, &first);
    core::SettingsSubscription b(&settings, &second);
    EXPECT_EQ(settings.listeners, (std::vector<core::SettingsListener*>{&first, &second}));

    // The one moved into leaves its own registration first.
    b = std::move(a);
    EXPECT_EQ(settings.listeners, std::vector<core::SettingsListener*>{&first});
    a.reset(); // moved from: nothing to leave
    EXPECT_EQ(settings.listeners, std::vector<core::SettingsListener*>{&first});
    core::SettingsSubscription c(std::move(b));
    c.reset();
    EXPECT_TRUE(settings.listeners.empty());

    core::SettingsSubscription none(nullptr, &first);
    core::SettingsSubscription nobody(&settings, nullptr);
    EXPECT_TRUE(settings.listeners.empty());
}
