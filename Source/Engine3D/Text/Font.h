#pragma once
// A font that draws text in the 3D and plan views as textured quads: it lays a string out,
// puts each glyph it has not drawn before into its glyph atlas, and appends one quad per
// glyph, with texture coordinates in the atlas, to a dynamic storage. Text entities get
// their font from the FontCache by name and size; a material can take the atlas texture.
//
// Owned by the FontCache; main thread, with the engine's GL context current.

#include <cstdint>
#include <memory>
#include <string>

namespace engine3D {

class DynamicStorage;
class Texture;

class Font {
public:
    virtual ~Font() = default;

    virtual const std::string& getName() const = 0;
    // The glyph atlas's texture: one per font for its whole life.
    virtual std::shared_ptr<Texture> getTexture() const = 0;
    // Appends the quads of `text` (UTF-8) to `storage`, the block centred on y = 0, and
    // writes the width and height of its bounds (0 for no line) where given. The caller
    // empties the storage first. The two integer settings of the calling entity are not
    // read.
    virtual void buildText(const std::string& text, DynamicStorage& storage, int32_t settingA,
                           int32_t settingB, float* width, float* height) = 0;
    // The size in points.
    virtual float getSize() const = 0;
    // The atlas cell's glyph size in pixels, margins excluded.
    virtual float getPixelSize() const = 0;
    virtual float getScale() const = 0;
};

} // namespace engine3D
