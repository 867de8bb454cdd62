#pragma once
// The scene of the editor's plan and 3D views. Every registered renderable sits in one or
// more of ten render layers; the scene owns the sun light, a second sun light for impostor
// mode (with the node that carries it), the root of the scene graph that other subsystems
// hang their nodes under, the full-screen quad and copy program of the final blit, the lens
// flare and the list of post effects (not the effects).
//
// Each frame starts with the preparation of the queues (prepareFrame): material refresh,
// frustum culling, sort keys and sorting, merging of many small renderables into few batch
// renderables, the shadow casters of each light and the upload of every batch. The passes
// then read the queues: layers 0 to 3 and 6 their render queues, layer 5 its visible queue,
// layers 4, 7 and 8 their batch renderables; layer 9 is drawn and picked by nobody.
//
// A frame (render, then blit with the same rectangle) draws the shadow maps, then the main
// view: directly into the rectangle of the host's framebuffer, or, when multisampling or a
// post effect is in use, into the scene's own off-screen buffers at the origin, which blit
// then copies into the rectangle of the framebuffer bound at that time. The off-screen set
// (colour, depth and object-id targets, two colour and two auxiliary textures for the post
// effects' ping-pong) is made by the first frame that needs it and rebuilt only when the
// rectangle's size or the sample count changes. Every block of GL work is labelled with a
// debug group.
//
// Layers: 0 sky dome, 1 ground, 2 background plans, 3 plan, 4 batchable elements, 5
// elements, 6 overlay, 7 dimension frames, 8 dimensions, 9 hidden. A renderable in layer 4
// whose material is transparent cannot be merged with opaque geometry; it is drawn unbatched
// among the transparent items of layer 5 instead.
//
// Batch storages and batch renderables are owned by the scene and reused from frame to
// frame (the pools keep spare objects beyond their counts), except those of layer 8, which
// are rebuilt every frame. The shadow-caster batches live in each light's lists and are
// deleted with the light.
//
// Created by the scene manager once the render engine exists, with the GL context current;
// destroyed with it current. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>

#include "Engine3D/Render/LensFlare.h"
#include "Engine3D/SceneGraph/PointerArray.h"
#include "Engine3D/SceneGraph/Scene.h"
#include "Math/Matrix4.h"
#include "Math/Rect.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace engine3D {

class Camera;
class DynamicStorage;
class Frustum;
class Light;
class PostEffect;
class Renderable;
class SceneNode;
class ScreenMetrics;
class ShaderProgram;
class VertexData;
struct WeightedPickResult;

class ArchitectureScene : public Scene {
public:
    static constexpr int kLayerCount = 10;
    enum Layer : int {
        eLayerSkyDome = 0,
        eLayerGround = 1,
        eLayerBackground = 2,
        eLayerPlan = 3,
        eLayerBatchableElements = 4,
        eLayerElements = 5,
        eLayerOverlay3D = 6,
        eLayerCotationsFrames = 7,
        eLayerCotations = 8,
        eLayerHidden = 9,
    };

    // Root node, colours, queues, lens flare, both sun lights, the impostor node, the
    // full-screen quad, the copy program and the two framebuffers, in this order.
    ArchitectureScene();
    // Deletes the quad, the lights, the impostor and root nodes, the framebuffers and the
    // off-screen buffers, then detaches every renderable still registered (it outlives the
    // scene), then deletes the batches.
    ~ArchitectureScene() override;
    ArchitectureScene(const ArchitectureScene&) = delete;
    ArchitectureScene& operator=(const ArchitectureScene&) = delete;

