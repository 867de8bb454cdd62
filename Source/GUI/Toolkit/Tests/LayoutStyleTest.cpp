/*
 * Checks how a window's size becomes a size class and a layout style. Size classes come from fixed
 * limits on width and height, or from an override set on a widget above the view; layout styles
 * come from the window's share of the screen and from the kind of device. The pure rules are
 * checked on tables of sizes, without a shown window. The fixture tests resize a real window and
 * let it settle before they read the result.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "GUI/Toolkit/DeviceInfo.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/LayoutStyle.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

using toolkit::DeviceEnum;
using toolkit::DeviceProfile;
using toolkit::LayoutStyle;
using toolkit::SizeClass;
using Case = toolkit::SizeClass::Case;
using LayoutStyleKind = toolkit::LayoutStyle::Style;

namespace {

class SizeCaseTest : public toolkit::testing::UiTestApp {};
class LayoutStyleTest : public toolkit::testing::UiTestApp {};

} // namespace

// The first letter of a case is the width class and the second the height class, C for compact and
// R for regular. A phone turned on its side thus goes from CR to CC, and the larger phone to RC.
TEST(SizeClass, CaseOfAViewOnEachDevice) {
    struct Row {
        const char* device;
        Case expected;
    };
    const Row rows[] = {
        {"phone:1334", Case::CR}, {"phone:1334:landscape", Case::CC}, {"phone:2208:landscape", Case::RC},
        {"pad:2048", Case::RR},   {"pad:2732:landscape", Case::RR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        const std::optional<DeviceProfile::Values> device = DeviceProfile::parse(row.device);
        ASSERT_TRUE(device.has_value());
        QWidget window;
        auto* view = new QWidget(&window);
        // The window takes the size of the device's screen; the view is a plain child and gets its
        // case from the window above it.
        window.resize(device->screenSize.toSize());
        EXPECT_EQ(SizeClass::caseOf(view), row.expected);
    }
}

TEST(SizeClass, CaseIsUnspecifiedUnlessBothClassesAreKnown) {
    QWidget window;
    window.resize(375, 667);
    auto* screen = new QWidget(&window);
    auto* view = new QWidget(screen);
    // The override sits on the parent and the view is asked, so the lookup has to climb. With one
    // class left unspecified the result is Unspecified as a whole; the missing half is not filled
    // in from the window.
    SizeClass::setOverride(screen, SizeClass{SizeClass::Regular, SizeClass::Unspecified});
    EXPECT_EQ(SizeClass::caseOf(view), Case::Unspecified);
    SizeClass::setOverride(screen, SizeClass{SizeClass::Unspecified, SizeClass::Compact});
    EXPECT_EQ(SizeClass::caseOf(view), Case::Unspecified);
    // An override of both is the screen's case, whatever its window.
    SizeClass::setOverride(screen, SizeClass{SizeClass::Regular, SizeClass::Compact});
    // A 375 x 667 window alone would give CR, so RC can come only from the override.
    EXPECT_EQ(SizeClass::caseOf(view), Case::RC);
    EXPECT_EQ(SizeClass::caseOf(nullptr), Case::Unspecified);
}

TEST_F(SizeCaseTest, ResizingTheWindowAcrossTheThresholdsChangesTheCase) {
    toolkit::Window& shown = window(QSize(679, 499));
    auto* view = new QWidget(&shown);
    struct Step {
        int width, height;
        Case expected;
    };
    // The limits are 680 for the width and 500 for the height, both inclusive. The first four
    // steps move one side by one point at a time around them, so an off-by-one in either
    // comparison shows up.
    const Step steps[] = {
        {679, 499, Case::CC}, {680, 499, Case::RC}, {680, 500, Case::RR},
        {679, 500, Case::CR}, {375, 667, Case::CR},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.width << " x " << step.height);
        shown.resize(step.width, step.height);
        // The resize has to be processed before the case is read.
        settle();
        EXPECT_EQ(SizeClass::caseOf(view), step.expected);
    }
}

TEST(LayoutStyle, ClassifiesTheWindowByItsShareOfTheScreensWidth) {
    const QSizeF screen(1000, 800);
    struct Row {
        QSizeF window;
        LayoutStyleKind expected;
    };
    // On a screen 1000 wide, 450 to 550 counts as half, both ends included. 551 is already two
    // thirds and 449 one third. Full screen needs the whole height too, which is why 1000 x 700
    // falls back to two thirds.
    const Row rows[] = {
        {{1000, 800}, LayoutStyleKind::iPadFullscreen},
        {{500, 800}, LayoutStyleKind::iPadHalfScreen},
        {{450, 800}, LayoutStyleKind::iPadHalfScreen},
        {{550, 800}, LayoutStyleKind::iPadHalfScreen},
        {{551, 800}, LayoutStyleKind::iPadTwoThirdScreeen},
        {{449, 800}, LayoutStyleKind::iPadOneThirdScreen},
        {{1000, 700}, LayoutStyleKind::iPadTwoThirdScreeen}, // the whole width, not the whole height
        {{320, 800}, LayoutStyleKind::iPadOneThirdScreen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.window.width() << " x " << row.window.height());
        EXPECT_EQ(LayoutStyle::forWindow(DeviceProfile::Idiom::Pad, screen, row.window), row.expected);
    }
    // A phone fills its screen whatever the window, upright or on its side.
    EXPECT_EQ(LayoutStyle::forWindow(DeviceProfile::Idiom::Phone, QSizeF(667, 375), QSizeF(300, 375)),
              LayoutStyleKind::iPhoneFullScreen);

    // Large does not follow the width alone: a half screen is large while the wider two-thirds
    // style is not.
    EXPECT_TRUE(LayoutStyle::isLarge(LayoutStyleKind::iPadFullscreen));
    EXPECT_TRUE(LayoutStyle::isLarge(LayoutStyleKind::iPadHalfScreen));
    EXPECT_FALSE(LayoutStyle::isLarge(LayoutStyleKind::iPadTwoThirdScreeen));
    EXPECT_FALSE(LayoutStyle::isLarge(LayoutStyleKind::iPadOneThirdScreen));
    EXPECT_FALSE(LayoutStyle::isLarge(LayoutStyleKind::iPhoneFullScreen));
}

TEST_F(LayoutStyleTest, CurrentComparesTheWindowsFrameWithTheAvailableScreen) {
    toolkit::Window& shown = window(QSize(400, 300));
    QWindow* handle = shown.windowHandle();
    // The window handle exists once the native window has been created; the screen and the frame
    // are read through it.
    ASSERT_NE(handle, nullptr);
    const QSize available = handle->screen()->availableGeometry().size();
    // The frame counts, so a window whose frame fills the screen is full screen.
    const QSize decorations = handle->frameGeometry().size() - handle->geometry().size();

    // resize() sets the inner size, so the decorations are taken off first to make the outer frame
    // match the available area.
    shown.resize(available - decorations);
    settle();
    EXPECT_EQ(LayoutStyle::current(), LayoutStyleKind::iPadFullscreen);
    EXPECT_TRUE(LayoutStyle::isLargeLayout());

    // The frame is now half as wide and still full height, within the 45 to 55 percent band.
    shown.resize(available.width() / 2 - decorations.width(), available.height() - decorations.height());
    settle();
    EXPECT_EQ(LayoutStyle::current(), LayoutStyleKind::iPadHalfScreen);

    // A quarter of the width is below 45 percent, which gives the one-third style.
    shown.resize(available.width() / 4, available.height() / 2);
    settle();
    EXPECT_EQ(LayoutStyle::current(), LayoutStyleKind::iPadOneThirdScreen);
    EXPECT_FALSE(LayoutStyle::isLargeLayout());
    EXPECT_EQ(DeviceEnum::current(), DeviceEnum::iPad);

    // A phone on its side: the phone's style, whatever its window.
    DeviceProfile::current().set(*DeviceProfile::parse("phone:1334:landscape"));
    // The window keeps its quarter width; changing the device profile alone switches both the
    // style and the device kind.
    EXPECT_EQ(LayoutStyle::current(), LayoutStyleKind::iPhoneFullScreen);
    EXPECT_EQ(DeviceEnum::current(), DeviceEnum::iPhone);
}
