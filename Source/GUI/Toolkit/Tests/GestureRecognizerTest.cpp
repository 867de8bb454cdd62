/*
 * Checks the toolkit's gesture recognizers by sending mouse, touch and wheel input to a test
 * widget and comparing the states they report. The fixture puts a Pad in a window; a test attaches
 * recognizers to it, and watch() logs their state changes into one shared list, so the order
 * between recognizers is checked too. Time passes through advance(), which lets holds, tap
 * intervals and velocities be given exact values. Further tests cover delegates, failure
 * requirements, disabling and what the pad itself still receives.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>
#include <cmath>
#include <functional>
#include <numbers>

#include "GUI/Toolkit/GestureDelegate.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/PinchRecognizer.h"
#include "GUI/Toolkit/RotationRecognizer.h"
#include "GUI/Toolkit/SwipeRecognizer.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::GestureRecognizer;
using toolkit::LongPressRecognizer;
using toolkit::PanRecognizer;
using toolkit::PinchRecognizer;
using toolkit::RotationRecognizer;
using toolkit::SwipeRecognizer;
using toolkit::TapRecognizer;
using toolkit::testing::touchDevice;
using RecognizerState = GestureRecognizer::State;

namespace {

// A view with a click of its own (a press and a release inside it), that takes touch
// sequences and counts the cancelled ones.
class Pad : public QWidget {
public:
    using QWidget::QWidget;
    int clicks = 0;
    int touchCancels = 0;

protected:
    // Accepting the begin is what makes Qt send the rest of a touch sequence here. Cancels are
    // counted apart, as they show that a recognizer took the touches away from the view.
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        case QEvent::TouchCancel:
            ++touchCancels;
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    // A click needs a left press on the pad and a release inside it; a release outside only clears
    // the press.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (pressed_ && rect().contains(event->position().toPoint())) ++clicks;
        pressed_ = false;
    }

private:
    bool pressed_ = false;
};

// Gives the same answer whichever recognizer asks. The defaults let a gesture begin but not run
// beside another.
class Delegate : public toolkit::GestureDelegate {
public:
    bool begins = true;
    bool together = false;
    bool shouldBegin(GestureRecognizer&) override { return begins; }
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return together; }
};

class GestureFixture : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit_test::Screen(QStringLiteral("Root"));
        window(QSize(400, 500), root);
        pad = new Pad(root);
        // Without this attribute Qt does not deliver touch events to the widget.
        pad->setAttribute(Qt::WA_AcceptTouchEvents);
        pad->setGeometry(20, 30, 300, 400);
        pad->show();
        settle();
    }

    // Logs "<name>:<state>" at every state change of `recognizer`.
    template <typename R> R* watch(R* recognizer, const QString& name = {}) {
        // The pad is the connection's context object, so logging ends when the pad is destroyed.
        QObject::connect(recognizer, &GestureRecognizer::stateChanged, pad,
                         [this, name](RecognizerState state) {
                             const QString text = QString::fromLatin1(GestureRecognizer::stateName(state));
                             states << (name.isEmpty() ? text : name + ':' + text);
                         });
        return recognizer;
    }

    void press(QPoint at) { QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, at); }
    void move(QPoint to) { QTest::mouseMove(pad, to); }
    void release(QPoint at) { QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, at); }

    // In the pad's own coordinates, the middle of its width and height (300 by 400).
    const QPoint centre{150, 200};
    Pad* pad = nullptr;
    QStringList states;
};

} // namespace

class GestureRecognizers : public GestureFixture {};

// Each case makes a new recognizer, drives one input and compares the whole list of states, so an
// extra state fails as surely as a missing one.
TEST_F(GestureRecognizers, SequencesGiveTheirStates) {
    using toolkit::testing::drag;
    const QPoint c = centre;
    // The recognizers are made by functions so that each exists only during its own case; built
    // together, they would compete for the same input.
    auto tap = [this] { return new TapRecognizer(pad); };
    auto doubleTap = [this] {
        auto* r = new TapRecognizer(pad);
        r->setNumberOfTapsRequired(2);
        return r;
    };
    auto longPress = [this] { return new LongPressRecognizer(pad); };
    auto swipeUp = [this] {
        auto* r = new SwipeRecognizer(pad);
        r->setDirection(SwipeRecognizer::Up);
        return r;
    };
    struct Case {
        const char* name;
        std::function<GestureRecognizer*()> make;
        std::function<void()> drive;
        QStringList states;
    };
    const Case cases[] = {
        {"a tap", tap, [&] { toolkit::testing::tap(pad, c); }, {"recognized"}},
        {"a tap that slides", tap, [&] { drag(pad, c, c + QPoint(11, 0), 2); }, {"failed"}},
        {"a tap that slides within its allowance",
         tap,
         [&] { drag(pad, c, c + QPoint(9, 0), 2); },
         {"recognized"}},
        {"two taps", doubleTap, [&] { toolkit::testing::doubleTap(pad, c); }, {"recognized"}},
        {"one tap of two",
         doubleTap,
         [&] {
             toolkit::testing::tap(pad, c);
             // The wait is exactly the maximum and already counts as too long; the next case, 0.01
             // s shorter, is still in time.
             advance(TapRecognizer::kMaximumTapInterval);
         },
         {"failed"}},
        {"two taps just in time",
         doubleTap,
         [&] {
             toolkit::testing::tap(pad, c);
             advance(TapRecognizer::kMaximumTapInterval - 0.01);
             toolkit::testing::tap(pad, c);
         },
         {"recognized"}},
        {"held 0.5 s",
         longPress,
         [&] {
             press(c);
             advance(0.5);
             release(c);
         },
         {"began", "ended"}},
        {"held 0.49 s",
         longPress,
         [&] {
             press(c);
             advance(0.49);
             release(c);
             // Waits past the 0.5 s after the release, so a timer left running would show up as a
             // late "began".
             advance(1);
         },
         {"failed"}},
        {"held and moved beyond the allowance",
         longPress,
         [&] {
             press(c);
             advance(0.3);
             // 11 points at 0.3 s, before the hold is complete, so the press fails and the
             // remaining 0.3 s cannot revive it.
             move(c + QPoint(0, 11));
             advance(0.3);
             release(c);
         },
         {"failed"}},
        {"held and moved within the allowance",
         longPress,
         [&] {
             press(c);
             advance(0.3);
             move(c + QPoint(0, 9));
             // 0.3 + 0.2 reaches the 0.5 s and the press begins. The allowance no longer applies
             // after that: the move to 30 points is a change, not a failure.
             advance(0.2);
             move(c + QPoint(0, 30));
             release(c);
         },
         {"began", "changed", "ended"}},
        {"a right click", longPress, [&] { toolkit::testing::longPress(pad, c); }, {"began", "ended"}},
        {"a swipe up of 150 points", swipeUp, [&] { drag(pad, c, c - QPoint(0, 150), 5); }, {"recognized"}},
        {"a swipe up of 90 points", swipeUp, [&] { drag(pad, c, c - QPoint(0, 90), 5); }, {"failed"}},
        {"a swipe down", swipeUp, [&] { drag(pad, c, c + QPoint(0, 150), 5); }, {"failed"}},
        {"a slanted swipe", swipeUp, [&] { drag(pad, c, c + QPoint(100, -150), 5); }, {"failed"}},
        {"a slow swipe",
         swipeUp,
         [&] {
             press(c);
             // Covers the same 150 points as the accepted swipe, but over 5 × 0.15 = 0.75 s, so
             // only the time can make it fail.
             for (int step = 1; step <= 5; ++step) {
                 advance(0.15);
                 move(c - QPoint(0, 30 * step));
             }
             release(c - QPoint(0, 150));
         },
         {"failed"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared before the recognizer is made, so the list holds this case's states alone.
        states.clear();
        GestureRecognizer* recognizer = watch(test.make());
        test.drive();
        EXPECT_EQ(states, test.states);
        // The pad would otherwise keep it, and it would log the next case's input as well.
        delete recognizer;
    }
}

TEST_F(GestureRecognizers, PanBeginsAtItsThresholdWithTranslationAndVelocity) {
    auto* pan = watch(new PanRecognizer(pad));
    QList<QPointF> translations;
    QList<QPointF> velocities;
    // The target runs at each reported state, the end included, hence four entries for began, two
    // changes and ended.
    pan->addTarget(pad, [&](GestureRecognizer&) {
        translations << pan->translation();
        velocities << pan->velocity();
    });
    press(centre);
    advance(0.1);
    move(centre + QPoint(6, 0));
    advance(0.1);
    move(centre + QPoint(9, 0)); // 9 points: not yet
    EXPECT_TRUE(states.isEmpty());
    advance(0.1);
    move(centre + QPoint(10, 0));
    advance(0.1);
    // From (10, 0) to (30, -10) in 0.1 s is a velocity of (200, -100), while the translation still
    // counts from the press.
    move(centre + QPoint(30, -10));
    // Back to the origin of the translation: the next change counts from here.
    pan->setTranslation(QPointF());
    advance(0.1);
    // 5 points on from where the translation was reset, so it reads (5, 0) and not (35, -10). The
    // release at the same place repeats it.
    move(centre + QPoint(35, -10));
    release(centre + QPoint(35, -10));
    EXPECT_EQ(states, (QStringList{"began", "changed", "changed", "ended"}));
    EXPECT_EQ(translations, (QList<QPointF>{QPointF(10, 0), QPointF(30, -10), QPointF(5, 0), QPointF(5, 0)}));
    ASSERT_EQ(velocities.size(), 4);
    // The velocity comes from the last step, 9 to 10 points, and not from the whole travel, which
    // would give 10 points in 0.3 s, about 33.
    EXPECT_NEAR(velocities[0].x(), 10, 1e-6); // 1 point in 0.1 s
    EXPECT_NEAR(velocities[1].x(), 200, 1e-6);
    EXPECT_NEAR(velocities[1].y(), -100, 1e-6);
    EXPECT_NEAR(velocities[2].x(), 50, 1e-6);

    // A pan of two fingers or more ignores one, and fails at its release.
    states.clear();
    pan->setMinimumNumberOfTouches(2);
    toolkit::testing::drag(pad, centre, centre + QPoint(60, 0), 4);
    EXPECT_EQ(states, QStringList{"failed"});
    states.clear();
    // Four steps of 10 points: the first reaches the threshold and begins, and the other three are
    // changes. The translation can still be read after the end.
    toolkit::testing::touchDrag(pad, {centre, centre + QPoint(40, 0)}, QPoint(0, 40), 4);
    EXPECT_EQ(states, (QStringList{"began", "changed", "changed", "changed", "ended"}));
    EXPECT_EQ(pan->translation(), QPointF(0, 40));
}

TEST_F(GestureRecognizers, APanMovingItsOwnViewStillReportsTheFingersTravel) {
    // A handle dragged about: each change moves the view by the translation and resets it.
    auto* pan = new PanRecognizer(pad);
    // The reset is what keeps the steps from piling up: with 15 points across per step, the second
    // call would otherwise add 30 to the 15 already moved. It also leaves nothing for the call at
    // the end to add.
    pan->addTarget(pad, [&](GestureRecognizer&) {
        pad->move(pad->pos() + pan->translation().toPoint());
        pan->setTranslation(QPointF());
    });
    QWidget* root = pad->parentWidget();
    // Converted to the root's coordinates because the drag is sent to the root, which stays still
    // while the pad moves under the finger.
    const QPoint grip = pad->mapTo(root, centre);
    toolkit::testing::drag(root, grip, grip + QPoint(90, -60), 6);
    EXPECT_EQ(pad->pos(), QPoint(20 + 90, 30 - 60));
}

TEST_F(GestureRecognizers, PinchAndRotationFromTwoTouches) {
    auto* pinch = watch(new PinchRecognizer(pad), "pinch");
    auto* rotation = watch(new RotationRecognizer(pad), "rotation");
    Delegate together;
    together.together = true;
    // Only the pinch has a delegate: one side's consent is enough for both to run.
    pinch->setDelegate(&together);
    const QPointF c(150, 200);
    // Two fingers 100 points apart, moving out to 140 points while turning by 30°.
    auto fingers = [&](double distance, double degrees) {
        // The fingers lie opposite each other around c, so the midpoint stays put. Rounding to
        // whole points is why the results need a tolerance: at 140 points and 30° they land on
        // (89, 165) and (211, 235), about 140.7 apart, a scale of 1.407.
        const double a = degrees * std::numbers::pi / 180;
        const QPointF half(std::cos(a) * distance / 2, std::sin(a) * distance / 2);
        return std::pair<QPoint, QPoint>{(c - half).toPoint(), (c + half).toPoint()};
    };
    auto [first, second] = fingers(100, 0);
    // The touch sequence is sent when the temporary goes at the end of the statement, so both
    // presses arrive in one event.
    QTest::touchEvent(pad, touchDevice()).press(0, first, pad).press(1, second, pad);
    double scale = 0;
    double turn = 0;
    for (int step = 1; step <= 4; ++step) {
        advance(0.05);
        std::tie(first, second) = fingers(100 + 10 * step, 7.5 * step);
        QTest::touchEvent(pad, touchDevice()).move(0, first, pad).move(1, second, pad);
        // Read after each move, so what remains is the value at the last one: 140 / 100 = 1.4,
        // measured from the distance at the press.
        scale = pinch->scale();
        turn = rotation->rotation();
    }
    QTest::touchEvent(pad, touchDevice()).release(0, first, pad).release(1, second, pad);
    EXPECT_NEAR(scale, 1.4, 0.02);
    EXPECT_NEAR(turn, 30 * std::numbers::pi / 180, 0.02);
    EXPECT_GT(pinch->velocity(), 0);
    EXPECT_GT(rotation->velocity(), 0);
    // The two recognizers interleave in the shared log, so each is filtered out by its name first.
    EXPECT_EQ(states.filter("pinch").first(), "pinch:began");
    EXPECT_EQ(states.filter("pinch").last(), "pinch:ended");
    EXPECT_EQ(states.filter("rotation").first(), "rotation:began");
    EXPECT_EQ(states.filter("rotation").last(), "rotation:ended");

    // The wheel stand-ins: Ctrl pinches, Shift turns, each a whole gesture.
    states.clear();
    QList<double> values;
    pinch->addTarget(pad, [&](GestureRecognizer&) { values << pinch->scale(); });
    rotation->addTarget(pad, [&](GestureRecognizer&) { values << rotation->rotation(); });
    toolkit::testing::pinch(pad, 2);
    EXPECT_EQ(states, (QStringList{"pinch:began", "pinch:changed", "pinch:ended"}));
    // One value per state: a pinch begins at 1, takes its scale at the change, and the end repeats
    // it. The rotation below does the same, starting from 0.
    EXPECT_EQ(values, (QList<double>{1, 1.5625, 1.5625}));
    states.clear();
    values.clear();
    toolkit::testing::wheel(pad, -1, {}, Qt::ShiftModifier);
    EXPECT_EQ(states, (QStringList{"rotation:began", "rotation:changed", "rotation:ended"}));
    EXPECT_EQ(values, (QList<double>{0, -RotationRecognizer::kRotationPerNotch,
                                     -RotationRecognizer::kRotationPerNotch}));
}

// With the delegate refusing, each recognizer ends as failed in both gestures. The drag ends 50
// points across, still inside the pad, so it counts as a click just as the tap does.
TEST_F(GestureRecognizers, ADelegateThatSaysNoFailsTheBegin) {
    Delegate no;
    no.begins = false;
    auto* tap = watch(new TapRecognizer(pad), "tap");
    auto* pan = watch(new PanRecognizer(pad), "pan");
    tap->setDelegate(&no);
    pan->setDelegate(&no);
    toolkit::testing::tap(pad, centre);
    toolkit::testing::drag(pad, centre, centre + QPoint(50, 0), 4);
    // The recognizer made last sees the events first.
    EXPECT_EQ(states, (QStringList{"pan:failed", "tap:failed", "pan:failed", "tap:failed"}));
    EXPECT_EQ(pad->clicks, 2) << "nothing began, so the view kept its clicks";
}

// A disabled recognizer reports nothing at all, not even a failure. Disabling one that has begun
// reports "cancelled", and the rest of that drag is then ignored.
TEST_F(GestureRecognizers, ADisabledRecognizerNeverBeginsAndOneUnderWayIsCancelled) {
    auto* pan = watch(new PanRecognizer(pad));
    pan->setEnabled(false);
    toolkit::testing::drag(pad, centre, centre + QPoint(50, 0), 4);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(pad->clicks, 1);

    pan->setEnabled(true);
    press(centre);
    move(centre + QPoint(20, 0));
    pan->setEnabled(false);
    move(centre + QPoint(40, 0));
    release(centre + QPoint(40, 0));
    EXPECT_EQ(states, (QStringList{"began", "cancelled"}));
    // The state and the translation are back at their starting values, ready for a new gesture.
    EXPECT_EQ(pan->state(), RecognizerState::Possible);
    EXPECT_EQ(pan->translation(), QPointF());
}

TEST_F(GestureRecognizers, TwoPansRunTogetherOnlyWhenADelegateAgrees) {
    for (bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreeing" : "refusing");
        states.clear();
        Delegate delegate;
        delegate.together = agree;
        auto* first = watch(new PanRecognizer(pad), "first");
        auto* second = watch(new PanRecognizer(pad), "second");
        // Only the second pan has a delegate, and its answer decides for the first as well.
        // Refused, the first fails as soon as the second begins.
        second->setDelegate(&delegate);
        toolkit::testing::drag(pad, centre, centre + QPoint(40, 0), 2);
        // The recognizer made last sees the events first.
        if (agree)
            EXPECT_EQ(states, (QStringList{"second:began", "first:began", "second:changed", "first:changed",
                                           "second:ended", "first:ended"}));
        else
            EXPECT_EQ(states,
                      (QStringList{"second:began", "first:failed", "second:changed", "second:ended"}));
        // Both go before the delegate leaves its scope and before the next round adds its own pair
        // to the pad.
        delete first;
        delete second;
    }
}

TEST_F(GestureRecognizers, ASingleTapWaitsForTheDoubleTapToFail) {
    auto* single = watch(new TapRecognizer(pad), "single");
    auto* twice = watch(new TapRecognizer(pad), "double");
    twice->setNumberOfTapsRequired(2);
    // Holds the single tap back until the other has failed. The cost is that a lone tap is
    // reported only after the tap interval has passed.
    single->requireToFail(twice);

    toolkit::testing::tap(pad, centre);
    EXPECT_TRUE(states.isEmpty());
    // The double tap gives up first, and its failure then releases the waiting single tap, in that
    // order.
    advance(TapRecognizer::kMaximumTapInterval);
    EXPECT_EQ(states, (QStringList{"double:failed", "single:recognized"}));

    states.clear();
    toolkit::testing::doubleTap(pad, centre);
    // Waits well beyond the tap interval, so a single tap reported late would be seen.
    advance(1);
    EXPECT_EQ(states, (QStringList{"double:recognized", "single:failed"}));
}

// Recognizing the tap sends the pad one touch cancel and keeps the click from it, although the
// input was a mouse. With the setting off, the click arrives and the cancel count stays where it
// was.
TEST_F(GestureRecognizers, BeginningCancelsTheViewsOwnClickUnlessToldNotTo) {
    auto* tap = watch(new TapRecognizer(pad));
    toolkit::testing::tap(pad, centre);
    EXPECT_EQ(states, QStringList{"recognized"});
    EXPECT_EQ(pad->clicks, 0);
    EXPECT_EQ(pad->touchCancels, 1);

    tap->setCancelsTouchesInView(false);
    toolkit::testing::tap(pad, centre);
    EXPECT_EQ(states, (QStringList{"recognized", "recognized"}));
    EXPECT_EQ(pad->clicks, 1);
    EXPECT_EQ(pad->touchCancels, 1);
}

namespace {

// A recognizer of the kind a screen derives: it sees every moved batch and every state.
class RecordingPan : public PanRecognizer {
public:
    using PanRecognizer::PanRecognizer;
    QStringList seen;

protected:
    // Logged before the base runs, because the base may change the state from inside this call;
    // "moved" therefore stands ahead of the state it causes.
    void touchesMoved(const QList<toolkit::GestureTouch>& touches) override {
        seen << QStringLiteral("moved %1").arg(touches.size());
        PanRecognizer::touchesMoved(touches);
    }
    // The state changes only if the base is called, so an override has to pass it on.
    void setState(RecognizerState state) override {
        seen << QString::fromLatin1(stateName(state));
        PanRecognizer::setState(state);
    }
};

} // namespace

// Both fingers arrive in one batch, hence "moved 2" and not two batches of one. The first of the
// three 10-point steps begins the pan, and the release ends it without another move.
TEST_F(GestureRecognizers, ASubclassSeesEachMovedBatchAndEachStateChange) {
    auto* pan = new RecordingPan(pad);
    toolkit::testing::touchDrag(pad, {centre, centre + QPoint(30, 0)}, QPoint(0, 30), 3);
    EXPECT_EQ(pan->seen,
              (QStringList{"moved 2", "began", "moved 2", "changed", "moved 2", "changed", "ended"}));
}
