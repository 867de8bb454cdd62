// The catalogue browser over the recording doubles and a scripted catalogue, with real
// clicks and key presses: the grid's lists, opening categories (and the tutorial's one
// category per step), the titles, the import bar and the footer, the search, the detail
// views and what closing them reloads, the pipette's pick, deleting an imported texture
// and the virtual-reality viewer's page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/VxAlertController.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace build_view_catalogue_test {

using bindings::testing::CatalogueRecords;
using editor::BuildViewController;
using editorpanels::CollectionType;
using editorpanels::ContentMode;
using toolkit::IndexPath;
using Material = CatalogueRecords::Material;

// Walks the catalogue browser the way a user would, from a tool bar button to a category, an item
// and its detail, and compares what the browser shows with the queries it logs. SetUp fills the
// scripted database but does not open the editor, so each test can still change the project or the
// answers first. The item counts and indexes in the tests follow from that data. An answer changed
// later shows up only when the browser queries again, which is how the reloads are proved. The
// tutorial flag is shared by the whole process, so TearDown puts it back.
QString text(const char* key) {
    return toolkit::Texts::get(QString::fromLatin1(key));
}

class EditorCatalogue : public editor::testing::BuildViewFixture {
protected:
    // The base fixture comes first because the lines below write into the app it provides.
    void SetUp() override {
        BuildViewFixture::SetUp();
        useDevice(Idiom::Phone, 2532);
        project = bindings::testing::FakeProject::make("uuid-1", "Home");
        // The test keeps its own handle on this project, so that it can mark it as a tutorial
        // before the editor opens.
        app->projectManager.answers.currentProject = project->project();
        // Materials are offered in the 3D view.
        app->answers.editionModeState = bindings::EditionModeState::e3D;
        auto& answers = app->databaseManager.answers;
        // The first text is the id used for lookups and the second the title on screen, so a
        // category's list is found under ImportedMaterials while the user reads Imported.
        answers.subCategories["materials"] = {records.category({"Wood", "Wood", 0}),
                                              records.category({"ImportedMaterials", "Imported", 1}),
                                              records.category({"FavoritesMaterials", "Favourites", 2})};
        // Rooms for the first furniture segment. Portes is both here and under the joineries, with
        // its items found by the same id.
        answers.subCategories["objects"] = {records.category({"Canapes", "Sofas", 0}),
                                            records.category({"Portes", "Doors", 1})};
        // Kinds of furniture for the second segment. Their items come from objectsByFurnishing, a
        // separate table with a query of its own.
        answers.subCategories["furnishings"] = {records.category({"Tables", "Tables", 0})};
        answers.subCategories["joineries"] = {records.category({"Portes", "Doors", 0})};
        // The number in the id equals the item's position, from wood_0 to wood_11. The pipette
        // test relies on this when it expects wood_7 at index 7.
        for (int i = 0; i < 12; ++i)
            answers.materialsByCategory["Wood"].push_back(material("wood_" + std::to_string(i), "Wood"));
        answers.materialsByCategory["ImportedMaterials"] = {imported("photo_1"), imported("photo_2")};
        // wood_3 is also in the Wood list: a favourite is an extra entry and keeps its own
        // category.
        answers.materialsByCategory["FavoritesMaterials"] = {material("wood_3", "Wood")};
        // The sofa is the one object marked for the viewer, and the test of the VR button opens it
        // as item 0 of Canapes.
        CatalogueRecords::Object sofa{"sofa_1", "Sofa", "Canapes"};
        sofa.vrMapping = true;
        answers.objectsByCategory["Canapes"] = {records.object(sofa)};
        answers.objectsByCategory["Portes"] = {records.object({"door_1", "Door", "Portes"}),
                                               records.object({"door_2", "Door 2", "Portes"})};
        answers.objectsByFurnishing["Tables"] = {records.object({"table_1", "Table", "Tables"})};
    }

    // The flag outlives the fixture. Left at true, it would stop details from opening in whichever
    // test ran next.
    void TearDown() override {
        shell::AppGlobals::shared().shouldShowTutorialProject = false;
        BuildViewFixture::TearDown();
    }

    static bindings::MaterialInformation material(const std::string& id, const std::string& category) {
        return bindings::testing::CatalogueRecords::material(Material{id, category});
    }
    // An imported material needs the flag as well as the category, and material() above sets only
    // the category.
    static bindings::MaterialInformation imported(const std::string& id) {
        Material fields{id, "ImportedMaterials"};
        fields.imported = true;
        return bindings::testing::CatalogueRecords::material(fields);
    }

