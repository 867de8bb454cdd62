/*
 * Drives the editor over a real core and GL context, on the fixture's clock instead of real time.
 * SetUp prepares the core, then one of the project openers must run, because the gestures and
 * several of the waits use the screen it stores. Gestures send mouse events with frames between
 * them, and the waits advance the clock in steps until a time, a condition or a still picture is
 * reached.
 */
#include "GUI/Editor/Testing/RealCoreEditor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <optional>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/GlSuite.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editor::testing {

// Fatal assertions need a void function, so a missing context is only noted here and an empty core
// returned; SetUp reports the reason.
shell::CoreObjects RealCoreEditorTest::makeCore() {
    QString whyNot;
    if (!factory_.makeContextCurrent(&whyNot)) {
        contextMissing_ = whyNot.toStdString();
        return {};
    }
    shell::CoreObjects core;
    core.platformSpecifications = factory_.makePlatformSpecifications();
    core.app = factory_.makeApplication();
    // The three initialization calls run in this order, with the context already current, before
    // the preview scene is made from the app.
    core.app->preInitialize();
    core.app->renderEngineInitialize();
    core.app->initialize();
    core.objectPreviewScene = factory_.makeObjectPreviewScene(*core.app);
    return core;
}

void RealCoreEditorTest::SetUp() {
    EditorTestApp::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    EDITOR_REQUIRE_GL();
    // Comes after the GL check, although makeCore already ran within the base SetUp, so the check
    // has its say first.
    ASSERT_TRUE(contextMissing_.empty()) << contextMissing_;
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    ASSERT_NE(globals.app(), nullptr);
    globals.glContext = factory_.context();
    factory_.installServices();
    environment().clock().advance(std::chrono::hours(1));
    settle();
    // Borrowed pointers, good only until TearDown resets the globals.
    app = globals.app();
    projects = globals.projectManager;
}

// Advancing the clock fires what is due; processing events then delivers what was posted
// meanwhile, such as queued display requests.
void RealCoreEditorTest::step() {
    advance(kFrameStep);
    QCoreApplication::processEvents();
}

void RealCoreEditorTest::waitStep() {
    advance(kWaitStep);
    QCoreApplication::processEvents();
}

// Rounds up to whole frames and adds one. At 16 ms a frame, 0.1 s is 6.25 frames, rounded to 7, so
// 8 steps run. Short waits go frame by frame, longer ones in bigger steps with the same extra
// frame at the end.
void RealCoreEditorTest::run(double seconds) {
    long frames = std::lround(std::ceil(seconds / kFrameStep));
    if (seconds <= kGestureWait) {
        for (; frames >= 0; --frames) step();
        return;
    }
    // The same clock time as `frames` frames of 16 ms, in fewer frames; the last step
    // takes what is left of them.
    for (; frames >= kFramesPerWaitStep; frames -= kFramesPerWaitStep) waitStep();
    if (frames > 0) {
        advance(double(frames) * kFrameStep);
        QCoreApplication::processEvents();
    }
    step();
}

// The condition is tested before each step and once after the last, so one that already holds
// costs no time and one met in the final step still counts. Running out adds a non-fatal failure,
// so callers must look at the result.
bool RealCoreEditorTest::runUntil(const std::function<bool()>& done, double maxSeconds,
                                  const std::string& what) {
    for (long steps = std::lround(std::ceil(maxSeconds / kWaitStep)); steps > 0; --steps) {
        if (done()) return true;
        waitStep();
    }
    if (done()) return true;
    ADD_FAILURE() << "still waiting after " << maxSeconds << " s for " << what;
    return false;
}

bool RealCoreEditorTest::runUntilStill(double maxSeconds) {
    for (long steps = std::lround(std::ceil(maxSeconds / kWaitStep)); steps > 0; --steps) {
        const int drawn = screen->glkView()->frameCount();
        waitStep();
        // An unchanged frame count is not enough, as a repaint may be requested but not yet drawn;
        // both must be quiet over a whole step.
        if (screen->glkView()->frameCount() == drawn && !screen->isRepaintPending()) return true;
    }
    ADD_FAILURE() << "the scene still moves after " << maxSeconds << " s";
    return false;
}

// Waits for the mode first and for stillness second, since the picture can still move once the
// mode is reached. A failed first wait skips the second.
bool RealCoreEditorTest::switchViewAndArrive(int dimensions) {
    const bindings::EditionModeState arrived =
        dimensions == 2 ? bindings::EditionModeState::ePlan : bindings::EditionModeState::e3D;
    switchView(dimensions);
    return runUntil([&] { return app->getEditionModeState() == arrived; }, 3.0,
                    dimensions == 2 ? "the plan" : "the 3D view") &&
           runUntilStill();
}

