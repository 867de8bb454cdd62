/*
 * Checks the animator against a clock that moves only when a test moves it. In a step the clock
 * moves, the scheduler runs the timers due, and the animator writes new values into a probe's
 * properties or a widget's geometry. Recorded completions carry a flag: true for an animation that
 * reached its end, false for one cut short. Timings are mostly linear, so expected values can be
 * worked out from the time alone. The last tests use Immediate mode or switch to it, and there end
 * values and completions come within the call.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SnapshotOverlay.h"
#include "Platform/ManualClock.h"

using toolkit::Animator;
using toolkit::Curve;
using toolkit::Scheduler;

namespace {

// The animator finds the members by property name, which needs Q_OBJECT and the MEMBER properties.
// As the class is declared in a source file, its moc output is included at the end of that file.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(double scale MEMBER scale)
public:
    double value = 0;
    double scale = 1;
};

// Completions as they arrive.
struct Completions {
    std::vector<bool> calls;
    // The callback holds this object's address, so the object must stay where it is until the
    // animation has reported.
    Animator::Completion record() {
        return [this](bool finished) { calls.push_back(finished); };
    }
};

Animator::Timing linear(double duration, double delay = 0) {
    Animator::Timing timing;
    timing.duration = duration;
    timing.delay = delay;
    timing.curve = Curve::Linear;
    return timing;
}

class AnimatorOnManualClock : public ::testing::Test {
protected:
    void advance(double seconds) {
        // The clock moves first, so that pump() finds the timers due at the new time.
        clock.advance(Scheduler::toDuration(seconds));
        scheduler.pump();
    }

    // The order of declaration matters: the queue takes the clock, the scheduler takes both and
    // the animator takes the scheduler, so each is built after what it refers to and destroyed
    // before it.
    platform::ManualClock clock;
    platform::MainThreadQueue queue{clock};
    Scheduler scheduler{queue, clock};
    Animator animator{Animator::Mode::Clocked, &scheduler};
    Probe probe;
    Completions completions;
};

// A view that places its one child by a layout value in its own layout pass.
class Slider : public QWidget, public toolkit::Layoutable {
public:
    Slider() : child(new QWidget(this)) { resize(300, 100); }
    // The child's place comes from `left`, so a new constant shows only once this pass has run.
    void layoutSubviews() override { child->setGeometry(static_cast<int>(left.constant()), 0, 50, 50); }
    QWidget* child;
    toolkit::LayoutValue left{this, QStringLiteral("left"), 0};
};

} // namespace

TEST_F(AnimatorOnManualClock, ValueFollowsTheClockAlongTheCurve) {
    struct Case {
        Curve curve;
        double delay;
        double at;
        double low, high; // expected bounds of the value
    };
    // The linear rows are exact. With a delay of 0.5, time 0.75 is 0.25 into a run of one second,
    // which gives 100 × 0.25 = 25, while time 0.25 still lies in the delay and gives 0. The eased
    // rows are ranges: at a quarter of the time EaseIn must be behind the linear 25 and EaseOut
    // ahead of it.
    const Case cases[] = {
        {Curve::Linear, 0.0, 0.25, 25.0, 25.0},  {Curve::Linear, 0.5, 0.25, 0.0, 0.0},
        {Curve::Linear, 0.5, 0.75, 25.0, 25.0},  {Curve::EaseIn, 0.0, 0.25, 1.0, 20.0},
        {Curve::EaseOut, 0.0, 0.25, 30.0, 60.0}, {Curve::EaseInOut, 0.0, 0.5, 49.99, 50.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "curve " << int(c.curve) << " delay " << c.delay << " at " << c.at);
        // The case before left 100 here, and an animation starts from the property's present
        // value.
        probe.value = 0;
        Animator::Timing timing = linear(1.0, c.delay);
        timing.curve = c.curve;
        animator.animate(&probe, "value", 100.0, timing, completions.record());
        advance(c.at);
        EXPECT_GE(probe.value, c.low - 1e-9);
        EXPECT_LE(probe.value, c.high + 1e-9);
        // Passes the end of the longest cases, which is at 0.5 + 1.0 = 1.5.
        advance(2.0);
        EXPECT_EQ(probe.value, 100.0);
    }
    EXPECT_EQ(completions.calls, std::vector<bool>(std::size(cases), true));
    EXPECT_EQ(animator.animationCount(), 0u);
    EXPECT_EQ(scheduler.timerCount(), 0u); // no frames are asked for without animations
}

TEST_F(AnimatorOnManualClock, NewAnimationOfAPropertyInterruptsTheOldFromWhereItIs) {
    Completions second;
    animator.animate(&probe, "value", 100.0, linear(1.0), completions.record());
    advance(0.5);
    EXPECT_DOUBLE_EQ(probe.value, 50.0);
    // Starts at 50, where the first animation stands, and takes a full second from here: half a
    // second later the value is 50 + (0 - 50) × 0.5 = 25.
    animator.animate(&probe, "value", 0.0, linear(1.0), second.record());
    // The old completion is called inside animate(), before the clock moves again.
    EXPECT_EQ(completions.calls, std::vector<bool>{false});
    advance(0.5);
    EXPECT_DOUBLE_EQ(probe.value, 25.0);
    advance(0.5);
    EXPECT_EQ(probe.value, 0.0);
    EXPECT_EQ(completions.calls, std::vector<bool>{false});
    EXPECT_EQ(second.calls, std::vector<bool>{true});
}

TEST_F(AnimatorOnManualClock, SetCompletesOnceAllItsChangesEndedAndLearnsOfAnInterruption) {
    Probe other;
    animator.animate({{&probe, "value", 10.0}, {&other, "value", 20.0}}, linear(1.0), completions.record());
    animator.stop(&other);
    EXPECT_TRUE(completions.calls.empty()); // the other change still runs
    advance(1.0);
    EXPECT_EQ(probe.value, 10.0);
    // The probe's change reached its end, but the flag speaks for the whole set, and one
    // interrupted change makes it false.
    EXPECT_EQ(completions.calls, std::vector<bool>{false});
}

TEST_F(AnimatorOnManualClock, SpringOvershootsThenSettlesOnTheEndValue) {
    Animator::Timing timing = linear(0.5);
    timing.spring = toolkit::Spring{0.3, 1.0};
    animator.animate(&probe, "value", 100.0, timing, completions.record());
    double highest = 0;
    // Thirty steps of 0.016 come to 0.48, just short of the duration of 0.5, so the peak is looked
    // for within the run. The 0.1 added afterwards passes the end.
    for (int i = 0; i < 30; ++i) {
        advance(0.016);
        highest = std::max(highest, probe.value);
    }
    // The margin of 0.5 tells a real overshoot from a rounding error.
    EXPECT_GT(highest, 100.5);
    advance(0.1);
    EXPECT_EQ(probe.value, 100.0);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
}

TEST_F(AnimatorOnManualClock, RepeatingKeyframesPulseUntilStopped) {
    // The tutorial's pulse: up to 1.1 in the first half, back to 1 in the second.
    Animator::Timing timing = linear(1.0);
    timing.repeatForever = true;
    animator.animateKeyframes({{0.0, 0.5, {{&probe, "scale", 1.1}}}, {0.5, 0.5, {{&probe, "scale", 1.0}}}},
                              timing, completions.record());
    // Steps of 0.25 from a scale of 1: halfway up, the peak, halfway down, the end of the first
    // round, and halfway up again, which shows that a second round has begun.
    const double expected[] = {1.05, 1.1, 1.05, 1.0 + 1e-12, 1.05};
    for (double value : expected) {
        advance(0.25);
        EXPECT_NEAR(probe.scale, value, 1e-9);
    }
    EXPECT_TRUE(completions.calls.empty());
    animator.stop(&probe);
    EXPECT_EQ(completions.calls, std::vector<bool>{false});
    // What matters is that the value no longer changes, whatever it was when the pulse was
    // stopped.
    const double stoppedAt = probe.scale;
    advance(0.25);
    EXPECT_EQ(probe.scale, stoppedAt);
}

TEST_F(AnimatorOnManualClock, InterruptedLayoutAnimationRunsNoCompletion) {
    QWidget container;
    container.resize(100, 300);
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget;
    auto* bottom = new QWidget;
    top->setFixedHeight(100);
    layout->addWidget(top);
    layout->addWidget(bottom);
    container.show();
    // Lays out now, so that the animation below starts from a known geometry.
    layout->activate();
    ASSERT_EQ(bottom->geometry(), QRect(0, 100, 100, 200));

    int firstDone = 0, secondDone = 0;
    top->setFixedHeight(200);
    animator.animateLayout(
        &container, 1.0, [&] { ++firstDone; }, Curve::Linear);
    EXPECT_EQ(bottom->geometry(), QRect(0, 100, 100, 200)); // starts from the old layout
    advance(0.5);
    // Halfway between the old layout (y 100, height 200) and the new one (y 200, height 100).
    EXPECT_EQ(bottom->geometry(), QRect(0, 150, 100, 150));

    top->setFixedHeight(50);
    animator.animateLayout(
        &container, 1.0, [&] { ++secondDone; }, Curve::Linear);
    advance(1.0);
    EXPECT_EQ(bottom->geometry(), QRect(0, 50, 100, 250));
    // A layout completion takes no flag and could not tell an interruption from an end, so the
    // interrupted one is not called at all.
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(AnimatorOnManualClock, AKeyframeEndingEarlyHoldsItsValueWhileTheOthersRun) {
    // The first property is done at the middle; the second runs over the second half.
    animator.animateKeyframes({{0.0, 0.5, {{&probe, "value", 10.0}}}, {0.5, 0.5, {{&probe, "scale", 3.0}}}},
                              linear(1.0), completions.record());
    advance(0.25);
    EXPECT_NEAR(probe.value, 5.0, 1e-9);
    advance(0.5);
    // At 0.75 the first keyframe has been over for a quarter of a second, and the second is
    // halfway from 1 to 3, which gives 2.
    EXPECT_NEAR(probe.value, 10.0, 1e-9);
    EXPECT_NEAR(probe.scale, 2.0, 1e-9);
    advance(0.25);
    EXPECT_EQ(probe.value, 10.0);
    EXPECT_EQ(probe.scale, 3.0);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
}

TEST_F(AnimatorOnManualClock, LayoutAnimationRunsAPendingLayoutPassAndMovesWhatItPlaced) {
    Slider slider;
    // Places the child at 0 first, so that the change below has an old place to start from.
    toolkit::runLayout(&slider);
    ASSERT_EQ(slider.child->geometry(), QRect(0, 0, 50, 50));
    slider.left.setConstant(200);
    int done = 0;
    animator.animateLayout(
        &slider, 1.0, [&] { ++done; }, Curve::Linear);
    // animateLayout() ran the pending pass itself to learn the new place, then put the child back
    // at the old one to move it from there.
    EXPECT_FALSE(slider.needsLayout());
    EXPECT_EQ(slider.child->geometry(), QRect(0, 0, 50, 50));
    advance(0.5);
    EXPECT_EQ(slider.child->geometry(), QRect(100, 0, 50, 50));
    advance(0.5);
    EXPECT_EQ(slider.child->geometry(), QRect(200, 0, 50, 50));
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatorOnManualClock, CrossDissolveFadesASnapshotOfTheOldLook) {
    QWidget view;
    view.resize(40, 30);
    view.show();
    bool changed = false;
    animator.crossDissolve(
        &view, 1.0, [&] { changed = true; }, completions.record());
    // The change is made within the call; what takes time is the fading of the snapshot laid over
    // the view.
    EXPECT_TRUE(changed);
    auto* overlay = view.findChild<toolkit::SnapshotOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), view.rect());
    EXPECT_EQ(view.graphicsEffect(), nullptr);
    advance(0.5);
    EXPECT_GT(overlay->opacity(), 0.0);
    EXPECT_LT(overlay->opacity(), 1.0);
    advance(0.5);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    // Delivers the deletions put off with deleteLater(), since no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<toolkit::SnapshotOverlay*>(), nullptr);
}

TEST(AnimatorImmediate, EndValuesAndCompletionAtOnce) {
    platform::ManualClock clock;
    platform::MainThreadQueue queue(clock);
    Scheduler scheduler(queue, clock);
    Animator animator(Animator::Mode::Immediate, &scheduler);
    Probe probe;
    Completions completions;

    // Neither the duration of 1 nor the delay of 2 counts in this mode: the clock is not moved
    // before the checks.
    animator.animate(&probe, "value", 42, linear(1.0, 2.0), completions.record());
    EXPECT_EQ(probe.value, 42.0); // an int given for a real property
    EXPECT_EQ(completions.calls, std::vector<bool>{true});

    // A pulse that repeats forever takes its end value once and never runs again.
    Animator::Timing pulse = linear(1.0);
    pulse.repeatForever = true;
    animator.animateKeyframes({{0.0, 0.5, {{&probe, "scale", 1.1}}}, {0.5, 0.5, {{&probe, "scale", 1.0}}}},
                              pulse, completions.record());
    // The last keyframe decides the end value, so the peak of 1.1 does not stay.
    EXPECT_EQ(probe.scale, 1.0);
    EXPECT_EQ(completions.calls, (std::vector<bool>{true, true}));
    EXPECT_EQ(animator.animationCount(), 0u);
    EXPECT_EQ(scheduler.timerCount(), 0u);
    // A value that no keyframe gives: if the pulse still ran, the five seconds below would
    // overwrite it.
    probe.scale = 3.0;
    clock.advance(Scheduler::toDuration(5.0));
    scheduler.pump();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.scale, 3.0);

    QWidget view;
    bool layoutDone = false;
    animator.animateLayout(&view, 0.5, [&] { layoutDone = true; });
    EXPECT_TRUE(layoutDone);
}

TEST(AnimatorImmediate, SwitchingToImmediateFinishesRunningAnimations) {
    platform::ManualClock clock;
    platform::MainThreadQueue queue(clock);
    Scheduler scheduler(queue, clock);
    Animator animator(Animator::Mode::Clocked, &scheduler);
    Probe probe;
    Completions completions;
    animator.animate(&probe, "value", 7.0, linear(10.0), completions.record());
    // The switch itself writes the end value of the ten-second run and completes it with true; the
    // clock stands still throughout.
    animator.setMode(Animator::Mode::Immediate);
    EXPECT_EQ(probe.value, 7.0);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
}

#include "AnimatorTest.moc"
