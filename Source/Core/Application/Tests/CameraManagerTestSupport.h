#pragma once
// What the camera manager tests share: the clock the tests advance by hand (the input and
// visit-tap tests use it too), the application fixture with a fresh camera manager on it,
// and a comparison of positions within a tolerance.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Application/CameraManager.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/Animation/Timer.h"
#include "Math/Vector3.h"

namespace camera_test {

using core::CameraManager;
using core::CameraState;
using core::PerspectiveCameraState;
using Vector3 = math::Vector3<float>;

constexpr std::int64_t kSecond = 1000000000;

// The test clock: the manager's timer reads it, the fixture moves it on.
inline std::int64_t gNow = 0;
inline std::int64_t manualNow() {
    return gNow;
}

class CameraManagerTest : public application_test::ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gNow = 1000 * kSecond;
        engine3D::Timer::setClock(&manualNow);
        manager = std::make_unique<CameraManager>();
    }
    void TearDown() override {
        manager.reset();
        // The scene manager's camera fake is the registered camera again.
        core::EditorCamera::setInstance(cameraManager);
        engine3D::Timer::setClock(nullptr);
        ApplicationFixture::TearDown();
    }

    void advance(double seconds) { gNow += static_cast<std::int64_t>(seconds * kSecond); }
    void setAppMode(arch::EditionMode mode) { app->editionModeState.set(mode); }
    // The manager in the settled 3D view.
    void enter3D() {
        setAppMode(arch::eEditionMode3D);
        manager->update();
    }
    int repaintsSince(std::size_t from) const {
        int count = 0;
        for (const std::string& line : logSince(from))
            if (line.find("repaint") != std::string::npos) ++count;
        return count;
    }
    Vector3 cameraPosition() { return manager->getCameraTransform().position; }

    std::unique_ptr<CameraManager> manager;
};

inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace camera_test
