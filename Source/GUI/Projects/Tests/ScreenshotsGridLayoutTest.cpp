// The screenshot grid's squares, gaps and margins for each size class, device and share of
// the screen.
#include <gtest/gtest.h>

#include "GUI/Projects/ScreenshotsGridLayout.h"

namespace projects {
namespace {

using Case = toolkit::SizeClass::Case;

// One case of the table. The screen, view and grid fields are the widths handed to compute, while
// side and spacing are the results expected from it.
struct Row {
    const char* what;
    Case sizeClass;
    bool phone;
    bool landscape;
    double screen;
    double view;
    double grid;
    double side;
    double spacing;
};

TEST(ScreenshotsGridLayout, SquaresGapsAndMarginsFollowTheTable) {
    // Each side is written as width less gaps, over columns: (760 - 150) / 4 is four columns with
    // five gaps of 30, giving 152.5. The CR rows start from the view's width and the other
    // computed rows from the grid's, so the phone row uses 375 and not 360. The CR row over half
    // subtracts 101, giving exactly 133. The last row expects a side of 0 but still a spacing of
    // 25.
    const Row rows[] = {
        {"RR portrait", Case::RR, false, false, 768, 768, 760, (760 - 150) / 4.0, 30},
        {"RR landscape, full screen", Case::RR, false, true, 1024, 1024, 1000, (1000 - 210) / 6.0, 30},
        {"RR landscape, under half", Case::RR, false, true, 1366, 600, 590, (590 - 120) / 3.0, 30},
        {"RR landscape, otherwise", Case::RR, false, true, 1366, 900, 880, (880 - 150) / 4.0, 30},
        {"CR phone", Case::CR, true, false, 375, 375, 360, (375 - 75) / 2.0, 25},
        {"CR pad, over half", Case::CR, false, false, 768, 500, 480, (500 - 101) / 3.0, 25},
        {"CR pad, a third to a half, landscape", Case::CR, false, true, 1024, 400, 390, (400 - 100) / 3.0,
         25},
        {"CR pad, a third to a half, portrait", Case::CR, false, false, 1024, 400, 390, (400 - 75) / 2.0, 25},
        {"CR pad, a third", Case::CR, false, true, 1024, 320, 310, (320 - 75) / 2.0, 25},
        {"CC", Case::CC, true, true, 667, 667, 640, (640 - 125) / 4.0, 25},
        {"RC", Case::RC, true, true, 896, 896, 880, (880 - 125) / 4.0, 25},
        {"too narrow", Case::Unspecified, false, false, 100, 100, 80, 0, 25},
    };
    for (const Row& row : rows) {
        ProjectsGridInputs inputs;
        inputs.sizeClass = row.sizeClass;
        inputs.phone = row.phone;
        inputs.landscape = row.landscape;
        inputs.screenWidth = row.screen;
        inputs.viewWidth = row.view;
        inputs.collectionWidth = row.grid;
        const ScreenshotsGridGeometry geometry = ScreenshotsGridLayout::compute(inputs);
        // Compared with a tolerance of a few rounding steps, since sides such as 790 / 6 have no
        // exact binary value.
        EXPECT_DOUBLE_EQ(geometry.itemSize.width(), row.side) << row.what;
        EXPECT_DOUBLE_EQ(geometry.itemSize.height(), row.side) << row.what << ": square";
        EXPECT_EQ(geometry.spacing, row.spacing) << row.what;
        // QMarginsF takes left, top, right, bottom: the sides follow the spacing, while 20 above
        // and 8 below hold for every row.
        EXPECT_EQ(geometry.insets, QMarginsF(row.spacing, 20, row.spacing, 8)) << row.what;
    }
}

} // namespace
} // namespace projects
