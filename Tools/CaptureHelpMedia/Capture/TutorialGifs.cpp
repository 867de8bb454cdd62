// The guided tutorial's animations: for each of its steps that offers one, what the user
// does in that step, played on the real editor 10 frames a second, of the part of the
// window that holds the step's target and what it changes in the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CaptureStage.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/FloatSlider.h"

namespace helpmedia::capture {

namespace {

class TutorialGifs : public CaptureStage {
protected:
    // The plan about the house with the tool bar below it.
    QRect planAndBar() const { return around(house(0, 0) + QPointF(0, 80), 600, 450); }
    // The raised plan's house over the open browser, and the tool bar.
    static QRect browserAndHouse() { return QRect(180, 0, 600, 600); }
    // The whole window, for steps whose target is in a bar at its edge.
    static QRect whole() { return QRect(0, 0, kWindowWidth, kWindowHeight); }

    QWidget* contextualButton(editorpanels::ContextualButton* (editorpanels::ContextualMenu::*button)()
                                  const) {
        return (ui().contextualMenu->*button)();
    }
    // Where the sofa dropped by sofaInTheRoom() lands on the plan: against the room's left
    // side, its middle a little below the room's.
    QPointF sofa() const { return house(-1.16, 0.34); }
    // A sofa dropped in the room, left picked.
    void sofaInTheRoom() {
        ASSERT_NO_FATAL_FAILURE(
            drop(furniture(), {QStringLiteral("Salon")}, QStringLiteral("canape_001"), dropPoint(0, -0.5)));
        closeBrowser();
    }
    // Two storeys up, a gable roof dropped over the room; it is left picked, in 3D.
    void roofOverTheHouse() {
        ASSERT_NO_FATAL_FAILURE(planAndRoom());
        app->changeCurrentStoreyUpper();
        wait(0.5);
        ASSERT_NO_FATAL_FAILURE(drop(architecture(), {QStringLiteral("Toits")},
                                     QStringLiteral("toit_deux_pans_001"), dropPoint(5, -0.3)));
        closeBrowser();
        show3D();
        zoom(3);
    }
};

TEST_F(TutorialGifs, Room) {
    showPlan();
    record(planAndBar(), 0.6);
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), house(-3, -2.5), house(3, 2.5)));
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_01_room")));
}

TEST_F(TutorialGifs, Dimensions) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    record(whole(), 0.5);
    tapView(house(-1.5, -1.5));
    ASSERT_NO_FATAL_FAILURE(tapWidget(contextualButton(&editorpanels::ContextualMenu::dimensionsButton)));
    dragView(house(3, 2.5), house(4, 3.2), 25);
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_02_dimensions")));
}

TEST_F(TutorialGifs, Door) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    record(browserAndHouse(), 0.6);
    ASSERT_NO_FATAL_FAILURE(
        drop(architecture(), {QStringLiteral("Portes")}, QStringLiteral("porte_001"), dropPoint(0, -2.5)));
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_03_door")));
}

TEST_F(TutorialGifs, Selection) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    ASSERT_NO_FATAL_FAILURE(sofaInTheRoom());
    app->clearSelection();
    wait(0.3);
    record(planAndBar(), 0.6);
    tapView(sofa());
    wait(0.8);
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_04_selection")));
}

TEST_F(TutorialGifs, Scale) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    ASSERT_NO_FATAL_FAILURE(sofaInTheRoom());
    // The step begins with the sofa selected, as the step before leaves it.
    tapView(sofa());
    record(whole(), 0.5);
    ASSERT_NO_FATAL_FAILURE(tapWidget(contextualButton(&editorpanels::ContextualMenu::dimensionsButton)));
    // The grip on the sofa's right pulled outwards.
    const std::vector<QPointF> grips = gripsIn(QRectF(sofa() + QPointF(20, -15), QSizeF(180, 45)));
    ASSERT_FALSE(grips.empty()) << "no scale grip on the sofa's right";
    const QPointF grip = grips.front() + QPointF(4, 0);
    dragGrip(grip, grip + QPointF(60, 0), 25);
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_05_scale")));
}

TEST_F(TutorialGifs, Texture) {
    // The room in the view's middle: the 3D view looks at it there.
    showPlan();
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), onPlan(-3, -2.5), onPlan(3, 2.5)));
    app->clearSelection();
    show3D();
    zoom(6);
    record(whole(), 0.5);
    // Materials are laid in the 3D view, on the room's far wall, above the open browser.
    ASSERT_NO_FATAL_FAILURE(drop(paint(), {QStringLiteral("Peintures")}, QStringLiteral("bleu_canard_001"),
                                 centre() + QPointF(0, -95)));
    closeBrowser();
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_06_texture")));
}

TEST_F(TutorialGifs, Floor) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    record(whole(), 0.5);
    ASSERT_NO_FATAL_FAILURE(tapWidget(ui().viewBar->upButton()));
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), house(-3, -2.5), house(3, 2.5)));
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_07_floor")));
}

TEST_F(TutorialGifs, Roof) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    app->changeCurrentStoreyUpper();
    wait(0.5);
    record(browserAndHouse(), 0.6);
    ASSERT_NO_FATAL_FAILURE(drop(architecture(), {QStringLiteral("Toits")},
                                 QStringLiteral("toit_deux_pans_001"), dropPoint(5, -0.3)));
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_08_roof")));
}

TEST_F(TutorialGifs, ScaleRoof) {
    ASSERT_NO_FATAL_FAILURE(roofOverTheHouse());
    // The drop let the roof go: the step begins with it selected by a tap on its tiles.
    tapView(centre() + QPointF(-180, -40));
    // Smaller frames keep the grass's many greens well under the animation's size limit.
    record(whole(), 0.45);
    ASSERT_NO_FATAL_FAILURE(tapWidget(contextualButton(&editorpanels::ContextualMenu::dimensionsButton)));
    // The roof's outermost grip on the right pulled outwards.
    const QPointF c = centre();
    const std::vector<QPointF> grips = gripsIn(QRectF(c.x() * 0.15, c.y() * 0.2, c.x() * 1.5, c.y() * 1.5));
    ASSERT_FALSE(grips.empty()) << "no scale grip about the roof";
    const QPointF right =
        *std::max_element(grips.begin(), grips.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const QPointF grip = right - QPointF(3, 0);
    dragGrip(grip, grip + QPointF(80, 0), 25);
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_09_scale_roof")));
}

TEST_F(TutorialGifs, Loft) {
    ASSERT_NO_FATAL_FAILURE(roofOverTheHouse());
    // The drop let the roof go: the step begins with it selected by a tap on its tiles.
    tapView(centre() + QPointF(-180, -40));
    record(whole(), 0.45);
    ASSERT_NO_FATAL_FAILURE(tapWidget(contextualButton(&editorpanels::ContextualMenu::altitudeButton)));
    // The altitude slider's thumb dragged to its minimum: the roof comes down onto the
    // walls below, a loft.
    editorpanels::SliderView* sliderView = screen->contextualSlider();
    toolkit::FloatSlider* slider = sliderView ? sliderView->slider() : nullptr;
    ASSERT_TRUE(slider && slider->isVisible()) << "the altitude slider did not show";
    const auto onScreen = [&](float value) {
        return QPointF(screen->mapFromGlobal(slider->mapToGlobal(slider->pointFor(value).toPoint())));
    };
    dragControl(onScreen(slider->value()), onScreen(slider->minimum()), 25);
    ASSERT_NO_FATAL_FAILURE(finishRecording(QStringLiteral("tuto_10_loft")));
}

} // namespace

} // namespace helpmedia::capture
