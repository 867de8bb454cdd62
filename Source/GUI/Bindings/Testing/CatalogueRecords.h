#pragma once
// Catalogue records for screen tests, made from plain fields: category and object values
// over records this object keeps (they live as long as it does), and material values with
// their own copy. While it lives, and unless the real core has registered its own, it keeps
// the new marks (isNew, setIsOld) and answers the objects' dimension texts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/Bindings/Types.h"

namespace bindings::testing {

class CatalogueRecords {
public:
    CatalogueRecords();
    ~CatalogueRecords();
    CatalogueRecords(const CatalogueRecords&) = delete;
    CatalogueRecords& operator=(const CatalogueRecords&) = delete;

    struct Object {
        std::string id;
        // In every language.
        std::string title;
        std::string categoryId;
        std::vector<std::string> tags;
        bool vrMapping = false;
        // What getLocatedDimensions answers.
        std::string dimensions;
    };
    struct Category {
        std::string id;
        std::string title;
        std::int32_t order = 0;
    };
    struct Material {
        std::string id;
        std::string categoryId;
        std::vector<std::string> tags;
        bool vrMapping = false;
        // From 0 to 1; none for a material without an overlay colour.
        std::optional<Rgb> overlayColor;
        // An imported image, and its file.
        bool imported = false;
        std::string filePath;
    };

    ObjectInformation object(const Object& fields);
    CategoryInformation category(const Category& fields);
    static MaterialInformation material(const Material& fields);

private:
    struct Store;
    std::unique_ptr<Store> mStore;
};

} // namespace bindings::testing
