#pragma once
// What the storey index tests share: a random plan on a half-metre grid, where touching
// boxes, points on borders and exact distances happen often, and the box helpers their
// brute-force oracles apply.

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"

namespace storey_index_test {

template <typename T> std::vector<T*> sorted(std::vector<T*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

inline math::AABB2<float> boundsOf(const math::Ring2<float>& ring) {
    math::AABB2<float> box;
    for (const auto& p : ring) box.extend(p);
    return box;
}

inline bool boxesMeet(const math::AABB2<float>& a, const math::AABB2<float>& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Point in a counter-clockwise convex ring, edges included.
inline bool inConvexRing(const math::Ring2<float>& ring, const math::Vector2<float>& p) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        if ((b - a).cross(p - a) < 0.0f) return false;
    }
    return true;
}

// A plan on a 0.5 grid so that touching boxes, points on borders and exact distances
// happen often.
struct StoreyIndexRandomPlan {
    explicit StoreyIndexRandomPlan(model_test::Building& building, unsigned seed)
        : plan(building.storey()), random(seed) {
        for (int l = 0; l < 12; ++l) {
            arch::NodeList* list = plan.list(grid(0, 4) * 1.0f);
            plan.height = grid(1, 6);
            plan.thickness = grid(0, 1) * 0.5f;
            const int count = 1 + int(pick(3));
            for (int i = 0; i < count; ++i) plan.node(list, {grid(-10, 10), grid(-10, 10)});
            lists.push_back(list);
        }
        for (const auto& [id, point] : building.storey().controlPoints()) points.push_back(point);
        for (int o = 0; o < 15; ++o) {
            auto* object = new model_test::FakeObject(&building.storey(), building.architecture.newId());
            const float x = grid(-10, 10), y = grid(-10, 10), z = grid(0, 6);
            object->setBox({{x, y, z}, {x + grid(0, 4), y + grid(0, 4), z + grid(0, 4)}});
            objects.push_back(object);
        }
        // One object without a box is never indexed.
        objects.push_back(new model_test::FakeObject(&building.storey(), building.architecture.newId()));
    }
    float grid(int lo, int hi) {
        return float(std::uniform_int_distribution<int>(2 * lo, 2 * hi)(random)) * 0.5f;
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }
    math::AABB2<float> box() {
        const float x = grid(-10, 10), y = grid(-10, 10);
        return {{x, y}, {x + grid(0, 5), y + grid(0, 5)}};
    }
    // Never flat, so that its inside is an area.
    math::Ring2<float> square() {
        const float x = grid(-10, 10), y = grid(-10, 10);
        const math::AABB2<float> b{{x, y}, {x + grid(1, 5), y + grid(1, 5)}};
        return {{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}};
    }
    std::vector<arch::Node*> nodes() {
        std::vector<arch::Node*> all;
        for (arch::NodeList* list : lists) list->appendNodes(all);
        return all;
    }

    model_test::PlanBuilder plan;
    std::mt19937 random;
    std::vector<arch::NodeList*> lists;
    std::vector<arch::ControlPoint*> points;
    std::vector<model_test::FakeObject*> objects;
};

} // namespace storey_index_test
