// The screenshot harness's samples of the selection's menu: the real core with the
// template project in the plan, a 4 m wall drawn across the middle with the wall tool and
// selected by a click, and the menu in its full form (icons and titles), or left small
// (icons). The core runs on the real clock here: each step waits for what the next one
// needs (the plan reached, the wall made, the selection and its menu shown).
#include <QCoreApplication>
#include <QString>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

// The plan, a wall across the middle, then a click on it with the selection tool.
void selectAWall(toolkit::Window& window, BuildViewController*& screenOut) {
    BuildViewController* screen = &sample::presentSampleEditor(window, true);
    bindings::Application& app = *shell::AppGlobals::shared().app();
    sample::showPlan(*screen);

    const double unit = double(app.getPixelsPerUnit()) * double(app.devicePixelRatio());
    const QPointF middle(screen->glkView()->width() / 2.0, screen->glkView()->height() / 2.0);
    const QPointF from = middle - QPointF(2 * unit, 0);
    const QPointF to = middle + QPointF(2 * unit, 0);
    sample::drawWall(*screen, from, to);
    sample::click(*screen, middle);
    sample::drawFramesUntil(
        *screen, [&app] { return app.getContextualMenuInterface().hasSelection() != 0; },
        "the wall's selection");
    sample::drawFramesUntil(
        *screen, [screen] { return !screen->outlets().contextualMenu->isHidden(); }, "the selection's menu");
    sample::drawFramesUntilStill(*screen, "the scene to stop after the selection");
    screenOut = screen;
}

void buildFullMenu(toolkit::Window& window) {
    BuildViewController* screen = nullptr;
    selectAWall(window, screen);
    screen->setContextualMenuFull(true);
    sample::drawFramesUntilStill(*screen, "the scene to stop with the full menu");
}

void buildSmallMenu(toolkit::Window& window) {
    BuildViewController* screen = nullptr;
    selectAWall(window, screen);
    screen->setContextualMenuFull(false);
    sample::drawFramesUntilStill(*screen, "the scene to stop with the small menu");
}

// The desktop alone: the harness simulates the phone's and the tablet's two pixels per
// point on a screen of one, so there the wall the clicks aim at is not where the core
// sees it.
const toolkit::ScreenRegistry::SampleRegistration
    kContextualMenuSample(QStringLiteral("BuildViewController.contextualMenu"), &buildFullMenu,
                          toolkit::ScreenRegistry::Desktop, true);
const toolkit::ScreenRegistry::SampleRegistration
    kContextualMenuSmallSample(QStringLiteral("BuildViewController.contextualMenuSmall"), &buildSmallMenu,
                               toolkit::ScreenRegistry::Desktop, true);

} // namespace

} // namespace editor
