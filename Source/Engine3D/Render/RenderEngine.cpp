/*
 * Tracks renderables in a vector where each one stores its own index; removal leaves a null, and
 * compaction later closes the gaps and rewrites the indices. Changing the feature flags walks the
 * compacted list to mark materials dirty. Start-up reads the driver, derives flags, loads the
 * shader cache, then makes two programs whose file-level pointers outlive the engine object.
 */
#include "Engine3D/Render/RenderEngine.h"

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
    // A newer engine may have replaced the pointer; destroying the older one must not clear it.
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
    renderable->mEngineSlot = mRenderables.size();
    mRenderables.push_back(renderable);
}

void RenderEngine::unregisterRenderable(Renderable* renderable) {
    // A renderable made under another engine (or none) is not in this registry: its place
    // here, if any, holds another renderable.
    const std::size_t slot = renderable->mEngineSlot;
    if (slot >= mRenderables.size() || mRenderables[slot] != renderable) return;
    mRenderables[slot] = nullptr;
    // This largest index fails the range test above, so unregistering the same renderable again
    // does nothing.
    renderable->mEngineSlot = static_cast<std::size_t>(-1);
    ++mVacantRenderables;
    // Compacts once nulls exceed half the entries: of 5 entries the third removal triggers it (6 >
    // 5), of 4 the second does not (4 > 4).
    if (mVacantRenderables * 2 > mRenderables.size()) compactRenderables();
}

const std::vector<Renderable*>& RenderEngine::getRenderables() const {
    if (mVacantRenderables > 0) compactRenderables();
    return mRenderables;
}

void RenderEngine::compactRenderables() const {
    std::size_t kept = 0;
    for (Renderable* renderable : mRenderables) {
        if (renderable == nullptr) continue;
        renderable->mEngineSlot = kept;
        // The write index never passes the read position, so no unread entry is lost: {A, null, B}
        // becomes {A, B}.
        mRenderables[kept++] = renderable;
    }
    mRenderables.resize(kept);
    mVacantRenderables = 0;
}

void RenderEngine::initialize() {
    // Must come first: hasExtension() answers false until the driver is read, which would leave
    // shadows and cel shading unset.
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

    // One pointer guards both programs, so a later initialize() reuses the pair.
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
    // getRenderables() removes the nulls first, so each pointer can be dereferenced.
    for (Renderable* renderable : getRenderables())
        if (const std::shared_ptr<Material>& material = renderable->getMaterial())
            material->markShaderProgramDirty();
}

} // namespace engine3D