    BuildViewController& openEditorScreen() { return open(QSize(390, 844)); }

    void openTextures() { tapWidget(ui().toolBar->texturesButton()); }
    void openObjects() { tapWidget(ui().toolBar->objectsButton()); }
    // Taps the grid's item (scrolled into view first).
    void tapItem(int item) {
        // There is no animation, and the layout settles before the lookup, so visibleCell() finds
        // the cell at its final place.
        grid().scrollToItem(IndexPath{0, item}, toolkit::CollectionView::ScrollPosition::None, false);
        settle();
        tapWidget(grid().visibleCell(IndexPath{0, item}));
    }
    // Taps the home level's category titled `title`.
    void tapCategory(const std::string& id) {
        // The search goes by id, not by title: "Canapes" finds the category shown as Sofas. The
        // position in this list serves as the item's index in the grid.
        const auto& list = editorScreen->state.categories;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].getId() == id) return tapItem(static_cast<int>(i));
        // Reached only if no id matched. The failure names the id, where a tap on a wrong item
        // would fail later and less clearly.
        ADD_FAILURE() << "no category " << id;
    }
    void startSearch() { tapWidget(ui().browserHeader->searchButton()); }
    toolkit::SearchBar& searchBar() { return *ui().browserHeader->searchBar(); }
    // The text goes in as key presses, so the browser sees every letter and searches after each
    // one. The layout settles once, at the end.
    void type(const QString& typed) {
        toolkit::testing::keyClicks(searchBar().field(), typed);
        settle();
    }
    QString headerTitle() const { return ui().browserHeader->titleLabel()->text(); }
    // The container's fade is the only animation left once the others have finished.
    bool fading() { return environment().animator().animationCount() > 0; }
    // Looks at section 0 and returns nothing when the layout has no such band, which lets a test
    // tell a missing band from one of zero height.
    std::optional<QRectF> supplementary(toolkit::FlowLayout::ElementKind kind) {
        const auto attributes = grid().collectionLayout().supplementaryAttributes(kind, 0);
        if (!attributes) return std::nullopt;
        return attributes->frame;
    }

    bindings::testing::CatalogueRecords records;
    std::shared_ptr<bindings::testing::FakeProject> project;
};

// --- Categories, titles and the grid's bands ---------------------------------------------

TEST_F(EditorCatalogue, OpeningACategoryListsItsItemsUnderItsCountedTitle) {
    openEditorScreen();
    openTextures();
    // The three material categories from SetUp. Tapping the tool bar's button opens on this home
    // level and not on a list of items.
    ASSERT_EQ(grid().numberOfItems(0), 3);
    tapCategory("Wood");
    // The title is the category's name followed by the number of items loaded, here the twelve
    // woods.
    EXPECT_EQ(headerTitle(), QStringLiteral("Wood (12)"));
    EXPECT_EQ(editorScreen->state.collectionType, CollectionType::texture);
    EXPECT_EQ(editorScreen->state.category, QStringLiteral("Wood"));
    EXPECT_EQ(grid().numberOfItems(0), 12);
    EXPECT_FALSE(ui().browserHeader->pipetteButton()->isHidden());

    // Furniture opens by room on the first segment, by kind on the second.
    openObjects();
    tapCategory("Canapes");
    EXPECT_EQ(headerTitle(), QStringLiteral("Sofas (1)"));
    // The pipette picks materials, so it goes away when objects are listed.
    EXPECT_TRUE(ui().browserHeader->pipetteButton()->isHidden());
    // The list has to be left first, as the segments choose between the roots of the home level.
    tapWidget(ui().browserHeader->backButton());
    EXPECT_EQ(editorScreen->state.collectionType, CollectionType::category);
    toolkit::SegmentedControl* segments = ui().browserHeader->segmentedControl();
    segments->setSelectedIndex(1);
    // The index is set in code, so the test calls the handler itself to make the screen take up
    // the new segment.
    editorScreen->didTapSegmentedControl(segments);
    settle();
    EXPECT_EQ(grid().numberOfItems(0), 1);
    // Drops the earlier loads, so the one line expected below is the query made by this tap.
    callLog.clear();
    tapCategory("Tables");
    // The second segment asks by furnishing and not by category, which sends the lookup to the
    // other table.
    EXPECT_EQ(take({"getObjectsFrom"}), Lines{"getObjectsFromFurnishing Tables"});
    EXPECT_EQ(headerTitle(), QStringLiteral("Tables (1)"));
}

