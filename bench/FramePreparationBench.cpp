// The architecture scene's frame preparation (material refresh, culling, sorting, batching,
// shadow casters, batch uploads) for scenes of 500, 2,000 and 8,000 renderables, with the
// sun casting shadows into one shadow map. Headless GL on Mesa.
//
// Counters per benchmark:
// - allocations: operator new calls per steady frame (after warm-up frames). The scenes
//   without dimensions must show 0: queues, reused batches of layers 4 and 7 and the sun's
//   caster batch keep their memory. The dimension layer 8 is rebuilt every frame by design,
//   so its scenes are measured apart and their count is what layer 8 costs.
// - pool_growths: how many of the scene's queues and pools changed their block during the
//   measured frames (they grow with malloc, which the operator new count does not see).
// - batches: batch renderables of layers 4, 7 and 8 after the last frame.

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "EngineEnvironment.h"

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/SceneHostFakes.h"
#include "GeneratedHouse.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace frame_preparation_bench {

namespace {

using engine3D::ArchitectureScene;
using engine3D::Material;
using engine3D::Renderable;
using engine3D::RenderEngine;
using Vec3 = math::Vector3<float>;

using Environment = bench::EngineEnvironment;

Environment& environment() {
    static Environment* made = [] {
        auto* env = new Environment(64, 64);
        if (env->context) env->enableSunShadows();
        return env;
    }();
    return *made;
}

// What a scene holds, as shares of its renderables. Boxes are spread over a block of
// 100 × 100 × 100 m in front of the camera and around it, so that about half are culled.
struct Mix {
    bool dimensions; // 5 % of the renderables in layer 8 (else they go to layer 4)
};

// The box triangles of a 1 m cube at `c`: 36 vertices.
std::vector<Vec3> boxAt(const Vec3& c) {
    const Vec3 lo = c - Vec3{0.5f, 0.5f, 0.5f};
    const Vec3 hi = c + Vec3{0.5f, 0.5f, 0.5f};
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    std::vector<Vec3> out;
    for (const auto& f : faces)
        for (int i : {0, 1, 2, 2, 3, 0}) out.push_back(p[f[i]]);
    return out;
}

// An architecture scene filled with `count` renderables:
// 45 % layer 4 (walls and floors: 16 materials, the sun's shadow light, casters),
// 30 % layer 5 (furniture: 2 in 3 opaque casters, 1 in 3 blended), 5 % each of layers 2,
// 3, 6 and 7, and 5 % layer 8 with dimensions (else layer 4 again).
class BenchScene {
public:
    BenchScene(int count, Mix mix) {
        scene = std::make_unique<ArchitectureScene>();
        assigner = std::make_unique<engine3D::testing::FakeShadowMapAssigner>(scene->getSunLight());
        scene->setCamera(&camera);
        engine3D::Light* sun = scene->getSunLight();
        sun->setCastShadows(true);
        sun->shadowBounds = {{-50, -50, -100}, {50, 50, 0}};

        for (int i = 0; i < 16; ++i) {
            auto material = std::make_shared<Material>();
            material->setDiffuseColor(Vec3{static_cast<float>(i) / 16.0f, 0.5f, 0.5f});
            opaque.push_back(material);
            auto glass = std::make_shared<Material>();
            glass->setDiffuseColor(math::Vector4<float>{0.5f, 0.5f, static_cast<float>(i) / 16.0f, 0.5f});
            transparent.push_back(glass);
        }
        std::minstd_rand random(7);
        std::uniform_real_distribution<float> across(-50.0f, 50.0f);
        std::uniform_real_distribution<float> ahead(-100.0f, 10.0f);
        for (int i = 0; i < count; ++i) {
            const int slot = i % 20; // 20 slots of 5 %
            int layer = ArchitectureScene::eLayerBatchableElements;
            bool blended = false;
            if (slot >= 9 && slot < 15) {
                layer = ArchitectureScene::eLayerElements;
                blended = slot % 3 == 0;
            } else if (slot == 15) {
                layer = ArchitectureScene::eLayerBackground;
            } else if (slot == 16) {
                layer = ArchitectureScene::eLayerPlan;
            } else if (slot == 17) {
                layer = ArchitectureScene::eLayerOverlay3D;
            } else if (slot == 18) {
                layer = ArchitectureScene::eLayerCotationsFrames;
            } else if (slot == 19 && mix.dimensions) {
                layer = ArchitectureScene::eLayerCotations;
            }
            const std::size_t m = static_cast<std::size_t>(i / 20) % 16;
            auto renderable = std::make_unique<Renderable>();
            engine3D::DynamicStorage* storage = renderable->createDynamicStorage();
            storage->reset(GL_TRIANGLES, 36, true, false, false);
            storage->appendVertices(boxAt({across(random), across(random), ahead(random)}));
            renderable->setVertexData(storage->createVertexData(false, true, true).release(), true);
            renderable->setMaterial(blended ? transparent[m] : opaque[m]);
            if (layer == ArchitectureScene::eLayerBatchableElements ||
                layer == ArchitectureScene::eLayerElements)
                renderable->addShadowLight(sun);
            renderable->sortOrder = static_cast<std::uint32_t>(i % 3);
            renderable->setRenderLayers(static_cast<std::uint16_t>(1u << layer));
            renderable->setScene(scene.get());
            items.push_back(std::move(renderable));
        }
    }
    ~BenchScene() {
        items.clear();
        assigner.reset();
        scene.reset();
    }

