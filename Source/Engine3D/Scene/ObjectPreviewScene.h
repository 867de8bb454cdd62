#pragma once
// Shows one catalogue model on its own, for the object detail view: it loads the model's
// meshes through the mesh manager, frames them in the view, lights them with a point light
// that travels with the camera, turns the model when the user drags, and draws into a
// rectangle of the framebuffer the caller has bound. Boolean cut volumes and plan symbols
// (MeshKind.h) are neither drawn nor framed.
//
// The orbit: yaw turns about +z (radians, kept in [0, 2π)), pitch raises the camera
// (radians, ±1.4707963 at most); the camera looks at the model from the direction
// (cos pitch · sin yaw, −cos pitch · cos yaw, sin pitch), at the distance where the box's
// diagonal fills the narrower field of view, and re-aims at the point shown at the centre
// of the projected box.
//
// The scene draws straight into the caller's framebuffer: the first clear covers all of it
// with transparent black, the second the rectangle with the grey background. When a
// multisampling sample count is set or a post effect is active, it draws into its own
// off-screen buffers (made for the rectangle and the sample count, remade when either
// changes), runs the post effects in ping-pong passes and copies the result into the
// rectangle. Its ambient-occlusion effect starts disabled (and is supported nowhere).
//
// setModel gives the model's shared materials the preview's ambient ratio and filter:
// object entities draw with copies of their materials, so no one else sees the change.
//
// One instance, made by the core bridge once the engine exists and kept to the end of the
// process; it owns its nodes, light, camera, effect, buffers and the renderables it makes
// (the meshes stay the mesh manager's). Main thread, with the caller's GL context current.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/SceneGraph/PointerArray.h"
#include "Engine3D/SceneGraph/Scene.h"
#include "Math/AABB3.h"
#include "Math/Rect.h"
#include "Math/Units.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace engine3D {

class Camera;
class Light;
class Mesh;
class PostEffect;
class PostEffectSAO;
class Renderable;
class SceneNode;
class ShaderProgram;
class VertexData;

class ObjectPreviewScene : public Scene {
public:
    // Answers true for a mesh to be made but not drawn.
    using HidePredicate = std::function<bool(const Mesh*)>;

    // Nodes, light, camera, the ambient-occlusion effect, the full-screen quad, the copy
    // program and the two framebuffer names.
    ObjectPreviewScene();
    ~ObjectPreviewScene() override;
    ObjectPreviewScene(const ObjectPreviewScene&) = delete;
    ObjectPreviewScene& operator=(const ObjectPreviewScene&) = delete;

    // ---- Scene ----
    void setCamera(Camera*) override {}
    // Draws one frame into `rect` of the bound framebuffer; an empty rectangle draws
    // nothing and changes no GL state.
    void render(const math::Rect<int>& rect) override;
    void setLightScatteringEnabled(bool) override {}
    void setSSAOEnabled(bool enabled) override;
    void setMSAASamples(int samples) override { mMSAASamples = samples; }
    int getLayerCount() override { return 1; }
    // The one layer takes renderables whose mask has bit 0.
    void addRenderable(Renderable* renderable, std::uint16_t mask) override;
    void removeRenderable(Renderable* renderable, std::uint16_t mask) override;

    // ---- The model ----
    // Shows the model file at `path` (loaded in the "default" group); the same path again
    // changes nothing, an empty path shows the background alone. Resets the orbit (seen
    // from below when `viewFromBelow`). Meshes the predicate answers true for are made but
    // disabled.
    void setModel(const std::string& path, bool viewFromBelow, const HidePredicate& hide);
    const std::string& getModelPath() const { return mModelPath; }
    const std::vector<Mesh*>& getMeshes() const { return mMeshes; }
    // The world box of the drawn renderables; empty when nothing is drawn.
    const math::AABB3<float>& getModelBox() const { return mModelBox; }
    // Every renderable made for the model, drawn or not, in mesh and sub-mesh order.
    const std::vector<std::unique_ptr<Renderable>>& getModelRenderables() const { return mModelRenderables; }
    // The render layer.
    const PointerArray<Renderable>& getRenderables() const { return mRenderables; }

