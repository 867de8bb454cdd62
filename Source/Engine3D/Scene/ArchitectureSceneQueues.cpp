// The frame preparation of the architecture scene and what it does to the queues: material
// refresh, culling, sort keys and the four sort orders. Batching and uploads are in
// ArchitectureSceneBatching.cpp.
#include <algorithm>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/ShadowMapAssigner.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;

bool isTransparent(const Renderable* r) {
    const Material* material = r->getMaterial().get();
    return material && material->isTransparent();
}

std::uint64_t texturesKeyOf(const Renderable* r) {
    const Material* material = r->getMaterial().get();
    return material ? material->getTexturesKey() : 0;
}

// Layer 5: opaque before transparent (the transparent items are blended over the opaque
// ones), far to near, then grouped by what the lit pass would otherwise switch: program,
// draw order, textures and the shadow angle.
bool elementsBefore(const Renderable* a, const Renderable* b) {
    const bool ta = isTransparent(a);
    const bool tb = isTransparent(b);
    if (ta != tb) return !ta;
    if (a->sortDistance != b->sortDistance) return a->sortDistance > b->sortDistance;
    const Material* ma = a->getMaterial().get();
    const Material* mb = b->getMaterial().get();
    const ShaderProgram* pa = ma ? ma->getShaderProgram() : nullptr;
    const ShaderProgram* pb = mb ? mb->getShaderProgram() : nullptr;
    if ((pa == nullptr) != (pb == nullptr)) return pa == nullptr;
    if (pa && pb && pa->getGLName() != pb->getGLName()) return pa->getGLName() < pb->getGLName();
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    const std::uint64_t ka = texturesKeyOf(a);
    const std::uint64_t kb = texturesKeyOf(b);
    if (ka != kb) return ka < kb;
    const float ca = ma ? ma->getShadowCosTheta() : 0.0f;
    const float cb = mb ? mb->getShadowCosTheta() : 0.0f;
    return ca < cb;
}

// Layer 6: the owner's draw order first, then far to near.
bool overlayBefore(const Renderable* a, const Renderable* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    if (a->sortDistance != b->sortDistance) return a->sortDistance > b->sortDistance;
    return texturesKeyOf(a) < texturesKeyOf(b);
}

// Layers 2 and 3: the item whose height is nearest the eye's height first.
bool flatBefore(const Renderable* a, const Renderable* b) {
    if (a->sortDistance != b->sortDistance) return a->sortDistance < b->sortDistance;
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return texturesKeyOf(a) < texturesKeyOf(b);
}

bool hasAlphaTexture(const Renderable* r) {
    const Material* material = r->getMaterial().get();
    if (!material) return false;
    const Texture* texture = material->getDiffuseTexture().get();
    return texture && texture->hasAlpha();
}

// The shadow pass draws the opaque casters with one program up to the first caster whose
// texture has alpha, and the rest with the program that discards see-through texels.
bool shadowCastersBefore(const Renderable* a, const Renderable* b) {
    const bool aa = hasAlphaTexture(a);
    const bool ab = hasAlphaTexture(b);
    if (aa != ab) return !aa;
    return texturesKeyOf(a) < texturesKeyOf(b);
}

bool shadowsEnabled() {
    const RenderEngine* engine = RenderEngine::getInstance();
    return engine && (engine->getFeatureFlags() & RenderEngine::eFeatureShadows) != 0;
}

} // namespace

void ArchitectureScene::cullRenderQueue(Frustum& frustum, const PointerArray<Renderable>& source,
                                        PointerArray<Renderable>& target) {
    target.setCount(0);
    target.reserve(source.count());
    for (Renderable* renderable : source)
        if (frustum.isVisible(renderable->getBoundingBox())) target.append(renderable, 1);
}

