/*
 * Sizes and paints a label as a filled shape around its text. textRect works out the size from the
 * font, the insets and the outline, sizeHint rounds it up for layouts, and paintEvent fills the
 * bounds the badge is then given. The shadow runs apart from the painting: the first shadow setter
 * creates it, and applyShadow hands it to the toolkit again when its values, the corner radius or
 * the badge's size change.
 */
#include "GUI/AppShell/Controls/BadgeSwift.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"

namespace shell {

toolkit::Shadow BadgeSwift::plainShadow() {
    toolkit::Shadow shadow;
    shadow.color = Qt::black;
    shadow.offset = QPointF(0, -3);
    shadow.radius = 3;
    shadow.opacity = 0;
    return shadow;
}

BadgeSwift::BadgeSwift(QWidget* parent) : BadgeSwift(QString(), parent) {}

BadgeSwift::BadgeSwift(const QString& text, QWidget* parent)
    : QLabel(parent), badgeColor_(toolkit::StandardColors::red.toQColor()) {
    setFont(toolkit::Fonts::system(kFontSize));
    setup();
    setText(text);
}

void BadgeSwift::setup() {
    setAlignment(Qt::AlignCenter);
}

void BadgeSwift::setBadgeColor(const QColor& color) {
    badgeColor_ = color;
    update();
}

void BadgeSwift::setBorderWidth(double width) {
    borderWidth_ = width;
    // The outline counts as part of the insets, so it changes the size hint: insets (5, 2) with a
    // width of 2 take (7, 4) on each side.
    updateGeometry();
}

void BadgeSwift::setBorderColor(const QColor& color) {
    borderColor_ = color;
    updateGeometry();
}

void BadgeSwift::setInsets(const QSizeF& insets) {
    insets_ = insets;
    updateGeometry();
}

toolkit::Shadow& BadgeSwift::shadow() {
    // Creating the shadow here is what switches it on, since applyShadow returns early without
    // one. A badge given only a radius keeps the plain opacity of 0.
    if (!shadow_) shadow_ = plainShadow();
    return *shadow_;
}

void BadgeSwift::setShadowOpacityBadge(double opacity) {
    shadowOpacityBadge_ = opacity;
    shadow().opacity = opacity;
    applyShadow();
}

void BadgeSwift::setShadowRadiusBadge(double radius) {
    shadowRadiusBadge_ = radius;
    shadow().radius = radius;
    applyShadow();
}

void BadgeSwift::setShadowColorBadge(const QColor& color) {
    shadowColorBadge_ = color;
    shadow().color = color;
    applyShadow();
}

void BadgeSwift::setShadowOffsetBadge(const QSizeF& offset) {
    shadowOffsetBadge_ = offset;
    shadow().offset = QPointF(offset.width(), offset.height());
    applyShadow();
}

void BadgeSwift::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    applyShadow();
    update();
}

QSizeF BadgeSwift::insetsWithBorder() const {
    return QSizeF(insets_.width() + borderWidth_, insets_.height() + borderWidth_);
}

QRectF BadgeSwift::textRect(const QRectF& bounds) const {
    // An empty text counts as 0 by 0, so with insets (5, 2) and no outline the badge is 10 by 4.
    const QSizeF size = text().isEmpty() ? QSizeF(0, 0) : QFontMetricsF(font()).size(0, text());
    const QRectF r(bounds.topLeft(), size);
    const QSizeF in = insetsWithBorder();
    double w = in.width();
    const double h = in.height();
    const QRectF grown = r.adjusted(-w, -h, w, h);
    // Widens a narrow text to a square. A text of 6 by 20 with insets (5, 2) grows to 16 by 24, so
    // w becomes (24 - 6) / 2 = 9 and the result is 24 by 24.
    if (grown.width() < grown.height()) w = (grown.height() - r.width()) / 2;
    return r.adjusted(-w, -h, w, h);
}

double BadgeSwift::effectiveRadius(double height) const {
    // At a height of 24 the default of -1 gives 12: a circle when the badge is square, a capsule
    // when it is wider.
    return cornerRadius_ >= 0 ? cornerRadius_ : height / 2;
}

QSize BadgeSwift::sizeHint() const {
    const QRectF rect = textRect(QRectF(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Rounding up keeps the text from being cut; the small subtraction stops floating-point noise
    // from adding a pixel, so 24.0000001 gives 24 and 24.2 gives 25.
    return QSize(static_cast<int>(std::ceil(rect.width() - 1e-6)),
                 static_cast<int>(std::ceil(rect.height() - 1e-6)));
}

void BadgeSwift::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    applyShadow(); // the shadow's shape follows the badge's radius
}

void BadgeSwift::applyShadow() {
    if (!shadow_) return;
    toolkit::setShadow(this, *shadow_, effectiveRadius(height()));
}

void BadgeSwift::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked on the path's middle: half its width inside the bounds.
    const QRectF bounds(rect());
    // An outline of 2 moves the path in by 1, so the stroke covers the outer 2 points and is not
    // cut at the widget's edge.
    const double half = borderWidth_ / 2;
    const QRectF shape = bounds.adjusted(half, half, -half, -half);
    const double radius = effectiveRadius(bounds.height());
    QPainterPath path;
    if (radius == 0)
        path.addRect(shape);
    else
        path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, badgeColor_);
    if (borderWidth_ > 0) painter.strokePath(path, QPen(borderColor_, borderWidth_));

    const QSizeF in = insetsWithBorder();
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Uses the plain insets even when textRect widened the badge; the centred alignment puts a
    // narrow text in the middle. A text too big for this area is drawn beyond it, not clipped.
    painter.drawText(bounds.adjusted(in.width(), in.height(), -in.width(), -in.height()),
                     static_cast<int>(alignment()) | Qt::TextDontClip, text());
}

} // namespace shell
