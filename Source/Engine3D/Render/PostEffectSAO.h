#pragma once
// Scalable ambient occlusion: four passes over the scene's images. Pass 0 estimates the
// occlusion of each pixel from the depth image into the auxiliary pair, passes 1 and 2
// blur it horizontally and vertically (auxiliary to auxiliary), and pass 3 darkens the
// scene colour by it into the colour pair. The three programs are loaded on the first
// frame the effect runs.
//
// Never supported on any device, so no scene applies it; it stays complete and
// switchable. The camera must be set before the first apply (its owners set it at once).
//
// Owned by the day-time manager or the object preview; the camera is not owned. Main
// thread, with the GL context current.

#include <array>

#include "Engine3D/Render/PostEffect.h"

namespace engine3D {

class PostEffectSAO : public PostEffect {
public:
    PostEffectSAO() = default;
    // Gives back each loaded program.
    ~PostEffectSAO() override;

    void setCamera(Camera* camera) { mCamera = camera; }
    Camera* getCamera() const { return mCamera; }

    void resize(int32_t width, int32_t height, int32_t samples) override;
    // Loads each program still missing (occlusion, blur, composer) with its uniforms.
    void applyPrepass(int32_t samples) override;
    // Pass 0 reads the depth texture, passes 1 and 2 the auxiliary one, pass 3 the colour
    // and auxiliary ones; another pass number sets nothing.
    void apply(uint32_t colorTexture, uint32_t depthTexture, uint32_t objectIdTexture, uint32_t auxTexture,
               int32_t pass, int32_t samples) override;
    bool isSupported() const override { return false; }
    int32_t getEffectId() const override { return eSAO; }
    bool isReady() const override { return isSupported(); }
    int32_t getPassCount() const override { return 4; }
    bool needsObjectIds() const override { return false; }
    // Every pass but the last writes the auxiliary pair.
    bool writesToAuxiliary(int32_t pass) const override { return pass + 1 != getPassCount(); }
    std::string getName() const override { return "SAO"; }

    ShaderProgram* getAOProgram() const { return mAOProgram; }
    ShaderProgram* getBlurProgram() const { return mBlurProgram; }
    ShaderProgram* getComposerProgram() const { return mComposerProgram; }

private:
    // The occlusion pass's uniforms for the camera's current projection and this effect's
    // size: projInfo turns a pixel position (y down) and a view depth into a view-space
    // point; clipInfo turns a depth-buffer value into a view depth (the infinite form when
    // the frustum has no far plane); projScale is the pixel size of one unit at distance 1.
    struct OcclusionUniforms {
        std::array<float, 4> projInfo{};
        std::array<float, 3> clipInfo{};
        float projScale = 0.0f;
    };
    OcclusionUniforms computeOcclusionUniforms(Camera& camera) const;

    ShaderProgram* mAOProgram = nullptr;
    ShaderProgram* mBlurProgram = nullptr;
    ShaderProgram* mComposerProgram = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mSamples = 0;
    Camera* mCamera = nullptr;
    GLint mDepthBufferLocation = -2;
    GLint mProjInfoLocation = -2;
    GLint mClipInfoLocation = -2;
    GLint mProjScaleLocation = -2;
    GLint mSourceLocation = -2;
    GLint mAxisLocation = -2;
    GLint mDiffuseBufferLocation = -2;
    GLint mAOBufferLocation = -2;
};

} // namespace engine3D