    // ---- Scene ----
    void setCamera(Camera* camera) override { mCamera = camera; }
    // Draws one frame into `rect` (pixels): nothing while the application's update runs
    // or without a camera, the last frame's off-screen flag then kept.
    void render(const math::Rect<int>& rect) override;
    // Both effects are switched by the day-time manager in this scene.
    void setLightScatteringEnabled(bool) override {}
    void setSSAOEnabled(bool) override {}
    // Takes effect at the next frame.
    void setMSAASamples(int samples) override { mMSAASamples = samples; }
    int getLayerCount() override { return kLayerCount; }
    // Appends the renderable to the render queue of every layer 0 to 9 whose bit is set;
    // the renderable itself avoids adding a layer twice.
    void addRenderable(Renderable* renderable, std::uint16_t mask) override;
    // Takes the renderable out of the render queue of every layer whose bit is set (the
    // last item moves into its place); nothing where it is absent.
    void removeRenderable(Renderable* renderable, std::uint16_t mask) override;

    // ---- Lights, ambient colour and effects ----
    // Impostor mode lights the scene with the impostor sun light and its own ambient colour.
    void setImpostorMode(bool on);
    bool isImpostorMode() const { return mImpostorMode; }
    // The sun light the lit passes, the lens flare and the shadow preparation use.
    Light* getActiveSunLight() const;
    // Writes the ambient colour of the current mode; the other mode's colour stays.
    void setAmbientColor(const math::Vector3<float>& color);
    // The ambient colour of the current mode.
    const math::Vector3<float>& getAmbientColor() const;
    // Brings the impostor sun light back to the impostor node when it is not there (it rides
    // the camera rig node in impostor mode).
    void restoreImpostorSunLight();
    // Appends to the post effects, applied in the order added; not owned.
    void addPostEffect(PostEffect* effect) { mPostEffects.push_back(effect); }
    const std::vector<PostEffect*>& getPostEffects() const { return mPostEffects; }

    // ---- Frame preparation ----
    // Everything done to the queues before any drawing, with the camera given by setCamera
    // (nothing without one). Runs first in render.
    void prepareFrame();

    // ---- Frame: blit, off-screen buffers and the object-id target (ArchitectureSceneFrame*.cpp) ----
    // When the last frame drew off-screen, copies its colour into `rect` of the framebuffer
    // bound now (resolving the samples of a multisampled frame); otherwise nothing.
    void blit(const math::Rect<int>& rect);
    // Whether the last completed render drew into the off-screen buffers.
    bool drewOffscreen() const { return mDrewOffscreen; }
    // Makes the off-screen set for `rect`'s size and `samples` when it was made for another
    // (`rebuilt` tells); nothing at all with 0 samples and no active effect. True when the
    // frame is multisampled: samples above 0 and a driver that multisamples.
    bool updateRenderTargetBuffers(const math::Rect<int>& rect, int samples, bool active, bool& rebuilt);
    // Attaches the drawing targets to the bound framebuffer: the multisampled renderbuffers
    // when `samples` is above 0, else colour texture `index` with the depth texture (the
    // depth renderbuffer where the driver has no depth textures).
    void attachMainBuffers(int samples, int index);
    // Detaches colour 0, colour 1 and depth from the bound framebuffer.
    void detachAllAttachments(int samples);
    // The object-id image (nothing at all unless an active effect needs it): the pre-pass
    // that draws layers 1, 4 and 5 in object-id colours into it, and the attach and detach
    // around the normal passes for drivers that write it as a second output.
    void initializeObjectIdTexture(const math::Matrix4<float>& viewProjection, int samples);
    void attachObjectIdTexture(int samples);
    void detachObjectIdTexture(int samples);
    bool isObjectIdNeeded() const { return mObjectIdNeeded; }
    // Deletes every renderbuffer and texture of the off-screen set.
    void deleteRenderTargetBuffers();
    // What the off-screen set was last made for.
    const math::Rect<int>& getBufferRect() const { return mBufferRect; }
    int getBufferSamples() const { return mBufferSamples; }
    GLuint getColorTexture(int index) const { return mColorTextures[index & 1]; }
    GLuint getAuxTexture(int index) const { return mAuxTextures[index & 1]; }
    GLuint getDepthTexture() const { return mDepthTexture; }
    GLuint getDepthRenderbuffer() const { return mDepthRenderbuffer; }

