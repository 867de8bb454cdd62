#pragma once
// The size class of a screen: compact or regular, horizontally and vertically, from the
// size of the window it is in. Regular begins at 680 points of width and at 500 points
// of height, so a phone upright is (compact, regular), on its side (compact, compact) or,
// for the larger phones, (regular, compact), and a tablet (regular, regular). A screen
// (a widget standing for a view controller) may carry an override that wins for it and
// everything inside it. A widget without a window size is unspecified. The screens choose
// sizes, fonts and spacing by the Case of the pair. Main thread.

#include <QSizeF>
#include <optional>

class QWidget;

namespace toolkit {

struct SizeClass {
    enum Class { Unspecified, Compact, Regular };
    // The horizontal class's letter, then the vertical one's (C compact, R regular);
    // Unspecified when either is.
    enum class Case { CR, CC, RC, RR, Unspecified };

    static constexpr double kRegularWidth = 680;
    static constexpr double kRegularHeight = 500;

    Class horizontal = Unspecified;
    Class vertical = Unspecified;

    bool operator==(const SizeClass& other) const {
        return horizontal == other.horizontal && vertical == other.vertical;
    }
    bool operator!=(const SizeClass& other) const { return !(*this == other); }

    // From a window size in points.
    static SizeClass forSize(const QSizeF& points);
    // The override of the widget or of its nearest ancestor that has one, else from the
    // size of the widget's window.
    static SizeClass of(const QWidget* widget);
    Case toCase() const;
    // The case of of(widget).
    static Case caseOf(const QWidget* widget);
    // Sets (or, with none, clears) the override of a screen.
    static void setOverride(QWidget* screen, std::optional<SizeClass> sizeClass);
};

} // namespace toolkit
