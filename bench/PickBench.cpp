// Picking latency in the architecture scene with 50 and 500 pickable renderables near the
// touch point: boxes of 12 triangles, each its own owner, scattered in depth so that every
// one of them reaches into the pick window (6 mm around the touch point on a 326 dpi screen
// at scale 2, 308 pixels wide) and they hide one another in part. A ground plane and a
// plan layer add the usual layers. Headless GL on Mesa (the scene needs a context to exist;
// picking itself reads the CPU copies of the geometry).
//
// Counters per benchmark: results (owners reported by one pick) and reported_hits (the hits
// those results hold; each renderable is its own owner, so one each).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "EngineEnvironment.h"
#include "Math/Units.h"

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"
#include "Engine3D/Tests/SceneHostFakes.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace pick_bench {

namespace {

using engine3D::ArchitectureScene;
using engine3D::Renderable;
using engine3D::WeightedPickResult;
using Vec3 = math::Vector3<float>;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

class PhoneScreen : public engine3D::ScreenMetrics {
public:
    double getDpi() const override { return 326; }
    double getScreenScale() const override { return 2; }
    std::int32_t getDeviceType() const override { return kDevicePhone; }
};

using Environment = bench::EngineEnvironment;

Environment& environment() {
    static Environment* made = [] {
        auto* env = new Environment(64, 64);

        return env;
    }();
    return *made;
}

// The 12 triangles of an axis-aligned box, outward faces counter-clockwise.
std::vector<Vec3> boxTriangles(const Vec3& lo, const Vec3& hi) {
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    std::vector<Vec3> out;
    for (const auto& f : faces)
        for (int i : {0, 1, 2, 2, 3, 0}) out.push_back(p[f[i]]);
    return out;
}

// A camera at the origin looking down −z (70 degrees vertical, 1280 × 800); `count` boxes
// between 3 and 30 m away whose centres lie within the pick window's cone, sized with their
// distance; a ground sheet (layer 1) and a plan sheet (layer 3) under them all.
class PickScene {
public:
    explicit PickScene(int count) {
        scene = std::make_unique<ArchitectureScene>();
        camera.setAspect(static_cast<float>(kWidth) / kHeight);
        scene->setCamera(&camera);
        scene->setScreenMetrics(&screen);
        material = std::make_shared<engine3D::Material>();

        // The pick window's half width at distance d: 154 px of the 800 px high view.
        const float windowSlope = 154.0f / 400.0f * std::tan(math::degreesToRadians(70.0f) / 2);
        std::minstd_rand random(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            const float d = 3 + 27 * unit(random);
            const float reach = windowSlope * d;
            const Vec3 centre{(2 * unit(random) - 1) * reach, (2 * unit(random) - 1) * reach, -d};
            const float half = (0.05f + 0.25f * unit(random)) * reach;
            add(boxTriangles(centre - Vec3{half, half, half}, centre + Vec3{half, half, half}),
                i % 2 == 0 ? ArchitectureScene::eLayerBatchableElements : ArchitectureScene::eLayerElements);
        }
        add({{-100, -5, 0}, {100, -5, 0}, {100, -5, -100}, {-100, -5, 0}, {100, -5, -100}, {-100, -5, -100}},
            ArchitectureScene::eLayerGround);
        add({{-100, -4.9f, 0},
             {100, -4.9f, 0},
             {100, -4.9f, -100},
             {-100, -4.9f, 0},
             {100, -4.9f, -100},
             {-100, -4.9f, -100}},
            ArchitectureScene::eLayerPlan);
    }
    ~PickScene() {
        items.clear();
        scene.reset();
    }

    void pick(std::vector<std::unique_ptr<WeightedPickResult>>& results) {
        scene->pickRenderables(kWidth / 2, kHeight / 2, {0, 0, kWidth, kHeight}, {}, {}, ownerOf, results);
    }

private:
    void add(const std::vector<Vec3>& triangles, int layer) {
        auto renderable = std::make_unique<Renderable>();
        auto vertexData = std::make_unique<engine3D::VertexData>(
            engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D), GL_TRIANGLES, GL_STATIC_DRAW,
            engine3D::VertexDataOptions{});
        std::vector<std::uint16_t> indices(triangles.size());
        std::iota(indices.begin(), indices.end(), std::uint16_t{0});
        vertexData->setData(triangles.size(), triangles.data(), indices.size(), indices.data());
        renderable->setVertexData(vertexData.release(), true);
        renderable->setMaterial(material);
        renderable->setPickable(true);
        renderable->setRenderLayers(static_cast<std::uint16_t>(1u << layer));
        renderable->setScene(scene.get());
        items.push_back(std::move(renderable));
    }

    // Every renderable is its own owner: the most results a pick can weigh.
    const std::function<void*(Renderable*)> ownerOf = [](Renderable* r) { return static_cast<void*>(r); };
    engine3D::Camera camera;
    PhoneScreen screen;
    std::shared_ptr<engine3D::Material> material;
    std::unique_ptr<ArchitectureScene> scene;
    std::vector<std::unique_ptr<Renderable>> items;
};

void BM_PickRenderables(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    PickScene bench(static_cast<int>(state.range(0)));
    std::size_t hits = 0, reported = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<WeightedPickResult>> results;
        bench.pick(results);
        reported = results.size();
        hits = 0;
        for (const auto& r : results) hits += r->hits.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = static_cast<double>(reported);
    state.counters["reported_hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PickRenderables)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace pick_bench
