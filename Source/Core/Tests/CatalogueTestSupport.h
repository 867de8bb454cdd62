/*
 * Lets a test build a catalogue from text tables and watch what it does. The fakes register
 * themselves on construction through their seam's setInstance(), so a test only keeps one alive
 * while the catalogue code runs and changes its public members to steer the answers. The row
 * structs and table functions produce semicolon-separated text, which the fixture writes into its
 * database folder and load() then reads into a new manager. Tables therefore have to be written
 * before load(). Pop-ups raised on the way collect in the facade, and idsOf() reduces the
 * resulting records to a list that is easy to compare.
 */
#pragma once
// Shared pieces of the catalogue tests: fakes of the catalogue's seams (settings, recent
// items, favourites, imported-textures folder, model dimensions), a facade that records
// its error pop-ups, writers of small catalogue tables, and a fixture that gives every
// test its own database folder and an empty resource folder (so that a table missing
// from the fixture is not found among the shipped ones).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Catalogue/CatalogueFavoriteObjects.h"
#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Core/Catalogue/CatalogueModelDimensions.h"
#include "Core/Catalogue/CatalogueRecentItems.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/DatabaseManagerLanguages.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace catalogue_test {

// ---- Seams ----

class FakeSettings : public core::CatalogueSettings {
public:
    // Registers the object by address, so it has to stay where it is and outlive the code that
    // asks for settings.
    FakeSettings() { setInstance(this); }

    bool isFirstLaunch() override { return firstLaunch; }
    StatusMap getNewStatus(NewStatusMap map) override { return maps[map]; }
    // Keeps "no entry" apart from "entry that says false": with {"seen", false} stored, "seen"
    // gives false and "sofa" gives nullopt. The lookup uses find(), so asking never adds an id.
    std::optional<bool> findNewStatus(NewStatusMap map, const std::string& id) override {
        const auto found = maps[map].find(id);
        return found == maps[map].end() ? std::nullopt : std::optional<bool>(found->second);
    }
    // Replaces the whole map, so a caller that changes one id must hand back the other entries
    // too.
    void setNewStatus(NewStatusMap map, const StatusMap& statuses) override { maps[map] = statuses; }

    // Hands out the live map, not a copy: what a test writes through it is what the next query
    // returns.
    StatusMap& objects() { return maps[NewStatusMap::kObjects]; }
    StatusMap& categories() { return maps[NewStatusMap::kCategories]; }

    bool firstLaunch = false;
    std::map<NewStatusMap, StatusMap> maps;
};

// Returns the lists exactly as the test filled them, without sorting or removing repeats.
class FakeRecentItems : public core::CatalogueRecentItems {
public:
    FakeRecentItems() { setInstance(this); }
    std::vector<std::string> getRecentObjects() override { return objects; }
    std::vector<std::string> getRecentJoineries() override { return joineries; }

    std::vector<std::string> objects;
    std::vector<std::string> joineries;
};

// Keeps the most recently added id first, like the application core's list.
class FakeFavoriteObjects : public core::CatalogueFavoriteObjects {
public:
    FakeFavoriteObjects() { setInstance(this); }
    std::vector<std::string> getFavoriteObjectIds() override { return ids; }
    // Adding "a" and then "b" gives {"b", "a"}. An id added twice appears twice.
    void add(const std::string& id) { ids.insert(ids.begin(), id); }

    std::vector<std::string> ids;
};

class FakeImportedTextures : public core::CatalogueImportedTextures {
public:
    // The parameter hides the member of the same name: outside the parentheses `folder` is the
    // member, inside it is the argument being moved.
    explicit FakeImportedTextures(std::string folder) : folder(std::move(folder)) { setInstance(this); }
    std::string getImportedTexturesPath() override { return folder; }

    std::string folder;
};

class FakeModelDimensions : public core::CatalogueModelDimensions {
public:
    FakeModelDimensions() { setInstance(this); }
    // Puts the id into the text, so a check on the result also shows which id was asked for.
    std::string modelDimensionsText(const std::string& objectId) override { return "size of " + objectId; }
};

