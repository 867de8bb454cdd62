#pragma once
// Cel shading by object colour: one pass that draws dark outlines over the scene colour
// wherever the object-id image changes colour, that is along every object's silhouette.
// Needs the scene's object-id image; supported only where the driver has depth textures.
// The program is loaded on the first frame the effect runs.
//
// Owned by the day-time manager. Main thread, with the GL context current.

#include "Engine3D/Render/PostEffect.h"

namespace engine3D {

class PostEffectCELShading : public PostEffect {
public:
    // Outline half-width in pixels, along x and y.
    static constexpr float kOutlineWidth = 2.0f;

    PostEffectCELShading() = default;
    // Gives the program back when loaded.
    ~PostEffectCELShading() override;

    void resize(int32_t width, int32_t height, int32_t samples) override;
    // Loads the program when not loaded.
    void applyPrepass(int32_t samples) override;
    // Colour on unit 0, object ids on unit 1; the depth and auxiliary textures, the pass
    // and the sample count are not used.
    void apply(uint32_t colorTexture, uint32_t depthTexture, uint32_t objectIdTexture, uint32_t auxTexture,
               int32_t pass, int32_t samples) override;
    // The driver's depth-texture capability.
    bool isSupported() const override;
    int32_t getEffectId() const override { return eCELShading; }
    bool isReady() const override { return isSupported(); }
    int32_t getPassCount() const override { return 1; }
    bool needsObjectIds() const override { return true; }
    bool writesToAuxiliary(int32_t) const override { return false; }
    std::string getName() const override { return "CELShading"; }

    ShaderProgram* getProgram() const { return mProgram; }

private:
    ShaderProgram* mProgram = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mSamples = 0;
};

} // namespace engine3D
