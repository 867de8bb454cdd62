/*
 * Passes a test's events straight to the listener, with no queue or clock between, so they have
 * been handled when the send call returns.
 */
#include "Platform/Tests/Support/FakeArSession.h"

namespace platform {

void FakeArSession::run(const ArConfiguration& configuration, const ArRunOptions& options) {
    // Only records the call: no event is sent and the current frame stays as it was.
    runs.push_back({configuration, options});
}

std::vector<ArHitResult>
FakeArSession::hitTestExistingPlanesUsingExtent(const math::Vector3<float>& origin,
                                                const math::Vector3<float>& direction) const {
    // Recording from a const method is possible because hitTestRays is mutable.
    hitTestRays.emplace_back(origin, direction);
    return hitResults_;
}

void FakeArSession::sendFrame(std::shared_ptr<const ArFrame> frame) {
    // Stored before the listener is told, so a listener that asks for currentFrame during the
    // callback gets this frame.
    frame_ = std::move(frame);
    if (listener_) listener_->frameUpdated(frame_);
}

void FakeArSession::sendTrackingState(const ArCamera& camera) {
    if (listener_) listener_->trackingStateChanged(camera);
}

void FakeArSession::sendFailure(const ArError& error) {
    if (listener_) listener_->failed(error);
}

void FakeArSession::sendInterruption() {
    if (listener_) listener_->interrupted();
}

void FakeArSession::sendInterruptionEnd() {
    if (listener_) listener_->interruptionEnded();
}

void FakeArSession::sendAnchorsAdded(const std::vector<ArPlaneAnchor>& anchors) {
    if (listener_) listener_->anchorsAdded(anchors);
}

void FakeArSession::sendAnchorsUpdated(const std::vector<ArPlaneAnchor>& anchors) {
    if (listener_) listener_->anchorsUpdated(anchors);
}

void FakeArSession::sendAnchorsRemoved(const std::vector<ArPlaneAnchor>& anchors) {
    if (listener_) listener_->anchorsRemoved(anchors);
}

} // namespace platform
