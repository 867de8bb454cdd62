// The core's tutorial outcomes through the editor: each event the bridge raises while the
// editor is the application's delegate reaches the tutorial's router once, with its
// values, and nothing after the editor is gone; the whole routing (trace, armed flag,
// reopened browser, presented step) driven through the editor's callbacks, the router over
// the stand-in tutorial editor; the welcome reset of the step flags; and the question
// whether to leave the tutorial, on the topmost screen of the key window.
#include <gtest/gtest.h>

#include <algorithm>

#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GUI/AppShell/Alerts.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/FakeTutorialEditor.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/TutorialRouter.h"

namespace editor::testing {
namespace {

using bindings::ApplicationDelegate;
using bindings::Validity;
using Lines = std::vector<std::string>;

// eventLine("storeyUp") gives "----- ApplicationDelegate Tutorial BuildViewController - storeyUp()
// -----". The two lines below are built from this string at start-up, so it must stay above them.
const std::string kEventPrefix = "----- ApplicationDelegate Tutorial BuildViewController - ";
const std::string kStepLine = kEventPrefix + "tutorialStepFinished() -----";
const std::string kCotationLine = kEventPrefix + "roomCotationEdited() validity -----";
// Compared with the trace to the letter. The line appears only when the reopened joinery browser
// has finished opening.
const std::string kDoorWaitLine =
    "La porte est invalide, j'attends que le browser réapparaisse pour afficher la vignette d'erreur";

std::string eventLine(const std::string& event) {
    return kEventPrefix + event + "() -----";
}

// The editor with the tutorial's router joined to it through the hooks, over the stand-in
// tutorial editor in a window of its own (the key window, where the steps show). One call
// log holds the bridge's calls, the stand-in's ("host toggleToolBarButton architecture")
// and the flags written ("flag scene3d_open_door_error=1").
class EditorTutorialOutcomes : public BuildViewFixture, private EditorTutorialHooks {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        open(QSize(390, 844));
        // Kept now, because the next window opened becomes the key window and a test needs to
        // bring the editor's back.
        editorWindow = qobject_cast<toolkit::Window*>(projectsMenu()->window());
        ASSERT_NE(editorWindow, nullptr);

        host = new tutorial::FakeTutorialEditor();
        window(QSize(1024, 768), host);
        settle();
        host->setCallSink([this](const QString& line) { callLog.add("host " + line.toStdString()); });
        tutorial = std::make_unique<tutorial::GuidedTutorial>(*host, *app, manager, defaults());
        tutorial->onFlagWritten = [this](const QString& key, bool armed) {
            callLog.add("flag " + key.toStdString() + (armed ? "=1" : "=0"));
        };
        host->setTutorial(tutorial.get());
        router = std::make_unique<tutorial::TutorialRouter>(*tutorial, *host);
        ::editor::EditorTutorialHooks::install(this);
        shell::AppGlobals::shared().shouldShowTutorialProject = true;
        callLog.clear();
    }

    // The hooks come off first, so the editor can no longer ask for a router that is about to go.
    // The router was built on the tutorial and goes before it; the base fixture is torn down after
    // both.
    void TearDown() override {
        ::editor::EditorTutorialHooks::install(nullptr);
        router.reset();
        tutorial.reset();
        BuildViewFixture::TearDown();
    }

    tutorial::TutorialRouter* tutorialRouter(BuildViewController& editor) override {
        return &editor == editorScreen ? router.get() : nullptr;
    }

    // The flags live in the defaults, not in this object, so a fresh one each time sees what the
    // tutorial has written.
    tutorial::TutorialFlags flags() { return tutorial::TutorialFlags(defaults()); }
    bool armed(const std::string& key) { return flags().isArmed(QString::fromStdString(key)); }
    // Every editor step disarmed but `keys`.
    void armOnly(const std::vector<std::string>& keys) {
        // Passing false disarms, in spite of the method's name; the reset test passes true to arm
        // them all. The wanted keys are armed after it, as it would wipe them.
        flags().setAllTutorialStepsShown(false);
        for (const std::string& key : keys) flags().setArmed(QString::fromStdString(key), true);
    }

