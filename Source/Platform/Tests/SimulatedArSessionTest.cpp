/*
 * Drives a simulated AR session by hand and checks which events and frames reach its listener, and
 * at what time. A test starts a session, moves a manual clock by one frame period and pumps the
 * main-thread queue; the callbacks land in an event log that stamps each one with the clock's
 * time. Tests that repeat a run or go through a table build a clock, queue, log and session of
 * their own for each round, so their times start from zero. Two spells shape many expected times:
 * one second of initializing tracking after a run, then two seconds with the floor in view, which
 * puts the first plane at 3 s.
 */
#include "Platform/Linux/SimulatedArSession.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"

namespace {

using platform::ArCamera;
using platform::ArConfiguration;
using platform::ArError;
using platform::ArFrame;
using platform::ArPlaneAnchor;
using platform::ArRunOptions;
using platform::ArTrackingState;
using platform::ManualClock;
using platform::SimulatedArScript;
using platform::SimulatedArSession;
using Reason = platform::ArTrackingState::Reason;
using Vec3 = math::Vector3<float>;

// Radians, as are the yaw and pitch values in the scripts and poses below.
constexpr float kQuarterTurn = 1.5707963f;

// The reason counts only for the limited kind; the other two kinds return before it is looked at.
// The tests compare these texts literally, so a changed word here breaks their expectations.
std::string describe(const ArTrackingState& state) {
    switch (state.kind) {
    case ArTrackingState::Kind::notAvailable:
        return "notAvailable";
    case ArTrackingState::Kind::normal:
        return "normal";
    case ArTrackingState::Kind::limited:
        break;
    }
    switch (state.reason) {
    case Reason::initializing:
        return "limited(initializing)";
    case Reason::relocalizing:
        return "limited(relocalizing)";
    case Reason::excessiveMotion:
        return "limited(excessiveMotion)";
    case Reason::insufficientFeatures:
        return "limited(insufficientFeatures)";
    case Reason::none:
        break;
    }
    return "limited";
}

// Every event with the clock's time (seconds) at which it came.
struct ArEventLog : platform::ArSessionListener {
    struct Event {
        double at;
        std::string what;
        bool operator==(const Event&) const = default;
    };

    // Keeps a reference, so the clock has to outlive the log.
    explicit ArEventLog(const ManualClock& c) : clock(c) {}

    double now() const { return std::chrono::duration<double>(clock.now().time_since_epoch()).count(); }
    void add(std::string what) { events.push_back({now(), std::move(what)}); }
    // Gives the verb followed by the identifiers in the order received, so anchors 1 and 2 under
    // "added" become "added #1 #2".
    std::string anchorsText(const char* verb, const std::vector<ArPlaneAnchor>& anchors) {
        std::string text = verb;
        for (const ArPlaneAnchor& a : anchors) text += " #" + std::to_string(a.identifier);
        return text;
    }

    void trackingStateChanged(const ArCamera& camera) override {
        add("tracking " + describe(camera.trackingState));
    }
    void failed(const ArError& error) override {
        // A missing optional text is logged as "-", which keeps the number of fields fixed:
        // "failed Disk full|-|-|other".
        add("failed " + error.description + "|" + error.failureReason.value_or("-") + "|" +
            error.recoverySuggestion.value_or("-") + (error.isSessionError ? "|session" : "|other"));
    }
    void interrupted() override { add("interrupted"); }
    void interruptionEnded() override { add("interruption ended"); }
    void anchorsAdded(const std::vector<ArPlaneAnchor>& a) override {
        add(anchorsText("added", a));
        // The event text holds only identifiers, so the anchors are copied as well for checks of
        // their transform and extent at the time of the event.
        addedAnchors.insert(addedAnchors.end(), a.begin(), a.end());
    }
    void anchorsUpdated(const std::vector<ArPlaneAnchor>& a) override {
        add(anchorsText("updated", a));
        updatedAnchors.insert(updatedAnchors.end(), a.begin(), a.end());
    }
    void anchorsRemoved(const std::vector<ArPlaneAnchor>& a) override { add(anchorsText("removed", a)); }
    void frameUpdated(const std::shared_ptr<const ArFrame>& frame) override {
        add("frame");
        // Sharing ownership keeps every received frame alive, so a test can still compare older
        // frames after the session has moved on.
        frames.push_back(frame);
    }

