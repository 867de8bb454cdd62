// The content progress screen: made by its name, with its label and bar once loaded, and
// the orientations of the device it runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GUI/AppShell/OnDemandResourcesViewController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace {

using shell::OnDemandResourcesViewController;
using toolkit::DeviceProfile;

class OnDemandResources : public toolkit::testing::UiTestApp {};

TEST_F(OnDemandResources, IsMadeByItsNameAndShowsItsLabelAndBar) {
    auto* screen = toolkit::ScreenRegistry::instantiateAs<OnDemandResourcesViewController>(
        "OnDemandResourcesViewController");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->progressLabel(), nullptr);
    window(QSize(375, 667), screen);
    screen->loadViewIfNeeded();
    ASSERT_NE(screen->progressLabel(), nullptr);
    ASSERT_NE(screen->progressView(), nullptr);
    screen->progressView()->setProgress(0.25);
    EXPECT_DOUBLE_EQ(screen->progressView()->progress(), 0.25);
    const auto& samples = toolkit::ScreenRegistry::samples();
    EXPECT_TRUE(
        std::any_of(samples.begin(), samples.end(), [](const toolkit::ScreenRegistry::Sample& sample) {
            return sample.name == "OnDemandResourcesViewController";
        }));
}

TEST_F(OnDemandResources, KeepsEveryOrientationOnAPadAndLandscapeElsewhere) {
    struct Case {
        DeviceProfile::Idiom idiom;
        int nativeHeight;
        int mask;
    };
    OnDemandResourcesViewController screen;
    for (const Case& c :
         {Case{DeviceProfile::Idiom::Pad, 2048, 30}, Case{DeviceProfile::Idiom::Phone, 1334, 24}}) {
        const std::optional<DeviceProfile::Values> device = DeviceProfile::device(c.idiom, c.nativeHeight);
        ASSERT_TRUE(device.has_value());
        DeviceProfile::current().set(*device);
        EXPECT_EQ(screen.supportedInterfaceOrientations(), c.mask) << c.nativeHeight;
    }
}

} // namespace
