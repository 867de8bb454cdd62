// The sign-in screen's layout: side by side on a regular-regular screen in landscape,
// stacked in portrait and on a phone; room for the keyboard; a press on the background
// ending the editing.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QRectF>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantMap>

#include "GUI/Account/DescriptionView.h"
#include "GUI/Account/SignView.h"
#include "GUI/CommunityClient/Screens/Tests/SignViewFixture.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace community::testing {

namespace {

using toolkit::DeviceProfile;
using toolkit::testing::UiEnvironment;

class SignViewControllerLayout : public SignViewControllerTest {
protected:
    // Gives the tablet's values for one orientation. The base values are used unchanged for
    // landscape; for portrait the screen's width and height are swapped too, so that size and
    // orientation agree.
    static DeviceProfile::Values tablet(int orientation) {
        DeviceProfile::Values values = UiEnvironment::tablet();
        values.orientation = orientation;
        if (orientation == DeviceProfile::kOrientationPortrait) values.screenSize.transpose();
        return values;
    }
    // The part's frame in the content's coordinates.
    QRect frameOf(QWidget* part) const { return QRect(part->mapTo(content(), QPoint(0, 0)), part->size()); }
    QWidget* content() const { return sign->scrollView()->widget(); }
};

TEST_F(SignViewControllerLayout, ARegularScreenPutsTheViewsSideBySideInLandscapeAndStacksThemInPortrait) {
    // The profile is set before the screen opens, so the first layout already sees a tablet in
    // landscape.
    DeviceProfile::current().set(tablet(DeviceProfile::kOrientationLandscapeLeft));
    openSign(account::SignType::logIn, false, false, QSize(1024, 768));
    // Only a regular-regular screen may go side by side; with another size class the checks below
    // would say nothing.
    ASSERT_EQ(sign->traitCollection().toCase(), toolkit::SizeClass::Case::RR);

    EXPECT_EQ(sign->stackView()->direction(), QBoxLayout::LeftToRight);
    EXPECT_TRUE(sign->stackViewVerticalCenterConstraint().isActive());
    const QRect description = frameOf(sign->descriptionView());
    const QRect form = frameOf(sign->signView());
    // One pixel of tolerance, as an odd width cannot be split into equal halves.
    EXPECT_NEAR(description.width(), form.width(), 1);
    EXPECT_LE(description.right(), form.left());
    // Centred: as much room above the form as below it.
    const int above = form.top();
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. In a content 768
    // high, a form from 100 with a height of 568 has its bottom at 667, and 768 - 667 - 1 leaves
    // 100 below, as above.
    const int below = content()->height() - form.bottom() - 1;
    EXPECT_GT(above, 0);
    EXPECT_NEAR(above, below, 2);

    // Turned upright.
    DeviceProfile::current().set(tablet(DeviceProfile::kOrientationPortrait));
    // A rotation changes both the device's orientation and the window's shape, so the test changes
    // both before it looks again.
    sign->window()->resize(768, 1024);
    settle();
    advance(1);
    EXPECT_EQ(sign->stackView()->direction(), QBoxLayout::TopToBottom);
    EXPECT_FALSE(sign->stackViewVerticalCenterConstraint().isActive());
    const QRect upperPart = frameOf(sign->descriptionView());
    const QRect lowerPart = frameOf(sign->signView());
    EXPECT_LE(upperPart.bottom(), lowerPart.top());
    EXPECT_EQ(upperPart.width(), lowerPart.width());
    EXPECT_EQ(upperPart.top(), 0) << "from the top, not centred";
}

// The orientation is landscape here, as in the tablet's first half, but the width is compact: the
// size class keeps the stack and leaves the centring off.
TEST_F(SignViewControllerLayout, APhoneKeepsTheStackWhateverTheOrientation) {
    DeviceProfile::Values phone = UiEnvironment::phone();
    phone.orientation = DeviceProfile::kOrientationLandscapeRight;
    DeviceProfile::current().set(phone);
    openSign();
    ASSERT_EQ(sign->traitCollection().toCase(), toolkit::SizeClass::Case::CR);
    EXPECT_EQ(sign->stackView()->direction(), QBoxLayout::TopToBottom);
    EXPECT_FALSE(sign->stackViewVerticalCenterConstraint().isActive());
    EXPECT_LE(frameOf(sign->descriptionView()).bottom(), frameOf(sign->signView()).top());
}

// The steps run in order on one screen and build on each other: the second expects the inset the
// first one left, and the third takes it away.
TEST_F(SignViewControllerLayout, TheKeyboardLeavesItsHeightAndAMarginBelowTheContent) {
    DeviceProfile::current().set(UiEnvironment::phone());
    openSign();
    struct Step {
        const char* name;
        const char* notification;
        bool withFrame;
        double bottom;
    };
    const Step steps[] = {
        {"shown: its height and 20", toolkit::KeyboardTracker::kWillShow, true, 260 + kKeyboardMargin},
        {"shown without a frame: unchanged", toolkit::KeyboardTracker::kWillShow, false,
         260 + kKeyboardMargin},
        {"hidden: nothing", toolkit::KeyboardTracker::kWillHide, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Without a frame the info stays empty, and the screen must keep its inset rather than
        // fall back to 0.
        QVariantMap info;
        if (step.withFrame)
            info.insert(QLatin1String(toolkit::KeyboardTracker::kFrameEndKey), QRectF(0, 407, 375, 260));
        // The frame starts at 407 and is 260 high, so it ends at 667, the bottom of the default
        // window.
        toolkit::NotificationCenter::defaultCenter().post(QLatin1String(step.notification), info);
        settle();
        EXPECT_EQ(sign->contentInsets(), QMarginsF(0, 0, 0, step.bottom));
        // The inset is kept as a floating-point value but reaches the content widget as a whole
        // number of pixels, so both are checked.
        EXPECT_EQ(sign->scrollView()->widget()->contentsMargins().bottom(), static_cast<int>(step.bottom));
    }
}

TEST_F(SignViewControllerLayout, APressOnTheBackgroundOrOnTheScrollBarEndsTheEditing) {
    DeviceProfile::current().set(UiEnvironment::phone());
    // A height of 300 leaves the sign-up form too tall for the window, which gives the second half
    // its scroll bar.
    openSign(account::SignType::signUp, false, false, QSize(375, 300));
    toolkit::TextField* name = sign->signView()->nameTextField();
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    // The press lands in the form's corner, not on the name field.
    toolkit::testing::tap(sign->signView(), QPoint(2, 2));
    settle();
    EXPECT_FALSE(name->hasFocus());

    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    QScrollBar* bar = sign->scrollView()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the sign-up form is taller than the window";
    // Setting the slider down and up emits the bar's pressed and released signals, as a drag by
    // hand would, without moving the content.
    bar->setSliderDown(true);
    bar->setSliderDown(false);
    settle();
    EXPECT_FALSE(name->hasFocus());
}

} // namespace

} // namespace community::testing