TEST_F(EditorCatalogue, OnlyImportedMaterialsHaveTheImportBarAndEveryListHasTheFooter) {
    openEditorScreen();
    openTextures();
    // The header is the expected height of the import bar, with 0 for a list that must not have
    // one.
    struct Case {
        const char* category;
        double header;
    };
    for (const Case& c : {Case{"ImportedMaterials", BuildViewController::kImportBarHeight}, Case{"Wood", 0},
                          Case{"FavoritesMaterials", 0}}) {
        SCOPED_TRACE(c.category);
        tapCategory(c.category);
        const std::optional<QRectF> header = supplementary(toolkit::FlowLayout::ElementKind::Header);
        // A missing header counts as height 0, so a list without the band and one with an empty
        // band pass alike.
        EXPECT_EQ(header ? header->height() : 0.0, c.header);
        const std::optional<QRectF> footer = supplementary(toolkit::FlowLayout::ElementKind::Footer);
        // The footer must exist in each list. The assertion also protects the dereference on the
        // next line.
        ASSERT_TRUE(footer.has_value());
        EXPECT_EQ(footer->height(), BuildViewController::kBrowserFooterHeight);
        // Returns to the home level, where the next category has to be tapped.
        tapWidget(ui().browserHeader->backButton());
    }
}

TEST_F(EditorCatalogue, TheTutorialProjectOpensOnlyTheCategoryOfItsStep) {
    // Marked after SetUp but before the editor opens, so the screen meets a tutorial project from
    // the start.
    project->tutorial = true;
    openEditorScreen();
    // With this step's key, Portes is the category allowed to open. Canapes stands for the others.
    editorScreen->state.tutorialKey = QStringLiteral("scene3d_open_door");
    // On the fixture's clock an animation lasts until advance() moves time on, which makes the
    // fade after a refused tap observable.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    openObjects();
    // Lets the browser's opening animations end, so that an animation running after the next tap
    // belongs to that tap.
    advance(1);
    callLog.clear();
    tapCategory("Canapes");
    // Loaded, but the home level stays, with the fade.
    EXPECT_EQ(take({"getObjectsFrom"}), Lines{"getObjectsFromCategory Canapes"});
    // The level is unchanged although the query went out, so the step's limit applies to showing
    // the list and not to loading it.
    EXPECT_EQ(editorScreen->state.collectionType, CollectionType::category);
    EXPECT_TRUE(fading());
    // Finishes the fade before the permitted category is tapped.
    advance(1);
    tapCategory("Portes");
    EXPECT_EQ(editorScreen->state.collectionType, CollectionType::object);
    EXPECT_EQ(grid().numberOfItems(0), 2);

    // While the guided tutorial runs, no detail opens.
    shell::AppGlobals::shared().shouldShowTutorialProject = true;
    // This second limit comes from the shared flag and not from the project: the list is open, yet
    // a tap on an item must leave it as it is.
    tapItem(0);
    EXPECT_FALSE(editorScreen->detailView);
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::collection);
}

// --- Search --------------------------------------------------------------------------------

TEST_F(EditorCatalogue, MaterialSearchListsTheMatchesAndErasingEmptiesTheGrid) {
    // Only the full text "bo" has an answer. The first letter finds nothing, so the two items in
    // the grid come from the second search.
    app->databaseManager.answers.materialSearches["bo"] = {material("bois_1", "Wood"),
                                                           material("bois_2", "Wood")};
    openEditorScreen();
    openTextures();
    startSearch();
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::search);
    EXPECT_TRUE(searchBar().isEditing());
    type(QStringLiteral("bo"));
    // One query per letter, each with the root it searches. Typing is not gathered into a single
    // query.
    EXPECT_EQ(take({"getMaterialsBySearch"}),
              (Lines{"getMaterialsBySearch b materials", "getMaterialsBySearch bo materials"}));
    EXPECT_EQ(grid().numberOfItems(0), 2);

    // The first backspace leaves "b" and the second empties the field.
    toolkit::testing::key(searchBar().field(), Qt::Key_Backspace);
    toolkit::testing::key(searchBar().field(), Qt::Key_Backspace);
    settle();
    EXPECT_TRUE(editorScreen->state.filteredMaterials.empty());
    // An empty text does not end the search: the grid is empty, and neither the whole catalogue
    // nor the home level comes back until Cancel.
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::search);
    EXPECT_EQ(grid().numberOfItems(0), 0);

    // Cancel leaves the search for the home level.
    type(QStringLiteral("bo"));
    toolkit::testing::tap(searchBar().cancelButton());
    settle();
    EXPECT_EQ(searchBar().text(), QString());
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::collection);
    // The three material categories again, not the matches of the cancelled search.
    EXPECT_EQ(grid().numberOfItems(0), 3);
}

