// The one centimetre-to-pixel conversion, on the platform's real screen metrics: a length
// at the facade's density and scale, the desktop monitor assumed without a facade, and the
// application, the view's gesture recognizer and picking all measuring with it.
#include <gtest/gtest.h>

#include <memory>

#include "Core/Application/Application.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/PlatformScreenMetrics.h"
#include "Engine3D/GUI/GUIGestureRecognizer.h"
#include "Engine3D/Scene/PickConstants.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

// The Linux facade on a screen of a chosen density; the scale is set as the user
// interface sets it.
class ScreenFacade : public platform::PlatformSpecificationsLinux {
public:
    ScreenFacade(double dpi, double scale) : mDpi(dpi) { setScreen(1920, 1080, scale); }

protected:
    void computeDpi() override { dpi_ = mDpi; }

private:
    double mDpi;
};

} // namespace

TEST(PlatformScreenMetrics, ALengthIsItsInchesTimesTheScreensDensityAndScale) {
    struct Case {
        double dpi;
        double scale;
        float centimeters;
        float pixels;
    };
    const Case cases[] = {
        {160.0, 2.0, 1.0f, 125.98425f},                                // 0.39370078 in x 320 dots
        {160.0, 2.0, 0.5f, 62.992126f},                                // the tap distance
        {160.0, 1.0, 0.5f, 31.496063f}, {326.0, 2.0, 0.2f, 51.33858f}, // picking's 2 mm on a phone
        {96.0, 1.0, 2.54f, 96.0f},      {160.0, 2.0, 0.0f, 0.0f},
    };
    velmora_test::IsolatedEnvironment isolated;
    const core::PlatformScreenMetrics screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi x " << c.scale << ", " << c.centimeters << " cm");
        ScreenFacade facade(c.dpi, c.scale);
        ASSERT_EQ(screen.getDpi(), c.dpi);
        ASSERT_EQ(screen.getScreenScale(), c.scale);
        EXPECT_NEAR(screen.centimetersToPixels(c.centimeters), c.pixels, 1e-4f);
    }
}

TEST(PlatformScreenMetrics, WithoutAFacadeTheScreenIsADesktopMonitor) {
    ASSERT_EQ(platform::PlatformSpecifications::getInstance(), nullptr);
    const core::PlatformScreenMetrics screen;
    EXPECT_EQ(screen.getDpi(), 96.0);
    EXPECT_EQ(screen.getScreenScale(), 1.0);
    EXPECT_EQ(screen.getDeviceType(), engine3D::ScreenMetrics::kDeviceDesktop);
    EXPECT_NEAR(screen.centimetersToPixels(2.54f), 96.0f, 1e-4f);
}

// The application's own conversion, the tap distance of the view's recognizer (made on the
// platform's screen when no metrics are given) and picking's tolerance are the one
// conversion: on 160 dpi at scale 2, 1 cm, 5 mm and 2 mm.
TEST(PlatformScreenMetrics, TheApplicationTheRecognizerAndPickingMeasureWithIt) {
    velmora_test::IsolatedEnvironment isolated;
    ScreenFacade facade(160.0, 2.0);
    const core::PlatformScreenMetrics screen;

    core::Application application;
    EXPECT_NEAR(application.centimetersToPixels(1.0f), 125.98425f, 1e-4f);

    core::GUIInteractionComponent component(application.editorContext());
    EXPECT_NEAR(component.gestureRecognizer().getTapDistance(), 62.992126f, 1e-4f);

    const engine3D::PickConstants pick = engine3D::PickConstants::fromScreen(screen);
    EXPECT_NEAR(pick.tolerance, 25.19685f, 1e-4f);
    EXPECT_EQ(pick.radius, 75.0f); // 6 mm, whole pixels
}
