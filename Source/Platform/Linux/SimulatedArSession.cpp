/*
 * Runs an AR session without a device, over a flat square floor scattered with random feature
 * points. A timer on the queue drives it: run() arms it, each tick adds the clock's elapsed time
 * to the session time, delivers to the listener and arms the next one. One delivery goes through
 * due failures, interruptions, the tracking state, the plane anchors and last the frame. The
 * camera's pose comes from the script's path or, when that is empty, from steering. Since the
 * listener may call run() or pause() from a callback, both raise a generation number that is
 * checked again after callbacks.
 */
#include "Platform/Linux/SimulatedArSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>

#include "Platform/PlatformSpecifications.h"

namespace platform {

namespace {

constexpr float kHalfPi = 1.5707963f;
// Session times are sums of clock steps, each a whole number of clock ticks: a scripted
// time reached up to this much early counts as reached.
constexpr double kTimeSlack = 1e-6;

double seconds(Clock::Duration d) {
    return std::chrono::duration<double>(d).count();
}

float lerp(float a, float b, double f) {
    return float(a + (b - a) * f);
}

} // namespace

// ---- The factory and the switch ----

bool SimulatedArSession::isEnabledByEnvironment() {
    // Just the exact value "off" switches it off; an unset or empty variable, or "OFF", leaves it
    // on.
    const char* value = std::getenv("VELMORA_AR");
    return !(value && std::string_view(value) == "off");
}

bool ArSession::isSupported() {
    // The facade's answer comes first; the environment decides only while there is no facade.
    if (PlatformSpecifications* facade = PlatformSpecifications::getInstance())
        return facade->isARSupported();
    return SimulatedArSession::isEnabledByEnvironment();
}

std::unique_ptr<ArSession> ArSession::create() {
    // The queue is the facade's, so without a facade there is no session.
    PlatformSpecifications* facade = PlatformSpecifications::getInstance();
    if (!facade) return nullptr;
    return create(facade->getMainThreadQueue(), Clock::steady());
}

std::unique_ptr<ArSession> ArSession::create(MainThreadQueue& queue, const Clock& clock) {
    if (!isSupported()) return nullptr;
    return std::make_unique<SimulatedArSession>(queue, clock);
}

// ---- The session ----

Clock::Duration SimulatedArSession::framePeriod() {
    // The cast cuts off the fraction of a clock tick: with nanosecond ticks, a rate of 60 would
    // give 16666666 ns. Session time doesn't drift from this, as tick() measures the real step.
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(1.0 / kFrameRate));
}

SimulatedArSession::SimulatedArSession(MainThreadQueue& queue, const Clock& clock)
    : SimulatedArSession(queue, clock, Settings{}) {}

SimulatedArSession::SimulatedArSession(MainThreadQueue& queue, const Clock& clock, Settings settings,
                                       SimulatedArScript script)
    : queue_(queue), clock_(clock), settings_(settings), script_(std::move(script)) {
    // The generator's sequence is fixed by the standard, so the cloud is the same on every
    // machine; the scaling is done here rather than by a distribution, whose results are not.
    std::mt19937 generator(settings_.seed);
    const double half = settings_.floorSize / 2.0;
    // A 32-bit draw divided by 2^32 falls in [0, 1) and is spread over [-half, half): on a floor
    // of size 4, a draw of 0 gives -2 and a draw of 2^31 gives 0. Each point draws x, then z;
    // another order would make another cloud.
    const auto coordinate = [&] { return float(double(generator()) / 4294967296.0 * 2 * half - half); };
    // A negative count must become 0 before the cast, or it would turn into an enormous size.
    cloud_.reserve(size_t(std::max(0, settings_.pointCount)));
    for (int i = 0; i < settings_.pointCount; ++i) {
        const float x = coordinate();
        const float z = coordinate();
        cloud_.push_back({x, settings_.floorY, z});
    }
}

SimulatedArSession::~SimulatedArSession() {
    if (timer_) queue_.cancel(timer_);
}

