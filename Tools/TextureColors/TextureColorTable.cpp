/*
 * Measures the flat colour of each WebP texture in a folder and gathers the results as lines of
 * text. A texture is decoded once, and its alpha flag decides the extension of its name, the
 * number of channels summed and the divisor of the mean. The table is built in the order of the
 * folder's listing and stops at the first texture that can't be decoded or whose name is already
 * taken.
 */
#include "TextureColors/TextureColorTable.h"

#include <cstdint>
#include <map>
#include <memory>

#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Utilities/StringHelper.h"

namespace tools {

namespace {

// Rounds to the nearest integer, halves upwards: 32640 / 256 = 127.5 becomes (32640 + 128) / 256 =
// 128. A zero denominator gives 0, which makes a texture with no visible pixel black.
int roundedRatio(uint64_t numerator, uint64_t denominator) {
    return denominator == 0 ? 0 : static_cast<int>((numerator + denominator / 2) / denominator);
}

} // namespace

std::optional<TextureColor> measureTexture(const std::string& path) {
    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    // A WebP texture decodes as premultiplied RGBA when it has alpha, as RGB otherwise: the
    // alpha flag is the one the engine's texture gets.
    const std::unique_ptr<uint8_t[]> pixels =
        platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false);
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;

    TextureColor color;
    const std::string file = utilities::StringHelper::getFileName(path);
    color.hasAlpha = hasAlpha != 0;
    // Without a dot, find gives npos and substr keeps the whole name.
    color.name = file.substr(0, file.find('.')) + (color.hasAlpha ? ".png" : ".jpg");

    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const int channels = color.hasAlpha ? 4 : 3;
    // Sums of 64 bits leave room for the later multiplication by 255. Without an alpha channel the
    // fourth sum is not used and the alpha keeps its default of 255.
    uint64_t sums[4] = {0, 0, 0, 0};
    for (uint64_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c) sums[c] += pixels[i * channels + c];
    if (color.hasAlpha) {
        // Premultiplied sums over the alpha sum: the alpha-weighted mean of the colours.
        color.red = roundedRatio(sums[0] * 255, sums[3]);
        color.green = roundedRatio(sums[1] * 255, sums[3]);
        color.blue = roundedRatio(sums[2] * 255, sums[3]);
        color.alpha = roundedRatio(sums[3], count);
    } else {
        color.red = roundedRatio(sums[0], count);
        color.green = roundedRatio(sums[1], count);
        color.blue = roundedRatio(sums[2], count);
    }
    return color;
}

bool makeTextureColorTable(const std::string& texturesFolder, std::string& table, std::string* error) {
    // From exported name to source file, so that a clash can name both files.
    std::map<std::string, std::string> fileOfName;
    // On failure the lines of the textures before the bad one stay in the table, so the result
    // must be checked before using it.
    table.clear();
    for (const std::string& file :
         platform::FileHelper::entryList(texturesFolder, std::vector<std::string>{".webp"})) {
        // The exporter references no texture whose name starts with ".".
        if (file.front() == '.') continue;
        const std::string path = texturesFolder + "/" + file;
        const std::optional<TextureColor> color = measureTexture(path);
        if (!color) {
            if (error) *error = "cannot decode " + path;
            return false;
        }
        if (const auto [known, added] = fileOfName.emplace(color->name, file); !added) {
            if (error) *error = known->second + " and " + file + " are both exported as " + color->name;
            return false;
        }
        table +=
            utilities::StringHelper::format("%s;%d;%d;%d;%d;%d\n", color->name.c_str(), color->red,
                                            color->green, color->blue, color->alpha, color->hasAlpha ? 1 : 0);
    }
    // A folder without textures also ends here, with an empty table.
    return true;
}

} // namespace tools
