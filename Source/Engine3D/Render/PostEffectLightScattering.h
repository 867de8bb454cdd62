#pragma once
// Light scattering: one pass of light shafts drawn from the sun's position on the screen
// over the scene colour, strongest when the camera looks straight at the sun and gone
// once the sun is 60 degrees or more off the viewing direction. The depth image tells
// open sky (where the light starts) from geometry. The program is loaded at construction.
//
// Never supported on any device, so no scene applies it; it stays complete and
// switchable. Ready only with a camera and a sun light (neither owned).
//
// Owned by the day-time manager, which also sets mSimulation (the effect never reads
// it). Main thread, with the GL context current (construction included).

#include "Engine3D/Render/PostEffect.h"

namespace engine3D {

class DayTimeSimulation;
class Light;

class PostEffectLightScattering : public PostEffect {
public:
    static constexpr float kExposure = 0.0034f;
    static constexpr float kDecay = 1.0f;
    static constexpr float kDensity = 0.84f;
    static constexpr float kWeight = 5.65f;

    // Loads the program and looks up its uniforms.
    PostEffectLightScattering();
    // Gives the program back.
    ~PostEffectLightScattering() override;

    void setSunLight(Light* light) { mSunLight = light; }
    void setCamera(Camera* camera) { mCamera = camera; }
    Light* getSunLight() const { return mSunLight; }
    Camera* getCamera() const { return mCamera; }

    void resize(int32_t width, int32_t height, int32_t samples) override;
    void applyPrepass(int32_t) override {}
    // Colour on unit 0, depth on unit 1; the object-id and auxiliary textures, the pass and
    // the sample count are not used.
    void apply(uint32_t colorTexture, uint32_t depthTexture, uint32_t objectIdTexture, uint32_t auxTexture,
               int32_t pass, int32_t samples) override;
    bool isSupported() const override { return false; }
    int32_t getEffectId() const override { return eLightScattering; }
    bool isReady() const override { return mCamera && isSupported() && mSunLight; }
    int32_t getPassCount() const override { return 1; }
    bool needsObjectIds() const override { return false; }
    bool writesToAuxiliary(int32_t) const override { return false; }
    std::string getName() const override { return "LightScattering"; }

    ShaderProgram* getProgram() const { return mProgram; }

private:
    Light* mSunLight = nullptr;
    Camera* mCamera = nullptr;
    ShaderProgram* mProgram = nullptr;

public:
    // The day-time simulation the effect belongs to; written by the owner.
    DayTimeSimulation* mSimulation = nullptr;

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mSamples = 0;
    GLint mExposureLocation = -2;
    GLint mDecayLocation = -2;
    GLint mDensityLocation = -2;
    GLint mWeightLocation = -2;
    GLint mLightScreenPosLocation = -2;
    GLint mLightColorLocation = -2;
    GLint mRatioLocation = -2;
};

} // namespace engine3D
