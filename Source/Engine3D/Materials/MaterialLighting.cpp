// The material operations that read the renderable and the engine's lighting state: the
// choice of shadow lights per renderable and of the lighting program variant.
#include <algorithm>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgramManager.h"

namespace engine3D {

void Material::updateShaderProgram() {
    if (mState.shaderProgramAutoSelectionMask == 0 || mState.shaderProgramDirty == 0) return;
    ShaderProgram* program =
        ShaderProgramManager::getInstance().getLightingProgram(*this, mState.shaderProgramAutoSelectionMask);
    // The manager keeps its variants and their counts for the life of the process.
    replaceProgram(program, false);
    mState.shaderProgramDirty = 0;
    markDirty();
}

void Material::updateShadowLights(const Renderable& renderable) {
    const RenderEngine* engine = RenderEngine::getInstance();
    const bool shadows =
        engine != nullptr && (engine->getFeatureFlags() & RenderEngine::eFeatureShadows) != 0;
    int32_t found = 0;
    std::array<Light*, 2> chosen{};
    if (shadows) {
        const int32_t limit = std::min(LightRegistry::getInstance().getMaxShadowMaps(), 2);
        for (Light* light : renderable.getShadowLights()) {
            if (found >= limit) break;
            if (light->shadowMap != nullptr) chosen[static_cast<std::size_t>(found++)] = light;
        }
    }
    if (chosen != mState.shadowLights) {
        mState.shadowLights = chosen;
        markDirty();
    }
    if (found != mState.shadowMapCount) {
        mState.shadowMapCount = found;
        markProgramDirty();
    }
}

} // namespace engine3D
