// The catalogue we ship (Data/Database): every row loads without a report, every record
// is filed in a category that exists, the identifiers that other parts of the
// application name are there, and the guided tutorial finds its categories where it
// points.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ModelMaterialAliasTable.h"
#include "Core/Tests/CatalogueTestSupport.h"
#include "Utilities/CSV.h"

namespace {

using catalogue_test::idsOf;

const std::string kDatabase = std::string(VELMORA_DATA_DIR) + "/Database";

// Counts a table's rows without its header, independently of the catalogue's own loading: 41 rows
// read give 40. The test for an empty table matters because size() is unsigned, and 0 - 1 would
// wrap to a huge count. A table that can't be read fails the expectation here, with its name.
size_t dataRows(const std::string& table) {
    utilities::CSVTable rows;
    EXPECT_TRUE(utilities::readCSV(kDatabase + "/" + table, rows)) << table;
    return rows.empty() ? 0 : rows.size() - 1;
}

// Loads the shipped tables in the constructor, after the base class has been built. GoogleTest
// makes a new fixture object for each test, so the catalogue is loaded again each time and nothing
// one test does to it reaches the next.
class ShippedCatalogue : public catalogue_test::CatalogueTest {
protected:
    ShippedCatalogue() {
        catalogue = std::make_unique<core::DatabaseManager>();
        // The language matters to the last test, which expects French titles and searches with
        // French words.
        catalogue->init(kDatabase, "fr");
    }