    // The trace `run` writes, the presenters' own lines left out; the steps they showed
    // go to `presented`.
    Lines trace(const std::function<void()>& run) {
        ::testing::internal::CaptureStdout();
        // Settling inside the capture brings in the lines and steps of deferred work too. Google
        // Test allows one stdout capture at a time, so trace() must not be nested.
        run();
        settle();
        const std::string output = ::testing::internal::GetCapturedStdout();
        Lines lines;
        presented.clear();
        const std::string shown = "Present tutorial key - ";
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            // rfind(text, 0) == 0 asks whether the line starts with the text. "Present tutorial
            // key - scene3d_draw_room" puts "scene3d_draw_room" in `presented`; lines with the
            // other three prefixes are dropped, and the rest are the trace.
            if (line.rfind(shown, 0) == 0)
                presented.push_back(line.substr(shown.size()));
            else if (line.rfind("tutorialKey: ", 0) != 0 && line.rfind("presentTutorial", 0) != 0 &&
                     line.rfind("shouldPresentTutorial", 0) != 0)
                lines.push_back(line);
        }
        return lines;
    }

    // The position of `line` in the call log, or -1.
    int logIndex(const std::string& line) const {
        // Finds the first entry equal to the whole line. As -1 sorts before any real position, a
        // test of order needs its own check that the earlier line is there.
        const Lines& lines = callLog.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }

    // The core raises `event` from inside the next update of a frame.
    void raise(std::function<void(ApplicationDelegate&)> event) {
        // The event is queued and the update runs it, so it reaches whatever delegate the core
        // holds at that moment; with none, nothing comes out.
        app->raiseDuringUpdate(std::move(event));
        app->update(BuildViewController::kUpdateElapsed);
    }

    toolkit::Window* editorWindow = nullptr;
    tutorial::FakeTutorialEditor* host = nullptr;
    onboarding::TutorialManager manager;
    std::unique_ptr<tutorial::GuidedTutorial> tutorial;
    std::unique_ptr<tutorial::TutorialRouter> router;
    // Filled by trace() and emptied on each call, so it tells of the latest call alone.
    Lines presented;
};

// The nine events as the core raises them, with the trace that shows the router had them
// with those values.
struct Delivery {
    const char* name;
    std::function<void(ApplicationDelegate&)> event;
    Lines lines;
};

// The two events with arguments use values that show in the trace: result 8 of step 2 gives "Room
// too big" and a wall too short gives "Room too small". A swapped or lost value would change the
// line. The others carry nothing but their own name.
std::vector<Delivery> deliveries() {
    return {
        {"tutorialStepFinishedWithStep",
         [](ApplicationDelegate& d) { d.tutorialStepFinishedWithStep(2, 8); },
         {kStepLine, "TraceRoom", "Room too big"}},
        {"roomCotationEditedWithValidity",
         [](ApplicationDelegate& d) { d.roomCotationEditedWithValidity(Validity::eWallTooShort); },
         {kCotationLine, "Room too small"}},
        {"objectScaled", [](ApplicationDelegate& d) { d.objectScaled(); }, {eventLine("objectScaled")}},
        {"materialDroped", [](ApplicationDelegate& d) { d.materialDroped(); }, {eventLine("materialDroped")}},
        {"storeyUp", [](ApplicationDelegate& d) { d.storeyUp(); }, {eventLine("storeyUp")}},
        {"roofScaled", [](ApplicationDelegate& d) { d.roofScaled(); }, {eventLine("roofScaled")}},
        {"roofLowered", [](ApplicationDelegate& d) { d.roofLowered(); }, {eventLine("roofLowered")}},
        {"roofLoweredFailed",
         [](ApplicationDelegate& d) { d.roofLoweredFailed(); },
         {eventLine("roofLoweredFailed")}},
        {"storeyDown", [](ApplicationDelegate& d) { d.storeyDown(); }, {eventLine("storeyDown")}},
    };
}

