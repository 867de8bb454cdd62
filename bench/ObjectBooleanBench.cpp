// The boolean volumes of catalogue models: what a model load pays for them and what the
// readers pay when an object moves. The volume is a pool hole ("b_piscine"): a disc of
// 64 outline points filled with concentric rings of triangles, 1k, 10k and 50k triangles
// (counter "triangles"), one sub-mesh uploaded on headless GL (Mesa).
// - AddMesh: the object boolean manager takes the mesh as the mesh manager hands it over:
//   the positions read back, the plane, box, plan outline, convexity, outline in space and
//   convex pieces derived;
// - PlacedReads: one stored volume placed under a transform that moves every iteration:
//   its plan outline (appendPolygons2D) and its plane (transformedPlane). The outline has
//   64 points whatever the triangle count, so these reads should stay flat.

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Scene/Boolean3D.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "EngineEnvironment.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"

namespace object_boolean_bench {

namespace {

constexpr int kOutline = 64;

// Rings of the disc for about 1k, 10k and 50k triangles: 64 + 128 (rings - 1) triangles.
constexpr int kRings[] = {8, 79, 391};

bench::EngineEnvironment& environment() {
    static bench::EngineEnvironment instance(64, 64);
    return instance;
}

// A disc of radius 2 m at z = 0, counter-clockwise from above.
std::unique_ptr<engine3D::Mesh> poolMesh(int rings) {
    std::vector<float> positions{0.0f, 0.0f, 0.0f};
    for (int r = 1; r <= rings; ++r) {
        const float radius = 2.0f * static_cast<float>(r) / static_cast<float>(rings);
        for (int k = 0; k < kOutline; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kOutline;
            positions.insert(positions.end(), {radius * std::cos(angle), radius * std::sin(angle), 0.0f});
        }
    }
    const auto at = [](int ring, int k) {
        return static_cast<uint16_t>(1 + (ring - 1) * kOutline + k % kOutline);
    };
    std::vector<uint16_t> indices;
    for (int k = 0; k < kOutline; ++k) indices.insert(indices.end(), {0, at(1, k), at(1, k + 1)});
    for (int r = 1; r < rings; ++r) {
        for (int k = 0; k < kOutline; ++k) {
            indices.insert(indices.end(), {at(r, k), at(r + 1, k), at(r + 1, k + 1)});
            indices.insert(indices.end(), {at(r, k), at(r + 1, k + 1), at(r, k + 1)});
        }
    }
    auto mesh = std::make_unique<engine3D::Mesh>("b_piscine");
    mesh->addSubMesh(std::make_unique<engine3D::SubMesh>(
        mesh.get(), "bassin", engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D),
        GL_TRIANGLES, positions.size() / 3, positions.data(), indices.size(), indices.data(), nullptr));
    return mesh;
}

void AddMesh(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::unique_ptr<engine3D::Mesh> mesh = poolMesh(static_cast<int>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        core::ObjectBooleanManager manager;
        manager.addMesh(environment().engine->getMeshManager(), "Database/Models/pool.mod", *mesh);
        const std::vector<core::Boolean3D>& volumes = manager.booleansForModel("Database/Models/pool.mod");
        triangles = volumes.front().triangles().size() / 3;
        benchmark::DoNotOptimize(volumes.front().convexRings3D().data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void PlacedReads(benchmark::State& state) {
    if (!environment().context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::unique_ptr<engine3D::Mesh> mesh = poolMesh(static_cast<int>(state.range(0)));
    core::ObjectBooleanManager manager;
    manager.addMesh(environment().engine->getMeshManager(), "Database/Models/pool.mod", *mesh);
    const core::Boolean3D& volume = manager.booleansForModel("Database/Models/pool.mod").front();
    std::vector<math::Polygon<>> outline;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        const math::Transform3<float> placed{{angle, 2.0f * angle, 0.5f},
                                             math::Quaternion<float>::fromAxisAngle({0, 0, 1}, angle),
                                             {1.0f, 1.5f, 1.0f}};
        outline.clear();
        volume.appendPolygons2D(placed, {}, outline);
        const math::Plane<float> plane = volume.transformedPlane(placed);
        benchmark::DoNotOptimize(outline.data());
        benchmark::DoNotOptimize(plane);
    }
    state.counters["triangles"] = static_cast<double>(volume.triangles().size() / 3);
    state.counters["outlinePoints"] = static_cast<double>(outline.front().outer.size());
}

} // namespace

BENCHMARK(AddMesh)->Arg(kRings[0])->Arg(kRings[1])->Arg(kRings[2])->Unit(benchmark::kMicrosecond);
BENCHMARK(PlacedReads)->Arg(kRings[0])->Arg(kRings[1])->Arg(kRings[2])->Unit(benchmark::kNanosecond);

} // namespace object_boolean_bench
