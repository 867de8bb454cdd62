// The guided tutorial on the real editor and core, under a virtual X server: the shipped
// tutorial project opened in the editor, each step reached by what a user does (the
// hole or the dim clicked, a room dragged on the render view, a wall's length typed),
// the core's log and the tutorial's trace in step, a picture of every step on screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/Editor/Testing/TutorialScenario.h"
#include "GUI/EditorPanels/EditorEnumerations.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "Platform/LogCapture.h"

namespace editor_tutorial_real_core_test {

using editor::BuildViewController;
using editor::testing::TutorialScenario;

class EditorTutorialRealCore : public editor::testing::RealCoreEditorTest {
protected:
    // The fixture as the scenario's stage.
    class Stage : public editor::testing::TutorialStage {
    public:
        explicit Stage(EditorTutorialRealCore& fixture) : fixture_(fixture) {}
        void run(double seconds) override { fixture_.run(seconds); }
        BuildViewController& editor() override { return *fixture_.screen; }
        bindings::Application& app() override { return *fixture_.app; }

    private:
        EditorTutorialRealCore& fixture_;
    };

    // The editor's window: the size the help's tutorial animations are captured at, which
    // the scenario's points (fractions of the render view) fit as well as a larger one, at
    // five eighths of the pixels a frame costs.
    static constexpr QSize kWindow{960, 600};

    // The shipped tutorial project shown in the editor, whose appearance starts the tutorial.
    void openTutorialProject() {
        ASSERT_NO_FATAL_FAILURE(openShippedTutorialProject(kWindow));
        run(0.5);
    }

    // The window's picture of step `index`, under build/screens/tutorial.
    void savePicture(int index, const QString& key) {
        QDir folder(QCoreApplication::applicationDirPath());
        folder.cdUp();
        ASSERT_TRUE(folder.mkpath(QStringLiteral("screens/tutorial")));
        const QImage image = toolkit::testing::picture(screen->window());
        const QString name =
            QStringLiteral("screens/tutorial/%1-%2.png").arg(index + 1, 2, 10, QLatin1Char('0')).arg(key);
        EXPECT_TRUE(image.save(folder.filePath(name))) << name.toStdString();
    }

    // The projects menu, as the tutorial's end and its skip open it: a stand-in that
    // counts its openings.
    void standInForProjectsMenu() {
        toolkit::ScreenRegistry::registerScreen(QStringLiteral("ProjectsViewController"), {}, [this] {
            ++projectsMenuOpenings;
            return new editor::testing::StandInScreen(QStringLiteral("ProjectsStandIn"));
        });
    }
    int projectsMenuOpenings = 0;

    static bool logged(const platform::ScopedLogCapture& log, const std::string& text) {
        for (const platform::LogEntry& entry : log.entries)
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    }

    int armedSteps() {
        tutorial::TutorialFlags flags(defaults());
        int armed = 0;
        for (const QString& key : tutorial::scene3dTutorialContents().keys())
            armed += flags.isArmed(key) ? 1 : 0;
        return armed;
    }

    bool anyStepArmed() {
        tutorial::TutorialFlags flags(defaults());
        for (const QString& key : tutorial::scene3dTutorialContents().keys())
            if (flags.isArmed(key)) return true;
        return false;
    }

