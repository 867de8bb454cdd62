// The tool bar over the real core, under a virtual X server: each catalogue button lists
// the shipped catalogue's categories of its root, and the wall button hands the plan to
// the wall tracer, which a mouse drag then uses to draw a wall.
#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>
#include <QSize>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"

namespace editor_browsers_real_core_test {

using bindings::EditionModeState;
using editor::BuildViewController;
using editorpanels::ToolBarButton;

class EditorBrowsersRealCore : public editor::testing::RealCoreEditorTest {
protected:
    void tapTool(ToolBarButton* button) {
        toolkit::testing::tap(button);
        step();
    }
};

TEST_F(EditorBrowsersRealCore, EachCatalogueButtonListsTheShippedRootsCategories) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Browsers", kSmallRegularWindow));
    // Materials are painted in the 3D view only.
    ASSERT_TRUE(switchViewAndArrive(3));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);

    struct Case {
        const char* root;
        ToolBarButton* button;
        editorpanels::Category cat;
    };
    const editorpanels::ToolBar& bar = *ui().toolBar;
    for (const Case& c : {Case{"joineries", bar.architectureButton(), editorpanels::Category::architecture},
                          Case{"objects", bar.objectsButton(), editorpanels::Category::object},
                          Case{"materials", bar.texturesButton(), editorpanels::Category::texture}}) {
        SCOPED_TRACE(c.root);
        tapTool(c.button);
        ASSERT_TRUE(c.button->isSelected());
        EXPECT_EQ(screen->state.cat, c.cat);
        const std::vector<bindings::CategoryInformation> expected =
            app->getDatabaseManager().getSubCategories(c.root, true);
        ASSERT_FALSE(expected.empty()) << "the shipped catalogue has categories under " << c.root;
        ASSERT_EQ(screen->state.categories.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(screen->state.categories[i].getId(), expected[i].getId());
        run(0.6);
        EXPECT_GT(ui().browserContainerView->height(), 0);
    }
    // The last button tapped again closes its catalogue.
    tapTool(bar.texturesButton());
    run(0.6);
    EXPECT_EQ(ui().browserContainerView->height(), 0);
    EXPECT_TRUE(screen->state.categories.empty());
}

TEST_F(EditorBrowsersRealCore, TheWallButtonThenADragDrawsAWall) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Walls", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(2));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);
    ASSERT_FALSE(app->isUndoable());

    ToolBarButton* wall = ui().toolBar->wallButton();
    tapTool(wall);
    ASSERT_EQ(app->getCurrentTool(), BuildViewController::kWallTool);
    EXPECT_EQ(ui().infoView->label()->text(), toolkit::Texts::get(QStringLiteral("TRACER_MUR_ACTIVE")));

    // The drag: a lead-in before the wall's start, where the core begins its pan.
    // The wall across the view's middle.
    const double unit = pointsPerMetre();
    const QPointF centre = QRectF(screen->glkView()->rect()).center();
    const QPointF from = centre - QPointF(2 * unit, 0);
    const QPointF to = centre + QPointF(2 * unit, 0);
    mouse(QEvent::MouseButtonPress, from - QPointF(kLeadIn, 0), Qt::LeftButton);
    step();
    mouse(QEvent::MouseMove, from, Qt::LeftButton);
    step();
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        mouse(QEvent::MouseMove, from + (to - from) * i / kMovesPerDrag, Qt::LeftButton);
        step();
    }
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    run(0.2);
    EXPECT_TRUE(app->isUndoable()) << "the wall is an edit";
    // The core ends its tracer with the wall, and the bar follows it.
    EXPECT_EQ(app->getCurrentTool(), BuildViewController::kSelectionTool);
    EXPECT_FALSE(wall->isSelected());

    // A click on the wall's middle selects a wall.
    const QPointF middle = (from + to) / 2;
    mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    step();
    mouse(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    run(0.3);
    bindings::ContextualMenuInterface& menu = app->getContextualMenuInterface();
    EXPECT_NE(menu.hasSelection(), 0);
    EXPECT_TRUE(menu.isWallDimensionAvailable()) << "what was drawn is a wall";
}

} // namespace editor_browsers_real_core_test
