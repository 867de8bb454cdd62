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

#include <vector>

#include "Common/RgbaImage.h"
#include "Engine3D/Render/VertexData.h"
#include "Math/AABB3.h"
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
    // One sub-mesh ready to draw, in its material's colour.
    struct DrawItem {
        std::unique_ptr<engine3D::VertexData> vertices;
        math::Vector4<float> colour;
    };

    ThumbnailRenderer() = default;
    // The colour of every material of the model's library, by name.
    bool readColours(const std::string& modelPath, const std::string& dataFolder,
                     std::map<std::string, math::Vector4<float>>& colours, std::string* error);
    // Frames the box and draws the items, opaque ones first.
    void draw(std::vector<DrawItem>& items, const math::AABB3<float>& box);
    // The frame filtered down to the picture's size.
    void readBack(RgbaImage& picture) const;
    // The mean colour of a texture file (white when it cannot be read), cached by path.
    math::Vector4<float> meanTextureColour(const std::string& path);

    std::unique_ptr<platform::HeadlessGLContext> mContext;
    engine3D::ShaderProgram* mProgram = nullptr;
    int mSize = 0;
    std::map<std::string, math::Vector4<float>> mTextureColours;
};

} // namespace tools
