#pragma once
// The catalogue's questions for the browser and the material and object panels:
// sub-categories, the objects of a category or of a kind of furnishing, the materials of a
// category (the imported, favourite and recently used ones included), searches, and a
// material by id. Every item is available to the user: a listing holds every matching item
// in the catalogue's order, and the forms with a lock-status flag answer as the others.
//
// Category and object records point into the catalogue of the moment (an online update
// reloads it, which ends them); materials are copies. Application owns the one wrapper
// (getDatabaseManager), which looks the catalogue up at every call. Every
// operation is virtual so that screen tests use the recording double of bindings_testing.
// Main thread.

#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/ObjectInformation.h"

namespace core {
class Application;
class DatabaseManager;
} // namespace core

namespace bindings {

class DatabaseManager {
public:
    // The virtual material categories.
    static constexpr const char* kImportedMaterials = "ImportedMaterials";
    static constexpr const char* kFavoritesMaterials = "FavoritesMaterials";
    static constexpr const char* kRecentMaterials = "RecentMaterials";

    // Over the application's catalogue, imported and favourite materials and the scene's
    // recently used materials (not owned).
    explicit DatabaseManager(core::Application& application);
    virtual ~DatabaseManager() = default;
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // The categories listed under `parentId`, in order; the flag picks the tree by room
    // (true) or by furnishing (false) to tell which have content.
    virtual std::vector<CategoryInformation> getSubCategories(const std::string& parentId,
                                                              bool lookIntoCategory);
    // By their order in the category; the recent and favourite categories in their own.
    virtual std::vector<ObjectInformation> getObjectsFromCategory(const std::string& categoryId);
    std::vector<ObjectInformation> getObjectsFromCategory(const std::string& categoryId,
                                                          bool /*sortByLockStatus*/) {
        return getObjectsFromCategory(categoryId);
    }
    // By their order in the kind of furnishing.
    virtual std::vector<ObjectInformation> getObjectsFromFurnishing(const std::string& furnishingId);
    std::vector<ObjectInformation> getObjectsFromFurnishing(const std::string& furnishingId,
                                                            bool /*sortByLockStatus*/) {
        return getObjectsFromFurnishing(furnishingId);
    }
    // The objects under `categoryId` ("joineries", "objects", "furnishings" or one of their
    // children) whose folded title holds the folded text, or that carry the tag it names.
    virtual std::vector<ObjectInformation> getObjectsBySearch(const std::string& text,
                                                              const std::string& categoryId);
    std::vector<ObjectInformation> getObjectsBySearch(const std::string& text, const std::string& categoryId,
                                                      bool /*sortByLockStatus*/) {
        return getObjectsBySearch(text, categoryId);
    }
    // A catalogue category's materials by order; kImportedMaterials the imported images,
    // kFavoritesMaterials the favourites in their list's order, kRecentMaterials the
    // recently used ones, most recent first (see the .cpp for the ones the catalogue no
    // longer knows).
    virtual std::vector<MaterialInformation> getMaterialsFromCategory(const std::string& categoryId);
    virtual std::vector<MaterialInformation> getMaterialsBySearch(const std::string& text,
                                                                  const std::string& categoryId);
    // The material of the id (an overlay-colour suffix is cut first; imported images count);
    // none when there is no such material.
    virtual std::optional<MaterialInformation> getMaterialById(const std::string& id);

protected:
    // For test doubles: no core behind; every operation is theirs to answer.
    DatabaseManager() = default;

private:
    // The catalogue of the moment; null before the start-up made one.
    static core::DatabaseManager* catalogue();
    std::vector<MaterialInformation> recentMaterials();

    core::Application* mApplication = nullptr;
};

} // namespace bindings
