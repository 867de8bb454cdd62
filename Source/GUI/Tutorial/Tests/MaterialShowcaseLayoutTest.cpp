// Where the spotlight showcase puts its parts: the texts above or below the target on a
// phone and in the backdrop on a pad, the backdrop's radius and hole, and the skip button
// in its five places; and the furthest-corner distance the phone's radius is made of.
#include <gtest/gtest.h>

#include <cmath>

#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Tutorial/Tests/MaterialShowcaseTestSupport.h"

using tutorial::BackgroundTypeStyle;
using tutorial::furthestCornerDistance;
using tutorial::MaterialShowcase;
using tutorial::SkipButtonPosition;

namespace {

// Gives the layout tests a suite of their own on the shared showcase scene. The distance test
// below is a plain TEST because its function needs only a point and a rectangle, no window.
class MaterialShowcaseLayoutTest : public tutorial::testing::ShowcaseTest {};

TEST(FurthestCornerDistance, IsTheLargestOfTheFourCornerDistances) {
    struct Case {
        const char* name;
        QPointF point;
        QRectF rect;
        double distance;
    };
    // The expected values come from right triangles. From (-3, 0) the furthest corner of the third
    // rectangle is (3, 8), 6 across and 8 down, so 10. From (10, 10) the last one's furthest
    // corner is its top left (0, 4), 10 across and 6 up.
    const Case cases[] = {
        {"zero-size rectangle: its origin", QPointF(0, 0), QRectF(3, 4, 0, 0), 5},
        {"from a corner: the opposite one", QPointF(0, 0), QRectF(0, 0, 6, 8), 10},
        {"from the centre: half the diagonal", QPointF(3, 4), QRectF(0, 0, 6, 8), 5},
        {"from outside, left", QPointF(-3, 0), QRectF(0, 0, 3, 8), 10},
        {"from below right", QPointF(10, 10), QRectF(0, 4, 2, 2), std::hypot(10.0, 6.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(furthestCornerDistance(c.point, c.rect), c.distance);
    }
}

// Below the target the texts start 20 under the larger of half the target's height and the
// holder's radius. Above it they start 164 over the target's centre in both cases here.
TEST_F(MaterialShowcaseLayoutTest, OnAPhoneTheTextsGoBelowATargetInTheUpperHalfElseAbove) {
    usePhone();
    struct Case {
        const char* name;
        QRect target;
        double radius;
        double textOffset; // from the target's centre
    };
    // The window is 668 high: its middle is 334.
    const Case cases[] = {
        {"a 120-high target: half its height", QRect(150, 100, 60, 120), 44, 20 + 60},
        {"a small target: the holder's radius", QRect(150, 100, 60, 40), 44, 20 + 44},
        {"exactly at the middle: above", QRect(150, 314, 60, 40), 44, -164},
        {"lower half: above", QRect(150, 500, 60, 40), 44, -164},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since the side the texts take depends on where the target's
        // centre lies in the window.
        makeScene(QSize(375, 668), c.target);
        MaterialShowcase& showcase = show([&c](MaterialShowcase& s) { s.targetHolderRadius = c.radius; });
        const QRect text = showcase.instructionView()->geometry();
        EXPECT_EQ(showcase.instructionView()->parentWidget(), &showcase);
        // The 120-high target has its centre at 160, so the texts start at 160 + 20 + 60 = 240;
        // the 40-high one gives 120 + 20 + 44 = 184. The target at 314 has its centre exactly on
        // the middle, 334, which counts as the lower half: 334 - 164 = 170.
        EXPECT_EQ(text.y(), std::lround(targetCentre().y() + c.textOffset));
        EXPECT_EQ(text.x(), 40);
        EXPECT_EQ(text.width(), 375 - 80);
        EXPECT_GT(text.height(), 0) << "laid out at once";
        // Taken down without animation and settled, so that the next case does not find this
        // overlay still on the window.
        showcase.completeShowcaseWithAnimated(false, false);
        settle();
    }
}

TEST_F(MaterialShowcaseLayoutTest, APhonesBackdropReachesTheFurthestCornerOfTextsOrTargetPlus40) {
    usePhone();
    for (const QRect& target : {QRect(20, 20, 40, 30), QRect(150, 600, 60, 40)}) {
        makeScene(QSize(375, 667), target);
        MaterialShowcase& showcase = show();
        // The distances are measured from the middle of the window, although the disc itself is
        // centred on the target.
        const QPointF middle(375 / 2.0, 667 / 2.0);
        const double toText = furthestCornerDistance(middle, QRectF(showcase.instructionView()->geometry()));
        // The target enters the radius as a square of side 96.8 around its centre, whatever its
        // real size. For the first target, centred at (40, 35), the furthest corner is (-8.4,
        // -13.4), about 398.4 from the middle. Unless the texts reach further, the radius is then
        // about 438.4.
        QRectF square(0, 0, 2 * 48.4, 2 * 48.4);
        square.moveCenter(targetCentre());
        const double expected = std::max(toText, furthestCornerDistance(middle, square)) + 40;
        EXPECT_NEAR(showcase.backgroundFrame()->width() / 2, expected, 1e-9);
        // The backdrop and the hole share the target's centre; only their radii differ.
        EXPECT_EQ(showcase.backgroundFrame()->center(), targetCentre());
        EXPECT_EQ(*showcase.holeCentre(), targetCentre());
        EXPECT_EQ(showcase.holeRadius(), 44);
        showcase.completeShowcaseWithAnimated(false, false);
        settle();
    }
}

// The window is the same in both cases and only the device's native height changes, so the 30
// between the two positions comes from the device and not from the window.
TEST_F(MaterialShowcaseLayoutTest, OnAPadTheTextsRideInABackdropOf300AndATallPadMovesThem30Down) {
    struct Case {
        int nativeHeight;
        double y;
    };
    for (const Case& c : {Case{2048, 300 + 64}, Case{2732, 300 + 64 + 30}}) {
        SCOPED_TRACE(c.nativeHeight);
        usePad(c.nativeHeight);
        // The target's centre is (510, 120). A disc of radius 300 spans 210 to 810 across, inside
        // the window, and -180 to 420 down, past its top edge.
        makeScene(QSize(1024, 768), QRect(480, 100, 60, 40));
        // A radius of -1 leaves the size to the showcase, which takes 300 on a pad.
        MaterialShowcase& showcase = show([](MaterialShowcase& s) { s.backgroundRadius = -1; });
        EXPECT_EQ(showcase.backgroundFrame()->width(), 600);
        // On a pad the texts are a child of the backdrop, so the positions below count from the
        // disc's own top left corner. The 300 in the expected y is the disc's middle and not a
        // place on the screen.
        EXPECT_EQ(showcase.instructionView()->parentWidget(), showcase.backgroundView());
        EXPECT_EQ(showcase.backgroundView()->geometry(), showcase.backgroundFrame()->toRect());
        const QRect text = showcase.instructionView()->geometry();
        EXPECT_EQ(text.y(), c.y);
        // The disc runs off the screen's top but not its sides: 40 in, 40 narrower.
        EXPECT_EQ(text.x(), 40);
        EXPECT_EQ(text.width(), 600 - 40);
        showcase.completeShowcaseWithAnimated(false, false);
        settle();
    }
}

// A target larger than the holder's disc (a project's cell) pushes the texts away: they
// stay TARGET_PADDING clear of its picture and of the disc, below a target in the upper
// half and above one in the lower half, on a phone and in a pad's backdrop alike.
TEST_F(MaterialShowcaseLayoutTest, TheTextsKeepClearOfALargeTarget) {
    struct Case {
        const char* name;
        bool pad;
        QSize window;
        QRect target;
    };
    const Case cases[] = {
        {"pad, a cell in the upper half", true, QSize(1024, 768), QRect(30, 140, 140, 230)},
        {"pad, a cell in the lower half", true, QSize(1024, 768), QRect(30, 420, 140, 230)},
        {"phone, a cell in the lower half", false, QSize(375, 667), QRect(20, 380, 150, 240)},
        {"phone, a cell in the upper half", false, QSize(375, 667), QRect(20, 120, 150, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pad)
            usePad(2048);
        else
            usePhone();
        makeScene(c.window, c.target);
        // Real sentences give the texts some height. That matters most above a target, where the
        // lower edge of the texts has to keep clear.
        MaterialShowcase& showcase = show([](MaterialShowcase& s) {
            s.primaryText = QStringLiteral("Your first home");
            s.secondaryText = QStringLiteral("Open this project and I will show you, step by step, how to "
                                             "design a home.");
        });
        QRect text = showcase.instructionView()->geometry();
        // On a pad the texts' geometry is relative to the backdrop, on a phone to the showcase.
        // Mapping through the parent brings both into the showcase's coordinates, the ones the
        // target's centre is compared in.
        text.translate(showcase.instructionView()->parentWidget()->mapTo(&showcase, QPoint(0, 0)));
        ASSERT_GT(text.height(), 0);
        const double padding = MaterialShowcase::TARGET_PADDING;
        const QPointF centre = targetCentre();
        // For these cells half the height decides, 115 or 120, so the reach ends at the cell's own
        // edge. The first cell has its centre at 255 and its lower edge at 370, and the texts must
        // start at least the padding below that.
        const double reach =
            std::max<double>(MaterialShowcase::TARGET_HOLDER_RADIUS, c.target.height() / 2.0);
        // The lower edge is computed as y plus height because QRect::bottom() gives one less.
        if (centre.y() < c.window.height() / 2.0)
            EXPECT_GE(text.top(), centre.y() + reach + padding);
        else
            EXPECT_LE(text.y() + text.height(), centre.y() - reach - padding);
        showcase.completeShowcaseWithAnimated(false, false);
        settle();
    }
}

TEST_F(MaterialShowcaseLayoutTest, AZeroRadiusIsAZeroDiscAndAFullBackdropHasItsHoleAtTheTarget) {
    usePhone();
    makeScene();
    MaterialShowcase& zero = show([](MaterialShowcase& s) { s.backgroundRadius = 0; });
    EXPECT_EQ(zero.backgroundFrame()->size(), QSizeF(0, 0));
    // A disc without size must still end at the ordinary resting scale of 1.
    EXPECT_EQ(zero.backdropScale(), 1.0);
    zero.completeShowcaseWithAnimated(false, false);

    MaterialShowcase& full =
        show([](MaterialShowcase& s) { s.backgroundViewType = BackgroundTypeStyle::Full; });
    // A full backdrop is the overlay's whole rectangle and is not centred on the target. The hole
    // still follows the target, so the path contains a corner of the screen but not the target's
    // centre.
    EXPECT_EQ(*full.backgroundFrame(), QRectF(full.rect()));
    EXPECT_EQ(*full.holeCentre(), targetCentre());
    EXPECT_TRUE(full.backdropPath().contains(QPointF(5, 5)));
    EXPECT_FALSE(full.backdropPath().contains(targetCentre()));
}

TEST_F(MaterialShowcaseLayoutTest, OnlyTheTopPositionsGiveTheSkipButtonASquareSize) {
    usePhone();
    makeScene(QSize(375, 667), QRect(150, 300, 60, 40));
    // The area the button is placed in: the window without the safe area, then 8 further in on
    // each side.
    const QRectF guide = QRectF(0, 0, 375, 667)
                             .marginsRemoved(toolkit::DeviceProfile::current().safeAreaInsets())
                             .adjusted(8, 8, -8, -8);
    struct Case {
        SkipButtonPosition position;
        bool square;
    };
    const Case cases[] = {
        {SkipButtonPosition::TopRight, true},          {SkipButtonPosition::TopLeft, true},
        {SkipButtonPosition::BottomLeft, false},       {SkipButtonPosition::BottomRight, false},
        {SkipButtonPosition::BelowInstruction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        // The flag after the settings asks for a skip button; without it closeButton() would have
        // nothing to return.
        MaterialShowcase& showcase =
            show([&c](MaterialShowcase& s) { s.skipButtonPosition = c.position; }, true);
        const QRect button = showcase.closeButton()->geometry();
        const QRect text = showcase.instructionView()->geometry();
        if (c.square) {
            // The side is 13 percent of the window's width: 0.13 * 375 = 48.75, rounded to 49.
            EXPECT_EQ(button.size(), QSize(std::lround(0.13 * 375), std::lround(0.13 * 375)));
            EXPECT_EQ(button.top(), std::lround(guide.top()));
        } else {
            EXPECT_EQ(button.size(), showcase.closeButton()->sizeHint());
        }
        switch (c.position) {
        case SkipButtonPosition::TopRight:
            // The button keeps another 8 from the side of the guide. Without side insets its right
            // edge is at 375 - 8 - 8 = 359. The edge is taken as x plus width because
            // QRect::right() is one less.
            EXPECT_EQ(button.x() + button.width(), std::lround(guide.right() - 8));
            break;
        case SkipButtonPosition::TopLeft:
        case SkipButtonPosition::BottomLeft:
            EXPECT_EQ(button.x(), std::lround(guide.left() + 8));
            break;
        case SkipButtonPosition::BottomRight:
            EXPECT_EQ(button.x() + button.width(), std::lround(guide.right() - 8));
            break;
        case SkipButtonPosition::BelowInstruction:
            // This position hangs on the texts and not on the guide: 16 in from their left edge
            // and 16 under their lower edge. On a phone the texts and the button share the
            // showcase as parent, so the two geometries can be compared directly.
            EXPECT_EQ(button.topLeft(), QPoint(text.x() + 16, text.y() + text.height() + 16));
            break;
        }
        // Both bottom positions stand on the guide's lower edge with no further gap, unlike at the
        // sides.
        if (c.position == SkipButtonPosition::BottomLeft || c.position == SkipButtonPosition::BottomRight) {
            EXPECT_EQ(button.y() + button.height(), std::lround(guide.bottom()));
        }
        showcase.completeShowcaseWithAnimated(false, false);
        settle();
    }
}

TEST_F(MaterialShowcaseLayoutTest, ATitleSkipButtonNeedsATitle) {
    makeScene();
    // Setting a title selects the title style even when the title is empty. The button must then
    // fall back to the image, or it would have nothing to show.
    MaterialShowcase& empty = show([](MaterialShowcase& s) { s.setSkipButtonTitle(QString()); }, true);
    EXPECT_TRUE(empty.closeButton()->titleFor(toolkit::Button::State::Normal).isEmpty());
    // A plain button with the default image serves as the measure: equal size hints show that the
    // fallback took place.
    toolkit::Button image;
    image.setImage(QStringLiteral("HintClose"));
    EXPECT_EQ(empty.closeButton()->sizeHint(), image.sizeHint());
    empty.completeShowcaseWithAnimated(false, false);

    MaterialShowcase& titled =
        show([](MaterialShowcase& s) { s.setSkipButtonTitle(QStringLiteral("Later")); }, true);
    EXPECT_EQ(titled.closeButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Later"));
}

TEST_F(MaterialShowcaseLayoutTest, AClearHolderTakesNoPictureOfTheTarget) {
    makeScene();
    // A fully transparent holder colour and no colour at all are different settings. The first
    // leaves out the target's picture, the second keeps it.
    MaterialShowcase& clear =
        show([](MaterialShowcase& s) { s.targetHolderColor = QColor(Qt::transparent); });
    EXPECT_FALSE(clear.targetCopyFrame());
    clear.completeShowcaseWithAnimated(false, false);
    MaterialShowcase& absent = show([](MaterialShowcase& s) { s.targetHolderColor.reset(); });
    EXPECT_TRUE(absent.targetCopyFrame());
}

} // namespace
