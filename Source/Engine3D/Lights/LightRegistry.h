#pragma once
// The process-wide registry of lights and shadow maps: every light in creation order, the
// enabled lights in enabling order, the shadow-map slots (a framebuffer with a depth
// texture each, largest first) and the per-shadow-map arrays the render engine uploads as
// shader uniforms.
//
// The application core sets the maximum and the count of shadow maps and creates the slots
// at start-up; the light manager hands slots to lights every frame. The count may be set
// before any slot exists, so everything that hands out or uploads shadow maps uses
// getUsableShadowMapCount(): never more maps than slots created.
//
// One instance, created on first use and never destroyed; its GL objects live to the end
// of the process. Main thread, with the GL context current for createShadowMap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include "Math/Matrix4.h"
#include "Math/Vector3.h"

namespace engine3D {

class Light;

// One shadow map: the light using it this frame (or null) and its GL objects.
struct ShadowMapSlot {
    Light* light = nullptr;
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    // 0 where the driver has depth-only framebuffers (ES 3 and later).
    GLuint colorRenderbuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class LightRegistry {
public:
    static LightRegistry& getInstance();

    void addLight(Light* light);
    // Forgets the light, and takes it out of any shadow-map slot that still names it.
    void removeLight(Light* light);
    void activateLight(Light* light);
    // Takes the light's slot away (on both sides) and drops it from the active lights.
    void deactivateLight(Light* light);

    // Stores min(n, 2).
    void setMaxShadowMaps(int32_t n);
    int32_t getMaxShadowMaps() const { return mMaxShadowMaps; }
    // Stores n and resizes the per-shadow arrays to min(n, slots created); the same n
    // again changes nothing.
    void setShadowMapCount(int32_t n);
    int32_t getShadowMapCount() const { return mShadowMapCount; }
    // The shadow maps that can be used: min(count, slots created).
    int32_t getUsableShadowMapCount() const;

    // Creates one slot of width × height (nothing when the render engine's shadow feature
    // is off): a depth texture sampled with NEAREST filtering (see DriverQuirks.h) in a
    // framebuffer of its own. Slots stay sorted by area, largest first.
    void createShadowMap(int32_t width, int32_t height);

    // Deletes every slot's GL objects and forgets the slots (the lights lose theirs): for a
    // new context, or a test.
    void destroyShadowMaps();

    const std::vector<Light*>& getLights() const { return mLights; }
    // In enabling order; the gaps that disabled lights left are closed first.
    const std::vector<Light*>& getActiveLights() const;
    std::vector<ShadowMapSlot>& getShadowMapSlots() { return mShadowMapSlots; }

    // Per shadow map in use (getUsableShadowMapCount() entries each).
    std::vector<GLuint> shadowMapTextures;
    std::vector<math::Matrix4<float>> shadowMatrices;
    std::vector<int32_t> shadowLightTypes;
    std::vector<math::Vector3<float>> shadowLightVectors;
    std::vector<float> shadowIntensities;
    std::vector<float> shadowBaseBiases;

private:
    LightRegistry() = default;
    void resizeShadowArrays();

    // Closes the gaps of mActiveLights, keeping the order, and renumbers the lights' slots.
    void closeActiveGaps() const;

    std::vector<Light*> mLights;
    // A disabled light leaves a null in its slot (each light knows its slot), closed up on
    // the next read: disabling every room light of a house one by one then costs a pass
    // over the list, where erasing each would move the rest of it every time.
    mutable std::vector<Light*> mActiveLights;
    mutable std::size_t mActiveGaps = 0;
    std::vector<ShadowMapSlot> mShadowMapSlots;
    int32_t mShadowMapCount = 0;
    int32_t mMaxShadowMaps = 0;
};

} // namespace engine3D
