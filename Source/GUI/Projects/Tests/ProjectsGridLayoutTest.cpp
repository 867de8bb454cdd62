// The projects grid's columns and cell sizes: the table by itself, and the frames the grid
// gets on simulated devices.
#include "GUI/Projects/ProjectsGridLayout.h"

#include <cmath>
#include <optional>
#include <string>

#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/DeviceProfile.h"

namespace projects::testing {
namespace {

using Case = toolkit::SizeClass::Case;
using toolkit::DeviceProfile;

// One case of the table: the inputs and what they must give. The height isn't listed because it is
// the width times the ratio.
struct TableRow {
    const char* name;
    ProjectsGridInputs inputs;
    int columns;
    double width;
    double ratio;
};

TEST(ProjectsGridLayoutTable, EachRowGivesItsColumnsWidthAndRatio) {
    // The part taken off each width is one gap more than there are columns: 5 x 30 = 150 for four
    // columns in RR, 3 x 25 = 75 for two in CR. The row of 600 takes off 101, one more than its 4
    // x 25. So "RR portrait" gives (768 - 150) / 4 = 154.5 wide and 154.5 x 1.35 = 208.575 high.
    const TableRow rows[] = {
        {"RR portrait", {768, 768, 768, 2048, Case::RR, false, false}, 4, (768 - 150) / 4.0, 1.35},
        {"RR landscape, whole screen",
         {1024, 1024, 1024, 2048, Case::RR, false, true},
         6,
         (1024 - 210) / 6.0,
         1.35},
        {"RR landscape, large pad",
         {1366, 1366, 1366, 2732, Case::RR, false, true},
         6,
         (1366 - 210) / 6.0,
         1.25},
        {"RR landscape, under half",
         {1366, 681, 681, 2732, Case::RR, false, true},
         3,
         (681 - 120) / 3.0,
         1.25},
        {"RR landscape, otherwise",
         {1366, 900, 900, 2732, Case::RR, false, true},
         4,
         (900 - 150) / 4.0,
         1.25},
        {"CR phone", {375, 375, 375, 1334, Case::CR, true, false}, 2, (375 - 75) / 2.0, 1.25},
        {"CR small phone", {320, 320, 320, 1136, Case::CR, true, false}, 2, (320 - 75) / 2.0, 1.35},
        {"CR pad over half", {1024, 600, 600, 2048, Case::CR, false, true}, 3, (600 - 101) / 3.0, 1.25},
        {"CR pad a third to a half, landscape",
         {1366, 500, 500, 2732, Case::CR, false, true},
         3,
         (500 - 100) / 3.0,
         1.25},
        {"CR pad a third to a half, portrait",
         {1366, 500, 500, 2732, Case::CR, false, false},
         2,
         (500 - 75) / 2.0,
         1.25},
        {"CR pad narrow", {1024, 320, 320, 2048, Case::CR, false, true}, 2, (320 - 75) / 2.0, 1.25},
        {"CC", {667, 667, 667, 1334, Case::CC, true, true}, 4, (667 - 125) / 4.0, 1.25},
        {"RC", {896, 896, 896, 1136, Case::RC, true, true}, 4, (896 - 125) / 4.0, 1.35},
    };
    for (const TableRow& row : rows) {
        // Puts the case's name into any failure message, since all cases share the same checks.
        SCOPED_TRACE(row.name);
        const ProjectsGridGeometry geometry = ProjectsGridLayout::compute(row.inputs);
        EXPECT_EQ(geometry.columns, row.columns);
        EXPECT_DOUBLE_EQ(geometry.itemSize.width(), row.width);
        EXPECT_DOUBLE_EQ(geometry.itemSize.height(), row.width * row.ratio);
        // The gap between cells is also the margin at the left and right; QMarginsF takes left,
        // top, right, bottom, so 3 is the top and 10 the bottom.
        const double spacing = row.inputs.sizeClass == Case::RR ? 30 : 25;
        EXPECT_EQ(geometry.spacing, spacing);
        EXPECT_EQ(geometry.insets, QMarginsF(spacing, 3, spacing, 10));
    }
}

TEST(ProjectsGridLayoutTable, AWindowNarrowerThanTheMarginsGetsNoNegativeCells) {
    // Two columns would need 75 points for the gaps alone, and (60 - 75) / 2 is -7.5. The width
    // has to stop at 0, and the height with it.
    const ProjectsGridGeometry geometry =
        ProjectsGridLayout::compute({320, 60, 60, 1334, Case::CR, true, false});
    EXPECT_EQ(geometry.itemSize, QSizeF(0, 0));
}

// ---- On the screen: the frames the grid holds.

struct DeviceRow {
    const char* name;
    DeviceProfile::Idiom idiom;
    // Looked up together with the idiom and the orientation, so the three must describe a device
    // that DeviceProfile knows; otherwise the test stops at that row.
    int nativeHeight;
    int orientation;
    // The window can be narrower than the device, as in the split case, where 600 points on a pad
    // give three columns instead of six.
    QSize window;
    int columns;
    // The room the width is shared from, less the fixed part.
    double width;
    double ratio;
};

class ProjectsGridOnDevices : public ProjectsScreenTest {};

TEST_F(ProjectsGridOnDevices, TheGridsFirstRowHasTheColumnsAndSizesOfItsDevice) {
    const DeviceRow rows[] = {
        {"pad landscape, whole screen", DeviceProfile::Idiom::Pad, 2048,
         DeviceProfile::kOrientationLandscapeLeft, QSize(1024, 768), 6, (1024 - 210) / 6.0, 1.35},
        {"large pad landscape", DeviceProfile::Idiom::Pad, 2732, DeviceProfile::kOrientationLandscapeRight,
         QSize(1366, 1024), 6, (1366 - 210) / 6.0, 1.25},
        {"pad portrait", DeviceProfile::Idiom::Pad, 2048, DeviceProfile::kOrientationPortrait,
         QSize(768, 1024), 4, (768 - 150) / 4.0, 1.35},
        {"phone", DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationPortrait, QSize(375, 667), 2,
         (375 - 75) / 2.0, 1.25},
        {"small phone", DeviceProfile::Idiom::Phone, 1136, DeviceProfile::kOrientationPortrait,
         QSize(320, 568), 2, (320 - 75) / 2.0, 1.35},
        {"pad split over half", DeviceProfile::Idiom::Pad, 2048, DeviceProfile::kOrientationLandscapeLeft,
         QSize(600, 768), 3, (600 - 101) / 3.0, 1.25},
    };
    // Twelve projects fill two rows even at six columns, so the first row's count is set by the
    // layout and not by running out of items.
    for (int i = 0; i < 12; ++i) addProject("u" + std::to_string(i), "Project " + std::to_string(i), i);
    for (const DeviceRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<DeviceProfile::Values> device =
            DeviceProfile::device(row.idiom, row.nativeHeight, row.orientation);
        ASSERT_TRUE(device.has_value());
        // The profile is set before the screen is shown, so that the grid is laid out for this
        // row's device and not for the previous one's.
        DeviceProfile::current().set(*device);
        show(row.window);
        toolkit::CollectionView* grid = screen->collectionView();
        const std::optional<QRectF> first = grid->frameOfItem({0, 0});
        ASSERT_TRUE(first.has_value());
        // The frames come from a real layout, so they are compared within a small tolerance,
        // unlike the table above, which checks the computed numbers directly.
        EXPECT_NEAR(first->width(), row.width, 1e-6);
        EXPECT_NEAR(first->height(), row.width * row.ratio, 1e-6);
        // Items whose tops differ from the first one's by less than half a point count as the same
        // row, which gives the columns as they were really laid out.
        int inFirstRow = 0;
        for (int item = 0; item < 12; ++item)
            if (std::abs(grid->frameOfItem({0, item})->top() - first->top()) < 0.5) ++inFirstRow;
        EXPECT_EQ(inFirstRow, row.columns);
        // Under the 60-point header, 3 points down, one gap in from the left.
        const double spacing = row.window.width() >= 680 && row.window.height() >= 500 ? 30 : 25;
        EXPECT_NEAR(first->top(), ProjectsGridLayout::kHeaderHeight + ProjectsGridLayout::kTopInset, 1e-6);
        EXPECT_NEAR(first->left(), spacing, 1e-6);
    }
}

} // namespace
} // namespace projects::testing
