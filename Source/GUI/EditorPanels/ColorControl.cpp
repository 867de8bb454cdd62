/*
 * Keeps a swatch's colour and flags and paints it from them. The setters store state and ask for a
 * repaint, and a click runs through touched. The background is held apart from the colour, so the
 * default look can turn the disc white while color() still returns the value given.
 */
#include "GUI/EditorPanels/ColorControl.h"

#include <QPainter>
#include <QPainterPath>

#include "GUI/EditorPanels/ColorControlDelegate.h"

namespace editorpanels {

ColorControl::ColorControl(const bindings::Rgb& color, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    setupView();
}

QColor ColorControl::toQColor(const bindings::Rgb& color) {
    // Components are fractions from 0 to 1.
    return QColor::fromRgbF(color.red, color.green, color.blue);
}

void ColorControl::setupView() {
    setObjectName(QStringLiteral("ColorControl"));
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    background_ = toQColor(color_);
    connect(this, &QAbstractButton::clicked, this, [this] { touched(); });
}

// On a default swatch this would replace the white background, so give the colour before
// setDefault(true).
void ColorControl::setColor(const bindings::Rgb& color) {
    color_ = color;
    background_ = toQColor(color);
    update();
}

void ColorControl::setDefault(bool isDefault) {
    isDefault_ = isDefault;
    if (isDefault_) applyDefaultLook();
    update();
}

void ColorControl::applyDefaultLook() {
    background_ = Qt::white;
    border_ = Qt::black;
}

void ColorControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

// Selects before reporting, so the delegate finds the swatch selected. A second click does not
// deselect it, but it is reported again.
void ColorControl::touched() {
    setSelected(true);
    if (delegate_) delegate_->colorControlTouched(this);
}

QSize ColorControl::sizeHint() const {
    return QSize(kSide, kSide);
}

void ColorControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // A circle: everything is clipped to it.
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter.setClipPath(circle);
    painter.fillRect(bounds, background_);

    // The slash takes the place of the ring, so a default swatch looks the same selected or not.
    if (isDefault_) {
        painter.setPen(QPen(Qt::red, kStrokeWidth));
        painter.drawLine(QPointF(0, bounds.height()), QPointF(bounds.width(), 0));
    } else {
        painter.setPen(QPen(selected_ ? QColor(Qt::white) : toQColor(color_), kStrokeWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path: inset by 2.5, a 2.5 wide ring covers 1.25 to 3.75 from
        // the edge and leaves a rim of background outside it.
        const double inset = kStrokeWidth;
        painter.drawEllipse(bounds.adjusted(inset, inset, -inset, -inset));
    }

    if (border_.alpha() > 0) {
        // Half the width inwards keeps the whole line inside the clip; on the edge itself its
        // outer half would be cut off.
        const double half = kBorderWidth / 2;
        painter.setPen(QPen(border_, kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(bounds.adjusted(half, half, -half, -half));
    }
}

} // namespace editorpanels