// ---- Facade ----

struct Popup {
    bool critical;
    std::string title;
    std::string message;

    // Lets a test compare a whole list of pop-ups in one expectation.
    bool operator==(const Popup&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Popup
// for failures to print readable text.
inline void PrintTo(const Popup& popup, std::ostream* out) {
    *out << (popup.critical ? "critical" : "error") << " \"" << popup.title << "\" \"" << popup.message
         << "\"";
}

// Stores the title and message and which of the two calls was made; the first two arguments are
// dropped, so tests cannot check them.
class PopupFacade : public velmora_test::RecordingFacade {
public:
    void showCriticalPopup(const std::string&, int32_t, const std::string& title,
                           const std::string& message) override {
        popups.push_back({true, title, message});
    }
    void showErrorPopup(const std::string&, int32_t, const std::string& title,
                        const std::string& message) override {
        popups.push_back({false, title, message});
    }

    std::vector<Popup> popups;
};

// ---- Tables ----

inline std::string languageColumns() {
    std::string columns;
    // The separator comes before each code, so codes en and fr give ";en;fr", ready to append to a
    // header that ends without one.
    for (std::string_view code : core::kCatalogueLanguages) columns += ";" + std::string(code);
    return columns;
}

// The English text in every language column but French, which gets `fr` (or the English
// text when `fr` is empty).
inline std::string titleFields(const std::string& en, const std::string& fr) {
    // Walks the same list as languageColumns(), which keeps each title under its own column. With
    // "Sofa" and "Canapé", the fr field is ";Canapé" and the others are ";Sofa".
    std::string fields;
    for (std::string_view code : core::kCatalogueLanguages)
        fields += ";" + (code == "fr" && !fr.empty() ? fr : en);
    return fields;
}

// Twelve fixed columns and then the languages; objectLine() must write its fields in this same
// order.
inline const std::string kObjectsHeader =
    "bddOrder;id;constraintType;tervaneCategoryId;furnishingId;tervaneOrder;"
    "furnishingOrder;tag_id;icon;forceNew;hasVRMapping;VRMapping" +
    languageColumns();
inline const std::string kMaterialsHeader =
    "bddOrder;id;categoryId;tervaneOrder;tag_id;hasVRMapping;VRMapping";
inline const std::string kCategoriesHeader = "id;parentId;tervaneOrder" + languageColumns();
inline const std::string kTagsHeader = "id;key" + languageColumns();

// An empty `en` makes the id serve as the title, so a test fills in only the fields it is about.
struct ObjectRow {
    std::string id;
    std::string category;
    std::string furnishing;
    int order = 0;
    int furnishingOrder = 0;
    std::string tags;
    int forceNew = 0;
    std::string en;
    std::string fr;
};

inline std::string objectLine(const ObjectRow& row) {
    // The semicolon after the last "0" and the one that opens titleFields() enclose an empty
    // VRMapping field; dropping either would shift every title one column to the left.
    return "0;" + row.id + ";0;" + row.category + ";" + row.furnishing + ";" + std::to_string(row.order) +
           ";" + std::to_string(row.furnishingOrder) + ";" + row.tags + ";;" + std::to_string(row.forceNew) +
           ";0;" + titleFields(row.en.empty() ? row.id : row.en, row.fr) + "\n";
}

// Without rows the header still remains, so writeTables() writes a table with no records; passing
// it an empty text leaves the file out instead.
inline std::string objectsTable(const std::vector<ObjectRow>& rows) {
    std::string table = kObjectsHeader + "\n";
    for (const ObjectRow& row : rows) table += objectLine(row);
    return table;
}

struct MaterialRow {
    std::string id;
    std::string category;
    int order = 0;
};

// Materials have no language columns, so a line ends after the seventh field, an empty VRMapping.
inline std::string materialsTable(const std::vector<MaterialRow>& rows) {
    std::string table = kMaterialsHeader + "\n";
    for (const MaterialRow& row : rows)
        table += "0;" + row.id + ";" + row.category + ";" + std::to_string(row.order) + ";;0;\n";
    return table;
}

struct CategoryRow {
    std::string id;
    std::string parent;
    int order = 0;
    std::string en;
    std::string fr;
};

inline std::string categoriesTable(const std::vector<CategoryRow>& rows) {
    std::string table = kCategoriesHeader + "\n";
    for (const CategoryRow& row : rows)
        table += row.id + ";" + row.parent + ";" + std::to_string(row.order) +
                 titleFields(row.en.empty() ? row.id : row.en, row.fr) + "\n";
    return table;
}

struct TagRow {
    int id = 0;
    std::string key;
    std::string en;
    std::string fr;
};

// Unlike objects and categories, a tag without English text gets empty titles; nothing falls back
// to its key.
inline std::string tagsTable(const std::vector<TagRow>& rows) {
    std::string table = kTagsHeader + "\n";
    for (const TagRow& row : rows)
        table += std::to_string(row.id) + ";" + row.key + titleFields(row.en, row.fr) + "\n";
    return table;
}

// ---- Fixture ----

// An isolated environment with the recording facade and the resource locator; the
// resource folder is an empty "Data" folder of the test's own, the database folder
// "Database" beside it.
class CatalogueTest : public ::testing::Test {
protected:
    // The variables are set and both folders exist before the locator is built, so it starts from
    // the test's own paths.
    CatalogueTest() {
        isolated.env.set("VELMORA_DATA_PATH", dataFolder);
        isolated.env.set("VELMORA_BACKUP_PATH", isolated.root / "backup");
        std::filesystem::create_directories(dataFolder);
        std::filesystem::create_directories(databaseFolder);
        facade = std::make_unique<PopupFacade>();
        locator = std::make_unique<platform::ResourceLocator>();
    }

    void writeTable(const std::string& name, const std::string& content) {
        velmora_test::writeFile(databaseFolder + "/" + name, content);
    }
    // The four tables at once; an empty text leaves that table out.
    void writeTables(const std::string& objects, const std::string& materials, const std::string& categories,
                     const std::string& tags) {
        // Skipping an empty text leaves no file at all, which is how a test sets up a missing
        // table.
        if (!objects.empty()) writeTable("objects.csv", objects);
        if (!materials.empty()) writeTable("materials.csv", materials);
        if (!categories.empty()) writeTable("categories.csv", categories);
        if (!tags.empty()) writeTable("tags.csv", tags);
    }
    // A fresh catalogue loaded from the database folder.
    std::unique_ptr<core::DatabaseManager> load(const std::string& language = "en") {
        auto manager = std::make_unique<core::DatabaseManager>();
        // No status is passed on, so a test of a failed load looks at the facade's pop-ups or at
        // the records.
        manager->init(databaseFolder, language);
        return manager;
    }

    // Has to be declared first: both folder paths below are initialised from its root, and as
    // members are destroyed in reverse order it outlasts the locator and the facade.
    velmora_test::IsolatedEnvironment isolated;
    const std::string dataFolder = isolated.root / "Data";
    const std::string databaseFolder = isolated.root / "Database";
    std::unique_ptr<PopupFacade> facade;
    std::unique_ptr<platform::ResourceLocator> locator;
    platform::ScopedLogCapture capture;
};

// The ids of records, in order.
template <typename Records> std::vector<std::string> idsOf(const Records& records) {
    std::vector<std::string> ids;
    for (const auto& record : records) {
        // Accepts lists of pointers as well as of plain records: the branch is chosen at compile
        // time by whether `->id` is valid, and the other one is discarded, so it need not compile.
        if constexpr (requires { record->id; })
            ids.push_back(record->id);
        else
            ids.push_back(record.id);
    }
    return ids;
}

} // namespace catalogue_test
