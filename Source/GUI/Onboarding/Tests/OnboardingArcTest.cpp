// The arc behind the onboarding pages: each outline's corners, the arc's start, end and
// bulge on a 400 × 800 frame; the choice of shape by device, orientation, size class and
// window width; and the shape drawn in a window, which follows the page's size.
#include <gtest/gtest.h>

#include <QLineF>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <vector>

#include "GUI/Onboarding/OnboardingArc.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace {

using onboarding::OnboardingArc;
using Shape = OnboardingArc::Shape;
using Case = toolkit::SizeClass::Case;

constexpr double kTolerance = 1e-3;

// Measures the straight distance between the points, so a small error in x and one in y count
// together.
bool near(QPointF a, QPointF b) {
    return QLineF(a, b).length() < kTolerance;
}

// Writes a point into the failure messages, so that a failed near() shows where the path really
// went.
std::string text(QPointF p) {
    return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
}

// Each builder is held against numbers worked out by hand from the frame: the outline's four
// corners, the circle's centre and radius, and the arc's two ends. A half circle is expected, its
// ends lying on the diameter that runs across the page for the top shapes and down it for the side
// shapes.
TEST(OnboardingArcPaths, EachBuilderDrawsItsBandThenItsArcClockwise) {
    const QRectF frame(0, 0, 400, 800);
    struct Builder {
        const char* name;
        std::function<QPainterPath()> build;
        std::vector<QPointF> outline;
        QPointF centre;
        double radius;
        QPointF start;
        QPointF end;
        QPointF extreme;  // the point of the arc farthest into the page
        QPointF outwards; // a unit step from the centre through the extreme
    };
    // The first number divides the frame's height into the band, 800 / 2.15 = 372.09. For the top
    // arc the second gives the centre's y, 800 / 8.3 = 96.39, and the third the radius, 800 / 3 =
    // 266.67.
    const double topBand = 800 / 2.15;
    // The side shapes divide the width instead: 400 / 2.65 = 150.94 for the band and 400 / 28 =
    // 14.29 for the centre's x. The offset side arc uses its first number twice, 400 / 7 = 57.14
    // as the band and -57.14 as the centre's x, which puts the centre left of the page.
    const Builder builders[] = {
        {"top",
         [&] { return OnboardingArc::topArcPath(frame, 2.15, 8.3, 3); },
         {{0, topBand}, {0, 0}, {400, 0}, {400, topBand}},
         {200, 800 / 8.3},
         800 / 3.0,
         {200 + 800 / 3.0, 800 / 8.3},
         {200 - 800 / 3.0, 800 / 8.3},
         {200, 800 / 8.3 + 800 / 3.0},
         {0, 1}},
        {"raised top",
         [&] { return OnboardingArc::raisedTopArcPath(frame, 5, 8.3, 2); },
         {{0, 160}, {0, 0}, {400, 0}, {400, 160}},
         {200, -800 / 8.3},
         400,
         {600, -800 / 8.3},
         {-200, -800 / 8.3},
         {200, 400 - 800 / 8.3},
         {0, 1}},
        {"side",
         [&] { return OnboardingArc::sideArcPath(frame, 2.65, 28, 3); },
         {{400 / 2.65, 800}, {0, 800}, {0, 0}, {400 / 2.65, 0}},
         {400 / 28.0, 400},
         400 / 3.0,
         {400 / 28.0, 400 - 400 / 3.0},
         {400 / 28.0, 400 + 400 / 3.0},
         {400 / 28.0 + 400 / 3.0, 400},
         {1, 0}},
        {"offset side",
         [&] { return OnboardingArc::offsetSideArcPath(frame, 7, 1.7); },
         {{400 / 7.0, 800}, {0, 800}, {0, 0}, {400 / 7.0, 0}},
         {-400 / 7.0, 400},
         400 / 1.7,
         {-400 / 7.0, 400 - 400 / 1.7},
         {-400 / 7.0, 400 + 400 / 1.7},
         {-400 / 7.0 + 400 / 1.7, 400},
         {1, 0}},
    };
    for (const Builder& b : builders) {
        SCOPED_TRACE(b.name);
        const QPainterPath path = b.build();
        // Four corners and the line to the arc make five elements, and a cubic curve adds three.
        // More than six therefore means that at least one curve is there and that the fixed
        // indexes below exist.
        ASSERT_GT(path.elementCount(), 6);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(path.elementAt(i), b.outline[static_cast<size_t>(i)]))
                << i << ": " << text(path.elementAt(i));
        // A straight line from the band's last corner to the arc's start.
        EXPECT_TRUE(path.elementAt(4).isLineTo());
        EXPECT_TRUE(near(path.elementAt(4), b.start)) << text(path.elementAt(4));
        // A cubic stores its end point last, so the path's last element is where the arc stops.
        const QPointF last = path.elementAt(path.elementCount() - 1);
        EXPECT_TRUE(near(last, b.end)) << text(last);
        // Every curve segment ends on the circle.
        for (int i = 5; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            // Qt stores a cubic as one CurveTo element and two data elements: control point,
            // control point, end. With a curve at 5, 6 and 7, element 6 is skipped here because
            // another data element follows it, and 7 is kept. The bound on i + 1 comes first so
            // that the last element looks at nothing behind it.
            if (e.type == QPainterPath::CurveToDataElement && i + 1 < path.elementCount() &&
                path.elementAt(i + 1).type == QPainterPath::CurveToDataElement)
                continue; // a control point
            // The first control point of a curve, which lies off the circle like the second.
            if (e.isCurveTo()) continue;
            EXPECT_NEAR(QLineF(b.centre, e).length(), b.radius, kTolerance) << i;
        }
        // The arc bulges into the page through the extreme point, not away from it.
        EXPECT_TRUE(path.contains(b.extreme - 2 * b.outwards)) << text(b.extreme);
        // The top band reaches down to 372.09 and its arc only to 96.39 + 266.67 = 363.05, yet a
        // point at 365.05 must be outside. It is, because the path runs from the band's last
        // corner to the arc and has no edge across the band's foot.
        EXPECT_FALSE(path.contains(b.extreme + 2 * b.outwards)) << text(b.extreme);
    }
}

