/*
 * Shows one child page at a time and slides to another when the program sets or turns a page, or
 * when the user swipes. These routes all end in transition(), which installs the new page and, on
 * completion, removes the old one. Neighbouring pages come from the data source, and the delegate
 * hears only about swipes. transitioning_ marks a running slide and holds off turns, presses and
 * layout of the page.
 */
#include "GUI/Toolkit/PageViewController.h"

#include <QMouseEvent>
#include <cmath>

#include "GUI/Toolkit/Animator.h"

namespace toolkit {

PageViewController::PageViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("PageViewController"));
}

PageViewController::~PageViewController() = default;

void PageViewController::layoutSubviews() {
    ViewController::layoutSubviews();
    // Setting the geometry during a slide would snap the page to its end position, so a resize
    // then waits for the completion step in transition().
    if (current_ && !transitioning_) current_->setGeometry(rect());
}

void PageViewController::setPage(ViewController* page, Direction direction, bool animated,
                                 std::function<void(bool finished)> completion) {
    transition(page, direction, animated, false, std::move(completion));
}

bool PageViewController::turn(Direction direction, bool animated) {
    // Returns false as well when the data source has no page in that direction.
    if (!dataSource_ || !current_ || transitioning_) return false;
    ViewController* next = direction == Direction::Forward ? dataSource_->pageAfter(this, current_)
                                                           : dataSource_->pageBefore(this, current_);
    if (!next) return false;
    transition(next, direction, animated, false, {});
    return true;
}

void PageViewController::transition(ViewController* page, Direction direction, bool animated, bool fromSwipe,
                                    std::function<void(bool)> completion) {
    if (!page) return;
    QPointer<ViewController> previous = current_;
    if (delegate_ && fromSwipe) delegate_->willTransition(this, page);
    addChild(page, this);
    // The new page is current from the start of the slide, not from its end.
    current_ = page;
    const int w = width();
    const int sign = direction == Direction::Forward ? 1 : -1;
    auto done = [this, previous, fromSwipe, completion = std::move(completion)](bool finished) {
        // Cleared before the delegate and the completion are called, so either may start the next
        // turn.
        transitioning_ = false;
        if (current_) current_->setGeometry(rect());
        if (previous) {
            previous->removeFromParent();
            previous->hide();
            // The page left behind is deleted, so a data source cannot keep it for a later turn.
            // Deletion waits for the event loop, which leaves the pointer valid for the delegate
            // call below.
            previous->deleteLater();
        }
        if (delegate_ && fromSwipe) delegate_->didFinishAnimating(this, finished, previous, true);
        if (completion) completion(finished);
    };
    // With no animation, no page to slide out or no width, everything finishes here, and the
    // completion runs before the caller gets control back.
    if (!animated || !previous || w <= 0) {
        page->setGeometry(rect());
        done(true);
        return;
    }
    transitioning_ = true;
    // At a width of 300, Forward starts the new page at x = 300 and sends the old one to -300;
    // Reverse mirrors both.
    page->setGeometry(rect().translated(sign * w, 0));
    Animator::Timing timing;
    timing.duration = kTransitionDuration;
    Animator::shared().animate({{page, "pos", QPoint(0, 0)}, {previous.data(), "pos", QPoint(-sign * w, 0)}},
                               timing, std::move(done));
}

void PageViewController::mousePressEvent(QMouseEvent* event) {
    // A refused press leaves pressed_ false, so the moves and the release that follow are ignored
    // too.
    if (event->button() != Qt::LeftButton || transitioning_) return event->ignore();
    pressed_ = true;
    swiping_ = false;
    pressPosition_ = event->position();
}

void PageViewController::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return event->ignore();
    const QPointF delta = event->position() - pressPosition_;
    // A drag becomes a swipe once it is long enough and more horizontal than vertical, and stays
    // one until release. The page itself does not move with the pointer.
    if (!swiping_ && std::abs(delta.x()) >= kDragThreshold && std::abs(delta.x()) > std::abs(delta.y()))
        swiping_ = true;
}

void PageViewController::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return event->ignore();
    pressed_ = false;
    // A plain click or a vertical drag ends here, without a call to the delegate.
    if (!swiping_) return;
    swiping_ = false;
    // Measured from press to release, so dragging out and back again counts as a short swipe.
    const double dx = event->position().x() - pressPosition_.x();
    // Dragging left brings the next page, as a finger does.
    const Direction direction = dx < 0 ? Direction::Forward : Direction::Reverse;
    ViewController* next = nullptr;
    if (dataSource_ && current_ && std::abs(dx) >= kSwipeFraction * width())
        next = direction == Direction::Forward ? dataSource_->pageAfter(this, current_)
                                               : dataSource_->pageBefore(this, current_);
    if (next) {
        transition(next, direction, true, true, {});
        return;
    }
    // Too short, or nothing that way: the page comes back where it was.
    if (delegate_) delegate_->didFinishAnimating(this, true, current_, false);
}

} // namespace toolkit
