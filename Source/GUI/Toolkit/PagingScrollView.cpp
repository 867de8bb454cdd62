/*
 * Scrolls by sliding one child widget under the view: offset_ is the state, and the content sits
 * at its negative. Drags, the wheel and the program end in setContentOffset, the setter of the
 * property handed to the Animator, which clamps, places the content and emits didScroll. A press
 * records the starting offset, moves past the threshold are measured from it, and the release asks
 * settleTarget where to rest and animates there if that is elsewhere.
 */
#include "GUI/Toolkit/PagingScrollView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Animator.h"

namespace toolkit {

PagingScrollView::PagingScrollView(QWidget* parent) : QWidget(parent), content_(new QWidget(this)) {
    setObjectName(QStringLiteral("PagingScrollView"));
    content_->setObjectName(QStringLiteral("PagingScrollViewContent"));
    content_->installEventFilter(this);
}

bool PagingScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the bare content is the scroll view's: Qt hands a wheel event that
    // was sent, not spontaneous, to no parent.
    if (watched == content_ && event->type() == QEvent::Wheel) {
        event->setAccepted(true);
        wheelEvent(static_cast<QWheelEvent*>(event));
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

// Placing comes first because setContentOffset returns early when the clamped offset is unchanged,
// and the new size would then not show. If the content shrinks, the clamp pulls the offset back
// and didScroll follows.
void PagingScrollView::setContentSize(const QSizeF& size) {
    contentSize_ = size;
    placeContent();
    setContentOffset(offset_);
}

QPointF PagingScrollView::maximumOffset() const {
    // Zero on an axis where the content fits, which keeps the bounds in clamped() in the order
    // std::clamp needs. Content 900 wide in a view of 300 scrolls up to 600.
    return QPointF(std::max(0.0, contentSize_.width() - width()),
                   std::max(0.0, contentSize_.height() - height()));
}

QPointF PagingScrollView::clamped(const QPointF& offset) const {
    const QPointF max = maximumOffset();
    return QPointF(std::clamp(offset.x(), 0.0, max.x()), std::clamp(offset.y(), 0.0, max.y()));
}

void PagingScrollView::setContentOffset(const QPointF& offset) {
    const QPointF next = clamped(offset);
    if (next == offset_) return;
    offset_ = next;
    placeContent();
    emit didScroll();
}

void PagingScrollView::setContentOffset(const QPointF& offset, bool animated) {
    if (!animated) {
        // A running animation would otherwise go on writing the offset after this one is set.
        Animator::shared().stop(this);
        setContentOffset(offset);
        return;
    }
    Animator::Timing timing;
    timing.duration = kSettleDuration;
    Animator::shared().animate(this, "contentOffset", clamped(offset), timing, [this](bool finished) {
        if (finished) emit didEndScrollingAnimation();
    });
}

bool PagingScrollView::horizontal() const {
    // The axis with more overflow is the one that scrolls; a tie counts as horizontal.
    return contentSize_.width() - width() >= contentSize_.height() - height();
}

int PagingScrollView::pageCount() const {
    const double page = horizontal() ? width() : height();
    const double extent = horizontal() ? contentSize_.width() : contentSize_.height();
    // A partial page counts as a page: 750 over 300 gives 3. The small subtraction keeps a
    // rounding error just above a whole number from adding one.
    return page > 0 ? std::max(1, int(std::ceil(extent / page - 1e-6))) : 1;
}

int PagingScrollView::currentPage() const {
    const double page = horizontal() ? width() : height();
    if (page <= 0) return 0;
    return std::clamp(int(std::lround((horizontal() ? offset_.x() : offset_.y()) / page)), 0,
                      pageCount() - 1);
}

void PagingScrollView::scrollToPage(int page, bool animated) {
    const int index = std::clamp(page, 0, pageCount() - 1);
    // The other axis keeps its offset. The last page may be partial, so its target is clamped
    // later: page 2 of 750 over 300 asks for 600 and lands on 450.
    setContentOffset(horizontal() ? QPointF(index * width(), offset_.y())
                                  : QPointF(offset_.x(), index * height()),
                     animated);
}

void PagingScrollView::placeContent() {
    // Rounds outwards to whole pixels, so a fractional offset cuts nothing off the content.
    content_->setGeometry(QRectF(-offset_, contentSize_).toAlignedRect());
}

void PagingScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A larger view has a smaller maximum offset, so the old offset may now lie past the end.
    setContentOffset(offset_);
    placeContent();
}

QPointF PagingScrollView::settleTarget() const {
    if (pagingEnabled_) {
        // One page on or back from the page the drag started on, by how far it went.
        auto settle = [](double start, double now, double page, double max) {
            if (page <= 0) return now;
            // With pages of 300, a drag from 300 to 400 moved 0.33 of a page and settles on 600;
            // one to 380 moved 0.27 and returns to 300. However long the drag, the target is at
            // most one page from the start.
            const double startPage = std::round(start / page);
            const double moved = (now - start) / page;
            double target = startPage;
            if (moved >= kPageFraction)
                target += 1;
            else if (moved <= -kPageFraction)
                target -= 1;
            return std::clamp(target * page, 0.0, max);
        };
        const QPointF max = maximumOffset();
        return QPointF(settle(dragStartOffset_.x(), offset_.x(), width(), max.x()),
                       settle(dragStartOffset_.y(), offset_.y(), height(), max.y()));
    }
    if (!snapOffsets_.isEmpty()) {
        const bool alongX = horizontal();
        const double now = alongX ? offset_.x() : offset_.y();
        // Of two equally near offsets the one earlier in the list wins.
        const double nearest =
            *std::min_element(snapOffsets_.begin(), snapOffsets_.end(),
                              [now](qreal a, qreal b) { return std::abs(a - now) < std::abs(b - now); });
        return clamped(alongX ? QPointF(nearest, offset_.y()) : QPointF(offset_.x(), nearest));
    }
    return offset_;
}

void PagingScrollView::mousePressEvent(QMouseEvent* event) {
    if (!inputEnabled_ || !scrollEnabled_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press stops a settling or animated scroll where it is, as a finger does.
    decelerating_ = false;
    Animator::shared().stop(this);
    pressed_ = true;
    pressPosition_ = event->position();
    // Read after the stop, so that no animation moves the offset away from the recorded start.
    dragStartOffset_ = offset_;
}

void PagingScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    const QPointF delta = event->position() - pressPosition_;
    if (!dragging_) {
        if (std::hypot(delta.x(), delta.y()) < kDragThreshold) return;
        dragging_ = true;
        emit willBeginDragging();
    }
    // The content follows the finger, so the offset goes the other way: 30 points to the left from
    // offset 100 gives 130.
    setContentOffset(dragStartOffset_ - delta);
}

void PagingScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    const bool dragged = dragging_;
    dragging_ = false;
    // Worked out even without a drag, since the press may have stopped a scroll between two pages;
    // such a click settles without didEndDragging.
    const QPointF target = settleTarget();
    const bool willDecelerate = target != offset_;
    if (dragged) emit didEndDragging(willDecelerate);
    if (willDecelerate) settle(target);
}

void PagingScrollView::settle(const QPointF& target) {
    decelerating_ = true;
    Animator::Timing timing;
    timing.duration = kSettleDuration;
    timing.curve = Curve::EaseOut;
    Animator::shared().animate(this, "contentOffset", target, timing, [this](bool finished) {
        // Stopped by a press: the drag that follows ends with its own signals.
        if (!finished || !decelerating_) return;
        decelerating_ = false;
        emit didEndDecelerating();
    });
}

void PagingScrollView::wheelEvent(QWheelEvent* event) {
    if (!inputEnabled_ || !scrollEnabled_ || (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    // Qt reports 120 per notch, and the integer division drops anything less. A horizontal view
    // also takes the vertical wheel when there is no sideways turn.
    const int notches = (horizontal() ? (angle.x() != 0 ? angle.x() : angle.y()) : angle.y()) / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    if (pagingEnabled_) {
        scrollToPage(currentPage() - notches, true);
    } else {
        // Turning the wheel towards the user is negative and moves on: -240 is two notches, 80
        // points.
        const double step = -notches * kWheelStep;
        setContentOffset(offset_ + (horizontal() ? QPointF(step, 0) : QPointF(0, step)));
    }
}

} // namespace toolkit
