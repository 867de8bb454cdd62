#pragma once
// Small shapes that several catalogue models share (legs, frames, wall-opening outlines,
// plan-symbol lines), built on ModelBuilder.

#include <vector>

#include "DataGenerator/ModelBuilder.h"

namespace tools::shapes {

constexpr float kPi = 3.14159265f;

// Four square legs of side `size` at (±x, ±y), from the floor up to `height`.
inline void squareLegs(ModelBuilder& b, float x, float y, float height, float size) {
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            b.box({sx * x - size / 2, sy * y - size / 2, 0.0f},
                  {sx * x + size / 2, sy * y + size / 2, height});
}

// Four round legs of radius `radius` at (±x, ±y), from the floor up to `height`.
inline void roundLegs(ModelBuilder& b, float x, float y, float height, float radius) {
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) b.cylinder({sx * x, sy * y, 0.0f}, radius, height, 12);
}

// A rectangular frame in the x-z plane: outer size from (x0, z0) to (x1, z1), bars
// `bar` wide, spanning y0 to y1.
inline void frameXZ(ModelBuilder& b, float x0, float z0, float x1, float z1, float bar, float y0, float y1) {
    b.box({x0, y0, z0}, {x0 + bar, y1, z1});
    b.box({x1 - bar, y0, z0}, {x1, y1, z1});
    b.box({x0 + bar, y0, z0}, {x1 - bar, y1, z0 + bar});
    b.box({x0 + bar, y0, z1 - bar}, {x1 - bar, y1, z1});
}

// The same frame in the x-y plane (lying flat), spanning z0 to z1.
inline void frameXY(ModelBuilder& b, float x0, float y0, float x1, float y1, float bar, float z0, float z1) {
    b.box({x0, y0, z0}, {x0 + bar, y1, z1});
    b.box({x1 - bar, y0, z0}, {x1, y1, z1});
    b.box({x0 + bar, y0, z0}, {x1 - bar, y0 + bar, z1});
    b.box({x0 + bar, y1 - bar, z0}, {x1 - bar, y1, z1});
}

// A wall opening's outline: a rectangle in the x-z plane at y = 0, facing the front.
inline void openingRectangle(ModelBuilder& b, float x0, float z0, float x1, float z1) {
    b.polygon({{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}});
}

// A flat horizontal outline at height z, counter-clockwise seen from above.
inline void horizontalRectangle(ModelBuilder& b, float x0, float y0, float x1, float y1, float z) {
    b.polygon({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

// Plan lines of a rectangle at z = 0.
inline void planRectangle(ModelBuilder& b, float x0, float y0, float x1, float y1) {
    b.polyline({{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}}, true);
}

inline void planLine(ModelBuilder& b, float x0, float y0, float x1, float y1) {
    b.polyline({{x0, y0, 0.0f}, {x1, y1, 0.0f}}, false);
}

// A door's swing in plan: the leaf opened square to the wall towards -y from the hinge
// at (hingeX, y), and the quarter arc its free edge sweeps; `direction` +1 for a hinge
// on the left (the arc ends on the right), -1 for a hinge on the right.
inline void planSwing(ModelBuilder& b, float hingeX, float y, float width, float direction) {
    planLine(b, hingeX, y, hingeX, y - width);
    const float start = direction > 0 ? 0.0f : kPi;
    const float end = direction > 0 ? -kPi / 2 : 1.5f * kPi;
    b.polyline(ModelBuilder::arc({hingeX, y, 0.0f}, width, start, end, 12), false);
}

} // namespace tools::shapes
