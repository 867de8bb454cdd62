// Where the core's outcomes lead the tutorial, handed to the router as the editor's
// delegate callbacks do: each step outcome, dimension validity and editor event with its
// lines, the flag it arms, the browser it reopens and the step it presents.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Tutorial/Tests/TutorialRouterFixture.h"

namespace tutorial_router_test {

using bindings::Validity;
using tutorial::TutorialRouter;
using tutorial_router_fixture::TutorialRouterFixture;

// Compared as a whole line: the router writes it first for every step outcome, also for those that
// lead nowhere and while the tutorial is off.
const std::string kStepFinishedLine =
    "----- ApplicationDelegate Tutorial BuildViewController - tutorialStepFinished() -----";
// The counterpart for an edited dimension, likewise written whether or not the tutorial runs.
const std::string kCotationLine =
    "----- ApplicationDelegate Tutorial BuildViewController - roomCotationEdited() validity -----";
// Written once the reopened browser has finished opening, just before the door's error is
// presented; an opening that does not finish leaves it out.
const std::string kDoorWaitLine =
    "La porte est invalide, j'attends que le browser réapparaisse pour afficher la vignette d'erreur";

// The browser an error route opens again, so that the user can pick another object; None demands
// that neither was opened.
enum class Reopen { None, Joinery, Objects };

// One routed outcome. `flag` is the error step the router arms (and presents); a success
// route presents `presented`, which the test arms first as its predecessor would.
struct Route {
    // What follows the first line, in order and complete; the presenters' own trace lines are
    // filtered out by routedLines.
    std::vector<std::string> lines;
    // Null on a success route and on one that only writes lines.
    const char* flag = nullptr;
    Reopen reopen = Reopen::None;
    // The same key as the flag on an error route; null when nothing may be shown.
    const char* presented = nullptr;
};

// Step and result are the bare numbers handed to tutorialStepFinished, and the result's meaning
// depends on the step: 4 is an invalid room after step 2 but a failed door after step 4.
struct StepCase {
    int step;
    int result;
    Route route;
};

const char* const kSmall = "scene3d_draw_room_too_small_error";
const char* const kBig = "scene3d_draw_room_too_big_error";
const char* const kInvalid = "scene3d_draw_room_invalid_error";
const char* const kRoofError = "scene3d_open_roof_error";

// A row with an empty route expects the step-finished line and nothing else. Some outcomes write
// lines without leading on, such as (3, 1), which reports the failure and presents nothing, or (9,
// 2), which writes only \"Velux\". For step 8, results 5 and 11 stand for those without a case of
// their own: they write \"default\" and still end in the roof error.
std::vector<StepCase> stepCases() {
    // Shared because several results lead to one card: 5 and 7 to too small, 6 and 8 to too big,
    // and 2, 4, 9 and 12 to invalid.
    const Route traceSmall{{"TraceRoom", "Room too small"}, kSmall, Reopen::None, kSmall};
    const Route traceBig{{"TraceRoom", "Room too big"}, kBig, Reopen::None, kBig};
    const Route traceInvalid{{"TraceRoom", "Invalid error"}, kInvalid, Reopen::None, kInvalid};
    return {
        {0, 0, {}},
        {10, 0, {}},
        {10, 4, {}},
        {1, 0, {{"Go2d", "Go2d success"}, nullptr, Reopen::None, "scene3d_draw_room"}},
        {1, 2, {{"Go2d", "Go2d failed"}}},
        {2, 0, {{"TraceRoom", "TraceRoom success"}, nullptr, Reopen::None, "scene3d_edit_room_dimensions"}},
        {2, 5, traceSmall},
        {2, 7, traceSmall},
        {2, 6, traceBig},
        {2, 8, traceBig},
        // An aborted trace made no room: the invalid-room card.
        {2, 2, traceInvalid},
        {2, 4, traceInvalid},
        {2, 9, traceInvalid},
        {2, 12, traceInvalid},
        {3, 0, {{"Go3d", "Go3d success"}, nullptr, Reopen::None, "scene3d_open_architecture_menu"}},
        {3, 1, {{"Go3d", "Go3d failed"}}},
        {4, 0, {{"Door", "Drop door success"}, nullptr, Reopen::None, "scene3d_perfect_door_drop"}},
        {4,
         4,
         {{"Door", "Drop door failed", kDoorWaitLine},
          "scene3d_open_door_error",
          Reopen::Joinery,
          "scene3d_open_door_error"}},
        {5, 0, {{"Drop sofa", "Drop sofa success"}, nullptr, Reopen::None, "scene3d_select_sofa"}},
        {5,
         1,
         {{"Drop sofa", "Drop sofa failed"},
          "scene3d_open_sofa_error",
          Reopen::Objects,
          "scene3d_open_sofa_error"}},
        {6, 0, {{"Select sofa", "Select sofa success"}, nullptr, Reopen::None, "scene3d_scale_sofa"}},
        {6,
         1,
         {{"Select sofa", "Ce n'est pas un canapé"},
          "scene3d_select_sofa_error",
          Reopen::None,
          "scene3d_select_sofa_error"}},
        {7, 0, {{"Trace room upstairs success"}, nullptr, Reopen::None, "scene3d_draw_room_floor_bravo"}},
        {7,
         5,
         {{"Trace room upstairs failed"},
          "scene3d_draw_room_floor_error",
          Reopen::None,
          "scene3d_draw_room_floor_error"}},
        {8, 0, {{"Roof", "Drop roof success"}, nullptr, Reopen::None, "scene3d_scale_roof"}},
        {8,
         1,
         {{"Roof", "otherAction: Je n'ai pas posé un toit?"},
          "scene3d_open_roof_wrong_object_error",
          Reopen::Joinery,
          "scene3d_open_roof_wrong_object_error"}},
        {8, 2, {{"Roof", "Aborted"}}},
        {8,
         3,
         {{"Roof", "roofNotOnSlab: Le toit a été posé sur l'herbe"},
          kRoofError,
          Reopen::Joinery,
          kRoofError}},
        {8,
         4,
         {{"Roof", "invalidUnknown: Drop roof error wrong place"}, kRoofError, Reopen::Joinery, kRoofError}},
        {8, 5, {{"Roof", "default"}, kRoofError, Reopen::Joinery, kRoofError}},
        {8, 11, {{"Roof", "default"}, kRoofError, Reopen::Joinery, kRoofError}},
        {9, 0, {{"Velux", "Drop velux success"}, nullptr, Reopen::None, "scene3d_floor_down"}},
        {9,
         1,
         {{"Velux", "otherAction: Je n'ai pas posé une fenêtre de toit"},
          "scene3d_drop_roof_window_wrong_object_error",
          Reopen::Joinery,
          "scene3d_drop_roof_window_wrong_object_error"}},
        {9,
         4,
         {{"Velux", "invalidUnknown: Drop velux error wrong place"},
          "scene3d_drop_roof_window_error",
          Reopen::Joinery,
          "scene3d_drop_roof_window_error"}},
        {9, 2, {{"Velux"}}},
    };
}

// Each test starts with the tutorial running, and those about its being off switch it themselves.
// expectRoute carries the common check: it prepares the state, runs one router call with its
// output captured, then compares the lines, the flags, the browser and the presented step with a
// Route.
class TutorialRouterTest : public TutorialRouterFixture {
protected:
    void SetUp() override {
        TutorialRouterFixture::SetUp();
        setRunning(true);
    }

