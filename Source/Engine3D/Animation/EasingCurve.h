#pragma once
// Thirty easing curves that map the progress of an animation (0 to 1) to an eased progress,
// looked up by id (0 to 29). Accelerating curves start slowly, decelerating ones end slowly;
// the two sine curves are the exception (id 0 decelerates, id 1 accelerates). The curves are
// neither clamped nor checked: any double goes in. The camera transitions and the border
// auto-pan use them.
//
// The table is built once, on the first lookup (thread-safe), and kept until the process ends.

namespace engine3D {

using EasingFunction = double (*)(double);

// The curve registered under `id`, or null for an id outside 0 .. 29.
EasingFunction EasingCurve(int id);

} // namespace engine3D
