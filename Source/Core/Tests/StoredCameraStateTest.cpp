/*
 * Pins how camera values stored with a scene are converted when read: the mode, the limits on
 * zoom, distance and pitch, the yaw and the position. The conversions are static calls and no
 * state passes between tests, so order does not matter. Version 4 is the border for yaw and
 * position: below it both are turned to the current axes.
 */
#include "Core/Projects/StoredCameraState.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using core::StoredCameraState;

TEST(StoredCameraState, ModeReadsAsAerialUnlessVisit) {
    // Only 2 is kept; zero, negative and unlisted numbers fall back to 1, so 7 reads as 1.
    const struct { int stored, expected; } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}, {7, 1}};
    for (const auto& c : cases) EXPECT_EQ(StoredCameraState::readMode(c.stored), c.expected) << c.stored;
    // Writing folds the same way: 3 is stored as 1 and would read back as 1.
    EXPECT_EQ(StoredCameraState::modeToStore(3), 1);
    EXPECT_EQ(StoredCameraState::modeToStore(2), 2);
}

TEST(StoredCameraState, ClampsZoomPitchAndDistance) {
    // A quarter turn less 0.05 rad (1.5707964 − 0.05), so the view never points straight up or
    // down.
    const float limit = 1.5207964f;
    const struct {
        const char* name;
        float (*read)(float);
        float stored, expected;
    } cases[] = {
        {"zoom below", StoredCameraState::readOrthoZoom, 1.0f, 5.0f},
        {"zoom just above its floor", StoredCameraState::readOrthoZoom, 5.01f, 5.01f},
        {"zoom inside", StoredCameraState::readOrthoZoom, 42.0f, 42.0f},
        {"zoom just under its ceiling", StoredCameraState::readOrthoZoom, 99.99f, 99.99f},
        {"zoom above", StoredCameraState::readOrthoZoom, 200.0f, 100.0f},
        {"distance below", StoredCameraState::readOrbitDistance, 0.0f, 2.0f},
        {"distance just above its floor", StoredCameraState::readOrbitDistance, 2.01f, 2.01f},
        {"distance just under its ceiling", StoredCameraState::readOrbitDistance, 24.99f, 24.99f},
        {"distance above", StoredCameraState::readOrbitDistance, 30.0f, 25.0f},
        {"visit pitch below", StoredCameraState::readFpsPitch, -2.0f, -limit},
        {"visit pitch just inside the lower limit", StoredCameraState::readFpsPitch, -1.52f, -1.52f},
        {"visit pitch inside", StoredCameraState::readFpsPitch, 0.3f, 0.3f},
        {"visit pitch just inside the upper limit", StoredCameraState::readFpsPitch, 1.52f, 1.52f},
        {"visit pitch above", StoredCameraState::readFpsPitch, 2.0f, limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact equality works because a clamp returns its input or the bound itself. The rows
        // just inside a bound catch a limit that is slightly too tight.
        EXPECT_EQ(c.read(c.stored), c.expected);
    }

    // The aerial camera never looks up, unless the developer frees it.
    EXPECT_EQ(StoredCameraState::clampOrbitPitch(0.2f, false), -0.5235988f);
    // The ceiling is −30° (−0.5235988); −1.0 already lies under it and passes unchanged.
    EXPECT_EQ(StoredCameraState::clampOrbitPitch(-1.0f, false), -1.0f);
    EXPECT_EQ(StoredCameraState::clampOrbitPitch(-3.0f, false), -limit);
    // Freed, the ceiling rises to the same limit as the floor, mirrored: 0.2 passes and 3.0 stops
    // at 1.5207964.
    EXPECT_EQ(StoredCameraState::clampOrbitPitch(0.2f, true), 0.2f);
    EXPECT_EQ(StoredCameraState::clampOrbitPitch(3.0f, true), limit);
}

TEST(StoredCameraState, YawWrapsAndOlderScenesTurnAQuarter) {
    const float turn = 6.2831855f;
    // The quarter is added before the wrap: 5.0 at version 2 gives 6.5707964, then 0.2876109 after
    // one turn is taken off. Wrapping first would leave the result past a full turn.
    const float quarter = 1.5707964f;
    const struct {
        const char* name;
        float stored;
        unsigned version;
        float expected;
    } cases[] = {
        {"current, inside one turn", 1.0f, 9, 1.0f},
        {"current, past one turn", 7.0f, 9, 7.0f - turn},
        {"current, negative keeps its sign", -7.0f, 9, -7.0f + turn},
        {"version 4 is current convention", 1.0f, 4, 1.0f},
        {"version 3 turns a quarter", 1.0f, 3, 1.0f + quarter},
        {"absent version turns a quarter", 0.0f, 0, quarter},
        {"quarter turn then wrap", 5.0f, 2, 5.0f + quarter - turn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(StoredCameraState::readYaw(c.stored, c.version), c.expected, 1e-6f);
    }
}

TEST(StoredCameraState, OlderScenesStoredThePositionRotated) {
    const math::Vector3<float> stored{1, 2, 3};
    EXPECT_EQ(StoredCameraState::readPosition(stored, 9), stored);
    EXPECT_EQ(StoredCameraState::readPosition(stored, 4), stored);
    // The old (x, y, z) reads as (z, x, y). Three different components make any wrong permutation
    // show.
    EXPECT_EQ(StoredCameraState::readPosition(stored, 3), (math::Vector3<float>{3, 1, 2}));
    EXPECT_EQ(StoredCameraState::readPosition(stored, 0), (math::Vector3<float>{3, 1, 2}));
}

} // namespace
