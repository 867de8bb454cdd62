#pragma once
// How an animation's progress runs over its time: the four standard curves, and a damped
// spring that settles within the animation's duration. Pure functions; any thread.

namespace toolkit {

enum class Curve { Linear, EaseIn, EaseOut, EaseInOut };

struct Spring {
    // 1 settles without overshoot; below 1 the value overshoots and oscillates.
    double dampingRatio = 1.0;
    // At the start, in distances of the whole change per second.
    double initialVelocity = 0.0;
};

// Progress at `t`, the fraction of the duration that passed (clamped to 0..1): 0 at the
// start, 1 at the end.
double curveProgress(Curve curve, double t);

// The spring's progress at `t` (0..1) of an animation of `duration` seconds; exactly 1 at
// the end, and it may pass 1 on the way.
double springProgress(const Spring& spring, double duration, double t);

} // namespace toolkit
