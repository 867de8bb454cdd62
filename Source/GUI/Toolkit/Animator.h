#pragma once
// Animates properties of Qt objects (any property the meta-object system can write:
// geometry, positions, sizes, numbers, colours, transforms) in the manner of the screens'
// animation blocks: a set of changes over a duration, after a delay, along a curve or a
// spring, with one completion that learns whether the changes reached their values.
// Keyframes, repetition without end, a cross-dissolve of a view over a snapshot of its
// old look, and an animated layout pass complete it.
//
// A new animation of a property that is already animating takes over from where the
// value is and interrupts the old one: the old set's completion runs with false (a layout
// animation's completion does not run at all).
//
// Three modes:
//   Real       frames from a precise 60 Hz timer, time from the steady clock;
//   Immediate  every animation puts its end values in place and completes with true at
//              once (a repeating one takes its end values once and never runs again);
//   Clocked    frames and time from a Scheduler, so tests move a ManualClock and pump.
//
// Owned by the application (shared() makes one, parented to the application object, when
// none was made). Targets are not owned; an animation whose target is destroyed ends as
// interrupted. Main thread.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/TimingCurve.h"

class QTimer;
class QWidget;

namespace toolkit {

struct PropertyChange {
    QObject* target = nullptr;
    QByteArray property;
    QVariant value;
};

class Animator : public QObject {
    Q_OBJECT
public:
    enum class Mode { Real, Immediate, Clocked };
    using Completion = std::function<void(bool finished)>;

    struct Timing {
        double duration = 0.25; // seconds
        double delay = 0.0;     // seconds
        Curve curve = Curve::EaseInOut;
        std::optional<Spring> spring; // in place of the curve
        bool repeatForever = false;
    };

    // One step of a keyframe animation: from `start` for `duration` (both fractions of the
    // whole animation), the properties go from where the previous step left them to these
    // values.
    struct Keyframe {
        double start = 0.0;
        double duration = 1.0;
        std::vector<PropertyChange> changes;
    };

    // `scheduler` drives the Clocked mode; it must outlive the animator.
    explicit Animator(Mode mode = Mode::Real, Scheduler* scheduler = nullptr, QObject* parent = nullptr);
    ~Animator() override;

    // The animator made last and still alive; one in Real mode when there is none.
    static Animator& shared();

    Mode mode() const { return mode_; }
    // Switching to Immediate completes the running animations with their end values.
    void setMode(Mode mode, Scheduler* scheduler = nullptr);

    void animate(const std::vector<PropertyChange>& changes, const Timing& timing,
                 Completion completion = {});
    void animate(QObject* target, const QByteArray& property, const QVariant& value, const Timing& timing,
                 Completion completion = {});
    void animateKeyframes(const std::vector<Keyframe>& keyframes, const Timing& timing,
                          Completion completion = {});

    // Applies `changes` to `view` at once, then fades a snapshot of the view's old look out
    // over it (painted by a child view, without a graphics effect).
    void crossDissolve(QWidget* view, double duration, const std::function<void()>& changes,
                       Completion completion = {});

    // Lays `container` out at once (its QLayout, and the pending passes of its Layoutable
    // views, see Layout.h) and moves its descendants from their old geometries to the new
    // ones. `completion` runs when the move finished, never when it was interrupted.
    void animateLayout(QWidget* container, double duration, std::function<void()> completion = {},
                       Curve curve = Curve::EaseInOut);

    // Stops every animation of `target` where it is, as interrupted.
    void stop(QObject* target);
    bool isAnimating(const QObject* target, const QByteArray& property = {}) const;
    size_t animationCount() const { return tracks_.size(); }

private:
    struct Group;
    struct Segment {
        double start;
        double end;
        QVariant to;
    };
    struct Track {
        QPointer<QObject> target;
        QByteArray property;
        QVariant initial;
        std::vector<Segment> segments;
        std::shared_ptr<Group> group;
    };
    using Key = std::pair<const QObject*, QByteArray>;
    using Finished = std::vector<std::pair<std::function<void(bool)>, bool>>;

    void start(std::vector<Track> tracks, const Timing& timing, Completion completion, bool onlyWhenFinished);
    void end(const Key& key, bool interrupted, Finished& finished);
    void tick();
    void finishAll();
    void updateTicker();
    platform::Clock::TimePoint now() const;

    Mode mode_;
    Scheduler* scheduler_;
    QTimer* frameTimer_;
    Scheduler::TimerId clockedTicker_ = 0;
    std::map<Key, Track> tracks_;
};

} // namespace toolkit