void SimulatedArSession::run(const ArConfiguration& configuration, const ArRunOptions& options) {
    // A delivery under way, whose listener called this, sees the new number and ends without
    // arming a timer beside the one armed below.
    ++generation_;
    configuration_ = configuration;
    if (options.resetTracking) {
        time_ = 0;
        // Before time 0, so that a failure scripted at 0 still falls inside the first step.
        lastTime_ = -1;
        steered_ = Pose{};
        interrupted_ = false;
        // With no state told, the next frame reports its tracking state even if it is the same as
        // before.
        toldState_.reset();
        sawFloor_ = false;
        floorSeen_ = 0;
    }
    if (options.removeExistingAnchors && plane_) {
        std::vector<ArPlaneAnchor> removed{*plane_};
        plane_.reset();
        sawFloor_ = false;
        floorSeen_ = 0;
        // Posted, so the listener isn't called from inside run(). The plane is copied because
        // plane_ is already empty by then, and the weak pointer turns the call into nothing once
        // the session is gone.
        queue_.post([alive = std::weak_ptr<int>(alive_), this, removed] {
            if (alive.lock() && listener_) listener_->anchorsRemoved(removed);
        });
    }
    // Each run goes through initializing again, counted from here, even when the session time
    // carries on.
    runStart_ = time_;
    stopped_ = false;
    running_ = true;
    // Time spent paused or stopped must not enter the first step.
    lastTick_ = clock_.now();
    if (timer_) queue_.cancel(timer_);
    scheduleTick();
}

void SimulatedArSession::pause() {
    ++generation_;
    running_ = false;
    if (timer_) queue_.cancel(timer_);
    timer_ = 0;
}

void SimulatedArSession::scheduleTick() {
    timer_ = queue_.postAfter(framePeriod(), [alive = std::weak_ptr<int>(alive_), this] {
        if (alive.lock()) tick();
    });
}

void SimulatedArSession::tick() {
    // This timer has fired; clearing it keeps a later cancel from using its old number.
    timer_ = 0;
    if (!running_) return;
    const Clock::TimePoint now = clock_.now();
    const double step = seconds(now - lastTick_);
    lastTick_ = now;
    time_ += step;
    const uint64_t generation = generation_;
    if (deliver(generation, step) && running_) scheduleTick();
}

// Returns whether ticking should go on: false once a callback ran or paused the session, or a
// session error stopped it.
bool SimulatedArSession::deliver(uint64_t generation, double step) {
    const double previous = lastTime_;
    lastTime_ = time_;
    // The start is included and the end is not, both shifted by the slack. Only the current time
    // is tested, so a spell that begins and ends between two ticks goes unnoticed.
    const auto within = [this](double start, double end) {
        return start <= time_ + kTimeSlack && time_ + kTimeSlack < end;
    };

    for (const SimulatedArScript::Failure& failure : script_.failures) {
        // Takes failures after the previous delivery up to now: with deliveries at 1.00 and 1.05,
        // one scripted at 1.05 fires now and one at 1.00 fired last time. They are reported during
        // interruptions too.
        if (failure.time <= previous + kTimeSlack || failure.time > time_ + kTimeSlack) continue;
        if (listener_) listener_->failed(failure.error);
        if (!stillCurrent(generation)) return false;
        if (failure.error.isSessionError) {
            // The session stops, as a device's does, until it is run again.
            stopped_ = true;
            running_ = false;
            return false;
        }
    }

    const bool inInterruption =
        std::any_of(script_.interruptions.begin(), script_.interruptions.end(),
                    [&](const SimulatedArScript::Interruption& i) { return within(i.start, i.end); });
    if (inInterruption) {
        if (!interrupted_) {
            interrupted_ = true;
            if (listener_) listener_->interrupted();
        }
        // No frame and no plane growth, but ticks and session time go on, which is how the end is
        // reached.
        return stillCurrent(generation);
    }
    if (interrupted_) {
        interrupted_ = false;
        if (listener_) listener_->interruptionEnded();
        if (!stillCurrent(generation)) return false;
    }

    const Pose pose = poseAt(time_);
    ArCamera camera;
    camera.transform = ArCamera::makeTransform(pose.position, pose.yaw, pose.pitch);
    camera.trackingState = trackingStateAt(time_);
    camera.verticalFieldOfView = settings_.verticalFieldOfView;

    // An empty toldState_ differs from every state, so the first frame after a reset is always
    // told.
    if (toldState_ != camera.trackingState) {
        toldState_ = camera.trackingState;
        if (listener_) listener_->trackingStateChanged(camera);
        if (!stillCurrent(generation)) return false;
    }

    std::vector<ArPlaneAnchor> added;
    std::vector<ArPlaneAnchor> updated;
    updatePlane(camera, step, added, updated);
    if (!added.empty() && listener_) {
        listener_->anchorsAdded(added);
        if (!stillCurrent(generation)) return false;
    }
    if (!updated.empty() && listener_) {
        listener_->anchorsUpdated(updated);
        if (!stillCurrent(generation)) return false;
    }

    // A new object for each frame, so one the listener kept doesn't change. It is made after the
    // plane update and so holds the plane as just told; during the anchor callbacks frame_ is
    // still the previous frame.
    auto frame = std::make_shared<ArFrame>();
    frame->timestamp = time_;
    frame->camera = camera;
    if (configuration_.lightEstimation) frame->lightEstimate = ArLightEstimate{};
    frame->rawFeaturePoints = visibleFeatures(camera);
    if (plane_) frame->anchors.push_back(*plane_);
    frame_ = std::move(frame);
    if (listener_) listener_->frameUpdated(frame_);
    return stillCurrent(generation);
}