    // ---- Pointer input (pixels) ----
    // Pressed and released only remember the position; dragged with button 1 held turns
    // the model by 2° per pixel (right turns the yaw down, down raises the pitch).
    void pointerPressed(int button, int buttonsHeld, int modifiers, const math::Vector2<int>& position);
    void pointerDragged(int button, int buttonsHeld, int modifiers, const math::Vector2<int>& position);
    void pointerReleased(int button, int buttonsHeld, int modifiers, const math::Vector2<int>& position);

    float getYaw() const { return mYaw; }
    float getPitch() const { return mPitch; }
    float getDistance() const { return mDistance; }
    const math::Vector3<float>& getOrbitDirection() const { return mOrbitDirection; }
    Camera& getCamera() { return *mCamera; }
    Light& getLight() { return *mLight; }
    SceneNode& getCameraNode() { return *mCameraNode; }
    const math::Vector4<float>& getClearColor() const { return mClearColor; }
    int getMSAASamples() const { return mMSAASamples; }

    // ---- Post effects ----
    // Another effect run after the ambient occlusion (not owned; it must outlive the scene
    // or be removed): the chain is the same whatever the effects.
    void addPostEffect(PostEffect* effect) { mPostEffects.push_back(effect); }
    void removePostEffect(PostEffect* effect);
    const std::vector<PostEffect*>& getPostEffects() const { return mPostEffects; }
    PostEffectSAO& getAmbientOcclusion() { return *mSAO; }
    GLuint getMainFramebuffer() const { return mMainFramebuffer; }

private:
    void deleteModelRenderables();
    void resetOrbit(bool viewFromBelow);
    void updateShaderPrograms();
    void updateCamera();
    // Places the camera node at `target` + orbitDirection × distance, looking at `target`.
    void placeCamera(const math::Vector3<float>& target);
    // The world point shown at the centre of the projected model box.
    math::Vector3<float> projectedBoxCentre();
    void sortRenderables(const math::Vector3<float>& eye);
    static void setDefaultRenderState();
    bool postEffectsActive() const;
    // Returns whether multisampling is in use.
    bool updateRenderTargetBuffers(const math::Rect<int>& rect, int samples, bool postEffects);
    void deleteRenderTargetBuffers();
    void buildFullScreenQuad();
    void attachMainBuffers(int samples, int index);
    void detachAllAttachments(int samples);
    void resolveMultisampling(const math::Rect<int>& rect, int samples);
    // Returns the index of the colour texture holding the final image.
    int applyPostEffects(int samples);
    void copyToCaller(const math::Rect<int>& rect, GLuint callerFramebuffer, int colorIndex);

    bool mResetOrbitOnModelChange = true;
    math::Vector2<int> mLastPointerPosition{0, 0};
    std::string mModelPath;
    math::AABB3<float> mModelBox;
    std::unique_ptr<SceneNode> mRootNode;
    SceneNode* mCameraNode = nullptr; // owned by the root node
    SceneNode* mModelNode = nullptr;  // owned by the root node
    SceneNode* mLightNode = nullptr;  // owned by the camera node
    std::unique_ptr<Light> mLight;
    std::unique_ptr<Camera> mCamera;
    int mMSAASamples = 0;
    float mDistance = 4.0f;
    float mYaw = 5.4977875f;
    float mPitch = math::degreesToRadians(22.5f);
    math::Vector3<float> mOrbitDirection{1.0f, 0.0f, 0.0f};
    math::Vector4<float> mClearColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    std::vector<Mesh*> mMeshes;
    std::vector<std::unique_ptr<Renderable>> mModelRenderables;
    PointerArray<Renderable> mRenderables;
    GLuint mMainFramebuffer = 0;
    GLuint mResolveFramebuffer = 0;
    math::Rect<int> mBufferRect{};
    int mBufferSamples = 0;
    std::vector<PostEffect*> mPostEffects;
    std::unique_ptr<VertexData> mFullScreenQuad;
    ShaderProgram* mCopyProgram = nullptr;
    GLuint mColorRenderbuffer = 0;
    GLuint mDepthRenderbuffer = 0;
    std::array<GLuint, 2> mColorTextures{};
    std::array<GLuint, 2> mAuxTextures{};
    GLuint mDepthTexture = 0;
    std::unique_ptr<PostEffectSAO> mSAO;
};

} // namespace engine3D