    // The blocks of every queue and pool, to see whether any grew.
    std::vector<const void*> blocks() const {
        std::vector<const void*> out;
        for (int layer = 0; layer < ArchitectureScene::kLayerCount; ++layer) {
            out.push_back(scene->getRenderQueue(layer).begin());
            out.push_back(scene->getVisibleQueue(layer).begin());
            if (layer != ArchitectureScene::eLayerCotations) { // rebuilt by design
                out.push_back(scene->getBatchStorages(layer).begin());
                out.push_back(scene->getBatchRenderables(layer).begin());
            }
        }
        const engine3D::Light* sun = scene->getSunLight();
        for (const void* block : {static_cast<const void*>(sun->visibleRenderables.begin()),
                                  static_cast<const void*>(sun->casterBatches.begin()),
                                  static_cast<const void*>(sun->casterRenderables.begin()),
                                  static_cast<const void*>(sun->linkedRenderables.begin())})
            out.push_back(block);
        return out;
    }

    std::uint64_t batches() const {
        return scene->getBatchRenderables(4).count() + scene->getBatchRenderables(7).count() +
               scene->getBatchRenderables(8).count();
    }

    engine3D::Camera camera; // at the origin, looking down −z
    std::unique_ptr<ArchitectureScene> scene;
    std::unique_ptr<engine3D::testing::FakeShadowMapAssigner> assigner;
    std::vector<std::shared_ptr<Material>> opaque;
    std::vector<std::shared_ptr<Material>> transparent;
    std::vector<std::unique_ptr<Renderable>> items;
};

void measure(benchmark::State& state, Mix mix) {
    Environment& env = environment();
    if (!env.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    BenchScene bench(static_cast<int>(state.range(0)), mix);
    for (int i = 0; i < 3; ++i) bench.scene->prepareFrame(); // warm: pools and queues at size
    const std::vector<const void*> before = bench.blocks();
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) bench.scene->prepareFrame();
    const std::size_t allocations = bench::allocationCount() - allocationsBefore;
    const std::vector<const void*> after = bench.blocks();
    int growths = 0;
    for (std::size_t i = 0; i < before.size(); ++i) growths += before[i] != after[i] ? 1 : 0;

    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["pool_growths"] = growths;
    state.counters["batches"] = static_cast<double>(bench.batches());
    state.counters["caster_vertices"] =
        static_cast<double>(bench.scene->getSunLight()->casterBatches.empty()
                                ? 0
                                : bench.scene->getSunLight()->casterBatches[0]->vertexCount());
}

// Layers 0 to 7 with shadows: the steady frame allocates nothing.
void BM_FramePreparation(benchmark::State& state) {
    measure(state, Mix{false});
}
BENCHMARK(BM_FramePreparation)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same with 5 % of the renderables as dimensions (layer 8), whose batches are made
// anew every frame: the allocations counted are layer 8's.
void BM_FramePreparationWithDimensions(benchmark::State& state) {
    measure(state, Mix{true});
}
BENCHMARK(BM_FramePreparationWithDimensions)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The generated house (two storeys, four bedrooms, shadows), seen from a corner outside
// at eye height above the ground: what a user orbiting a typical project prepares per frame.
void BM_FramePreparationGeneratedHouse(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    engine3D::Camera camera;
    engine3D::SceneNode cameraNode;
    cameraNode.attachMovableObject(&camera);
    auto scene = std::make_unique<ArchitectureScene>();
    auto assigner = std::make_unique<engine3D::testing::FakeShadowMapAssigner>(scene->getSunLight());
    scene->setCamera(&camera);
    {
        bench::GeneratedHouse::Options options;
        options.withGL = true;
        options.sunLight = scene->getSunLight();
        bench::GeneratedHouse house(*scene, options);
        const math::AABB3<float>& box = house.bounds();
        const Vec3 centre = (box.min + box.max) * 0.5f;
        math::Transform3<float> eye = cameraNode.transform.get();
        eye.position = Vec3{box.max.x + 8.0f, box.min.y - 10.0f, 6.0f};
        cameraNode.transform.set(eye);
        engine3D::lookAlong(cameraNode, (centre - eye.position).normalized(), Vec3{0.0f, 0.0f, 1.0f});

        for (int i = 0; i < 3; ++i) scene->prepareFrame();
        const std::size_t allocationsBefore = bench::allocationCount();
        for (auto _ : state) scene->prepareFrame();
        const std::size_t allocations = bench::allocationCount() - allocationsBefore;
        state.counters["allocations"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        state.counters["renderables"] = house.counts().renderables;
        state.counters["batches"] = static_cast<double>(scene->getBatchRenderables(4).count());
    }
    cameraNode.detachMovableObject(&camera);
    assigner.reset();
    scene.reset();
}
BENCHMARK(BM_FramePreparationGeneratedHouse)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace frame_preparation_bench