    toolkit::CollectionView* browser() { return editor_->browserCollectionView(); }

    // Routes `run` with only the route's presented success step armed, the user's action
    // under way and the browser scrolled down; checks what `route` says, `firstLine` first.
    void expectRoute(const std::string& firstLine, const Route& route, const std::function<void()>& run,
                     bool endsUserAction = true) {
        // On an error route nothing is armed beforehand, so a flag found afterwards is the
        // router's own work. On a success route the step must be armed first, because the router
        // presents it but does not arm it.
        armOnly(route.presented && !route.flag ? std::vector<const char*>{route.presented}
                                               : std::vector<const char*>{});
        // Set to true so that a call which ends the action can be told from one which leaves it
        // alone.
        tutorial_->isTutoUserAction = true;
        // One fixture serves a whole table, so what an earlier row left behind is cleared here,
        // the log included; otherwise logIndex could find a former row's entry.
        manager_.targetCompletion = {};
        log_.clear();
        // The clock moves on inside the capture because a selected sofa presents its next step
        // only after this delay. Without it the row (6, 0) would find no presented key.
        const std::vector<std::string> lines = routedLines([&] {
            run();
            advance(TutorialRouter::kSofaSelectedDelay);
        });

        std::vector<std::string> expected{firstLine};
        expected.insert(expected.end(), route.lines.begin(), route.lines.end());
        // Whole lists are compared, so a surplus line or a changed order fails as well as a
        // missing one.
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(tutorial_->isTutoUserAction, !endsUserAction);
        // Two checks: the log shows that the flag was set during this call, and armed() that
        // presenting the error did not clear it.
        if (route.flag) {
            EXPECT_GE(logIndex(std::string("flag ") + route.flag + "=1"), 0);
            EXPECT_TRUE(armed(route.flag)) << "an error step stays armed until a later step";
        }
        // logIndex gives -1 for a line that is not there, so 0 or more means that the browser was
        // opened. Both are looked up for every route, which also catches the wrong one being
        // opened.
        const int joinery = logIndex("editor openJoineryBrowser architecture");
        const int objects = logIndex("editor openObjectsBrowser furnishings objects");
        EXPECT_EQ(joinery >= 0, route.reopen == Reopen::Joinery);
        EXPECT_EQ(objects >= 0, route.reopen == Reopen::Objects);
        if (route.reopen != Reopen::None) {
            // The joinery browser belongs to the tool named architecture, so its toggle and its
            // opening are logged under different names.
            const char* tool = route.reopen == Reopen::Joinery ? "architecture" : "objects";
            const int toggled = logIndex(std::string("editor toggleToolBarButton ") + tool);
            EXPECT_GE(toggled, 0);
            // Armed before the browser is reopened, so a cut opening leaves it to a re-show.
            EXPECT_LT(logIndex(std::string("flag ") + route.flag + "=1"), toggled);
            // The order asked for is flag, toggle, open: the tool button is toggled before its
            // browser is opened.
            EXPECT_LT(toggled, route.reopen == Reopen::Joinery ? joinery : objects);
        }
        const std::vector<std::string> presented =
            route.presented ? std::vector<std::string>{route.presented} : std::vector<std::string>{};
        // At most one key, presented once: a step shown twice would make the list longer and fail.
        EXPECT_EQ(presentedKeys_, presented);
        if (route.presented) {
            EXPECT_EQ(presentedKey(), QLatin1String(route.presented));
        }
    }
};

TEST_F(TutorialRouterTest, EachStepOutcomeWritesItsLinesArmsReopensAndPresentsAsRouted) {
    for (const StepCase& c : stepCases()) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", result " << c.result);
        // Scrolled down again for every row, as the call before brought it back to the top; even
        // outcomes that lead nowhere, such as (0, 0), must reset it.
        browser()->setContentOffset(QPointF(0, 100));
        expectRoute(kStepFinishedLine, c.route, [&] { router_->tutorialStepFinished(c.step, c.result); });
        EXPECT_EQ(browser()->contentOffset(), QPointF(0, 0)) << "the browser back at its top";
    }
}