TEST_F(EditorTutorialOutcomes, EachCoreEventReachesTheRouterOnceWithItsValuesAndNoneOnceTheEditorIsGone) {
    ASSERT_EQ(app->delegate(), editorScreen);
    for (const Delivery& d : deliveries()) {
        SCOPED_TRACE(d.name);
        // Each event starts with no step armed; the first one arms the error step for a room too
        // big, which must not colour the events after it.
        armOnly({});
        EXPECT_EQ(trace([&] { raise(d.event); }), d.lines);
    }

    projectsMenu()->dismiss(false);
    settle();
    advance(0.1);
    ASSERT_EQ(app->delegate(), nullptr);
    for (const Delivery& d : deliveries()) {
        SCOPED_TRACE(d.name);
        // The hooks and the router are still in place here, so the silence comes from the missing
        // delegate.
        EXPECT_EQ(trace([&] { raise(d.event); }), Lines{});
    }
}

// The editor is still the delegate, but without hooks it finds no router. Even the event's own
// line stays away, and an armed step is neither shown nor disarmed.
TEST_F(EditorTutorialOutcomes, WithoutARouterTheOutcomesAreDropped) {
    ::editor::EditorTutorialHooks::install(nullptr);
    armOnly({"scene3d_draw_room"});
    for (const Delivery& d : deliveries()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(trace([&] { raise(d.event); }), Lines{});
    }
    EXPECT_TRUE(presented.empty());
    EXPECT_TRUE(armed("scene3d_draw_room"));
}

// The browser an error brings back: joinery for doors, roofs and roof windows, objects for the
// sofa.
enum class Reopen { None, Joinery, Objects };

// One routed outcome: the lines after the event's own, the error step armed (and
// presented) or the success step presented, which the test arms as its predecessor would.
struct Route {
    Lines lines;
    std::string flag;
    std::string presented;
    Reopen reopen = Reopen::None;
};

Route success(Lines lines, std::string step) {
    return {std::move(lines), {}, std::move(step)};
}
// An error names one step twice, as the flag the router must arm and as the step it must then
// show; nothing is armed for it beforehand.
Route error(Lines lines, const std::string& step, Reopen reopen = Reopen::None) {
    return {std::move(lines), step, step, reopen};
}

class EditorTutorialRouting : public EditorTutorialOutcomes {
protected:
    // Routes `run` with the browser scrolled down and the user's action under way, then
    // checks what `route` says; `ends` is whether the outcome ends the user's action.
    void expectRoute(const std::string& firstLine, const Route& route, const std::function<void()>& run,
                     bool ends = true) {
        // For a success its step is armed here; for an error nothing is, so finding the flag armed
        // later proves the router did it. A route with neither expects nothing shown.
        armOnly(route.flag.empty() && !route.presented.empty() ? Lines{route.presented} : Lines{});
        tutorial->isTutoUserAction = true;
        host->openingsFinish = true;
        manager.targetCompletion = {};
        callLog.clear();
        Lines expected{firstLine};
        expected.insert(expected.end(), route.lines.begin(), route.lines.end());
        // The delay is passed inside the capture, so the sofa's selection, whose next step comes
        // late, is checked like the others.
        EXPECT_EQ(trace([&] {
                      run();
                      advance(tutorial::TutorialRouter::kSofaSelectedDelay);
                  }),
                  expected);
        EXPECT_EQ(tutorial->isTutoUserAction, !ends);
        if (!route.flag.empty()) {
            // The log proves the flag was written during this route, and the flag itself that
            // presenting the step did not disarm it.
            EXPECT_GE(logIndex("flag " + route.flag + "=1"), 0);
            EXPECT_TRUE(armed(route.flag)) << "the error step stays armed";
        }
        // Looked up for every route, so one that should reopen nothing fails if either browser
        // opens.
        const int joinery = logIndex("host openJoineryBrowser architecture");
        const int objects = logIndex("host openObjectsBrowser furnishings objects");
        EXPECT_EQ(joinery >= 0, route.reopen == Reopen::Joinery);
        EXPECT_EQ(objects >= 0, route.reopen == Reopen::Objects);
        if (route.reopen != Reopen::None) {
            // The toolbar button must be toggled before its browser opens. For a door error that
            // is "host toggleToolBarButton architecture" and then "host openJoineryBrowser
            // architecture".
            const int toggled = logIndex(std::string("host toggleToolBarButton ") +
                                         (route.reopen == Reopen::Joinery ? "architecture" : "objects"));
            EXPECT_GE(toggled, 0);
            EXPECT_LT(toggled, route.reopen == Reopen::Joinery ? joinery : objects);
        }
        EXPECT_EQ(presented, route.presented.empty() ? Lines{} : Lines{route.presented});
    }
};

