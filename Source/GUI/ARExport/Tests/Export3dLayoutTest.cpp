// The 3D export screen's layout over device profiles: the space under the export button
// by orientation, the centred content, the 4-inch phone's smaller labels and spacings.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <optional>
#include <vector>

#include "GUI/ARExport/Tests/Export3dFixture.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Window.h"

namespace arexport {
namespace export3d_layout_test {

using toolkit::DeviceProfile;

// Sets a device profile as the current one, lets the screen load or resize under it, and compares
// the constraint constants and spacings the screen arrived at with its own named values. The
// device helper looks a profile up by idiom, native height and orientation. The profile has to be
// current before the screen is built or resized, because that is when the layout takes its values.
// A rotation is played in that order too: the profile first, then the window's size, then a short
// advance for the work left to the next turn.
DeviceProfile::Values device(DeviceProfile::Idiom idiom, int nativeHeight, int orientation) {
    const std::optional<DeviceProfile::Values> values =
        DeviceProfile::device(idiom, nativeHeight, orientation);
    // ASSERT_TRUE cannot be used in a function that returns a value, so an unknown device is
    // reported with its height and the test goes on with default values rather than reading an
    // empty optional.
    EXPECT_TRUE(values.has_value()) << nativeHeight;
    return values.value_or(DeviceProfile::Values{});
}

class Export3dLayout : public testing::Export3dFixture {
protected:
    // Reads the screen shown last, so show() must have run before.
    double bottomSpace() { return screen->exportButtonBottomConstraint().constant(); }
};

TEST_F(Export3dLayout, TheSpaceUnderTheExportButtonFollowsTheOrientationOnRegularScreens) {
    struct Case {
        const char* name;
        DeviceProfile::Values profile;
        QSize window;
        double bottom;
    };
    // The native height stays the same whichever way the device is held. It is twice the window's
    // longer side: 2048 for 1024 points on the tablet, 1334 for 667 on the phone.
    const std::vector<Case> cases{
        {"tablet upright", device(DeviceProfile::Idiom::Pad, 2048, DeviceProfile::kOrientationPortrait),
         QSize(768, 1024), Export3dViewController::kPortraitBottomSpace},
        {"tablet on its side",
         device(DeviceProfile::Idiom::Pad, 2048, DeviceProfile::kOrientationLandscapeLeft), QSize(1024, 768),
         Export3dViewController::kLandscapeBottomSpace},
        // The desktop has no orientation: the space stays as laid out.
        {"desktop", DeviceProfile::desktop(), QSize(1280, 800), Export3dViewController::kDefaultBottomSpace},
        // Only a regular width and height take the space when the screen appears.
        {"phone upright", device(DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationPortrait),
         QSize(375, 667), Export3dViewController::kDefaultBottomSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceProfile::current().set(c.profile);
        // Builds a new screen for each case, so no case starts from the space that the one before
        // it was given.
        show(c.window);
        EXPECT_EQ(bottomSpace(), c.bottom);
    }
}

TEST_F(Export3dLayout, AfterARotationTheSpaceFollowsOnEveryScreen) {
    DeviceProfile::current().set(
        device(DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationPortrait));
    show(QSize(375, 667));
    // Fatal, because the checks after it only show a change if the screen starts from the default
    // space.
    ASSERT_EQ(bottomSpace(), Export3dViewController::kDefaultBottomSpace);

    DeviceProfile::current().set(
        device(DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationLandscapeRight));
    // The orientation is already the new one when the window changes size, so the layout that
    // follows the resize finds it.
    screen->hostWindow()->resize(667, 375);
    advance(0.01);
    EXPECT_EQ(bottomSpace(), Export3dViewController::kLandscapeBottomSpace);

    // Upside down counts as portrait: the same space is expected as for an upright device.
    DeviceProfile::current().set(
        device(DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationPortraitUpsideDown));
    screen->hostWindow()->resize(375, 667);
    advance(0.01);
    EXPECT_EQ(bottomSpace(), Export3dViewController::kPortraitBottomSpace);

    // Without an orientation a resize leaves it.
    DeviceProfile::current().set(DeviceProfile::desktop());
    screen->hostWindow()->resize(1024, 768);
    advance(0.01);
    // The portrait space left by the last rotation, and not the default, shows that the resize did
    // not touch it.
    EXPECT_EQ(bottomSpace(), Export3dViewController::kPortraitBottomSpace);
}

TEST_F(Export3dLayout, ShortContentIsCentredAndTallContentKeepsItsSpacing) {
    DeviceProfile::current().set(DeviceProfile::desktop());
    // Taller than the scroll view: as laid out.
    show(QSize(1024, 520));
    advance(0.01);
    // Makes sure that the 520-point window really leaves less height than the stack needs.
    // Otherwise the two checks below would be looking at centred content.
    ASSERT_LT(screen->scrollView()->height(), screen->stackView()->compressedFittingSize().height());
    EXPECT_EQ(screen->stackViewTopConstraint().constant(), Export3dViewController::kDefaultTopSpace);
    EXPECT_EQ(screen->stackView()->spacing(), Export3dViewController::kDefaultStackSpacing);

    // Shorter: a quarter of the free height above the stack and between its rows.
    show(QSize(1024, 1366));
    advance(0.01);
    const double top = screen->stackViewTopConstraint().constant();
    EXPECT_GT(top, Export3dViewController::kDefaultTopSpace);
    // The stack's spacing is a whole number while the constraint's constant may have a fraction:
    // 403 points of free height give 100.75 above the stack and 100 between the rows.
    EXPECT_EQ(screen->stackView()->spacing(), static_cast<int>(top));

    // The window grows: on the next turn the content is centred in the new height.
    screen->hostWindow()->resize(1024, 1800);
    advance(0.01);
    EXPECT_GT(screen->stackViewTopConstraint().constant(), top);
}

TEST_F(Export3dLayout, OnlyTheFourInchPhoneTakesTheSmallerLabelsAndSpacings) {
    struct Case {
        int nativeHeight;
        int labelPixels;
        int stackSpacing;
        int labelSpacing;
    };
    for (const Case& c : {Case{1136, 15, Export3dViewController::kSmallScreenStackSpacing,
                               Export3dViewController::kSmallScreenLabelSpacing},
                          Case{1334, 17, Export3dViewController::kDefaultStackSpacing,
                               Export3dViewController::kDefaultLabelSpacing}}) {
        SCOPED_TRACE(c.nativeHeight);
        DeviceProfile::current().set(
            device(DeviceProfile::Idiom::Phone, c.nativeHeight, DeviceProfile::kOrientationPortrait));
        // Loaded without a window, so the stack spacing read below is the one chosen for the
        // device on loading and not one computed by centring the content in a height.
        Export3dViewController loaded;
        loaded.loadViewIfNeeded();
        EXPECT_EQ(loaded.descriptionLabel()->font().pixelSize(), c.labelPixels);
        EXPECT_EQ(loaded.useLabel()->font().pixelSize(), c.labelPixels);
        EXPECT_EQ(loaded.stackView()->spacing(), c.stackSpacing);
        EXPECT_EQ(loaded.labelStackView()->spacing(), c.labelSpacing);
    }
}

} // namespace export3d_layout_test
} // namespace arexport