    // The first time an event starting with `prefix` came; -1 when none did.
    double firstTime(const std::string& prefix) const {
        // rfind with position 0 can match only at the very start, which makes it a starts-with
        // test.
        for (const Event& e : events)
            if (e.what.rfind(prefix, 0) == 0) return e.at;
        return -1;
    }
    // Needs the whole text to be equal, unlike firstTime, which takes a prefix.
    int count(const std::string& what) const {
        return int(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
    }

    const ManualClock& clock;
    std::vector<Event> events;
    std::vector<std::shared_ptr<const ArFrame>> frames;
    std::vector<ArPlaneAnchor> addedAnchors;
    std::vector<ArPlaneAnchor> updatedAnchors;
};

ArConfiguration planeDetection() {
    ArConfiguration configuration;
    configuration.horizontalPlaneDetection = true;
    return configuration;
}

// The first flag resets the tracking, the second removes the anchors; tests that need just one of
// them pass {true, false} or {false, true}.
constexpr ArRunOptions kResetAndRemove{true, true};
constexpr double kFrame = 1.0 / 60;

// A session on a manual clock; time moves one frame period per pump.
class SimulatedArSessionTest : public ::testing::Test {
protected:
    // The listener is set before run, so the log is in place for whatever the run causes. A second
    // call replaces the session but leaves the clock and the log as they are.
    void start(SimulatedArScript script = {}, SimulatedArSession::Settings settings = {}) {
        session = std::make_unique<SimulatedArSession>(queue, clock, settings, std::move(script));
        session->setListener(&log);
        session->run(planeDetection(), kResetAndRemove);
    }
    // Takes an absolute clock time, not a duration, and does nothing once that time is reached.
    // The clock moves before each pump, so the first frame comes at one period and not at 0. The
    // small slack avoids one frame too many when the summed periods fall short of the target by
    // rounding alone.
    void advanceTo(double seconds) {
        while (log.now() + 1e-6 < seconds) {
            clock.advance(SimulatedArSession::framePeriod());
            queue.pump();
        }
    }

