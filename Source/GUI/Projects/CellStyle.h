#pragma once
// What the project and folder cells share: their corner radii, the check mark's size and
// place, the editing ring's colour, and the press feedback (a quick spring down to
// kPressedScale on press, a loose spring back on release or cancel). Main thread.

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include "GUI/Projects/RoundedImageView.h"

class QWidget;

namespace projects {

struct CellStyle {
    static constexpr double kCornerRadius = 5;
    static constexpr double kPressedScale = 0.95;
    static constexpr double kPressDuration = 0.1;
    static constexpr double kPressDamping = 5.0;
    static constexpr double kReleaseDamping = 0.1;
    static constexpr double kReleaseVelocity = 0.1;
    static constexpr double kInset = 6;
    static constexpr double kCheckSide = 26;
    static constexpr double kRingOpacity = 0.75;
    static constexpr double kSelectedBorderWidth = 1;
    static constexpr double kTitleHeight = 20;
    static constexpr double kTitlePoints = 14;
    // The size the browser gives a cell.
    static constexpr QSizeF kPreferredSize{170, 200};

    // The ring's frame in a cell `width` wide (top-right corner).
    static QRectF checkRingFrame(double width);
    // The ring's colour while selecting; clear otherwise.
    static QColor ringColor(bool editing);

    // The press animations of a cell (a StyledView: its scale property).
    static void press(QWidget* cell);
    static void release(QWidget* cell);

    // The editing and selection looks both cells give their ring and check mark.
    static void applyEditing(bool editing, QWidget* ring, RoundedImageView* check);
    static void applySelection(bool selected, RoundedImageView* check, const char* checkImage);
};

} // namespace projects
