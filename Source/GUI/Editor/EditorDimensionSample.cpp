// The screenshot harness's sample of the dimension field: the real core with the template
// project in the plan, a 4 m wall drawn across the middle with the wall tool and selected,
// the wall-dimension mode on, and a click on the wall's dimension label, which opens the
// field over it holding the wall's length. The core runs on the real clock here: each step
// waits for what the next one needs (the plan reached, the wall made and selected, its
// label drawn, the field shown).
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <cmath>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

// Colours this close are taken for one; how far from the wall its label is looked for.
constexpr int kDimensionAccentTolerance = 12;
constexpr int kDimensionLabelSearch = 160;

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
    BuildViewController* screen = &sample::presentSampleEditor(window, true);
    bindings::Application& app = *shell::AppGlobals::shared().app();
    sample::showPlan(*screen);

    const double unit = double(app.getPixelsPerUnit()) * double(app.devicePixelRatio());
    const QPointF middle(screen->glkView()->width() / 2.0, screen->glkView()->height() / 2.0);
    sample::drawWall(*screen, middle - QPointF(2 * unit, 0), middle + QPointF(2 * unit, 0));
    sample::click(*screen, middle);
    bindings::ContextualMenuInterface& menu = app.getContextualMenuInterface();
    sample::drawFramesUntil(
        *screen, [&menu] { return menu.hasSelection() != 0; }, "the wall's selection");
    if (!menu.activateWallDimensionChanging(true))
        throw std::runtime_error("the wall's dimension cannot be changed");
    app.update(BuildViewController::kUpdateElapsed);
    sample::drawFramesUntil(
        *screen, [&menu] { return menu.isWallDimensionChanging(); }, "the wall-dimension mode");
    sample::drawFramesUntilStill(*screen, "the wall's labels to be drawn");
    sample::click(*screen, findDimensionLabel(*screen, middle));
    toolkit::TextField* field = screen->outlets().editCotationTextField;
    sample::drawFramesUntil(
        *screen, [field] { return !field->isHidden(); }, "the dimension field");
}

// The desktop alone: the harness simulates the phone's and the tablet's two pixels per
// point on a screen of one, so there the scene is drawn enlarged and the wall the clicks
// aim at is not where the core sees it.
const toolkit::ScreenRegistry::SampleRegistration
    kDimensionFieldSample(QStringLiteral("BuildViewController.dimensionField"), &buildDimensionField,
                          toolkit::ScreenRegistry::Desktop, true);

} // namespace

} // namespace editor
