#include "Core/Catalogue/DatabaseManager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <list>
#include <string_view>

#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

DatabaseManager* g_instance = nullptr;

// Never listed. "DebugShowroom" is the debug category of the showroom edition, which
// shares the table.
constexpr std::array<std::string_view, 7> kHiddenCategories = {
    "Debug", "Invalid", "DebugMaterials", "InvalidMaterials", "Release", "ReleaseMaterials", "DebugShowroom"};

// Listed even when empty: their content is computed, not filed.
constexpr std::array<std::string_view, 8> kVirtualCategories = {
    "ImportedMaterials", "FavoritesMaterials", "FavoritesObjectsRooms",    "FavoritesObjectsFurnishings",
    "RecentMaterials",   "RecentObjectsRooms", "RecentObjectsFurnishings", "RecentJoineries"};

// The image files that can be imported as materials.
constexpr std::array<std::string_view, 4> kImageExtensions = {"png", "webp", "jpg", "jpeg"};

template <size_t N> bool contains(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

DatabaseManager::DatabaseManager() {
    g_instance = this;
}

DatabaseManager::~DatabaseManager() {
    if (g_instance == this) g_instance = nullptr;
}

DatabaseManager* DatabaseManager::getInstance() {
    return g_instance;
}

int32_t DatabaseManager::currentLanguageIndex() {
    return g_instance ? g_instance->languageIndex_ : 0;
}

bool DatabaseManager::isHiddenCategory(const std::string& id) {
    return contains(kHiddenCategories, id);
}

bool DatabaseManager::isVirtualCategory(const std::string& id) {
    return contains(kVirtualCategories, id);
}

void DatabaseManager::init(const std::string& databaseFolder, const std::string& language) {
    language_ = language;
    // Kept as written (spelling included): tests and log readers match this text.
    if (!language.empty())
        VMR_LOG_INFO("Langage a l'initialisation de la BDD : %s", language.c_str());
    else
        VMR_LOG_INFO("Pas de Langage définie a l'initialisation de la BDD");
    const int32_t index = catalogueLanguageIndex(language);
    languageIndex_ = index < 0 ? 0 : index;
    if (index < 0) language_ = "en";

    // A second init starts from an empty catalogue rather than appending duplicates.
    categories_.clear();
    materials_.clear();
    objects_.clear();
    tags_.clear();
    objectSearchTexts_.clear();
    materialSearchTexts_.clear();

    const auto start = std::chrono::steady_clock::now();
    // Materials and objects first: the categories' content counts read them.
    loadMaterials(databaseFolder);
    loadObjects(databaseFolder);
    loadCategories(databaseFolder);
    loadTags(databaseFolder);
    mergeNewStatus();
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Kept as written (spelling included): tests and log readers match this text.
    VMR_LOG_INFO("Init database %f ms\n", elapsed);
}

const ObjectInformation* DatabaseManager::getObjectInformation(const std::string& id) const {
    for (const auto& object : objects_)
        if (object->id == id) return object.get();
    return nullptr;
}

const CategoryInformation* DatabaseManager::getCategoryInformation(const std::string& id) const {
    for (const auto& category : categories_)
        if (category->id == id) return category.get();
    return nullptr;
}

MaterialInformation DatabaseManager::getMaterialInformation(const std::string& id) const {
    // A coloured material is its base material; the colour is not decoded here.
    const std::string base(MaterialInformation::withoutOverlaySuffix(id));
    for (const MaterialInformation& material : materials_)
        if (material.id == base) return material;
    return getImportedMaterialInformation(base);
}

MaterialInformation DatabaseManager::getImportedMaterialInformation(const std::string& name) const {
    MaterialInformation record;
    CatalogueImportedTextures* imported = CatalogueImportedTextures::getInstance();
    // A file named only by extensions (".png") would otherwise give a record whose
    // empty id says "no material" while its other fields say "imported".
    if (!imported || name.empty()) return record;
    const std::string folder = imported->getImportedTexturesPath();
    if (!platform::FileHelper::exists(folder)) return record;

    // Sorted, so that among "photo.png" and "photo.webp" the same one wins on every run.
    std::list<std::string> files = platform::FileHelper::entryList(folder, platform::FileHelper::kEntryFiles);
    files.sort();
    using utilities::StringHelper;
    for (const std::string& file : files) {
        if (!contains(kImageExtensions, StringHelper::getFileExtension(file))) continue;
        if (StringHelper::getFileNameWithoutExtensions(file) != name) continue;
        record.id = name;
        record.categoryId = "ImportedMaterials";
        record.order = 0;
        record.imported = true;
        record.filePath = folder + "/" + file;
        break;
    }
    return record;
}

bool DatabaseManager::isJoinery(const ObjectInformation& object) const {
    const CategoryInformation* category = getCategoryInformation(object.categoryId);
    if (!category) {
        // Kept as written (spelling included): tests and log readers match this text.
        VMR_LOG_INFO("Error - Cant find category info for object '%s'", object.id.c_str());
        return false;
    }
    return category->parentId == "joineries";
}

} // namespace core