TEST_F(TutorialRouterTest, AStepOutcomeEndsTheActionAndScrollsTheBrowserUpEvenWhenTheTutorialIsOff) {
    setRunning(false);
    // A step is armed on purpose: that nothing is presented then comes from the tutorial being off
    // and not from a lack of steps to show.
    armOnly({"scene3d_draw_room"});
    tutorial_->isTutoUserAction = true;
    browser()->setContentOffset(QPointF(0, 100));
    const std::vector<std::string> lines = routedLines([&] { router_->tutorialStepFinished(0, 0); });
    // Only the routing depends on the tutorial running. The line, the end of the user's action and
    // the scrolling come with every step outcome.
    EXPECT_EQ(lines, std::vector<std::string>{kStepFinishedLine});
    EXPECT_FALSE(tutorial_->isTutoUserAction);
    EXPECT_EQ(browser()->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(presentedKeys_.empty());
}

TEST_F(TutorialRouterTest, EachDimensionValidityIsRoutedWhileTheTutorialRuns) {
    // Errors of the dimension step, with keys of their own, apart from those for a traced room of
    // the wrong size.
    const char* const small = "scene3d_edit_room_dimensions_too_small_error";
    const char* const big = "scene3d_edit_room_dimensions_too_big_error";
    const char* const invalid = "scene3d_edit_room_dimensions_invalid_error";
    const Route tooSmall{{"Room too small"}, small, Reopen::None, small};
    const Route tooBig{{"Room too big"}, big, Reopen::None, big};
    const Route invalidRoute{{"Invalid error"}, invalid, Reopen::None, invalid};
    // The validity is kept as a plain number so that the table can hold 42, which has no route of
    // its own and must end as invalid, like 1, 6 and 7. Too small is 2 or 4, too big 3 or 5. An
    // edit without a move, 8, writes its line and ends the user's action but presents nothing.
    const struct {
        int validity;
        Route route;
    } cases[] = {
        {0, {{"Cotation valides"}, nullptr, Reopen::None, "scene3d_draw_room_bravo"}},
        {1, invalidRoute},
        {2, tooSmall},
        {3, tooBig},
        {4, tooSmall},
        {5, tooBig},
        {6, invalidRoute},
        {7, invalidRoute},
        {8, {{"No move"}}},
        {42, invalidRoute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "validity " << c.validity);
        expectRoute(kCotationLine, c.route,
                    [&] { router_->roomCotationEdited(static_cast<Validity>(c.validity)); });
    }

    // Outside the tutorial: the line only, and the user's action goes on.
    setRunning(false);
    // One value each that would succeed, fail or be unknown if the tutorial ran: all three must
    // come to the same nothing.
    for (int validity : {0, 2, 42}) {
        SCOPED_TRACE(testing::Message() << "off, validity " << validity);
        // The empty route expects just the first line, and the last argument that the user's
        // action is still under way, unlike a step outcome, which ends it even when the tutorial
        // is off.
        expectRoute(
            kCotationLine, Route{}, [&] { router_->roomCotationEdited(static_cast<Validity>(validity)); },
            false);
        // No error was armed either, so none can turn up when the tutorial is next started.
        EXPECT_TRUE(armedKeys().empty());
    }
}

TEST_F(TutorialRouterTest, EachEditorEventPresentsItsStepOnlyWhileTheTutorialRuns) {
    using Event = void (TutorialRouter::*)();
    // storeyUp stands twice because one event serves two places in the tutorial: which step it
    // presents depends on the one armed. The third column differs between events: going up or down
    // a storey and scaling the roof leave the user's action under way, the others end it.
    const struct {
        const char* name;
        Event event;
        bool endsUserAction;
        const char* presented;
    } cases[] = {
        {"objectScaled", &TutorialRouter::objectScaled, true, "scene3d_perfect_scale_sofa"},
        {"materialDroped", &TutorialRouter::materialDroped, true, "scene3d_good_choice"},
        {"storeyUp", &TutorialRouter::storeyUp, false, "scene3d_draw_room_floor"},
        {"storeyUp", &TutorialRouter::storeyUp, false, "scene3d_open_architecture_roof"},
        {"roofScaled", &TutorialRouter::roofScaled, false, "scene3d_drop_roof_bravo"},
        {"roofLowered", &TutorialRouter::roofLowered, true, "scene3d_open_roof_window"},
        {"roofLoweredFailed", &TutorialRouter::roofLoweredFailed, true, "scene3d_create_loft_error"},
        {"storeyDown", &TutorialRouter::storeyDown, false, "scene3d_loft_bravo"},
    };
    for (bool running : {true, false}) {
        setRunning(running);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " -> " << c.presented << ", running " << running);
            // The name in the table is also the method's name in the line, so it must be spelled
            // as the router writes it, \"materialDroped\" included.
            const std::string line =
                std::string("----- ApplicationDelegate Tutorial BuildViewController - ") + c.name +
                "() -----";
            Route route;
            route.presented = running ? c.presented : nullptr;
            // Off, the step is armed all the same and still not shown.
            if (!running) {
                // Done by hand because expectRoute arms only a step that it expects to see
                // presented, and here the step is armed but must stay hidden.
                armOnly({c.presented});
                tutorial_->isTutoUserAction = true;
                // A unique_ptr has no ->* operator, so the method pointer is applied to the raw
                // pointer.
                const std::vector<std::string> lines = routedLines([&] { (router_.get()->*c.event)(); });
                EXPECT_EQ(lines, std::vector<std::string>{line});
                EXPECT_TRUE(presentedKeys_.empty());
                // While the tutorial is off an event leaves the action alone, even one that ends
                // it while running.
                EXPECT_TRUE(tutorial_->isTutoUserAction);
                continue;
            }
            expectRoute(
                line, route, [&] { (router_.get()->*c.event)(); }, c.endsUserAction);
        }
    }
}

