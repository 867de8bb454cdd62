#pragma once
// The sixteen languages of the catalogue, in the order of its text columns: the headers
// of the title columns of "objects.csv" and "categories.csv" are these codes, and the
// name columns of "tags.csv" follow the same order. A record keeps one text per
// language, indexed by the position here. Constants; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr size_t kCatalogueLanguageCount = 16;

inline constexpr std::array<std::string_view, kCatalogueLanguageCount> kCatalogueLanguages = {
    "en", "fr", "de", "it", "ja", "pt", "ru", "es", "ko", "nl", "zh-Hans", "sv", "nb", "fi", "tr", "zh-Hant"};

// One text per catalogue language.
using CatalogueTexts = std::array<std::string, kCatalogueLanguageCount>;

// The position of `code` in the table (exact, case-sensitive), or -1.
inline int32_t catalogueLanguageIndex(std::string_view code) {
    for (size_t i = 0; i < kCatalogueLanguageCount; ++i)
        if (kCatalogueLanguages[i] == code) return static_cast<int32_t>(i);
    return -1;
}

} // namespace core
