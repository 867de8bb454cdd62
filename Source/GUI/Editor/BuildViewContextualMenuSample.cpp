// The screenshot harness's samples of the selection's menu: the real core with the
// template project in the plan, a 4 m wall drawn across the middle with the wall tool and
// selected by a click, and the menu in its full form (icons and titles), or left small
// (icons). The core runs on the real clock here, so its gestures and the camera's move to
// the plan are given real time between frames.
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
    sample::drawFrames(*screen, 0.4);
    if (app.getContextualMenuInterface().hasSelection() == 0) throw std::runtime_error("no wall selected");
    if (screen->outlets().contextualMenu->isHidden()) throw std::runtime_error("no contextual menu");
    screenOut = screen;
}

void buildFullMenu(toolkit::Window& window) {
    BuildViewController* screen = nullptr;
    selectAWall(window, screen);
    screen->setContextualMenuFull(true);
    sample::drawFrames(*screen, 0.6);
}

void buildSmallMenu(toolkit::Window& window) {
    BuildViewController* screen = nullptr;
    selectAWall(window, screen);
    screen->setContextualMenuFull(false);
    sample::drawFrames(*screen, 0.6);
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
