// Loading the four catalogue tables, the categories' content counts and the merge of new
// catalogue ids into the settings' new-status maps.
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/DatabaseManagerTable.h"
#include "Utilities/SearchFold.h"

namespace core {

namespace {

using Table = DatabaseManagerTable;

// Columns read by name, in the order they are looked for (and reported when missing).
// Each table reads its own edition's category and order columns ("tervane...") and
// ignores every other column.
enum ObjectColumn : size_t {
    kObjectBddOrder,
    kObjectId,
    kObjectConstraintType,
    kObjectCategoryId,
    kObjectFurnishingId,
    kObjectOrder,
    kObjectFurnishingOrder,
    kObjectTags,
    kObjectIcon,
    kObjectForceNew,
    kObjectHasVRMapping,
    kObjectVRMapping,
    kObjectFirstTitle,
};
const char* const kObjectColumns[] = {"bddOrder",     "id",           "constraintType",  "tervaneCategoryId",
                                      "furnishingId", "tervaneOrder", "furnishingOrder", "tag_id",
                                      "icon",         "forceNew",     "hasVRMapping",    "VRMapping"};

enum MaterialColumn : size_t {
    kMaterialBddOrder,
    kMaterialId,
    kMaterialCategoryId,
    kMaterialOrder,
    kMaterialTags,
    kMaterialHasVRMapping,
    kMaterialVRMapping,
};
const char* const kMaterialColumns[] = {"bddOrder", "id",           "categoryId", "tervaneOrder",
                                        "tag_id",   "hasVRMapping", "VRMapping"};

enum CategoryColumn : size_t {
    kCategoryId,
    kCategoryParentId,
    kCategoryOrder,
    kCategoryFirstTitle,
};
const char* const kCategoryColumns[] = {"id", "parentId", "tervaneOrder"};

// "tags.csv" is read by position: id, key, then one name per language.
constexpr size_t kTagIdPosition = 0;
constexpr size_t kTagKeyPosition = 1;
constexpr size_t kTagFirstNamePosition = 2;
constexpr size_t kTagWidth = kTagFirstNamePosition + kCatalogueLanguageCount;

// The named columns followed by the sixteen language columns when `withTitles`.
template <size_t N> std::vector<std::string> columnNames(const char* const (&names)[N], bool withTitles) {
    std::vector<std::string> all(std::begin(names), std::end(names));
    if (withTitles)
        for (std::string_view code : kCatalogueLanguages) all.emplace_back(code);
    return all;
}

void readTexts(utilities::CSVRow& row, const std::vector<size_t>& columns, size_t first,
               CatalogueTexts& texts) {
    for (size_t i = 0; i < kCatalogueLanguageCount; ++i) texts[i] = Table::take(row, columns[first + i]);
}

} // namespace

void DatabaseManager::loadMaterials(const std::string& databaseFolder) {
    Table table(databaseFolder, "materials.csv");
    if (table.isEmpty()) {
        table.reportEmpty();
        return;
    }
    const std::vector<size_t> columns = table.findColumns(columnNames(kMaterialColumns, false));
    table.reportShortRows(table.header().size());
    materials_.reserve(table.dataRowCount());
    materialSearchTexts_.reserve(table.dataRowCount());
    for (size_t r = 1; r <= table.dataRowCount(); ++r) {
        utilities::CSVRow& row = table.row(r);
        MaterialInformation& material = materials_.emplace_back();
        material.id = Table::take(row, columns[kMaterialId]);
        material.categoryId = Table::take(row, columns[kMaterialCategoryId]);
        material.order = Table::toInteger(Table::field(row, columns[kMaterialOrder]));
        material.tags = Table::toTagWords(Table::field(row, columns[kMaterialTags]));
        material.hasVRMapping = Table::toBoolean(Table::field(row, columns[kMaterialHasVRMapping]));
        material.vrMapping = Table::take(row, columns[kMaterialVRMapping]);
        materialSearchTexts_.push_back(utilities::foldForSearch(material.id));
    }
}

void DatabaseManager::loadObjects(const std::string& databaseFolder) {
    Table table(databaseFolder, "objects.csv");
    if (table.isEmpty()) {
        table.reportEmpty();
        return;
    }
    const std::vector<size_t> columns = table.findColumns(columnNames(kObjectColumns, true));
    table.reportShortRows(table.header().size());
    objects_.reserve(table.dataRowCount());
    for (size_t r = 1; r <= table.dataRowCount(); ++r) {
        utilities::CSVRow& row = table.row(r);
        auto object = std::make_unique<ObjectInformation>();
        object->id = Table::take(row, columns[kObjectId]);
        object->constraintType = Table::toInteger(Table::field(row, columns[kObjectConstraintType]));
        object->categoryId = Table::take(row, columns[kObjectCategoryId]);
        object->furnishingId = Table::take(row, columns[kObjectFurnishingId]);
        object->order = Table::toInteger(Table::field(row, columns[kObjectOrder]));
        object->furnishingOrder = Table::toInteger(Table::field(row, columns[kObjectFurnishingOrder]));
        object->tags = Table::toTagWords(Table::field(row, columns[kObjectTags]));
        object->icon = Table::take(row, columns[kObjectIcon]);
        object->forceNew = Table::toInteger(Table::field(row, columns[kObjectForceNew]));
        object->hasVRMapping = Table::toBoolean(Table::field(row, columns[kObjectHasVRMapping]));
        object->vrMapping = Table::take(row, columns[kObjectVRMapping]);
        readTexts(row, columns, kObjectFirstTitle, object->titles);
        objects_.push_back(std::move(object));
    }
    objectSearchTexts_.reserve(objects_.size());
    for (const auto& object : objects_)
        objectSearchTexts_.push_back(utilities::foldForSearch(object->titles[languageIndex_]));
}

void DatabaseManager::loadCategories(const std::string& databaseFolder) {
    Table table(databaseFolder, "categories.csv");
    if (table.isEmpty()) {
        table.reportEmpty();
        return;
    }
    const std::vector<size_t> columns = table.findColumns(columnNames(kCategoryColumns, true));
    table.reportShortRows(table.header().size());
    categories_.reserve(table.dataRowCount());
    for (size_t r = 1; r <= table.dataRowCount(); ++r) {
        utilities::CSVRow& row = table.row(r);
        auto category = std::make_unique<CategoryInformation>();
        category->id = Table::take(row, columns[kCategoryId]);
        category->parentId = Table::take(row, columns[kCategoryParentId]);
        category->order = Table::toInteger(Table::field(row, columns[kCategoryOrder]));
        readTexts(row, columns, kCategoryFirstTitle, category->titles);
        categories_.push_back(std::move(category));
    }
    computeContentCounts();
}

void DatabaseManager::loadTags(const std::string& databaseFolder) {
    // An absent or empty tags table leaves a usable catalogue without tags; no pop-up.
    Table table(databaseFolder, "tags.csv");
    table.reportShortRows(kTagWidth);
    tags_.reserve(table.dataRowCount());
    for (size_t r = 1; r <= table.dataRowCount(); ++r) {
        utilities::CSVRow& row = table.row(r);
        auto tag = std::make_unique<TagInformation>();
        tag->id = Table::toInteger(Table::field(row, kTagIdPosition));
        tag->key = Table::take(row, kTagKeyPosition);
        for (size_t i = 0; i < kCatalogueLanguageCount; ++i)
            tag->names[i] = Table::take(row, kTagFirstNamePosition + i);
        tag->foldedName = utilities::foldForSearch(tag->names[languageIndex_]);
        tags_.push_back(std::move(tag));
    }
    // Byte order, so that a search finds the first name beginning with its text by a
    // binary search (a name that is a prefix of another comes first).
    std::stable_sort(tags_.begin(), tags_.end(),
                     [](const auto& a, const auto& b) { return a->foldedName < b->foldedName; });
}

// Listings only ask whether a count is zero, so each count is the plain number of
// sub-category rows plus the objects and materials filed directly under the id: a
// category is non-empty exactly when it has a child row or holds something itself.
void DatabaseManager::computeContentCounts() {
    std::unordered_map<std::string_view, uint64_t> children;
    std::unordered_map<std::string_view, uint64_t> byCategory;
    std::unordered_map<std::string_view, uint64_t> byFurnishing;
    for (const auto& category : categories_)
        if (category->id != category->parentId) ++children[category->parentId];
    for (const auto& object : objects_) {
        ++byCategory[object->categoryId];
        ++byFurnishing[object->furnishingId];
    }
    // Materials count in both trees.
    for (const MaterialInformation& material : materials_) {
        ++byCategory[material.categoryId];
        ++byFurnishing[material.categoryId];
    }
    const auto countOf = [](const std::unordered_map<std::string_view, uint64_t>& counts,
                            std::string_view id) {
        const auto found = counts.find(id);
        return found == counts.end() ? uint64_t{0} : found->second;
    };
    for (const auto& category : categories_) {
        const uint64_t rows = countOf(children, category->id);
        category->contentCount = {rows + countOf(byCategory, category->id),
                                  rows + countOf(byFurnishing, category->id)};
    }
}

// Ids new to this installation are added as new; on the first launch nothing is new but
// the objects the catalogue forces. An id already in a map keeps its flag, and ids the
// catalogue no longer lists stay in the maps.
void DatabaseManager::mergeNewStatus() const {
    CatalogueSettings* settings = CatalogueSettings::getInstance();
    if (!settings) return;
    const bool firstLaunch = settings->isFirstLaunch();

    CatalogueSettings::StatusMap objectStatus =
        settings->getNewStatus(CatalogueSettings::NewStatusMap::kObjects);
    for (const auto& object : objects_) {
        const bool known = objectStatus.count(object->id) != 0;
        if (known) continue;
        const bool isNew = firstLaunch ? object->forceNew == 1 : object->forceNew != -1;
        objectStatus.emplace(object->id, isNew);
    }
    settings->setNewStatus(CatalogueSettings::NewStatusMap::kObjects, objectStatus);

    CatalogueSettings::StatusMap categoryStatus =
        settings->getNewStatus(CatalogueSettings::NewStatusMap::kCategories);
    for (const auto& category : categories_) categoryStatus.emplace(category->id, !firstLaunch);
    settings->setNewStatus(CatalogueSettings::NewStatusMap::kCategories, categoryStatus);
}

} // namespace core
