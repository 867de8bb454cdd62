// Loading the catalogue: the language column, the tables' columns and conversions, the
// reports of missing tables and columns, short rows, the categories' content counts, the
// tags' order and the new marks merged into the settings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/DatabaseManagerTable.h"
#include "Core/Tests/CatalogueTestSupport.h"

namespace {

using catalogue_test::CatalogueTest;
using catalogue_test::Popup;
using core::DatabaseManager;
using core::DatabaseManagerTable;

using DatabaseManagerLoading = CatalogueTest;

// WARNING lines that name a catalogue table.
std::vector<std::string> tableWarnings(const platform::ScopedLogCapture& capture) {
    std::vector<std::string> lines;
    // The lines keep the order in which they were logged, so a test can compare the whole list,
    // and an unexpected extra warning fails it too.
    for (const platform::LogEntry& entry : capture.at(platform::kLogWarning))
        if (entry.text.find(".csv") != std::string::npos) lines.push_back(entry.text);
    return lines;
}

// Loads the same four tables once per language code and checks that the chosen column reaches
// object titles, category titles and tag names alike.
TEST_F(DatabaseManagerLoading, ChoosesTheLanguageColumn) {
    // Chinese (traditional), the last column, gets a title of its own.
    std::string objects =
        catalogue_test::objectsTable({{.id = "chair", .category = "kitchen", .en = "Chair", .fr = "Chaise"}});
    // rfind finds the last title column, and 6 is the length of ";Chair". The English column comes
    // earlier in the row and keeps its text.
    objects.replace(objects.rfind(";Chair"), 6, ";椅子");
    writeTables(objects, catalogue_test::materialsTable({}),
                catalogue_test::categoriesTable(
                    {{.id = "kitchen", .parent = "objects", .en = "Kitchen", .fr = "Cuisine"}}),
                catalogue_test::tagsTable({{.id = 1, .key = "seat", .en = "Seat", .fr = "Siège"}}));

    // The requested code, followed by what the catalogue should report and show for it.
    struct Case {
        std::string requested;
        int32_t index;
        std::string language;
        std::string title;
        std::string categoryTitle;
        // The tag's name in lower case and without accents: "Siège" becomes "siege".
        std::string foldedTag;
    };
    // The code must match exactly. "en-GB", "FR" and the empty string are not in the list, so they
    // fall back to index 0, English; "FR" in particular does not select French. Index 15 is the
    // last of the sixteen languages.
    const std::vector<Case> cases = {
        {"fr", 1, "fr", "Chaise", "Cuisine", "siege"}, {"zh-Hant", 15, "zh-Hant", "椅子", "Kitchen", "seat"},
        {"en", 0, "en", "Chair", "Kitchen", "seat"},   {"en-GB", 0, "en", "Chair", "Kitchen", "seat"},
        {"FR", 0, "en", "Chair", "Kitchen", "seat"},   {"", 0, "en", "Chair", "Kitchen", "seat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language \"" + c.requested + "\"");
        // Clears the log so that a line from the previous language cannot satisfy the check at the
        // end of this pass.
        capture.entries.clear();
        auto catalogue = load(c.requested);
        EXPECT_EQ(catalogue->getLanguageIndex(), c.index);
        EXPECT_EQ(catalogue->getLanguage(), c.language);
        ASSERT_EQ(catalogue->getObjects().size(), 1u);
        EXPECT_EQ(catalogue->getObjects()[0]->getTitle(), c.title);
        const auto listed = catalogue->getSubCategories("objects", true);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0]->getTitle(), c.categoryTitle);
        ASSERT_EQ(catalogue->getTags().size(), 1u);
        EXPECT_EQ(catalogue->getTags()[0]->foldedName, c.foldedTag);
        // The log gives the code as requested, not the one chosen: for "FR" it names "FR" although
        // the catalogue uses "en".
        EXPECT_TRUE(
            c.requested.empty()
                ? capture.contains(platform::kLogInfo, "Pas de Langage définie a l'initialisation de la BDD")
                : capture.contains(platform::kLogInfo,
                                   "Langage a l'initialisation de la BDD : " + c.requested));
    }
    // Each catalogue was destroyed at the end of its pass, and the global instance must not
    // outlive it as a dangling pointer.
    EXPECT_EQ(DatabaseManager::getInstance(), nullptr);
}