TEST_F(TutorialRouterTest, TheSofaSelectionEmptiesTheKeyAtOnceAndShowsTheScalingAfterADelay) {
    armOnly({"scene3d_scale_sofa"});
    // The key of the step just done is put in place, so that its being emptied can be seen.
    tutorial_->setTutorialKey(QStringLiteral("scene3d_select_sofa"));
    router_->tutorialStepFinished(6, 0);
    // Checked before the clock moves: the key is emptied within the call, and only the next step
    // waits.
    EXPECT_TRUE(tutorial_->tutorialKey().isEmpty());
    // Just short of the delay nothing is shown; the last hundredth of a second brings the step.
    advance(TutorialRouter::kSofaSelectedDelay - 0.01);
    EXPECT_EQ(presentedKey(), QString());
    advance(0.01);
    EXPECT_EQ(presentedKey(), QStringLiteral("scene3d_scale_sofa"));

    // A router gone before its delay presents nothing.
    armOnly({"scene3d_scale_sofa"});
    router_->tutorialStepFinished(6, 0);
    // Destroyed with the delay still pending: the waiting call must die with the router, or it
    // would run on an object that is gone. The fixture's TearDown resets the pointer again, which
    // does nothing on an empty one.
    router_.reset();
    manager_.targetCompletion = {};
    // Run for its side effect: routedLines empties presentedKeys_ and fills it again with what
    // appears while the clock moves.
    routedLines([&] { advance(1.0); });
    EXPECT_TRUE(presentedKeys_.empty());
}

