#pragma once
// Small builders and measures shared by the plane-geometry tests.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Ring2.h"
#include "Math/Triangle2.h"

namespace math::testing {

// Counter-clockwise axis-aligned rectangle from (x0, y0) to (x1, y1).
inline Ring2<float> rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline Ring2<float> reversed(Ring2<float> r) {
    std::reverse(r.begin(), r.end());
    return r;
}

inline Polygon<> polygon(Ring2<float> outer, std::vector<Ring2<float>> holes = {}) {
    Polygon<> p;
    p.outer = std::move(outer);
    p.inners = std::move(holes);
    return p;
}

// Area of a polygon with holes, whatever the orientation of its rings.
inline double area(const Polygon<>& p) {
    double a = std::fabs(p.outer.signedArea());
    for (const Ring2<float>& h : p.inners) a -= std::fabs(h.signedArea());
    return a;
}

inline double area(const MultiPolygon<>& m) {
    double a = 0;
    for (const Polygon<>& p : m) a += area(p);
    return a;
}

inline double area(const std::vector<Triangle2<float>>& triangles) {
    double a = 0;
    for (const Triangle2<float>& t : triangles) a += std::fabs(t.signedArea());
    return a;
}

// A random simple, counter-clockwise polygon of `points` (at least 5) vertices: one point
// in each of `points` equal angular sectors around the centre, at a random angle inside
// the sector and a random radius. Consecutive points are less than half a turn apart, so
// the ring is star-shaped around the centre and never crosses itself.
inline Ring2<float> randomStarRing(std::mt19937& rng, float cx, float cy, int points) {
    std::uniform_real_distribution<float> jitter(0.0f, 0.8f);
    std::uniform_real_distribution<float> radius(0.5f, 3.0f);
    Ring2<float> ring;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + jitter(rng)) / static_cast<float>(points);
        const float r = radius(rng);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// Crossing-number point-in-ring test.
inline bool inside(const Ring2<float>& ring, const Vector2<float>& p) {
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vector2<float>& a = ring[i];
        const Vector2<float>& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

} // namespace math::testing
