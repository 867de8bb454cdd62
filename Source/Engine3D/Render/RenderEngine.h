#pragma once
// The engine's drawing core: the registry of every renderable in existence, the feature
// flags that decide which variant of the lighting program materials get and which
// optional GPU work is done, and the initialisation that reads the driver, loads the
// shader cache and makes the engine's fixed programs (the colour program and the
// translucent shadow program). The drawing passes build on it.
//
// One object, created by the application before any renderable exists and initialised
// once the GL context is current; it lives to the end of the process and getInstance()
// finds it. Main thread, with the GL context current.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/SceneGraph/PointerArray.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"

namespace engine3D {

class Light;
class MeshManager;
class Renderable;
class ShaderProgram;

class RenderEngine {
public:
    enum FeatureFlag : int32_t {
        eFeatureShadows = 1,
        eFeatureNormalMaps = 2,
        eFeatureCelShading = 4,
        eFeatureLights = 8,
    };

    // Members at their defaults; becomes the instance.
    RenderEngine();
    // No longer the instance (the fixed programs stay with the program manager).
    ~RenderEngine();
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    static RenderEngine* getInstance();

    // The manager of the meshes loaded from model files, made with the engine and kept as
    // long as it lives.
    MeshManager& getMeshManager() { return *mMeshManager; }

    // Called by renderables as they are constructed and destroyed; the order of the
    // others is kept. Both take constant time (amortised): a renderable knows its place.
    void registerRenderable(Renderable* renderable);
    void unregisterRenderable(Renderable* renderable);
    // The registered renderables in registration order.
    const std::vector<Renderable*>& getRenderables() const;

    // Reads the driver; sets normal maps and lights, plus shadows and cel shading when the
    // driver has depth textures; loads "<temporary folder>/shader.cache"; makes the fixed
    // programs when they do not exist yet.
    void initialize();
    bool isInitialized() const { return mInitialized; }

    int32_t getFeatureFlags() const { return mFeatureFlags; }
    // Stores the flags and marks the program of every registered renderable's material
    // dirty, so that each takes its lighting variant again before it is next drawn.
    void setFeatureFlags(int32_t flags);

    // The fixed programs ("Shader/DiffuseColor.vsh" + "Shader/DiffuseColor.fsh", and
    // "Shader/DiffuseTexture.vsh" + "Shader/ShadowMapTranslent.fsh"); null before the
    // first initialize().
    static ShaderProgram* getColorProgram();
    static ShaderProgram* getTranslucentShadowProgram();

    // The lit pass: each renderable with its material's program, textures and automatic
    // uniforms, in list order (the scene sorts, culls and puts transparent renderables
    // last, and brings each material's shadow lights and program up to date first). What
    // equals the previous drawn renderable's (program, textures per slot, material values,
    // matrices, light set, shadow set, culled face, line width) is not set again; a
    // program change sends every value anew. Renderables without GL geometry or program
    // are skipped. From the first transparent material on, blending stays on and depth
    // writes off. `eyeDirection` is the camera's unit viewing direction; without a
    // `sunLight` the sun colour and direction are zero; `ambientColor` goes to materials
    // lit by the sun, the others keep their own. Ends with line width 1, back faces
    // culled, blending off, depth writes on and no texture on unit 0.
    void drawRenderables(const PointerArray<Renderable>& list, const math::Matrix4<float>& viewProjection,
                         const math::Vector3<float>& eyePosition, const math::Vector3<float>& eyeDirection,
                         Light* sunLight, const math::Vector3<float>& ambientColor);

    // Depth of one light's casters into its bound shadow map (between the light's
    // beginShadowPass and endShadowPass): an opaque part with the colour program up to the
    // first renderable whose slot-0 texture has alpha, then a translucent part with the
    // translucent shadow program for the rest of the list. Casters whose diffuse alpha ×
    // opacity is at most 0.5 cast nothing in the opaque part; translucent-part renderables
    // without a slot-0 texture are skipped (they would sample whatever is bound). Ends with
    // blending and culling on. Pushes one debug group per part.
    void drawRenderablesShadow(const PointerArray<Renderable>& list,
                               const math::Matrix4<float>& viewProjection);
    // Every renderable with diffuse alpha above 0.75 in its object-id colour, into the
    // object-id image; textures with alpha are bound so see-through texels are discarded.
    // Ends with depth test off, blending on, culling on and back faces culled.
    void drawRenderablesObjectId(const PointerArray<Renderable>& list,
                                 const math::Matrix4<float>& viewProjection);
    // Renderables with their own material programs and no lighting (background plans,
    // plan layer, overlay): blended, without face culling; the program, line width,
    // textures and uniforms change only where they differ from the previous drawn
    // renderable's. Ends with culling on and blending off; depth state is the caller's.
    void drawRenderablesUnlit(const PointerArray<Renderable>& list,
                              const math::Matrix4<float>& viewProjection);
    // The sky layer: the sky, ground, stars, sun dome and sun disk renderables, in this
    // order, each with its fixed blending, without depth test, depth writes or culling.
    // Draws only when the list holds those five parts, each with a material and a
    // program (a shorter or broken list draws nothing and changes no state); items past
    // the fifth are not read. Ends with depth test, depth writes and culling on, blending
    // off with the usual alpha blend function.
    void drawSkyDome(const PointerArray<Renderable>& list, const math::Matrix4<float>& viewProjection);
    // The sky layer's parts, in the order drawSkyDome reads them.
    enum SkyPart : int {
        eSkyPartSky,
        eSkyPartGround,
        eSkyPartStars,
        eSkyPartSunDome,
        eSkyPartSunDisk,
        eSkyPartCount
    };

    // The object-id program ("Shader/PrePassObjectId.vsh" + ".fsh"), made on the first
    // object-id pass; null before it.
    static ShaderProgram* getObjectIdProgram();

private:
    // Sends the renderable's lights (`u_lights`, and their number as `u_lightCount`).
    void uploadLights(const ShaderProgram& program, const Renderable& renderable);

    // Closes the gaps left by unregistered renderables, keeping the order, and gives
    // each renderable its new place.
    void compactRenderables() const;

    bool mInitialized = false;
    // The registered renderables in registration order, with null in the places of those
    // unregistered since the last compaction (mVacantRenderables of them). Compacted when
    // read, or when the gaps outnumber the renderables.
    mutable std::vector<Renderable*> mRenderables;
    mutable std::size_t mVacantRenderables = 0;
    int32_t mFeatureFlags = 0;
    // Position, colour × intensity and attenuation (three floats each) of every light of
    // the renderable being drawn; grows to the largest set seen and is reused.
    std::vector<float> mLightBuffer;
    std::unique_ptr<MeshManager> mMeshManager;
};

} // namespace engine3D