    // ---- Picking (ArchitectureScenePicking.cpp) ----
    // The screen whose density turns picking's physical tolerances into pixels; not owned.
    // Without one nothing is picked.
    void setScreenMetrics(const ScreenMetrics* metrics) { mScreenMetrics = metrics; }
    // What lies under the touch point (x, y: pixels from the top-left corner of `rect`, y
    // down; only the rectangle's size is read). Scans the pickable renderables of layers 3,
    // 1, 4, 5, 8, 7 and 6 (the overlay, drawn over the others) on the CPU, leaving out those
    // in `excluded` and those `exclude` answers true for (an empty function excludes
    // nothing), groups them by `ownerOf` (empty: all under null), appends one result per
    // owner visible near the touch point, then sorts the whole of `results`, best first.
    void pickRenderables(int x, int y, const math::Rect<int>& rect, const std::vector<Renderable*>& excluded,
                         const std::function<bool(Renderable*)>& exclude,
                         const std::function<void*(Renderable*)>& ownerOf,
                         std::vector<std::unique_ptr<WeightedPickResult>>& results);

    // ---- Accessors ----
    SceneNode* getRootNode() const { return mRootNode.get(); }
    Camera* getCamera() const { return mCamera; }
    Light* getSunLight() const { return mSunLight.get(); }
    Light* getImpostorSunLight() const { return mImpostorSunLight.get(); }
    SceneNode* getImpostorNode() const { return mImpostorNode; }
    LensFlare& getLensFlare() { return *mLensFlare; }
    VertexData* getFullScreenQuad() const { return mFullScreenQuad.get(); }
    ShaderProgram* getCopyProgram() const { return mCopyProgram; }
    GLuint getMainFramebuffer() const { return mMainFramebuffer; }
    GLuint getResolveFramebuffer() const { return mResolveFramebuffer; }
    int getMSAASamples() const { return mMSAASamples; }
    // Other subsystems may overwrite it for a frame (a screenshot forces white).
    void setClearColor(const math::Vector4<float>& color) { mClearColor = color; }
    const math::Vector4<float>& getClearColor() const { return mClearColor; }

    // The queues of a layer (0 to 9) as the passes and picking read them; another number
    // reads layer 9's, which nobody draws.
    const PointerArray<Renderable>& getRenderQueue(int layer) const { return mRenderQueues[index(layer)]; }
    const PointerArray<Renderable>& getVisibleQueue(int layer) const { return mVisibleQueues[index(layer)]; }
    const PointerArray<DynamicStorage>& getBatchStorages(int layer) const {
        return mBatchStorages[index(layer)];
    }
    const PointerArray<Renderable>& getBatchRenderables(int layer) const {
        return mBatchRenderables[index(layer)];
    }

private:
    enum class SortOrder { eElements, eOverlay, eFlat, eShadowCasters };

    static std::size_t index(int layer) {
        return static_cast<std::size_t>(layer >= 0 && layer < kLayerCount ? layer : eLayerHidden);
    }

    // ---- Preparation steps (ArchitectureSceneQueues.cpp) ----
    void refreshMaterials();
    void prepareElements(Frustum& frustum, const math::Vector3<float>& eye);
    void prepareOverlay(const math::Vector3<float>& eye);
    void prepareFlatLayer(int layer, const math::Vector3<float>& eye);
    // Empties `target` and fills it, in source order, with the renderables whose box is
    // inside the frustum.
    static void cullRenderQueue(Frustum& frustum, const PointerArray<Renderable>& source,
                                PointerArray<Renderable>& target);
    static void sortQueue(PointerArray<Renderable>& queue, SortOrder order);

    // ---- Batching (ArchitectureSceneBatching.cpp) ----
    // Groups the renderables of `queue` (culled into `visible` first when `cull`) by the
    // policy of `layer` and merges each group into a batch storage and its batch renderable;
    // a group beyond the vertex limit of one storage continues in further batches.
    static void batchRenderQueue(int layer, Frustum& frustum, bool cull,
                                 const PointerArray<Renderable>& queue, PointerArray<Renderable>& visible,
                                 PointerArray<DynamicStorage>& storages,
                                 PointerArray<Renderable>& renderables);
    void prepareShadowCasters(Light& light, bool shadows);
    // Uploads every batch storage into its batch renderable's vertex data.
    static void uploadBatches(const PointerArray<DynamicStorage>& storages,
                              PointerArray<Renderable>& renderables);
    void uploadAllBatches(bool shadows);
    // Deletes every batch object below the arrays' capacity and empties both.
    static void deleteBatches(PointerArray<DynamicStorage>& storages, PointerArray<Renderable>& renderables);

