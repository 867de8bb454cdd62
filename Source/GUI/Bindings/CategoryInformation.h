#pragma once
// One category of the catalogue as the browser lists it (a room, a kind of furnishing, a
// family of joinery or materials, or a virtual category such as the favourites): a light
// value over the catalogue's record, which lives as long as the catalogue (until an online
// update reloads it). DatabaseManager::getSubCategories makes them; screen tests build them
// with testing::CatalogueRecords. Copying one is cheap. Main thread.
//
// The category's image is an SVG, which only the toolkit draws: the record names it
// (getImageThumbnail) and resolves it (getCategoryThumbnailPath), the screens draw it.

#include <cstdint>
#include <string>

namespace core {
class CategoryInformation;
}

namespace bindings {

class CategoryInformation {
public:
    // Over the catalogue's record (not owned; it must outlive the value).
    explicit CategoryInformation(const core::CategoryInformation& record) : mRecord(&record) {}

    std::string getId() const;
    // In the current language (set when the catalogue lists the category).
    std::string getTitle() const;
    // "browser_" + the id with its first letter lowered + "Button.svg":
    // "browser_bathroomButton.svg" for "Bathroom".
    std::string getImageThumbnail() const;
    // That image's file through ImagePaths; "" when there is none.
    std::string getCategoryThumbnailPath() const;
    std::int32_t getOrder() const;
    // Until setIsOld, for this and every later run (the settings keep the mark).
    bool isNew() const;
    void setIsOld() const;

    friend bool operator==(const CategoryInformation&, const CategoryInformation&) = default;

private:
    friend struct CoreAccess;
    const core::CategoryInformation* mRecord;
};

} // namespace bindings