ArTrackingState SimulatedArSession::trackingStateAt(double time) const {
    // Initializing takes precedence over scripted spells; where spells overlap, the first in the
    // list gives the reason.
    if (time - runStart_ < settings_.initializingDuration - kTimeSlack)
        return ArTrackingState::limited(ArTrackingState::Reason::initializing);
    for (const SimulatedArScript::LimitedSpell& spell : script_.limitedTracking)
        if (spell.start <= time + kTimeSlack && time + kTimeSlack < spell.end)
            return ArTrackingState::limited(spell.reason);
    return ArTrackingState::normal();
}

// Expects the keyframes in time order. Two at the same time make a jump: the first holds at that
// time, the second just after.
SimulatedArSession::Pose SimulatedArSession::poseAt(double time) const {
    const std::vector<SimulatedArScript::Keyframe>& path = script_.path;
    if (path.empty()) return steered_;
    const auto toPose = [](const SimulatedArScript::Keyframe& k) { return Pose{k.position, k.yaw, k.pitch}; };
    if (time <= path.front().time) return toPose(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        const SimulatedArScript::Keyframe& a = path[i - 1];
        const SimulatedArScript::Keyframe& b = path[i];
        if (time > b.time) continue;
        // With keyframes at 1 and 3, time 1.5 gives 0.25. Yaw is blended as a plain number, so
        // going from 3 to -3 turns back through 0, not the short way round.
        const double f = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0;
        return Pose{{lerp(a.position.x, b.position.x, f), lerp(a.position.y, b.position.y, f),
                     lerp(a.position.z, b.position.z, f)},
                    lerp(a.yaw, b.yaw, f),
                    lerp(a.pitch, b.pitch, f)};
    }
    return toPose(path.back());
}

std::optional<math::Vector3<float>> SimulatedArSession::floorUnderCentre(const ArCamera& camera) const {
    const math::Vector3<float> origin = camera.position();
    // The camera looks along its own negative z axis, the negated third column of its transform.
    const math::Vector3<float> ahead{-camera.transform.at(0, 2), -camera.transform.at(1, 2),
                                     -camera.transform.at(2, 2)};
    // A level or upward view never meets the floor; this also keeps the division below from
    // dividing by zero.
    if (ahead.y >= 0) return std::nullopt;
    // From 1.5 above the floor with ahead.y at -0.5, t is 3. It is negative when the camera is
    // below the floor looking down.
    const float t = (settings_.floorY - origin.y) / ahead.y;
    if (t < 0) return std::nullopt;
    const math::Vector3<float> hit = origin + ahead * t;
    const float half = settings_.floorSize / 2;
    if (std::abs(hit.x) > half || std::abs(hit.z) > half) return std::nullopt;
    return hit;
}

std::vector<math::Vector3<float>> SimulatedArSession::visibleFeatures(const ArCamera& camera) const {
    std::vector<math::Vector3<float>> seen;
    const size_t cap = size_t(std::max(0, settings_.featurePointCap));
    seen.reserve(std::min(cap, cloud_.size()));
    const math::Matrix4<float>& m = camera.transform;
    const math::Vector3<float> origin = camera.position();
    const float tanY = std::tan(camera.verticalFieldOfView / 2);
    const float tanX = tanY * settings_.aspect;
    constexpr float kNearest = 0.01f;
    for (const math::Vector3<float>& p : cloud_) {
        // The cap keeps the first visible points in cloud order, not the nearest.
        if (seen.size() >= cap) break;
        const math::Vector3<float> d = p - origin;
        // Into camera coordinates: the transposed rotation.
        const float depth = -(m.at(0, 2) * d.x + m.at(1, 2) * d.y + m.at(2, 2) * d.z);
        if (depth < kNearest || depth > settings_.featureRange) continue;
        const float x = m.at(0, 0) * d.x + m.at(1, 0) * d.y + m.at(2, 0) * d.z;
        const float y = m.at(0, 1) * d.x + m.at(1, 1) * d.y + m.at(2, 1) * d.z;
        // The view widens with depth: with tanY 0.5 and aspect 1.5, a point at depth 2 is seen up
        // to 1.5 sideways and 1 up or down.
        if (std::abs(x) > depth * tanX || std::abs(y) > depth * tanY) continue;
        seen.push_back(p);
    }
    return seen;
}

