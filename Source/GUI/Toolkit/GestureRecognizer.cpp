/*
 * Turns the touch, mouse and wheel events of a view into gesture states, and settles which of the
 * view's recognizers may go on. The event filter passes events to dispatch(), which keeps the
 * touches that are down in down_ and calls the touch, wheel or secondary button handlers. A
 * beginning or a recognition goes through setState(), which may refuse it or hold it in pending_;
 * enter() then makes the change, informs the other recognizers and emits the signals. An ended
 * state stays until the next sequence starts, when startSequenceIfIdle() resets it.
 */
#include "GUI/Toolkit/GestureRecognizer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>

#include "GUI/Toolkit/GestureDelegate.h"
#include "GUI/Toolkit/Scheduler.h"

namespace toolkit {

namespace {

// True while a recognizer hands the view the cancel of its sequence: the recognizers
// (on that view and any other) let those events pass unseen.
bool deliveringCancel = false;

// Where a cancelling release goes: far outside any view, so no click lands.
const QPointF kOutside(-100000, -100000);

} // namespace

// The view must not be null. It becomes the parent, which is also how others() finds the
// recognizers that share a view.
GestureRecognizer::GestureRecognizer(QWidget* view) : QObject(view), view_(view) {
    view->installEventFilter(this);
}

GestureRecognizer::~GestureRecognizer() {
    if (view_) view_->removeEventFilter(this);
}

const char* GestureRecognizer::stateName(State state) {
    switch (state) {
    case State::Possible:
        return "possible";
    case State::Began:
        return "began";
    case State::Changed:
        return "changed";
    case State::Ended:
        return "ended";
    case State::Cancelled:
        return "cancelled";
    case State::Failed:
        return "failed";
    case State::Recognized:
        return "recognized";
    }
    return "?";
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Cancelling comes first, so that targets hear the end of a gesture under way; the reset()
    // below goes back to possible without a signal.
    if (!enabled && isUnderWay()) setState(State::Cancelled);
    enabled_ = enabled;
    if (enabled) return;
    down_.clear();
    mouseDown_ = false;
    touchDown_ = false;
    reset();
}

// The link is kept on both sides: requirements_ tells this recognizer whether to wait, and
// dependents_ lets the other one report its failure or its success.
void GestureRecognizer::requireToFail(GestureRecognizer* other) {
    if (!other || other == this) return;
    requirements_.append(other);
    other->dependents_.append(this);
}

void GestureRecognizer::addTarget(QObject* receiver, std::function<void(GestureRecognizer&)> action) {
    // With the receiver as context, the connection ends when the receiver is destroyed.
    connect(this, &GestureRecognizer::triggered, receiver,
            [this, action = std::move(action)] { action(*this); });
}

// The mean of the touches that are down: (0, 0) and (10, 20) give (5, 10). With none down it
// answers the last place stored, so handlers can still ask at a release.
QPointF GestureRecognizer::location() const {
    if (down_.isEmpty()) return lastLocation_;
    QPointF sum;
    for (const GestureTouch& touch : down_) sum += touch.position;
    return sum / down_.size();
}

void GestureRecognizer::touchesBegan(const QList<GestureTouch>&) {}
void GestureRecognizer::touchesMoved(const QList<GestureTouch>&) {}
void GestureRecognizer::touchesEnded(const QList<GestureTouch>&) {}

// A gesture that had begun ends as cancelled, which its targets hear; one still possible fails,
// which releases the recognizers waiting for it.
void GestureRecognizer::touchesCancelled(const QList<GestureTouch>&) {
    if (isUnderWay())
        setState(State::Cancelled);
    else if (state_ == State::Possible)
        setState(State::Failed);
}

// The gate before enter(). Only Began and Recognized are checked, and they are ignored unless the
// state is possible. The delegate is asked first, then a gesture under way on the same view can
// block, and last an unfailed requirement holds the request back. Other states pass straight
// through.
void GestureRecognizer::setState(State state) {
    if (state == State::Began || state == State::Recognized) {
        if (state_ != State::Possible) return;
        if (delegate_ && !delegate_->shouldBegin(*this)) {
            state = State::Failed;
        } else {
            const QList<GestureRecognizer*> under = others();
            const bool blocked = std::any_of(under.begin(), under.end(), [this](GestureRecognizer* other) {
                return other->isUnderWay() && !recognizesWith(*other);
            });
            if (blocked) {
                state = State::Failed;
            } else if (waitsForFailure()) {
                // The state remains possible while the request waits; requirementFailed() takes it
                // up again.
                pending_ = state;
                return;
            }
        }
    }
    enter(state);
}

void GestureRecognizer::enter(State state) {
    pending_.reset();
    const bool changed = state != state_;
    state_ = state;
    // Changed is announced on each call, even when it repeats, because every movement of a
    // continuing gesture matters; other states are announced only when they differ.
    if (changed || state == State::Changed) emit stateChanged(state);
    // Winning fails the possible recognizers that may not run alongside, and the dependents too,
    // since the failure they wait for did not come. The view's own touches are cancelled before
    // the targets run.
    if (state == State::Began || state == State::Recognized) {
        for (GestureRecognizer* other : others())
            if (other->state_ == State::Possible && !recognizesWith(*other)) other->setState(State::Failed);
        for (const QPointer<GestureRecognizer>& dependent : dependents_)
            if (dependent && dependent->state_ == State::Possible) dependent->setState(State::Failed);
        if (cancelsTouchesInView_) cancelViewTouches();
    }
    if (state == State::Failed)
        for (const QPointer<GestureRecognizer>& dependent : dependents_)
            if (dependent) dependent->requirementFailed();
    // Targets are not called for possible or failed; those show only through stateChanged.
    if (state != State::Possible && state != State::Failed) emit triggered();
}

// Writes the state directly instead of through enter(), so neither signals nor dependents are set
// off.
void GestureRecognizer::reset() {
    pending_.reset();
    state_ = State::Possible;
}

bool GestureRecognizer::hasEnded() const {
    return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed ||
           state_ == State::Recognized;
}

bool GestureRecognizer::recognizesWith(GestureRecognizer& other) const {
    // The delegate's question takes non-const references, hence the cast.
    auto* self = const_cast<GestureRecognizer*>(this);
    return (delegate_ && delegate_->shouldRecognizeSimultaneously(*self, other)) ||
           (other.delegate_ && other.delegate_->shouldRecognizeSimultaneously(other, *self));
}

QList<GestureRecognizer*> GestureRecognizer::others() const {
    QList<GestureRecognizer*> result;
    if (!view_) return result;
    for (GestureRecognizer* other : view_->findChildren<GestureRecognizer*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->enabled_) result.append(other);
    return result;
}

// Everything but a failure holds this recognizer back, including a requirement that is merely
// possible. Destroyed and disabled ones are skipped, so they cannot block it for good.
bool GestureRecognizer::waitsForFailure() const {
    return std::any_of(requirements_.begin(), requirements_.end(), [](const QPointer<GestureRecognizer>& r) {
        return r && r->enabled_ && r->state_ != State::Failed;
    });
}

// Called for each requirement that fails, but goes on only once none is left to wait for. The
// stored request passes through setState() again, so the delegate is asked again and conflicts
// that arose during the wait still count.
void GestureRecognizer::requirementFailed() {
    if (!pending_ || state_ != State::Possible || waitsForFailure()) return;
    const State next = *pending_;
    pending_.reset();
    setState(next);
}

// Makes the view drop the press it has already seen. The flag keeps the recognizers from taking
// these events for real input, so down_ and mouseDown_ stay as they were and the gesture can go
// on.
void GestureRecognizer::cancelViewTouches() {
    if (!view_ || deliveringCancel) return;
    deliveringCancel = true;
    QTouchEvent cancel(QEvent::TouchCancel);
    QCoreApplication::sendEvent(view_, &cancel);
    // A view that got a mouse press needs a release to leave its pressed state.
    if (mouseDown_) {
        const QPointF scene = view_->mapTo(view_->window(), kOutside);
        QMouseEvent release(QEvent::MouseButtonRelease, kOutside, scene, view_->mapToGlobal(kOutside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view_, &release);
    }
    deliveringCancel = false;
}

// Seconds from the scheduler's clock, or from the steady clock when there is no scheduler.
double GestureRecognizer::now() {
    const Scheduler* scheduler = Scheduler::instance();
    const platform::Clock& clock = scheduler ? scheduler->clock() : platform::Clock::steady();
    return std::chrono::duration<double>(clock.now().time_since_epoch()).count();
}

// Without a scheduler the task is dropped and the answer is 0, which cancelTimer() takes as no
// timer.
uint64_t GestureRecognizer::after(double seconds, std::function<void()> task) {
    Scheduler* scheduler = Scheduler::instance();
    return scheduler ? scheduler->after(this, seconds, std::move(task)) : 0;
}

// Clears the caller's id as well, so calling it twice does nothing more.
void GestureRecognizer::cancelTimer(uint64_t& id) {
    if (id != 0)
        if (Scheduler* scheduler = Scheduler::instance()) scheduler->cancel(id);
    id = 0;
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && enabled_ && !deliveringCancel) dispatch(event);
    // The event is never consumed: the view still gets it, and is stopped only by
    // cancelViewTouches().
    return false;
}

// A recognizer left at an end by the last sequence starts the next one from possible; one
// waiting for another to fail keeps its place.
void GestureRecognizer::startSequenceIfIdle() {
    // Needs down_ to be empty, so callers run it before adding the new touch; a second finger
    // therefore does not restart a gesture.
    if (down_.isEmpty() && hasEnded() && !pending_) reset();
}

// Has to run before the last touch is removed, because location() has no touches to average
// afterwards.
void GestureRecognizer::remember() {
    if (!down_.isEmpty()) lastLocation_ = location();
}

void GestureRecognizer::dispatch(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        dispatchTouches(event);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double click comes as this alone
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        dispatchMouse(event);
        break;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A plain wheel turn is left to the view for scrolling.
        if (!(wheel->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) break;
        startSequenceIfIdle();
        const QPoint angle = wheel->angleDelta();
        // A usual wheel notch is 120 units, so 240 gives 2 and -60 gives -0.5. The horizontal
        // angle is used when the vertical one is zero.
        wheelTurned((angle.y() != 0 ? angle.y() : angle.x()) / 120.0, wheel->position(), wheel->modifiers());
        break;
    }
    default:
        break;
    }
}