TEST_F(EditorCatalogue, FurnitureSearchesTheRootOfTheSelectedSegment) {
    // Each segment has its own root, and the expected line ends with it: objects for the first,
    // furnishings for the second.
    struct Case {
        int segment;
        const char* line;
    };
    openEditorScreen();
    openObjects();
    toolkit::SegmentedControl* segments = ui().browserHeader->segmentedControl();
    for (const Case& c :
         {Case{0, "getObjectsBySearch so objects"}, Case{1, "getObjectsBySearch so furnishings"}}) {
        SCOPED_TRACE(c.segment);
        segments->setSelectedIndex(c.segment);
        editorScreen->didTapSegmentedControl(segments);
        startSearch();
        // Clears the log after the search has opened, so that only lines caused by typing are
        // examined.
        callLog.clear();
        type(QStringLiteral("so"));
        const Lines searches = take({"getObjectsBySearch"});
        ASSERT_FALSE(searches.empty());
        // Typing also searches for the first letter, so the last line is the one that holds the
        // whole text.
        EXPECT_EQ(searches.back(), c.line);
        // Cancelling returns to the home level, where the next pass can change the segment.
        tapWidget(searchBar().cancelButton());
    }
    // Architecture is searched without choosing a segment, and its root is joineries.
    tapWidget(ui().toolBar->architectureButton());
    startSearch();
    callLog.clear();
    type(QStringLiteral("po"));
    EXPECT_EQ(take({"getObjectsBySearch"}),
              (Lines{"getObjectsBySearch p joineries", "getObjectsBySearch po joineries"}));
}

TEST_F(EditorCatalogue, ADetailOpenedFromTheResultsClosesBackToThem) {
    // sofa_2 exists only in this search answer and not in the Canapes list, so a detail showing it
    // must have been opened from the results.
    app->databaseManager.answers.objectSearches["so"] = {records.object({"sofa_1", "Sofa", "Canapes"}),
                                                         records.object({"sofa_2", "Sofa 2", "Canapes"})};
    openEditorScreen();
    openObjects();
    startSearch();
    type(QStringLiteral("so"));
    // Return ends the typing and takes the focus from the field, but the results stay for the tap
    // that follows.
    toolkit::testing::key(searchBar().field(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(searchBar().field()->hasFocus());
    tapItem(1);
    ASSERT_TRUE(editorScreen->detailView);
    EXPECT_EQ(editorScreen->detailView->object()->getId(), "sofa_2");
    // Unlike a detail opened from a category, this one leaves the mode at search, and that is what
    // closing it comes back to.
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::search);
    tapWidget(editorScreen->detailView->backButton());
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::search);
    EXPECT_EQ(grid().numberOfItems(0), 2);
    // The tapped result is on screen again, so both the list and its place survived the detail.
    EXPECT_NE(grid().visibleCell(IndexPath{0, 1}), nullptr);
}

// --- Details -------------------------------------------------------------------------------

TEST_F(EditorCatalogue, ClosingAFavouriteDetailReloadsTheFavouritesAndTheirCount) {
    openEditorScreen();
    openTextures();
    tapCategory("FavoritesMaterials");
    EXPECT_EQ(headerTitle(), QStringLiteral("Favourites (1)"));
    tapItem(0);
    ASSERT_TRUE(editorScreen->detailTextureView);
    // A detail opened from a category's list changes the content mode, which returns to collection
    // when it closes.
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::detail);
    // The screen keeps the title without its count.
    EXPECT_EQ(editorScreen->state.headerTitle, QStringLiteral("Favourites "));
    // Starred in the detail: one more favourite.
    app->databaseManager.answers.materialsByCategory["FavoritesMaterials"].push_back(
        material("wood_5", "Wood"));
    // Opening the category already loaded the favourites once. Without this the query made on
    // closing could not be told from that one.
    callLog.clear();
    tapWidget(editorScreen->detailTextureView->backButton());
    EXPECT_EQ(take({"getMaterialsFromCategory"}), Lines{"getMaterialsFromCategory FavoritesMaterials"});
    // The reload puts the new count after the kept title: "Favourites " and (2). The old count
    // would still say 1.
    EXPECT_EQ(headerTitle(), QStringLiteral("Favourites (2)"));
    EXPECT_EQ(grid().numberOfItems(0), 2);
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::collection);
}

