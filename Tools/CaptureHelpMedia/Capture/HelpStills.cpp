// The help's pictures: for each topic, the editor showing what the topic explains, and
// the thumbnails of the video tutorials (with a play badge), taken on the way. Each case
// builds one small house on a new project, as a user would, and photographs its steps.
#include <gtest/gtest.h>

#include "CaptureStage.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ViewBar.h"

namespace helpmedia::capture {

namespace {

class HelpStills : public CaptureStage {
protected:
    // The part of the plan about the house, and of the 3D view about the scene's middle.
    QRect planPart() const { return around(house(0, 0), 560, 420); }
    QRect scenePart() const { return around(centre() + QPointF(0, 10), 600, 450); }
    QRect wideScene() const { return around(centre() + QPointF(0, -20), 800, 600); }

    void pictures(std::initializer_list<const char*> names, std::optional<QRect> part = std::nullopt,
                  bool badge = false) {
        for (const char* name : names) ASSERT_NO_FATAL_FAILURE(still(QString::fromLatin1(name), part, badge));
    }
    void thumbnail(const char* name, std::optional<QRect> part = std::nullopt) {
        ASSERT_NO_FATAL_FAILURE(still(QString::fromLatin1(name), part, true));
    }
};

TEST_F(HelpStills, TerrainAndFirstRoom) {
    showPlan();
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->terrainButton(), house(-6, -4), house(6, 4)));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_traceland1_image"}, around(house(0, 0), 720, 540)));
    show3D();
    zoom(3);
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_traceland2_image"}, wideScene()));
    app->clearSelection();
    showPlan();
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), house(-3, -2.5), house(2, 2)));
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(furniture(), {QStringLiteral("TablesDeJardin")}, {}, 4, -0.5));
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial1_image", scenePart()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial10_image", wideScene()));
}

TEST_F(HelpStills, DrawAndEditARoom) {
    showPlan();
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), house(-3, -2.5), house(3, 2.5)));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_drawroom1_image"}, planPart()));
    show3D();
    zoom(3);
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_drawroom2_image"}, wideScene()));
    showPlan();
    // The whole room moved by its handle (under its name), a wall of it picked, then a
    // corner dragged out: the room's shape changes.
    tapView(house(-1.5, -1.5));
    dragView(house(0, 0.7), house(-1, 0.2));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_editroom1_image"}, planPart()));
    app->clearSelection();
    tapView(house(2, -0.5));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_editroom2_image"}, planPart()));
    app->clearSelection();
    tapView(house(-2, -1.5));
    dragView(house(2, 2), house(3, 3));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_editroom3_image"}, planPart()));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tip4_image"}, scenePart()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial2_image", scenePart()));
}

TEST_F(HelpStills, FreeWallsAndTheirControlPoints) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    // A free wall across the room, drawn with the wall tool.
    ASSERT_NO_FATAL_FAILURE(tapWidget(ui().toolBar->wallButton()));
    dragView(house(0.5, -2.5), house(0.5, 2.5));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_drawwall1_image"}, planPart()));
    show3D();
    zoom(3);
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tip5_image"}, scenePart()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial6_image", scenePart()));
    showPlan();
    app->clearSelection();
    tapView(house(0.5, 1.2));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_drawwall2_image", "help_tips_editwall1_image"}, planPart()));
    // A control point added in the wall's middle and pulled aside: the wall bends.
    app->getContextualMenuInterface().addControlPoint();
    wait(0.5);
    dragView(house(0.5, 0), house(1.5, 0));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_editwall2_image"}, planPart()));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tip6_image"}, scenePart()));
    // An opening through the room's right wall.
    showPlan();
    app->clearSelection();
    ASSERT_NO_FATAL_FAILURE(
        dropOnPlan(architecture(), {QStringLiteral("Ouvertures")}, QStringLiteral("ouverture_001"), 3, -1));
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(architecture(), {QStringLiteral("Colonnes")}, {}, -1.5, -0.8));
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial17_image", scenePart()));
}

