#pragma once
// A post effect: a full-screen image operation that a scene runs after its opaque passes
// and before its lens flare and overlay. The scene owns the off-screen textures, the
// framebuffer and the full-screen quad and ping-pongs between two colour and two
// auxiliary textures (PostEffectPingPong); an effect only picks the program of a pass,
// binds the textures the pass reads, sets its uniforms and says how many passes it has,
// which of them write the auxiliary pair and whether it needs the object-id image.
//
// Per frame, for each active effect in list order: resize, applyPrepass, and after the
// opaque passes apply once per pass, each followed by the scene's draw of the quad. A
// scene applies an effect only when isReady, isSupported and mEnabled all hold.
//
// Programs come from the shader program manager and are given back to it, never deleted.
// A uniform the program lacks has location ShaderProgram::kAbsentUniform and is not
// uploaded. Texture binds and uniform uploads go through GLEntryPoints. Owned by the day-time manager or the
// object preview; scenes hold pointers only. Main thread, with the GL context current.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "Math/Matrix4.h"

namespace engine3D {

class Camera;
class ShaderProgram;

class PostEffect {
public:
    // The kinds, as bits.
    enum EffectId : int32_t {
        eCELShading = 2,
        eSAO = 4,
        eLightScattering = 8,
    };

    PostEffect() = default;
    virtual ~PostEffect();
    PostEffect(const PostEffect&) = delete;
    PostEffect& operator=(const PostEffect&) = delete;

    // The frame's size in pixels and the sample count in use (0 when not multisampled).
    virtual void resize(int32_t width, int32_t height, int32_t samples) = 0;
    // Work before the scene draws the frame (loading programs on first use).
    virtual void applyPrepass(int32_t samples) = 0;
    // Prepares pass `pass` (from 0) for the full-screen quad the scene draws right after:
    // the pass's program in use, its input textures bound and its uniforms set. The
    // textures are GL names, 0 where the scene has none. The last unit used stays active.
    virtual void apply(uint32_t colorTexture, uint32_t depthTexture, uint32_t objectIdTexture,
                       uint32_t auxTexture, int32_t pass, int32_t samples) = 0;
    virtual bool isSupported() const = 0;
    virtual int32_t getEffectId() const = 0;
    // Whether the effect has what it needs to run.
    virtual bool isReady() const = 0;
    virtual int32_t getPassCount() const = 0;
    // Whether the scene must render the object-id image.
    virtual bool needsObjectIds() const = 0;
    // Whether pass `pass` renders into the auxiliary pair rather than the colour pair.
    virtual bool writesToAuxiliary(int32_t pass) const = 0;
    // Names the scene's debug groups ("<name>::applyPrepass", "<name>::apply/draw").
    virtual std::string getName() const = 0;

    // Written directly by the owners; true after construction.
    bool mEnabled = true;

protected:
    // The location of `name` in `program`; kAbsentUniform when the program lacks it or
    // is missing or unlinked.
    static GLint lookUpUniform(const ShaderProgram* program, const char* name);
    // Binds `texture` as GL_TEXTURE_2D on `unit` (left active) and points `sampler` at it.
    static void bindInput(int32_t unit, GLuint texture, GLint sampler);
    // The projection of the camera's frustum, brought up to date first when dirty.
    static const math::Matrix4<float>& currentProjection(Camera& camera);
};

} // namespace engine3D
