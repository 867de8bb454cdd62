#pragma once
// One surface material: a row of "materials.csv", an image the user imported as a
// material, or a favourite kept with its overlay colour. A plain value: every catalogue
// look-up hands out a copy. A record whose id is empty stands for "no material".
//
// A material coloured by the user carries the base id followed by an overlay suffix that
// starts with "_ovcol" ("oak_ovcolff8000colpic03contpic07"); the engine derives the
// coloured material from that full name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace core {

class MaterialInformation {
public:
    static constexpr std::string_view kOverlaySuffix = "_ovcol";

    std::string id;
    std::string categoryId;
    // Position among the materials of its category.
    int32_t order = 0;
    // Tag keys, sorted by bytes.
    std::vector<std::string> tags;
    // Red, green, blue on a 0 to 255 scale; -1 each when the material has no overlay colour.
    math::Vector3<float> overlayColor{-1.0f, -1.0f, -1.0f};
    // The two positions chosen in the colour picker; -1 each when none.
    math::Vector2<float> overlayColorIndexes{-1.0f, -1.0f};
    // An image imported by the user (filePath names it).
    bool imported = false;
    std::string filePath;
    bool hasVRMapping = false;
    std::string vrMapping;

    // The id cut before its first "_ovcol" when `withoutOverlay`, else the whole id.
    std::string getId(bool withoutOverlay) const;
    const std::string& getCategoryId() const { return categoryId; }
    // An imported material's file; otherwise the resource
    // "Database/TexturesThumbnails/<getId(withoutOverlay)>.webp".
    std::string getThumbnailPath(bool withoutOverlay) const;
    // The whole id (overlay suffix included) and ".mat".
    std::string getMaterialFileName() const;
    // The tags joined by single blanks; "" without tags.
    std::string getTagId() const;
    // True when the user picked an overlay colour.
    bool isColored() const { return overlayColorIndexes.x != -1.0f; }

    // `id` cut before the first occurrence of "_ovcol"; the whole id without one.
    static std::string_view withoutOverlaySuffix(std::string_view id);
};

} // namespace core