void GestureRecognizer::dispatchMouse(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const GestureTouch touch{kMouseTouch, mouse->position()};
    // Taken before the event is handled. A press does not use it, because startSequenceIfIdle()
    // may change the state first.
    const bool listening = state_ == State::Possible && !pending_ ? true : isUnderWay();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The right button has its own handlers and never enters down_.
        if (mouse->button() == Qt::RightButton) {
            startSequenceIfIdle();
            secondaryPressed(mouse->position());
            return;
        }
        // One sequence at a time: a left press is ignored while the mouse or a finger is already
        // down, which keeps down_ to a single entry for the mouse.
        if (mouse->button() != Qt::LeftButton || mouseDown_ || touchDown_) return;
        startSequenceIfIdle();
        mouseDown_ = true;
        mouseScene_ = mouse->scenePosition();
        down_.append(touch);
        remember();
        if (state_ == State::Possible && !pending_) touchesBegan({touch});
        return;
    case QEvent::MouseMove:
        // A move is a change of place in the window: a view that follows the pointer sees
        // it at the same place in its own points.
        if (!mouseDown_ || down_.isEmpty() || mouseScene_ == mouse->scenePosition()) return;
        mouseScene_ = mouse->scenePosition();
        down_.front() = touch;
        remember();
        if (listening) touchesMoved({touch});
        return;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::RightButton) {
            secondaryReleased(mouse->position());
            return;
        }
        if (mouse->button() != Qt::LeftButton || !mouseDown_) return;
        // Emptied before the handler runs, so location() answers the release point stored on the
        // next line.
        down_.clear();
        lastLocation_ = touch.position;
        // The button counts as down while the handlers run: a recognition at the release
        // still cancels the view's click.
        if (listening) touchesEnded({touch});
        mouseDown_ = false;
        return;
    default:
        return;
    }
}