    Stage stage{*this};
};

TEST_F(EditorTutorialRealCore, TheHappyPathShowsEachStepInTurnAsTheUserActs) {
    platform::ScopedLogCapture log;
    standInForProjectsMenu();
    ASSERT_NO_FATAL_FAILURE(openTutorialProject());
    EXPECT_TRUE(shell::AppGlobals::shared().shouldShowTutorialProject);
    ASSERT_TRUE(screen->guidedTutorial().started());

    TutorialScenario scenario(stage);
    std::vector<std::string> shown;
    scenario.beforeAction = [&](int index, const QString& key) {
        shown.push_back(key.toStdString());
        savePicture(index, key);
    };
    const int driven = TutorialScenario::kHappyPathSteps;
    testing::internal::CaptureStdout();
    const std::string wrong = scenario.runSteps(driven);
    run(1.0);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(wrong, "");
    // What the tutorial wrote, to tell where a failing run went.
    if (!wrong.empty()) {
        std::cerr << trace;
        for (const platform::LogEntry& entry : log.entries)
            if (entry.text.find("Application::") != std::string::npos) std::cerr << entry.text << "\n";
    }

    std::vector<std::string> expected;
    for (int i = 0; i < driven; ++i)
        expected.emplace_back(TutorialScenario::happyPath()[static_cast<size_t>(i)].key);
    EXPECT_EQ(shown, expected);
    // The end's home button opened the projects; the editor, gone, left every step
    // disarmed and the tutorial project no longer to be shown.
    EXPECT_EQ(projectsMenuOpenings, 1);
    EXPECT_FALSE(anyStepArmed());
    EXPECT_FALSE(shell::AppGlobals::shared().shouldShowTutorialProject);
    EXPECT_FALSE(screen->guidedTutorial().started());

    // The trace names each step as it is presented; the core logs each step it is told
    // of and each outcome it judges.
    std::vector<std::string> presented;
    std::istringstream in(trace);
    const std::string prefix = "Present tutorial key - ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) presented.push_back(line.substr(prefix.size()));
    std::vector<std::string> afterWelcome(expected.begin() + 1, expected.end());
    EXPECT_EQ(presented, afterWelcome);
    for (const char* line : {"Application::beginTutorialStep step = eGo2D",
                             "Application::tutorialStepFinished step = eGo2D result = eSuccess",
                             "Application::beginTutorialStep step = eTraceRoom",
                             "Application::tutorialStepFinished step = eTraceRoom result = eSuccess",
                             "Application::onRoomCotationEdited validity = eValid",
                             "Application::beginTutorialStep step = eGo3D",
                             "Application::tutorialStepFinished step = eGo3D result = eSuccess",
                             "Application::beginTutorialStep step = eDropDoor",
                             "Application::tutorialStepFinished step = eDropDoor result = eSuccess",
                             "Application::beginTutorialStep step = eDropCouch",
                             "Application::tutorialStepFinished step = eDropCouch result = eSuccess",
                             "Application::beginTutorialStep step = eSelectCouch",
                             "Application::tutorialStepFinished step = eSelectCouch result = eSuccess",
                             "Application::beginTutorialStep step = eTraceRoomUpstairs",
                             "Application::tutorialStepFinished step = eTraceRoomUpstairs result = eSuccess",
                             "Application::beginTutorialStep step = eDropRoof",
                             "Application::tutorialStepFinished step = eDropRoof result = eSuccess",
                             "Application::beginTutorialStep step = eDropVelux",
                             "Application::tutorialStepFinished step = eDropVelux result = eSuccess"}) {
        bool found = false;
        for (const platform::LogEntry& entry : log.entries)
            found = found || entry.text.find(line) != std::string::npos;
        EXPECT_TRUE(found) << line;
    }
}

// While the user acts, the editor takes nothing but the step's own control: after the
// room tool's hole, the catalogue and the view bar do nothing, the room button still
// works; after the door's cell, the furniture stays closed; a room too small and a click on the door in place
// of the sofa show their cards, from which the path goes on.
// The paths off the happy one, on their own suite: the error cards and leaving mid-way.
class EditorTutorialRealCoreDetours : public EditorTutorialRealCore {};

TEST_F(EditorTutorialRealCoreDetours, ErrorCardsTellWhatWentWrongAndThePathGoesOn) {
    ASSERT_NO_FATAL_FAILURE(openTutorialProject());
    TutorialScenario scenario(stage);
    ASSERT_EQ(scenario.runSteps(2), "");
    ASSERT_EQ(scenario.awaitStep("scene3d_draw_room"), "");
    ASSERT_EQ(scenario.completeShownStep(), "");

    // Restricted to the room button.
    editorpanels::ToolBar* bar = ui().toolBar;
    EXPECT_TRUE(bar->roomButton()->isEnabled());
    EXPECT_FALSE(bar->architectureButton()->isEnabled());
    EXPECT_FALSE(ui().viewBar->planButton()->isEnabled());
    toolkit::testing::tap(bar->architectureButton());
    run(0.6);
    EXPECT_FALSE(screen->isBrowserOpen()) << "the catalogue stays closed";
    EXPECT_EQ(app->getCurrentTool(), BuildViewController::kRoomTool) << "the room tool stays";

    // A room of a metre square: the too-small card. (A drag of half a metre makes no room at
    // all: the room tool takes so short a pan for none, and the step waits.)
    const QRectF room = scenario.roomRect();
    const double metre = room.width() / TutorialScenario::kRoomWidth;
    testing::internal::CaptureStdout();
    scenario.dragOnRenderView(room.center(), room.center() + QPointF(metre, metre));
    const std::string tooSmall = scenario.awaitStep("scene3d_draw_room_too_small_error");
    const std::string roomTrace = testing::internal::GetCapturedStdout();
    ASSERT_EQ(tooSmall, "") << roomTrace;
    EXPECT_NE(roomTrace.find("Room too small"), std::string::npos);

    // The card's hole takes the room tool again; the right room goes on.
    ASSERT_EQ(scenario.completeShownStep(), "");
    EXPECT_EQ(app->getCurrentTool(), BuildViewController::kRoomTool);
    scenario.dragOnRenderView(room.topLeft(), room.bottomRight());
    ASSERT_EQ(scenario.awaitStep("scene3d_edit_room_dimensions"), "");
    for (int step = 3; step < 7; ++step) ASSERT_EQ(scenario.runStep(step), "") << step;

    // The door's cell: the joinery alone stays usable while the door is dragged.
    ASSERT_EQ(scenario.awaitStep("scene3d_open_door"), "");
    ASSERT_EQ(scenario.completeShownStep(), "");
    run(0.8);
    EXPECT_TRUE(bar->architectureButton()->isEnabled());
    EXPECT_FALSE(bar->objectsButton()->isEnabled());
    toolkit::testing::tap(bar->objectsButton());
    run(0.6);
    EXPECT_FALSE(bar->objectsButton()->isSelected()) << "the furniture stays closed";
    EXPECT_TRUE(bar->architectureButton()->isSelected());

    // A chair in place of a door: the joinery offers only doors, so it comes from outside
    // the browser, which the user closes to reach the wall. The core judges the drop, the
    // joinery opens again on its home level and the error card points at its first cell.
    std::optional<bindings::ObjectInformation> chair;
    for (const bindings::ObjectInformation& record :
         app->getDatabaseManager().getObjectsFromFurnishing("Chaises"))
        if (record.getId() == "chaise_001") chair = record;
    ASSERT_TRUE(chair.has_value()) << "the catalogue ships its wooden chair";
    toolkit::testing::tap(bar->architectureButton());
    run(0.8);
    ASSERT_FALSE(screen->isBrowserOpen());
    platform::ScopedLogCapture log;
    // The trace is taken back before any assertion: a failing one would leave the test's
    // own report in the capture.
    testing::internal::CaptureStdout();
    const std::string dragged = scenario.dragRecordFromElsewhere(*chair, scenario.dropPoint(true));
    const std::string shown = dragged.empty() ? scenario.awaitStep("scene3d_open_door_error") : std::string();
    const std::string doorTrace = testing::internal::GetCapturedStdout();
    ASSERT_EQ(dragged, "");
    ASSERT_EQ(shown, "") << doorTrace;
    EXPECT_TRUE(logged(log, "Application::tutorialStepFinished step = eDropDoor result = eOtherAction"));
    for (const char* line : {"Door", "Drop door failed",
                             "La porte est invalide, j'attends que le browser réapparaisse pour afficher la "
                             "vignette d'erreur"})
        EXPECT_NE(doorTrace.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_TRUE(screen->isBrowserOpen());
    EXPECT_TRUE(bar->architectureButton()->isSelected());
    EXPECT_EQ(screen->state.collectionType, editorpanels::CollectionType::category) << "the home level";
    tutorial::TutorialMask* card = TutorialScenario::shownMask();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->targetView(), ui().browserCollectionView->visibleCell(toolkit::IndexPath{0, 0}));

    // The card's cell opens the doors again; a door on the wall goes on.
    ASSERT_EQ(scenario.completeShownStep(), "");
    run(0.8);
    ASSERT_EQ(scenario.dragGridItem(0, scenario.dropPoint(true)), "");
    for (int step = 8; step < 11; ++step) ASSERT_EQ(scenario.runStep(step), "") << step;

    // At the sofa's selection, the door: not a sofa.
    ASSERT_EQ(scenario.awaitStep("scene3d_select_sofa"), "");
    ASSERT_EQ(scenario.completeShownStep(), "");
    testing::internal::CaptureStdout();
    scenario.clickRenderView(scenario.dropPoint(true));
    run(0.5);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(scenario.awaitStep("scene3d_select_sofa_error"), "");
    EXPECT_NE(trace.find("Ce n'est pas un canap"), std::string::npos) << trace;
}

// The skip question's destructive answer at the door step leaves the tutorial for the
// projects menu with every step disarmed; the tutorial project opened again starts at
// the welcome with the steps armed, and so it does after the developer menu's reset.
TEST_F(EditorTutorialRealCoreDetours, LeavingMidWayDisarmsEveryStepAndTheProjectStartsAgain) {
    standInForProjectsMenu();
    ASSERT_NO_FATAL_FAILURE(openTutorialProject());
    TutorialScenario scenario(stage);
    ASSERT_EQ(scenario.runSteps(7), "");
    ASSERT_EQ(scenario.awaitStep("scene3d_open_door"), "");

    // The mask's home button asks whether to leave.
    tutorial::TutorialMask* mask = TutorialScenario::shownMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->homeButton(), nullptr);
    ASSERT_TRUE(mask->homeButton()->isVisible());
    toolkit::testing::tap(mask->homeButton());
    run(0.6);
    toolkit::AlertController* alert = shell::skipTutorialAlert();
    ASSERT_NE(alert, nullptr);
    int destructive = -1;
    for (int i = 0; i < alert->actions().size(); ++i)
        if (alert->actions()[i].style == toolkit::AlertController::Action::Style::Destructive)
            destructive = i;
    ASSERT_GE(destructive, 0);
    QAbstractButton* skip = alert->actionButton(destructive);
    ASSERT_NE(skip, nullptr);
    toolkit::testing::tap(skip);
    run(1.5);
    EXPECT_EQ(projectsMenuOpenings, 1);
    EXPECT_FALSE(shell::AppGlobals::shared().shouldShowTutorialProject);
    EXPECT_FALSE(anyStepArmed());
    EXPECT_FALSE(screen->guidedTutorial().started());

