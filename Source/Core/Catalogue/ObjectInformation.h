#pragma once
// One catalogue object: a piece of furniture, a door, a window, a roof... (a row of
// "objects.csv"). Made only by the catalogue loader and owned by the DatabaseManager;
// everyone else keeps a const pointer (or the id), valid until the catalogue is
// reloaded. The new mark lives in the settings (CatalogueSettings), not here. Main thread.
//
// The id also names the object's model ("Database/Models/<id>.mod"), its thumbnails and
// its entry in the material-slot alias table.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Catalogue/DatabaseManagerLanguages.h"

namespace core {

class ObjectInformation {
public:
    std::string id;
    // How the model attaches and snaps (0 to 10, see arch::Object).
    int32_t constraintType = 0;
    // The object's category in the tree by room.
    std::string categoryId;
    // The object's category in the tree by kind of furnishing.
    std::string furnishingId;
    // Position among the objects of its category / of its furnishing category.
    int32_t order = 0;
    int32_t furnishingOrder = 0;
    // Tag keys, sorted by bytes; a repeated key stays repeated.
    std::vector<std::string> tags;
    // Kept from the table; never handed out (getIcon).
    std::string icon;
    // 1: new on the first launch; -1: never new; anything else: the default rule.
    int32_t forceNew = 0;
    bool hasVRMapping = false;
    // The mapping for the virtual-reality viewer, as the table writes it.
    std::string vrMapping;
    CatalogueTexts titles;

    const std::string& getId() const { return id; }
    const std::string& getCategoryId() const { return categoryId; }
    const std::string& getFurnishingId() const { return furnishingId; }
    // The title in the catalogue's current language.
    const std::string& getTitle() const;
    // The browser thumbnail: "Database/Icon@2x/<id>_preview_preview@2x.webp" in the
    // resources when that file exists, else the "_preview@2x.webp" one (unchecked).
    std::string getThumbnailPath() const;
    // The tags joined by single blanks; "" without tags.
    std::string getTagId() const;
    // True when one tag equals `tag` exactly (case-sensitive).
    bool hasTag(const std::string& tag) const;
    // Always empty: the table's icon column is not used for display.
    std::string getIcon() const { return {}; }
    // The model's size as display text, from the object entities; "" when none measure.
    std::string getLocatedDimensions() const;
    bool isNew() const;
    // Marks the object as seen, for this and every later run.
    void setIsOld() const;
};

} // namespace core