    // The order of these members matters: the queue and the log refer to the clock, and the
    // session uses all three. Members are destroyed in reverse order, so the session goes first,
    // while the others still exist.
    ManualClock clock;
    platform::MainThreadQueue queue{clock};
    ArEventLog log{clock};
    std::unique_ptr<SimulatedArSession> session;
};

TEST_F(SimulatedArSessionTest, SameScriptGivesTheSameEventsAndFrames) {
    SimulatedArScript script;
    // Each key holds a time in seconds, a position, a yaw and a pitch.
    script.path = {{0, {0, 0, 0}, 0, -0.8f}, {4, {1, 0.2f, -1}, 0.6f, -0.5f}, {9, {-1, 0, 1}, -0.4f, -0.9f}};
    script.limitedTracking = {{5, 6, Reason::insufficientFeatures}};
    script.interruptions = {{6.5, 7}};
    // The last value marks this as no session error, so the session goes on after 8 s and both
    // rounds have frames up to 10 s.
    script.failures = {{8, {"odd", std::nullopt, std::nullopt, false}}};

    std::vector<ArEventLog::Event> firstEvents;
    std::vector<std::shared_ptr<const ArFrame>> firstFrames;
    for (int round = 0; round < 2; ++round) {
        ManualClock roundClock;
        platform::MainThreadQueue roundQueue(roundClock);
        ArEventLog roundLog(roundClock);
        SimulatedArSession replay(roundQueue, roundClock, {}, script);
        replay.setListener(&roundLog);
        replay.run(planeDetection(), kResetAndRemove);
        while (roundLog.now() < 10) {
            roundClock.advance(SimulatedArSession::framePeriod());
            roundQueue.pump();
        }
        // The first round only stores its results; the second is measured against them.
        if (round == 0) {
            firstEvents = roundLog.events;
            firstFrames = roundLog.frames;
            continue;
        }
        // Compares the times too, as exact doubles. That works because both clocks take identical
        // steps from the same start.
        EXPECT_EQ(roundLog.events, firstEvents);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the
        // length of the first.
        ASSERT_EQ(roundLog.frames.size(), firstFrames.size());
        // The two sessions make separate frame objects, so the pointers are followed and the
        // contents compared.
        for (size_t i = 0; i < firstFrames.size(); ++i)
            EXPECT_TRUE(*roundLog.frames[i] == *firstFrames[i]) << i;
    }
    // The replay saw everything the script holds.
    for (const char* what : {"tracking normal", "added #1", "updated #1", "interrupted", "interruption ended",
                             "failed odd", "tracking limited(insufficientFeatures)"})
        EXPECT_GE(std::count_if(firstEvents.begin(), firstEvents.end(),
                                [&](const ArEventLog::Event& e) { return e.what.rfind(what, 0) == 0; }),
                  1)
            << what;
}

TEST_F(SimulatedArSessionTest, TrackingIsInitializingForOneSecondAndFollowsTheScriptedSpells) {
    SimulatedArScript script;
    script.limitedTracking = {{5, 8, Reason::excessiveMotion}};
    start(script);
    advanceTo(10);
    // Some 600 frames pass in these ten seconds, yet only four events are expected, because the
    // state is told when it changes and not with each frame. The first comes with the first frame,
    // not from within run.
    const std::vector<std::pair<double, std::string>> expected = {
        {kFrame, "tracking limited(initializing)"},
        {1.0, "tracking normal"},
        {5.0, "tracking limited(excessiveMotion)"},
        {8.0, "tracking normal"},
    };
    std::vector<ArEventLog::Event> tracking;
    for (const ArEventLog::Event& e : log.events)
        if (e.what.rfind("tracking", 0) == 0) tracking.push_back(e);
    ASSERT_EQ(tracking.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tracking[i].what, expected[i].second);
        EXPECT_NEAR(tracking[i].at, expected[i].first, 1e-6) << tracking[i].what;
    }
}

TEST_F(SimulatedArSessionTest, FloorPlaneIsFoundOnlyAfterTwoSecondsOfItInView) {
    struct Case {
        const char* name;
        float pitch;
        bool planeDetection;
        double anchorAt; // -1: none by 10 s
    };
    // Negative pitch looks down, and 0.7854 is 45°. The anchor is due at 3.0 because one second of
    // initializing comes before the two seconds of floor in view. The level view expects none: its
    // central ray runs parallel to the floor and never meets it.
    const Case cases[] = {
        {"floor in view", -0.7854f, true, 3.0},
        {"looking at the sky", 0.4f, true, -1},
        {"looking at the horizon", 0.0f, true, -1},
        {"detection off", -0.7854f, false, -1},
    };
    for (const Case& c : cases) {
        ManualClock caseClock;
        platform::MainThreadQueue caseQueue(caseClock);
        ArEventLog caseLog(caseClock);
        SimulatedArScript script;
        script.path = {{0, {0, 0, 0}, 0, c.pitch}};
        SimulatedArSession s(caseQueue, caseClock, {}, script);
        s.setListener(&caseLog);
        ArConfiguration configuration;
        configuration.horizontalPlaneDetection = c.planeDetection;
        s.run(configuration, kResetAndRemove);
        while (caseLog.now() < 10) {
            caseClock.advance(SimulatedArSession::framePeriod());
            caseQueue.pump();
        }
        // The table and firstTime both use -1 for "none", so these cases end here, before the
        // checks that need an anchor.
        if (c.anchorAt < 0) {
            EXPECT_EQ(caseLog.firstTime("added"), -1) << c.name;
            EXPECT_TRUE(s.currentFrame()->anchors.empty()) << c.name;
            continue;
        }
        EXPECT_NEAR(caseLog.firstTime("added"), c.anchorAt, 1e-6) << c.name;
        ASSERT_EQ(caseLog.addedAnchors.size(), 1u) << c.name;
        // Under the centre of the view: 1.4 m down and 1.4 m ahead at 45°.
        const ArPlaneAnchor& anchor = caseLog.addedAnchors[0];
        // Column 3 of the transform is the translation, so rows 1 and 2 are y and z. From the
        // origin a ray at 45° drops 1.4 m over 1.4 m ahead, and ahead is −z.
        EXPECT_NEAR(anchor.transform.at(1, 3), -1.4f, 1e-4) << c.name;
        EXPECT_NEAR(anchor.transform.at(2, 3), -1.4f, 1e-3) << c.name;
        EXPECT_EQ(anchor.extent, Vec3(0.5f, 0, 0.5f)) << c.name;
    }
}

TEST_F(SimulatedArSessionTest, PlaneGrowsByUpdatesUntilItCoversTheFloor) {
    SimulatedArSession::Settings settings;
    settings.floorSize = 4;
    settings.planeGrowthRate = 2; // 0.5 m to 4 m in 1.75 s
    start({}, settings);
    advanceTo(8);
    const std::vector<ArPlaneAnchor>& updates = log.updatedAnchors;
    // Growing for 1.75 s at 60 frames a second gives about 105 updates; the bound leaves room for
    // a few less at the ends. It also makes the later use of updates.back() valid.
    ASSERT_GE(updates.size(), 100u);
    for (size_t i = 1; i < updates.size(); ++i) {
        EXPECT_GT(updates[i].extent.x, updates[i - 1].extent.x) << i;
        // The extents differ between these anchors, as the line before demands, so this equality
        // can hold only because comparing anchors leaves the extent out. Sizes have to be compared
        // separately.
        EXPECT_EQ(updates[i], updates[0]); // one plane, one identifier
    }
    // Growth starts on the frame after the one that added the plane.
    EXPECT_NEAR(log.firstTime("updated"), 3.0 + kFrame, 1e-6);
    // Whole floor: the last update spans it, centred under the origin; then no more.
    const ArPlaneAnchor& last = updates.back();
    EXPECT_EQ(last.extent, Vec3(4, 0, 4));
    // The centre is relative to the anchor, so the two add up to the plane's middle: an anchor at
    // z = −1.4 needs a centre of 1.4 to bring it to 0.
    EXPECT_NEAR(last.transform.at(2, 3) + last.center.z, 0, 1e-5);
    double lastUpdate = 0;
    for (const ArEventLog::Event& e : log.events)
        if (e.what.rfind("updated", 0) == 0) lastUpdate = e.at;
    // From 0.5 m to 4 m is 3.5 m, which takes 1.75 s at 2 m/s, so the end is due at 4.75 s, give
    // or take two frames.
    EXPECT_NEAR(lastUpdate, 3.0 + 1.75, 2 * kFrame);
    // The frames carry the plane as it is.
    EXPECT_EQ(session->currentFrame()->anchors.size(), 1u);
    EXPECT_EQ(session->currentFrame()->anchors[0].extent, Vec3(4, 0, 4));
}

TEST_F(SimulatedArSessionTest, InterruptionStopsFramesUntilItEnds) {
    SimulatedArScript script;
    script.interruptions = {{4, 6}};
    start(script);
    advanceTo(7);
    const double began = log.firstTime("interrupted");
    const double ended = log.firstTime("interruption ended");
    EXPECT_NEAR(began, 4, 1e-6);
    EXPECT_NEAR(ended, 6, 1e-6);
    EXPECT_EQ(log.count("interrupted"), 1);
    EXPECT_EQ(log.count("interruption ended"), 1);
    // The start of the interruption is included and its end is not, since a frame may come at the
    // very moment it ends.
    for (const ArEventLog::Event& e : log.events)
        EXPECT_FALSE(e.what == "frame" && e.at >= began && e.at < ended) << e.at;
    EXPECT_EQ(log.events.back().what, "frame"); // frames again afterwards
}

TEST_F(SimulatedArSessionTest, FailureDeliversItsTextsAndKind) {
    struct Case {
        ArError error;
        const char* logged;
        bool framesGoOn;
    };
    const Case cases[] = {
        {{"Camera lost", "No light", "Turn the lamp on", true},
         "failed Camera lost|No light|Turn the lamp on|session",
         false},
        {{"Disk full", std::nullopt, std::nullopt, false}, "failed Disk full|-|-|other", true},
    };
    for (const Case& c : cases) {
        ManualClock caseClock;
        platform::MainThreadQueue caseQueue(caseClock);
        ArEventLog caseLog(caseClock);
        SimulatedArScript script;
        script.failures = {{2, c.error}};
        SimulatedArSession s(caseQueue, caseClock, {}, script);
        s.setListener(&caseLog);
        s.run(planeDetection(), kResetAndRemove);
        while (caseLog.now() < 3) {
            caseClock.advance(SimulatedArSession::framePeriod());
            caseQueue.pump();
        }
        EXPECT_EQ(caseLog.count(c.logged), 1) << c.logged;
        EXPECT_NEAR(caseLog.firstTime("failed"), 2, 1e-6);
        // The run goes one second past the failure, so the last event tells whether frames still
        // flow: a session error ends them and stops the session, while another error does neither.
        EXPECT_EQ(caseLog.events.back().what == "frame", c.framesGoOn) << c.logged;
        EXPECT_EQ(s.isRunning(), c.framesGoOn) << c.logged;
    }
}

TEST_F(SimulatedArSessionTest, PauseStopsFramesAndRunResumesThem) {
    start();
    advanceTo(1.5);
    session->pause();
    const size_t frames = log.frames.size();
    advanceTo(3);
    EXPECT_EQ(log.frames.size(), frames);
    EXPECT_EQ(queue.timeUntilNextTimer(), std::nullopt); // no timer left behind

    // With both options off, the session time goes on from where the pause left it.
    session->run(planeDetection(), {});
    advanceTo(3.5);
    // Half a second at 60 frames a second.
    EXPECT_EQ(log.frames.size(), frames + 30);
    // Session time ran only while the session ran; a run restarts the initializing spell.
    EXPECT_NEAR(log.frames.back()->timestamp, 2.0, 1e-6);
    EXPECT_EQ(log.frames.back()->camera.trackingState, ArTrackingState::limited(Reason::initializing));
}

TEST_F(SimulatedArSessionTest, RunThatRemovesAnchorsTellsAndFindsANewPlane) {
    start();
    advanceTo(3.5);
    ASSERT_EQ(log.addedAnchors.size(), 1u);
    session->run(planeDetection(), {false, true});
    // The removal is not told inside run but waits in the queue; pumping without moving the clock
    // delivers it before any new frame.
    queue.pump();
    EXPECT_EQ(log.events.back().what, "removed #1");
    // The new run goes through the initializing second and the two seconds of floor again, so the
    // plane is due at 6.5 s; the last 0.1 s is slack.
    advanceTo(3.5 + 1 + 2 + 0.1);
    ASSERT_EQ(log.addedAnchors.size(), 2u);
    // Identifiers go on counting after a removal, so a listener cannot take the new plane for the
    // old one.
    EXPECT_EQ(log.addedAnchors[1].identifier, 2u);
    EXPECT_NEAR(log.firstTime("added #2"), 6.5, 1e-6);
    EXPECT_EQ(session->currentFrame()->anchors, std::vector<ArPlaneAnchor>{log.addedAnchors[1]});
}

TEST_F(SimulatedArSessionTest, ResetPutsThePoseBackAtThePathsStart) {
    SimulatedArScript script;
    // Still for the first second, so the first frame after the reset is at the start.
    script.path = {{0, {0, 0, 0}, 0, -0.7f}, {1, {0, 0, 0}, 0, -0.7f}, {4, {2, 0, -2}, 1, -0.3f}};
    start(script);
    advanceTo(3);
    // At 3 s two thirds of the time between the keys at 1 s and 4 s has passed, so x is well on
    // its way from 0 to 2. This shows that the camera had really left the start before the reset.
    EXPECT_GT(session->currentFrame()->camera.position().x, 1);
    session->run(planeDetection(), {true, false});
    advanceTo(3 + kFrame);
    const ArFrame& frame = *session->currentFrame();
    // The reset takes the session time back to zero, so the first frame after it is stamped one
    // period, although the clock is past 3 s.
    EXPECT_NEAR(frame.timestamp, kFrame, 1e-6);
    EXPECT_NEAR(frame.camera.position().x, 0, 1e-4);
    EXPECT_NEAR(frame.camera.eulerAngles().x, -0.7f, 1e-4);
    // The last event is the frame itself. The change of tracking state is told just before the
    // frame that carries it.
    EXPECT_EQ(log.events[log.events.size() - 2].what, "tracking limited(initializing)");

    // A steered camera goes back to the default pose.
    start();
    // The step follows the heading from before the turn: z is expected to be −1, while a heading
    // already turned by 0.5 would give about −0.88.
    session->moveCamera({0, 0, -1}, 0.5f, 0.2f);
    advanceTo(3 + 2 * kFrame);
    EXPECT_NEAR(session->currentFrame()->camera.position().z, -1, 1e-5);
    session->run(planeDetection(), {true, false});
    advanceTo(3 + 3 * kFrame);
    const SimulatedArSession::Pose pose = session->cameraPose();
    EXPECT_EQ(pose.position, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(pose.pitch, SimulatedArSession::Pose{}.pitch);
}

TEST_F(SimulatedArSessionTest, FeaturePointsLieOnTheFloorInsideTheViewUpToTheCap) {
    SimulatedArSession::Settings settings;
    // Far more points than the cap, so that the first check meets the limit and not a shortage of
    // points.
    settings.pointCount = 5000;
    settings.featurePointCap = 300;
    start({}, settings);
    advanceTo(0.5);
    const math::Vector2<float> viewport{1600, 900}; // the settings' 16:9
    const auto checkFrame = [&](const ArFrame& frame, size_t expectedAtMost) {
        ASSERT_TRUE(frame.rawFeaturePoints);
        const std::vector<Vec3>& points = *frame.rawFeaturePoints;
        EXPECT_FALSE(points.empty());
        EXPECT_LE(points.size(), expectedAtMost);
        for (const Vec3& p : points) {
            EXPECT_EQ(p.y, settings.floorY);
            const Vec3 screen = frame.camera.projectPoint(p, viewport, 0.01f, 100);
            // Half a pixel of slack on each side absorbs rounding for points right at the edge of
            // the view.
            EXPECT_TRUE(screen.x >= -0.5f && screen.x <= 1600.5f && screen.y >= -0.5f && screen.y <= 900.5f &&
                        screen.z >= 0 && screen.z <= 1)
                << p.x << "," << p.z;
        }
    };
    checkFrame(*log.frames.back(), 300);
    EXPECT_EQ(log.frames.back()->rawFeaturePoints->size(), 300u); // plenty in view: the cap holds
    // A still camera sees the very same points.
    EXPECT_EQ(log.frames.back()->rawFeaturePoints, log.frames[log.frames.size() - 2]->rawFeaturePoints);
    // Fewer points than the cap in view: all of those, and only those.
    session->setCameraPose({{0, 0, 0}, 0, -1.5f});
    advanceTo(0.5 + kFrame);
    checkFrame(*log.frames.back(), 300);
    const ArCamera& camera = log.frames.back()->camera;
    size_t inView = 0;
    for (const Vec3& p : session->pointCloud()) {
        const Vec3 screen = camera.projectPoint(p, viewport, 0.01f, 100);
        inView += screen.x >= 0 && screen.x <= 1600 && screen.y >= 0 && screen.y <= 900 && screen.z >= 0;
    }
    // Guards the next check: if 300 or more points were in view, the cap would decide the count
    // and not the view.
    EXPECT_LT(inView, 300u);
    EXPECT_EQ(log.frames.back()->rawFeaturePoints->size(), inView);
}

TEST_F(SimulatedArSessionTest, DefaultPoseSeesTheFloorAtTheCentreOfTheView) {
    start();
    advanceTo(kFrame);
    const ArCamera& camera = session->currentFrame()->camera;
    EXPECT_NEAR(camera.eulerAngles().x, -kQuarterTurn / 2, 1e-6);
    // This point lies on the 45° ray from the origin, so it has to land in the middle of the 800
    // by 600 viewport.
    const Vec3 centre = camera.projectPoint({0, -1.4f, -1.4f}, {800, 600}, 0.01f, 100);
    EXPECT_NEAR(centre.x, 400, 1e-2);
    EXPECT_NEAR(centre.y, 300, 1e-2);
    // And the session's own plane test finds the floor there once the plane exists.
    advanceTo(3.2);
    // The direction is not of unit length, yet the hit must still be the point where the ray meets
    // the floor.
    const auto hits = session->hitTestExistingPlanesUsingExtent(camera.position(), {0, -1, -1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].position.y, -1.4f, 1e-5);
    EXPECT_NEAR(hits[0].position.z, -1.4f, 1e-4);
    EXPECT_EQ(hits[0].anchor.identifier, 1u);
}

TEST_F(SimulatedArSessionTest, SteeringMovesAlongTheHeadingAndKeepsThePitchInRange) {
    start();
    session->setCameraPose({{0, 0, 0}, kQuarterTurn, 0});
    session->moveCamera({0, 0, -2}, 0, 2.0f); // two metres ahead, facing −x
    advanceTo(kFrame);
    const ArCamera& camera = session->currentFrame()->camera;
    EXPECT_NEAR(camera.position().x, -2, 1e-5);
    EXPECT_NEAR(camera.position().z, 0, 1e-5);
    // The move asked for a pitch of 2.0, which is past straight up, so it is held at a quarter
    // turn.
    EXPECT_NEAR(session->cameraPose().pitch, kQuarterTurn, 1e-6);
}

TEST_F(SimulatedArSessionTest, ListenerThatPausesInTheMiddleOfAFrameStopsIt) {
    // Pauses the session from inside its own callback. The tracking state is told before the
    // frame, so the pause has to keep that same frame from being delivered, which leaves a single
    // event in the log.
    struct Pauser : ArEventLog {
        using ArEventLog::ArEventLog;
        void trackingStateChanged(const ArCamera& camera) override {
            ArEventLog::trackingStateChanged(camera);
            session->pause();
        }
        SimulatedArSession* session = nullptr;
    } pauser(clock);
    start();
    pauser.session = session.get();
    // Replacing the listener after start loses nothing, since the first events come only with the
    // first pump.
    session->setListener(&pauser);
    advanceTo(1);
    EXPECT_EQ(pauser.events.size(), 1u);
    EXPECT_EQ(pauser.events[0].what, "tracking limited(initializing)");
    EXPECT_FALSE(session->isRunning());
}

TEST_F(SimulatedArSessionTest, SessionDestroyedWithARemovalPendingTellsNothing) {
    start();
    advanceTo(3.1);
    // The plane found at 3 s gives this run something to remove. Nothing pumps the queue before
    // the session is destroyed, so the notice is still waiting at that point.
    session->run(planeDetection(), kResetAndRemove);
    session.reset();
    const size_t before = log.events.size();
    // Moves the clock as well, so that both waiting work and a due frame timer would get their
    // chance to reach the listener.
    clock.advance(SimulatedArSession::framePeriod());
    queue.pump();
    EXPECT_EQ(log.events.size(), before);
}

} // namespace
