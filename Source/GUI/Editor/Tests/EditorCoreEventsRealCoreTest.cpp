// The editor following the real core, under a virtual X server: a wall drawn in an
// ordinary project locks every editor button from the drag's start to its end, and a
// wall selected shows each button of the selection's menu exactly while the core offers
// its action.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/EditorTestApp.h"
#include "GUI/Editor/Testing/GlSuite.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/RenderView.h"

namespace editor_core_events_real_core_test {

using bindings::EditionModeState;
using editor::BuildViewController;

constexpr int kWallTool = 4;
constexpr double kFrameStep = 0.016;
constexpr int kMovesPerDrag = 20;
// Points between the press and the wall's start: past the distance a pan needs to begin.
constexpr double kLeadIn = 48;

class EditorCoreEventsRealCore : public editor::testing::EditorTestApp {
protected:
    shell::CoreObjects makeCore() override {
        QString whyNot;
        if (!factory_.makeContextCurrent(&whyNot)) {
            contextMissing_ = whyNot.toStdString();
            return {};
        }
        shell::CoreObjects core;
        core.platformSpecifications = factory_.makePlatformSpecifications();
        core.app = factory_.makeApplication();
        core.app->preInitialize();
        core.app->renderEngineInitialize();
        core.app->initialize();
        core.objectPreviewScene = factory_.makeObjectPreviewScene(*core.app);
        return core;
    }

    void SetUp() override {
        EditorTestApp::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EDITOR_REQUIRE_GL();
        ASSERT_TRUE(contextMissing_.empty()) << contextMissing_;
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        ASSERT_NE(globals.app(), nullptr);
        globals.glContext = factory_.context();
        factory_.installServices();
        environment().clock().advance(std::chrono::hours(1));
        settle();
        app = globals.app();
        projects = globals.projectManager;
    }

    void step() {
        advance(kFrameStep);
        QCoreApplication::processEvents();
    }
    void run(double seconds) {
        for (long i = std::lround(std::ceil(seconds / kFrameStep)); i >= 0; --i) step();
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QWidget* view = screen->glkView();
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    // Every button the editor locks while an edit runs, and whether each takes input.
    std::vector<bool> enabledStates() const {
        const editor::BuildViewOutlets& o = screen->outlets();
        std::vector<QWidget*> all;
        for (auto* b : o.toolEditBar->buttons()) all.push_back(b);
        for (auto* b : o.viewBar->buttons()) all.push_back(b);
        for (auto* b : o.cameraView->buttons()) all.push_back(b);
        for (auto* b : o.editBar->buttons()) all.push_back(b);
        for (auto* b : o.toolBar->allButtons()) all.push_back(b);
        std::vector<bool> states;
        for (QWidget* button : all) states.push_back(button->isEnabled());
        return states;
    }

    void openNewProject() {
        ASSERT_GE(projects->createNewProject("Events", "", false), 0);
        std::optional<bindings::Project> project;
        for (const bindings::Project& listed : projects->getProjects("", ""))
            if (listed.getName() == "Events") project = listed;
        ASSERT_TRUE(project.has_value());
        ASSERT_TRUE(projects->setCurrentProject(*project));
        setScale(1);
        screen = openEditor(QSize(1280, 720));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->glkView()->hasSurface());
        run(1.0);
        app->activateEditionMode2D();
        app->update(BuildViewController::kUpdateElapsed);
        run(1.0);
        ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);
    }

    bindings::Application* app = nullptr;
    bindings::ProjectManager* projects = nullptr;
    BuildViewController* screen = nullptr;

private:
    shell::RealCoreFactory factory_;
    std::string contextMissing_;
};

