#pragma once
// Small text and view operations that screens of several parts share: a country's flag,
// the key tags are searched by, a section header, a column of centred labels, an animated
// layout change, a coloured flash over a screen and the compact count text (likes).
// None keeps state of its own. Main thread for the view operations; the text operations
// run anywhere.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "GUI/Toolkit/TimingCurve.h"

class QBoxLayout;
class QWidget;

namespace toolkit {
class AttributedLabel;
} // namespace toolkit

namespace shell {

// --- Texts

// The flag of a two-letter country code, in either case ("fr", "FR"): its two regional
// indicator symbols. None for anything but exactly two letters a–z.
std::optional<QString> flagEmoji(const QString& countryCode);

// The text up to its first NUL character (all of it when it has none).
QString prefixBeforeNul(const QString& text);

// The key tags are compared by (a typed text matches the tags whose key begins with its
// own): the text up to its first NUL, folded for search as the catalogue folds (blind to
// case, accents and width, the same in every locale).
QString searchKey(const QString& text);

// A count in at most four characters and a suffix, in the current locale: below 1000 the
// whole number ("999"; 999.6 gives "1000"); then thousands with "k" and millions with "M",
// one decimal, a decimal zero left out ("1.5k", "1k", "12.3k", "2.5M", "10M"; "1,5k" in
// French). A value that rounds to 1000 thousands is written in millions ("1M").
QString compactCountString(double value);

// --- Views

// A section header: the title at (16, 0, 300, 35) in bold 20 and `color`, added to `to`.
toolkit::AttributedLabel* addHeaderLabel(const QString& title, const QColor& color, QWidget& to);

// One centred, wrapping dark grey label per text, in order, as wide as `stack` (any box
// layout, a stack view's too): 30 points on the pad idiom (the desktop's), else `fontSize`.
void addCenteredLabels(const QStringList& texts, QBoxLayout& stack, double fontSize);

// Lays `screen` out now and moves its views from where they were to their new places
// over `duration` along `curve`. `completion` runs (with true) when the move finished,
// never when another animation interrupted it.
void animateLayout(QWidget& screen, double duration, toolkit::Curve curve = toolkit::Curve::EaseInOut,
                   std::function<void(bool finished)> completion = {});

// A view of `color` over the whole of `screen` (it follows the screen's size), faded out
// in kFlashDuration and then removed: the flash of a screenshot or photo being taken.
inline constexpr double kFlashDuration = 0.2;
QWidget* flash(QWidget& screen, const QColor& color);

// The names other parts give the same operations.
inline QString abbreviatedCount(double value) {
    return compactCountString(value);
}
inline void addDescriptionLabels(const QStringList& texts, QBoxLayout& stack, double fontSize) {
    addCenteredLabels(texts, stack, fontSize);
}
inline QWidget* flashScreen(QWidget& screen, const QColor& color) {
    return flash(screen, color);
}

} // namespace shell
