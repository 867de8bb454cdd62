/*
 * Drives the gesture recognizer with scripted touches and pointer events and compares the
 * notifications its listeners receive. Touch and pointer handlers record fingers and report taps
 * and the end of a gesture; whether a movement is a pan or a pinch is decided only in update, so a
 * test must call frame() between moving and expecting one. Time comes from a fake clock and
 * distances from a fake screen, which makes each limit exact. Tests that run several gestures let
 * a second or more pass between them, so that two taps do not pair up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Engine3D/Animation/Timer.h"
#include "Engine3D/GUI/GUIGestureRecognizer.h"
#include "Engine3D/GUI/GUIGestureRecognizerListener.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"

// The fixture below takes the recognizer's own name, so the engine's names are brought in
// one by one.
using engine3D::eEventPointerMoved;
using engine3D::eEventPointerPressed;
using engine3D::eEventPointerReleased;
using engine3D::eEventTouchBegan;
using engine3D::eEventTouchEnded;
using engine3D::eEventTouchMoved;
using engine3D::GUIGestureEvent;
using engine3D::GUIGestureRecognizerListener;
using engine3D::GUIPointerEvent;
using engine3D::GUITouchEvent;
using engine3D::ScreenMetrics;
using engine3D::Timer;

namespace {

using Vector2i = math::Vector2<int>;

// Global because the timer takes a plain function as its clock, which cannot carry any state of
// its own.
std::int64_t gNowNanoseconds = 0;
std::int64_t fakeClock() {
    return gNowNanoseconds;
}

// 160 dots per inch at scale 2: a movement threshold of 32 pixels on a tablet (22.4 on a
// phone) and a tap distance of 62.992 pixels.
class FakeScreen : public ScreenMetrics {
public:
    double getDpi() const override { return 160; }
    double getScreenScale() const override { return 2; }
    std::int32_t getDeviceType() const override { return deviceType; }

    // Left writable so that a test can switch devices after the recognizer was built.
    std::int32_t deviceType = kDeviceTablet;
};

// Writes every notification as one word, with the event's position for taps.
class Recorder : public GUIGestureRecognizerListener {
public:
    void tapped(GUIGestureEvent* e) override { add("tapped", e); }
    void doubleTapped(GUIGestureEvent* e) override { add("doubleTapped", e); }
    void panBegan(GUIGestureEvent*) override { log.push_back("panBegan"); }
    void panUpdated(GUIGestureEvent*) override { log.push_back("panUpdated"); }
    void panEnded(GUIGestureEvent*) override { log.push_back("panEnded"); }
    void pinchBegan(GUIGestureEvent*) override { log.push_back("pinchBegan"); }
    void pinchUpdated(GUIGestureEvent*) override { log.push_back("pinchUpdated"); }
    void pinchEnded(GUIGestureEvent*) override { log.push_back("pinchEnded"); }

    // Empties the log as it returns it, so each expectation covers only what happened since the
    // previous one.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;

private:
    void add(const char* what, GUIGestureEvent* e) {
        // The tapping flag is set only while listeners are being told, so it has to be checked
        // here and not after the call.
        EXPECT_TRUE(e->tapping) << what;
        log.push_back(what);
    }
};

using Log = std::vector<std::string>;

// Inside the tests the plain name means this fixture, so the engine's class must be written with
// its namespace.
class GUIGestureRecognizer : public ::testing::Test {
protected:
    void SetUp() override {
        // The last-tap timer starts at the clock's zero; a clock at 0 would make the first
        // tap look like the second of a double tap.
        gNowNanoseconds = 1'000'000'000;
        Timer::setClock(&fakeClock);
        recognizer.addListener(&recorder);
    }
    // The clock is shared by all timers; left in place, the fake one would stand still for later
    // tests.
    void TearDown() override { Timer::setClock(nullptr); }

    void begin(int id, int x, int y) {
        // The event's own count is 1 even for a second finger. The recognizer tells fingers apart
        // by id and keeps its own count, as the two-finger tests rely on.
        GUITouchEvent e(eEventTouchBegan, id, 1, {x, y});
        recognizer.touchBegan(&e);
    }
    void move(int id, int x, int y) {
        GUITouchEvent e(eEventTouchMoved, id, 1, {x, y});
        recognizer.touchMoved(&e);
    }
    void end(int id, int x, int y) {
        GUITouchEvent e(eEventTouchEnded, id, 1, {x, y});
        recognizer.touchEnded(&e);
    }
    void tap(int x, int y) {
        begin(1, x, y);
        end(1, x, y);
    }
    void frame() { recognizer.update(0.016f); }
    void advanceMilliseconds(int ms) { gNowNanoseconds += std::int64_t(ms) * 1'000'000; }

    // Must be declared before the recognizer, which takes it during construction.
    FakeScreen screen;
    engine3D::GUIGestureRecognizer recognizer{screen};
    Recorder recorder;
};

} // namespace

TEST_F(GUIGestureRecognizer, DistancesComeFromTheScreen) {
    EXPECT_FLOAT_EQ(recognizer.getMovementThreshold(), 32.0f);
    EXPECT_NEAR(recognizer.getTapDistance(), 62.992f, 1e-3f);
    // The threshold is read from the screen at each call, so the switch takes effect on an
    // existing recognizer.
    screen.deviceType = ScreenMetrics::kDevicePhone;
    EXPECT_FLOAT_EQ(recognizer.getMovementThreshold(), 22.4f);
}

// With no update between touch and release the 300 pixel move is never judged, so it remains a
// tap, reported where the finger first came down.
TEST_F(GUIGestureRecognizer, ATapIsReportedWhateverTheFingerDidBetweenUpdates) {
    begin(1, 100, 100);
    move(1, 400, 400);
    end(1, 400, 400);
    EXPECT_EQ(recorder.take(), (Log{"tapped"}));
    EXPECT_EQ(recognizer.getEvent().startPosition, (Vector2i{100, 100}));
    EXPECT_EQ(recognizer.getEvent().touchCount, 0);
    EXPECT_FALSE(recognizer.getEvent().tapping);
}

TEST_F(GUIGestureRecognizer, DoubleTaps) {
    struct Case {
        const char* name;
        int delayMs;
        Vector2i secondAt;
        Log second;
    };
    // The limits sit between the cases: 62 pixels apart is within 62.992 and 70 is not; 300 ms is
    // quick enough and 500 ms is not.
    const Case cases[] = {
        {"quick and close", 300, {110, 100}, {"tapped", "doubleTapped"}},
        {"at the tap distance", 300, {162, 100}, {"tapped", "doubleTapped"}},
        {"too far apart", 300, {170, 100}, {"tapped"}},
        {"too slow", 500, {100, 100}, {"tapped"}},
    };
    for (const Case& c : cases) {
        // A fresh recognizer for each case, so the last tap of one case cannot pair with the first
        // of the next.
        engine3D::GUIGestureRecognizer fresh(screen);
        Recorder log;
        fresh.addListener(&log);
        GUITouchEvent down(eEventTouchBegan, 1, 1, {100, 100});
        GUITouchEvent up(eEventTouchEnded, 1, 1, {100, 100});
        fresh.touchBegan(&down);
        fresh.touchEnded(&up);
        EXPECT_EQ(log.take(), (Log{"tapped"})) << c.name;
        advanceMilliseconds(c.delayMs);
        GUITouchEvent down2(eEventTouchBegan, 1, 1, c.secondAt);
        GUITouchEvent up2(eEventTouchEnded, 1, 1, c.secondAt);
        fresh.touchBegan(&down2);
        fresh.touchEnded(&up2);
        EXPECT_EQ(log.take(), c.second) << c.name;
        advanceMilliseconds(10'000);
    }
}

TEST_F(GUIGestureRecognizer, AThirdQuickTapIsADoubleTapAgain) {
    tap(100, 100);
    advanceMilliseconds(300);
    tap(100, 100);
    advanceMilliseconds(150);
    // The timer still runs from the first tap: 450 ms.
    tap(100, 100);
    EXPECT_EQ(recorder.take(), (Log{"tapped", "tapped", "doubleTapped", "tapped", "doubleTapped"}));
    // That makes 510 ms since the first tap, so the fourth is a single tap. Had a double tap
    // restarted the timer, only 60 ms would have passed and this would be another double tap.
    advanceMilliseconds(60);
    tap(100, 100);
    EXPECT_EQ(recorder.take(), (Log{"tapped"}));
}

TEST_F(GUIGestureRecognizer, EachListenerHearsTapThenDoubleTapInTurn) {
    std::vector<std::string> order;
    struct Tagger : GUIGestureRecognizerListener {
        std::vector<std::string>* out;
        std::string tag;
        void tapped(GUIGestureEvent*) override { out->push_back(tag + " tapped"); }
        void doubleTapped(GUIGestureEvent*) override { out->push_back(tag + " doubleTapped"); }
    };
    Tagger a, b;
    a.out = b.out = &order;
    a.tag = "a";
    b.tag = "b";
    engine3D::GUIGestureRecognizer tagged(screen);
    tagged.addListener(&a);
    tagged.addListener(&b);
    for (int i = 0; i < 2; ++i) {
        GUITouchEvent down(eEventTouchBegan, 1, 1, {0, 0});
        GUITouchEvent up(eEventTouchEnded, 1, 1, {0, 0});
        tagged.touchBegan(&down);
        tagged.touchEnded(&up);
        advanceMilliseconds(100);
    }
    // On the second tap, a hears both notifications before b hears either; the recognizer does not
    // send one notification to everybody first.
    EXPECT_EQ(order,
              (Log{"a tapped", "b tapped", "a tapped", "a doubleTapped", "b tapped", "b doubleTapped"}));
}

TEST_F(GUIGestureRecognizer, APanBeginsOnceAFingerPassesTheThreshold) {
    struct Case {
        const char* name;
        std::int32_t device;
        int travel;
        bool pans;
    };
    const Case cases[] = {
        {"tablet, short of 32 px", ScreenMetrics::kDeviceTablet, 31, false},
        {"tablet, past 32 px", ScreenMetrics::kDeviceTablet, 33, true},
        {"phone, short of 22.4 px", ScreenMetrics::kDevicePhone, 22, false},
        {"phone, past 22.4 px", ScreenMetrics::kDevicePhone, 23, true},
    };
    for (const Case& c : cases) {
        screen.deviceType = c.device;
        begin(1, 100, 100);
        // An update with the finger at rest, so that the move is judged against the place it
        // started from.
        frame();
        move(1, 100 + c.travel, 100);
        frame();
        // The first update after the move begins the pan; this one reports panUpdated although the
        // finger has not moved again.
        frame();
        end(1, 100 + c.travel, 100);
        const Log expected = c.pans ? Log{"panBegan", "panUpdated", "panEnded"} : Log{"tapped"};
        EXPECT_EQ(recorder.take(), expected) << c.name;
        advanceMilliseconds(1000);
    }
}

TEST_F(GUIGestureRecognizer, APanStartsWhereTheFingersCentroidWas) {
    begin(1, 100, 100);
    frame();
    move(1, 100, 150);
    frame();
    ASSERT_EQ(recorder.take(), (Log{"panBegan"}));
    // startPosition is where the pan was recognized, after 50 pixels of travel, while origin keeps
    // the place of the first touch.
    EXPECT_EQ(recognizer.getEvent().startPosition, (Vector2i{100, 150}));
    EXPECT_EQ(recognizer.getEvent().origin, (Vector2i{100, 100}));
    move(1, 100, 180);
    frame();
    EXPECT_EQ(recognizer.getEvent().position, (Vector2i{100, 180}));
    EXPECT_EQ(recognizer.getEvent().previousPosition, (Vector2i{100, 150}));
}

// A pinch needs the fingers to move along the line between them, and a pan needs their midpoint to
// travel. In the spread across the axis they move up and down, at right angles to that line, and
// the midpoint stays at (150, 100), so neither begins even though the distance grows from 100 to
// about 141. Two resting fingers do not make a tap either.
TEST_F(GUIGestureRecognizer, TwoFingerGestures) {
    struct Case {
        const char* name;
        Vector2i aTo, bTo;
        Log expected;
    };
    // The fingers start at (100, 100) and (200, 100).
    const Case cases[] = {
        {"symmetric spread", {50, 100}, {250, 100}, {"pinchBegan", "pinchUpdated", "pinchEnded"}},
        {"symmetric squeeze", {130, 100}, {170, 100}, {"pinchBegan", "pinchUpdated", "pinchEnded"}},
        {"parallel move", {100, 160}, {200, 160}, {"panBegan", "panUpdated", "panEnded"}},
        {"spread across the axis", {100, 50}, {200, 150}, {}},
        {"no movement", {100, 100}, {200, 100}, {}},
    };
    for (const Case& c : cases) {
        begin(1, 100, 100);
        begin(2, 200, 100);
        frame();
        move(1, c.aTo.x, c.aTo.y);
        move(2, c.bTo.x, c.bTo.y);
        frame();
        frame();
        // Lifting either finger ends the whole gesture.
        end(2, c.bTo.x, c.bTo.y);
        // The other finger is no longer tracked: its end changes nothing.
        end(1, c.aTo.x, c.aTo.y);
        EXPECT_EQ(recorder.take(), c.expected) << c.name;
        advanceMilliseconds(1000);
    }
}

TEST_F(GUIGestureRecognizer, PinchScaleFollowsTheDistance) {
    begin(1, 100, 100);
    begin(2, 200, 100);
    frame();
    move(1, 50, 100);
    move(2, 250, 100);
    frame();
    ASSERT_EQ(recorder.take(), (Log{"pinchBegan"}));
    // The pinch starts at scale 1 with the distance at that moment, 200, as its reference, not the
    // 100 the fingers began with. Spreading to 300 then gives 300 / 200 = 1.5, with no jump at the
    // start.
    EXPECT_FLOAT_EQ(recognizer.getEvent().scale, 1.0f);
    EXPECT_FLOAT_EQ(recognizer.getEvent().referenceDistance, 200.0f);
    move(1, 0, 100);
    move(2, 300, 100);
    frame();
    EXPECT_FLOAT_EQ(recognizer.getEvent().scale, 1.5f);
    EXPECT_FLOAT_EQ(recognizer.getEvent().previousDistance, 200.0f);
    EXPECT_FLOAT_EQ(recognizer.getEvent().distance, 300.0f);
}

TEST_F(GUIGestureRecognizer, DegenerateDistancesKeepTheScaleUsable) {
    // Two touches that began at the same place give no reference: the scale stays.
    begin(1, 100, 100);
    begin(2, 100, 100);
    // The starting distance is 0, and dividing by it would give no usable scale.
    move(2, 110, 100);
    frame();
    EXPECT_FLOAT_EQ(recognizer.getEvent().scale, 1.0f);
    end(1, 100, 100);

    // Fingers brought onto one point give 0.001, never 0.
    begin(1, 100, 100);
    begin(2, 200, 100);
    // Both fingers land on (150, 100), so the distance falls from 100 to 0. A floor keeps the
    // scale above 0 for listeners that multiply or divide by it.
    move(1, 150, 100);
    move(2, 150, 100);
    frame();
    EXPECT_FLOAT_EQ(recognizer.getEvent().scale, 0.001f);
}

TEST_F(GUIGestureRecognizer, ThreeFingersNeverPinch) {
    begin(1, 100, 100);
    begin(2, 200, 100);
    begin(3, 300, 100);
    frame();
    // The outer fingers spread by 100 each way while the centroid stays at x = 200, so there is no
    // pan either, and lifting a finger does not count as a tap.
    move(1, 0, 100);
    move(3, 400, 100);
    frame();
    frame();
    end(1, 0, 100);
    EXPECT_EQ(recorder.take(), (Log{}));
}

TEST_F(GUIGestureRecognizer, FingersAddedDuringAPanAreIgnored) {
    begin(1, 100, 100);
    frame();
    move(1, 100, 200);
    frame();
    begin(2, 300, 300);
    // The count stays at 1, so the second finger's release cannot end the pan; only the first
    // finger's does.
    EXPECT_EQ(recognizer.getEvent().touchCount, 1);
    end(2, 300, 300);
    frame();
    end(1, 100, 200);
    EXPECT_EQ(recorder.take(), (Log{"panBegan", "panUpdated", "panEnded"}));
}

TEST_F(GUIGestureRecognizer, PointerPressAndReleaseIsATapWithButtons) {
    GUIPointerEvent press(4, eEventPointerPressed, {10, 10}, 1);
    recognizer.pointerPressed(&press);
    EXPECT_EQ(recognizer.getEvent().buttons, 1u);
    EXPECT_EQ(recognizer.getEvent().modifiers, 4u);
    GUIPointerEvent release(4, eEventPointerReleased, {12, 10}, 0);
    recognizer.pointerReleased(&release);
    EXPECT_EQ(recorder.take(), (Log{"tapped"}));
    // For a pointer tap the start follows to the release point, 2 pixels on. The release event
    // still carries modifiers 4, but buttons and modifiers are cleared once the tap is over.
    EXPECT_EQ(recognizer.getEvent().startPosition, (Vector2i{12, 10}));
    EXPECT_EQ(recognizer.getEvent().buttons, 0u);
    EXPECT_EQ(recognizer.getEvent().modifiers, 0u);

    // Dragging past the threshold pans; the release ends the pan without a tap.
    advanceMilliseconds(1000);
    recognizer.pointerPressed(&press);
    frame();
    // 70 pixels down, past the 32 of a tablet. Only one update follows, so panBegan comes without
    // a panUpdated.
    GUIPointerEvent drag(0, eEventPointerMoved, {10, 80}, 1);
    recognizer.pointerDragged(&drag);
    frame();
    recognizer.pointerReleased(&release);
    EXPECT_EQ(recorder.take(), (Log{"panBegan", "panEnded"}));
}

TEST_F(GUIGestureRecognizer, PointerReleaseEndsAPinchAndTheRecognizerListensAgain) {
    begin(1, 100, 100);
    begin(2, 200, 100);
    frame();
    move(1, 50, 100);
    move(2, 250, 100);
    frame();
    // The fingers are never lifted: a pointer release alone ends the pinch and clears the tracked
    // touches, and the later tap would go unreported if any state were left over.
    GUIPointerEvent release(0, eEventPointerReleased, {150, 100}, 0);
    recognizer.pointerReleased(&release);
    EXPECT_EQ(recorder.take(), (Log{"pinchBegan", "pinchEnded"}));
    EXPECT_FALSE(recognizer.getEvent().pinching);

    advanceMilliseconds(1000);
    tap(100, 100);
    EXPECT_EQ(recorder.take(), (Log{"tapped"}));
}
