/*
 * Keeps the lists of lights and the shadow-map slots in step. Enabling a light appends it to the
 * active list and records its position in the light; disabling nulls that position, and the next
 * read closes the gaps and renumbers. Slots are created with their GL objects and sorted, and a
 * change of the slots or the count resizes the per-shadow arrays. A slot names its light and the
 * light points at its slot, so disabling a light clears both ends.
 */
#include "Engine3D/Lights/LightRegistry.h"

#include <algorithm>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"

namespace engine3D {

LightRegistry& LightRegistry::getInstance() {
    static LightRegistry* instance = new LightRegistry(); // never destroyed: lights may outlive statics
    return *instance;
}

void LightRegistry::addLight(Light* light) {
    mLights.push_back(light);
}

// Leaves the active list alone, so an enabled light must go through deactivateLight as well.
void LightRegistry::removeLight(Light* light) {
    std::erase(mLights, light);
    // A light going away must not stay behind in a slot, enabled or not: the slots are
    // walked again when they are destroyed.
    for (ShadowMapSlot& slot : mShadowMapSlots)
        if (slot.light == light) slot.light = nullptr;
}

// Expects a light that is not active yet: a second entry would overwrite the recorded position of
// the first. With 10 entries of which 6 are gaps, 12 > 10 packs the list to 4 and the light gets
// position 4.
void LightRegistry::activateLight(Light* light) {
    // Gaps are closed before they outnumber the lights, so the list stays within twice its use.
    if (mActiveGaps * 2 > mActiveLights.size()) closeActiveGaps();
    light->mActiveSlot = mActiveLights.size();
    mActiveLights.push_back(light);
}

void LightRegistry::deactivateLight(Light* light) {
    light->setShadowMap(nullptr);
    for (ShadowMapSlot& slot : mShadowMapSlots)
        if (slot.light == light) slot.light = nullptr;
    const std::size_t at = light->mActiveSlot;
    // The null keeps the positions of the lights behind it valid. The check fails for a light that
    // was never active or was shifted by an earlier erase; the search then removes it or does
    // nothing.
    if (at < mActiveLights.size() && mActiveLights[at] == light) {
        mActiveLights[at] = nullptr;
        ++mActiveGaps;
    } else {
        std::erase(mActiveLights, light);
    }
}

// The reference is to the live list: enabling a light may reallocate it and disabling one leaves a
// null in it, so a caller must do neither while walking it.
const std::vector<Light*>& LightRegistry::getActiveLights() const {
    if (mActiveGaps != 0) closeActiveGaps();
    return mActiveLights;
}

void LightRegistry::closeActiveGaps() const {
    std::size_t kept = 0;
    // `kept` never passes the entry being read, so packing in place overwrites nothing still to
    // come.
    for (Light* light : mActiveLights) {
        if (light == nullptr) continue;
        light->mActiveSlot = kept;
        mActiveLights[kept++] = light;
    }
    mActiveLights.resize(kept);
    mActiveGaps = 0;
}

void LightRegistry::setMaxShadowMaps(int32_t n) {
    mMaxShadowMaps = std::min(n, 2);
}

void LightRegistry::setShadowMapCount(int32_t n) {
    if (n == mShadowMapCount) return;
    mShadowMapCount = n;
    resizeShadowArrays();
}

int32_t LightRegistry::getUsableShadowMapCount() const {
    // The lower bound keeps a negative count from becoming a huge size_t in resizeShadowArrays. A
    // count of 3 with 1 slot gives 1.
    return std::clamp(mShadowMapCount, 0, static_cast<int32_t>(mShadowMapSlots.size()));
}

void LightRegistry::resizeShadowArrays() {
    const auto n = static_cast<std::size_t>(getUsableShadowMapCount());
    shadowMapTextures.resize(n, 0);
    shadowMatrices.resize(n, math::Matrix4<float>::zero());
    shadowLightTypes.resize(n, 0);
    shadowLightVectors.resize(n, math::Vector3<float>{0, 0, 0});
    shadowIntensities.resize(n, 0.0f);
    shadowBaseBiases.resize(n, 0.0f);
}

void LightRegistry::createShadowMap(int32_t width, int32_t height) {
    const RenderEngine* engine = RenderEngine::getInstance();
    if (engine == nullptr || (engine->getFeatureFlags() & RenderEngine::eFeatureShadows) == 0) return;

    GLint previousFramebuffer = 0;
    GLint previousRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);

    const bool depthOnly = RenderDriver::hasExtension(RenderDriver::eDepthOnlyFramebuffer);
    ShadowMapSlot slot;
    slot.width = width;
    slot.height = height;
    if (!depthOnly) {
        glGenRenderbuffers(1, &slot.colorRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, slot.colorRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, width, height);
    }

    // NEAREST filtering without a compare mode keeps the depth texture complete on ES 3
    // (quirk Q14); the lighting shader compares the depth itself.
    glGenTextures(1, &slot.depthTexture);
    glBindTexture(GL_TEXTURE_2D, slot.depthTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum format = 0;
    GLenum type = 0;
    RenderDriver::detectAndAttachShadowMapDepthTexture(width, height, format, type);

    glGenFramebuffers(1, &slot.framebuffer);
    RenderDriver::bindFramebuffer(slot.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, slot.depthTexture, 0);
    if (depthOnly) {
        const GLenum none = GL_NONE;
        glReadBuffer(GL_NONE);
        glDrawBuffers(1, &none);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  slot.colorRenderbuffer);
    }

    RenderDriver::bindFramebuffer(static_cast<GLuint>(previousFramebuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));

    // Growing and sorting the vector moves the slots, and pointers that lights hold do not follow,
    // so slots are to be created before any is handed out.
    mShadowMapSlots.push_back(slot);
    std::stable_sort(mShadowMapSlots.begin(), mShadowMapSlots.end(),
                     [](const ShadowMapSlot& a, const ShadowMapSlot& b) {
                         // The areas are 64-bit because 65536 × 65536 would overflow 32 bits;
                         // equal areas keep their creation order.
                         return int64_t{a.width} * a.height > int64_t{b.width} * b.height;
                     });
    // A new slot may make more of the requested count usable.
    resizeShadowArrays();
}

void LightRegistry::destroyShadowMaps() {
    for (ShadowMapSlot& slot : mShadowMapSlots) {
        if (slot.light != nullptr) slot.light->setShadowMap(nullptr);
        glDeleteFramebuffers(1, &slot.framebuffer);
        glDeleteTextures(1, &slot.depthTexture);
        if (slot.colorRenderbuffer != 0) glDeleteRenderbuffers(1, &slot.colorRenderbuffer);
    }
    // Catches lights pointing at a slot that does not name them. It runs before the clear, while
    // the slot addresses can still be compared.
    for (Light* light : mLights)
        for (const ShadowMapSlot& slot : mShadowMapSlots)
            if (light->shadowMap == &slot) light->setShadowMap(nullptr);
    mShadowMapSlots.clear();
    // Empties the arrays but keeps the requested count, so slots created later are usable at once.
    resizeShadowArrays();
}

} // namespace engine3D
