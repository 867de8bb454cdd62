// The screenshot harness's samples of the selection's menu: the real core with the
// template project in the plan, a 4 m wall drawn across the middle with the wall tool and
// selected by a click, and the menu in its full form (icons and titles), or left small
// (icons). The core runs on the real clock here, so its gestures and the camera's move to
// the plan are given real time between frames.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QString>
#include <QThread>
#include <cmath>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

constexpr int kMenuSampleFrameMilliseconds = 16;
constexpr int kMenuSampleMovesPerDrag = 20;
// Points between the press and the wall's start: the pointer's travel before a pan begins.
constexpr double kMenuSampleLeadIn = 48;

void menuSampleFrames(BuildViewController& screen, double seconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents();
        screen.glkView()->grabFrame();
        QThread::msleep(kMenuSampleFrameMilliseconds);
    } while (clock.elapsed() < seconds * 1000);
}

void menuSampleMouse(BuildViewController& screen, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QWidget* view = screen.glkView();
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
    menuSampleFrames(screen, 0);
}

// The plan, a wall across the middle, then a click on it with the selection tool.
void selectAWall(toolkit::Window& window, BuildViewController*& screenOut) {
    sample::makeCore();
    sample::openSampleProject();
    auto* menu = new toolkit::ViewController;
    menu->setObjectName(QStringLiteral("Projects"));
    window.setRootViewController(menu);
    window.show();
    BuildViewController* screen = presentEditor(*menu, false);
    if (screen == nullptr) throw std::runtime_error("no editor screen");
    bindings::Application& app = *shell::AppGlobals::shared().app();

    menuSampleFrames(*screen, 0.5);
    app.activateEditionMode2D();
    app.update(BuildViewController::kUpdateElapsed);
    menuSampleFrames(*screen, 1.2);

    const double unit = double(app.getPixelsPerUnit()) * double(app.devicePixelRatio());
    const QPointF middle(screen->glkView()->width() / 2.0, screen->glkView()->height() / 2.0);
    const QPointF from = middle - QPointF(2 * unit, 0);
    const QPointF to = middle + QPointF(2 * unit, 0);
    app.switchCurrentTool(BuildViewController::kWallTool);
    const QPointF lead(kMenuSampleLeadIn, 0);
    menuSampleMouse(*screen, QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
    menuSampleMouse(*screen, QEvent::MouseMove, from, Qt::LeftButton);
    for (int i = 1; i <= kMenuSampleMovesPerDrag; ++i)
        menuSampleMouse(*screen, QEvent::MouseMove, from + (to - from) * i / kMenuSampleMovesPerDrag,
                        Qt::LeftButton);
    menuSampleMouse(*screen, QEvent::MouseButtonRelease, to, Qt::NoButton);
    menuSampleFrames(*screen, 0.2);
    menuSampleMouse(*screen, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    menuSampleMouse(*screen, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    menuSampleFrames(*screen, 0.5);
    if (app.getContextualMenuInterface().hasSelection() == 0) throw std::runtime_error("no wall selected");
    if (screen->outlets().contextualMenu->isHidden()) throw std::runtime_error("no contextual menu");
    screenOut = screen;
}

void buildFullMenu(toolkit::Window& window) {
    BuildViewController* screen = nullptr;
    selectAWall(window, screen);
    screen->setContextualMenuFull(true);
    menuSampleFrames(*screen, 0.6);
}

void buildSmallMenu(toolkit::Window& window) {
    BuildViewController* screen = nullptr;
    selectAWall(window, screen);
    screen->setContextualMenuFull(false);
    menuSampleFrames(*screen, 0.6);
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