TEST_F(TutorialRouterTest, AnErrorBehindABrowserThatDoesNotFinishOpeningWaitsArmedForTheNextReshow) {
    // One error for each step that reopens a browser. The results for the door and the sofa are
    // not those of the big table, so other failures are seen to end in the same error.
    const struct {
        int step;
        int result;
        const char* error;
    } cases[] = {
        {4, 1, "scene3d_open_door_error"},
        {5, 3, "scene3d_open_sofa_error"},
        {8, 3, "scene3d_open_roof_error"},
        {9, 4, "scene3d_drop_roof_window_error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Clears the error that the row before left armed, since an error stays armed after it is
        // shown.
        armOnly({});
        // The browser begins to open but never reports that it is done. The router presents the
        // error only on that report, so the step is armed and stays unseen.
        editor_->openingsFinish = false;
        const std::vector<std::string> lines =
            routedLines([&] { router_->tutorialStepFinished(c.step, c.result); });
        EXPECT_TRUE(presentedKeys_.empty());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kDoorWaitLine), 0);
        // The armed list is compared whole: the error and nothing beside it.
        EXPECT_EQ(armedKeys(), std::vector<std::string>{c.error});

        // The tutorial stopped meanwhile: a finished opening shows nothing either.
        editor_->openingsFinish = true;
        // The opening now finishes, but with the tutorial off; the same outcome must still present
        // nothing.
        setRunning(false);
        routedLines([&] { router_->tutorialStepFinished(c.step, c.result); });
        EXPECT_TRUE(presentedKeys_.empty());
        setRunning(true);

        // Running again, a re-show finds the armed error and presents it, so an interrupted
        // opening does not lose the step.
        routedLines([&] { tutorial_->representCurrentTutorialStep(); });
        EXPECT_EQ(presentedKeys_, std::vector<std::string>{c.error});
    }
}

} // namespace tutorial_router_test