// Sent straight to the render view and handled before the call returns, whatever widget lies over
// that point; dragThroughWindow goes by way of the window instead.
void RealCoreEditorTest::mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QWidget* view = screen->glkView();
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void RealCoreEditorTest::drawWall(QPointF from, QPointF to) {
    app->switchCurrentTool(kWallTool);
    ASSERT_EQ(app->getCurrentTool(), kWallTool);
    dragWall(from, to);
}

// The two points must differ, as the lead is the line's direction divided by its length. From
// (100, 100) to (200, 100) the lead is (kLeadIn, 0), so the press lands kLeadIn points left of the
// start and the move to `from` uses up the travel that begins a pan.
void RealCoreEditorTest::dragWall(QPointF from, QPointF to) {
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

// Goes through the native window, so Qt itself picks the widget that gets the press. Three moves
// lead to `across`, which the third hits exactly: from x 0 to 30 they stop at 10, 20 and 30. The
// rest run on to `to`.
void RealCoreEditorTest::dragThroughWindow(QPointF from, QPointF across, QPointF to) {
    QWindow* window = screen->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, toWindow(from));
    for (int i = 1; i <= 3; ++i) {
        step();
        QTest::mouseMove(window, toWindow(from + (across - from) * i / 3));
    }
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        step();
        QTest::mouseMove(window, toWindow(across + (to - across) * i / kMovesPerDrag));
    }
    step();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, toWindow(to));
    run(0.5);
}

const BuildViewOutlets& RealCoreEditorTest::ui() const {
    return screen->outlets();
}

void RealCoreEditorTest::tap(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    toolkit::testing::tap(widget);
    run(0.6);
}

void RealCoreEditorTest::openFirstCategory() {
    toolkit::CollectionView& grid = *ui().browserCollectionView;
    const int categories = grid.numberOfItems(0);
    ASSERT_GT(categories, 0);
    for (int i = 0; i < categories; ++i) {
        // Scrolled into view without animation first, because only a visible cell can be fetched
        // and tapped.
        grid.scrollToItem(toolkit::IndexPath{0, i}, toolkit::CollectionView::ScrollPosition::None, false);
        run(0.1);
        tap(grid.visibleCell(toolkit::IndexPath{0, i}));
        // Success means the grid has left the category level and lists something; an empty
        // category does not count.
        if (screen->state.collectionType != editorpanels::CollectionType::category &&
            grid.numberOfItems(0) > 0)
            return;
        // Back to the top level, so that the next index names a category again.
        screen->resetBrowserToHome();
        run(0.6);
    }
    FAIL() << "no category lists items";
}

QPoint RealCoreEditorTest::toWindow(QPointF inScreen) const {
    return screen->mapTo(screen->window(), inScreen.toPoint());
}

// Only starts the change and gives the core one update; the camera may still be on its way, which
// switchViewAndArrive waits for.
void RealCoreEditorTest::switchView(int dimensions) {
    if (dimensions == 2)
        app->activateEditionMode2D();
    else
        app->activateEditionMode3D();
    app->update(BuildViewController::kUpdateElapsed);
}

// Multiply metres by this to get view points: 40 pixels per unit at a ratio of 2 make 80 points
// per metre.
double RealCoreEditorTest::pointsPerMetre() const {
    // The core gives the plan's scale in its skin's points, which its pixel ratio turns
    // into the view's points.
    return double(app->getPixelsPerUnit()) * double(app->devicePixelRatio());
}

// The project is looked up by name after creation, the last match winning if several share it. It
// is made current, and the scale set, before the editor opens. A failed assertion returns only
// from this method, so a test should check for fatal failure before using the screen.
void RealCoreEditorTest::openNewProject(const QString& name, QSize size) {
    const std::string utf8 = name.toStdString();
    ASSERT_GE(projects->createNewProject(utf8, "", false), 0);
    std::optional<bindings::Project> project;
    for (const bindings::Project& listed : projects->getProjects("", ""))
        if (listed.getName() == utf8) project = listed;
    ASSERT_TRUE(project.has_value());
    ASSERT_TRUE(projects->setCurrentProject(*project));
    setScale(1);
    screen = openEditor(size);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->glkView()->hasSurface());
    ASSERT_EQ(screen->glkView()->size(), size);
}

void RealCoreEditorTest::openShippedTutorialProject(QSize size) {
    std::optional<bindings::Project> tutorialProject;
    for (const bindings::Project& listed : projects->getProjects("", ""))
        if (listed.getIsTutoProject()) tutorialProject = listed;
    ASSERT_TRUE(tutorialProject.has_value()) << "the tutorial project is shipped";
    ASSERT_TRUE(projects->setCurrentProject(*tutorialProject));
    // Installed before the editor opens, so the tutorial's hooks are in place when the screen
    // appears.
    installGuidedTutorial();
    setScale(1);
    screen = openEditor(size);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->glkView()->hasSurface());
}

} // namespace editor::testing
