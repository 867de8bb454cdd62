/*
 * Paints the whole label itself in place of QLabel's own drawing. One rounded path serves as clip,
 * as background and as the line of the border. The setters store a value and ask for a repaint,
 * and painting combines those values with the font, alignment and text that QLabel holds.
 */
#include "GUI/Onboarding/RoundLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace onboarding {

RoundLabel::RoundLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundLabel::setCornerRadius(double radius) {
    // A negative radius counts as 0, which gives square corners.
    radius_ = std::max(0.0, radius);
    update();
}

void RoundLabel::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void RoundLabel::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void RoundLabel::setBorder(const QColor& color, double width) {
    borderColor_ = color;
    borderWidth_ = std::max(0.0, width);
    update();
}

void RoundLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    painter.setClipPath(shape);
    painter.fillPath(shape, background_);
    painter.setFont(font());
    painter.setPen(textColor_);
    painter.drawText(bounds, static_cast<int>(alignment()), text());
    // A width of 0 has to skip the stroke: Qt draws a pen of width 0 as a line one pixel wide.
    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        // Along the inside of the edge: a line of twice the width centred on the edge,
        // of which the clip keeps the inner half.
        QPen pen(borderColor_, 2 * borderWidth_);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

} // namespace onboarding