void GestureRecognizer::dispatchTouches(QEvent* event) {
    // Touches are ignored during a mouse sequence, as down_ holds only one kind at a time.
    if (mouseDown_) return;
    const auto* touchEvent = static_cast<QTouchEvent*>(event);
    auto indexOf = [this](int id) {
        for (qsizetype i = 0; i < down_.size(); ++i)
            if (down_[i].id == id) return i;
        return qsizetype(-1);
    };
    if (event->type() == QEvent::TouchCancel) {
        // Copied because the handler needs the touches after down_ has been emptied.
        const QList<GestureTouch> cancelled = down_;
        down_.clear();
        touchDown_ = false;
        if (!cancelled.isEmpty() && (isUnderWay() || (state_ == State::Possible && !pending_)))
            touchesCancelled(cancelled);
        return;
    }
    // One event can carry fingers in different states. They are sorted into three batches, and
    // down_ is brought up to date for the whole event before any handler runs, so a handler sees
    // the fingers as they are after it.
    QList<GestureTouch> began;
    QList<GestureTouch> moved;
    QList<GestureTouch> ended;
    if (down_.isEmpty()) startSequenceIfIdle();
    for (const QEventPoint& point : touchEvent->points()) {
        const GestureTouch touch{static_cast<int>(point.id()), point.position()};
        const qsizetype index = indexOf(touch.id);
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            // A press with an id already down is not counted twice.
            if (index >= 0) break;
            down_.append(touch);
            began.append(touch);
            break;
        case QEventPoint::State::Updated:
            // Skips unknown ids and fingers that stayed put. A finger on a view that moves with it
            // keeps its local position but changes in the scene, and still counts as moved.
            if (index < 0 || (down_[index].position == touch.position &&
                              point.scenePosition() == point.sceneLastPosition()))
                break;
            down_[index] = touch;
            moved.append(touch);
            break;
        case QEventPoint::State::Released:
            if (index < 0) break;
            // Stores the place while this finger still counts; when it is the last one, the
            // remember() after the loop has nothing to store and this value stays.
            remember();
            down_.removeAt(index);
            ended.append(touch);
            break;
        default:
            break;
        }
    }
    touchDown_ = !down_.isEmpty();
    remember();
    // A batch goes to the handlers while the recognizer still listens: possible (and not
    // waiting), or under way.
    auto listening = [this] { return (state_ == State::Possible && !pending_) || isUnderWay(); };
    // Listening is asked again before each batch because a handler may have changed the state: if
    // touchesBegan() fails the gesture, the moves and ends of the same event are not delivered.
    if (!began.isEmpty() && listening()) touchesBegan(began);
    if (!moved.isEmpty() && listening()) touchesMoved(moved);
    if (!ended.isEmpty() && listening()) touchesEnded(ended);
}

} // namespace toolkit