void SimulatedArSession::updatePlane(const ArCamera& camera, double step, std::vector<ArPlaneAnchor>& added,
                                     std::vector<ArPlaneAnchor>& updated) {
    if (!configuration_.horizontalPlaneDetection || camera.trackingState != ArTrackingState::normal()) {
        // Only the link to the last frame is cut. floorSeen_ stays, so separate looks at the floor
        // add up towards the plane's delay.
        sawFloor_ = false;
        return;
    }
    const std::optional<math::Vector3<float>> centre = floorUnderCentre(camera);
    if (!centre) {
        sawFloor_ = false;
        return;
    }
    // The floor counts as seen between two frames that both saw it.
    if (sawFloor_) floorSeen_ += step;
    sawFloor_ = true;

    const float initial = settings_.initialExtent;
    const float full = settings_.floorSize;
    if (!plane_) {
        if (floorSeen_ < settings_.planeDelay - kTimeSlack) return;
        // Centred under the view, but wholly on the floor.
        const float limit = std::max(0.0f, (full - initial) / 2);
        // With a floor of 4 and an initial extent of 1 the limit is 1.5: a view centred on x 1.9
        // puts the plane at 1.5, its edge on the floor's edge at 2.
        const math::Vector3<float> origin{std::clamp(centre->x, -limit, limit), settings_.floorY,
                                          std::clamp(centre->z, -limit, limit)};
        ArPlaneAnchor anchor;
        // Not reset by run(), so a plane found after a removal gets a new identifier.
        anchor.identifier = ++lastAnchorId_;
        anchor.transform = math::Matrix4<float>::makeTranslation(origin);
        anchor.extent = {initial, 0, initial};
        plane_ = anchor;
        added.push_back(anchor);
        return;
    }
    if (plane_->extent.x >= full) return;
    // The plane grows towards the whole floor, its centre moving towards the floor's so
    // that it never reaches past the floor's edges.
    const float extent = std::min(full, float(plane_->extent.x + settings_.planeGrowthRate * step));
    // The share of the growth done. On a floor of 4, from an extent of 1 at x 1.5, an extent of
    // 2.5 gives 0.5: the centre moves to 0.75 and the edge stays at 2.
    const double f = full > initial ? (extent - initial) / double(full - initial) : 1.0;
    const math::Vector3<float> origin{plane_->transform.at(0, 3), plane_->transform.at(1, 3),
                                      plane_->transform.at(2, 3)};
    // The anchor's transform stays where the plane was found; the centre is an offset from it,
    // reaching the middle of the floor at full size.
    plane_->center = {lerp(0, -origin.x, f), 0, lerp(0, -origin.z, f)};
    plane_->extent = {extent, 0, extent};
    updated.push_back(*plane_);
}

std::vector<ArHitResult>
SimulatedArSession::hitTestExistingPlanesUsingExtent(const math::Vector3<float>& origin,
                                                     const math::Vector3<float>& direction) const {
    if (!plane_) return {};
    return hitTestPlanes({*plane_}, origin, direction);
}

// ---- Steering ----

void SimulatedArSession::setCameraPose(const Pose& pose) {
    // Steering shows from the next frame on, and only without a scripted path, which poseAt()
    // prefers.
    steered_ = pose;
    steered_.pitch = std::clamp(pose.pitch, -kHalfPi, kHalfPi);
}

void SimulatedArSession::moveCamera(const math::Vector3<float>& translation, float yawDelta,
                                    float pitchDelta) {
    // The translation is turned by the yaw before this call's change and not by the pitch, so
    // moving ahead stays level when looking down. At a yaw of a quarter turn, (0, 0, -1) becomes
    // (-1, 0, 0).
    const float c = std::cos(steered_.yaw);
    const float s = std::sin(steered_.yaw);
    steered_.position +=
        {c * translation.x + s * translation.z, translation.y, -s * translation.x + c * translation.z};
    steered_.yaw += yawDelta;
    steered_.pitch = std::clamp(steered_.pitch + pitchDelta, -kHalfPi, kHalfPi);
}

SimulatedArSession::Pose SimulatedArSession::cameraPose() const {
    return poseAt(time_);
}

} // namespace platform