TEST_F(EditorTutorialRouting, EachStepOutcomeThroughTheEditorIsRoutedAsTheTableSays) {
    const std::string roofError = "scene3d_open_roof_error";
    // Different results may share a route: for step 2, 5 and 7 are too small, 6 and 8 too big, 9
    // and 10 invalid. Rows with lines alone, such as step 1 with result 3, arm and show nothing;
    // steps 0 and 11 add not even a line to the event's own.
    const struct {
        int step;
        int result;
        Route route;
    } cases[] = {
        {1, 0, success({"Go2d", "Go2d success"}, "scene3d_draw_room")},
        {1, 3, {{"Go2d", "Go2d failed"}}},
        {2, 0, success({"TraceRoom", "TraceRoom success"}, "scene3d_edit_room_dimensions")},
        {2, 5, error({"TraceRoom", "Room too small"}, "scene3d_draw_room_too_small_error")},
        {2, 7, error({"TraceRoom", "Room too small"}, "scene3d_draw_room_too_small_error")},
        {2, 6, error({"TraceRoom", "Room too big"}, "scene3d_draw_room_too_big_error")},
        {2, 8, error({"TraceRoom", "Room too big"}, "scene3d_draw_room_too_big_error")},
        {2, 9, error({"TraceRoom", "Invalid error"}, "scene3d_draw_room_invalid_error")},
        {2, 10, error({"TraceRoom", "Invalid error"}, "scene3d_draw_room_invalid_error")},
        {3, 0, success({"Go3d", "Go3d success"}, "scene3d_open_architecture_menu")},
        {3, 2, {{"Go3d", "Go3d failed"}}},
        {4, 0, success({"Door", "Drop door success"}, "scene3d_perfect_door_drop")},
        {4, 4,
         error({"Door", "Drop door failed", kDoorWaitLine}, "scene3d_open_door_error", Reopen::Joinery)},
        {5, 0, success({"Drop sofa", "Drop sofa success"}, "scene3d_select_sofa")},
        {5, 1, error({"Drop sofa", "Drop sofa failed"}, "scene3d_open_sofa_error", Reopen::Objects)},
        {6, 0, success({"Select sofa", "Select sofa success"}, "scene3d_scale_sofa")},
        {6, 1, error({"Select sofa", "Ce n'est pas un canapé"}, "scene3d_select_sofa_error")},
        {7, 0, success({"Trace room upstairs success"}, "scene3d_draw_room_floor_bravo")},
        {7, 6, error({"Trace room upstairs failed"}, "scene3d_draw_room_floor_error")},
        {8, 0, success({"Roof", "Drop roof success"}, "scene3d_scale_roof")},
        {8, 1,
         error({"Roof", "otherAction: Je n'ai pas posé un toit?"}, "scene3d_open_roof_wrong_object_error",
               Reopen::Joinery)},
        {8, 2, {{"Roof", "Aborted"}}},
        {8, 3, error({"Roof", "roofNotOnSlab: Le toit a été posé sur l'herbe"}, roofError, Reopen::Joinery)},
        {8, 4, error({"Roof", "invalidUnknown: Drop roof error wrong place"}, roofError, Reopen::Joinery)},
        {8, 9, error({"Roof", "default"}, roofError, Reopen::Joinery)},
        {9, 0, success({"Velux", "Drop velux success"}, "scene3d_floor_down")},
        {9, 1,
         error({"Velux", "otherAction: Je n'ai pas posé une fenêtre de toit"},
               "scene3d_drop_roof_window_wrong_object_error", Reopen::Joinery)},
        {9, 4,
         error({"Velux", "invalidUnknown: Drop velux error wrong place"}, "scene3d_drop_roof_window_error",
               Reopen::Joinery)},
        {9, 2, {{"Velux"}}},
        {0, 0, {}},
        {11, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << ", result " << c.result);
        // Scrolled down each time so that the return to the top can be seen, which holds even for
        // steps 0 and 11.
        host->browserCollectionView()->setContentOffset(QPointF(0, 100));
        expectRoute(kStepLine, c.route,
                    [&] { editorScreen->tutorialStepFinishedWithStep(c.step, c.result); });
        EXPECT_EQ(host->browserCollectionView()->contentOffset(), QPointF(0, 0)) << "the browser at its top";
    }
}

