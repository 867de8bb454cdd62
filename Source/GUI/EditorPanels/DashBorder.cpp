#include "GUI/EditorPanels/DashBorder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

DashBorder::DashBorder(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void DashBorder::setMaxX(double x) {
    maxX_ = x;
    update();
}

void DashBorder::setMaxY(double y) {
    maxY_ = y;
    update();
}

void DashBorder::paintEvent(QPaintEvent*) {
    // A path of one point draws nothing (a dash needs a length).
    if (maxX_ == 0 && maxY_ == 0) return;
    QPainterPath path(QPointF(maxX_, 0));
    path.lineTo(maxX_, maxY_);
    path.lineTo(0, maxY_);
    QPen pen(toolkit::Palette::homeGrey().toQColor(), kLineWidth);
    // Dash lengths are in units of the pen's width.
    pen.setDashPattern({kDash / kLineWidth, kDash / kLineWidth});
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    QPainter painter(this);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace editorpanels