TEST_F(EditorCatalogue, ThePipetteShowsThePickedMaterialOrSaysItIsUnknown) {
    openEditorScreen();
    openTextures();
    tapWidget(ui().browserHeader->pipetteButton());
    // Starting the pipette closes the browser and releases its tool bar button, leaving the scene
    // free for the pick.
    EXPECT_FALSE(ui().toolBar->texturesButton()->isSelected());
    EXPECT_EQ(ui().infoView->label()->text(), text("INFO_VIEW_PIPETTE_ENABLED_LABEL_TEXT"));
    EXPECT_FALSE(editorScreen->isBrowserOpen());

    // Unknown to the catalogue.
    app->answers.lastMaterialPicked = "lost";
    // The answer alone does nothing. This call is the core's notice that a material has been
    // picked, and the screen reads the answer in response.
    editorScreen->lastPickedMaterialChanged();
    settle();
    EXPECT_EQ(ui().infoView->label()->text(), text("INFO_VIEW_PIPETTE_TEXTURE_NOT_FOUND_TEXT"));
    // An unknown material changes only the message and does not reopen the browser.
    EXPECT_FALSE(editorScreen->isBrowserOpen());

    // Known, without a colour: its list, titled without a count, the material highlighted.
    app->databaseManager.answers.materialsById.insert_or_assign("wood_7", material("wood_7", "Wood"));
    // The material was first entered in the lookup by id, which is separate from the lists by
    // category. The pick carries only an id, so without that entry it would count as unknown.
    app->answers.lastMaterialPicked = "wood_7";
    editorScreen->lastPickedMaterialChanged();
    settle();
    EXPECT_TRUE(editorScreen->isBrowserOpen());
    EXPECT_EQ(headerTitle(), QStringLiteral("Wood"));
    // wood_7 is the eighth of the twelve, at index 7, so the position was found in the category's
    // list.
    EXPECT_EQ(editorScreen->state.textureIndex, 7);
    EXPECT_FALSE(editorScreen->detailTextureView);
    // The scroll to the picked item waits for this delay. The extra second gives the scroll itself
    // time to finish.
    advance(BuildViewController::kPickedItemScrollDelay + 1);
    EXPECT_NE(grid().visibleCell(IndexPath{0, 7}), nullptr);

    // With a colour: the detail with the colour; closing it reloads the list.
    app->answers.lastOverlayColorPicked = bindings::Rgb{1, 0.5f, 0};
    callLog.clear();
    // The material is still wood_7 and only the colour is new, so the colour alone decides between
    // the list and the detail.
    editorScreen->lastPickedMaterialChanged();
    settle();
    ASSERT_TRUE(editorScreen->detailTextureView);
    EXPECT_TRUE(editorScreen->detailTextureView->isCustomTexture());
    EXPECT_EQ(editorScreen->detailTextureView->textureDetail()->getId(), "wood_7");
    // The picked colour is handed on unchanged, so the detail starts from what the scene shows.
    EXPECT_EQ(take({"setOverlayColor"}), Lines{"setOverlayColor 1 0.5 0"});
    tapWidget(editorScreen->detailTextureView->backButton());
    EXPECT_EQ(take({"getMaterialsFromCategory"}), Lines{"getMaterialsFromCategory Wood"});
    // The list opened by the pick had no count in its title. The reload on closing supplies it:
    // Wood (12).
    EXPECT_EQ(headerTitle(), QStringLiteral("Wood (12)"));
}

// --- Imported textures -------------------------------------------------------------------

