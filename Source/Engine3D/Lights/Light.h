#pragma once
// A light: a movable object that lights renderables and, when it casts shadows, owns a
// shadow camera (a frustum placed at the light) and borrows a shadow-map slot from the
// light registry for the shadow pass.
//
// Types: 0 directional (orthographic shadow camera, fitted to `shadowBounds` every pass),
// 1 point and 2 spot (perspective). The light looks along its local −z.
//
// The renderable side keeps `linkedRenderables` and `shadowCasters` (Renderable's shadow
// lights); the scene fills the three per-frame scratch lists. A light registers itself
// with the registry for its whole life. Destroying it takes it off every renderable that
// still holds it, whether it is enabled or not, so no renderable keeps a pointer to a dead
// light. Its caster batches (made by the scene) are deleted with it. Owned by whoever
// creates it (the scenes, the room entities). Main thread, with the GL context current for
// the shadow pass.

#include <cstddef>
#include <cstdint>
#include <string>

#include <GLES3/gl3.h>

#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/MovableObject.h"
#include "Engine3D/SceneGraph/PointerArray.h"
#include "Math/AABB3.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Utilities/Property.h"

namespace engine3D {

class DynamicStorage;
class Renderable;
struct ShadowMapSlot;

class Light : public MovableObject {
public:
    enum Type : int32_t {
        eTypeDirectional = 0,
        eTypePoint = 1,
        eTypeSpot = 2,
    };

    // Directional, named "Light", disabled, casting shadows; registered with the registry.
    Light();
    ~Light() override;

    // Stores the type; 0 gives an orthographic shadow camera, 1 and 2 a perspective one,
    // any other value keeps the camera. The same type again changes nothing.
    void setType(int32_t type);
    int32_t getType() const { return mType; }
    // Moves the light in and out of the registry's active lights; disabling takes its slot.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void setCastShadows(bool cast) { castShadows = cast; }
    void setShadowMap(ShadowMapSlot* slot) { shadowMap = slot; }
    // Clamped to [0, 1]; NaN becomes 0.
    void setShadowIntensity(float intensity);
    float getShadowIntensity() const { return mShadowIntensity; }
    // The world rotation applied to (0, 0, −1).
    math::Vector3<float> getDirection();
    // The view matrix of the shadow camera (world to light space).
    const math::Matrix4<float>& getViewMatrix();
    Frustum& getFrustum() { return frustum; }

    // Binds and clears the slot's framebuffer, sets the viewport to the slot and, for a
    // directional light, fits the camera to the shadow bounds. Needs a slot.
    void beginShadowPass();
    // Fits the orthographic camera around `shadowBounds` grown by 0.2, centred on the view
    // axis; an empty bounds gives a degenerate camera (size, near and far 0).
    void fitShadowFrustum();
    // Invalidates the colour and stencil attachments and binds `previousFramebuffer`.
    void endShadowPass(uint32_t previousFramebuffer);

private:
    std::uint32_t transformDirtyBinding();

public:
    PointerArray<Renderable> linkedRenderables;
    PointerArray<Renderable> shadowCasters;
    PointerArray<Renderable> visibleRenderables;
    PointerArray<DynamicStorage> casterBatches;
    PointerArray<Renderable> casterRenderables;
    math::Vector3<float> shadowOriginOffset{0, 0, 0};
    math::Vector3<float> color{1, 1, 1};
    // Constant, linear and quadratic attenuation.
    math::Vector3<float> attenuation{0.06f, 0.04f, 0.02f};
    float intensity = 1.0f;
    float shadowBias = 0.05f;
    Frustum frustum;
    ShadowMapSlot* shadowMap = nullptr;
    std::string name = "Light";
    bool castShadows = true;
    // The world box the directional shadow camera covers (written by the scene manager).
    math::AABB3<float> shadowBounds;

private:
    friend class LightRegistry;
    // Where the registry keeps this light among the active ones while it is enabled.
    std::size_t mActiveSlot = 0;
    int32_t mType = -1;
    float mShadowIntensity = 1.0f;
    bool mEnabled = false;
    math::Matrix4<float> mViewMatrix = math::Matrix4<float>::zero();

public:
    // Changes on every re-evaluation; reading it brings the view matrix and the frustum's
    // view up to date with the world transform.
    utilities::Property<std::uint32_t, Light, &Light::transformDirtyBinding, &Light::emptySlot>
        transformDirty{this};
};

} // namespace engine3D