TEST(OnboardingArcChoice, TheShapeFollowsTheDeviceOrientationSizeClassAndWindowWidth) {
    // One screen width for all rows, which puts half at 683 and a third at about 455.33; the
    // regular tablet rows sit on these limits or one point beside them.
    constexpr double S = 1366;
    struct Row {
        const char* what;
        bool pad;
        bool portrait;
        Case sizeClass;
        double width;
        int nativeHeight;
        OnboardingArc::Choice expected;
    };
    // Shared by the upright phone, the regular tablet window between a third and a half, and two
    // of the tablets whose size class is not regular.
    const OnboardingArc::Choice top{Shape::Top, 2.15, 8.3, 3};
    // An empty choice means no arc. A regular tablet window gets none at exactly half, at a third
    // or below, so both limits are outside the range between them. In a window that is not regular
    // the native height decides: at a width of 320, 2266 gives the raised top and 2048 the plain
    // one. An upright tablet keeps its arc at 1024 and at 320.
    const Row rows[] = {
        {"phone upright", false, true, Case::CR, 375, 1334, top},
        {"phone on its side", false, false, Case::CC, 667, 1334, {Shape::Side, 2.65, 28, 3}},
        {"large phone on its side", false, false, Case::RC, 896, 2688, {Shape::Side, 2.65, 28, 3}},
        {"tablet upright", true, true, Case::RR, 1024, 2732, {Shape::Top, 2.25, 35, 2.4}},
        {"tablet upright, narrow window", true, true, Case::CR, 320, 2732, {Shape::Top, 2.25, 35, 2.4}},
        {"tablet, full width", true, false, Case::RR, S, 2732, {Shape::Side, 2.25, 35, 2.4}},
        {"tablet, a hair over half", true, false, Case::RR, S / 2 + 1, 2732, {Shape::OffsetSide, 7, 1.7, 0}},
        {"tablet, exactly half", true, false, Case::RR, S / 2, 2732, {}},
        {"tablet, between a third and half", true, false, Case::RR, S / 2 - 1, 2732, top},
        {"tablet, a third", true, false, Case::RR, S / 3, 2732, {}},
        {"tablet, under a third", true, false, Case::RR, S / 3 - 1, 2732, {}},
        {"tablet 2266, not regular", true, false, Case::CR, 320, 2266, {Shape::RaisedTop, 5, 8.3, 2}},
        {"tablet 2360, not regular", true, false, Case::CR, 320, 2360, {Shape::RaisedTop, 5, 8.3, 2}},
        {"tablet 2388, not regular", true, false, Case::CR, 320, 2388, {Shape::RaisedTop, 5, 8.3, 2}},
        {"tablet 2048, not regular", true, false, Case::CR, 320, 2048, top},
        {"tablet 2732, not regular", true, false, Case::CR, 500, 2732, top},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OnboardingArc::Context context;
        context.pad = row.pad;
        context.portrait = row.portrait;
        context.sizeClass = row.sizeClass;
        context.screenWidth = S;
        context.width = row.width;
        context.nativeHeight = row.nativeHeight;
        const OnboardingArc::Choice chosen = OnboardingArc::chooseArc(context);
        // The shape is compared as a number, so a wrong one is readable in the failure; the next
        // check takes in the three divisors as well.
        EXPECT_EQ(static_cast<int>(chosen.shape), static_cast<int>(row.expected.shape));
        EXPECT_TRUE(chosen == row.expected) << chosen.a << " " << chosen.b << " " << chosen.c;
    }
}

