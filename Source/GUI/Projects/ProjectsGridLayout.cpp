#include "GUI/Projects/ProjectsGridLayout.h"

#include <algorithm>

namespace projects {

namespace {

using Case = toolkit::SizeClass::Case;

struct Columns {
    int count;
    double width;
};

// The columns and the cell width: the room less the gaps and margins, shared out. The
// subtracted widths are those of the design (a pad at half a screen takes one point more).
Columns columnsFor(const ProjectsGridInputs& in) {
    const double s = in.screenWidth;
    const double v = in.viewWidth;
    const double c = in.collectionWidth;
    switch (in.sizeClass) {
    case Case::RR:
        if (!in.landscape) return {4, (c - 150) / 4};
        if (v == s) return {6, (c - 210) / 6};
        if (v < s / 2) return {3, (c - 120) / 3};
        return {4, (c - 150) / 4};
    case Case::CR:
        if (in.phone) return {2, (v - 75) / 2};
        if (v > s / 2) return {3, (v - 101) / 3};
        if (v > s / 3 && v < s / 2 && in.landscape) return {3, (v - 100) / 3};
        return {2, (v - 75) / 2};
    case Case::CC:
    case Case::RC:
    case Case::Unspecified:
        break;
    }
    return {4, (c - 125) / 4};
}

} // namespace

bool ProjectsGridGeometry::operator==(const ProjectsGridGeometry& other) const {
    return columns == other.columns && itemSize == other.itemSize && spacing == other.spacing &&
           insets == other.insets;
}

ProjectsGridGeometry ProjectsGridLayout::compute(const ProjectsGridInputs& inputs) {
    const bool regular = inputs.sizeClass == Case::RR;
    const Columns columns = columnsFor(inputs);
    double ratio = 0;
    if (regular)
        ratio = inputs.nativeHeight == kLargePadNativeHeight ? kShortRatio : kTallRatio;
    else
        ratio = inputs.nativeHeight == kSmallPhoneNativeHeight ? kTallRatio : kShortRatio;
    // A window narrower than its margins gets no cells rather than negative ones.
    const double width = std::max(0.0, columns.width);

    ProjectsGridGeometry geometry;
    geometry.columns = columns.count;
    geometry.itemSize = QSizeF(width, width * ratio);
    geometry.spacing = regular ? kRegularSpacing : kCompactSpacing;
    geometry.insets = QMarginsF(geometry.spacing, kTopInset, geometry.spacing, kBottomInset);
    return geometry;
}

} // namespace projects