void ArchitectureScene::sortQueue(PointerArray<Renderable>& queue, SortOrder order) {
    if (queue.empty()) return;
    Renderable** first = queue.data();
    Renderable** last = first + queue.count();
    switch (order) {
    case SortOrder::eElements:
        std::sort(first, last, elementsBefore);
        break;
    case SortOrder::eOverlay:
        std::sort(first, last, overlayBefore);
        break;
    case SortOrder::eFlat:
        std::sort(first, last, flatBefore);
        break;
    case SortOrder::eShadowCasters:
        std::sort(first, last, shadowCastersBefore);
        break;
    }
}

void ArchitectureScene::prepareFrame() {
    if (mCamera == nullptr) return;
    // The slots are handed out first: the materials choose their shadow lights by them.
    const bool shadows = shadowsEnabled();
    if (shadows)
        if (ShadowMapAssigner* assigner = ShadowMapAssigner::getInstance()) assigner->assignShadowMaps();

    refreshMaterials();

    Frustum& frustum = mCamera->getFrustum();
    const Vector3f eye = mCamera->position.get();
    batchRenderQueue(eLayerBatchableElements, frustum, true, mRenderQueues[eLayerBatchableElements],
                     mVisibleQueues[eLayerBatchableElements], mBatchStorages[eLayerBatchableElements],
                     mBatchRenderables[eLayerBatchableElements]);
    for (const int layer : {eLayerCotations, eLayerCotationsFrames})
        batchRenderQueue(layer, frustum, true, mRenderQueues[layer], mVisibleQueues[layer],
                         mBatchStorages[layer], mBatchRenderables[layer]);
    prepareElements(frustum, eye);

    for (Light* light : LightRegistry::getInstance().getLights()) prepareShadowCasters(*light, shadows);

    prepareOverlay(eye);
    prepareFlatLayer(eLayerBackground, eye);
    prepareFlatLayer(eLayerPlan, eye);
    RenderDriver::pushGroupMarker("Update VertexData of batches");
    uploadAllBatches(shadows);
    RenderDriver::popGroupMarker();
}

void ArchitectureScene::refreshMaterials() {
    static constexpr int kLitLayers[] = {eLayerGround, eLayerBatchableElements, eLayerElements};
    for (const int layer : kLitLayers)
        for (Renderable* renderable : mRenderQueues[layer])
            if (Material* material = renderable->getMaterial().get())
                material->updateShadowLights(*renderable);
    for (const int layer : kLitLayers)
        for (Renderable* renderable : mRenderQueues[layer])
            if (Material* material = renderable->getMaterial().get()) material->updateShaderProgram();
}

void ArchitectureScene::prepareElements(Frustum& frustum, const Vector3f& eye) {
    PointerArray<Renderable>& visible = mVisibleQueues[eLayerElements];
    cullRenderQueue(frustum, mRenderQueues[eLayerElements], visible);
    // A transparent renderable of the batchable layer cannot join an opaque batch; it is
    // drawn on its own among the transparent elements (layer 4's visible queue holds it when
    // it is in the frustum). One registered in both layers is already there.
    const std::uint16_t elementsMask = getLayerMask(eLayerElements);
    for (Renderable* renderable : mVisibleQueues[eLayerBatchableElements])
        if (isTransparent(renderable) && (renderable->getRenderLayers() & elementsMask) == 0)
            visible.append(renderable, 32);
    // Opaque items keep the distance they were last given: the depth test settles their
    // overlap, so their order only groups state. Blended ones need it every frame.
    for (Renderable* renderable : visible)
        if (isTransparent(renderable)) renderable->updateSortDistance(eye);
    sortQueue(visible, SortOrder::eElements);
}

void ArchitectureScene::prepareOverlay(const Vector3f& eye) {
    PointerArray<Renderable>& queue = mRenderQueues[eLayerOverlay3D];
    for (Renderable* renderable : queue) renderable->updateSortDistance(eye);
    sortQueue(queue, SortOrder::eOverlay);
}

void ArchitectureScene::prepareFlatLayer(int layer, const Vector3f& eye) {
    PointerArray<Renderable>& queue = mRenderQueues[index(layer)];
    for (Renderable* renderable : queue) renderable->updateSortDistanceZ(eye);
    sortQueue(queue, SortOrder::eFlat);
}

} // namespace engine3D