// Fields are converted leniently: bad text gives a value instead of an error, so one odd cell does
// not stop a table from loading.
TEST(DatabaseManagerTable, ConvertsFields) {
    struct Case {
        std::string text;
        int32_t integer;
    };
    // Leading blanks and one sign are accepted and reading stops at the first character that is
    // not a digit. "12abc" gives 12, while "- 3" gives 0 because a blank follows the sign. Numbers
    // too large for 32 bits stop at the nearest limit instead of wrapping round.
    const std::vector<Case> integers = {
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"-1", -1},
        {" \t+7", 7},
        {"- 3", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const Case& c : integers) {
        EXPECT_EQ(DatabaseManagerTable::toInteger(c.text), c.integer) << '"' << c.text << '"';
        // A boolean is true for any non-zero integer, so "-1" and "12abc" are true while "abc" and
        // the empty field are false.
        EXPECT_EQ(DatabaseManagerTable::toBoolean(c.text), c.integer != 0) << '"' << c.text << '"';
    }
    // Words come out sorted, and a run of blanks counts as one separator, so the double space
    // yields no empty word.
    EXPECT_EQ(DatabaseManagerTable::toTagWords("sport  bois\tcuisine"),
              (std::vector<std::string>{"bois", "cuisine", "sport"}));
    // Vertical tab, carriage return, newline and form feed separate words too. Duplicates are
    // kept: b appears twice in the result.
    EXPECT_EQ(DatabaseManagerTable::toTagWords(" b\va\r\nb\f"), (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_TRUE(DatabaseManagerTable::toTagWords(" \t ").empty());
}

// Columns are found by their header name, not by position, which the shuffled header proves. The
// values differ from column to column, so a mix-up shows: 99 under showroomOrder must not end up
// as the order, which is 12 from tervaneOrder.
TEST_F(DatabaseManagerLoading, ReadsEveryColumnOfItsTable) {
    // Columns in an order of our own, with another edition's columns to ignore and a
    // quoted title holding the separator.
    std::string header =
        "en;VRMapping;hasVRMapping;forceNew;icon;tag_id;furnishingOrder;showroomOrder;tervaneOrder;"
        "furnishingId;showroomCategoryId;tervaneCategoryId;constraintType;id;bddOrder";
    std::string row =
        "\"Table; extensible\";\"seat=2\";2;-1;table.png;sport  bois\tcuisine;7;99;12abc;Tables;"
        "Other;SalleAManger;2;table_001;x";
    // Adds the remaining title columns to header and row together, so that both keep the same
    // number of fields.
    for (std::string_view code : core::kCatalogueLanguages)
        if (code != "en") {
            header += ";" + std::string(code);
            row += ";T";
        }
    // This materials table has no language column at all, and the check for pop-ups below shows
    // that this alone raises no error.
    writeTables(header + "\n" + row + "\n",
                "bddOrder;categoryId;id;tag_id;tervaneOrder;hasVRMapping;VRMapping\n0;Bois;oak;b a;-4;0;\n",
                catalogue_test::categoriesTable({{.id = "SalleAManger", .parent = "objects"}}),
                catalogue_test::tagsTable({}));

    auto catalogue = load("en");
    // Neither the unknown showroom columns nor the text "x" under bddOrder is reported.
    EXPECT_TRUE(facade->popups.empty());
    ASSERT_EQ(catalogue->getObjects().size(), 1u);
    const core::ObjectInformation& object = *catalogue->getObjects()[0];
    EXPECT_EQ(object.id, "table_001");
    EXPECT_EQ(object.constraintType, 2);
    // The category comes from tervaneCategoryId; showroomCategoryId holds "Other" and is ignored.
    EXPECT_EQ(object.categoryId, "SalleAManger");
    EXPECT_EQ(object.furnishingId, "Tables");
    // The cell holds "12abc", so the lenient integer conversion applies to columns as well.
    EXPECT_EQ(object.order, 12);
    EXPECT_EQ(object.furnishingOrder, 7);
    EXPECT_EQ(object.tags, (std::vector<std::string>{"bois", "cuisine", "sport"}));
    EXPECT_EQ(object.icon, "table.png");
    // The icon field keeps the cell as read, while getIcon() gives an empty string here, so the
    // two are not interchangeable.
    EXPECT_EQ(object.getIcon(), "");
    EXPECT_EQ(object.forceNew, -1);
    // The cell holds 2: non-zero counts as true, not just 1.
    EXPECT_TRUE(object.hasVRMapping);
    EXPECT_EQ(object.vrMapping, "seat=2");
    // The quotes protect the semicolon inside the title and are removed from the value. Splitting
    // there would shift all the columns that follow.
    EXPECT_EQ(object.titles[0], "Table; extensible");
    EXPECT_EQ(object.titles[15], "T");
    // Search texts are the titles in lower case, in the current language.
    EXPECT_EQ(catalogue->getObjectSearchTexts(), (std::vector<std::string>{"table; extensible"}));

    ASSERT_EQ(catalogue->getMaterials().size(), 1u);
    const core::MaterialInformation& material = catalogue->getMaterials()[0];
    EXPECT_EQ(material.id, "oak");
    EXPECT_EQ(material.categoryId, "Bois");
    EXPECT_EQ(material.order, -4);
    EXPECT_EQ(material.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(material.hasVRMapping);
    EXPECT_FALSE(material.imported);
    // An overlay colour of -1 is what a material read from the table starts with, since the table
    // has no column for it.
    EXPECT_EQ(material.overlayColor.x, -1.0f);
    EXPECT_EQ(material.overlayColorIndexes.y, -1.0f);
}

// The error is raised once for the column, not once per row: two objects are loaded and one pop-up
// is expected.
TEST_F(DatabaseManagerLoading, MissingColumnRaisesOneErrorAndReadsAsEmpty) {
    std::string objects = catalogue_test::objectsTable(
        {{.id = "sofa",
          .category = "Salon",
          .furnishing = "Canapes",
          .order = 4,
          .furnishingOrder = 2,
          .en = "Sofa"},
         {.id = "chair", .category = "Salon", .furnishing = "Chaises", .order = 1, .en = "Chair"}});
    // Rename the header's "furnishingId" so that the column is missing.
    objects.replace(objects.find("furnishingId"), 12, "furnishingIdentifier");
    writeTables(objects, catalogue_test::materialsTable({}), catalogue_test::categoriesTable({}),
                catalogue_test::tagsTable({}));

    auto catalogue = load();
    // The first value is false here and true for an unreadable table: a missing column is an
    // error, but not a critical one.
    EXPECT_EQ(facade->popups, (std::vector<Popup>{{false, "BDD Error",
                                                   "Can't find column \"furnishingId\" from csv header"}}));
    ASSERT_EQ(catalogue->getObjects().size(), 2u);
    // The sofa stays first although its order, 4, is higher than the chair's, 1: objects are kept
    // in the order of the table.
    const core::ObjectInformation& sofa = *catalogue->getObjects()[0];
    EXPECT_EQ(sofa.furnishingId, "");
    // The columns after the missing one are still read from their own positions.
    EXPECT_EQ(sofa.categoryId, "Salon");
    EXPECT_EQ(sofa.order, 4);
    EXPECT_EQ(sofa.furnishingOrder, 2);
    EXPECT_EQ(sofa.getTitle(), "Sofa");
    // The rows still have as many fields as the header, so the missing column does not make them
    // count as short.
    EXPECT_TRUE(tableWarnings(capture).empty());
}

// Rows that end early are kept, and their missing fields read as empty text or 0. The warning
// gives totals so that a badly cut table does not flood the log.
TEST_F(DatabaseManagerLoading, ShortRowsLoadWithEmptyFieldsAndOneWarningPerTable) {
    // A thousand short rows more: still one line for the table, not one per row.
    std::string moreShortRows;
    // Each of these rows has 2 fields. With the short row before them that makes 1001 short rows
    // out of 1002.
    for (int i = 0; i < 1000; ++i) moreShortRows += "0;more" + std::to_string(i) + "\n";
    writeTables(catalogue_test::kObjectsHeader + "\n" +
                    catalogue_test::objectLine({.id = "full", .category = "Salon"}) + "0;short;2;Salon\n" +
                    moreShortRows,
                catalogue_test::materialsTable({}), catalogue_test::categoriesTable({}),
                // A tag row of 5 fields: id, key and three names.
                catalogue_test::kTagsHeader + "\n7;plante;Plant;Plante;Pflanze\n");

    // Italian is the language at index 3, just past the three names the tag row provides, so the
    // current language is one of the missing fields.
    auto catalogue = load("it");
    ASSERT_EQ(catalogue->getObjects().size(), 1002u);
    const core::ObjectInformation& shortRow = *catalogue->getObjects()[1];
    EXPECT_EQ(shortRow.id, "short");
    EXPECT_EQ(shortRow.constraintType, 2);
    EXPECT_EQ(shortRow.categoryId, "Salon");
    EXPECT_EQ(shortRow.furnishingId, "");
    EXPECT_EQ(shortRow.order, 0);
    EXPECT_TRUE(shortRow.tags.empty());
    EXPECT_EQ(shortRow.getTitle(), "");
    // Search texts share their index with the objects, so an untitled object still needs its own
    // empty entry.
    EXPECT_EQ(catalogue->getObjectSearchTexts()[1], "");

    ASSERT_EQ(catalogue->getTags().size(), 1u);
    const core::TagInformation& tag = *catalogue->getTags()[0];
    EXPECT_EQ(tag.id, 7);
    EXPECT_EQ(tag.key, "plante");
    EXPECT_EQ(tag.names[2], "Pflanze");
    EXPECT_EQ(tag.names[3], ""); // Italian, the current language
    EXPECT_EQ(tag.names[15], "");
    // The folded name is built from the Italian name, which is empty; it does not fall back to the
    // English "Plant".
    EXPECT_EQ(tag.foldedName, "");

    // Rows are numbered from 1 after the header: the first short object is row 2, with 4 fields.
    // The tags expect 18 fields, which are id, key and sixteen names.
    EXPECT_EQ(
        tableWarnings(capture),
        (std::vector<std::string>{
            "objects.csv: 1001 of 1002 rows have fewer than 28 fields (the first is row 2, with 4); the "
            "missing ones are empty",
            "tags.csv: 1 of 1 rows have fewer than 18 fields (the first is row 1, with 5); the missing ones "
            "are empty"}));
    EXPECT_TRUE(facade->popups.empty());
}

// One unusable table leaves its own list empty and raises one pop-up, while the other three still
// load.
TEST_F(DatabaseManagerLoading, MissingOrEmptyTableRaisesTheCriticalPopupAndTheRestLoads) {
    const std::string objects = catalogue_test::objectsTable({{.id = "sofa", .category = "Salon"}});
    const std::string materials = catalogue_test::materialsTable({{.id = "oak", .category = "Bois"}});
    const std::string categories = catalogue_test::categoriesTable({{.id = "Salon", .parent = "objects"}});
    struct Case {
        std::string table;
        // Missing and empty differ in the path reported: a missing file sends the search on to the
        // resources, whereas an empty one counts as found and is reported where it lies.
        bool missing; // else empty
        size_t objects, materials, categories;
    };
    const std::vector<Case> cases = {
        {"objects.csv", true, 0, 1, 1},
        {"materials.csv", false, 1, 0, 1},
        {"categories.csv", true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each case starts from an empty folder, so a table removed or emptied by the previous one
        // cannot carry over.
        std::filesystem::remove_all(databaseFolder);
        writeTables(objects, materials, categories,
                    catalogue_test::tagsTable({{.id = 1, .key = "bois", .en = "Wood"}}));
        std::filesystem::remove(databaseFolder + "/" + c.table);
        // Writes a file of zero bytes, without even a header line.
        if (!c.missing) writeTable(c.table, "");
        facade->popups.clear();

        auto catalogue = load();
        // A missing table is looked for in the resources, and that is the path reported.
        const std::string path =
            c.missing ? dataFolder + "//Database/" + c.table : databaseFolder + "/" + c.table;
        // The double slash in the resource path is part of the message as it is built, so the
        // expected text has to repeat it.
        EXPECT_EQ(facade->popups,
                  (std::vector<Popup>{
                      {true, "Error",
                       c.table + " at \"" + path + "\" is empty, it should at least contains the header"}}));
        EXPECT_EQ(catalogue->getObjects().size(), c.objects);
        EXPECT_EQ(catalogue->getMaterials().size(), c.materials);
        EXPECT_EQ(catalogue->getCategories().size(), c.categories);
        EXPECT_EQ(catalogue->getTags().size(), 1u);
        // A table that failed to load must leave its search texts empty as well, since they are
        // matched with the rows by index.
        EXPECT_EQ(catalogue->getObjectSearchTexts().size(), c.objects);
        EXPECT_EQ(catalogue->getMaterialSearchTexts().size(), c.materials);
    }
}

// A folder or a FIFO where a table should be: reported like an empty table, without
// waiting on the FIFO (opening one blocks until a writer comes) or sizing the folder.
TEST_F(DatabaseManagerLoading, TableThatIsNotARegularFileIsReportedUnreadable) {
    struct Case {
        std::string what;
        // False for the empty file: it could be read, so the pop-up is enough and no reason is
        // logged.
        bool logsWhy; // an ERROR line besides the pop-up
    };
    const std::vector<Case> cases = {{"folder", true}, {"fifo", true}, {"empty file", false}};
    // The pop-up below names this path and not the one in the resources: a folder or a FIFO of
    // that name counts as found, so the search goes no further.
    const std::string path = databaseFolder + "/materials.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left a folder or a FIFO under the table's name, and mkfifo fails if
        // the name is already taken.
        std::filesystem::remove_all(databaseFolder);
        writeTables(catalogue_test::objectsTable({{.id = "sofa", .category = "Salon"}}), "",
                    catalogue_test::categoriesTable({{.id = "Salon", .parent = "objects"}}),
                    catalogue_test::tagsTable({}));
        // The inner folder makes the one named materials.csv non-empty.
        if (c.what == "folder") std::filesystem::create_directories(path + "/inside");
        if (c.what == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (c.what == "empty file") writeTable("materials.csv", "");
        facade->popups.clear();
        capture.entries.clear();

        // When the time runs out, SIGALRM ends the process by default. The alarm(0) after loading
        // cancels it, so that it cannot strike a later test.
        alarm(10); // a hang ends the test run instead of blocking it
        auto catalogue = load();
        alarm(0);
        EXPECT_EQ(facade->popups,
                  (std::vector<Popup>{{true, "Error",
                                       "materials.csv at \"" + path +
                                           "\" is empty, it should at least contains the header"}}));
        EXPECT_TRUE(catalogue->getMaterials().empty());
        EXPECT_EQ(catalogue->getObjects().size(), 1u);
        EXPECT_EQ(catalogue->getCategories().size(), 1u);
        // For a folder the reason is the system's own error text; for a FIFO it is a message of
        // the loader.
        EXPECT_EQ(capture.contains(platform::kLogError,
                                   "cannot read \"" + path + "\": " +
                                       (c.what == "folder" ? "Is a directory" : "not a regular file")),
                  c.logsWhy);
    }
}

// Tables as other editors save them. A byte order mark does not hide the first column;
// lines ended by a carriage return alone make a table read as a header and no row,
// which is reported and treated as an unreadable table, never loaded silently empty.
TEST_F(DatabaseManagerLoading, TablesWithAByteOrderMarkOrOldMacLineEnds) {
    // Takes the table by value and changes the copy, so the caller's string keeps its newlines and
    // can be used again.
    const auto crOnly = [](std::string table) {
        for (char& c : table)
            if (c == '\n') c = '\r';
        return table;
    };
    const std::string objects = catalogue_test::objectsTable({{.id = "sofa", .category = "Salon"}});
    const std::string categories = catalogue_test::categoriesTable({{.id = "Salon", .parent = "objects"}});
    const std::string tags = catalogue_test::tagsTable({{.id = 1, .key = "bois", .en = "Wood"}});

    // A byte order mark before every table.
    writeTables("\xEF\xBB\xBF" + objects, "\xEF\xBB\xBF" + catalogue_test::materialsTable({}),
                "\xEF\xBB\xBF" + categories, "\xEF\xBB\xBF" + tags);
    {
        // Were the three bytes of the mark left in place, they would become part of the first
        // column's name. That column would then count as missing and raise a pop-up.
        auto catalogue = load();
        EXPECT_TRUE(facade->popups.empty());
        ASSERT_EQ(catalogue->getObjects().size(), 1u);
        EXPECT_EQ(catalogue->getObjects()[0]->id, "sofa");
        EXPECT_EQ(catalogue->getCategories().size(), 1u);
        EXPECT_EQ(catalogue->getTags().size(), 1u);
    }

    // Old Mac line ends in the categories and the tags.
    writeTables(objects, "", crOnly(categories), crOnly(tags));
    // The materials file from the first half is still in the folder, so no pop-up about materials
    // is expected below.
    capture.entries.clear();
    auto catalogue = load();
    EXPECT_TRUE(catalogue->getCategories().empty());
    EXPECT_TRUE(catalogue->getTags().empty());
    EXPECT_EQ(catalogue->getObjects().size(), 1u);
    // Only the categories raise the pop-up: a catalogue without tags is a usable one.
    EXPECT_EQ(facade->popups, (std::vector<Popup>{{true, "Error",
                                                   "categories.csv at \"" + databaseFolder +
                                                       "/categories.csv\" is empty, it should at least "
                                                       "contains the header"}}));
    // Both tables log the reason, including the tags, for which no pop-up is raised.
    for (const char* table : {"categories.csv", "tags.csv"})
        EXPECT_TRUE(capture.contains(platform::kLogError,
                                     std::string(table) +
                                         ": its lines end with a carriage return alone, so it reads as a "
                                         "header and no row; the table is not read"))
            << table;
}

// A header without rows is a valid empty table and is not reported, unlike a file without a
// header. The tags may even be missing altogether, because the catalogue works without them.
TEST_F(DatabaseManagerLoading, HeaderOnlyTablesAndMissingTagsReportNothing) {
    writeTables(catalogue_test::objectsTable({}), catalogue_test::materialsTable({}),
                catalogue_test::categoriesTable({{.id = "Salon", .parent = "objects"}}), "");
    auto catalogue = load();
    EXPECT_TRUE(facade->popups.empty());
    EXPECT_TRUE(catalogue->getObjects().empty());
    EXPECT_TRUE(catalogue->getTags().empty());
    EXPECT_EQ(catalogue->getCategories().size(), 1u);
    // Still usable: a search finds nothing and finds no tag to match.
    EXPECT_TRUE(catalogue->getObjectsBySearch("sa", "objects").empty());
}

// The categories exist only in the resource folder here, and a table found there counts as a
// normal load, without a pop-up.
TEST_F(DatabaseManagerLoading, FallsBackToTheResourceTables) {
    velmora_test::writeFile(dataFolder + "/Database/categories.csv",
                            catalogue_test::categoriesTable({{.id = "FromResources", .parent = "objects"}}));
    writeTables(catalogue_test::objectsTable({}), catalogue_test::materialsTable({}), "",
                catalogue_test::tagsTable({}));
    auto catalogue = load();
    EXPECT_TRUE(facade->popups.empty());
    EXPECT_EQ(catalogue_test::idsOf(catalogue->getCategories()), (std::vector<std::string>{"FromResources"}));
}

// A category has two counts, one for the tree by category and one for the tree by furnishing. The
// lamp has no category, so it counts for "Luminaires" in the second tree and for nothing in the
// first.
TEST_F(DatabaseManagerLoading, CountsTheContentOfEveryCategoryInBothTrees) {
    writeTables(catalogue_test::objectsTable({
                    {.id = "sofa", .category = "Salon", .furnishing = "Canapes"},
                    {.id = "lamp", .category = "", .furnishing = "Luminaires"},
                }),
                catalogue_test::materialsTable({{.id = "oak", .category = "Bois"}}),
                catalogue_test::categoriesTable({
                    // A child listed before its parent.
                    {.id = "Child", .parent = "Parent"},
                    {.id = "Parent", .parent = "objects"},
                    {.id = "Salon", .parent = "objects"},
                    {.id = "Canapes", .parent = "furnishings"},
                    {.id = "Luminaires", .parent = "furnishings"},
                    {.id = "Bois", .parent = "materials"},
                    {.id = "Nothing", .parent = "objects"},
                    // Its own parent: not a sub-category of itself.
                    {.id = "Loop", .parent = "Loop"},
                }),
                catalogue_test::tagsTable({}));
    auto catalogue = load();
    struct Case {
        std::string id;
        // Whether index 0 and index 1 of contentCount should be non-zero.
        bool byCategory, byFurnishing;
    };
    // "Parent" holds no object but has a sub-category, which counts in both trees even though
    // "Child" is itself empty. "Bois" also counts in both, because a material does not depend on
    // the furnishing tree. "Loop" would be non-zero if a category could count as its own child.
    const std::vector<Case> cases = {
        {"Parent", true, true},    {"Child", false, false},     {"Salon", true, false},
        {"Canapes", false, true},  {"Luminaires", false, true}, {"Bois", true, true},
        {"Nothing", false, false}, {"Loop", false, false},
    };
    for (const Case& c : cases) {
        const core::CategoryInformation* category = catalogue->getCategoryInformation(c.id);
        // Stops here if the category is unknown, since the next lines read through the pointer.
        ASSERT_NE(category, nullptr) << c.id;
        EXPECT_EQ(category->contentCount[0] != 0, c.byCategory) << c.id;
        EXPECT_EQ(category->contentCount[1] != 0, c.byFurnishing) << c.id;
    }
}

// The order follows the folded name and not the table: "Écorce" sorts as "ecorce", and "bo" comes
// before "bois" because a prefix goes first.
TEST_F(DatabaseManagerLoading, SortsTagsByFoldedNameBytes) {
    writeTables(catalogue_test::objectsTable({}), catalogue_test::materialsTable({}),
                catalogue_test::categoriesTable({}),
                catalogue_test::tagsTable({{.id = 1, .key = "k1", .en = "bois"},
                                           {.id = 2, .key = "k2", .en = "Écorce"},
                                           {.id = 3, .key = "k3", .en = "bo"},
                                           {.id = 4, .key = "k4", .en = "Arbre"}}));
    auto catalogue = load();
    std::vector<std::string> folded;
    for (const auto& tag : catalogue->getTags()) folded.push_back(tag->foldedName);
    EXPECT_EQ(folded, (std::vector<std::string>{"arbre", "bo", "bois", "ecorce"}));
}

// The forceNew value decides the mark of an id the settings do not know yet: 1 makes it new, -1
// keeps it from being new, and 0 makes it new unless this is the first launch. An id already in
// the settings keeps its mark.
TEST_F(DatabaseManagerLoading, MergesNewMarksAcrossLaunches) {
    // Declared before both catalogues, so it outlives them and carries the marks from one launch
    // to the next.
    catalogue_test::FakeSettings settings;
    // Builds an objects table from pairs of id and forceNew, the two values this test varies.
    const auto objectsWith = [](const std::vector<std::pair<std::string, int>>& rows) {
        std::vector<catalogue_test::ObjectRow> objects;
        for (const auto& [id, forceNew] : rows)
            objects.push_back({.id = id, .category = "Salon", .forceNew = forceNew});
        return catalogue_test::objectsTable(objects);
    };
    writeTables(objectsWith({{"forced", 1}, {"plain", 0}, {"never", -1}}), catalogue_test::materialsTable({}),
                catalogue_test::categoriesTable({{.id = "Salon", .parent = "objects"}}),
                catalogue_test::tagsTable({}));
    // An id the catalogue does not list stays as it is.
    settings.objects()["retired"] = true;

    // First launch: only the forced object is new, no category is.
    settings.firstLaunch = true;
    {
        auto catalogue = load();
        EXPECT_EQ(settings.objects(),
                  (core::CatalogueSettings::StatusMap{
                      {"forced", true}, {"plain", false}, {"never", false}, {"retired", true}}));
        EXPECT_EQ(settings.categories(), (core::CatalogueSettings::StatusMap{{"Salon", false}}));
        EXPECT_TRUE(catalogue->getObjectInformation("forced")->isNew());
        EXPECT_FALSE(catalogue->getObjectInformation("plain")->isNew());
        // Clearing the mark has to reach the settings, because the second launch below expects
        // "forced" to be old.
        catalogue->getObjectInformation("forced")->setIsOld();
    }

    // A later start with an updated catalogue: what it adds is new, unless it never is;
    // what was known keeps its mark.
    settings.firstLaunch = false;
    // Adds one object for each forceNew value and one category, and keeps the earlier rows
    // unchanged.
    writeTables(objectsWith({{"forced", 1},
                             {"plain", 0},
                             {"never", -1},
                             {"added", 0},
                             {"addedForced", 1},
                             {"addedNever", -1}}),
                "",
                catalogue_test::categoriesTable(
                    {{.id = "Salon", .parent = "objects"}, {.id = "Jardin", .parent = "objects"}}),
                "");
    auto catalogue = load();
    // "forced" stays false although its row still says 1: the stored mark wins, otherwise the
    // object would turn new again at each start. "added" is true with the same 0 that left "plain"
    // false on the first launch.
    EXPECT_EQ(settings.objects(), (core::CatalogueSettings::StatusMap{{"forced", false},
                                                                      {"plain", false},
                                                                      {"never", false},
                                                                      {"added", true},
                                                                      {"addedForced", true},
                                                                      {"addedNever", false},
                                                                      {"retired", true}}));
    // Categories follow the same rule: the known "Salon" keeps its mark and the added "Jardin" is
    // new.
    EXPECT_EQ(settings.categories(),
              (core::CatalogueSettings::StatusMap{{"Salon", false}, {"Jardin", true}}));
    const core::CategoryInformation* garden = catalogue->getCategoryInformation("Jardin");
    EXPECT_TRUE(garden->isNew());
    garden->setIsOld();
    EXPECT_FALSE(garden->isNew());
    // setIsOld changes the stored mark at once, without a further call to save it.
    EXPECT_FALSE(settings.categories().at("Jardin"));
}

} // namespace
