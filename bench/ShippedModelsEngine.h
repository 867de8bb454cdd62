#pragma once
// The engine environment of the entity benchmarks that load the shipped models: one small
// headless context per process whose resource locator reads models, meshes and materials
// through the engine's loader. `environment.context` is null without GL.

#include "Engine3D/Materials/EngineResourceLoader.h"
#include "EngineEnvironment.h"

namespace bench {

struct ShippedModelsEngine {
    ShippedModelsEngine() : environment(64, 64) {
        if (environment.context) environment.locator->setResourceLoader(&loader);
    }
    EngineEnvironment environment;
    engine3D::EngineResourceLoader loader;

    // Made at the first call.
    static ShippedModelsEngine& get() {
        static ShippedModelsEngine made;
        return made;
    }
};

} // namespace bench
