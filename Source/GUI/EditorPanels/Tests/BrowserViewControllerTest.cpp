// The catalogue browser's container screen: its own tool bar's objects button opens and
// closes the browser view, by clicks.
#include "GUI/EditorPanels/BrowserViewController.h"

#include <gtest/gtest.h>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editorpanels {
namespace {

using toolkit::testing::tap;

class BrowserViewControllerTest : public testing::RecordingBridge {};

TEST_F(BrowserViewControllerTest, TheObjectsButtonOpensTheBrowserToTheHeightOverOneAndAQuarter) {
    auto* screen = new BrowserViewController();
    window(QSize(900, 600), screen);
    settle();
    EXPECT_EQ(screen->toolBar()->delegate(), screen);
    EXPECT_EQ(screen->browserViewWidthConstraint()->constant(), 0);
    EXPECT_EQ(screen->browserView()->width(), 0);

    tap(screen->toolBar()->objectsButton());
    settle();
    EXPECT_DOUBLE_EQ(screen->browserViewWidthConstraint()->constant(), 480);
    EXPECT_EQ(screen->browserView()->width(), 480);
    EXPECT_EQ(screen->browserView()->height(), 600);

    // The other tools leave the browser as it is.
    tap(screen->toolBar()->terrainButton());
    settle();
    EXPECT_EQ(screen->browserView()->width(), 480);

    tap(screen->toolBar()->objectsButton());
    settle();
    EXPECT_TRUE(screen->toolBar()->objectsButton()->isSelected());
    tap(screen->toolBar()->objectsButton());
    settle();
    EXPECT_FALSE(screen->toolBar()->objectsButton()->isSelected());
    EXPECT_EQ(screen->browserViewWidthConstraint()->constant(), 0);
    EXPECT_EQ(screen->browserView()->width(), 0);
}

} // namespace
} // namespace editorpanels
