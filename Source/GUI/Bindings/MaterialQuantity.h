#pragma once
// One material of the current storey's quantity report: where it lies (a surface in square
// metres), the wallpaper it takes when it covers walls, and what the catalogue says of it.
// A plain value made from the core's report record; a key the record lacks stays absent
// (the optional members) or empty.

#include <cstdint>
#include <optional>
#include <string>

namespace bindings {

// A report's overlay colour: red, green and blue from 0 to 255 (white for none).
struct QuantityColor {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    friend bool operator==(const QuantityColor&, const QuantityColor&) = default;
};

struct MaterialQuantity {
    std::string name;
    QuantityColor overlayColor;
    float surface = 0.0f;
    // Rolls of wallpaper without and with pattern matching: walls only.
    std::optional<float> rolls;
    std::optional<float> rollsJoined;
    // The catalogue category ("null" when the catalogue does not know the material) and
    // the material's file (an imported material's ".mat" name, else its thumbnail's path).
    std::string category;
    std::string fileName;
};

} // namespace bindings
