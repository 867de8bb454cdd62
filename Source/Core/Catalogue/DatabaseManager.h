#pragma once
// Despite its name, no database: the in-memory catalogue read from the CSV tables.
//
// The catalogue: every object, material, category and tag the application ships, loaded
// from the four tables of the database folder ("objects.csv", "materials.csv",
// "categories.csv", "tags.csv"), with titles in one of sixteen languages; and the
// questions asked of it: records by id, the categories of a tree, the objects and
// materials of a category (the virtual categories of favourites and recently used items
// included), searches, joinery, imported images.
//
// One instance at a time (getInstance()), created and initialised by the application
// core at start-up and deleted and created again when the catalogue is reloaded. It owns
// its object, category and tag records; the const pointers it hands out stay valid
// until it is deleted. Materials are handed out as copies. Main thread only.
//
// What it reads from its neighbours goes through the registered seams: CatalogueSettings
// (first launch, new marks), CatalogueRecentItems, CatalogueFavoriteObjects and
// CatalogueImportedTextures; a seam not registered reads as empty.
//
// Implemented over DatabaseManager.cpp (instance, look-ups, imported images, joinery),
// DatabaseManagerLoading.cpp (the tables, content counts, new marks) and
// DatabaseManagerQueries.cpp (listings and searches).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Catalogue/CategoryInformation.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Catalogue/TagInformation.h"

namespace core {

class DatabaseManagerTable;

class DatabaseManager {
public:
    // Creates an empty catalogue (language "") and makes it the instance.
    DatabaseManager();
    // Clears the instance; every record pointer handed out becomes invalid.
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // The instance, or null before the first construction and after the destruction.
    static DatabaseManager* getInstance();
    // The language index of the instance; 0 (English) without one.
    static int32_t currentLanguageIndex();

    // ---- Loading ----

    // Loads the tables of `databaseFolder` (each looked for there, then in the
    // resources' "Database" folder) with titles in `language`, a code of the language
    // table; any other code, the empty one included, reads English. Then adds the
    // catalogue's new ids to the settings' new-status maps. Call once.
    void init(const std::string& databaseFolder, const std::string& language);
    int32_t getLanguageIndex() const { return languageIndex_; }
    const std::string& getLanguage() const { return language_; }

    const std::vector<std::unique_ptr<CategoryInformation>>& getCategories() const { return categories_; }
    const std::vector<MaterialInformation>& getMaterials() const { return materials_; }
    const std::vector<std::unique_ptr<ObjectInformation>>& getObjects() const { return objects_; }
    // Sorted by folded name.
    const std::vector<std::unique_ptr<TagInformation>>& getTags() const { return tags_; }
    // The folded title of each object / folded id of each material, same index.
    const std::vector<std::string>& getObjectSearchTexts() const { return objectSearchTexts_; }
    const std::vector<std::string>& getMaterialSearchTexts() const { return materialSearchTexts_; }

    // ---- Look-ups (the first record with the id wins; null or an empty id when none) ----

    const ObjectInformation* getObjectInformation(const std::string& id) const;
    const CategoryInformation* getCategoryInformation(const std::string& id) const;
    // The material of the id cut before its "_ovcol" suffix, from the table or else
    // among the imported images; an empty id when neither has it.
    MaterialInformation getMaterialInformation(const std::string& id) const;
    // The imported image whose file name without extensions is `name` (category
    // "ImportedMaterials", filePath set); an empty id when there is none.
    MaterialInformation getImportedMaterialInformation(const std::string& name) const;

    // ---- Listings ----

    // The listed children of `parentId`, sorted by order: hidden categories never,
    // empty ones only when virtual. `lookIntoCategory` picks the tree by room (content
    // counted by categoryId), else the tree by furnishing. Sets each one's title.
    std::vector<const CategoryInformation*> getSubCategories(const std::string& parentId,
                                                             bool lookIntoCategory);
    // The objects of a category of the tree by room / by furnishing, sorted by their
    // order in that tree. The virtual recent and favourite categories list their
    // objects least recent first.
    std::vector<const ObjectInformation*> getObjectsFromCategory(const std::string& id) const;
    std::vector<const ObjectInformation*> getObjectsFromFurnishing(const std::string& id) const;
    // The materials filed under `categoryId`, sorted by order ("FavoritesMaterials" and
    // "RecentMaterials": reversed table order).
    std::vector<MaterialInformation> getMaterialsFromCategory(const std::string& categoryId) const;

    // ---- Searches ----

    // Objects filed in `categoryId` or in one of its listed children (the roots
    // "objects" and "furnishings" themselves excluded) whose folded title contains the
    // folded text, or that carry the key of the first tag whose folded name begins with
    // it. Searched in the tree of `categoryId`: by furnishingId and sorted by
    // furnishingOrder under "furnishings", else by categoryId and sorted by order.
    std::vector<const ObjectInformation*> getObjectsBySearch(const std::string& text,
                                                             const std::string& categoryId);
    // Materials filed in `categoryId` or one of its listed children (the root
    // "materials" itself excluded) whose folded id contains the folded text. Sorted by
    // order.
    std::vector<MaterialInformation> getMaterialsBySearch(const std::string& text,
                                                          const std::string& categoryId);

    // True when the object's category is a child of "joineries" (doors, windows, roofs...).
    bool isJoinery(const ObjectInformation& object) const;

    // Fixed category ids.
    static bool isHiddenCategory(const std::string& id);
    static bool isVirtualCategory(const std::string& id);

private:
    // Loading (DatabaseManagerLoading.cpp).
    void loadMaterials(const std::string& databaseFolder);
    void loadObjects(const std::string& databaseFolder);
    void loadCategories(const std::string& databaseFolder);
    void loadTags(const std::string& databaseFolder);
    void computeContentCounts();
    void mergeNewStatus() const;

    // The ids of getSubCategories(id, lookIntoCategory) and `id`, sorted, without `root`.
    std::vector<std::string> searchedCategoryIds(const std::string& id, const std::string& root,
                                                 bool lookIntoCategory);
    // "furnishings" or one of its children.
    bool isInFurnishingTree(const std::string& id) const;
    std::vector<const ObjectInformation*> listObjects(const std::string& id, bool byCategory) const;

    std::string language_;
    int32_t languageIndex_ = 0;
    std::vector<std::unique_ptr<CategoryInformation>> categories_;
    std::vector<MaterialInformation> materials_;
    std::vector<std::unique_ptr<ObjectInformation>> objects_;
    std::vector<std::unique_ptr<TagInformation>> tags_;
    std::vector<std::string> objectSearchTexts_;
    std::vector<std::string> materialSearchTexts_;
};

} // namespace core
