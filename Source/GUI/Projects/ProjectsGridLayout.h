#pragma once
// The geometry of the projects grid: how many columns, how large a cell, and the gaps, from
// the device and the room the screen has. The screen recomputes it at every layout pass
// and hands it to its flow layout; kept apart so the table can be checked without a
// window.

#include <QMarginsF>
#include <QSizeF>

#include "GUI/Toolkit/GridLayoutInputs.h"
#include "GUI/Toolkit/SizeClass.h"

namespace projects {

using ProjectsGridInputs = toolkit::GridLayoutInputs;

struct ProjectsGridGeometry {
    int columns = 0;
    QSizeF itemSize;
    // Between lines and between the cells of a line.
    double spacing = 0;
    QMarginsF insets;

    bool operator==(const ProjectsGridGeometry& other) const;
};

struct ProjectsGridLayout {
    static constexpr double kRegularSpacing = 30;
    static constexpr double kCompactSpacing = 25;
    static constexpr double kTopInset = 3;
    static constexpr double kBottomInset = 10;
    static constexpr double kTallRatio = 1.35;
    static constexpr double kShortRatio = 1.25;
    // The large tablet whose cells are drawn less tall, and the small phone whose cells are
    // drawn taller.
    static constexpr int kLargePadNativeHeight = 2732;
    static constexpr int kSmallPhoneNativeHeight = 1136;
    static constexpr double kHeaderHeight = 60;
    static constexpr double kFooterHeight = 0;

    static ProjectsGridGeometry compute(const ProjectsGridInputs& inputs);
};

} // namespace projects
