// CollectionView: selection, scrolling and the user's input.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"

namespace toolkit {
// Turning selection off deselects everything without telling the delegate. The loop walks the copy
// that selectedIndexPaths() returns, since setCellSelected() erases from selected_ on the way.
void CollectionView::setAllowsSelection(bool allows) {
    allowsSelection_ = allows;
    if (!allows)
        for (const IndexPath& path : selectedIndexPaths()) setCellSelected(path, false);
}

void CollectionView::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
    if (allows) return;
    const QList<IndexPath> selected = selectedIndexPaths();
    // Starts at 1: of several selected items, the first in the set's order stays selected.
    for (qsizetype i = 1; i < selected.size(); ++i) setCellSelected(selected[i], false);
}

QList<IndexPath> CollectionView::selectedIndexPaths() const {
    return QList<IndexPath>(selected_.begin(), selected_.end());
}

// Keeps selected_ and the cell on the screen in step; an item without a visible cell changes in
// the set alone. The delegate is not told here, so the callers decide whether a change is
// announced.
void CollectionView::setCellSelected(const IndexPath& path, bool selected) {
    if (selected)
        selected_.insert(path);
    else
        selected_.erase(path);
    if (CollectionViewCell* cell = visibleCell(path)) cell->setSelected(selected);
}

void CollectionView::selectItem(const IndexPath& path, bool animated, ScrollPosition position) {
    if (!inPass_) ensureLoaded(); // the counts, for a selection made right after the data source is set
    if (!allowsSelection_ || path.item >= numberOfItems(path.section) || path.item < 0) return;
    if (!allowsMultipleSelection_)
        for (const IndexPath& other : selectedIndexPaths())
            if (other != path) setCellSelected(other, false);
    setCellSelected(path, true);
    // None means no scrolling at all here, whereas scrollToItem() takes None as the smallest
    // scroll that shows the item.
    if (position != ScrollPosition::None) scrollToItem(path, position, animated);
}

void CollectionView::deselectItem(const IndexPath& path, bool animated) {
    setCellSelected(path, false);
}

// With multiple selection a click toggles the item. With single selection it replaces the old one:
// with A selected, a click on B calls didDeselectItem(A), then didSelectItem(B). A click on A
// itself keeps it selected and calls didSelectItem(A) again.
void CollectionView::handleClick(const IndexPath& path) {
    if (!allowsSelection_) return;
    if (allowsMultipleSelection_ && isSelected(path)) {
        setCellSelected(path, false);
        if (delegate_) delegate_->didDeselectItem(*this, path);
        return;
    }
    if (delegate_ && !delegate_->shouldSelectItem(*this, path)) return;
    if (!allowsMultipleSelection_)
        for (const IndexPath& other : selectedIndexPaths())
            if (other != path) {
                setCellSelected(other, false);
                if (delegate_) delegate_->didDeselectItem(*this, other);
            }
    setCellSelected(path, true);
    if (delegate_) delegate_->didSelectItem(*this, path);
}

// The scroll bars are the store of the offset, so it is in whole pixels.
QPointF CollectionView::contentOffset() const {
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Content 1000 high in a viewport 400 high allows 0 to 600. Content smaller than the viewport
// allows just 0; the inner max keeps std::clamp's upper bound from falling below its lower one,
// which would be undefined.
QPointF CollectionView::clampedOffset(const QPointF& offset) const {
    const QSizeF room = contentSize_ - QSizeF(viewport()->size());
    return QPointF(std::clamp(offset.x(), 0.0, std::max(0.0, room.width())),
                   std::clamp(offset.y(), 0.0, std::max(0.0, room.height())));
}

void CollectionView::setContentOffset(const QPointF& offset, bool animated) {
    // A size that is out of date would clamp the target to the wrong limit. Inside a pass this is
    // skipped.
    if (!inPass_) updateContentSize();
    const QPointF target = clampedOffset(offset);
    if (animated) {
        Animator::shared().animate(this, "contentOffset", target, Animator::Timing{kUpdateDuration});
        return;
    }
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(target.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(target.y())));
}

void CollectionView::setContentSize(const QSizeF& size) {
    contentSize_ = size;
    updateScrollRanges();
}

// Rounds the content up so that its last fraction of a pixel can be reached: 1000.4 high in 400
// gives 0 to 601. A range that shrinks below the current value pulls the value in, which scrolls
// through scrollContentsBy().
void CollectionView::updateScrollRanges() {
    const QSize visible = viewport()->size();
    horizontalScrollBar()->setPageStep(visible.width());
    verticalScrollBar()->setPageStep(visible.height());
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(contentSize_.width())) - visible.width()));
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(contentSize_.height())) - visible.height()));
}

// Governs the user's scrolling: the drag gesture here, the wheel and the keys in their handlers.
// setContentOffset() does not look at it, so code can still scroll.
void CollectionView::setScrollEnabled(bool enabled) {
    if (enabled == scrollEnabled_) return;
    scrollEnabled_ = enabled;
    if (enabled) {
        QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    } else {
        QScroller::scroller(viewport())->stop();
        QScroller::ungrabGesture(viewport());
    }
}

