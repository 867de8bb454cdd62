// The catalogue cells over the real core: every category of the shipped catalogue's home
// levels, every object and every material configures its cell through the bridge's
// records, each category with an icon of its own; and the shipped-data icon check passes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CategoryIcons/CategoryIconCheck.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/EditorPanels/BrowserCell.h"
#include "GUI/EditorPanels/CategoryIcons.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "Platform/BuildTree.h"

namespace editorpanels {
namespace {

// Feeds the records of the real database to the three kinds of cell and compares what each cell
// shows with the record it was given. homeLevel supplies the categories that the first test walks
// through.
class CatalogueCellsRealCore : public testing::PanelsRealCoreTest {
protected:
    CatalogueCellsRealCore() : PanelsRealCoreTest(QSize(400, 400)) {}

    // The categories of a root as the browser lists them, under either tree.
    std::vector<bindings::CategoryInformation> homeLevel(const std::string& root) {
        // The vector keeps the order of first appearance and the set only filters repeats. A
        // category found both by room and by type is listed once, at its place in the by-room
        // tree.
        std::vector<bindings::CategoryInformation> listed;
        std::set<std::string> seen;
        for (bool byRoom : {true, false})
            for (const bindings::CategoryInformation& category :
                 core->getDatabaseManager().getSubCategories(root, byRoom))
                if (seen.insert(category.getId()).second) listed.push_back(category);
        return listed;
    }
};

TEST_F(CatalogueCellsRealCore, EveryShippedCategoryObjectAndMaterialConfiguresItsCell) {
    bindings::DatabaseManager& database = core->getDatabaseManager();
    // One cell of each kind serves all the records in turn, so configure must replace whatever the
    // previous record left behind.
    auto* categoryCell = new BrowserCell(host.get());
    auto* objectCell = new ObjCell(host.get());
    auto* materialCell = new TextureCell(host.get());
    // These are lower bounds, so the catalogue can grow without breaking the test.
    const std::map<std::string, int> expectedAtLeast = {
        {"objects", 20}, {"furnishings", 20}, {"joineries", 5}, {"materials", 10}};
    // Counted over all roots, because a single category may be empty. Without the totals, loops
    // that never ran would pass.
    int objects = 0;
    int materials = 0;
    for (const auto& [root, least] : expectedAtLeast) {
        SCOPED_TRACE(root);
        const std::vector<bindings::CategoryInformation> categories = homeLevel(root);
        EXPECT_GE(static_cast<int>(categories.size()), least);
        for (const bindings::CategoryInformation& category : categories) {
            SCOPED_TRACE(category.getId());
            categoryCell->configure(category);
            EXPECT_EQ(categoryCell->id().toStdString(), category.getId());
            // The missing-icon symbol marks a category without an icon of its own, so it must not
            // turn up for shipped data.
            EXPECT_NE(categoryCell->iconName(), QString::fromLatin1(kMissingCategoryIconSymbol));
            if (root == "materials") {
                for (const bindings::MaterialInformation& material :
                     database.getMaterialsFromCategory(category.getId())) {
                    materialCell->configure(material, QString::fromStdString(category.getId()));
                    EXPECT_EQ(materialCell->id().toStdString(), material.getId());
                    EXPECT_FALSE(materialCell->imageView()->image().isNull()) << material.getId();
                    ++materials;
                }
                // Materials have no objects to list, so the object queries below are skipped for
                // this root.
                continue;
            }
            // For furnishings the category's id is used as a furnishing id and goes to a query of
            // its own. Objects and joineries are looked up by category.
            const std::vector<bindings::ObjectInformation> listed =
                root == "furnishings" ? database.getObjectsFromFurnishing(category.getId())
                                      : database.getObjectsFromCategory(category.getId());
            for (const bindings::ObjectInformation& object : listed) {
                objectCell->configure(object);
                EXPECT_EQ(objectCell->id().toStdString(), object.getId());
                ++objects;
            }
        }
    }
    EXPECT_GT(objects, 0);
    EXPECT_GT(materials, 0);
}

TEST_F(CatalogueCellsRealCore, TheIconCheckFindsEveryHomeCategoryIcon) {
    const std::string data = platform::BuildTree::dataFolder();
    const std::vector<categoryicons::HomeCategory> categories =
        categoryicons::homeCategories(data + "/Database/categories.csv");
    // Categories may share an icon, so the set counts each name once, and 72 is the number of
    // different icons.
    std::set<std::string> names;
    for (const categoryicons::HomeCategory& category : categories) names.insert(category.icon);
    EXPECT_EQ(names.size(), 72u);
    EXPECT_EQ(categoryicons::missingIcons(categories, data + "/GUI/Common"), std::vector<std::string>{});
    // A folder without the icons fails the check, naming them.
    EXPECT_EQ(categoryicons::missingIcons(categories, data + "/Database").size(), names.size());
}

} // namespace
} // namespace editorpanels