TEST_F(EditorTutorialRouting, TheSofaSelectionEmptiesTheKeyAtOnceAndShowsTheScalingStepAfterADelay) {
    armOnly({"scene3d_scale_sofa"});
    // A key is set beforehand so that its emptying shows. The scaling step is already armed, so
    // the delay alone keeps it back.
    tutorial->setTutorialKey(QStringLiteral("scene3d_select_sofa"));
    trace([&] { editorScreen->tutorialStepFinishedWithStep(6, 0); });
    EXPECT_TRUE(tutorial->tutorialKey().isEmpty());
    EXPECT_TRUE(presented.empty());
    // Stops 0.01 short of the delay, and the last 0.01 then brings the step: it comes neither
    // early nor late.
    trace([&] { advance(tutorial::TutorialRouter::kSofaSelectedDelay - 0.01); });
    EXPECT_TRUE(presented.empty());
    trace([&] { advance(0.01); });
    EXPECT_EQ(presented, Lines{"scene3d_scale_sofa"});
}

TEST_F(EditorTutorialRouting, EachDimensionValidityThroughTheEditorIsRoutedOnlyInTheTutorial) {
    const std::string small = "scene3d_edit_room_dimensions_too_small_error";
    const std::string big = "scene3d_edit_room_dimensions_too_big_error";
    const std::string invalid = "scene3d_edit_room_dimensions_invalid_error";
    // The room and the wall share their routes: too small with too short, too big with too long.
    // The last three all end as invalid, and no move ends the user's action without showing a
    // step.
    const struct {
        Validity validity;
        Route route;
    } cases[] = {
        {Validity::eValid, success({"Cotation valides"}, "scene3d_draw_room_bravo")},
        {Validity::eRoomTooSmall, error({"Room too small"}, small)},
        {Validity::eWallTooShort, error({"Room too small"}, small)},
        {Validity::eRoomTooBig, error({"Room too big"}, big)},
        {Validity::eWallTooLong, error({"Room too big"}, big)},
        {Validity::eCotationEditionNoMove, {{"No move"}}},
        {Validity::eInvalidUnknown, error({"Invalid error"}, invalid)},
        {Validity::eWireTooSmall, error({"Invalid error"}, invalid)},
        {Validity::eCotationEditionInexactMove, error({"Invalid error"}, invalid)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.validity));
        expectRoute(kCotationLine, c.route,
                    [&] { editorScreen->roomCotationEditedWithValidity(c.validity); });
    }

    // Outside the tutorial: the line only; the user's action goes on and no flag moves.
    shell::AppGlobals::shared().shouldShowTutorialProject = false;
    for (Validity validity : {Validity::eValid, Validity::eRoomTooBig, Validity::eCotationEditionNoMove}) {
        SCOPED_TRACE(static_cast<int>(validity));
        // An empty route means nothing beyond the first line, and the false says that the user's
        // action must still be under way.
        expectRoute(
            kCotationLine, Route{}, [&] { editorScreen->roomCotationEditedWithValidity(validity); }, false);
        EXPECT_EQ(logIndex("flag " + big + "=1"), -1);
    }
}

