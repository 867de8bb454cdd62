/*
 * Checks the size classes of windows, the device profile that replaces or describes the real
 * screen, and the keyboard notices derived from it. A profile takes its values from an environment
 * variable, from the desktop defaults or from set(), which also passes the screen size in pixels
 * on to the platform facade. KeyboardTracker joins the parts: it watches the focus, reads the
 * keyboard height from the profile and posts through a NotificationCenter. The tests that depend
 * on the environment variable set or clear it before they build the profile.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRectF>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/SizeClass.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

using toolkit::DeviceProfile;
using toolkit::SizeClass;

namespace {

// Short names for the tables below, where a pair gives the class of the width first and that of
// the height second.
constexpr SizeClass::Class C = SizeClass::Compact;
constexpr SizeClass::Class R = SizeClass::Regular;
constexpr SizeClass::Class U = SizeClass::Unspecified;

} // namespace

TEST(SizeClass, FollowsTheSizeOfTheWindow) {
    struct Case {
        int width, height;
        SizeClass expected;
    };
    // The pairs 679 x 499 and 680 x 500 fix the limits: a width is regular from 680 on and a
    // height from 500 on. A width of 736 with a height of 414 is thus regular by compact. A window
    // of size zero has no class yet.
    const Case cases[] = {
        {375, 667, {C, R}}, {667, 375, {C, C}}, {736, 414, {R, C}}, {1024, 768, {R, R}},
        {679, 499, {C, C}}, {680, 500, {R, R}}, {0, 0, {U, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        QWidget window;
        // The child is never resized, so the expected class can come only from the window that
        // holds it.
        auto* inner = new QWidget(&window);
        window.resize(c.width, c.height);
        EXPECT_EQ(SizeClass::of(inner), c.expected);
    }
    EXPECT_EQ(SizeClass::of(nullptr), (SizeClass{U, U}));
}

TEST(SizeClass, AnOverrideWinsForItsScreenAndWhatItHolds) {
    QWidget window;
    window.resize(375, 667);
    auto* screen = new QWidget(&window);
    auto* inner = new QWidget(screen);
    auto* sibling = new QWidget(&window);
    // The override applies to the widget itself and to its descendants. The sibling lies outside
    // and still gets the class of the 375 x 667 window.
    SizeClass::setOverride(screen, SizeClass{R, R});
    EXPECT_EQ(SizeClass::of(inner), (SizeClass{R, R}));
    EXPECT_EQ(SizeClass::of(screen), (SizeClass{R, R}));
    EXPECT_EQ(SizeClass::of(sibling), (SizeClass{C, R}));
    // An empty optional removes the override, and the window's size counts again.
    SizeClass::setOverride(screen, std::nullopt);
    EXPECT_EQ(SizeClass::of(inner), (SizeClass{C, R}));
}

TEST(DeviceProfile, SimulatesTheDeviceNamedInTheEnvironment) {
    velmora_test::ScopedEnvironment env;
    env.set(DeviceProfile::kEnvironmentVariable, "phone:1334");
    DeviceProfile profile;
    EXPECT_TRUE(profile.isPhone());
    EXPECT_EQ(profile.nativeHeight(), 1334);
    EXPECT_EQ(profile.scale(), 2.0);
    // Sizes are in points: the native height of 1334 pixels divided by the scale of 2 gives 667.
    EXPECT_EQ(profile.screenSize(), QSizeF(375, 667));
    EXPECT_EQ(profile.orientation(), DeviceProfile::kOrientationPortrait);
    EXPECT_EQ(profile.keyboardHeight(), 216.0);
    EXPECT_EQ(profile.safeAreaInsets(), QMarginsF(0, 20, 0, 0));
    EXPECT_FALSE(profile.isLandscape());

    const std::optional<DeviceProfile::Values> side = DeviceProfile::parse("phone:2436:landscape");
    ASSERT_TRUE(side.has_value());
    // In landscape the sides are swapped, so the native height becomes the width: 2436 / 3 = 812.
    EXPECT_EQ(side->screenSize, QSizeF(812, 375));
    EXPECT_EQ(side->scale, 3.0);
    EXPECT_EQ(side->orientation, DeviceProfile::kOrientationLandscapeRight);

    // In turn: no height, a height that no device has, an unknown kind of device, an unknown
    // orientation and a height that is not a number.
    for (const char* bad : {"phone", "phone:1335", "watch:1334", "pad:2048:sideways", "phone:abc"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DeviceProfile::parse(bad).has_value());
    }
}

TEST(DeviceProfile, UnknownDeviceInTheEnvironmentGivesTheDesktopWithAWarning) {
    velmora_test::ScopedEnvironment env;
    env.set(DeviceProfile::kEnvironmentVariable, "phone:1");
    // The capture must exist before the profile, or the warning logged for the unknown device
    // would be missed.
    platform::ScopedLogCapture log;
    DeviceProfile profile;
    EXPECT_EQ(profile.values(), DeviceProfile::desktop());
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u);
}

TEST(DeviceProfile, DesktopIsATabletWithoutOrientationThatAsksTheWindow) {
    velmora_test::ScopedEnvironment env;
    env.clear(DeviceProfile::kEnvironmentVariable);
    DeviceProfile profile;
    EXPECT_EQ(profile.idiom(), DeviceProfile::Idiom::Pad);
    EXPECT_EQ(profile.nativeHeight(), 2048);
    // The scale comes from the real screen and so differs between machines, unlike the fixed
    // height of 2048.
    EXPECT_EQ(profile.scale(), QGuiApplication::primaryScreen()->devicePixelRatio());
    EXPECT_EQ(profile.orientation(), DeviceProfile::kOrientationUnknown);
    EXPECT_EQ(profile.keyboardHeight(), 0.0);
    QWidget window;
    window.resize(800, 600);
    // With an unknown orientation the shape of the given window decides: 800 x 600 is landscape
    // and 600 x 800 is not.
    EXPECT_TRUE(profile.isLandscape(&window));
    window.resize(600, 800);
    EXPECT_FALSE(profile.isLandscape(&window));
}

TEST(DeviceProfile, ChangesAreSignalledAndReachTheFacade) {
    velmora_test::IsolatedEnvironment isolated;
    velmora_test::RecordingFacade facade;
    DeviceProfile profile;
    QSignalSpy changed(&profile, &DeviceProfile::changed);
    profile.set(
        *DeviceProfile::device(DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationLandscapeLeft));
    EXPECT_EQ(changed.count(), 1);
    int32_t width = 0, height = 0;
    facade.getScreenSize(width, height);
    // The phone lies on its side, so it measures 667 x 375 points, which at scale 2 is 1334 x 750
    // pixels.
    EXPECT_EQ(width, 1334);
    EXPECT_EQ(height, 750);
    EXPECT_EQ(facade.getScreenScale(), 2.0);
    EXPECT_TRUE(profile.isLandscape());

    // Pixels are points × ratio, truncated.
    DeviceProfile::Values odd = profile.values();
    odd.screenSize = QSizeF(100.7, 50.9);
    odd.scale = 1.5;
    profile.set(odd);
    facade.getScreenSize(width, height);
    // 100.7 x 1.5 = 151.05 gives 151, and 50.9 x 1.5 = 76.35 gives 76.
    EXPECT_EQ(width, 151);
    EXPECT_EQ(height, 76);
}

TEST(KeyboardTracker, AnnouncesShowThenHideWithTheProfilesKeyboardHeight) {
    struct Case {
        const char* device; // none: the desktop
        double height;
        double screenHeight;
    };
    const Case cases[] = {{nullptr, 0.0, DeviceProfile::desktop().screenSize.height()},
                          {"phone:1334", 216.0, 667.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device ? c.device : "desktop");
        DeviceProfile profile;
        profile.set(c.device ? *DeviceProfile::parse(c.device) : DeviceProfile::desktop());
        toolkit::NotificationCenter center;
        toolkit::KeyboardTracker tracker(center, profile);
        QObject owner;
        std::vector<std::pair<QString, QVariantMap>> posts;
        // The callbacks capture the name by value, because the loop variable is gone by the time
        // they run; the list outlives the loop and is captured by reference.
        for (const char* name : {toolkit::KeyboardTracker::kWillShow, toolkit::KeyboardTracker::kWillHide})
            center.observe(name, &owner,
                           [&posts, name](const QVariantMap& info) { posts.emplace_back(name, info); });

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* button = new QPushButton("OK");
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        layout->addWidget(field);
        window.show();
        // Focus moves between widgets only in the active window, so without this the setFocus()
        // calls would not be noticed.
        QApplication::setActiveWindow(&window);
        button->setFocus();
        QCoreApplication::processEvents();
        // A button takes no text, so giving it the focus must not announce a keyboard.
        EXPECT_TRUE(posts.empty());

        field->setFocus();
        QCoreApplication::processEvents();
        button->setFocus();
        QCoreApplication::processEvents();

        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[0].first, "keyboardWillShow");
        EXPECT_EQ(posts[1].first, "keyboardWillHide");
        const QRectF shown = posts[0].second.value(toolkit::KeyboardTracker::kFrameEndKey).toRectF();
        const QRectF hidden = posts[1].second.value(toolkit::KeyboardTracker::kFrameEndKey).toRectF();
        // On the phone the frame is 216 high and ends at 667, so it starts at 451; hidden, it
        // starts at 667, just below the screen. On the desktop its height is 0, yet both notices
        // are still posted.
        EXPECT_EQ(shown.height(), c.height);
        EXPECT_EQ(shown.bottom(), c.screenHeight);
        EXPECT_EQ(hidden.top(), c.screenHeight);
        EXPECT_EQ(posts[0].second.value(toolkit::KeyboardTracker::kDurationKey).toDouble(), 0.25);
    }
}
