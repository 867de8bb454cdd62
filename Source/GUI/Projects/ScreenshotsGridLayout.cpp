#include "GUI/Projects/ScreenshotsGridLayout.h"

#include <algorithm>

namespace projects {

namespace {

using SizeCase = toolkit::SizeClass::Case;

// The side of an item: the room less the gaps and margins of the design, shared out. The
// rows of the compact width measure the screen's view, the others the grid itself.
double screenshotSideFor(const ProjectsGridInputs& in) {
    const double w = in.screenWidth;
    const double v = in.viewWidth;
    const double c = in.collectionWidth;
    switch (in.sizeClass) {
    case SizeCase::RR:
        if (!in.landscape) return (c - 150) / 4;
        if (v == w) return (c - 210) / 6;
        if (v < w / 2) return (c - 120) / 3;
        return (c - 150) / 4;
    case SizeCase::CR:
        if (in.phone) return (v - 75) / 2;
        if (v > w / 2) return (v - 101) / 3;
        if (v > w / 3 && v < w / 2 && in.landscape) return (v - 100) / 3;
        return (v - 75) / 2;
    case SizeCase::CC:
    case SizeCase::RC:
    case SizeCase::Unspecified:
        break;
    }
    return (c - 125) / 4;
}

} // namespace

ScreenshotsGridGeometry ScreenshotsGridLayout::compute(const ProjectsGridInputs& inputs) {
    // A window narrower than its margins gets empty items rather than negative ones.
    const double side = std::max(0.0, screenshotSideFor(inputs));
    ScreenshotsGridGeometry geometry;
    geometry.itemSize = QSizeF(side, side);
    geometry.spacing = inputs.sizeClass == SizeCase::RR ? kRegularSpacing : kCompactSpacing;
    geometry.insets = QMarginsF(geometry.spacing, kTopInset, geometry.spacing, kBottomInset);
    return geometry;
}

} // namespace projects