TEST_F(EditorTutorialRouting, EachEditorEventThroughTheEditorPresentsItsStepOnlyInTheTutorial) {
    using Event = void (BuildViewController::*)();
    // storeyUp is listed twice because two steps wait for it; each row arms its own alone, so one
    // is shown at a time. `ends` is false for the storey changes and the scaled roof, which leave
    // the user's action under way.
    const struct {
        const char* name;
        Event event;
        bool ends;
        const char* step;
    } cases[] = {
        {"objectScaled", &BuildViewController::objectScaled, true, "scene3d_perfect_scale_sofa"},
        {"materialDroped", &BuildViewController::materialDroped, true, "scene3d_good_choice"},
        {"storeyUp", &BuildViewController::storeyUp, false, "scene3d_draw_room_floor"},
        {"storeyUp", &BuildViewController::storeyUp, false, "scene3d_open_architecture_roof"},
        {"roofScaled", &BuildViewController::roofScaled, false, "scene3d_drop_roof_bravo"},
        {"roofLowered", &BuildViewController::roofLowered, true, "scene3d_open_roof_window"},
        {"roofLoweredFailed", &BuildViewController::roofLoweredFailed, true, "scene3d_create_loft_error"},
        {"storeyDown", &BuildViewController::storeyDown, false, "scene3d_loft_bravo"},
    };
    for (bool running : {true, false}) {
        shell::AppGlobals::shared().shouldShowTutorialProject = running;
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " -> " << c.step << (running ? "" : ", off"));
            if (running) {
                expectRoute(
                    eventLine(c.name), success({}, c.step), [&] { (editorScreen->*c.event)(); }, c.ends);
                continue;
            }
            // Off: the step stays armed and unseen, the user's action goes on.
            armOnly({c.step});
            tutorial->isTutoUserAction = true;
            EXPECT_EQ(trace([&] { (editorScreen->*c.event)(); }), Lines{eventLine(c.name)});
            EXPECT_TRUE(presented.empty());
            EXPECT_TRUE(tutorial->isTutoUserAction);
            EXPECT_TRUE(armed(c.step));
        }
    }
}

TEST_F(EditorTutorialRouting, GoingUpAStoreyAsksForTheFloorStepThenTheRoofStep) {
    // Both armed (which the lesson never does): both presenters run, the floor's first.
    armOnly({"scene3d_draw_room_floor", "scene3d_open_architecture_roof"});
    EXPECT_EQ(trace([&] { editorScreen->storeyUp(); }), Lines{eventLine("storeyUp")});
    EXPECT_EQ(presented, (Lines{"scene3d_draw_room_floor", "scene3d_open_architecture_roof"}));
}

