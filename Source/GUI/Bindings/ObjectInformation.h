#pragma once
// One catalogue object (a piece of furniture, a door, a window, a roof) as the browser,
// the object panels and the detail view show it: a light value over the catalogue's
// record, which lives as long as the catalogue (until an online update reloads it), so it
// may be kept for a whole drag. DatabaseManager's queries make them; screen tests build
// them with testing::CatalogueRecords. Copying one is cheap. Main thread.

#include <string>

#include "Platform/Image.h"

namespace core {
class ObjectInformation;
}

namespace bindings {

class ObjectInformation {
public:
    // Over the catalogue's record (not owned; it must outlive the value).
    explicit ObjectInformation(const core::ObjectInformation& record) : mRecord(&record) {}

    // The catalogue id, which also names the model ("<id>.mod").
    std::string getId() const;
    // In the current language of the catalogue.
    std::string getTitle() const;
    // The browser thumbnail (WebP) decoded; an empty image when it cannot be read.
    platform::Image getObjectThumbnail() const;
    // Always "".
    std::string getIcon() const { return {}; }
    // Until setIsOld, for this and every later run (the settings keep the mark).
    bool isNew() const;
    void setIsOld() const;
    // The model's size as display text in the current unit; "" when it cannot be measured.
    std::string getLocatedDimensions() const;
    // The tag keys joined by single blanks; "" without tags.
    std::string getTagId() const;
    bool hasVRMapping() const;

    // The same catalogue record.
    friend bool operator==(const ObjectInformation&, const ObjectInformation&) = default;

private:
    friend struct CoreAccess;
    const core::ObjectInformation* mRecord;
};

} // namespace bindings
