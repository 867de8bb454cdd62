/*
 * Sorts a size into compact or regular per axis, and lets a widget carry a pair that replaces the
 * computed one. The lookup climbs from the widget through its parents to the first override, and
 * without one classifies the window's size. The writer and the reader of the override share one
 * packed number, so they must change together.
 */
#include "GUI/Toolkit/SizeClass.h"

#include <QVariant>
#include <QWidget>

namespace toolkit {

namespace {

// Kept on the widget as a dynamic property: horizontal × 3 + vertical.
constexpr const char* kOverrideProperty = "_velmora_sizeClassOverride";

SizeClass::Class classFor(double length, double regularFrom) {
    // Negated so that NaN ends up Unspecified along with zero and negative lengths.
    if (!(length > 0)) return SizeClass::Unspecified;
    return length >= regularFrom ? SizeClass::Regular : SizeClass::Compact;
}

} // namespace

SizeClass SizeClass::forSize(const QSizeF& points) {
    return SizeClass{classFor(points.width(), kRegularWidth), classFor(points.height(), kRegularHeight)};
}

SizeClass SizeClass::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant packed = w->property(kOverrideProperty);
        if (packed.isValid()) {
            const int value = packed.toInt();
            // Regular by Compact is stored as 2 * 3 + 1 = 7; 7 / 3 = 2 and 7 % 3 = 1 give it back.
            return SizeClass{static_cast<Class>(value / 3), static_cast<Class>(value % 3)};
        }
    }
    if (!widget) return {};
    return forSize(QSizeF(widget->window()->size()));
}

SizeClass::Case SizeClass::toCase() const {
    if (horizontal == Compact && vertical == Regular) return Case::CR;
    if (horizontal == Compact && vertical == Compact) return Case::CC;
    if (horizontal == Regular && vertical == Compact) return Case::RC;
    if (horizontal == Regular && vertical == Regular) return Case::RR;
    return Case::Unspecified;
}

SizeClass::Case SizeClass::caseOf(const QWidget* widget) {
    return of(widget).toCase();
}

void SizeClass::setOverride(QWidget* screen, std::optional<SizeClass> sizeClass) {
    if (!screen) return;
    // An invalid QVariant removes the property, so of() climbs past this widget again.
    screen->setProperty(kOverrideProperty,
                        sizeClass ? QVariant(sizeClass->horizontal * 3 + sizeClass->vertical) : QVariant());
}

} // namespace toolkit