    // Opened again: the welcome, every step armed.
    screen = openEditor(kWindow);
    ASSERT_NE(screen, nullptr);
    run(0.5);
    EXPECT_EQ(TutorialScenario::presentedKey(), QStringLiteral("scene3d_welcome"));
    EXPECT_TRUE(shell::AppGlobals::shared().shouldShowTutorialProject);
    EXPECT_GE(armedSteps(), 50);

    // Left again (a full-screen screen over the editor), then the developer menu's reset
    // before the project opens once more.
    screen->present(new editor::testing::StandInScreen(QStringLiteral("Export")),
                    toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    run(0.5);
    EXPECT_FALSE(anyStepArmed());
    shell::AppGlobals::shared().shouldShowTutorialProject = true;
    tutorial::TutorialFlags(defaults()).setAllTutorialStepsShown(true);
    screen = openEditor(kWindow);
    ASSERT_NE(screen, nullptr);
    run(0.5);
    EXPECT_TRUE(screen->guidedTutorial().started());
    EXPECT_EQ(TutorialScenario::presentedKey(), QStringLiteral("scene3d_welcome"));
    EXPECT_GE(armedSteps(), 50);
}

// The steps after the roof, on their own: the loft's altitude slider is the only control
// the editor takes while the roof is lowered.
class EditorTutorialRealCoreLoft : public EditorTutorialRealCore {};

TEST_F(EditorTutorialRealCoreLoft, WhileTheRoofIsLoweredOnlyItsSliderWorks) {
    ASSERT_NO_FATAL_FAILURE(openTutorialProject());
    TutorialScenario scenario(stage);
    ASSERT_EQ(scenario.runSteps(25), "");
    ASSERT_EQ(scenario.awaitStep("scene3d_create_loft"), "");
    ASSERT_EQ(scenario.completeShownStep(), "");
    run(0.3);

    // The tool bar and the view bar do nothing.
    editorpanels::ToolBar* bar = ui().toolBar;
    EXPECT_FALSE(bar->architectureButton()->isEnabled());
    EXPECT_FALSE(ui().viewBar->downButton()->isEnabled());
    toolkit::testing::tap(bar->architectureButton());
    toolkit::testing::tap(ui().viewBar->downButton());
    run(0.8);
    EXPECT_FALSE(screen->isBrowserOpen()) << "the catalogue stays closed";
    EXPECT_EQ(TutorialScenario::presentedKey(), QStringLiteral("scene3d_create_loft"));

    // The slider still lowers the roof, and the roof window's step follows.
    ASSERT_EQ(scenario.dragSliderToMinimum(), "");
    EXPECT_EQ(scenario.awaitStep("scene3d_open_roof_window"), "");
}

} // namespace editor_tutorial_real_core_test
