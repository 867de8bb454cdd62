#pragma once
// The base of the gesture recognizers: an event filter on a view that turns the view's
// input into touch batches, and the state machine, arbitration and targets the
// recognizers share.
//
// Input: the left mouse button is touch kMouseTouch; touch points keep their identifier;
// a batch holds the touches that changed in one event, positions in the view's points.
// A right click and a Ctrl or Shift wheel turn come to secondaryPressed/Released and
// wheelTurned, for the recognizers whose desktop stand-ins they are. Touch sequences
// reach the view only when it accepts them (RenderView does); elsewhere Qt turns the
// first finger into the mouse. Time is the Scheduler's clock, so tests move it.
//
// States: a continuous recognizer goes possible → began → changed… → ended (or
// cancelled); a discrete one possible → recognized; either may fail. A recognizer that
// reached an end is put back to possible (reset()) when the next sequence starts.
// Every state other than possible and failed runs the targets (triggered()).
//
// Arbitration, among the recognizers of one view: before beginning (or being recognized)
// a recognizer asks its delegate (shouldBegin: false fails it); it fails when another one
// is under way and neither delegate lets them be recognized together; it waits while a
// recognizer it must let fail first (requireToFail) has not failed, failing when that one
// is recognized. Beginning fails the others still possible that may not run with it, and,
// unless cancelsTouchesInView is off, cancels the view's own handling of the sequence:
// the view gets a TouchCancel (and, for the mouse, a release outside it, so no click
// happens). Filters never consume events.
//
// A disabled recognizer ignores events; disabling one under way cancels it, and it is
// reset. Subclasses override the touch handlers and setState (call the base setState to
// change the state). Owned by its view (a child QObject); main thread.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QEvent;

namespace toolkit {

class GestureDelegate;

struct GestureTouch {
    int id = 0;
    QPointF position; // in the view's points
};

class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized };
    static constexpr int kMouseTouch = 1;

    explicit GestureRecognizer(QWidget* view);
    ~GestureRecognizer() override;

    static const char* stateName(State state);

    QWidget* view() const { return view_; }
    State state() const { return state_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    GestureDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureDelegate* delegate) { delegate_ = delegate; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // This recognizer is recognized only once `other` has failed.
    void requireToFail(GestureRecognizer* other);

    // Runs `action` whenever triggered() is, while `receiver` lives.
    void addTarget(QObject* receiver, std::function<void(GestureRecognizer&)> action);

    // The touches down now, in the order they came down.
    QList<GestureTouch> touches() const { return down_; }
    int numberOfTouches() const { return static_cast<int>(down_.size()); }
    // The centre of the touches down (the last one known when none is down), in points.
    virtual QPointF location() const;

signals:
    void stateChanged(toolkit::GestureRecognizer::State state);
    // Began, changed, ended, cancelled or recognized: the targets' moment.
    void triggered();

protected:
    virtual void touchesBegan(const QList<GestureTouch>& touches);
    virtual void touchesMoved(const QList<GestureTouch>& touches);
    virtual void touchesEnded(const QList<GestureTouch>& touches);
    virtual void touchesCancelled(const QList<GestureTouch>& touches);
    // The desktop stand-ins: the right button, a wheel turn with Ctrl or Shift.
    virtual void secondaryPressed(QPointF /*at*/) {}
    virtual void secondaryReleased(QPointF /*at*/) {}
    virtual void wheelTurned(double /*notches*/, QPointF /*at*/, Qt::KeyboardModifiers /*modifiers*/) {}

    // Moves to `state`, arbitrating a begin or a recognition (see above).
    virtual void setState(State state);
    // Back to possible: subclasses clear what they measured, and call the base.
    virtual void reset();

    // Seconds on the Scheduler's clock.
    static double now();
    // Runs `task` once, `seconds` from now, while this recognizer lives; 0 when there is
    // no Scheduler.
    uint64_t after(double seconds, std::function<void()> task);
    // Cancels a timer of after() and zeroes the id.
    static void cancelTimer(uint64_t& id);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Began or changed.
    bool isUnderWay() const { return state_ == State::Began || state_ == State::Changed; }

private:
    bool hasEnded() const;
    bool recognizesWith(GestureRecognizer& other) const;
    QList<GestureRecognizer*> others() const;
    bool waitsForFailure() const;
    void enter(State state);
    void requirementFailed();
    void cancelViewTouches();
    void startSequenceIfIdle();
    void dispatch(QEvent* event);
    void dispatchTouches(QEvent* event);
    void dispatchMouse(QEvent* event);
    void remember();

    QPointer<QWidget> view_;
    State state_ = State::Possible;
    std::optional<State> pending_; // a begin waiting for requirements to fail
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    GestureDelegate* delegate_ = nullptr;
    QList<QPointer<GestureRecognizer>> requirements_;
    QList<QPointer<GestureRecognizer>> dependents_;
    QList<GestureTouch> down_;
    QPointF lastLocation_;
    bool mouseDown_ = false;
    QPointF mouseScene_; // the pointer in the window, at the press or the last move
    bool touchDown_ = false;
};

} // namespace toolkit
