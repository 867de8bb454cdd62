// The catalogue's questions: records by id, the categories of a tree, the objects and
// materials of a category (virtual categories included), searches, joinery and the
// images imported as materials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Tests/CatalogueTestSupport.h"

namespace {

using catalogue_test::CatalogueTest;
using catalogue_test::idsOf;
using Ids = std::vector<std::string>;

// A small catalogue with a room tree under "objects", a furnishing tree under
// "furnishings", joineries, materials and tags.
class DatabaseManagerQueries : public CatalogueTest {
protected:
    // Google Test builds a new fixture for each test, so each one starts from these tables. The
    // rows are chosen for contrast: "chaise_racine" is filed under the root itself,
    // "chaise_profonde" two levels down (Enfants, then Salon), and "orpheline" in a category that
    // has no row. "a", "c", "x" and "y" stand in descending order, so a sorted result can't be
    // mistaken for table order.
    DatabaseManagerQueries() {
        writeTables(
            catalogue_test::objectsTable({
                {.id = "chaise_haute",
                 .category = "Cuisine",
                 .furnishing = "Chaises",
                 .order = 3,
                 .furnishingOrder = 1,
                 .en = "High chair",
                 .fr = "Chaise haute"},
                {.id = "etagere",
                 .category = "Salon",
                 .furnishing = "Etageres",
                 .order = 2,
                 .en = "Shelf",
                 .fr = "Étagère"},
                {.id = "bibliotheque",
                 .category = "Salon",
                 .furnishing = "Etageres",
                 .order = 1,
                 .furnishingOrder = 5,
                 .tags = "rangement etagere",
                 .en = "Bookcase",
                 .fr = "Bibliothèque"},
                {.id = "chaise_racine", .category = "objects", .en = "Root chair", .fr = "Chaise racine"},
                {.id = "chaise_profonde", .category = "Enfants", .en = "Deep chair", .fr = "Chaise basse"},
                {.id = "chaise_debug", .category = "Debug", .en = "Debug chair", .fr = "Chaise debug"},
                {.id = "porte", .category = "Portes", .order = 1, .en = "Door", .fr = "Porte"},
                {.id = "orpheline", .category = "Disparue", .en = "Orphan", .fr = "Orpheline"},
                {.id = "a", .category = "Salon", .order = 9},
                {.id = "c", .category = "Salon", .order = 8},
                {.id = "x", .category = "Salon", .order = 7},
                {.id = "y", .category = "Salon", .order = 6},
            }),
            catalogue_test::materialsTable({
                {.id = "oak_floor", .category = "Bois", .order = 2},
                {.id = "erable_clair", .category = "Bois", .order = 1},
                {.id = "oak", .category = "Bois", .order = 3},
                {.id = "oak_root", .category = "materials"},
                {.id = "recent_1", .category = "RecentMaterials", .order = 0},
                {.id = "recent_2", .category = "RecentMaterials", .order = 4},
            }),
            catalogue_test::categoriesTable({
                {.id = "Salon", .parent = "objects", .order = 3, .en = "Living room", .fr = "Salon"},
                {.id = "Cuisine", .parent = "objects", .order = 1, .en = "Kitchen", .fr = "Cuisine"},
                {.id = "Enfants", .parent = "Salon", .order = 1},
                {.id = "Vide", .parent = "objects", .order = 0},
                {.id = "Debug", .parent = "objects", .order = 0},
                {.id = "FavoritesObjectsRooms", .parent = "objects", .order = 2},
                {.id = "Chaises", .parent = "furnishings", .order = 2},
                {.id = "Etageres", .parent = "furnishings", .order = 1},
                {.id = "RecentObjectsFurnishings", .parent = "furnishings", .order = 3},
                {.id = "Portes", .parent = "joineries", .order = 0},
                {.id = "Bois", .parent = "materials", .order = 1},
                {.id = "RecentMaterials", .parent = "materials", .order = 0},
            }),
            catalogue_test::tagsTable({
                {.id = 1, .key = "etagere", .en = "Shelves", .fr = "Étagères"},
                {.id = 2, .key = "rangement", .en = "Storage", .fr = "Rangements"},
            }));
    }
};

TEST_F(DatabaseManagerQueries, LooksRecordsUpById) {
    // Two rows with one id: the first wins.
    writeTable("categories.csv",
               catalogue_test::categoriesTable({{.id = "Salon", .parent = "objects", .order = 1},
                                                {.id = "Salon", .parent = "furnishings", .order = 2}}));
    // The table has to be replaced before this call, since the catalogue is built from the files
    // as they are when it loads.
    auto catalogue = load();
    // Fatal on null, because the next line dereferences the same look-up.
    ASSERT_NE(catalogue->getObjectInformation("etagere"), nullptr);
    EXPECT_EQ(catalogue->getObjectInformation("etagere")->furnishingId, "Etageres");
    // Ids are compared with their case: this one differs from a known id by its capital alone and
    // still finds nothing.
    EXPECT_EQ(catalogue->getObjectInformation("Etagere"), nullptr);
    // The value tells the two rows apart: 1 comes from the first, 2 would mean that the later row
    // had replaced it.
    EXPECT_EQ(catalogue->getCategoryInformation("Salon")->order, 1);
    EXPECT_EQ(catalogue->getCategoryInformation("Nowhere"), nullptr);
}

TEST_F(DatabaseManagerQueries, ListsTheNonEmptyChildrenOfACategoryByOrder) {
    auto catalogue = load("fr");
    // byCategory picks the column that decides whether a child is empty: the object's category
    // when true, its furnishing when false. The parent's children are the same rows either way.
    struct Case {
        std::string parent;
        bool byCategory;
        Ids listed;
    };
    // The expected lists follow the categories' order column. Under "objects" by category that is
    // Cuisine 1, FavoritesObjectsRooms 2, Salon 3; by furnishing Cuisine drops out, as it has
    // neither a sub-category nor an object that names it as furnishing. An unknown parent gives an
    // empty list.
    const std::vector<Case> cases = {
        // "Vide" is empty, "Debug" hidden; the empty virtual favourites are listed.
        {"objects", true, {"Cuisine", "FavoritesObjectsRooms", "Salon"}},
        // Furnishing categories hold objects only by furnishing.
        {"furnishings", true, {"RecentObjectsFurnishings"}},
        {"furnishings", false, {"Etageres", "Chaises", "RecentObjectsFurnishings"}},
        // "Salon" has its sub-category row in both trees.
        {"objects", false, {"FavoritesObjectsRooms", "Salon"}},
        {"materials", true, {"RecentMaterials", "Bois"}},
        {"Nowhere", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(catalogue->getSubCategories(c.parent, c.byCategory)), c.listed)
            << c.parent << (c.byCategory ? " by category" : " by furnishing");
    // Both rows also carry an English title ("Living room" and "Kitchen"), so these two checks
    // show that the titles come from the language given to load().
    EXPECT_EQ(catalogue->getCategoryInformation("Salon")->getTitle(), "Salon");
    EXPECT_EQ(catalogue->getCategoryInformation("Cuisine")->getTitle(), "Cuisine");
    // Never listed, never titled.
    EXPECT_EQ(catalogue->getCategoryInformation("Vide")->getTitle(), "");
}

TEST_F(DatabaseManagerQueries, ListsTheObjectsOfACategoryByTheirOrderInThatTree) {
    auto catalogue = load();
    // Sorted by the order column: 1, 2, 6, 7, 8, 9. "chaise_profonde" is missing although its
    // category Enfants lies under Salon, because the listing doesn't descend into sub-categories.
    EXPECT_EQ(idsOf(catalogue->getObjectsFromCategory("Salon")),
              (Ids{"bibliotheque", "etagere", "y", "x", "c", "a"}));
    // The same two objects come out the other way round here, since this tree sorts by
    // furnishingOrder: "bibliotheque" has 5 and "etagere" sets none.
    EXPECT_EQ(idsOf(catalogue->getObjectsFromFurnishing("Etageres")), (Ids{"etagere", "bibliotheque"}));
    // "Salon" is a room category, and no object names it as its furnishing, so the query by
    // furnishing must not fall back on the category column.
    EXPECT_TRUE(catalogue->getObjectsFromFurnishing("Salon").empty());
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Object from category 'Salon' : 6"));
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Object from furnishings 'Etageres' : 2"));
}

TEST_F(DatabaseManagerQueries, ListsRecentAndFavouriteObjectsLeastRecentFirst) {
    catalogue_test::FakeRecentItems recents;
    catalogue_test::FakeFavoriteObjects favorites;
    auto catalogue = load();
    // Without anything used yet.
    EXPECT_TRUE(catalogue->getObjectsFromCategory("RecentObjectsRooms").empty());

    // The list is walked backwards and ids without a record are dropped, so "c", "b", "a" comes
    // out as "a", "c".
    recents.objects = {"c", "b", "a"}; // most recent first; "b" is not in the catalogue
    recents.joineries = {"porte"};
    // The favourites are expected in the order they are added here. Their order column would put
    // "y" (6) before "x" (7), so it plays no part in this list.
    favorites.add("x");
    favorites.add("y");
    struct Case {
        std::string id;
        bool byCategory;
        Ids listed;
    };
    // The id alone selects a virtual list: "RecentObjectsRooms" gives the same objects through
    // either query. Recent joineries are kept apart from recent objects, so "porte" shows up under
    // "RecentJoineries" and nowhere else.
    const std::vector<Case> cases = {
        {"RecentObjectsRooms", true, {"a", "c"}},    {"RecentObjectsFurnishings", false, {"a", "c"}},
        {"RecentObjectsRooms", false, {"a", "c"}},   {"RecentJoineries", true, {"porte"}},
        {"FavoritesObjectsRooms", true, {"x", "y"}}, {"FavoritesObjectsFurnishings", false, {"x", "y"}},
    };
    for (const Case& c : cases) {
        const auto listed = c.byCategory ? catalogue->getObjectsFromCategory(c.id)
                                         : catalogue->getObjectsFromFurnishing(c.id);
        EXPECT_EQ(idsOf(listed), c.listed) << c.id;
    }
}

TEST_F(DatabaseManagerQueries, SearchesObjectsByFoldedTitleOrTag) {
    // The language matters here: titles and tag names are matched in French, so "range" finds
    // "bibliotheque" through "Rangements", where the English name is "Storage".
    auto catalogue = load("fr");
    struct Case {
        std::string text;
        std::string category;
        Ids found;
    };
    // Hits from several sub-categories are merged and then sorted by the objects' own order, not
    // grouped by category. The empty text under "objects" shows it: bibliotheque 1, etagere 2,
    // chaise_haute 3, then y 6 to a 9. "gère" tells title from tag: it is inside the title
    // "Étagère", but also inside the tag "Étagères" of the bookcase, which is not found because a
    // tag has to match from its start.
    const std::vector<Case> cases = {
        // Folded title "étagère", and the tag "Étagères" whose key the bookcase carries.
        {"éta", "objects", {"bibliotheque", "etagere"}},
        {"ÉTAGÈRE", "objects", {"bibliotheque", "etagere"}},
        {"ＥＴＡ", "objects", {"bibliotheque", "etagere"}},
        // In a direct sub-category only: not filed under the root, not two levels down,
        // never in a hidden category.
        {"Chaise", "objects", {"chaise_haute"}},
        {"chaise", "Salon", {"chaise_profonde"}},
        {"range", "objects", {"bibliotheque"}},
        // The title matches anywhere, even in the middle of a word; a tag's name only from
        // its start ("gement" is inside "Rangements" and finds nothing).
        {"thèque", "objects", {"bibliotheque"}},
        {"AISE", "objects", {"chaise_haute"}},
        {"haute", "objects", {"chaise_haute"}},
        {"gère", "objects", {"etagere"}},
        {"gement", "objects", {}},
        {"porte", "objects", {}},
        {"porte", "joineries", {"porte"}},
        // The tree by furnishing is searched by furnishing, in its own order.
        {"étagère", "furnishings", {"etagere", "bibliotheque"}},
        {"", "furnishings", {"etagere", "chaise_haute", "bibliotheque"}},
        {"chaise", "Chaises", {"chaise_haute"}},
        {"chaise", "Etageres", {}},
        {"zzz", "objects", {}},
        // An empty text matches the whole searched set, by order.
        {"", "Cuisine", {"chaise_haute"}},
        {"", "objects", {"bibliotheque", "etagere", "chaise_haute", "y", "x", "c", "a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(catalogue->getObjectsBySearch(c.text, c.category)), c.found)
            << '"' << c.text << "\" in " << c.category;
}

TEST_F(DatabaseManagerQueries, SearchesMaterialsByFoldedId) {
    auto catalogue = load();
    struct Case {
        std::string text;
        std::string category;
        Ids found;
    };
    // The results are ordered by the order column across sub-categories, so an empty text puts
    // recent_1 (0) first and recent_2 (4) last, around the three rows of Bois. "oak_root" never
    // appears, even for "OAK", because it is filed under "materials" itself and not in a
    // sub-category.
    const std::vector<Case> cases = {
        {"OAK", "materials", {"oak_floor", "oak"}},
        // Anywhere in the id, mid-word included.
        {"floor", "materials", {"oak_floor"}},
        {"ak", "materials", {"oak_floor", "oak"}},
        {"rable", "Bois", {"erable_clair"}},
        // Folded like the ids: an accented capital finds the plain id.
        {"ÉRABLE", "materials", {"erable_clair"}},
        {"Érable", "Bois", {"erable_clair"}},
        {"", "materials", {"recent_1", "erable_clair", "oak_floor", "oak", "recent_2"}},
        {"oak", "RecentMaterials", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(catalogue->getMaterialsBySearch(c.text, c.category)), c.found)
            << '"' << c.text << "\" in " << c.category;
}

TEST_F(DatabaseManagerQueries, ListsTheMaterialsOfACategory) {
    auto catalogue = load();
    // The table lists "oak_floor" (2) before "erable_clair" (1), so this order can't come from the
    // rows' positions.
    EXPECT_EQ(idsOf(catalogue->getMaterialsFromCategory("Bois")), (Ids{"erable_clair", "oak_floor", "oak"}));
    // Reversed table order, whatever the order column says.
    EXPECT_EQ(idsOf(catalogue->getMaterialsFromCategory("RecentMaterials")), (Ids{"recent_2", "recent_1"}));
    // This id has no row in the category table and no favourites are set up, and the answer is an
    // empty list, not a failure.
    EXPECT_TRUE(catalogue->getMaterialsFromCategory("FavoritesMaterials").empty());
}

TEST_F(DatabaseManagerQueries, LooksMaterialsUpWithoutTheirOverlaySuffix) {
    auto catalogue = load();
    // The look-up cuts the id where the overlay part begins, leaving "oak". It can't simply cut at
    // the first underscore, or "oak_floor" below would be found as "oak" with order 3 instead of
    // 2.
    const core::MaterialInformation coloured =
        catalogue->getMaterialInformation("oak_ovcol00ff00colpic01contpic02");
    EXPECT_EQ(coloured.id, "oak");
    EXPECT_EQ(coloured.categoryId, "Bois");
    // The colour written in the suffix is not carried into the record: the overlay keeps its -1
    // although the id spells out 00ff00.
    EXPECT_EQ(coloured.overlayColor.x, -1.0f);
    EXPECT_EQ(catalogue->getMaterialInformation("oak_floor").order, 2);
    // A miss is reported by a record with an empty id, not by a null pointer as for objects and
    // categories, so callers have to test the id.
    EXPECT_EQ(catalogue->getMaterialInformation("walnut").id, "");
    EXPECT_EQ(catalogue->getMaterialInformation("").id, "");
}

TEST_F(DatabaseManagerQueries, FindsImportedImagesByTheirNameWithoutExtensions) {
    const std::string folder = isolated.root / "ImportedTextures";
    // The catalogue is loaded before the folder exists, and the images written later are still
    // found, so the folder has to be read at look-up time.
    auto catalogue = load();
    {
        // No folder registered, then a folder that does not exist.
        EXPECT_EQ(catalogue->getImportedMaterialInformation("photo").id, "");
        catalogue_test::FakeImportedTextures imported(folder);
        EXPECT_EQ(catalogue->getImportedMaterialInformation("photo").id, "");
    }
    // Names that must not be confused with "photo": a text file with the same stem, an image whose
    // name is merely longer, and ".png", which has nothing left once its extension is gone.
    for (const char* name : {"photo.old.jpg", "photo.txt", "notes.png", ".png", "photos.webp"})
        velmora_test::writeFile(folder + "/" + name, "x");
    // A directory with an image's name must be passed over, so the path expected below stays that
    // of the regular file.
    std::filesystem::create_directories(folder + "/photo.png");
    catalogue_test::FakeImportedTextures imported(folder);

    const core::MaterialInformation photo = catalogue->getImportedMaterialInformation("photo");
    EXPECT_EQ(photo.id, "photo");
    EXPECT_EQ(photo.categoryId, "ImportedMaterials");
    EXPECT_EQ(photo.order, 0);
    EXPECT_TRUE(photo.imported);
    EXPECT_EQ(photo.filePath, folder + "/photo.old.jpg");
    EXPECT_EQ(photo.overlayColor.x, -1.0f);
    // An imported image has no separate thumbnail; the image file itself serves as one.
    EXPECT_EQ(photo.getThumbnailPath(true), folder + "/photo.old.jpg");
    // Through the material look-up, with an overlay suffix.
    EXPECT_EQ(catalogue->getMaterialInformation("photo_ovcolff0000").filePath, folder + "/photo.old.jpg");
    EXPECT_EQ(catalogue->getImportedMaterialInformation("notes").filePath, folder + "/notes.png");
    // Matching is exact and case-sensitive on the name up to its first dot. "photo.old" therefore
    // finds nothing, since "photo.old.jpg" is known as "photo", and an empty name must not pick up
    // ".png".
    for (const char* absent : {"Photo", "photo.old", "", "txt"})
        EXPECT_EQ(catalogue->getImportedMaterialInformation(absent).id, "") << absent;
}

TEST_F(DatabaseManagerQueries, TellsJoineriesByTheirCategorysParent) {
    auto catalogue = load();
    // The object's category is looked up first, then that category's parent: "porte" is in Portes,
    // whose parent is "joineries", while "etagere" is in Salon, under "objects".
    EXPECT_TRUE(catalogue->isJoinery(*catalogue->getObjectInformation("porte")));
    EXPECT_FALSE(catalogue->isJoinery(*catalogue->getObjectInformation("etagere")));
    EXPECT_FALSE(
        capture.contains(platform::kLogInfo, "Error - Cant find category info for object 'etagere'"));
    // Its category "Disparue" has no row, so the parent can't be told. The answer is then false
    // with a log line, whereas the plain "no" for "etagere" above must leave the log without one.
    EXPECT_FALSE(catalogue->isJoinery(*catalogue->getObjectInformation("orpheline")));
    EXPECT_TRUE(
        capture.contains(platform::kLogInfo, "Error - Cant find category info for object 'orpheline'"));
}

} // namespace
