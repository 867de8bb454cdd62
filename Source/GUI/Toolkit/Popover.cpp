/*
 * Holds a content screen and works out where its card goes. The caller sets the anchor and the
 * preferred size; frameIn() turns the anchor into window coordinates and passes both to
 * frameFor(), which is pure geometry and keeps no state. The content is adopted as a child screen
 * when the view loads and follows the card's size from then on. The Presenter places the card and
 * reports its end through didDismiss().
 */
#include "GUI/Toolkit/Popover.h"

#include <algorithm>

#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

Popover::Popover(ViewController* content, QWidget* parent) : ViewController(parent), content_(content) {
    setModalPresentationStyle(PresentationStyle::Popover);
    setModalTransitionStyle(Transition::CrossDissolve);
    // Qt ownership starts here, so the content goes with the popover even if its view is never
    // loaded.
    if (content) content->setParent(this);
}

void Popover::viewDidLoad() {
    if (!content_) return;
    addChild(content_);
    content_->setGeometry(rect());
}

void Popover::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

// Only stores the anchor; it is read when the card is next placed. The Presenter's container looks
// up which views to watch once, when it is built, so the source view should be set before
// presenting.
void Popover::setSourceView(QWidget* view, const QRect& rect) {
    sourceView_ = view;
    sourceRect_ = rect;
}

std::optional<QRectF> Popover::anchorIn(const QWidget* window) const {
    if (!sourceView_ || !window) return std::nullopt;
    const QRect local = sourceRect_.isNull() ? sourceView_->rect() : sourceRect_;
    // A source in another window is placed through the screen's coordinates.
    const QPoint corner = window->isAncestorOf(sourceView_)
                              ? sourceView_->mapTo(window, local.topLeft())
                              : window->mapFromGlobal(sourceView_->mapToGlobal(local.topLeft()));
    return QRectF(QRect(corner, local.size()));
}

void Popover::setPreferredContentSize(const QSizeF& size) {
    // An unchanged size stops here, so content that sets its size during layout does not start
    // another layout round. Outside a window the size is kept for the first placement.
    if (size == preferredSize_) return;
    preferredSize_ = size;
    if (Window* window = hostWindow()) window->presenter().layout();
}

QRect Popover::frameIn(const QWidget* window, const QRectF& area) const {
    return frameFor(preferredSize_, anchorIn(window), area);
}

// Tries below, above, right and left in that order, then shortens. In an area of 400 by 600 the
// bounds run from 10 to 390 and 10 to 590; for an anchor at (100, 50) of 80 by 30, a card of 320
// by 400 starts at y 88 and ends at 488, so it goes below. Its centred x of -20 is moved to 10.
QRect Popover::frameFor(const QSizeF& size, const std::optional<QRectF>& anchor, const QRectF& area) {
    const QRectF bounds = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A width or height of zero or less takes its default, each on its own; an invalid QSizeF thus
    // gives 320 by 400, cut to the bounds.
    double w =
        std::clamp(size.width() > 0 ? size.width() : kDefaultWidth, 0.0, std::max(0.0, bounds.width()));
    double h =
        std::clamp(size.height() > 0 ? size.height() : kDefaultHeight, 0.0, std::max(0.0, bounds.height()));
    auto clampX = [&](double x) {
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow.
        return std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - w));
    };
    auto clampY = [&](double y) {
        return std::clamp(y, bounds.top(), std::max(bounds.top(), bounds.bottom() - h));
    };
    QRectF frame;
    if (!anchor) {
        frame = QRectF(bounds.center() - QPointF(w, h) / 2, QSizeF(w, h));
    } else {
        const QRectF a = *anchor;
        const double belowTop = a.bottom() + kAnchorGap;
        const double aboveBottom = a.top() - kAnchorGap;
        const double rightLeft = a.right() + kAnchorGap;
        const double leftRight = a.left() - kAnchorGap;
        const double centredX = clampX(a.center().x() - w / 2);
        if (belowTop + h <= bounds.bottom()) {
            frame = QRectF(centredX, belowTop, w, h);
        } else if (aboveBottom - h >= bounds.top()) {
            frame = QRectF(centredX, aboveBottom - h, w, h);
        } else if (rightLeft + w <= bounds.right()) {
            frame = QRectF(rightLeft, clampY(a.center().y() - h / 2), w, h);
        } else if (leftRight - w >= bounds.left()) {
            frame = QRectF(leftRight - w, clampY(a.center().y() - h / 2), w, h);
        } else {
            // Too tall for every side: the larger side above or below, the card shortened.
            const double below = std::max(0.0, bounds.bottom() - belowTop);
            // Zero when the anchor lies beyond the bounds. In an area of 400 by 500 with the
            // anchor from y 240 to 280, 202 is left below and 222 above, so a card 400 high is cut
            // to 222 and starts at y 10.
            const double above = std::max(0.0, aboveBottom - bounds.top());
            h = std::min(h, std::max(below, above));
            frame =
                below >= above ? QRectF(centredX, belowTop, w, h) : QRectF(centredX, aboveBottom - h, w, h);
        }
    }
    // Rounding to whole pixels could push an edge over the bounds, and a shortened card may start
    // outside them; the intersection cuts both off.
    return frame.toRect().intersected(bounds.toRect());
}

void Popover::didDismiss() {
    // Guards the signal, so a second call announces nothing.
    if (dismissed_) return;
    dismissed_ = true;
    emit dismissed();
}

} // namespace toolkit