class OnboardingArcs : public toolkit::testing::UiTestApp {
protected:
    // An arc covering a page of `size` in a window, the page stored as its view.
    OnboardingArc& shownArc(QSize size) {
        auto* page = new toolkit::ViewController;
        toolkit::Window& shown = window(size, page);
        // The page is the arc's parent and so its owner, and it is also handed over as the view.
        // The reference returned is good while the page lives.
        auto* arc = new OnboardingArc(page);
        arc->setView(page);
        arc->setGeometry(page->rect());
        arc->show();
        settle();
        static_cast<void>(shown);
        return *arc;
    }
};

TEST_F(OnboardingArcs, APhoneUprightFillsTheTopArcInTheSecondThemeColour) {
    // Set before the arc is made, since the choice of shape depends on the device and its
    // orientation.
    toolkit::DeviceProfile::current().set(toolkit::testing::UiEnvironment::phone());
    OnboardingArc& arc = shownArc(QSize(375, 667));
    EXPECT_EQ(arc.currentPath(), OnboardingArc::topArcPath(QRectF(0, 0, 375, 667), 2.15, 8.3, 3));

    const QImage image = toolkit::testing::picture(&arc);
    const QColor second = toolkit::Palette::vmraSecondColor().toQColor();
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(187, 20)), second));
    // Just inside the arc: on a height of 667 the centre is at 80.36 and the radius is 222.33, so
    // the lowest point is at 302.70. The points at 500 and 600 are well below it and must stay
    // clear.
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(187, 300)), second));
    EXPECT_EQ(toolkit::testing::colorAt(image, QPointF(187, 500)).alpha(), 0);
    EXPECT_EQ(toolkit::testing::colorAt(image, QPointF(5, 600)).alpha(), 0);

    // The shape follows the page when it changes size.
    arc.window()->resize(375, 800);
    // The test passes the page's new size on to the arc itself, after the window has been resized,
    // so that the arc covers the whole page again.
    arc.setGeometry(arc.view()->rect());
    settle();
    EXPECT_EQ(arc.currentPath(), OnboardingArc::topArcPath(QRectF(0, 0, 375, 800), 2.15, 8.3, 3));
}

TEST_F(OnboardingArcs, ATabletWindowExactlyHalfTheScreenDrawsNothingAndAHairWiderTheOffsetSideArc) {
    const auto tablet = toolkit::DeviceProfile::device(toolkit::DeviceProfile::Idiom::Pad, 2732,
                                                       toolkit::DeviceProfile::kOrientationLandscapeLeft);
    ASSERT_TRUE(tablet.has_value());
    toolkit::DeviceProfile::current().set(*tablet);
    const double half = tablet->screenSize.width() / 2;
    // The window below is given in whole points, so the case holds only if half the screen is
    // exactly 683.
    ASSERT_EQ(half, 683);

    OnboardingArc& arc = shownArc(QSize(683, 1024));
    // Needed for the empty path to mean anything: with this device a size class that is not
    // regular would give the top arc.
    ASSERT_EQ(arc.currentContext().sizeClass, Case::RR);
    EXPECT_TRUE(arc.currentPath().isEmpty());
    EXPECT_TRUE(toolkit::testing::isUniform(toolkit::testing::picture(&arc)));

    arc.window()->resize(684, 1024);
    arc.setGeometry(arc.view()->rect());
    settle();
    // One point over half is enough to switch. The band is 684 / 7 = 97.71 wide, and the arc
    // reaches 684 / 1.7 - 97.71 = 304.64 into the page.
    EXPECT_EQ(arc.currentPath(), OnboardingArc::offsetSideArcPath(QRectF(0, 0, 684, 1024), 7, 1.7));
}

TEST_F(OnboardingArcs, WithoutAPageItDrawsNothingAndTakesNoClicks) {
    OnboardingArc arc;
    arc.resize(300, 300);
    // Without a page view() still gives an object to ask, of size 0 by 0. The arc's own 300 by 300
    // does not stand in for the page, so the picture stays uniform.
    EXPECT_EQ(arc.view()->size(), QSize(0, 0));
    EXPECT_TRUE(toolkit::testing::isUniform(toolkit::testing::picture(&arc)));
    EXPECT_TRUE(arc.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
