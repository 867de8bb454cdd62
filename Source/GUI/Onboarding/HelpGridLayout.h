#pragma once
// The help grid's geometry: how many topics stand in a row, their size, the insets and the
// spacing, from the screen's size class, the device's idiom and native height, whether it
// stands in landscape, and three widths: the main screen's (W), the screen view's (V) and
// the grid's (C). Each row's item width is the width used (C or V) less the left and right
// insets and the gaps between the items (all one spacing), shared by the items of a row;
// the item height is the width times a factor of the native height. Pure; main thread.

#include <QMarginsF>
#include <QSizeF>

#include "GUI/Toolkit/GridLayoutInputs.h"
#include "GUI/Toolkit/SizeClass.h"

namespace onboarding {

using HelpGridInputs = toolkit::GridLayoutInputs;

struct HelpGridGeometry {
    QSizeF itemSize;
    double spacing = 0;
    QMarginsF insets;
    int perRow = 0;

    bool operator==(const HelpGridGeometry& other) const {
        return itemSize == other.itemSize && spacing == other.spacing && insets == other.insets &&
               perRow == other.perRow;
    }
    bool operator!=(const HelpGridGeometry& other) const { return !(*this == other); }
};

class HelpGridLayout {
public:
    static constexpr double kRegularSpacing = 30;
    static constexpr double kCompactSpacing = 25;
    static constexpr double kTopInset = 10;
    static constexpr double kBottomInset = 8;
    // Item height over width: the tall factor on the screens named, the short one elsewhere.
    static constexpr double kShortRatio = 1.25;
    static constexpr double kTallRatio = 1.35;
    static constexpr int kLargePadNativeHeight = 2732;
    static constexpr int kSmallPhoneNativeHeight = 1136;
    // An item never gets narrower than this, however narrow the window.
    static constexpr double kMinimumItemWidth = 1;

    static HelpGridGeometry compute(const HelpGridInputs& inputs);
};

} // namespace onboarding
