#pragma once
// Draws the catalogue thumbnails of our models without a window: a headless OpenGL ES 3
// context, the engine's vertex data and shader program classes, one in-code program that
// shades each sub-mesh in its material's colour (the mean colour of its texture times
// its diffuse colour) under a key and a fill light, and the read-back of the frame.
//
// The model is seen from the front (-y), a little from the right and from above, framed
// to fill the picture; the background is transparent. Pictures are drawn at twice their
// size and filtered down.
//
// Owns the GL context; one thread (the one that created it).

#include <map>
#include <memory>
#include <string>

#include "Common/RgbaImage.h"
#include "Math/Vector4.h"

namespace platform {
class HeadlessGLContext;
}

namespace engine3D {
class ShaderProgram;
}

namespace tools {

class ThumbnailRenderer {
public:
    // A renderer of `size` x `size` pictures; null with the reason in `whyNot` when no
    // headless context or program can be made.
    static std::unique_ptr<ThumbnailRenderer> create(int size, std::string* whyNot);
    ~ThumbnailRenderer();

    // The picture of the model file at `modelPath` (its ".matl" beside it), texture
    // names resolved under `dataFolder`. False with the reason in `error`.
    bool render(const std::string& modelPath, const std::string& dataFolder, RgbaImage& picture,
                std::string* error);

    int size() const { return mSize; }

private:
    ThumbnailRenderer() = default;
    // The mean colour of a texture file (white when it cannot be read), cached by path.
    math::Vector4<float> meanTextureColour(const std::string& path);

    std::unique_ptr<platform::HeadlessGLContext> mContext;
    engine3D::ShaderProgram* mProgram = nullptr;
    int mSize = 0;
    std::map<std::string, math::Vector4<float>> mTextureColours;
};

} // namespace tools
