#pragma once
// The geometry of a project's screenshot grid: square items whose side follows the size
// class, the device and the room the screen has, the gap between them, and the section's
// margins. The inputs are the projects grid's (screen, view and grid widths, size class,
// idiom, orientation). Kept apart from the screen so the table can be checked without a
// window.

#include <QMarginsF>
#include <QSizeF>

#include "GUI/Projects/ProjectsGridLayout.h"

namespace projects {

struct ScreenshotsGridGeometry {
    QSizeF itemSize;
    double spacing = 0; // between lines and between the items of a line
    QMarginsF insets;

    bool operator==(const ScreenshotsGridGeometry& other) const {
        return itemSize == other.itemSize && spacing == other.spacing && insets == other.insets;
    }
};

struct ScreenshotsGridLayout {
    static constexpr double kRegularSpacing = 30;
    static constexpr double kCompactSpacing = 25;
    static constexpr double kTopInset = 20;
    static constexpr double kBottomInset = 8;

    static ScreenshotsGridGeometry compute(const ProjectsGridInputs& inputs);
};

} // namespace projects