// Runs the same door failure twice. When the opening finishes, the wait line is last in the trace
// and the error is shown; when it is cut short, neither happens, but the flag is armed in both, as
// it is written before the browser is touched.
TEST_F(EditorTutorialRouting, ADoorErrorShowsOnlyOnceTheReopenedJoineryBrowserHasFinishedOpening) {
    for (bool finishes : {true, false}) {
        SCOPED_TRACE(finishes ? "finished" : "cut short");
        armOnly({});
        host->openingsFinish = finishes;
        callLog.clear();
        const Lines lines = trace([&] { editorScreen->tutorialStepFinishedWithStep(4, 4); });
        const int toggled = logIndex("host toggleToolBarButton architecture");
        const int opened = logIndex("host openJoineryBrowser architecture");
        EXPECT_GE(toggled, 0);
        EXPECT_GT(opened, toggled);
        EXPECT_LT(logIndex("flag scene3d_open_door_error=1"), toggled) << "armed before the opening";
        EXPECT_TRUE(armed("scene3d_open_door_error"));
        EXPECT_EQ(presented, finishes ? Lines{"scene3d_open_door_error"} : Lines{});
        EXPECT_EQ(lines.back() == kDoorWaitLine, finishes);
    }

    // The flag kept: the next re-show of the current step finds the error.
    trace([&] { tutorial->representCurrentTutorialStep(); });
    // The second round left the error armed and unseen, so asking for the current step again shows
    // it.
    EXPECT_EQ(presented, Lines{"scene3d_open_door_error"});
}

class EditorTutorialWelcomeAndSkip : public EditorTutorialOutcomes {};

TEST_F(EditorTutorialWelcomeAndSkip, TheWelcomeResetDisarmsItsSixStepsTheClosingOneLastAndNothingElse) {
    const Lines reset{"scene3d_go3d",
                      "scene3d_scale_sofa",
                      "scene3d_perfect_scale_sofa",
                      "scene3d_open_architecture_roof",
                      "scene3d_draw_room_floor_bravo",
                      "scene3d_end"};
    // Everything is armed first, so each flag the reset clears, or wrongly touches, shows below.
    flags().setAllTutorialStepsShown(true);
    defaults().setFlag(QStringLiteral("projects_menu_tutorial_project"), true);
    Lines written;
    // The editor reports these writes through its own callback, not through the tutorial's, which
    // feeds the call log.
    editorScreen->onTutorialFlagWritten = [&](const QString& key, bool armedNow) {
        EXPECT_FALSE(armedNow);
        written.push_back(key.toStdString());
    };
    editorScreen->resetWelcomeStepFlags();

    EXPECT_EQ(written, reset);
    // Goes through the whole table of steps, so a step disarmed beyond the six fails here even if
    // nothing reported it.
    for (const QString& key : tutorial::scene3dTutorialContents().keys()) {
        const bool isReset = std::find(reset.begin(), reset.end(), key.toStdString()) != reset.end();
        EXPECT_EQ(armed(key.toStdString()), !isReset) << key.toStdString();
    }
    EXPECT_TRUE(defaults().flag(QStringLiteral("projects_menu_tutorial_project")));
}

TEST_F(EditorTutorialWelcomeAndSkip, TheSkipQuestionSitsOnTheTopmostScreenOfTheKeyWindow) {
    editorWindow->makeKey();
    auto* sheet = new StandInScreen(QStringLiteral("Sheet"));
    editorScreen->present(sheet, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, true);
    // The sheet is topmost once its transition is over; the question must then sit on it and not
    // on the editor that is calling.
    advance(toolkit::Presenter::kTransitionDuration);
    ASSERT_EQ(editorWindow->presenter().topMost(), sheet);
    alerts().clear();

    editorScreen->presentTutorialSkipPopUpOnTopController();
    settle();
    ASSERT_EQ(alerts().alerts().size(), 1);
    toolkit::AlertController* alert = alerts().last()->alert.data();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert, shell::skipTutorialAlert());
    EXPECT_EQ(alert->presentingViewController(), sheet);
}

// With no key window there is no topmost screen to look up, so the call does nothing: no alert is
// recorded, and the editor is not used as a fallback.
TEST_F(EditorTutorialWelcomeAndSkip, WithoutAKeyWindowTheSkipQuestionIsNotAsked) {
    toolkit::setKeyWindow(nullptr);
    alerts().clear();
    editorScreen->presentTutorialSkipPopUpOnTopController();
    settle();
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(editorScreen->presentedViewController(), nullptr);
}

} // namespace
} // namespace editor::testing
