// Lighting program variants: the first use of a table of eleven variants (each compiled,
// linked and written to the shader cache, whose whole file is rewritten after every link),
// then a warm look-up of a variant already built. Headless GL on Mesa.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "EngineEnvironment.h"

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/ShaderCache.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace lighting_bench {

namespace {

using engine3D::Material;
using engine3D::RenderEngine;

constexpr int32_t kAllFeatures = RenderEngine::eFeatureShadows | RenderEngine::eFeatureNormalMaps |
                                 RenderEngine::eFeatureCelShading | RenderEngine::eFeatureLights;

using Environment = bench::EngineEnvironment;

Environment& environment() {
    static Environment* made = [] {
        auto* env = new Environment(64, 64);

        return env;
    }();
    return *made;
}

struct Variant {
    int textures;
    int32_t features;
    int32_t shadowMaps;
    int32_t pointLights;
    bool overlay;
    bool allOrNothing;
    bool sunLight;
};

// The variants the tests link: textures none / diffuse / diffuse and normal map, 0 to 2
// shadow maps, 0 and 4 point lights, overlay, all-or-nothing, cel shading, sun light.
const std::vector<Variant> kVariants = {
    {0, 0, 0, 0, false, false, false},
    {1, kAllFeatures, 0, 0, false, false, false},
    {2, kAllFeatures, 0, 0, false, false, false},
    {1, kAllFeatures, 1, 0, false, false, false},
    {1, kAllFeatures, 2, 0, false, false, false},
    {0, kAllFeatures, 0, 4, false, false, false},
    {0, kAllFeatures, 0, 0, true, false, false},
    {1, kAllFeatures, 0, 0, false, true, false},
    {0, RenderEngine::eFeatureCelShading, 0, 0, false, false, false},
    {0, kAllFeatures, 1, 0, false, false, true},
    {2, kAllFeatures, 2, 4, true, true, true},
};

// A material in the state of the variant; its textures are stand-ins of the texture key
// (the diffuse texture and normal map bits), made without pictures.
std::shared_ptr<Material> materialFor(const Variant& v, const std::shared_ptr<engine3D::Texture>& texture) {
    auto material = std::make_shared<Material>();
    material->setShaderProgram("auto 3D");
    if (v.textures > 0) material->setTexture(0, texture);
    if (v.textures > 1) material->setTexture(1, texture);
    material->setShadowMapCount(v.shadowMaps);
    material->setPointLightCount(v.pointLights);
    if (v.overlay) material->setOverlayColor({1, 0, 0});
    if (v.allOrNothing) material->setTransparencyType(Material::eTransparencyAllOrNothing);
    material->setSunLightEnabled(v.sunLight ? 1 : 0);
    return material;
}

void BM_LightingVariantsFirstUse(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    auto texture = std::make_shared<engine3D::Texture>();
    int linked = 0;
    for (auto _ : state) {
        for (const Variant& v : kVariants) {
            env.engine->setFeatureFlags(v.features);
            std::shared_ptr<Material> material = materialFor(v, texture);
            material->updateShaderProgram();
            linked += material->getShaderProgram()->isLinked() ? 1 : 0;
        }
    }
    state.counters["variants"] = static_cast<double>(kVariants.size());
    state.counters["linked"] = linked;
    state.counters["cache_entries"] = engine3D::ShaderCache::getInstance().getEntryCount();
}
// Each variant is built once per process: one iteration measures the first use.
BENCHMARK(BM_LightingVariantsFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LightingVariantWarm(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    auto texture = std::make_shared<engine3D::Texture>();
    const Variant& v = kVariants.back();
    env.engine->setFeatureFlags(v.features);
    std::shared_ptr<Material> material = materialFor(v, texture);
    engine3D::ShaderProgramManager& manager = engine3D::ShaderProgramManager::getInstance();
    manager.getLightingProgram(*material, Material::kAuto3DMask);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.getLightingProgram(*material, Material::kAuto3DMask));
}
BENCHMARK(BM_LightingVariantWarm)->Unit(benchmark::kNanosecond);

} // namespace

} // namespace lighting_bench
