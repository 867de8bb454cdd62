// The catalogue browser over the real core and the shipped catalogue, under a virtual X
// server: every root lists its categories in the grid, a search for the first letters of
// an object's title lists that object, and the object's detail draws its preview.
#include <gtest/gtest.h>

#include <QSize>

#include <QColor>
#include <QImage>
#include <algorithm>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"

namespace editor_catalogue_real_core_test {

using bindings::EditionModeState;
using editor::BuildViewController;

// Drives the catalogue browser with taps and typed letters, and compares what the grid holds with
// what the core's database answers for the same root. Expected counts are asked of the database as
// the test runs, so they follow the shipped catalogue. The single test is one long session: each
// part starts from the browser as the previous part left it, so the order of the taps matters. The
// waits between steps let the browser catch up before it is read.
class EditorCatalogueRealCore : public editor::testing::RealCoreEditorTest {
protected:
    void tap(QWidget* widget) {
        // A null widget ends this helper before it is used. The assertion returns from the helper
        // only, so the calling test carries on with the failure recorded.
        ASSERT_NE(widget, nullptr);
        toolkit::testing::tap(widget);
        step();
    }
};

TEST_F(EditorCatalogueRealCore, EveryRootListsItsCategoriesAndASearchFindsAShippedObject) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Catalogue", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(3));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);

    // The furniture by room and by kind, then the joinery and the materials.
    editorpanels::ToolBar& bar = *ui().toolBar;
    tap(bar.objectsButton());
    run(0.6);
    toolkit::SegmentedControl* segments = ui().browserHeader->segmentedControl();
    struct Root {
        const char* id;
        bool lookIntoCategory;
    };
    // Each root goes with its segment and with the flag its database query takes: true for
    // objects, false for furnishings.
    for (const auto& [root, segment] :
         {std::pair{Root{"objects", true}, 0}, std::pair{Root{"furnishings", false}, 1}}) {
        SCOPED_TRACE(root.id);
        segments->setSelectedIndex(segment);
        // Setting the index is followed by a direct call of the handler, in place of a real tap on
        // the control.
        screen->didTapSegmentedControl(segments);
        run(0.6);
        const size_t expected =
            app->getDatabaseManager().getSubCategories(root.id, root.lookIntoCategory).size();
        // Without this an empty grid would match an empty catalogue and pass.
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(ui().browserCollectionView->numberOfItems(0), static_cast<int>(expected));
    }
    segments->setSelectedIndex(0);
    screen->didTapSegmentedControl(segments);
    run(0.6);
    for (const auto& [button, root] :
         {std::pair{bar.architectureButton(), "joineries"}, std::pair{bar.texturesButton(), "materials"}}) {
        SCOPED_TRACE(root);
        // The other catalogue is opened straight from the one showing, without closing it first.
        tap(button);
        run(0.6);
        const size_t expected = app->getDatabaseManager().getSubCategories(root, true).size();
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(ui().browserCollectionView->numberOfItems(0), static_cast<int>(expected));
    }

    // A shipped object, found by the first three letters of its title.
    tap(bar.objectsButton());
    run(0.6);
    bindings::DatabaseManager& database = app->getDatabaseManager();
    const std::vector<bindings::CategoryInformation> rooms = database.getSubCategories("objects", true);
    ASSERT_FALSE(rooms.empty());
    const std::vector<bindings::ObjectInformation> shipped =
        database.getObjectsFromCategory(rooms.front().getId());
    ASSERT_FALSE(shipped.empty());
    const bindings::ObjectInformation& wanted = shipped.front();
    const QString letters = QString::fromStdString(wanted.getTitle()).left(3);
    // A title shorter than three characters would give fewer letters and a different search, so
    // the test stops here.
    ASSERT_EQ(letters.size(), 3);

    tap(ui().browserHeader->searchButton());
    run(0.6);
    toolkit::testing::keyClicks(ui().browserHeader->searchBar()->field(), letters);
    run(0.6);
    // A reference to the screen's own list, not a copy: the iterator and index taken from it hold
    // only while the search stays unchanged.
    const auto& results = screen->state.filteredObjects;
    const auto found = std::find_if(results.begin(), results.end(), [&](const auto& record) {
        // An entry may be empty, so it is tested before its identifier is read.
        return record && record->getId() == wanted.getId();
    });
    ASSERT_NE(found, results.end()) << "no result for " << letters.toStdString();
    EXPECT_EQ(ui().browserCollectionView->numberOfItems(0), static_cast<int>(results.size()));

    // Its detail draws the object's preview over the clear grey.
    const int index = static_cast<int>(found - results.begin());
    // The result may lie outside the visible part of the grid, and the tap needs a cell that is on
    // screen.
    ui().browserCollectionView->scrollToItem(toolkit::IndexPath{0, index},
                                             toolkit::CollectionView::ScrollPosition::None, false);
    run(0.6);
    tap(ui().browserCollectionView->visibleCell(toolkit::IndexPath{0, index}));
    run(1.0);
    ASSERT_TRUE(screen->detailView);
    // A fresh draw is requested and given time to finish before the frame is grabbed.
    screen->detailView->glkViewNeedsDisplay();
    run(0.5);
    const QImage preview = screen->detailView->glkView()->grabFrame();
    ASSERT_FALSE(preview.isNull());
    const QColor grey = QColor::fromRgbF(BuildViewController::kClearGrey, BuildViewController::kClearGrey,
                                         BuildViewController::kClearGrey);
    int drawn = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QColor pixel = preview.pixelColor(x, y);
            // The three channel differences are added up, and a pixel counts as drawn above 24.
            // Being off by 8 on each channel gives exactly 24 and still counts as background; 9, 8
            // and 8 give 25 and count.
            if (std::abs(pixel.red() - grey.red()) + std::abs(pixel.green() - grey.green()) +
                    std::abs(pixel.blue() - grey.blue()) >
                24)
                ++drawn;
        }
    // More than one pixel in a hundred must differ: a 400 by 300 preview has 120000 pixels and
    // needs over 1200 drawn.
    EXPECT_GT(drawn, preview.width() * preview.height() / 100) << "the preview shows the object";
}

} // namespace editor_catalogue_real_core_test
