/*
 * Builds core records from a test's plain fields and wraps them in the values that screens read.
 * Object and category values refer to records held in the store, so they must not outlive it,
 * while a material is built from a local record. The store also stands in for two core singletons,
 * answering the new marks and the dimension texts from its own maps.
 */
#include "GUI/Bindings/Testing/CatalogueRecords.h"

#include <algorithm>
#include <deque>

#include "Core/Catalogue/CatalogueModelDimensions.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Catalogue/CategoryInformation.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Catalogue/ObjectInformation.h"

namespace bindings::testing {

// The records, and the settings and measurer of a catalogue without a core.
struct CatalogueRecords::Store : core::CatalogueSettings, core::CatalogueModelDimensions {
    Store() {
        // Each place is taken only when empty, so a core that registered first keeps answering,
        // and of two stores alive together the first one does.
        if (core::CatalogueSettings::getInstance() == nullptr) core::CatalogueSettings::setInstance(this);
        if (core::CatalogueModelDimensions::getInstance() == nullptr)
            core::CatalogueModelDimensions::setInstance(this);
    }

    bool isFirstLaunch() override { return false; }
    // Indexing creates an empty map for a kind not seen before, so an unset kind reads as no
    // marks.
    StatusMap getNewStatus(NewStatusMap map) override { return maps[map]; }
    // An id without a mark gives nullopt, which a caller can tell from a stored false.
    std::optional<bool> findNewStatus(NewStatusMap map, const std::string& id) override {
        const StatusMap& statuses = maps[map];
        const auto found = statuses.find(id);
        return found != statuses.end() ? std::optional<bool>(found->second) : std::nullopt;
    }
    void setNewStatus(NewStatusMap map, const StatusMap& statuses) override { maps[map] = statuses; }
    std::string modelDimensionsText(const std::string& objectId) override {
        const auto found = dimensions.find(objectId);
        return found != dimensions.end() ? found->second : std::string();
    }

    // Stable addresses: the values point at these.
    std::deque<core::ObjectInformation> objects;
    // A deque, since emplace_back leaves references to earlier elements valid; a vector could move
    // them and break the values already handed out.
    std::deque<core::CategoryInformation> categories;
    std::map<NewStatusMap, StatusMap> maps;
    std::map<std::string, std::string> dimensions;
};

CatalogueRecords::CatalogueRecords() : mStore(std::make_unique<Store>()) {}

// Defined here, where Store is complete, because unique_ptr needs the full type to delete it.
CatalogueRecords::~CatalogueRecords() = default;

ObjectInformation CatalogueRecords::object(const Object& fields) {
    core::ObjectInformation& record = mStore->objects.emplace_back();
    record.id = fields.id;
    record.categoryId = fields.categoryId;
    record.tags = fields.tags;
    // The test's order is not kept: "wood", "chair" is stored as "chair", "wood".
    std::sort(record.tags.begin(), record.tags.end());
    record.hasVRMapping = fields.vrMapping;
    record.titles.fill(fields.title);
    // Keyed by id, so a second object with the same id replaces the text for both, though each
    // keeps its own record.
    mStore->dimensions[fields.id] = fields.dimensions;
    return ObjectInformation(record);
}

CategoryInformation CatalogueRecords::category(const Category& fields) {
    core::CategoryInformation& record = mStore->categories.emplace_back();
    record.id = fields.id;
    record.order = fields.order;
    record.titles.fill(fields.title);
    record.title = fields.title;
    return CategoryInformation(record);
}

MaterialInformation CatalogueRecords::material(const Material& fields) {
    core::MaterialInformation record;
    record.id = fields.id;
    record.categoryId = fields.categoryId;
    record.tags = fields.tags;
    std::sort(record.tags.begin(), record.tags.end());
    record.hasVRMapping = fields.vrMapping;
    record.imported = fields.imported;
    record.filePath = fields.filePath;
    if (fields.overlayColor) {
        // Scales the 0 to 1 range up to 0 to 255 without rounding: 0.5 becomes 127.5.
        record.overlayColor = {fields.overlayColor->red * 255.0f, fields.overlayColor->green * 255.0f,
                               fields.overlayColor->blue * 255.0f};
        record.overlayColorIndexes = {0.0f, 0.0f};
    }
    return MaterialInformation(record);
}

} // namespace bindings::testing
