// The two dashed edges, read back pixel by pixel: where they are drawn, their two-on,
// two-off rhythm, nothing anywhere else, and the same picture however often it is painted.
#include "GUI/EditorPanels/DashBorder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace editorpanels {
namespace {

using toolkit::testing::colorNear;
using toolkit::testing::picture;

// Larger than both limits, which leaves 19 columns right of the dashed edge and 19 rows below it
// where stray pixels would show.
constexpr QSize kDashViewSize(120, 60);
constexpr int kDashMaxX = 100;
constexpr int kDashMaxY = 40;

class DashBorderTest : public toolkit::testing::UiTestApp {
protected:
    // The fixture owns the view, and the next call deletes it. A pointer from an earlier call is
    // then dangling, so take its picture before asking for another border.
    DashBorder* border(double maxX, double maxY) {
        auto* view = new DashBorder();
        owned_.reset(view);
        view->resize(kDashViewSize);
        view->setMaxX(maxX);
        view->setMaxY(maxY);
        return view;
    }

    // Any trace of alpha counts as drawn, so a faint smear beside an edge is caught as well.
    static bool drawn(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha() > 0; }

    // The pixels drawn along a run, as a string of '#' and '.'.
    static std::string run(const QImage& image, QPoint from, QPoint step, int count) {
        std::string marks;
        for (int i = 0; i < count; ++i) {
            const QPoint p = from + step * i;
            marks += drawn(image, p.x(), p.y()) ? '#' : '.';
        }
        return marks;
    }

private:
    // A member of the derived fixture, so the widget is destroyed before the base fixture is torn
    // down.
    std::unique_ptr<DashBorder> owned_;
};

// Two on, two off, in either phase.
::testing::AssertionResult twoOnTwoOff(const std::string& marks) {
    // Each step compares three neighbours: "#.#" holds a run of one and "###" a run of three,
    // while "#..##" passes because a run may be cut off at the start. Adding to i instead of
    // subtracting from the size keeps strings under four marks from wrapping around; they pass
    // with nothing compared.
    for (std::size_t i = 0; i + 4 <= marks.size(); ++i) {
        if (marks[i] != marks[i + 1] && marks[i + 1] != marks[i + 2])
            return ::testing::AssertionFailure() << "a run shorter than 2 at " << i << ": " << marks;
        if (marks[i] == marks[i + 1] && marks[i + 1] == marks[i + 2])
            return ::testing::AssertionFailure() << "a run longer than 2 at " << i << ": " << marks;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DashBorderTest, TheRightAndBottomEdgesAreDashedInGreyAndNothingElseIsDrawn) {
    const QImage image = picture(border(kDashMaxX, kDashMaxY));
    // These are rows 0 to 39 of the right edge. The corner at (100, 40) belongs to the bottom run,
    // which walks left from it through 101 pixels to column 0.
    const std::string right = run(image, QPoint(kDashMaxX, 0), QPoint(0, 1), kDashMaxY);
    const std::string bottom = run(image, QPoint(kDashMaxX, kDashMaxY), QPoint(-1, 0), kDashMaxX + 1);
    EXPECT_TRUE(twoOnTwoOff(right));
    EXPECT_TRUE(twoOnTwoOff(bottom));
    // The rhythm check accepts either phase, so the start of the dash is pinned separately.
    EXPECT_EQ(right.substr(0, 2), "##") << "the dash starts at the top of the right edge";
    int drawnPixels = 0;
    for (int y = 0; y < kDashViewSize.height(); ++y) {
        for (int x = 0; x < kDashViewSize.width(); ++x) {
            if (!drawn(image, x, y)) continue;
            ++drawnPixels;
            const bool onRight = x == kDashMaxX && y <= kDashMaxY;
            const bool onBottom = y == kDashMaxY && x <= kDashMaxX;
            EXPECT_TRUE(onRight || onBottom) << "a pixel drawn at " << x << ", " << y;
            EXPECT_TRUE(colorNear(image.pixelColor(x, y), toolkit::Palette::homeGrey().toQColor()))
                << x << ", " << y;
        }
    }
    // The loop above would pass on an empty picture. Integer division makes the bound 46, below
    // the roughly 70 pixels that half of both edges comes to.
    EXPECT_GT(drawnPixels, (kDashMaxX + kDashMaxY) / 3);
}

TEST_F(DashBorderTest, WithBothLimitsAtZeroNothingShows) {
    // A uniform picture could still be a solid fill; the transparent pixel on the next line rules
    // that out.
    EXPECT_TRUE(toolkit::testing::isUniform(picture(border(0, 0))));
    EXPECT_EQ(picture(border(0, 0)).pixelColor(0, 0).alpha(), 0);
}

TEST_F(DashBorderTest, RepaintingGivesTheSamePicture) {
    DashBorder* view = border(kDashMaxX, kDashMaxY);
    const QImage first = picture(view);
    // Each picture paints the view anew.
    for (int i = 0; i < 100; ++i) {
        view->update();
        // An assertion rather than an expectation, so a difference is reported once, with the
        // number of the paint where it first appeared.
        ASSERT_EQ(picture(view), first) << "paint " << i;
    }
}

} // namespace
} // namespace editorpanels
