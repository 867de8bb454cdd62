// Plane and space geometry: the wall-outline union, room triangulation and the mesh
// collision test, at the sizes the editor meets.

#include <vector>

#include <benchmark/benchmark.h>

#include "Math/PolygonBooleans.h"
#include "Math/TriangleOverlap.h"
#include "Math/Triangulation.h"

namespace geometry_bench {

namespace {

using math::MultiPolygon;
using math::Ring2;
using math::Vector2;

Ring2<float> rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The first `count` walls of a square grid of rooms 4 m wide: 0.2 m thick, each running
// 0.1 m past the grid nodes so that neighbouring walls overlap at the corners, as wall
// outlines do.
std::vector<Ring2<float>> walls(int count) {
    std::vector<Ring2<float>> out;
    const float pitch = 4.0f, half = 0.1f;
    for (int row = 0; static_cast<int>(out.size()) < count; ++row) {
        for (int col = 0; col < 12 && static_cast<int>(out.size()) < count; ++col) {
            const float x = col * pitch, y = row * pitch;
            out.push_back(rect(x - half, y - half, x + pitch + half, y + half)); // along x
            if (static_cast<int>(out.size()) < count)
                out.push_back(rect(x - half, y - half, x + half, y + pitch + half)); // along y
        }
    }
    return out;
}

// Wall outlines are merged one wall at a time into the union so far.
void BM_UnionOfWalls(benchmark::State& state) {
    const std::vector<Ring2<float>> rings = walls(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MultiPolygon<> merged;
        for (const Ring2<float>& r : rings) {
            MultiPolygon<> next;
            math::union_(merged, r, next);
            merged.swap(next);
        }
        benchmark::DoNotOptimize(merged.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnionOfWalls)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// A 20 m × 10 m room with 20 square columns (holes, clockwise).
void BM_TriangulateRoomWith20Holes(benchmark::State& state) {
    math::Polygon<> room;
    room.outer = rect(0, 0, 20, 10);
    for (int i = 0; i < 20; ++i) {
        const float x = 1.5f + (i % 10) * 1.9f, y = 2.5f + (i / 10) * 4.0f;
        Ring2<float> hole = rect(x, y, x + 0.4f, y + 0.4f);
        room.inners.emplace_back(hole.rbegin(), hole.rend());
    }
    std::vector<math::Triangle2<float>> triangles;
    for (auto _ : state) {
        triangles.clear();
        math::triangulatePolygons(room, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_TriangulateRoomWith20Holes)->Unit(benchmark::kMicrosecond);

// The worst case of the collision check: two soups of 500 triangles whose boxes all
// overlap but which never touch, so every one of the 250,000 pairs runs the whole test.
// Soup a: fins in the planes x = xi (0 <= xi < 5), each the half y + z <= 10 of the square
// [0, 10]²; soup b: fins in the planes y = yj (5 <= yj < 10), each the half x + z >= 10.
// On the line x = xi, y = yj, a reaches z <= 10 - yj and b starts at z >= 10 - xi > 10 - yj.
void BM_MeshesIntersect500x500(benchmark::State& state) {
    std::vector<math::Vector3<float>> a, b;
    for (int i = 0; i < 500; ++i) {
        const float xi = i * 0.0098f, yj = 5.0f + i * 0.0098f;
        a.insert(a.end(), {{xi, 0, 0}, {xi, 10, 0}, {xi, 0, 10}});
        b.insert(b.end(), {{0, yj, 10}, {10, yj, 10}, {10, yj, 0}});
    }
    for (auto _ : state) benchmark::DoNotOptimize(math::meshesIntersect(a, b));
}
BENCHMARK(BM_MeshesIntersect500x500)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace geometry_bench