TEST_F(EditorCatalogue, DeletingAnImportedTextureAsksThenDeletesAndReloads) {
    openEditorScreen();
    openTextures();
    tapCategory("ImportedMaterials");
    // Item 1 is photo_2, the id the deletion must name. The cast also checks that the grid used a
    // texture cell.
    auto* cell = qobject_cast<editorpanels::TextureCell*>(grid().visibleCell(IndexPath{0, 1}));
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->deleteButton()->isHidden());

    // The refusal comes first because it leaves the list and this cell alone. Accepting reloads
    // the grid, so it has to be the last use of the cell.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        callLog.clear();
        // Clears the alerts too, so that last() cannot return the one from the previous pass.
        alerts().clear();
        tapWidget(cell->deleteButton());
        advance(1);
        const toolkit::testing::AlertRecorder::Record* alert = alerts().last();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, text("ALERT_BUTTON_SUPPR"));
        EXPECT_EQ(alert->message, text("TEXTURE_BROWSER_DELETE_IMPORTED_TEXTURE"));
        using Style = toolkit::AlertController::Action::Style;
        // The comparison covers the order of the buttons and their styles: yes is the destructive
        // one and no is the cancel.
        EXPECT_EQ(alert->actions, (QList<toolkit::testing::AlertRecorder::Action>{
                                      {text("ALERT_BUTTON_YES"), Style::Destructive},
                                      {text("ALERT_BUTTON_NO"), Style::Cancel}}));
        ASSERT_TRUE(alerts().press(text(yes ? "ALERT_BUTTON_YES" : "ALERT_BUTTON_NO")));
        advance(1);
        // Yes deletes first and reloads after, since a reload before the deletion would bring the
        // texture back into the grid. No must reach the database with neither call.
        const Lines expected =
            yes ? Lines{"deleteImportedTexture photo_2", "getMaterialsFromCategory ImportedMaterials"}
                : Lines{};
        EXPECT_EQ(take({"deleteImportedTexture", "getMaterialsFromCategory"}), expected);
    }
}

// --- The virtual-reality viewer ----------------------------------------------------------

TEST_F(EditorCatalogue, TheVRButtonOffersTheViewerPageFromTheSettingOnly) {
    // A null setting stands for a variable that is not set at all, which is different from one
    // that is set to an empty text.
    struct Case {
        const char* setting;
        bool presented;
    };
    openEditorScreen();
    openObjects();
    tapCategory("Canapes");
    // Only the https address leads to a page. A plain http address is refused just as an unset
    // variable is.
    for (const Case& c : {Case{"https://store.example/viewer", true}, Case{nullptr, false},
                          Case{"http://store.example/viewer", false}}) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        // Declared inside the loop, so each pass works with its own setting.
        velmora_test::ScopedEnvironment setting;
        if (c.setting)
            setting.set(BuildViewController::kVRViewerUrlVariable, c.setting);
        else
            setting.clear(BuildViewController::kVRViewerUrlVariable);
        tapItem(0);
        ASSERT_TRUE(editorScreen->detailView);
        tapWidget(editorScreen->detailView->vrButton());
        advance(1);
        // This alert is a controller of the app's own, presented by the screen, so it is looked
        // for there and not in the alert recorder.
        auto* alert = qobject_cast<shell::VxAlertController*>(editorScreen->presentedViewController());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->titleLabel()->text(), text("EXPORT_VR_OBJECT_ALERT_TITLE"));
        EXPECT_EQ(alert->descriptionLabel()->text(), text("EXPORT_VR_OBJECT_ALERT_DESCRIPTION"));
        // The capture starts only now, so the single entry counted below comes from the alert's
        // action and not from opening the detail.
        platform::ScopedLogCapture log;
        alert->actionButtonTouched();
        advance(1);
        // The cast gives null both when nothing is presented and when it is something other than a
        // navigation stack, so either means no viewer page.
        auto* stack = qobject_cast<toolkit::NavigationController*>(editorScreen->presentedViewController());
        EXPECT_EQ(stack != nullptr, c.presented);
        if (stack) {
            auto* web = qobject_cast<shell::WebViewController*>(stack->topViewController());
            ASSERT_NE(web, nullptr);
            // The page gets the address exactly as it was set, with nothing added.
            EXPECT_EQ(web->urlString(), QString::fromLatin1(c.setting));
            EXPECT_TRUE(web->isFromDetailView());
            // The page must go away before the detail's back button below can be tapped, and
            // without animation it does so at once.
            editorScreen->dismiss(false);
            advance(1);
            settle();
        } else {
            const std::vector<platform::LogEntry> infos = log.at(platform::kLogInfo);
            // One entry exactly, and it names the variable, so whoever runs the editor can see
            // which setting is needed.
            ASSERT_EQ(infos.size(), 1u);
            EXPECT_NE(infos.front().text.find(BuildViewController::kVRViewerUrlVariable), std::string::npos);
        }
        // Closes the detail in both branches, because the next pass taps item 0 in the list again.
        tapWidget(editorScreen->detailView->backButton());
    }
}

} // namespace build_view_catalogue_test
