#pragma once
// One search tag (a row of "tags.csv"): a key that objects list among their tags and its
// name in every catalogue language. A search that begins a tag's name finds the objects
// that carry its key. Made by the catalogue loader and owned by the DatabaseManager.
// Main thread.

#include <cstdint>
#include <string>

#include "Core/Catalogue/DatabaseManagerLanguages.h"

namespace core {

class TagInformation {
public:
    std::string key;
    // The number of the tag's row; kept, not used by any query.
    int32_t id = 0;
    CatalogueTexts names;
    // The name in the current language, folded for search (utilities::foldForSearch).
    std::string foldedName;
};

} // namespace core
