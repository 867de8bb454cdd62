// Building the generated house (walls cut and capped, rooms, roof, furniture, ground) into
// a scene that only files the renderables by layer, without GL. Before timing, the counts
// the house reports are checked against those its header states, and the layers against
// what each kind of renderable must be in.

#include <array>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/Scene.h"
#include "GeneratedHouse.h"

namespace generated_house_bench {

namespace {

using bench::GeneratedHouse;

// Counts the renderables of each of the architecture scene's ten layers.
class LayerCountingScene : public engine3D::Scene {
public:
    void setCamera(engine3D::Camera*) override {}
    void render(const math::Rect<int>&) override {}
    void setLightScatteringEnabled(bool) override {}
    void setSSAOEnabled(bool) override {}
    void setMSAASamples(int) override {}
    int getLayerCount() override { return 10; }
    void addRenderable(engine3D::Renderable*, std::uint16_t mask) override {
        for (int layer = 0; layer < 10; ++layer)
            if (mask & getLayerMask(layer)) ++counts[static_cast<std::size_t>(layer)];
    }
    void removeRenderable(engine3D::Renderable*, std::uint16_t mask) override {
        for (int layer = 0; layer < 10; ++layer)
            if (mask & getLayerMask(layer)) --counts[static_cast<std::size_t>(layer)];
    }

    std::array<int, 10> counts{};
};

// Empty when the house is as its header says; otherwise what differs.
std::string checkHouse(const GeneratedHouse& house, const LayerCountingScene& scene) {
    const GeneratedHouse::Counts& c = house.counts();
    const struct {
        const char* what;
        int actual, expected;
    } checks[] = {
        {"wall pieces", c.wallPieces, GeneratedHouse::kWallPieces},
        {"doors", c.doors, GeneratedHouse::kDoors},
        {"windows", c.windows, GeneratedHouse::kWindows},
        {"window panes", c.windowPanes, GeneratedHouse::kWindowPanes},
        {"rooms", c.rooms, GeneratedHouse::kRooms},
        {"floors and ceilings", c.floorsAndCeilings, GeneratedHouse::kFloorsAndCeilings},
        {"roof pieces", c.roofPieces, GeneratedHouse::kRoofPieces},
        {"furniture", c.furniture, GeneratedHouse::kFurniture},
        {"batchable furniture", c.batchableFurniture, GeneratedHouse::kBatchableFurniture},
        {"ground", c.groundPieces, GeneratedHouse::kGroundPieces},
        {"renderables", c.renderables, GeneratedHouse::kRenderables},
        {"ground layer", scene.counts[1], GeneratedHouse::kGroundPieces},
        {"batchable layer", scene.counts[4],
         GeneratedHouse::kWallPieces + GeneratedHouse::kFloorsAndCeilings + GeneratedHouse::kRoofPieces +
             GeneratedHouse::kBatchableFurniture},
        {"elements layer", scene.counts[5],
         GeneratedHouse::kWindowPanes + GeneratedHouse::kFurniture - GeneratedHouse::kBatchableFurniture},
    };
    std::string differences;
    for (const auto& check : checks)
        if (check.actual != check.expected)
            differences += std::string(check.what) + " " + std::to_string(check.actual) + " (header " +
                           std::to_string(check.expected) + "); ";
    // The batchable layer holds only opaque renderables that can be batched, the elements
    // layer only meshes (nothing there is batched).
    int wrong = 0;
    for (const engine3D::Renderable* r : house.renderables()) {
        const bool batchable = (r->getRenderLayers() & GeneratedHouse::kLayerBatchable) != 0;
        const bool hasVertices = r->getDynamicStorage() && r->getDynamicStorage()->vertexCount() > 0;
        if (batchable && (!hasVertices || r->getMaterial()->isTransparent())) ++wrong;
        if (!batchable && r->hasDynamicStorage()) ++wrong;
    }
    if (wrong != 0) differences += std::to_string(wrong) + " renderables in the wrong layer; ";
    return differences;
}

void BM_BuildGeneratedHouse(benchmark::State& state) {
    LayerCountingScene scene;
    {
        const GeneratedHouse house(scene, {});
        const std::string differences = checkHouse(house, scene);
        if (!differences.empty()) {
            state.SkipWithError(differences.c_str());
            return;
        }
        state.counters["renderables"] = house.counts().renderables;
        state.counters["vertices"] = static_cast<double>(house.counts().vertices);
    }
    for (auto _ : state) {
        GeneratedHouse house(scene, {});
        benchmark::DoNotOptimize(house.counts().vertices);
    }
}
BENCHMARK(BM_BuildGeneratedHouse)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace generated_house_bench
