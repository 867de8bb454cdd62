#include "GUI/Bindings/DatabaseManager.h"

#include "Core/Application/Application.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"

namespace bindings {

namespace {

std::vector<ObjectInformation> objects(const std::vector<const core::ObjectInformation*>& records) {
    std::vector<ObjectInformation> listed;
    listed.reserve(records.size());
    for (const core::ObjectInformation* record : records) listed.emplace_back(*record);
    return listed;
}

std::vector<MaterialInformation> materials(const std::vector<core::MaterialInformation>& records) {
    std::vector<MaterialInformation> listed;
    listed.reserve(records.size());
    for (const core::MaterialInformation& record : records) listed.emplace_back(record);
    return listed;
}

// Whether the user once imported an image of this name: the import writes a material file
// beside the image, which stays when the image alone goes.
bool wasImported(const core::ProjectManager* projects, const std::string& name) {
    if (projects == nullptr) return false;
    const std::optional<std::string> material =
        platform::containedPath(projects->getImportedMaterialsPath(), name + ".mat");
    return material && platform::FileHelper::exists(*material);
}

} // namespace

DatabaseManager::DatabaseManager(core::Application& application) : mApplication(&application) {}

// Looked up at every call: the start-up makes the catalogue, and the end of an online
// update deletes it and makes another.
core::DatabaseManager* DatabaseManager::catalogue() {
    return core::DatabaseManager::getInstance();
}

std::vector<CategoryInformation> DatabaseManager::getSubCategories(const std::string& parentId,
                                                                   bool lookIntoCategory) {
    std::vector<CategoryInformation> listed;
    core::DatabaseManager* catalogue = this->catalogue();
    if (catalogue == nullptr) return listed;
    for (const core::CategoryInformation* record : catalogue->getSubCategories(parentId, lookIntoCategory))
        listed.emplace_back(*record);
    return listed;
}

std::vector<ObjectInformation> DatabaseManager::getObjectsFromCategory(const std::string& categoryId) {
    const core::DatabaseManager* catalogue = this->catalogue();
    return catalogue != nullptr ? objects(catalogue->getObjectsFromCategory(categoryId))
                                : std::vector<ObjectInformation>();
}

std::vector<ObjectInformation> DatabaseManager::getObjectsFromFurnishing(const std::string& furnishingId) {
    const core::DatabaseManager* catalogue = this->catalogue();
    return catalogue != nullptr ? objects(catalogue->getObjectsFromFurnishing(furnishingId))
                                : std::vector<ObjectInformation>();
}

std::vector<ObjectInformation> DatabaseManager::getObjectsBySearch(const std::string& text,
                                                                   const std::string& categoryId) {
    core::DatabaseManager* catalogue = this->catalogue();
    return catalogue != nullptr ? objects(catalogue->getObjectsBySearch(text, categoryId))
                                : std::vector<ObjectInformation>();
}

std::vector<MaterialInformation> DatabaseManager::getMaterialsFromCategory(const std::string& categoryId) {
    if (categoryId == kImportedMaterials) return materials(mApplication->getImportedMaterials());
    if (categoryId == kFavoritesMaterials) return materials(mApplication->favoriteMaterials);
    if (categoryId == kRecentMaterials) return recentMaterials();
    const core::DatabaseManager* catalogue = this->catalogue();
    return catalogue != nullptr ? materials(catalogue->getMaterialsFromCategory(categoryId))
                                : std::vector<MaterialInformation>();
}

// The scene's recently used names, most recent first: the catalogue's material of the
// name, an imported image among them (the catalogue's look-up falls back on the imported
// images). A name of neither is an imported image whose file has gone, left out, or a name
// the catalogue no longer knows and that was never imported, which stays as a record of no
// more than its name, filed under the recent materials.
std::vector<MaterialInformation> DatabaseManager::recentMaterials() {
    std::vector<MaterialInformation> listed;
    const core::DatabaseManager* catalogue = this->catalogue();
    core::SceneManager* scene = mApplication->getSceneManager();
    if (catalogue == nullptr || scene == nullptr) return listed;
    const core::ProjectManager* projects = mApplication->getProjectManager();
    for (const std::string& name : scene->recentNames(core::eRecentMaterials)) {
        core::MaterialInformation record = catalogue->getMaterialInformation(name);
        if (record.id.empty()) {
            if (wasImported(projects, name)) continue;
            record.id = name;
            record.categoryId = kRecentMaterials;
        }
        listed.emplace_back(record);
    }
    return listed;
}

std::vector<MaterialInformation> DatabaseManager::getMaterialsBySearch(const std::string& text,
                                                                       const std::string& categoryId) {
    core::DatabaseManager* catalogue = this->catalogue();
    return catalogue != nullptr ? materials(catalogue->getMaterialsBySearch(text, categoryId))
                                : std::vector<MaterialInformation>();
}

std::optional<MaterialInformation> DatabaseManager::getMaterialById(const std::string& id) {
    const core::DatabaseManager* catalogue = this->catalogue();
    if (catalogue == nullptr) return std::nullopt;
    const core::MaterialInformation record = catalogue->getMaterialInformation(id);
    if (record.id.empty()) return std::nullopt;
    return MaterialInformation(record);
}

} // namespace bindings
