#include "Engine3D/Scene/ArchitectureScene.h"

#include <algorithm>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;

// The impostor sun shines from a fixed high side, so that impostor pictures are lit alike
// whatever the time of day.
constexpr Vector3f kImpostorSunDirection{0.2822163f, -0.9407209f, 0.1881442f};
constexpr Vector3f kUp{0.0f, 0.0f, 1.0f};

} // namespace

ArchitectureScene::ArchitectureScene() {
    mRootNode = std::make_unique<SceneNode>();
    // Showing, hiding or moving a house's entities between layers takes each out of its
    // queues: an indexed removal keeps that linear in the house's size.
    for (PointerArray<Renderable>& queue : mRenderQueues) queue.setIndexed(true);
    for (PointerArray<DynamicStorage>& storages : mBatchStorages) storages.setKeepSpare(true);
    for (PointerArray<Renderable>& renderables : mBatchRenderables) renderables.setKeepSpare(true);
    mLensFlare = std::make_unique<LensFlare>();

    mSunLight = std::make_unique<Light>();
    mSunLight->setEnabled(true);
    mSunLight->setCastShadows(false);
    mSunLight->name = "SunLight";
    mSunLight->shadowBias = 0.15f;

    mImpostorSunLight = std::make_unique<Light>();
    mImpostorSunLight->setCastShadows(false);
    mImpostorSunLight->name = "ImpostorSunLight";

    mImpostorNode = new SceneNode();
    mImpostorNode->setParent(mRootNode.get());
    mImpostorNode->attachMovableObject(mImpostorSunLight.get());
    lookAlong(*mImpostorNode, kImpostorSunDirection, kUp);

    mFullScreenQuad = std::make_unique<VertexData>(
        vertexAttributeBit(eVertexAttributePosition2D) | vertexAttributeBit(eVertexAttributeTexCoord0),
        GL_TRIANGLES, GL_STATIC_DRAW, VertexDataOptions{.useGLBuffers = true});
    buildFullScreenQuad();
    // A missing or broken copy program is logged by the manager and draws nothing.
    mCopyProgram = ShaderProgramManager::getInstance().loadProgram("Shader/DiffuseTextureDirect.vsh",
                                                                   "Shader/DiffuseTexture.fsh");

    glGenFramebuffers(1, &mMainFramebuffer);
    glGenFramebuffers(1, &mResolveFramebuffer);
}

ArchitectureScene::~ArchitectureScene() {
    mFullScreenQuad.reset();
    mSunLight.reset();
    delete mImpostorNode; // leaves the root node; the impostor light is detached, not deleted
    mImpostorNode = nullptr;
    mImpostorSunLight.reset();
    mRootNode.reset();
    glDeleteFramebuffers(1, &mMainFramebuffer);
    glDeleteFramebuffers(1, &mResolveFramebuffer);
    deleteRenderTargetBuffers();
    if (mCopyProgram) ShaderProgramManager::getInstance().release(mCopyProgram);

    // Detaching a renderable takes it out of all its layers. One registered here without
    // going through its own scene link would stay, so it is taken out directly as well:
    // the loop always ends.
    for (PointerArray<Renderable>& queue : mRenderQueues) {
        while (!queue.empty()) {
            Renderable* renderable = queue[0];
            if (renderable->getScene() == this) renderable->setScene(nullptr);
            queue.remove(renderable);
        }
    }
    for (std::size_t layer = 0; layer < kLayerCount; ++layer)
        deleteBatches(mBatchStorages[layer], mBatchRenderables[layer]);
    mLensFlare.reset();
}

void ArchitectureScene::addRenderable(Renderable* renderable, std::uint16_t mask) {
    for (int layer = 0; layer < kLayerCount; ++layer)
        if ((mask & getLayerMask(layer)) != 0) mRenderQueues[index(layer)].append(renderable, 32);
}

void ArchitectureScene::removeRenderable(Renderable* renderable, std::uint16_t mask) {
    for (int layer = 0; layer < kLayerCount; ++layer)
        if ((mask & getLayerMask(layer)) != 0) mRenderQueues[index(layer)].remove(renderable);
}

void ArchitectureScene::setImpostorMode(bool on) {
    mImpostorMode = on;
    mImpostorSunLight->setCastShadows(on);
    mSunLight->setCastShadows(!on);
}

Light* ArchitectureScene::getActiveSunLight() const {
    return mImpostorMode ? mImpostorSunLight.get() : mSunLight.get();
}

void ArchitectureScene::setAmbientColor(const math::Vector3<float>& color) {
    (mImpostorMode ? mImpostorAmbientColor : mAmbientColor) = color;
}

const math::Vector3<float>& ArchitectureScene::getAmbientColor() const {
    return mImpostorMode ? mImpostorAmbientColor : mAmbientColor;
}

void ArchitectureScene::restoreImpostorSunLight() {
    Light* light = mImpostorSunLight.get();
    const auto& objects = mImpostorNode->movableObjects.mutableValue();
    if (std::find(objects.begin(), objects.end(), light) != objects.end()) return;
    // In impostor mode the scene manager hangs the light on the camera rig node; a node
    // refuses an object still attached elsewhere, so it leaves that node first.
    if (SceneNode* holder = light->sceneNode.mutableValue()) holder->detachMovableObject(light);
    mImpostorNode->attachMovableObject(light);
}

} // namespace engine3D
