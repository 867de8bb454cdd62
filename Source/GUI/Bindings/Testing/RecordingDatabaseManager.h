#pragma once
// The recording double of DatabaseManager for screen tests: no catalogue behind; every
// question written into the shared CallLog ("getSubCategories objects true",
// "getObjectsBySearch sofa objects", "getMaterialById oak_001") and answered from
// `answers`, keyed by the category (or the search text, or the material id); a key without
// an answer gives an empty list or none. The records come from a testing::CatalogueRecords.
// Open to subclassing.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

class RecordingDatabaseManager : public DatabaseManager {
public:
    explicit RecordingDatabaseManager(CallLog& log) : mLog(log) {}

    struct Answers {
        std::map<std::string, std::vector<CategoryInformation>> subCategories;
        std::map<std::string, std::vector<ObjectInformation>> objectsByCategory;
        std::map<std::string, std::vector<ObjectInformation>> objectsByFurnishing;
        // By search text, whatever the category.
        std::map<std::string, std::vector<ObjectInformation>> objectSearches;
        std::map<std::string, std::vector<MaterialInformation>> materialsByCategory;
        std::map<std::string, std::vector<MaterialInformation>> materialSearches;
        std::map<std::string, MaterialInformation> materialsById;
    } answers;

    using DatabaseManager::getObjectsBySearch;
    using DatabaseManager::getObjectsFromCategory;
    using DatabaseManager::getObjectsFromFurnishing;

    std::vector<CategoryInformation> getSubCategories(const std::string& parentId,
                                                      bool lookIntoCategory) override {
        mLog.add("getSubCategories " + parentId + (lookIntoCategory ? " true" : " false"));
        return find(answers.subCategories, parentId);
    }
    std::vector<ObjectInformation> getObjectsFromCategory(const std::string& categoryId) override {
        mLog.add("getObjectsFromCategory " + categoryId);
        return find(answers.objectsByCategory, categoryId);
    }
    std::vector<ObjectInformation> getObjectsFromFurnishing(const std::string& furnishingId) override {
        mLog.add("getObjectsFromFurnishing " + furnishingId);
        return find(answers.objectsByFurnishing, furnishingId);
    }
    std::vector<ObjectInformation> getObjectsBySearch(const std::string& text,
                                                      const std::string& categoryId) override {
        mLog.add("getObjectsBySearch " + text + " " + categoryId);
        return find(answers.objectSearches, text);
    }
    std::vector<MaterialInformation> getMaterialsFromCategory(const std::string& categoryId) override {
        mLog.add("getMaterialsFromCategory " + categoryId);
        return find(answers.materialsByCategory, categoryId);
    }
    std::vector<MaterialInformation> getMaterialsBySearch(const std::string& text,
                                                          const std::string& categoryId) override {
        mLog.add("getMaterialsBySearch " + text + " " + categoryId);
        return find(answers.materialSearches, text);
    }
    std::optional<MaterialInformation> getMaterialById(const std::string& id) override {
        mLog.add("getMaterialById " + id);
        const auto found = answers.materialsById.find(id);
        return found != answers.materialsById.end() ? std::optional<MaterialInformation>(found->second)
                                                    : std::nullopt;
    }

protected:
    CallLog& mLog;

private:
    template <typename T>
    static std::vector<T> find(const std::map<std::string, std::vector<T>>& answers, const std::string& key) {
        const auto found = answers.find(key);
        return found != answers.end() ? found->second : std::vector<T>();
    }
};

} // namespace bindings::testing