    // ---- Frame passes (ArchitectureSceneFrame.cpp) ----
    // The per-frame values every pass reads.
    struct FrameValues;
    void setDefaultRenderState();
    void renderShadowMaps(GLuint hostFramebuffer);
    void drawMainViewport(const math::Rect<int>& rect, const FrameValues& frame, GLuint hostFramebuffer);
    // The post effects' sizes and programs, and the object-id image, before the passes.
    void initializePostEffects(const math::Rect<int>& rect, const FrameValues& frame, int samples);
    // The active effects' passes over the finished opaque picture, resolved first when
    // multisampled and copied back into the multisampled buffers afterwards.
    void applyPostEffects(const math::Rect<int>& rect, bool multisampled, int samples);
    void resolveBeforePostEffects(const math::Rect<int>& rect, int samples);
    // The lit passes of one layer list, with the frame's eye, sun and ambient colour.
    void drawLit(const char* marker, const PointerArray<Renderable>& list, const FrameValues& frame);
    // The sample count the driver can give for `requested` (0 for none).
    int supportedSamples(int requested);
    // Refills the full-screen quad of the post effects and the multisample copy.
    void buildFullScreenQuad();

    Camera* mCamera = nullptr;
    const ScreenMetrics* mScreenMetrics = nullptr; // picking's; not owned
    bool mImpostorMode = false;
    std::unique_ptr<SceneNode> mRootNode;
    math::Vector3<float> mAmbientColor{0.2f, 0.2f, 0.2f};
    math::Vector3<float> mImpostorAmbientColor{1.0f, 1.0f, 1.0f};
    math::Vector4<float> mClearColor{1.0f, 1.0f, 1.0f, 1.0f};
    int mMSAASamples = 1;
    std::array<PointerArray<Renderable>, kLayerCount> mRenderQueues;
    std::array<PointerArray<Renderable>, kLayerCount> mVisibleQueues;
    // Pools: the spares beyond the counts stay alive for the next frame.
    std::array<PointerArray<DynamicStorage>, kLayerCount> mBatchStorages;
    std::array<PointerArray<Renderable>, kLayerCount> mBatchRenderables;
    std::unique_ptr<LensFlare> mLensFlare;
    std::unique_ptr<Light> mSunLight;
    std::unique_ptr<Light> mImpostorSunLight;
    // Owned through the root node, which it is a child of.
    SceneNode* mImpostorNode = nullptr;
    std::unique_ptr<VertexData> mFullScreenQuad;
    ShaderProgram* mCopyProgram = nullptr;
    GLuint mMainFramebuffer = 0;
    GLuint mResolveFramebuffer = 0;
    std::vector<PostEffect*> mPostEffects;

    // ---- Off-screen set (ArchitectureSceneFrameBuffers.cpp) ----
    math::Rect<int> mBufferRect;
    int mBufferSamples = 0;
    // Multisampled targets; mDepthRenderbuffer also holds the depth of a driver without
    // depth textures, multisampled or not like the frame.
    GLuint mColorRenderbuffer = 0;
    GLuint mDepthRenderbuffer = 0;
    GLuint mObjectIdRenderbuffer = 0;
    std::array<GLuint, 2> mColorTextures{};
    std::array<GLuint, 2> mAuxTextures{};
    GLuint mDepthTexture = 0;
    GLuint mObjectIdTexture = 0;
    bool mDrewOffscreen = false;
    bool mObjectIdNeeded = false;
    // The driver's largest sample count, asked once; -1 until then.
    int mMaxSamples = -1;
};

} // namespace engine3D
