#pragma once
// The outdoor surroundings of the 3D view: a sky hemisphere coloured from a gradient
// texture (horizontally by the sun's depth, vertically by elevation), a ground hemisphere
// of one colour, a star sphere that fades in at night, a sun dome with the glow around
// the sun, and a small sun disk. It holds no time or sun logic: the day-time simulation
// sets the first custom value of the materials (the sun's depth, 0 at the zenith to 1 at
// the nadir), the ground colour and the transforms of the stars, sun dome and sun disk.
//
// The five parts always exist, each with a material and a program, and enter the sky
// layer (layer 0) in the order sky, ground, stars, sun dome, sun disk, the order the
// render engine's sky pass draws them in. Without the clear-sky texture the sky is drawn
// in a plain light blue instead.
//
// Owns its five renderables and their meshes; made with a current GL context. Main
// thread only. The z axis is up; distances in metres.

#include <array>
#include <memory>

#include "Engine3D/SceneGraph/MovableObject.h"

namespace engine3D {

class Renderable;
class Scene;
class ShaderProgram;
class VertexData;

class SkyDome : public MovableObject {
public:
    enum Part : int { eSky, eGround, eStars, eSunDome, eSunDisk, ePartCount };
    // The dome meshes' resolution and radius.
    static constexpr int kSlices = 32;
    static constexpr int kStacks = 32;
    static constexpr float kRadius = 10.0f;

    SkyDome();
    ~SkyDome() override;
    SkyDome(const SkyDome&) = delete;
    SkyDome& operator=(const SkyDome&) = delete;

    // Shows or hides all five parts.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // Hands the scene to all five parts, in drawing order.
    void setScene(Scene* scene);

    Renderable* getPart(Part part) const { return mParts[static_cast<std::size_t>(part)].get(); }
    // Whether the clear-sky texture was found (otherwise the sky is plain light blue).
    bool hasSkyTexture() const { return mHasSkyTexture; }

    // The built-in programs, built on first call and released by the destructor.
    ShaderProgram* getSkyShaderProgram();
    ShaderProgram* getSunDomeShaderProgram();
    ShaderProgram* getSunDiskShaderProgram();
    ShaderProgram* getGroundShaderProgram();
    ShaderProgram* getStarsShaderProgram();
    // The sky's program when the clear-sky texture is missing.
    ShaderProgram* getFallbackSkyShaderProgram();

    // A dome mesh: slices + 1 columns of `kStacks` ring vertices, slices + 1 pole
    // vertices, (x, y, z, u, v) per vertex; for the sky, ground, stars and sun dome.
    static std::unique_ptr<VertexData> makeDomeMesh(Part part);

private:
    ShaderProgram* program(ShaderProgram*& cached, const char* fragment, const char* name);

    std::array<std::unique_ptr<Renderable>, ePartCount> mParts;
    ShaderProgram* mSkyProgram = nullptr;
    ShaderProgram* mSunDomeProgram = nullptr;
    ShaderProgram* mSunDiskProgram = nullptr;
    ShaderProgram* mGroundProgram = nullptr;
    ShaderProgram* mStarsProgram = nullptr;
    ShaderProgram* mFallbackSkyProgram = nullptr;
    bool mEnabled = true;
    bool mHasSkyTexture = false;
};

} // namespace engine3D
