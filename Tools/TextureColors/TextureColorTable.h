#pragma once
// The texture table of the model-service export: for every shipped texture, the name the
// OBJ exporter writes for it, the flat colour that stands for it and whether it has an
// alpha channel. A line reads "<name>;<red>;<green>;<blue>;<mean alpha>;<alpha flag>",
// without a header (the reader takes every line of six fields as an entry).
//
// Deterministic: the same textures give the same table. One thread.

#include <optional>
#include <string>
#include <vector>

namespace tools {

struct TextureColor {
    // The exporter's name: the file name up to its first ".", then ".png" for a texture
    // with an alpha channel and ".jpg" for one without.
    std::string name;
    int red = 0;
    int green = 0;
    int blue = 0;
    // The mean alpha, 255 without an alpha channel; the reader does not use it.
    int alpha = 255;
    bool hasAlpha = false;
};

// The entry of one texture file. The colour is the mean over the pixels weighted by their
// alpha, so that the transparent holes of a fence do not darken it (black for a texture
// transparent throughout). Nothing when the file cannot be decoded.
std::optional<TextureColor> measureTexture(const std::string& path);

// The table of every ".webp" file of the folder, in the order of the names. False, with the
// reason in `error`, when a texture cannot be decoded or two textures get the same name.
bool makeTextureColorTable(const std::string& texturesFolder, std::string& table, std::string* error);

} // namespace tools
