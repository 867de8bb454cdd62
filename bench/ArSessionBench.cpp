// One frame of the simulated AR session with 10,000 feature points in its cloud: the
// camera pose, the tracking state, the floor's plane growing (an update every frame) and
// the feature points in view picked from the cloud (up to the default cap of 500, and
// without a cap). Goal: under 1 ms, a sixteenth of a 60 Hz frame, which the AR view must
// also draw. Counter: feature points per frame.

#include <benchmark/benchmark.h>

#include "Platform/Linux/SimulatedArSession.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"

namespace ar_session_bench {

namespace {

struct FrameCounter : platform::ArSessionListener {
    void frameUpdated(const std::shared_ptr<const platform::ArFrame>& frame) override {
        ++frames;
        points = frame->rawFeaturePoints ? frame->rawFeaturePoints->size() : 0;
    }
    int64_t frames = 0;
    size_t points = 0;
};

void BM_SimulatedArFrame(benchmark::State& state) {
    platform::ManualClock clock;
    platform::MainThreadQueue queue(clock);
    platform::SimulatedArSession::Settings settings;
    settings.pointCount = 10000;
    // The default cap, or none: the whole cloud is then tested and every point in view copied.
    settings.featurePointCap = int(state.range(0));
    settings.planeGrowthRate = 0.0001f; // the plane keeps growing through the whole run
    platform::SimulatedArSession session(queue, clock, settings);
    FrameCounter counter;
    session.setListener(&counter);
    platform::ArConfiguration configuration;
    configuration.horizontalPlaneDetection = true;
    session.run(configuration, {true, true});
    // Past the initializing second and the plane's delay.
    for (int i = 0; i < 4 * 60; ++i) {
        clock.advance(platform::SimulatedArSession::framePeriod());
        queue.pump();
    }
    for (auto _ : state) {
        // A slowly turning camera, so the points in view change.
        session.moveCamera({}, 0.001f, 0);
        clock.advance(platform::SimulatedArSession::framePeriod());
        queue.pump();
    }
    state.counters["points"] = double(counter.points);
    state.counters["frames"] = double(counter.frames);
}
BENCHMARK(BM_SimulatedArFrame)->Arg(500)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace ar_session_bench