    std::unique_ptr<core::DatabaseManager> catalogue;
};

TEST_F(ShippedCatalogue, LoadsEveryRowWithoutAReport) {
    EXPECT_TRUE(facade->popups.empty());
    EXPECT_TRUE(capture.at(platform::kLogWarning).empty());
    EXPECT_TRUE(capture.at(platform::kLogError).empty());
    // Comparing with the row count of the file catches a row that was dropped without any popup or
    // log entry, which the three checks above would miss.
    EXPECT_EQ(catalogue->getObjects().size(), dataRows("objects.csv"));
    EXPECT_EQ(catalogue->getMaterials().size(), dataRows("materials.csv"));
    EXPECT_EQ(catalogue->getCategories().size(), dataRows("categories.csv"));
    EXPECT_EQ(catalogue->getTags().size(), dataRows("tags.csv"));
    // The minimum guards against tables that shrink along with their counts: with both tables
    // reduced to their header, the comparisons above would still hold as 0 == 0.
    EXPECT_GE(catalogue->getObjects().size(), 40u);
    EXPECT_GE(catalogue->getMaterials().size(), 40u);

    // Object and material ids name model and material files: one record each.
    const std::vector<std::string> objectIds = idsOf(catalogue->getObjects());
    const std::vector<std::string> materialIds = idsOf(catalogue->getMaterials());
    // A set keeps one copy of each id, so the sizes agree only when none repeats: three ids with
    // one duplicate give a set of two.
    EXPECT_EQ(std::set<std::string>(objectIds.begin(), objectIds.end()).size(), objectIds.size());
    EXPECT_EQ(std::set<std::string>(materialIds.begin(), materialIds.end()).size(), materialIds.size());
}

TEST_F(ShippedCatalogue, FilesEveryRecordInACategoryThatExists) {
    // The keys are gathered before the objects and materials are visited, because both loops look
    // up their tags in this set.
    std::set<std::string> tagKeys;
    for (const auto& tag : catalogue->getTags()) {
        tagKeys.insert(tag->key);
        for (const std::string& name : tag->names) EXPECT_FALSE(name.empty()) << "tag " << tag->key;
    }
    // A null record is how the catalogue reports an id it doesn't know.
    const auto exists = [&](const std::string& id) {
        return catalogue->getCategoryInformation(id) != nullptr;
    };
    for (const auto& object : catalogue->getObjects()) {
        EXPECT_TRUE(exists(object->categoryId)) << object->id << " in " << object->categoryId;
        // An object may go without a furnishing category, so an empty id passes; one that is given
        // must lead to a record.
        EXPECT_TRUE(object->furnishingId.empty() || exists(object->furnishingId))
            << object->id << " furnished as " << object->furnishingId;
        // Both ends are allowed, so 0 and 10 pass while -1 and 11 fail.
        EXPECT_TRUE(object->constraintType >= 0 && object->constraintType <= 10) << object->id;
        for (const std::string& title : object->titles) EXPECT_FALSE(title.empty()) << object->id;
        for (const std::string& tag : object->tags)
            EXPECT_TRUE(tagKeys.count(tag)) << object->id << " tag " << tag;
        // Every object can be reached: its category is listed at the home level of a tree.
        const core::CategoryInformation* category = catalogue->getCategoryInformation(object->categoryId);
        // This one is an ASSERT because the next line dereferences the record. The object's id has
        // already been reported by the category check at the top of the loop.
        ASSERT_NE(category, nullptr);
        // The parent must be one of the two roots itself. An object filed in "Portes", directly
        // under "joineries", passes; one filed in a category whose parent is "Portes" would fail.
        EXPECT_TRUE(category->parentId == "objects" || category->parentId == "joineries") << object->id;
        EXPECT_FALSE(core::DatabaseManager::isHiddenCategory(object->categoryId)) << object->id;
    }
    for (const core::MaterialInformation& material : catalogue->getMaterials()) {
        const core::CategoryInformation* category = catalogue->getCategoryInformation(material.categoryId);
        // The id is printed here because, unlike for objects, no earlier check in this loop has
        // named the material.
        ASSERT_NE(category, nullptr) << material.id;
        EXPECT_EQ(category->parentId, "materials") << material.id;
        for (const std::string& tag : material.tags)
            EXPECT_TRUE(tagKeys.count(tag)) << material.id << " tag " << tag;
    }
    for (const auto& category : catalogue->getCategories()) {
        for (const std::string& title : category->titles) EXPECT_FALSE(title.empty()) << category->id;
        // A category without a parent is the top of a tree, so only a parent that is named has to
        // exist.
        EXPECT_TRUE(category->parentId.empty() || exists(category->parentId)) << category->id;
    }
}

TEST_F(ShippedCatalogue, HoldsTheIdentifiersTheApplicationNames) {
    // The category arrays that the editor walks to find a copied object's record.
    const std::vector<std::string> joineryCategoryIds = {
        "Portes",   "Fenetres",           "Volets",         "Escaliers", "Ouvertures", "Toits",
        "Colonnes", "PortailsEtClotures", "RecentJoineries"};
    // "objects" stands in this list although it is the root of the tree and not one of its
    // categories; the check further down makes an exception for it.
    const std::vector<std::string> roomCategoryIds = {"Salon",
                                                      "SalleAManger",
                                                      "Cuisine",
                                                      "SalleDeBains",
                                                      "ChambreAdulte",
                                                      "ChambreEnfants",
                                                      "Bureau",
                                                      "LampesLumieres",
                                                      "Decoration",
                                                      "TapisRideaux",
                                                      "Rangements",
                                                      "GarageEtAtelier",
                                                      "Jardin",
                                                      "TerrassesExterieurs",
                                                      "Animaux",
                                                      "GeometriesFormes",
                                                      "Divers",
                                                      "FavoritesObjectsRooms",
                                                      "RecentObjectsRooms",
                                                      "ChambreParents",
                                                      "Release",
                                                      "Debug",
                                                      "objects",
                                                      "SalonsDeJardin",
                                                      "TablesDeJardin",
                                                      "AssisesJardin",
                                                      "PlantesArbresFleurs",
                                                      "PergolasAbrisSerres",
                                                      "PiscinesJacuzzis",
                                                      "LoisirsDExterieur",
                                                      "ParasolsTonnelles",
                                                      "EclairagesJardin",
                                                      "AccessoiresJardin"};
    // "TapisRideaux" and "Divers" appear here and in the room list as well. A record has a single
    // parent, so each of these two ids needs one record under "objects" and another under
    // "furnishings".
    const std::vector<std::string> furnishingCategoryIds = {"Canapes",
                                                            "Chaises",
                                                            "Fauteuils",
                                                            "ReposepiedsPoufs",
                                                            "Tables",
                                                            "TablesBasses",
                                                            "MeublesTVBuffets",
                                                            "MeublesDeBars",
                                                            "TabouretsBancs",
                                                            "BibliothequesEtEtageres",
                                                            "ArmoiresPenderiesDressings",
                                                            "MobilierDeBureau",
                                                            "Luminaires",
                                                            "TapisRideaux",
                                                            "Decorations",
                                                            "Miroirs",
                                                            "ChevetsEtCommodes",
                                                            "Lits",
                                                            "MeublesEnfants",
                                                            "MeublesDeCuisine",
                                                            "Electromenagers",
                                                            "ChauffagesPlomberies",
                                                            "MeublesDeSalleDeBain",
                                                            "BaignoiresDouches",
                                                            "JardinsTerrasses",
                                                            "Vehicules",
                                                            "Vegetations",
                                                            "InstrumentsDeMusique",
                                                            "PersonnagesAnimaux",
                                                            "Geometries",
                                                            "Divers",
                                                            "FavoritesObjectsFurnishings",
                                                            "RecentObjectsFurnishings",
                                                            "PortailsPortillons",
                                                            "CommodesEtCaissonsATiroirs",
                                                            "AbrisGarages",
                                                            "CuisinesMeublesHauts"};
    // Collects ids by walking all the categories rather than looking each one up by id. A lookup
    // by id alone couldn't tell whether a "Divers" was found under "objects" or under
    // "furnishings".
    const auto childrenOf = [&](const std::string& parent) {
        std::set<std::string> ids;
        for (const auto& category : catalogue->getCategories())
            if (category->parentId == parent) ids.insert(category->id);
        return ids;
    };
    const std::set<std::string> joineries = childrenOf("joineries");
    const std::set<std::string> rooms = childrenOf("objects");
    const std::set<std::string> furnishings = childrenOf("furnishings");
    for (const std::string& id : joineryCategoryIds) EXPECT_TRUE(joineries.count(id)) << id;
    // The root is let through by name, since a category set built from its children doesn't
    // contain it.
    for (const std::string& id : roomCategoryIds) EXPECT_TRUE(id == "objects" || rooms.count(id)) << id;
    for (const std::string& id : furnishingCategoryIds) EXPECT_TRUE(furnishings.count(id)) << id;

    // For these ids existence is enough; the parent isn't checked. The first four are the roots
    // that the other lookups in these tests start from.
    for (const char* id : {"objects", "materials", "joineries", "furnishings", "Grillages", "TissusEtCuir",
                           "ImportedMaterials", "FavoritesMaterials", "RecentMaterials", "DebugMaterials",
                           "InvalidMaterials", "ReleaseMaterials", "Invalid"})
        EXPECT_NE(catalogue->getCategoryInformation(id), nullptr) << id;

    for (const char* id : {"Velux_002", "fenetre_004", "baie_vitree_002", "canape_001", "canape_002",
                           "refrigerateur_005", "bureau_010", "etagere_murale_007_bis"})
        EXPECT_NE(catalogue->getObjectInformation(id), nullptr) << id;
    const core::ObjectInformation* roofWindow = catalogue->getObjectInformation("Velux_002");
    // The record is dereferenced just below, so a missing roof window has to end the test here.
    ASSERT_NE(roofWindow, nullptr);
    EXPECT_EQ(roofWindow->categoryId, "Toits");
    EXPECT_TRUE(catalogue->isJoinery(*roofWindow));
    EXPECT_FALSE(catalogue->isJoinery(*catalogue->getObjectInformation("canape_001")));
    // The roof pieces by how they stand on a roof: the roof window is a hole in a pan, the
    // chimney stack follows the pans, the dormer stands on them as a point.
    struct RoofPiece {
        const char* id;
        int constraintType;
    };
    // The values are compared exactly because the range check on all objects accepts anything from
    // 0 to 10: swapping 7 and 9 between the roof window and the chimney stack would pass there and
    // fails here. The last entry pins 5 for toit_deux_pans_001, which the comment above doesn't
    // mention.
    for (const RoofPiece& piece : {RoofPiece{"Velux_002", 7}, RoofPiece{"souche_cheminee_001", 9},
                                   RoofPiece{"lucarne_001", 10}, RoofPiece{"toit_deux_pans_001", 5}}) {
        const core::ObjectInformation* record = catalogue->getObjectInformation(piece.id);
        ASSERT_NE(record, nullptr) << piece.id;
        EXPECT_EQ(record->constraintType, piece.constraintType) << piece.id;
    }

    // Materials are returned as a record rather than a pointer that could be compared with null,
    // so finding the right one is shown by its id matching the id asked for.
    for (const char* id :
         {"blanc_001", "enduit_004", "parquet_022", "ground_herbe_2", "beige_006", "gris_001"})
        EXPECT_EQ(catalogue->getMaterialInformation(id).id, id);
    // Fence materials paint both sides of a wall.
    EXPECT_FALSE(catalogue->getMaterialsFromCategory("Grillages").empty());

    // A key has to be defined in the tag table and also carried by at least one object; a defined
    // tag that no object has fails the second check. Keys are compared letter for letter, so
    // "mirroir" must be spelled this way in the data too.
    for (const char* key : {"mirroir", "instrument", "sport", "meublecuisine"}) {
        const auto& tags = catalogue->getTags();
        EXPECT_TRUE(std::any_of(tags.begin(), tags.end(), [&](const auto& tag) { return tag->key == key; }))
            << key;
        EXPECT_TRUE(std::any_of(catalogue->getObjects().begin(), catalogue->getObjects().end(),
                                [&](const auto& object) { return object->hasTag(key); }))
            << key;
    }
    // Every model of the material-slot table is one of ours.
    for (const auto& [model, rules] : core::ModelMaterialAliasTable::instance().models())
        EXPECT_NE(catalogue->getObjectInformation(model), nullptr) << model;
}

TEST_F(ShippedCatalogue, PutsTheTutorialsCategoriesWhereItPoints) {
    // An index past the end yields a placeholder instead of reading outside the vector, so a level
    // that is too short fails with "(nothing)" printed beside the expected id.
    const auto at = [](const std::vector<const core::CategoryInformation*>& level, size_t item) {
        return item < level.size() ? level[item]->id : std::string("(nothing)");
    };
    // Positions count from 0, so "Portes" must come first and "Toits" sixth. Adding or moving a
    // category ahead of "Toits" breaks this test even when all the ids still exist, and the
    // tutorial would then point at the wrong item.
    const auto joineryHome = catalogue->getSubCategories("joineries", true);
    EXPECT_EQ(at(joineryHome, 0), "Portes");
    EXPECT_EQ(at(joineryHome, 5), "Toits");
    EXPECT_EQ(at(catalogue->getSubCategories("furnishings", false), 0), "Canapes");
    // Index 6 is the seventh category of the materials level, so the six before it are part of
    // what the tutorial relies on.
    EXPECT_EQ(at(catalogue->getSubCategories("materials", true), 6), "TissusEtCuir");
    // The tutorial drops a door, a sofa, a roof and the roof window from those lists.
    EXPECT_FALSE(catalogue->getObjectsFromCategory("Portes").empty());
    // Sofas are fetched by furnishing because "Canapes" belongs to the furnishings tree. An
    // object's own category lies under "objects" or "joineries", as the category test above
    // requires.
    EXPECT_FALSE(catalogue->getObjectsFromFurnishing("Canapes").empty());
    EXPECT_FALSE(catalogue->getMaterialsFromCategory("TissusEtCuir").empty());
    const auto roofs = idsOf(catalogue->getObjectsFromCategory("Toits"));
    // The roof window may stand anywhere among the roofs: only its presence is checked, not its
    // position.
    EXPECT_NE(std::find(roofs.begin(), roofs.end(), "Velux_002"), roofs.end());
    // In French, as the tutorial project shows them.
    EXPECT_EQ(joineryHome[0]->getTitle(), "Portes");
    // Other sofas may match this search as well, so the test looks for one id among the results.
    const auto sofas = idsOf(catalogue->getObjectsBySearch("canapé", "furnishings"));
    EXPECT_NE(std::find(sofas.begin(), sofas.end(), "canape_001"), sofas.end());
    // Here the entire result is compared: a second object matching "fenêtre de toit" would fail
    // the test just as a missing roof window would.
    EXPECT_EQ(idsOf(catalogue->getObjectsBySearch("fenêtre de toit", "joineries")),
              (std::vector<std::string>{"Velux_002"}));
}

} // namespace
