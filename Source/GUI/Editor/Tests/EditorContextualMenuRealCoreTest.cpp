// The selection's menu over the real core and the shipped catalogue, under a virtual X
// server: an object dropped on the plan and selected, copied with the menu's copy button,
// shows its catalogue thumbnail in the copy view, and a real drag of that picture into
// the plan adds the copy as one undo step.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWindow>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editor_contextual_menu_real_core_test {

using bindings::EditionModeState;
using toolkit::IndexPath;

// Where the object and its copy go, as fractions of the view's width and height: left of
// the middle, clear of the selection's menu; the object just above the open browser.
constexpr double kDropAcross = 0.39;
constexpr double kCopyDown = 0.625;

class EditorContextualMenuRealCore : public editor::testing::RealCoreEditorTest {
protected:
    QPointF centreOf(QWidget* widget) const {
        return QPointF(screen->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
    }
    // A real drag from `from` (in the screen's points): across first, so that a pan begins,
    // then to `to`, 16 ms a move, and the release there.
    void dragFromTo(QPointF from, QPointF to) { dragThroughWindow(from, from + QPointF(-30, 0), to); }
    // A point on the plan left of the middle, 40 points above the open browser.
    QPointF aboveTheBrowser() const {
        const QWidget* container = ui().browserContainerView;
        const double browserTop = screen->mapFromGlobal(container->mapToGlobal(QPoint(0, 0))).y();
        return QPointF(kDropAcross * screen->glkView()->width(), browserTop - 40);
    }
    int undoSteps() {
        int steps = 0;
        while (app->isUndoable() && steps < 10) {
            app->undo();
            run(0.2);
            ++steps;
        }
        return steps;
    }
};

TEST_F(EditorContextualMenuRealCore,
       ACopiedObjectShowsItsThumbnailAndItsPictureDraggedIntoThePlanIsOneUndoStep) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Copy", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(2));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);

    tap(ui().toolBar->objectsButton());
    ASSERT_NO_FATAL_FAILURE(openFirstCategory());
    const std::optional<bindings::ObjectInformation> record = screen->browserObjectAt(0);
    ASSERT_TRUE(record.has_value());
    const QPointF dropped = aboveTheBrowser();
    ASSERT_NO_FATAL_FAILURE(
        dragFromTo(centreOf(ui().browserCollectionView->visibleCell(IndexPath{0, 0})), dropped));
    ASSERT_TRUE(app->isUndoable());
    // The browser closed; the dropped object selected with a click.
    if (screen->isBrowserOpen()) screen->handleTapHide();
    run(0.6);
    mouse(QEvent::MouseButtonPress, dropped, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, dropped, Qt::NoButton);
    run(0.6);
    bindings::ContextualMenuInterface& menu = app->getContextualMenuInterface();
    ASSERT_EQ(menu.hasSelection(), 1);
    ASSERT_FALSE(ui().contextualMenu->isHidden());
    ASSERT_FALSE(ui().contextualMenu->copyButton()->isHidden()) << "an object may be copied";

    tap(ui().contextualMenu->copyButton());
    ASSERT_TRUE(menu.isCopyObjectReady());
    EXPECT_FALSE(ui().copyView->isHidden());
    EXPECT_EQ(ui().copyView->imageView()->image(), toolkit::ImageOps::toQImage(record->getObjectThumbnail()));
    ASSERT_TRUE(screen->state.copyIndexPath.has_value());
    EXPECT_EQ(screen->state.copiedObj.at(size_t(*screen->state.copyIndexPath)).getId(), record->getId());
    EXPECT_EQ(ui().contextualMenu->menuState(), editorpanels::MenuState::small);

    const QPointF copied(kDropAcross * screen->glkView()->width(), kCopyDown * screen->glkView()->height());
    ASSERT_NO_FATAL_FAILURE(dragFromTo(centreOf(ui().copyView->imageView()), copied));
    // The first object, then its copy.
    EXPECT_EQ(undoSteps(), 2);
}

} // namespace editor_contextual_menu_real_core_test
