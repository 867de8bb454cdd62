/*
 * Keeps a light's shadow camera in step with its placement and frames the shadow pass drawn with
 * it. The constructor and destructor tie the light to LightRegistry, and the destructor also
 * detaches it from its renderables. transformDirtyBinding derives the view matrix from the world
 * transform; code that needs the matrix calls transformDirty.get() first. A pass runs from
 * beginShadowPass, which fits directional lights to shadowBounds, to endShadowPass, which restores
 * the caller's framebuffer.
 */
#include "Engine3D/Lights/Light.h"

#include <algorithm>
#include <cmath>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Renderable.h"

namespace engine3D {

using Matrix4f = math::Matrix4<float>;
using Vector3f = math::Vector3<float>;

namespace {

// The shadow cameras of the light types.
Frustum directionalCamera() {
    // Only a starting point: each directional shadow pass sets the size and depth range anew in
    // fitShadowFrustum.
    return Frustum::orthographic(2.5132742f, 0.0f, 1.0f, 0.0f, 30.0f);
}
Frustum perspectiveCamera() {
    return Frustum(2.268928f, 1.0f, 1.0f, 50.0f);
}

} // namespace

Light::Light() {
    // Every renderable a light reaches leaves its list one by one (hidden, destroyed, its
    // material changed): indexed removal keeps that linear in the list's size.
    linkedRenderables.setIndexed(true);
    shadowCasters.setIndexed(true);
    setType(eTypeDirectional);
    LightRegistry::getInstance().addLight(this);
}

Light::~Light() {
    LightRegistry& registry = LightRegistry::getInstance();
    registry.removeLight(this);
    if (mEnabled) registry.deactivateLight(this);
    // Enabled or not, no renderable may keep this light: each call takes the light off the
    // renderable and the renderable off both lists.
    while (!linkedRenderables.empty()) linkedRenderables[0]->removeShadowLight(this);
    while (!shadowCasters.empty()) shadowCasters[0]->removeShadowLight(this);
    // The caster batches the scene made for this light, spares included, go with it.
    for (std::uint64_t i = 0; i < casterRenderables.capacity(); ++i) delete casterRenderables.slot(i);
    // Running to capacity() also reaches the spare slots; deleting a null slot does nothing.
    for (std::uint64_t i = 0; i < casterBatches.capacity(); ++i) delete casterBatches.slot(i);
}

void Light::setType(int32_t type) {
    // Setting the same type again leaves the current frustum as it is.
    if (type == mType) return;
    if (type == eTypeDirectional)
        frustum.assign(directionalCamera());
    else if (type == eTypePoint || type == eTypeSpot)
        frustum.assign(perspectiveCamera());
    mType = type;
}

void Light::setEnabled(bool enabled) {
    // Returning on no change keeps registry activations and deactivations paired.
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    if (enabled)
        LightRegistry::getInstance().activateLight(this);
    else
        LightRegistry::getInstance().deactivateLight(this);
}

void Light::setShadowIntensity(float value) {
    // NaN is tested first because std::clamp would pass it through; 1.7 becomes 1 and -0.5 becomes
    // 0.
    mShadowIntensity = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

Vector3f Light::getDirection() {
    const Matrix4f r = Matrix4f::makeTransform({}, {1, 1, 1}, worldTransform.get().orientation);
    // The light looks along its negative z axis: an identity orientation gives (0, 0, -1).
    return {-r[8], -r[9], -r[10]};
}

const Matrix4f& Light::getViewMatrix() {
    transformDirty.get();
    return mViewMatrix;
}

std::uint32_t Light::transformDirtyBinding() {
    const Transform world = worldTransform.get();
    const Matrix4f r = Matrix4f::makeTransform({}, {1, 1, 1}, world.orientation);
    const Vector3f axisX{r[0], r[1], r[2]};
    const Vector3f axisY{r[4], r[5], r[6]};
    const Vector3f axisZ{r[8], r[9], r[10]};
    // The offset is added in world axes, so it does not turn with the light.
    const Vector3f eye = world.position + shadowOriginOffset;
    // [Rᵀ | −Rᵀ·eye]: world to light space.
    Matrix4f view = Matrix4f::identity();
    view.at(0, 0) = axisX.x, view.at(0, 1) = axisX.y, view.at(0, 2) = axisX.z;
    view.at(1, 0) = axisY.x, view.at(1, 1) = axisY.y, view.at(1, 2) = axisY.z;
    view.at(2, 0) = axisZ.x, view.at(2, 1) = axisZ.y, view.at(2, 2) = axisZ.z;
    // With an identity orientation and the eye at (2, 3, 4), this column is (-2, -3, -4), which
    // brings the eye to the origin.
    view.at(0, 3) = -axisX.dot(eye);
    view.at(1, 3) = -axisY.dot(eye);
    view.at(2, 3) = -axisZ.dot(eye);
    mViewMatrix = view;
    frustum.setView(view);
    return transformDirty.nextCount();
}

void Light::beginShadowPass() {
    transformDirty.get();
    // Set again on every pass because fitShadowFrustum leaves a recentred view in the frustum.
    frustum.setView(mViewMatrix);
    if (shadowMap != nullptr) {
        RenderDriver::bindFramebuffer(shadowMap->framebuffer);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, shadowMap->width, shadowMap->height);
    }
    if (mType == eTypeDirectional) fitShadowFrustum();
}

void Light::fitShadowFrustum() {
    transformDirty.get();
    if (shadowBounds.isEmpty()) {
        frustum.setOrthoSize(0.0f);
        frustum.setNear(0.0f);
        frustum.setFar(0.0f);
        return;
    }
    // The margin widens each side by 0.2, so flat bounds still have a height to divide by below.
    const Vector3f grow{0.2f, 0.2f, 0.2f};
    math::AABB3<float> light;
    const math::AABB3<float> grown{shadowBounds.min - grow, shadowBounds.max + grow};
    for (int i = 0; i < 8; ++i) {
        const Vector3f c = grown.corner(i);
        const math::Vector4<float> p = mViewMatrix * math::Vector4<float>{c.x, c.y, c.z, 1.0f};
        light.extend({p.x, p.y, p.z});
    }
    // Centre the box on the view axis.
    const Matrix4f centre = Matrix4f::makeTranslation(
        {-(light.min.x + light.max.x) / 2.0f, -(light.min.y + light.max.y) / 2.0f, 0.0f});
    // mViewMatrix itself stays uncentred. A box spanning x from 2 to 6 is shifted by -4 to lie
    // between -2 and 2.
    frustum.setView(centre * mViewMatrix);
    const float w = light.max.x - light.min.x;
    const float h = light.max.y - light.min.y;
    frustum.setAspect(std::fabs(w / h));
    // Works out to the height: w = 8 and h = 4 give aspect 2 and size 4. The aspect must be set
    // first because it is read back here.
    frustum.setOrthoSize(std::fabs(w) / frustum.getAspect());
    // Light space looks down negative z, hence the absolute values: a box from z = -12 to -3 gives
    // near 3 and far 12.
    frustum.setNear(std::min(std::fabs(light.min.z), std::fabs(light.max.z)));
    frustum.setFar(std::max(std::fabs(light.min.z), std::fabs(light.max.z)));
}

void Light::endShadowPass(uint32_t previousFramebuffer) {
    const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_STENCIL_ATTACHMENT};
    // Must precede the bind below, since it acts on the framebuffer still bound. Depth is not
    // listed, so its contents are kept.
    RenderDriver::invalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
    RenderDriver::bindFramebuffer(previousFramebuffer);
}

} // namespace engine3D
