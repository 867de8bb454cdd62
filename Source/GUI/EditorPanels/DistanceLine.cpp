/*
 * Paints one antialiased line between two points given in the widget's own coordinates, letting
 * the mouse through. Setters store a value and call update(), which only schedules, so moving both
 * ends in a row normally costs one paint.
 */
#include "GUI/EditorPanels/DistanceLine.h"

#include <QPainter>
#include <QPen>

#include "GUI/Toolkit/Color.h"

namespace editorpanels {

DistanceLine::DistanceLine(QWidget* parent)
    : QWidget(parent), color_(toolkit::StandardColors::green.toQColor()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DistanceLine::setColor(const QColor& color) {
    color_ = color;
    update();
}

void DistanceLine::setFromPoint(QPointF point) {
    fromPoint_ = point;
    update();
}

void DistanceLine::setToPoint(QPointF point) {
    toPoint_ = point;
    update();
}

void DistanceLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, kLineWidth));
    painter.drawLine(fromPoint_, toPoint_);
}

// The end points are not rescaled with the widget.
void DistanceLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

} // namespace editorpanels
