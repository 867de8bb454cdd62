// Fuzzes loading the catalogue from its tables and asking it questions. The input is cut
// at each 0xFF byte into the texts of objects.csv, materials.csv, categories.csv and
// tags.csv (a part not given leaves that table out); the first byte picks the language.
// A valid header is put in front of a table's text when the first byte says so, which
// reaches the conversions of the fields sooner. After loading, listings and searches run
// over what was loaded, and the catalogue must hold together: one search text per
// record, listed children under the parent asked for, searches finding only records of
// their catalogue.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/DatabaseManagerLanguages.h"
#include "Platform/LogCapture.h"

namespace {

const char* const kTables[] = {"objects.csv", "materials.csv", "categories.csv", "tags.csv"};

std::string languageColumns() {
    std::string columns;
    for (std::string_view code : core::kCatalogueLanguages) columns += ";" + std::string(code);
    return columns;
}

const std::string kHeaders[] = {
    "bddOrder;id;constraintType;tervaneCategoryId;furnishingId;tervaneOrder;furnishingOrder;tag_id;icon;"
    "forceNew;hasVRMapping;VRMapping" +
        languageColumns() + "\n",
    "bddOrder;id;categoryId;tervaneOrder;tag_id;hasVRMapping;VRMapping\n",
    "id;parentId;tervaneOrder" + languageColumns() + "\n",
    "id;key" + languageColumns() + "\n",
};

// The tables' folder, removed when the fuzzer ends.
struct Scratch {
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-fuzz-catalogue-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

std::string g_folder;

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Scratch scratch;
    g_folder = scratch.folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    platform::ScopedLogCapture quiet;
    const uint8_t control = data[0];
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    for (size_t t = 0; t < 4; ++t) {
        const std::string path = g_folder + "/" + kTables[t];
        std::filesystem::remove(path);
        if (t >= parts.size()) continue;
        std::ofstream(path, std::ios::binary) << ((control & 0x10) ? kHeaders[t] : std::string()) << parts[t];
    }

    const std::string language(core::kCatalogueLanguages[control % core::kCatalogueLanguageCount]);
    core::DatabaseManager catalogue;
    catalogue.init(g_folder, language);

    check(catalogue.getObjectSearchTexts().size() == catalogue.getObjects().size());
    check(catalogue.getMaterialSearchTexts().size() == catalogue.getMaterials().size());
    for (size_t i = 1; i < catalogue.getTags().size(); ++i)
        check(catalogue.getTags()[i - 1]->foldedName <= catalogue.getTags()[i]->foldedName);

    // Questions about the ids the tables hold, a bounded number of them.
    std::vector<std::string> categoryIds = {"objects", "furnishings", "materials", "joineries"};
    for (size_t i = 0; i < catalogue.getCategories().size() && i < 8; ++i)
        categoryIds.push_back(catalogue.getCategories()[i]->id);
    std::vector<std::string> texts = {"", "a"};
    for (size_t i = 0; i < catalogue.getObjectSearchTexts().size() && i < 2; ++i)
        texts.push_back(catalogue.getObjectSearchTexts()[i].substr(0, 3));
    for (const std::string& id : categoryIds) {
        for (bool byCategory : {true, false})
            for (const core::CategoryInformation* child : catalogue.getSubCategories(id, byCategory))
                check(child->parentId == id);
        catalogue.getObjectsFromCategory(id);
        catalogue.getObjectsFromFurnishing(id);
        catalogue.getMaterialsFromCategory(id);
        for (const std::string& text : texts) {
            for (const core::ObjectInformation* object : catalogue.getObjectsBySearch(text, id))
                check(catalogue.getObjectInformation(object->id) != nullptr);
            for (const core::MaterialInformation& material : catalogue.getMaterialsBySearch(text, id))
                check(catalogue.getMaterialInformation(material.id).id == material.id ||
                      material.id.find("_ovcol") != std::string::npos);
        }
    }
    for (size_t i = 0; i < catalogue.getObjects().size() && i < 8; ++i)
        catalogue.isJoinery(*catalogue.getObjects()[i]);
    return 0;
}
