#pragma once
// A camera lens flare drawn over the finished image when the camera looks towards the
// sun: a halo on the sun's screen position and fourteen coloured circles and hexagons on
// the line from the sun through the screen centre. Whether the sun is hidden is asked of
// the GPU with an occlusion query on a tiny quad at the far end of the depth range; its
// result is read a frame or more later, never waited for.
//
// Flare space: y spans [−1, 1] and x [−aspect, aspect], the screen centre at the origin.
// Element colours and sizes come from a generator with a fixed seed, so every flare looks
// the same from run to run.
//
// Owned by the scene that draws it; made and destroyed with a current GL context. Main
// thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>

#include "Math/Matrix4.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace engine3D {

class Camera;
class Light;
class ShaderProgram;
class Texture;
class VertexData;

class LensFlare {
public:
    struct FlareElement {
        std::shared_ptr<Texture> texture;
        // Parameter along the flare line: 0 on the sun, 1 at its far end.
        float position = 0.0f;
        // Side of the sprite in flare-space units.
        float size = 0.0f;
        math::Vector3<float> color{1.0f, 1.0f, 1.0f};
    };
    static constexpr int kElementCount = 15;

    // Makes the quad, the elements, the query and both programs.
    LensFlare();
    virtual ~LensFlare();
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;

    // Places the sun on the screen for this frame, as seen from `camera` (rotation only),
    // and sets the flare-space projection for a `width` × `height` viewport. The occlusion
    // quad is 0.01 flare-space units on a side, and never less than 1.5 pixels.
    void prepare(Camera* camera, Light* sunLight, int width, int height);
    // Reads a finished query's result into the visibility and issues the next one; while a
    // query is still pending, does nothing.
    void queryOcclusion();
    // Draws the elements additively, when the last query saw the sun and the camera looks
    // within about 53 degrees of it.
    void draw();

    const std::vector<FlareElement>& getElements() const { return mElements; }
    const math::Vector2<float>& getSunScreenPosition() const { return mSunScreenPosition; }
    const math::Vector2<float>& getFlareLine() const { return mFlareLine; }
    // Where an element's centre lies in flare space.
    math::Vector2<float> getElementCentre(int index) const;
    bool isQueryPending() const { return mQueryPending; }
    // Side of the occlusion quad in flare-space units.
    float getOccluderSize() const { return mOccluderSize; }
    float getTargetVisibility() const { return mTargetVisibility; }
    // Queries issued since construction.
    int getQueriesIssued() const { return mQueriesIssued; }

private:
    void uploadPlacement(GLint location, float scale, const math::Vector2<float>& translation) const;
    void uploadProjection(GLint location) const;

    Light* mLight = nullptr;
    Camera* mCamera = nullptr;
    ShaderProgram* mOcclusionProgram = nullptr;
    ShaderProgram* mFlareProgram = nullptr;
    std::vector<FlareElement> mElements;
    std::unique_ptr<VertexData> mQuad;
    int mWidth = 0;
    int mHeight = 0;
    float mOccluderSize = 0.01f;
    math::Matrix4<float> mProjection = math::Matrix4<float>::identity();
    math::Vector2<float> mSunScreenPosition{0.0f, 0.0f};
    math::Vector2<float> mFlareLine{0.0f, 0.0f};
    GLint mOcclusionProjection = -2;
    GLint mOcclusionPlacement = -2;
    GLint mFlareProjection = -2;
    GLint mFlarePlacement = -2;
    GLint mFlareColor = -2;
    GLint mFlareTexture = -2;
    GLuint mQuery = 0;
    bool mQueryPending = false;
    int mQueriesIssued = 0;
    float mTargetVisibility = 0.0f;
    float mVisibility = 0.0f;
};

} // namespace engine3D
