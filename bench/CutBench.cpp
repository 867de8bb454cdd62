// Geometry building in the engine: a wall of 2,000 triangles cut by 1, 10 or 50 openings
// with its cut faces capped, and triangles appended to a storage one at a time with exact
// and with geometric growth of its vertex array.

#include <array>
#include <vector>

#include <benchmark/benchmark.h>

#include "Engine3D/Geometry/CutCaps.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"

namespace cut_bench {

namespace {

using engine3D::DynamicStorage;
using Vec3 = math::Vector3<float>;

constexpr float kLength = 20.0f, kThickness = 0.2f, kHeight = 2.5f;

math::ConvexVolume box(const Vec3& lo, const Vec3& hi) {
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

void quad(std::vector<Vec3>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    out.insert(out.end(), {a, b, c, c, d, a});
}

// A closed wall 20 m × 0.2 m × 2.5 m: front and back faces as grids of 83 × 6 quads, the
// top, bottom and ends as one quad each, 2,000 triangles in all, facing outwards.
void buildWall(DynamicStorage& wall) {
    constexpr int columns = 83, rows = 6;
    std::vector<Vec3> t;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const float x0 = kLength * static_cast<float>(i) / columns,
                        x1 = kLength * static_cast<float>(i + 1) / columns;
            const float z0 = kHeight * static_cast<float>(j) / rows,
                        z1 = kHeight * static_cast<float>(j + 1) / rows;
            quad(t, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}); // front, -y
            quad(t, {x0, kThickness, z0}, {x0, kThickness, z1}, {x1, kThickness, z1},
                 {x1, kThickness, z0}); // back
        }
    }
    const float l = kLength, w = kThickness, h = kHeight;
    quad(t, {0, 0, h}, {l, 0, h}, {l, w, h}, {0, w, h}); // top
    quad(t, {0, 0, 0}, {0, w, 0}, {l, w, 0}, {l, 0, 0}); // bottom
    quad(t, {0, 0, 0}, {0, 0, h}, {0, w, h}, {0, w, 0}); // x = 0
    quad(t, {l, 0, 0}, {l, w, 0}, {l, w, h}, {l, 0, h}); // x = 20
    wall.reset(GL_TRIANGLES, 0, true, true, false);
    wall.appendVertices(t);
}

// `count` openings 0.2 m wide spread evenly along the wall: doors reach below its base,
// windows run from 0.9 m to 2.1 m.
std::vector<math::ConvexVolume> openings(int count, bool doors) {
    std::vector<math::ConvexVolume> out;
    const float pitch = kLength / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        const float centre = pitch * (static_cast<float>(k) + 0.5f);
        out.push_back(box({centre - 0.1f, -1, doors ? -1.0f : 0.9f},
                          {centre + 0.1f, kThickness + 1, doors ? 2.0f : 2.1f}));
    }
    return out;
}

void cutAndCap(benchmark::State& state, bool doors) {
    DynamicStorage wall;
    buildWall(wall);
    const std::vector<math::ConvexVolume> cutting = openings(static_cast<int>(state.range(0)), doors);
    std::size_t triangles = 0;
    for (auto _ : state) {
        DynamicStorage target;
        math::CutSegmentLists lists;
        engine3D::subtractVolumes(wall, cutting, {}, target, &lists);
        engine3D::CutPlaneSegments planes;
        engine3D::groupSegmentsByPlane(cutting, {}, lists, planes);
        std::vector<Vec3> caps;
        if (doors)
            engine3D::buildCapsByChaining(planes, caps);
        else
            engine3D::buildCapsAlongEdges(planes, caps);
        target.appendVertices(caps);
        triangles = target.vertexCount() / 3;
        benchmark::DoNotOptimize(target.vertexBytes());
    }
    state.counters["triangles_in"] = static_cast<double>(wall.vertexCount() / 3);
    state.counters["triangles_out"] = static_cast<double>(triangles);
}

// The wall entity's case: doors, capped by chaining through the lintel.
void BM_CutWallWithDoors(benchmark::State& state) {
    cutAndCap(state, true);
}
BENCHMARK(BM_CutWallWithDoors)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// Windows inside the faces, capped along the reveal edges.
void BM_CutWallWithWindows(benchmark::State& state) {
    cutAndCap(state, false);
}
BENCHMARK(BM_CutWallWithWindows)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// 10,000 triangles (with normals and texture coordinates) appended one at a time to one
// storage; the argument picks the growth of its vertex array: 0 geometric, 1 exact (a new
// block and a copy of everything held for every triangle).
void BM_AppendTrianglesOneAtATime(benchmark::State& state) {
    const DynamicStorage::Growth growth =
        state.range(0) == 0 ? DynamicStorage::Growth::eGeometric : DynamicStorage::Growth::eExact;
    const std::vector<Vec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (auto _ : state) {
        DynamicStorage s;
        s.setGrowth(growth);
        s.reset(GL_TRIANGLES, 0, true, true, false);
        for (int t = 0; t < 10000; ++t) s.appendVertices(triangle);
        benchmark::DoNotOptimize(s.vertexBytes());
    }
    state.SetLabel(growth == DynamicStorage::Growth::eGeometric ? "geometric" : "exact");
}
BENCHMARK(BM_AppendTrianglesOneAtATime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace cut_bench
