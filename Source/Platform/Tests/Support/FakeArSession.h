#pragma once
// An AR session for the AR screens' tests: it hands out exactly the frame, the plane hits
// and the listener events a test gives it, and records how it was run and paused.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ArSession.h"

namespace platform {

class FakeArSession : public ArSession {
public:
    struct Run {
        ArConfiguration configuration;
        ArRunOptions options;
    };

    void run(const ArConfiguration& configuration, const ArRunOptions& options) override;
    void pause() override { ++pauses; }
    std::shared_ptr<const ArFrame> currentFrame() const override { return frame_; }
    // The results handed with setHitResults, whatever the ray; the ray is recorded.
    std::vector<ArHitResult>
    hitTestExistingPlanesUsingExtent(const math::Vector3<float>& origin,
                                     const math::Vector3<float>& direction) const override;

    // What currentFrame answers from now on (no listener event).
    void setCurrentFrame(std::shared_ptr<const ArFrame> frame) { frame_ = std::move(frame); }
    void setHitResults(std::vector<ArHitResult> results) { hitResults_ = std::move(results); }

    // Each tells the listener, if any, once. sendFrame also makes the frame current.
    void sendFrame(std::shared_ptr<const ArFrame> frame);
    void sendTrackingState(const ArCamera& camera);
    void sendFailure(const ArError& error);
    void sendInterruption();
    void sendInterruptionEnd();
    void sendAnchorsAdded(const std::vector<ArPlaneAnchor>& anchors);
    void sendAnchorsUpdated(const std::vector<ArPlaneAnchor>& anchors);
    void sendAnchorsRemoved(const std::vector<ArPlaneAnchor>& anchors);

    std::vector<Run> runs;
    int pauses = 0;
    // The rays of the hit tests, in order.
    mutable std::vector<std::pair<math::Vector3<float>, math::Vector3<float>>> hitTestRays;

private:
    std::shared_ptr<const ArFrame> frame_;
    std::vector<ArHitResult> hitResults_;
};

} // namespace platform
