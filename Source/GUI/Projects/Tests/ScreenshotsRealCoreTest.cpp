// The screenshot library over the real core: screenshots taken through the editor's
// overlay are the ones the library lists, and deleting one there removes its file.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/Projects/ScreenshotView.h"
#include "GUI/Projects/ScreenshotsViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects {
namespace {

// Adds to the panels' real core fixture the global project manager and a second window for the
// library. The editor's overlay lives in the base fixture's host, the library screen in this
// window.
class ScreenshotsRealCore : public editorpanels::testing::PanelsRealCoreTest {
protected:
    ScreenshotsRealCore() : PanelsRealCoreTest(QSize(1024, 768)) {}

    void SetUp() override {
        PanelsRealCoreTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before core is dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        shell::AppGlobals::shared().projectManager = &core->getProjectManager();
    }
    void TearDown() override {
        // The window and the screens in it go before the base class tears down what it set up. If
        // the test stopped before creating the window the pointer is null, and deleting null does
        // nothing.
        delete window.data();
        PanelsRealCoreTest::TearDown();
    }

    // Becomes null by itself if the window is destroyed earlier, so TearDown can't delete it
    // twice.
    QPointer<toolkit::Window> window;
};

TEST_F(ScreenshotsRealCore, TheOverlaysShotsAreListedAndADeletionRemovesTheFile) {
    bindings::ProjectManager& manager = core->getProjectManager();
    ASSERT_GE(manager.createNewProject("Veranda", "", false), 0);
    core->activateEditionMode2D();
    for (int i = 0; i < 30; ++i) frame();

    // The host is the parent and so owns the overlay, which is laid along the host's bottom edge
    // at its full width.
    auto* overlay = new ScreenshotView(host.get());
    overlay->setGeometry(0, host->height() - int(ScreenshotView::kRegularHeight), host->width(),
                         int(ScreenshotView::kRegularHeight));
    overlay->updateScreenshotButtons();
    overlay->show();
    toolkit::testing::tap(overlay->takeButton());
    frame();
    toolkit::testing::tap(overlay->takeButton());
    // Checked straight after the second tap with no frame in between, so a shot has to be recorded
    // while the tap is handled.
    ASSERT_EQ(overlay->screenshotsTaken().size(), 2u);

    const std::optional<bindings::Project> project = manager.getCurrentProject();
    ASSERT_TRUE(project.has_value());
    // Jobs given to this queue wait until drain is called, which lets the test decide when they
    // run.
    toolkit::FakeWorkQueue queue;
    auto* library = new toolkit::ViewController();
    // The plain controller is the root, so the screenshot screen is pushed over something, as it
    // is in use.
    auto* navigation = new toolkit::NavigationController(library);
    window = new toolkit::Window();
    window->resize(1024, 768);
    window->setRootViewController(navigation);
    window->show();
    ui->settle();
    auto* screen = new ScreenshotsViewController(&queue);
    screen->setProject(*project);
    navigation->push(screen, false);
    ui->settle();
    // The first settle lets the pushed screen queue its work, drain runs that work, and the settle
    // after it lets the results arrive.
    queue.drain();
    ui->settle();

    ASSERT_EQ(screen->screenshots().size(), 2u);
    std::vector<QString> names;
    for (const QString& path : screen->screenshots()) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        names.push_back(QFileInfo(path).fileName());
    }
    // Sorted because the test checks which files are listed and not their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{"Screenshot_000000.jpg", "Screenshot_000001.jpg"}));

    // The context menu's delete, on the first item.
    const QString doomed = screen->screenshots()[0];
    toolkit::CollectionView* grid = screen->collectionView();
    // Cells exist only once the grid is laid out, so this comes before asking for the visible
    // cell.
    toolkit::layoutIfNeeded(grid);
    ASSERT_NE(grid->visibleCell({0, 0}), nullptr);
    toolkit::testing::longPress(grid->visibleCell({0, 0}));
    ui->settle();
    ASSERT_TRUE(grid->contextMenuInteraction()->isOpen());
    ASSERT_TRUE(grid->contextMenuInteraction()->trigger(
        QString::fromLatin1(ScreenshotsViewController::kDeleteAction)));
    ui->settle();
    ui->advance(1);

    // The disk, the screen's list and the core's own listing must agree: the chosen file is gone,
    // the other remains, and the project still has one entry with one path.
    EXPECT_FALSE(QFileInfo::exists(doomed));
    ASSERT_EQ(screen->screenshots().size(), 1u);
    EXPECT_NE(screen->screenshots()[0], doomed);
    const std::vector<bindings::ImageLibraryEntry> left = manager.getImageLibraryPaths();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].paths.size(), 1u);
}

} // namespace
} // namespace projects
