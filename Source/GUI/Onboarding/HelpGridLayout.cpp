#include "GUI/Onboarding/HelpGridLayout.h"

#include <algorithm>
#include <cmath>

namespace onboarding {

namespace {

// An item width as a share of `used`, less `margins` (the insets and the gaps of a row).
double helpGridShare(double used, double margins, int perRow) {
    return std::max(HelpGridLayout::kMinimumItemWidth, (used - margins) / perRow);
}

// Widths are whole points; a view as wide as the screen is compared as such.
bool sameWidthInPoints(double a, double b) {
    return std::abs(a - b) < 0.5;
}

} // namespace

HelpGridGeometry HelpGridLayout::compute(const HelpGridInputs& in) {
    using Case = toolkit::SizeClass::Case;
    const double W = in.screenWidth;
    const double V = in.viewWidth;
    const double C = in.collectionWidth;
    HelpGridGeometry g;
    double width = 0;
    double ratio = kShortRatio;
    if (in.sizeClass == Case::RR) {
        g.spacing = kRegularSpacing;
        ratio = in.nativeHeight == kLargePadNativeHeight ? kShortRatio : kTallRatio;
        if (in.landscape && sameWidthInPoints(V, W)) {
            g.perRow = 6;
            width = helpGridShare(C, 210, 6);
        } else if (in.landscape && V < W / 2) {
            g.perRow = 3;
            width = helpGridShare(C, 120, 3);
        } else {
            g.perRow = 4;
            width = helpGridShare(C, 150, 4);
        }
    } else {
        g.spacing = kCompactSpacing;
        ratio = in.nativeHeight == kSmallPhoneNativeHeight ? kTallRatio : kShortRatio;
        if (in.sizeClass != Case::CR) {
            g.perRow = 4;
            width = helpGridShare(C, 125, 4);
        } else if (in.phone) {
            g.perRow = 2;
            width = helpGridShare(V, 75, 2);
        } else if (V > W / 2) {
            // Three items and four gaps of 25 take 100 points; the divisor leaves one over.
            g.perRow = 3;
            width = helpGridShare(V, 101, 3);
        } else if (V < W / 2 && V > W / 3 && in.landscape) {
            g.perRow = 3;
            width = helpGridShare(V, 100, 3);
        } else {
            g.perRow = 2;
            width = helpGridShare(V, 75, 2);
        }
    }
    g.itemSize = QSizeF(width, width * ratio);
    g.insets = QMarginsF(g.spacing, kTopInset, g.spacing, kBottomInset);
    return g;
}

} // namespace onboarding
