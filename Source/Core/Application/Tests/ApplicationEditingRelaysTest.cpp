// The application's editing relays: the guided tutorial's bookkeeping, the pipette's picks
// read back, the plan orientation and the compass heading, screen lengths, messages and the
// notifications the editor and the platform pass on to the listeners.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Architecture/Validity.h"
#include "Core/Application/Tests/ApplicationEditingTestSupport.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Core/Tools/PipetteTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Math/Transform3.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {
namespace {

using Heard = std::vector<std::string>;

class ApplicationEditingRelays : public HeardApplication {
protected:
    // Copies the tail of the log, tool and browser lines included. `from` must not exceed the
    // current size; the tests take it from heard.size() just before acting. The cast is there
    // because iterator offsets are signed.
    Heard heardSince(std::size_t from) const {
        return {heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end()};
    }
    static std::vector<std::string> infoLines(const platform::ScopedLogCapture& capture) {
        std::vector<std::string> lines;
        // Takes the texts logged at info level, in the order captured; entries at other levels
        // don't disturb the comparison.
        for (const platform::LogEntry& entry : capture.at(platform::kLogInfo)) lines.push_back(entry.text);
        return lines;
    }
};

// ---- The guided tutorial ----

TEST_F(ApplicationEditingRelays, AFinishedStepIsLoggedAndToldOnlyInTheTutorialProject) {
    // The project is not a tutorial one yet. The step is remembered all the same, but finishing it
    // below gives neither a log line nor a notification.
    app->beginTutorialStep(core::eGo2D);
    EXPECT_EQ(app->getTutorialStep(), core::eGo2D);
    core::EditorHost& editor = *app;
    {
        platform::ScopedLogCapture capture;
        editor.tutorialStepFinished(core::eSuccess);
        EXPECT_EQ(infoLines(capture), std::vector<std::string>{});
        EXPECT_EQ(heard, Heard{});
    }
    project->setIsTutoProject(true);
    struct Case {
        // A plain int, because the last row uses 12, a step without a name: it is logged as "?"
        // and still told to the listeners with its number.
        int step;
        core::ETutorialStepResult result;
        const char* line;
        const char* slot;
    };
    // Names in the log line, numbers in the slot line: "44 9 11" is eDropVelux (9) ending with
    // eCotationEditionNoMove (11).
    const Case cases[] = {
        {core::eGo2D, core::eSuccess, "Application::tutorialStepFinished step = eGo2D result = eSuccess",
         "44 1 0"},
        {core::eDropVelux, core::eCotationEditionNoMove,
         "Application::tutorialStepFinished step = eDropVelux result = eCotationEditionNoMove", "44 9 11"},
        {core::eTraceRoomUpstairs, core::eRoofNotOnSlab,
         "Application::tutorialStepFinished step = eTraceRoomUpstairs result = eRoofNotOnSlab", "44 7 3"},
        {12, core::eAborted, "Application::tutorialStepFinished step = ? result = eAborted", "44 12 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app->beginTutorialStep(c.step);
        // Created after beginTutorialStep, which logs an info line of its own; a capture opened
        // any earlier would hold two lines instead of one.
        platform::ScopedLogCapture capture;
        const std::size_t from = heard.size();
        editor.tutorialStepFinished(c.result);
        EXPECT_EQ(infoLines(capture), std::vector<std::string>{c.line});
        EXPECT_EQ(heardSince(from), Heard{c.slot});
    }
    // Without a current project nothing is told either.
    projects->currentProject.set(nullptr);
    const std::size_t from = heard.size();
    editor.tutorialStepFinished(core::eSuccess);
    EXPECT_EQ(heardSince(from), Heard{});
}

TEST_F(ApplicationEditingRelays, BeginningAStepAndARoomDimensionEditAreLoggedByName) {
    platform::ScopedLogCapture capture;
    app->beginTutorialStep(core::eGo3D);
    // eNoTutorialStep appears in the log under the shorter name eNone.
    app->beginTutorialStep(core::eNoTutorialStep);
    app->onRoomCotationEdited(arch::eWallTooShort);
    app->onRoomCotationEdited(arch::eValid);
    EXPECT_EQ(infoLines(capture),
              (std::vector<std::string>{"Application::beginTutorialStep step = eGo3D",
                                        "Application::beginTutorialStep step = eNone",
                                        "Application::onRoomCotationEdited validity = eWallTooShort",
                                        "Application::onRoomCotationEdited validity = eValid"}));
    // Beginning a step is logged but not told, so the listeners hear just the two dimension edits:
    // 4 for eWallTooShort and 0 for eValid.
    EXPECT_EQ(heard, (Heard{"45 4", "45 0"}));
    EXPECT_EQ(app->getTutorialStep(), core::eNoTutorialStep);
}

TEST_F(ApplicationEditingRelays, TheEditorsGestureNotificationsReachTheListeners) {
    core::EditorHost& editor = *app;
    struct Case {
        const char* slot;
        // std::function rather than a function pointer, because the senders capture the editor
        // face or the fixture.
        std::function<void()> send;
    };
    // The senders go through different faces of the same application. Full screen can be asked for
    // by the editor or directly on the application; both give slot 28 with a null application.
    const Case cases[] = {
        {"46", [&editor] { editor.objectMoved(); }},
        {"47", [&editor] { editor.objectRotated(); }},
        {"48", [&editor] { editor.objectScaled(); }},
        {"49", [&editor] { editor.notifyMaterialDropped(); }},
        {"52", [&editor] { editor.roofScaled(); }},
        {"53", [&editor] { editor.roofLowered(); }},
        {"54", [&editor] { editor.roofLoweredFailed(); }},
        {"31", [&editor] { editor.notifyTapped(); }},
        {"43 2.5", [this] { app->engineHost().notifyDayTimeSimulationFactorChanged(2.5f); }},
        {"34 email=a@b.c name=Ann",
         [this] {
             // The name is given first, but the listener receives a std::map, which is sorted by
             // key, so the expected line has the email first.
             app->onContactSelected({{"name", "Ann"}, {"email", "a@b.c"}});
         }},
        {"28 null true", [&editor] { editor.requestFullScreen(true); }},
        {"28 null false", [this] { app->requestWindowFullscreen(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::size_t from = heard.size();
        c.send();
        EXPECT_EQ(heardSince(from), Heard{c.slot});
    }
}

// ---- Messages and screen lengths ----

TEST_F(ApplicationEditingRelays, AnEmptyTracerMessageIsStoredButNotSent) {
    core::EditorHost& editor = *app;
    editor.setMessage("Too short");
    EXPECT_EQ(app->tracerMessage, "Too short");
    // Clearing the message replaces the stored text without telling the listeners, so one "35"
    // line is expected at the end. The flag differs in this respect: it is told when it becomes
    // false as well as true.
    editor.setMessage("");
    EXPECT_EQ(app->tracerMessage, "");
    editor.setMessageFlag(true);
    EXPECT_TRUE(app->messageState);
    app->setMessageState(false);
    EXPECT_FALSE(app->messageState);
    EXPECT_EQ(heard, (Heard{"35 Too short", "36 true", "36 false"}));
}

TEST_F(ApplicationEditingRelays, CentimetresBecomePixelsAtTheScreensDensityAndScale) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    ASSERT_NE(facade, nullptr);
    // The density is read from the platform and not assumed, so the expected lengths hold on
    // whatever density it reports.
    const double dpi = facade->getDpi();
    ASSERT_GT(dpi, 0.0);
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        resources->facade->setScreen(1920, 1080, scale);
        // Confirms that the scale set on the harness's facade is the one the shared instance
        // reports; otherwise the two checks below would compare against the wrong scale.
        ASSERT_EQ(facade->getScreenScale(), scale);
        // 0.39370078 is 1 / 2.54, the inches in a centimetre. At 96 dots per inch and scale 2, one
        // centimetre is about 75.6 pixels, and 2.54 cm is exactly one inch, so 192.
        EXPECT_NEAR(app->centimetersToPixels(1.0f), 0.39370078 * dpi * scale, 1e-3);
        EXPECT_NEAR(app->centimetersToPixels(2.54f), dpi * scale, 1e-3);
    }
}

// ---- Plan orientation and compass ----

TEST_F(ApplicationEditingRelays, ThePlanTurnsOnlyForAChangeAboveAThousandthOfADegree) {
    core::DayTimeManager* dayTime = scene().dayTimeManager();
    ASSERT_NE(dayTime, nullptr);
    dayTime->setPlanOrientation(30.0f);
    struct Case {
        float orientation;
        float after;
        Heard heard;
        std::size_t repaints;
    };
    // Each row starts from the orientation the previous one left. 30.0005 and 29.9995 differ from
    // 30 by half a thousandth, one on either side, and are dropped without a notification or
    // repaint; 30.01 differs by a hundredth and goes through.
    const Case cases[] = {
        {30.0005f, 30.0f, {}, 0},
        {29.9995f, 30.0f, {}, 0},
        {30.01f, 30.01f, {"20 30.01"}, 1},
        {-45.0f, -45.0f, {"20 -45"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::size_t from = heard.size();
        // Repaints arrive in the harness's own log and not in `heard`, so that log needs a
        // starting position of its own.
        const std::size_t logFrom = log.size();
        app->setPlanOrientation(c.orientation);
        EXPECT_FLOAT_EQ(dayTime->getCompassPlanOrientation(), c.after);
        EXPECT_EQ(heardSince(from), c.heard);
        std::size_t repaints = 0;
        // The comparison adds 1 for a matching line and 0 for another, which counts the repaint
        // requests.
        for (const std::string& line : logSince(logFrom)) repaints += line == "listener repaint 0";
        EXPECT_EQ(repaints, c.repaints);
    }
}

TEST_F(ApplicationEditingRelays, TheCompassHeadingIsTheViewsAngleFromNorth) {
    struct Case {
        const char* name;
        math::Vector3<float> eye;
        math::Vector3<float> target;
        float heading;
    };
    // The heading is measured from +y and is positive towards -x. The vertical part of the view
    // doesn't count: from (0, 0, 10) to (3, 3, 0) the horizontal direction is (3, 3), hence -45.
    // Looking straight down leaves no horizontal direction, and the expected heading is 0.
    const Case cases[] = {
        {"straight down", {2.0f, 3.0f, 20.0f}, {2.0f, 3.0f, 0.0f}, 0.0f},
        {"along +x", {0.0f, 0.0f, 1.7f}, {5.0f, 0.0f, 1.7f}, -90.0f},
        {"along -x", {0.0f, 0.0f, 1.7f}, {-5.0f, 0.0f, 1.7f}, 90.0f},
        {"along +y", {0.0f, 0.0f, 1.7f}, {0.0f, 5.0f, 1.7f}, 0.0f},
        {"along -y", {0.0f, 0.0f, 1.7f}, {0.0f, -5.0f, 1.7f}, 180.0f},
        {"down towards +x +y", {0.0f, 0.0f, 10.0f}, {3.0f, 3.0f, 0.0f}, -45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        math::Transform3<float> camera;
        camera.lookAt(c.eye, c.target, {0.0f, 0.0f, 1.0f});
        const std::size_t from = heard.size();
        app->cameraTransformChanged(camera);
        EXPECT_NEAR(app->getCompassCameraOrientation(), c.heading, 1e-3);
        ASSERT_EQ(heardSince(from).size(), 1u);
        // The line is split back into slot number and value so that the heading can be compared
        // with a tolerance; rounding in the printed float could make an exact text comparison
        // fail.
        std::istringstream slot(heard.back());
        std::string number;
        float heading = 0.0f;
        slot >> number >> heading;
        EXPECT_EQ(number, "19");
        EXPECT_NEAR(heading, c.heading, 1e-3);
    }
    // Without a site the compass keeps its heading and tells nothing.
    scene().architectureSiteManager()->closeSite();
    math::Transform3<float> camera;
    camera.lookAt({0.0f, 0.0f, 1.7f}, {5.0f, 0.0f, 1.7f}, {0.0f, 0.0f, 1.0f});
    const std::size_t from = heard.size();
    app->cameraTransformChanged(camera);
    // The last row of the table left -45. This camera looks along +x, which would give -90 if the
    // change were taken into account.
    EXPECT_NEAR(app->getCompassCameraOrientation(), -45.0f, 1e-3);
    EXPECT_EQ(heardSince(from), Heard{});
}

// ---- The pipette ----

// A tinted square in the plan layer, in a part of its own, that the pipette can pick.
class PaintedSquare : public core::Entity {
public:
    // Hangs the entity in the scene graph under the root node and gives it one sub-entity, whose
    // material the pipette reads.
    PaintedSquare(engine3D::ArchitectureScene* scene, const velmora_test::Quad& square)
        : core::Entity(core::Entity::eTypeCotation) {
        node = new engine3D::SceneNode("painted");
        node->setParent(scene->getRootNode());
        node->attachMovableObject(this);
        part = createSubEntity("square");
        auto quad = velmora_test::newQuadRenderable(square);
        // Render layers are a bit mask, so the layer's index is turned into the bit at that
        // position.
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        // The quad is handed over here and the local pointer is empty afterwards, so its layers
        // and scene have to be set beforehand.
        part->addRenderable(std::move(quad));
        part->setPickable(true);
    }
    engine3D::SceneNode* node = nullptr;
    core::SubEntity* part = nullptr;
};

// What the application reads back for the pipette while its notifications arrive.
class ReadBack : public core::ApplicationListener {
public:
    // Reads the application's values from inside the notification, which shows what a listener
    // would find at that moment and not only after the pick has ended.
    void lastPickedMaterialChanged(core::Application* application, const std::string& material) override {
        read(*application, "21 " + material);
    }
    void lastPickedOverlayColorIOSChanged(core::Application* application,
                                          const math::Vector3<float>&) override {
        // The colour passed as argument is left aside; what matters here is what the application's
        // own getter answers.
        read(*application, "23");
    }
    Heard lines;

private:
    void read(core::Application& application, const std::string& slot) {
        // Builds lines such as "21 bois: tool 7 'bois' 128 64 32": the slot as told, then the
        // current tool, the material and the colour as they can be read at that instant.
        const math::Vector3<float> colour = application.getLastOverlayColorIOSPicked();
        std::ostringstream text;
        text << slot << ": tool " << core::ToolManager::instance()->currentToolIndex() << " '"
             << application.getLastMaterialPicked() << "' " << colour.x << " " << colour.y << " " << colour.z;
        lines.push_back(text.str());
    }
};

// The running application (RunningApplication.h) with what the test puts under its camera.
class RunningApplicationPipette : public application_test::RunningApplication {
protected:
    void TearDown() override {
        // The square hangs under the scene's root node, so it goes before the base class takes the
        // running application down.
        square.reset();
        RunningApplication::TearDown();
    }

    std::unique_ptr<PaintedSquare> square;
};

TEST_F(RunningApplicationPipette, ThePickReadsBackOnlyWhileThePipetteIsCurrent) {
    core::SceneManager* scene = core::SceneManager::instance();
    core::ToolManager* tools = core::ToolManager::instance();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(tools, nullptr);
    square = std::make_unique<PaintedSquare>(scene->architectureScene(),
                                             velmora_test::Quad{-1.0f, -1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_NE(square->part->material(), nullptr);
    // The expected pick comes from this name: the material is the text before "_ovcol", and the
    // hexadecimal 80, 40 and 20 after it are the 128, 64 and 32 read back below.
    square->part->material()->setName("bois_ovcol804020colpic03contpic12");
    scene->updateApplicationEditionModeState(app->editionMode(), 1.0f / 60.0f, 0.0f);
    app->editionModeState.set(arch::eEditionMode3D);
    // Requested after the mode change, because entering a settled mode puts the default tool back
    // and would take the pipette away.
    tools->requestTool(7);
    ASSERT_EQ(tools->currentToolIndex(), 7);
    ReadBack readBack;
    // Added only now, so that the earlier mode and tool changes leave nothing in its lines.
    app->addListener(&readBack);

    engine3D::GUIGestureEvent tap;
    tap.position = {400, 300};
    // The tap does everything before it returns. The colour is told first, while the material
    // still reads empty, then the material. On the way back to the default tool both values are
    // cleared before either is told, and tool 7 is still the current one during those
    // notifications.
    EXPECT_TRUE(tools->tool(7)->tapped(&tap));
    // The listener is a local object, so it is taken off before it goes out of scope.
    app->removeListener(&readBack);

    // The pick is read back while the pipette is current; the switch to the default tool
    // then clears it and tells the cleared values.
    EXPECT_EQ(readBack.lines, (Heard{"23: tool 7 '' 128 64 32", "21 bois: tool 7 'bois' 128 64 32",
                                     "21 : tool 7 '' -1 -1 -1", "23: tool 7 '' -1 -1 -1"}));
    EXPECT_EQ(tools->currentToolIndex(), 1);
    EXPECT_EQ(app->getLastMaterialPicked(), "");
    EXPECT_EQ(app->getLastOverlayColorIOSPicked(), (math::Vector3<float>{-1.0f, -1.0f, -1.0f}));
}

TEST_F(ApplicationEditingRelays, ThePipetteRelaysAndTheOverlayColourOfTheEditorsFace) {
    app->setLastPickedMaterial("Parquet_chene");
    app->setLastPickedOverlayPickers(3.0f, 12.0f);
    app->setLastPickedOverlayColor(128.0f, 64.0f, 32.0f);
    EXPECT_EQ(heard, (Heard{"21 Parquet_chene", "22 3 12", "23 128 64 32"}));
    core::EditorHost& editor = *app;
    // The overlay colour seen by the editor is separate from the last picked one: it still reads
    // -1 in each component after the pick above told 128, 64, 32.
    EXPECT_EQ(editor.overlayColor(), (math::Vector3<float>{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(editor.overlayColorPicture(), 0);
    EXPECT_EQ(editor.overlayContrastPicture(), 0);
    app->overlayColorValue[0] = 10.0f;
    // The editor's face reads overlayColorValue afresh at each call, so a direct write shows
    // immediately.
    EXPECT_EQ(editor.overlayColor().x, 10.0f);
    EXPECT_EQ(core::Application::getEditionName(), "Tervane");
}

} // namespace
} // namespace application_test
