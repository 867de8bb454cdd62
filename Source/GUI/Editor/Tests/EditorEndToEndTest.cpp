// The editor over the real core, as the user meets it, under a virtual X server: a new
// project opened from the template, shown as the projects menu shows the editor at
// 1280 × 720, switched to the plan, a 4 × 3 m room drawn with four mouse drags of the wall
// tool, seen in 3D, then taken back with undo.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <chrono>
#include <cmath>
#include <optional>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/EditorTestApp.h"
#include "GUI/Editor/Testing/GlSuite.h"
#include "GUI/Toolkit/RenderView.h"

namespace {

using bindings::EditionModeState;
using editor::BuildViewController;

constexpr int kWallTool = 4;
constexpr int kSelectionTool = 1;
constexpr double kFrameStep = 0.016;
constexpr int kMovesPerDrag = 20;
// The room's corners keep at least this far inside the view, so no drag leaves it.
constexpr double kInsideMargin = 80;
// Points between a drag's press and its wall's start: past a tenth of an inch at any
// density up to 480 dots per inch, the distance a pointer travels before a pan begins.
constexpr double kLeadIn = 48;

class EditorEndToEnd : public editor::testing::EditorTestApp {
protected:
    // The core as the launch screen makes it.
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
        // The engine's timers start well after their zero.
        environment().clock().advance(std::chrono::hours(1));
        settle();
        app = globals.app();
        projects = globals.projectManager;
    }

    // 16 ms of the clock, with the frames the core asks for.
    void step() {
        advance(kFrameStep);
        QCoreApplication::processEvents();
    }
    // At least `seconds`, and the frame that follows.
    void run(double seconds) {
        for (long i = std::lround(std::ceil(seconds / kFrameStep)); i >= 0; --i) step();
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QWidget* view = screen->glkView();
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    // The wall tool, then a drag whose pan starts at `from`: 20 moves 16 ms apart to `to`,
    // and the release. The core begins a pan, and so the wall, where the pointer is once
    // it has moved a tenth of an inch from the press, not at the press: the press is made
    // a lead-in before `from` on the wall's line and the first move lands on `from`.
    void drawWall(QPointF from, QPointF to) {
        app->switchCurrentTool(kWallTool);
        ASSERT_EQ(app->getCurrentTool(), kWallTool);
        const QPointF along = to - from;
        const QPointF lead = along * (kLeadIn / std::hypot(along.x(), along.y()));
        mouse(QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
        step();
        mouse(QEvent::MouseMove, from, Qt::LeftButton);
        step();
        for (int i = 1; i <= kMovesPerDrag; ++i) {
            mouse(QEvent::MouseMove, from + along * i / kMovesPerDrag, Qt::LeftButton);
            step();
        }
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        step();
        step();
    }
    // As the view bar switches: the mode, then an update so the core starts the move at once.
    void switchView(int dimensions) {
        if (dimensions == 2)
            app->activateEditionMode2D();
        else
            app->activateEditionMode3D();
        app->update(BuildViewController::kUpdateElapsed);
    }
    QColor centrePixel() {
        const QImage frame = screen->glkView()->grabFrame();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    }

    bindings::Application* app = nullptr;
    bindings::ProjectManager* projects = nullptr;
    BuildViewController* screen = nullptr;

private:
    shell::RealCoreFactory factory_;
    std::string contextMissing_;
};

TEST_F(EditorEndToEnd, ARoomDrawnOnThePlanShowsIn3DAndGoesWithUndo) {
    ASSERT_GE(projects->createNewProject("E2E", "", false), 0);
    std::optional<bindings::Project> project;
    for (const bindings::Project& listed : projects->getProjects("", ""))
        if (listed.getName() == "E2E") project = listed;
    ASSERT_TRUE(project.has_value());
    ASSERT_TRUE(projects->setCurrentProject(*project));

    setScale(1);
    screen = openEditor(QSize(1280, 720));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->glkView()->hasSurface());
    ASSERT_EQ(screen->glkView()->size(), QSize(1280, 720));

    // A project opens in 3D.
    const int framesBefore = screen->glkView()->frameCount();
    run(1.0);
    EXPECT_GT(screen->glkView()->frameCount(), framesBefore + 10) << "frames run while the camera moves";
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    switchView(2);
    run(1.0);
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);

    // The core gives the plan's scale in its skin's points, which its pixel ratio turns
    // into the view's points (as the scale bar reads it).
    const double unit = double(app->getPixelsPerUnit()) * double(app->devicePixelRatio());
    const QPointF centre(640, 360);
    const QPointF half(2 * unit, 1.5 * unit);
    ASSERT_LE(half.x(), centre.x() - kInsideMargin) << "pixels per unit " << unit;
    ASSERT_LE(half.y(), centre.y() - kInsideMargin) << "pixels per unit " << unit;
    const QPointF corners[] = {centre + QPointF(-half.x(), -half.y()), centre + QPointF(half.x(), -half.y()),
                               centre + QPointF(half.x(), half.y()), centre + QPointF(-half.x(), half.y())};

    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f);
    for (int side = 0; side < 3; ++side) {
        SCOPED_TRACE(side);
        ASSERT_NO_FATAL_FAILURE(drawWall(corners[side], corners[side + 1]));
        EXPECT_EQ(app->getCurrentTool(), kSelectionTool) << "back to selection after a wall";
    }
    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f) << "three walls close nothing";
    const QColor planBefore = centrePixel();
    ASSERT_NO_FATAL_FAILURE(drawWall(corners[3], corners[0]));
    run(0.1);

    const double t = app->getArchitecture().getDefaultWallThickness();
    EXPECT_NEAR(app->getIndoorAreaSize(), (4 - t) * (3 - t), 0.2) << "wall thickness " << t;
    const QColor planAfter = centrePixel();
    EXPECT_NE(planAfter, planBefore) << "the room's floor shows at the centre";

    const QImage plan = screen->glkView()->grabFrame();
    switchView(3);
    run(1.0);
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    EXPECT_NE(screen->glkView()->grabFrame(), plan);

    app->undo();
    run(0.1);
    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f) << "the room goes with the fourth wall";
    for (int i = 0; i < 3; ++i) {
        app->undo();
        run(0.1);
    }
    EXPECT_FALSE(app->isUndoable());
}

} // namespace
