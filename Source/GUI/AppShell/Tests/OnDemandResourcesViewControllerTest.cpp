// The content progress screen: made by its name, its label and bar findable and laid out
// inside its margins on the palette's background, and the orientations of the device it
// runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GUI/AppShell/OnDemandResourcesViewController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

namespace {

using shell::OnDemandResourcesViewController;
using toolkit::DeviceProfile;
using toolkit::NamedColors;

// The tests check the content progress screen from outside, making it once through the registry
// and otherwise with its constructor. The two that look at the label and bar put the screen in a
// 375 by 667 window and load its view before using either. The last one needs no window: it swaps
// the current device profile and reads the orientation mask back.
class OnDemandResources : public toolkit::testing::UiTestApp {};

TEST_F(OnDemandResources, IsMadeByItsNameAndShowsItsLabelAndBar) {
    auto* screen = toolkit::ScreenRegistry::instantiateAs<OnDemandResourcesViewController>(
        "OnDemandResourcesViewController");
    ASSERT_NE(screen, nullptr);
    // Construction alone builds no label, so code that reaches for it before the view is loaded
    // gets null.
    EXPECT_EQ(screen->progressLabel(), nullptr);
    window(QSize(375, 667), screen);
    screen->loadViewIfNeeded();
    ASSERT_NE(screen->progressLabel(), nullptr);
    ASSERT_NE(screen->progressView(), nullptr);
    // The lookup goes by object name, so renaming either child breaks this even when the accessors
    // still work.
    EXPECT_EQ(screen->findChild<toolkit::AttributedLabel*>("progressLabel"), screen->progressLabel());
    EXPECT_EQ(screen->findChild<toolkit::ProgressView*>("progressView"), screen->progressView());
    EXPECT_EQ(screen->progressView()->accessibleName(), "Download progress");
    screen->progressView()->setProgress(0.25);
    EXPECT_DOUBLE_EQ(screen->progressView()->progress(), 0.25);
    const auto& samples = toolkit::ScreenRegistry::samples();
    EXPECT_TRUE(
        std::any_of(samples.begin(), samples.end(), [](const toolkit::ScreenRegistry::Sample& sample) {
            return sample.name == "OnDemandResourcesViewController";
        }));
}

TEST_F(OnDemandResources, TheLabelAndTheBarStandInsideTheMarginsOnTheBackground) {
    auto* screen = new OnDemandResourcesViewController();
    toolkit::Window& w = window(QSize(375, 667), screen);
    screen->loadViewIfNeeded();
    // The text is a template whose placeholder takes the percentage. It is set before settle() so
    // that the geometry read below belongs to the final text.
    screen->progressLabel()->setText(
        toolkit::Texts::get(OnDemandResourcesViewController::kProgressText).arg(50));
    settle();
    EXPECT_EQ(screen->progressLabel()->text(), "Downloading content… 50%");
    const int inner = w.width() - 2 * OnDemandResourcesViewController::kMargin;
    for (QWidget* part :
         {static_cast<QWidget*>(screen->progressLabel()), static_cast<QWidget*>(screen->progressView())}) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_EQ(part->x(), OnDemandResourcesViewController::kMargin);
        EXPECT_EQ(part->width(), inner);
    }
    // The bar under the label, the pair in the middle of the height.
    EXPECT_EQ(screen->progressView()->y(),
              screen->progressLabel()->geometry().bottom() + 1 + OnDemandResourcesViewController::kSpacing);
    // QRect::bottom() is y + height - 1, hence the + 1 to reach the true lower edge. One pixel of
    // difference is allowed because an odd remainder cannot be halved: 567 free pixels split into
    // 283 and 284.
    const int above = screen->progressLabel()->y();
    const int below = screen->height() - (screen->progressView()->geometry().bottom() + 1);
    EXPECT_LE(std::abs(above - below), 1);
    const QImage image = toolkit::testing::picture(screen);
    // A tolerance of 0 demands the exact palette colour at this corner point.
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(2, 2)),
                                            NamedColors::named(NamedColors::kBackgroundPrimary), 0));
}

TEST_F(OnDemandResources, KeepsEveryOrientationOnAPadAndLandscapeElsewhere) {
    struct Case {
        DeviceProfile::Idiom idiom;
        int nativeHeight;
        int mask;
    };
    // One screen serves both cases, so the mask has to follow the current profile at each call and
    // cannot be fixed at construction.
    OnDemandResourcesViewController screen;
    for (const Case& c :
         {Case{DeviceProfile::Idiom::Pad, 2048, OnDemandResourcesViewController::kAllOrientations},
          Case{DeviceProfile::Idiom::Phone, 1334, OnDemandResourcesViewController::kLandscapeOrientations}}) {
        // The lookup may find no device for a pair of idiom and height. The assertion stops the
        // test before an empty optional is dereferenced.
        const std::optional<DeviceProfile::Values> device = DeviceProfile::device(c.idiom, c.nativeHeight);
        ASSERT_TRUE(device.has_value());
        DeviceProfile::current().set(*device);
        EXPECT_EQ(screen.supportedInterfaceOrientations(), c.mask) << c.nativeHeight;
    }
}

} // namespace