TEST_F(EditorCoreEventsRealCore, DrawingAWallLocksEveryButtonFromTheDragsStartToItsEnd) {
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    const size_t count = enabledStates().size();
    const std::vector<bool> allOn(count, true);
    const std::vector<bool> allOff(count, false);
    ASSERT_EQ(enabledStates(), allOn);

    const double unit = double(app->getPixelsPerUnit()) * double(app->devicePixelRatio());
    const QPointF from(640 - 2 * unit, 360);
    const QPointF to(640 + 2 * unit, 360);
    app->switchCurrentTool(kWallTool);
    mouse(QEvent::MouseButtonPress, from - QPointF(kLeadIn, 0), Qt::LeftButton);
    step();
    mouse(QEvent::MouseMove, from, Qt::LeftButton);
    step();
    // The core opens its command group as the wall begins: from then on nothing is free.
    int grouped = 0;
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        SCOPED_TRACE(i);
        mouse(QEvent::MouseMove, from + (to - from) * i / kMovesPerDrag, Qt::LeftButton);
        step();
        if (!app->hasCommandGroup()) continue;
        ++grouped;
        EXPECT_EQ(enabledStates(), allOff);
    }
    EXPECT_GE(grouped, kMovesPerDrag - 1) << "the wall began with the drag";
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    step();
    step();
    EXPECT_FALSE(app->hasCommandGroup());
    // Free again, but for what the storeys and the history say.
    const editor::BuildViewOutlets& o = screen->outlets();
    EXPECT_EQ(o.viewBar->upButton()->isEnabled(), app->currentStoreyIndex() < app->storeyCount() - 1);
    EXPECT_EQ(o.viewBar->downButton()->isEnabled(), app->currentStoreyIndex() > 0);
    EXPECT_TRUE(o.editBar->undoButton()->isEnabled()) << "the wall can be undone";
    EXPECT_EQ(o.editBar->redoButton()->isEnabled(), app->isRedoable());
    o.viewBar->upButton()->setEnabled(true);
    o.viewBar->downButton()->setEnabled(true);
    o.editBar->redoButton()->setEnabled(true);
    EXPECT_EQ(enabledStates(), allOn);
}

TEST_F(EditorCoreEventsRealCore, ASelectedWallShowsTheButtonsOfTheActionsTheCoreOffers) {
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    const double unit = double(app->getPixelsPerUnit()) * double(app->devicePixelRatio());
    const QPointF from(640 - 2 * unit, 360);
    const QPointF to(640 + 2 * unit, 360);
    app->switchCurrentTool(kWallTool);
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

    // A click on the wall's middle selects it.
    const QPointF middle = (from + to) / 2;
    mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    step();
    mouse(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    run(0.3);
    bindings::ContextualMenuInterface& menu = app->getContextualMenuInterface();
    ASSERT_NE(menu.hasSelection(), 0);

    using CM = editorpanels::ContextualMenu;
    using I = bindings::ContextualMenuInterface;
    struct Pair {
        const char* name;
        editorpanels::ContextualButton* (CM::*button)() const;
        bool (I::*flag)();
    };
    const editorpanels::ContextualMenu& buttons = *screen->outlets().contextualMenu;
    int offered = 0;
    for (const Pair p : {Pair{"resetDimensions", &CM::resetDimensionsButton, &I::isResetDimensionsAvailable},
                         Pair{"resetColor", &CM::resetColorButton, &I::isResetMaterialsAvailable},
                         Pair{"dimensions", &CM::dimensionsButton, &I::isScalingAvailable},
                         Pair{"wallDimension", &CM::wallDimensionButton, &I::isWallDimensionAvailable},
                         Pair{"mirror", &CM::mirrorButton, &I::isMirroringAvailable},
                         Pair{"show", &CM::showButton, &I::isVisibleAvailable},
                         Pair{"thickness", &CM::thicknessButton, &I::isChangingWallThicknessAvailable},
                         Pair{"height", &CM::heightButton, &I::isChangingWallHeightAvailable},
                         Pair{"altitude", &CM::altitudeButton, &I::isChangingObjectAltitudeAvailable},
                         Pair{"rename", &CM::renameButton, &I::isRenameAvailable},
                         Pair{"ceiling", &CM::ceilingButton, &I::isCeilingVisibleAvailable},
                         Pair{"angle", &CM::angleButton, &I::isAddControlPointAvailable},
                         Pair{"opacity", &CM::opacityButton, &I::isChangingOpacityAvailable},
                         Pair{"copy", &CM::copyButton, &I::isCopyObjectAvailable}}) {
        SCOPED_TRACE(p.name);
        const bool available = (menu.*p.flag)();
        offered += available ? 1 : 0;
        EXPECT_EQ(!(buttons.*p.button)()->isHidden(), available);
    }
    EXPECT_GT(offered, 0) << "a wall offers some action";
}

} // namespace editor_core_events_real_core_test
