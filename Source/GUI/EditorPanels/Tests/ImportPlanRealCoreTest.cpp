// The plan-import screen over the real core: a picture staged in the application's
// temporary folder becomes the current storey's background plan as one step of the
// history; the core deletes the staged copy and leaves the user's original alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/ImportPlanViewController.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/PlatformSpecifications.h"

namespace editorpanels {
namespace {

using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;

class ImportPlanRealCore : public testing::PanelsRealCoreTest {
protected:
    ImportPlanRealCore() : PanelsRealCoreTest(QSize(300, 200)) {}
    void TearDown() override {
        // The window and the screens in it go before the base class tears down its part. Left to
        // the member's destructor, they would outlive that teardown.
        window.reset();
        PanelsRealCoreTest::TearDown();
    }
    std::unique_ptr<toolkit::Window> window;
};

TEST_F(ImportPlanRealCore, AStagedPictureBecomesThePlanInOneStepAndOnlyTheCopyGoes) {
    ASSERT_GE(core->getProjectManager().createNewProject("Plan", "", false), 0);
    frame();
    // The history must be empty at the start, or the single undo at the end could not show how
    // many steps the import took.
    ASSERT_FALSE(core->isUndoable());

    // The user's picture, and the copy a pick stages for the import.
    QTemporaryDir userFolder;
    ASSERT_TRUE(userFolder.isValid());
    const QString original = userFolder.filePath(QStringLiteral("plan.png"));
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(original));
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    ASSERT_NE(facade, nullptr);
    const QString staged =
        QDir(QString::fromStdString(facade->getTempPath())).filePath(QStringLiteral("staged-plan.png"));
    // QFile::copy() does not overwrite an existing file and returns false, so a copy left by an
    // interrupted run has to go first.
    QFile::remove(staged);
    ASSERT_TRUE(QFile::copy(original, staged));

    auto* screen = new ImportPlanViewController();
    // Picture, path and orientation are all given before the screen is presented. The path is that
    // of the staged copy, never of the user's original.
    screen->setImage(picture);
    screen->setImagePath(staged);
    screen->setOrientation(0.0f);
    auto* root = new toolkit::ViewController();
    window = std::make_unique<toolkit::Window>();
    window->resize(1000, 900);
    window->setRootViewController(root);
    window->show();
    window->makeKey();
    ui->settle();
    root->present(new toolkit::NavigationController(screen), false);
    ui->settle();
    ASSERT_NE(screen->line(), nullptr);

    // The core formats the length itself, so the typed text matches the units and number format it
    // is using, whatever those are.
    const QString twoMetres = QString::fromStdString(core->localizeDimensions(2.0f, true));
    tap(screen->textField());
    // Selects what the field already holds, so that the typed length replaces it and is not added
    // to it.
    key(screen->textField(), Qt::Key_A, Qt::ControlModifier);
    keyClicks(screen->textField(), twoMetres);
    // The right bar button confirms the import. The screen then has to settle and the core has to
    // run a frame before the results are read.
    tap(screen->navigationItem().rightItem()->view());
    ui->settle();
    frame();

    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(core->isUndoable());
    // One undo must empty the history again. If the import had recorded two steps, one would be
    // left and isUndoable() would still be true.
    core->undo();
    frame();
    EXPECT_FALSE(core->isUndoable()) << "the import is one step";
    EXPECT_FALSE(QFile::exists(staged)) << "the core deleted its copy";
    EXPECT_TRUE(QFile::exists(original)) << "the user's picture stays";
}

} // namespace
} // namespace editorpanels
