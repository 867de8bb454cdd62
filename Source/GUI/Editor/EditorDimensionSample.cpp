// The screenshot harness's sample of the dimension field: the real core with the template
// project in the plan, a 4 m wall drawn across the middle with the wall tool and selected,
// the wall-dimension mode on, and a click on the wall's dimension label, which opens the
// field over it holding the wall's length. The core runs on the real clock here, so its
// gestures and the camera's move to the plan are given real time between frames.
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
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
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

constexpr int kSampleFrameMilliseconds = 16;
constexpr int kSampleMovesPerDrag = 20;
// Points between the press and the wall's start: the pointer's travel before a pan begins.
constexpr double kSampleLeadIn = 48;
// Colours this close are taken for one; how far from the wall its label is looked for.
constexpr int kDimensionAccentTolerance = 12;
constexpr int kDimensionLabelSearch = 160;

// Frames on the real clock for at least `seconds`.
void dimensionSampleFrames(BuildViewController& screen, double seconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents();
        screen.glkView()->grabFrame();
        QThread::msleep(kSampleFrameMilliseconds);
    } while (clock.elapsed() < seconds * 1000);
}

void dimensionSampleMouse(BuildViewController& screen, QEvent::Type type, QPointF at,
                          Qt::MouseButtons buttons) {
    QWidget* view = screen.glkView();
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
    dimensionSampleFrames(screen, 0);
}

void dimensionSampleClick(BuildViewController& screen, QPointF at) {
    dimensionSampleMouse(screen, QEvent::MouseButtonPress, at, Qt::LeftButton);
    dimensionSampleMouse(screen, QEvent::MouseButtonRelease, at, Qt::NoButton);
    dimensionSampleFrames(screen, 0.1);
}

void dimensionSampleWall(BuildViewController& screen, bindings::Application& app, QPointF from, QPointF to) {
    app.switchCurrentTool(BuildViewController::kWallTool);
    const QPointF along = to - from;
    const QPointF lead = along * (kSampleLeadIn / std::hypot(along.x(), along.y()));
    dimensionSampleMouse(screen, QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
    dimensionSampleMouse(screen, QEvent::MouseMove, from, Qt::LeftButton);
    for (int i = 1; i <= kSampleMovesPerDrag; ++i)
        dimensionSampleMouse(screen, QEvent::MouseMove, from + along * i / kSampleMovesPerDrag,
                             Qt::LeftButton);
    dimensionSampleMouse(screen, QEvent::MouseButtonRelease, to, Qt::NoButton);
    dimensionSampleFrames(screen, 0.2);
}

bool isNearColour(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= kDimensionAccentTolerance &&
           std::abs(a.green() - b.green()) <= kDimensionAccentTolerance &&
           std::abs(a.blue() - b.blue()) <= kDimensionAccentTolerance;
}

// A point inside the frame of the selected wall's edited label, below or above its middle:
// the selected wall and the edited label's frame both take the skin's accent, so the frame
// is the first stretch of the wall's colour past the wall itself.
QPointF findDimensionLabel(BuildViewController& screen, QPointF middle) {
    const QImage image = screen.glkView()->grabFrame();
    const double ratio = double(image.width()) / screen.glkView()->width();
    const auto colourAt = [&](QPointF at) { return image.pixelColor((at * ratio).toPoint()); };
    const QColor accent = colourAt(middle);
    for (int side : {1, -1}) {
        bool leftTheWall = false;
        for (int distance = 1; distance <= kDimensionLabelSearch; ++distance) {
            const QPointF at = middle + QPointF(0, distance * side);
            if (!image.rect().contains((at * ratio).toPoint())) break;
            const bool accented = isNearColour(colourAt(at), accent);
            if (!accented) leftTheWall = true;
            if (accented && leftTheWall) return middle + QPointF(0, (distance + 4) * side);
        }
    }
    throw std::runtime_error("no dimension label near the wall");
}

void buildDimensionField(toolkit::Window& window) {
    sample::makeCore();
    sample::openSampleProject();
    auto* menu = new toolkit::ViewController;
    menu->setObjectName(QStringLiteral("Projects"));
    window.setRootViewController(menu);
    window.show();
    BuildViewController* screen = presentEditor(*menu, false);
    if (screen == nullptr) throw std::runtime_error("no editor screen");
    bindings::Application& app = *shell::AppGlobals::shared().app();

    dimensionSampleFrames(*screen, 0.5);
    app.activateEditionMode2D();
    app.update(BuildViewController::kUpdateElapsed);
    dimensionSampleFrames(*screen, 1.2);

    const double unit = double(app.getPixelsPerUnit()) * double(app.devicePixelRatio());
    const QPointF middle(screen->glkView()->width() / 2.0, screen->glkView()->height() / 2.0);
    dimensionSampleWall(*screen, app, middle - QPointF(2 * unit, 0), middle + QPointF(2 * unit, 0));
    dimensionSampleClick(*screen, middle);
    if (!app.getContextualMenuInterface().activateWallDimensionChanging(true))
        throw std::runtime_error("the wall's dimension cannot be changed");
    app.update(BuildViewController::kUpdateElapsed);
    dimensionSampleFrames(*screen, 0.3);
    dimensionSampleClick(*screen, findDimensionLabel(*screen, middle));
    if (screen->outlets().editCotationTextField->isHidden()) throw std::runtime_error("no dimension field");
}

// The desktop alone: the harness simulates the phone's and the tablet's two pixels per
// point on a screen of one, so there the scene is drawn enlarged and the wall the clicks
// aim at is not where the core sees it.
const toolkit::ScreenRegistry::SampleRegistration
    kDimensionFieldSample(QStringLiteral("BuildViewController.dimensionField"), &buildDimensionField,
                          toolkit::ScreenRegistry::Desktop, true);

} // namespace

} // namespace editor