TEST_F(HelpStills, FurnitureJoineryAndMaterials) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    ASSERT_NO_FATAL_FAILURE(
        drop(furniture(), {QStringLiteral("Salon")}, QStringLiteral("canape_001"), dropPoint(3.0, -2.2)));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_addfurniture1_image"}));
    // The sofa, against the back wall, picked, then its dimensions changed; the camera
    // raised by a drag down on the grass so that the front wall hides none of it.
    closeBrowser();
    tapView(house(1.84, -1.36));
    show3D();
    zoom(3);
    dragView(centre() + QPointF(-330, -180), centre() + QPointF(-330, -120), 20, 0.3);
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_editobject1_image"}, wideScene()));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tip9_image"}, scenePart()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial4_image", scenePart()));
    app->getContextualMenuInterface().activateScaling(true);
    wait(0.6);
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_editobject2_image"}, wideScene()));
    app->getContextualMenuInterface().activateScaling(false);
    app->clearSelection();
    showPlan();
    ASSERT_NO_FATAL_FAILURE(
        drop(architecture(), {QStringLiteral("Portes")}, QStringLiteral("porte_001"), dropPoint(-3, -0.8)));
    ASSERT_NO_FATAL_FAILURE(drop(architecture(), {QStringLiteral("Fenetres")}, {}, dropPoint(1.5, -2.5)));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_addfurniture2_image"}));
    closeBrowser();
    app->clearSelection();
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial3_image", scenePart()));

    // Snapping on: an armchair set against the wall.
    app->setSnap(true);
    showPlan();
    ASSERT_NO_FATAL_FAILURE(
        dropOnPlan(furniture(), {QStringLiteral("Salon")}, QStringLiteral("fauteuil_001"), 2.4, -1.9));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_snap_image"}, planPart()));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tip10_image"}, scenePart()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial5_image", scenePart()));

    // Stairs, a kitchen, a bathroom, lights.
    showPlan();
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(architecture(), {QStringLiteral("Escaliers")}, {}, -1.2, -1));
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial8_image", scenePart()));
    showPlan();
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(furniture(), {QStringLiteral("Cuisine")}, {}, 1.5, -2));
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial12_image", scenePart()));
    showPlan();
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(furniture(), {QStringLiteral("SalleDeBains")}, {}, -2.2, -1.6));
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial13_image", scenePart()));
    showPlan();
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(furniture(), {QStringLiteral("LampesLumieres")}, {}, 1.8, -0.5));
    show3D();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial11_image", scenePart()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial9_part1_image", wideScene()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial14_image"));

    // The material pencil: a paint dragged onto the room's walls, in the 3D view (where
    // materials are laid), brought close so that the walls show above the open browser.
    zoom(3);
    ASSERT_NO_FATAL_FAILURE(drop(paint(), {QStringLiteral("Peintures")}, QStringLiteral("bleu_canard_001"),
                                 centre() + QPointF(0, -95)));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_assigntexture_image"}));
    closeBrowser();
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial7_image"));
}

TEST_F(HelpStills, StoreysOpeningsAndRoofs) {
    ASSERT_NO_FATAL_FAILURE(planAndRoom());
    // Up a storey with the view bar's arrow, and a room drawn there over the one below.
    ASSERT_NO_FATAL_FAILURE(tapWidget(ui().viewBar->upButton()));
    ASSERT_NO_FATAL_FAILURE(traceRectangle(ui().toolBar->roomButton(), house(-3, -2.5), house(3, 2.5)));
    app->clearSelection();
    show3D();
    zoom(3);
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_floors1_image"}, wideScene()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial16_image", wideScene()));
    // A stairwell opening in the upper floor.
    showPlan();
    ASSERT_NO_FATAL_FAILURE(
        dropOnPlan(architecture(), {QStringLiteral("Ouvertures")}, QStringLiteral("tremie_001"), -1.5, -1));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_floors2_image"}, planPart()));
    // A wall's height.
    app->clearSelection();
    tapView(house(3, 0));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_floors3_image"}, wideScene()));
    app->clearSelection();

    // The roofs, one storey up: the list, a gable roof dropped over the house, picked,
    // shaped, then a roof window, a dormer and a chimney.
    showPlan();
    ASSERT_NO_FATAL_FAILURE(tapWidget(ui().viewBar->upButton()));
    ASSERT_NO_FATAL_FAILURE(openCatalogue(architecture(), {QStringLiteral("Toits")}));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs1_image"}));
    ASSERT_NO_FATAL_FAILURE(dragCell(QStringLiteral("toit_deux_pans_001"), dropPoint(5, -0.3)));
    closeBrowser();
    app->clearSelection();
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs2_image"}, wideScene()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial18_image", wideScene()));
    showPlan();
    tapView(house(0, 0));
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs3_image"}, planPart()));
    app->getContextualMenuInterface().activateScaling(true);
    wait(0.5);
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs4_image"}, wideScene()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial19_image", wideScene()));
    app->getContextualMenuInterface().activateScaling(false);
    app->clearSelection();
    showPlan();
    ASSERT_NO_FATAL_FAILURE(
        dropOnPlan(architecture(), {QStringLiteral("Toits")}, QStringLiteral("Velux_002"), 1.2, -0.3));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs5_image"}, wideScene()));
    showPlan();
    ASSERT_NO_FATAL_FAILURE(
        dropOnPlan(architecture(), {QStringLiteral("Toits")}, QStringLiteral("lucarne_001"), -1.2, -0.3));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs6_image"}, wideScene()));
    showPlan();
    ASSERT_NO_FATAL_FAILURE(dropOnPlan(architecture(), {QStringLiteral("Toits")},
                                       QStringLiteral("souche_cheminee_001"), 1.5, -1));
    show3D();
    ASSERT_NO_FATAL_FAILURE(pictures({"help_tips_roofs7_image"}, wideScene()));
    ASSERT_NO_FATAL_FAILURE(thumbnail("help_tutorial9_part2_image", wideScene()));
}

} // namespace

} // namespace helpmedia::capture
