#pragma once
// A fixture with the real core behind the bridge, for end-to-end tests: storage roots in
// a temporary folder, the shipped data, a headless OpenGL ES context (unless the test
// already has one current), the platform facade through PlatformSpecifications, and the
// Application after its three start-up steps. Where no context can be made the test is
// skipped, or fails when VELMORA_REQUIRE_GL=1 (as in CI).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/PlatformSpecifications.h"

namespace bindings::testing {

class RealCoreTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kWidth = 64;
    static constexpr std::int32_t kHeight = 64;
    static constexpr std::uint32_t kUndrawn = 0xFF00FFFF;

    RealCoreTest();
    ~RealCoreTest() override;
    void SetUp() override;
    void TearDown() override;

    // A frame as the editor draws one: update(100), the main scene drawn into the
    // context's framebuffer (cleared to kUndrawn first), onFrameSwapped. Returns the
    // centre pixel (0xRRGGBBAA).
    std::uint32_t drawFrame();
    // update(100) `count` times.
    void runFrames(int count);
    // The application ended and started again over the same storage roots, as the next
    // launch of the application finds them.
    void restartApplication();

    std::unique_ptr<PlatformSpecifications> facade;
    std::unique_ptr<Application> app;

private:
    struct Environment;
    std::unique_ptr<Environment> mEnvironment;
};

} // namespace bindings::testing
