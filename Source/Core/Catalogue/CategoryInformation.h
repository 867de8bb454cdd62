#pragma once
// One category of the catalogue's trees (a row of "categories.csv"): a room, a kind of
// furnishing, a family of joinery or of materials, a root ("objects", "furnishings",
// "joineries", "materials"), or a virtual category whose content the catalogue computes
// (favourites, recently used, imported). Made by the catalogue loader and owned by the
// DatabaseManager; others keep a const pointer valid until the catalogue is reloaded.
// Main thread.

#include <array>
#include <cstdint>
#include <string>

#include "Core/Catalogue/DatabaseManagerLanguages.h"

namespace core {

class CategoryInformation {
public:
    std::string id;
    std::string parentId;
    // Position among its siblings.
    int32_t order = 0;
    CatalogueTexts titles;
    // The title in the current language; set when the category is listed, empty before.
    std::string title;
    // Content by the tree by room (0) and by furnishing (1): the sub-category rows plus
    // the objects (by categoryId / furnishingId) and materials filed directly under the
    // id. Only whether a count is zero matters: listings hide empty categories.
    std::array<uint64_t, 2> contentCount{0, 0};

    const std::string& getId() const { return id; }
    int32_t getOrder() const { return order; }
    const std::string& getTitle() const { return title; }
    // The name of the category's GUI image: "browser_" + the id with its first letter
    // lowered (ASCII) + "Button.svg".
    std::string getThumbnailPath() const;
    bool isNew() const;
    // Marks the category as seen, for this and every later run.
    void setIsOld() const;
};

} // namespace core
