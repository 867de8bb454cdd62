#include "Engine3D/Render/RenderEngine.h"

#include <algorithm>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace engine3D {

namespace {

RenderEngine* gInstance = nullptr;
// Shared by every user, never released.
ShaderProgram* gColorProgram = nullptr;
ShaderProgram* gTranslucentShadowProgram = nullptr;

} // namespace

RenderEngine::RenderEngine() : mMeshManager(std::make_unique<MeshManager>()) {
    gInstance = this;
}

RenderEngine::~RenderEngine() {
    if (gInstance == this) gInstance = nullptr;
}

RenderEngine* RenderEngine::getInstance() {
    return gInstance;
}

ShaderProgram* RenderEngine::getColorProgram() {
    return gColorProgram;
}

ShaderProgram* RenderEngine::getTranslucentShadowProgram() {
    return gTranslucentShadowProgram;
}

void RenderEngine::registerRenderable(Renderable* renderable) {
    mRenderables.push_back(renderable);
}

void RenderEngine::unregisterRenderable(Renderable* renderable) {
    const auto it = std::find(mRenderables.begin(), mRenderables.end(), renderable);
    if (it != mRenderables.end()) mRenderables.erase(it);
}

void RenderEngine::initialize() {
    RenderDriver::initialize();
    mFeatureFlags |= eFeatureNormalMaps | eFeatureLights;
    if (RenderDriver::hasExtension(RenderDriver::eDepthTexture))
        mFeatureFlags |= eFeatureShadows | eFeatureCelShading;

    // Without a temporary folder there is nowhere to keep the cache (and "/shader.cache"
    // would land at the file-system root).
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string tempPath = facade ? facade->getTempPath() : std::string();
    if (tempPath.empty())
        VMR_LOG_WARNING("No temporary folder: the shader cache is not kept.");
    else
        ShaderProgram::loadCache(tempPath + "/shader.cache");

    if (!gColorProgram) {
        ShaderProgramManager& programs = ShaderProgramManager::getInstance();
        gColorProgram = programs.loadProgram("Shader/DiffuseColor.vsh", "Shader/DiffuseColor.fsh");
        gTranslucentShadowProgram =
            programs.loadProgram("Shader/DiffuseTexture.vsh", "Shader/ShadowMapTranslent.fsh");
    }
    mInitialized = true;
}

void RenderEngine::setFeatureFlags(int32_t flags) {
    mFeatureFlags = flags;
    for (Renderable* renderable : mRenderables)
        if (const std::shared_ptr<Material>& material = renderable->getMaterial())
            material->markShaderProgramDirty();
}

} // namespace engine3D
