/*
 * Answers for a running drag from the session's own record: which item types it carries, where the
 * pointer is, and whether the preview shows.
 */
#include "GUI/Toolkit/DragSession.h"

#include <QWidget>
#include <algorithm>

namespace toolkit {

bool DragSession::hasItemOfType(const QString& type) const {
    return std::any_of(items_.begin(), items_.end(), [&](const DragItem& item) { return item.type == type; });
}

QPointF DragSession::location(const QWidget* in) const {
    if (!in || !window_ || in == window_) return location_;
    // mapFrom() needs an ancestor, so views in other windows go through global coordinates below.
    if (window_->isAncestorOf(in)) return in->mapFrom(window_.data(), location_);
    return in->mapFromGlobal(window_->mapToGlobal(location_)); // a view of another window
}

void DragSession::setPreviewVisible(bool visible) {
    previewVisible_ = visible;
    if (preview_) preview_->setVisible(visible);
}

} // namespace toolkit
