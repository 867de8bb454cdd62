/*
 * Covers the parent from the moment it is built and repaints the stored picture, stretched to its
 * rectangle, at each opacity set.
 */
#include "GUI/Toolkit/SnapshotOverlay.h"

#include <QPainter>

namespace toolkit {

SnapshotOverlay::SnapshotOverlay(QWidget* parent, QPixmap snapshot)
    : QWidget(parent), snapshot_(std::move(snapshot)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    // Puts it above the siblings already there.
    raise();
    show();
}

void SnapshotOverlay::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void SnapshotOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(rect(), snapshot_);
}

} // namespace toolkit
