// The screenshot overlay over the real core: a project with one room traced by the core's
// room tool, two shutter clicks, and the core's files in the image library beside the
// projects root, numbered from zero, with the overlay holding a copy of each.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPoint>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/Projects/ScreenshotView.h"
#include "GUI/Projects/Tests/ScreenshotTesting.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace projects {
namespace {

using bindings::EditionModeState;

constexpr int kRoomTool = 3;

class ScreenshotViewRealCore : public editorpanels::testing::PanelsRealCoreTest {
protected:
    ScreenshotViewRealCore() : PanelsRealCoreTest(QSize(1024, 768)) {}

    void SetUp() override {
        PanelsRealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::AppGlobals::shared().projectManager = &core->getProjectManager();
    }

    // One finger across the plan with the room tool.
    void traceRoom(QPoint from, QPoint to) {
        core->switchCurrentTool(kRoomTool);
        bindings::GUILayer& layer = core->getGUILayer();
        layer.dispatchTouchBegan(1, 1, from.x(), from.y());
        frame();
        for (int i = 1; i <= 12; ++i) {
            const QPoint at = from + (to - from) * i / 12;
            layer.dispatchTouchMoved(1, 1, at.x(), at.y());
            frame();
        }
        layer.dispatchTouchEnded(1, 1, to.x(), to.y());
        for (int i = 0; i < 3; ++i) frame();
    }
};

TEST_F(ScreenshotViewRealCore, TwoShotsAreTheCoresNumberedFilesInTheImageLibrary) {
    bindings::ProjectManager& manager = core->getProjectManager();
    ASSERT_GE(manager.createNewProject("Veranda", "", false), 0);
    core->activateEditionMode2D();
    framesUntil(EditionModeState::ePlan);
    const QPoint centre(kPlanWidth / 2, kPlanHeight / 2);
    traceRoom(centre - QPoint(100, 60), centre + QPoint(100, 60));
    ASSERT_GT(core->getIndoorAreaSize(), 0.0f) << "a room was traced";

    auto* view = new ScreenshotView(host.get());
    view->setGeometry(0, host->height() - int(ScreenshotView::kRegularHeight), host->width(),
                      int(ScreenshotView::kRegularHeight));
    testing::RecordingScreenshotDelegate delegate;
    view->setDelegate(&delegate);
    view->updateScreenshotButtons();
    view->show();
    toolkit::testing::tap(view->takeButton());
    frame();
    toolkit::testing::tap(view->takeButton());

    ASSERT_EQ(view->screenshotsTaken().size(), 2u);
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"take", "take"}));
    const std::vector<bindings::ImageLibraryEntry> library = manager.getImageLibraryPaths();
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].project.getName(), "Veranda");
    std::vector<QString> names;
    for (const std::string& path : library[0].paths)
        names.push_back(QFileInfo(QString::fromStdString(path)).fileName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Screenshot_000000.jpg"),
                                           QStringLiteral("Screenshot_000001.jpg")}));

    // "ImageLibrary/<folder>/<name>" beside the projects root, the folder of a root project
    // being empty.
    const QFileInfo first(QString::fromStdString(library[0].paths[0]));
    const QDir projectFolder = first.absoluteDir();
    EXPECT_EQ(projectFolder.dirName(), QStringLiteral("Veranda"));
    QDir libraryRoot = projectFolder;
    ASSERT_TRUE(libraryRoot.cdUp());
    EXPECT_EQ(libraryRoot.dirName(), QStringLiteral("ImageLibrary"));
    const QFileInfo package(QString::fromStdString(manager.getCurrentProject()->getVMRAPath()));
    QDir projectsParent = package.absoluteDir();
    ASSERT_TRUE(projectsParent.cdUp());
    QDir libraryParent = libraryRoot;
    ASSERT_TRUE(libraryParent.cdUp());
    EXPECT_EQ(libraryParent.canonicalPath(), projectsParent.canonicalPath());

    // Each copy is its file's picture, in the order taken (the render is far below the
    // longest side).
    std::vector<std::string> paths = library[0].paths;
    std::sort(paths.begin(), paths.end());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QSize file = QImageReader(QString::fromStdString(paths[i])).size();
        EXPECT_TRUE(file.isValid()) << paths[i];
        EXPECT_EQ(view->screenshotsTaken()[i].size(), file) << paths[i];
    }
}

} // namespace
} // namespace projects