QScroller* CollectionView::scroller() const {
    return QScroller::scroller(viewport());
}

// Does nothing for an item without a frame. Each position changes one axis and leaves the other at
// the current offset. setContentOffset() clamps the result, so an item near an end may miss the
// position asked for: Bottom for an item ending at 150 in a 400 high viewport gives -250, which
// becomes 0.
void CollectionView::scrollToItem(const IndexPath& path, ScrollPosition position, bool animated) {
    const std::optional<QRectF> frame = frameOfItem(path);
    if (!frame) return;
    const QSizeF visible(viewport()->size());
    QPointF offset = contentOffset();
    switch (position) {
    case ScrollPosition::None:
        scrollRectToVisible(*frame, animated);
        return;
    case ScrollPosition::Top:
        offset.setY(frame->top());
        break;
    case ScrollPosition::CenteredVertically:
        offset.setY(frame->center().y() - visible.height() / 2);
        break;
    case ScrollPosition::Bottom:
        offset.setY(frame->bottom() - visible.height());
        break;
    case ScrollPosition::Left:
        offset.setX(frame->left());
        break;
    case ScrollPosition::CenteredHorizontally:
        offset.setX(frame->center().x() - visible.width() / 2);
        break;
    case ScrollPosition::Right:
        offset.setX(frame->right() - visible.width());
        break;
    }
    setContentOffset(offset, animated);
}

void CollectionView::scrollRectToVisible(const QRectF& rect, bool animated) {
    const QRectF visible(contentOffset(), QSizeF(viewport()->size()));
    QPointF offset = visible.topLeft();
    // Along each axis: as little as brings the rectangle in, its start first when it is
    // larger than the visible area.
    if (rect.right() > visible.right()) offset.setX(rect.right() - visible.width());
    if (rect.left() < offset.x()) offset.setX(rect.left());
    if (rect.bottom() > visible.bottom()) offset.setY(rect.bottom() - visible.height());
    // Compared with the offset just chosen, not with the old one. With 100 to 500 visible, a
    // rectangle from 450 to 550 gives 150 and stays there; one from 450 to 1000 gives 600 first,
    // then 450, so its top shows.
    if (rect.top() < offset.y()) offset.setY(rect.top());
    setContentOffset(offset, animated);
}

void CollectionView::scrollContentsBy(int dx, int dy) {
    // The viewport moves its children with the pixels; the pass then places what came in.
    viewport()->scroll(dx, dy);
    pass();
    // After the pass, so the delegate finds the cells of the new offset in place.
    if (delegate_) delegate_->didScroll(*this);
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Before the pass, because a larger viewport can shrink the ranges and so move the offset.
    updateScrollRanges();
    pass();
}

void CollectionView::clearPress() {
    if (pressed_)
        if (CollectionViewCell* cell = visibleCell(*pressed_)) cell->setHighlighted(false);
    pressed_.reset();
}

void CollectionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Drops what is left of a press whose release never arrived, so no cell keeps its highlight.
    clearPress();
    userScrolled_ = false;
    pressed_ = indexPathAt(event->position().toPoint());
    if (pressed_ && allowsSelection_)
        if (CollectionViewCell* cell = visibleCell(*pressed_)) cell->setHighlighted(true);
    // The answer is not needed: the press is accepted either way, and the move and release
    // handlers ask the drag code again.
    pressForDrag(event->position());
    event->accept();
}

void CollectionView::mouseMoveEvent(QMouseEvent* event) {
    // Also true while the pointer is still short of the drag distance, so such moves do not reach
    // the base class.
    if (moveForDrag(event->position())) {
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Copied first, since clearPress() empties pressed_ and the click check below still needs it.
    const std::optional<IndexPath> pressed = pressed_;
    clearPress();
    event->accept();
    // Has to run before the click checks return: even when it answers false for a plain click, it
    // gives the scroller back the start distance that pressForDrag() raised.
    if (releaseForDrag(event->position())) return;
    // A drag that scrolled is no click; nor is a release over another item.
    if (!pressed || userScrolled_ || indexPathAt(event->position().toPoint()) != pressed) return;
    handleClick(*pressed);
}

void CollectionView::wheelEvent(QWheelEvent* event) {
    if (!scrollEnabled_) {
        // An ignored event goes on to the parent widget, so an enclosing scroll area can use it.
        event->ignore();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void CollectionView::keyPressEvent(QKeyEvent* event) {
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CollectionView::scrollerStateChanged(int state) {
    const auto now = static_cast<QScroller::State>(state);
    if (now == QScroller::Dragging) {
        // The press becomes a scroll: no click, no highlight.
        userScrolled_ = true;
        clearPress();
    }
    // userScrolled_ stays set from the drag until the next press, so it still holds when the flick
    // after the release comes to rest. Without it, a scroller that goes inactive with no drag
    // since the last press would be reported too.
    if (now == QScroller::Inactive && userScrolled_ && delegate_) delegate_->didEndDecelerating(*this);
}

} // namespace toolkit
