// The editor screen over the bridge's recording doubles, on Qt's offscreen platform: frames
// on demand and their merging, the frame's calls, touches, wheel and keys, the render
// size, and what appearing and leaving do.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/RecordingContextualMenu.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/Editor/Testing/EditorTestApp.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContentTable.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"

namespace {

using editor::BuildViewController;
using editor::testing::StandInScreen;
using Lines = std::vector<std::string>;

// Handed to raise() and raiseDuringUpdate(), which call it with a delegate, so a test asks for a
// frame the way the core does and not by calling the screen directly.
void requestRepaint(bindings::ApplicationDelegate& delegate) {
    delegate.repaintRequested();
}

// The lines of `lines` that begin with one of `prefixes`, in order.
Lines only(const Lines& lines, std::initializer_list<const char*> prefixes) {
    // A prefix counts only at position 0, so "update" does not match a line that merely contains
    // the word. The kept lines stay in log order, which lets the tests compare sequences as well
    // as contents.
    Lines kept;
    for (const std::string& line : lines)
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                // Stops at the first match, so a line that begins with two of the prefixes is kept
                // once and the counts in the tests hold.
                break;
            }
    return kept;
}

// Base of all the suites here. Several suites are plain aliases of it, which gives their tests a
// suite name of their own in the results while the set-up stays the same.
class EditorScreen : public editor::testing::EditorTestApp {
protected:
    // The base set-up runs before recordingApp() is asked for. A null application is a fatal
    // failure, and GoogleTest then skips the test body, so tests use `app` without checking it.
    void SetUp() override {
        EditorTestApp::SetUp();
        app = recordingApp();
        ASSERT_NE(app, nullptr);
    }

    // The editor presented, the log emptied.
    BuildViewController& open(QSize size = QSize(390, 844)) {
        BuildViewController* screen = openEditor(size);
        EXPECT_NE(screen, nullptr);
        editorScreen = screen;
        // Emptied after presenting, so the first frame and the size sent while the editor appeared
        // are not counted. A test that needs those lines calls openEditor() itself.
        callLog.clear();
        return *screen;
    }

    // The frames drawn since the log was last emptied.
    int framesInLog() const {
        // Counts lines equal to "onFrameSwapped", one for each frame drawn. Reading leaves the log
        // as it is, so successive counts in a test add up: 1 after the first frame, 2 after the
        // second.
        const Lines& lines = callLog.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::string("onFrameSwapped")));
    }

    bindings::testing::RecordingApplication* app = nullptr;
    BuildViewController* editorScreen = nullptr;
};

// --- Frames on demand -------------------------------------------------------------------

using EditorFrames = EditorScreen;

// The delay runs from the first request of a burst and later requests do not restart it. The
// checks place the frame after 15 ms and no later than 16 ms; a timer restarted by the last
// request, at 4.5 ms, would still be waiting then.
TEST_F(EditorFrames, ABurstOfRequestsGivesOneFrameAndARequestInsideItsUpdateOneMore) {
    BuildViewController& screen = open();
    for (int i = 0; i < 10; ++i) {
        // Ten requests 0.5 ms apart, at 0, 0.5 and so on up to 4.5 ms. The clock stands at 5 ms
        // when the loop ends.
        app->raise(requestRepaint);
        advance(0.0005);
    }
    EXPECT_TRUE(screen.isRepaintPending());
    advance(0.010); // 15 ms after the first request
    EXPECT_EQ(framesInLog(), 0);

    // The frame's update asks for another frame, as an animation does.
    app->raiseDuringUpdate(requestRepaint);
    // Reaches 16 ms after the first request: the ten requests together give one frame, and that
    // frame's update raises the request armed just above.
    advance(0.001);
    EXPECT_EQ(framesInLog(), 1);
    EXPECT_TRUE(screen.isRepaintPending()) << "a request inside the frame arms the next one";

    // The second frame waits a whole delay of its own, counted from the first one: nothing at 15
    // ms, drawn at 16 ms. Its update raises no further request, so the chain ends there.
    advance(0.015);
    EXPECT_EQ(framesInLog(), 1);
    advance(0.001);
    EXPECT_EQ(framesInLog(), 2);
    EXPECT_FALSE(screen.isRepaintPending());

    // A full second is more than sixty delays, so a screen that redrew on a free-running timer
    // would be caught here.
    advance(1.0);
    EXPECT_EQ(framesInLog(), 2) << "no frame while the core asks for none";
    app->raise(requestRepaint);
    EXPECT_TRUE(screen.isRepaintPending()) << "the next request arms a new timer";
}

// Pins the order of the calls within one frame. The list is compared whole, so an additional call
// to the core in an ordinary frame fails the test as well.
TEST_F(EditorFrames, AFrameUpdatesThenDrawsThePixelRectangleThenCountsTheFrame) {
    setScale(3);
    BuildViewController& screen = open(QSize(390, 844));
    // Touches come in window pixels: the render view covers the window from its origin.
    ASSERT_EQ(screen.glkView()->mapTo(screen.window(), QPoint(0, 0)), QPoint(0, 0));
    // With the same origin and size as the window, the expected rectangle follows from the window
    // alone: 390 x 3 = 1170 and 844 x 3 = 2532 pixels.
    ASSERT_EQ(screen.glkView()->size(), screen.window()->size());

    app->raise(requestRepaint);
    // Uses the screen's own constant, so this test does not depend on the length of the delay; the
    // burst test is the one that pins it in milliseconds.
    advance(BuildViewController::kRepaintDelay);
    EXPECT_EQ(calls(), (Lines{"update 100", "setRect 0 0 1170 2532", "render 0 0 1170 2532",
                              "blit 0 0 1170 2532", "onFrameSwapped"}));
}

// --- Touches, wheel and keys -------------------------------------------------------------

using EditorTouches = EditorScreen;

// The mouse stands in for one finger: a press begins it, a release ends it, and an update follows
// each.
TEST_F(EditorTouches, AMouseFingerIsSentInWindowPixelsTruncated) {
    setScale(3);
    BuildViewController& screen = open();
    QWidget* view = screen.glkView();
    // Fractions chosen to tell truncation from rounding at scale 3: 100.5 gives 301.5 and 200.2
    // gives about 600.6, so the core must get 301 and 600, where rounding would give 302 and 601.
    const QPointF at(100.5, 200.2);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    // The held buttons are given as none because Qt leaves the button that caused a release out of
    // that state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);

    const Lines touches = only(calls(), {"dispatchTouch", "update"});
    ASSERT_EQ(touches.size(), 4u);
    // "dispatchTouchBegan <id> <count> <x> <y>"
    int id = -1, count = 0, x = 0, y = 0;
    // The id is chosen by the code under test, so it is read back from the log and not expected as
    // a fixed number. All four fields must parse before they are compared.
    ASSERT_EQ(std::sscanf(touches[0].c_str(), "dispatchTouchBegan %d %d %d %d", &id, &count, &x, &y), 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 301);
    EXPECT_EQ(y, 600);
    // The id has to lie from 0 up to, but not including, 2 to the power 28.
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 1 << 28);
    EXPECT_EQ(touches[1], "update 100");
    EXPECT_EQ(touches[2], "dispatchTouchEnded " + std::to_string(id) + " 1 301 600")
        << "the same finger from began to ended";
    EXPECT_EQ(touches[3], "update 100");
}

// Follows two fingers through a move of both, a move of one and a cancel. Each QTest::touchEvent
// statement sends its points as one event when the temporary it returns is destroyed, so one
// statement is one batch.
TEST_F(EditorTouches, EachChangedFingerIsOneCallWithTheBatchSizeThenOneUpdate) {
    BuildViewController& screen = open();
    QWidget* top = screen.window();
    QPointingDevice* device = toolkit::testing::touchDevice();
    // In the middle of the window, clear of the bars and panels (which keep their touches).
    QTest::touchEvent(top, device).press(0, QPoint(100, 400), top).press(1, QPoint(200, 400), top);
    // Discards what the two presses logged, so the next reading holds the moves alone.
    calls();

    QTest::touchEvent(top, device).move(0, QPoint(110, 400), top).move(1, QPoint(210, 400), top);
    Lines moved = only(calls(), {"dispatchTouch", "update"});
    // Two fingers changed in one event: two calls, each carrying the batch size 2, then a single
    // update for the pair.
    ASSERT_EQ(moved.size(), 3u);
    int first = -1, second = -1, count = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(moved[0].c_str(), "dispatchTouchMoved %d %d %d %d", &first, &count, &x, &y), 4);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(std::sscanf(moved[1].c_str(), "dispatchTouchMoved %d %d %d %d", &second, &count, &x, &y), 4);
    EXPECT_EQ(count, 2);
    // Two fingers that are down together must have different ids, or the core could not tell their
    // moves apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(moved[2], "update 100");

    // One finger of the two moves.
    QTest::touchEvent(top, device).move(0, QPoint(120, 400), top).stationary(1);
    // The stationary finger is neither reported nor counted, so the batch size drops to 1 although
    // two fingers are still down. The moving one keeps the id it had in the previous batch.
    moved = only(calls(), {"dispatchTouch", "update"});
    EXPECT_EQ(moved, (Lines{"dispatchTouchMoved " + std::to_string(first) + " 1 120 400", "update 100"}));

    // The system takes the touches away: the core hears that they ended.
    QTouchEvent cancel(QEvent::TouchCancel, device);
    // This cancel event carries no points, so the two ends must come from fingers remembered from
    // the earlier events.
    QCoreApplication::sendEvent(screen.glkView(), &cancel);
    const Lines ended = only(calls(), {"dispatchTouch", "update"});
    ASSERT_EQ(ended.size(), 3u);
    // The order in which the two fingers end is left open; what counts is one end for each of them
    // and the update after both.
    EXPECT_EQ(only(ended, {"dispatchTouchEnded"}).size(), 2u);
    EXPECT_EQ(ended.back(), "update 100");
}

TEST_F(EditorTouches, TheWheelAndTheFocusedViewsKeysReachTheCoreWithAnUpdate) {
    BuildViewController& screen = open();
    toolkit::testing::wheel(screen.glkView(), 1, QPoint(50, 60));
    // One wheel step arrives as 120, Qt's angle unit for a notch, with the position in pixels. The
    // scale is 1 here, so 50 and 60 come through unchanged.
    EXPECT_EQ(only(calls(), {"dispatch", "update"}), (Lines{"dispatchWheel 120 50 60", "update 100"}));

    screen.glkView()->setFocus();
    QTest::keyPress(screen.glkView(), Qt::Key_3, Qt::ControlModifier);
    QTest::keyRelease(screen.glkView(), Qt::Key_3, Qt::ControlModifier);
    // The Control key itself comes and goes around the digit; each key is followed by an update.
    const std::string digit = std::to_string(Qt::Key_3);
    const std::string control = std::to_string(Qt::Key_Control);
    // The last number of each key line is 1 from Control's press through the digit's release, and
    // 0 once Control itself is released. The list also fixes that an update follows every single
    // key event and not just the pair.
    EXPECT_EQ(only(calls(), {"dispatch", "update"}),
              (Lines{"dispatchKeyPressed " + control + " 0 1", "update 100",
                     "dispatchKeyPressed " + digit + " 20 1", "update 100",
                     "dispatchKeyReleased " + digit + " 20 1", "update 100",
                     "dispatchKeyReleased " + control + " 0 0", "update 100"}));
}

// --- Render size ------------------------------------------------------------------------

using EditorRenderSize = EditorScreen;

// The size is multiplied by the scale before it loses its fraction: 800.7 x 2 = 1601.4 gives 1601,
// where cutting to 800 first would give 1600. The height goes from 600.2 to 1200.4 to 1200.
TEST_F(EditorRenderSize, ATransitionGivesTheCoreThePixelSizeBeforeAndRedrawsAfter) {
    setScale(2);
    BuildViewController& screen = open(QSize(390, 844));
    int displays = 0;
    QObject::connect(&screen, &BuildViewController::displayRequested, &screen, [&] { ++displays; });

    screen.transitionToSize(QSizeF(800.7, 600.2));
    EXPECT_EQ(only(calls(), {"setRenderWindowSize"}), Lines{"setRenderWindowSize 1601 1200"});
    EXPECT_EQ(displays, 1) << "marked for display with the new size";
    // Runs the transition to its end, which is what brings the second display request; one request
    // is already counted before this.
    settle();
    EXPECT_EQ(displays, 2) << "and again once the transition is over";
}

TEST_F(EditorRenderSize, TheCoreHasTheViewsPixelSizeFromTheFirstFrameAndAfterEveryResize) {
    setScale(2);
    // Presented with openEditor() and not open(), because the lines logged while appearing are the
    // ones under test and open() would empty them.
    BuildViewController* screen = openEditor(QSize(390, 844));
    ASSERT_NE(screen, nullptr);
    const Lines sizes = only(calls(), {"setRenderWindowSize", "onFrameSwapped"});
    ASSERT_FALSE(sizes.empty());
    // Both kinds of line are kept in order, so a frame drawn before the size was sent would stand
    // at the front and fail this. At scale 2, 390 x 844 becomes 780 x 1688.
    EXPECT_EQ(sizes.front(), "setRenderWindowSize 780 1688") << "before the first frame";

    // The window resized with the editor presented in it: no transition reaches the editor.
    screen->window()->resize(500, 400);
    settle();
    // Exactly one line for the resize, 500 x 2 by 400 x 2, even after everything has settled.
    EXPECT_EQ(only(calls(), {"setRenderWindowSize"}), Lines{"setRenderWindowSize 1000 800"});
    // A transition to the size the core was just given sends nothing, so equal sizes are filtered
    // whichever way they arrive.
    screen->transitionToSize(QSizeF(500, 400));
    EXPECT_TRUE(only(calls(), {"setRenderWindowSize"}).empty()) << "the core has that size already";
}

// --- Appearing and leaving --------------------------------------------------------------

// Records what the tutorial is asked, with whether the editor was already the current one.
struct RecordingHooks : editor::EditorTutorialHooks {
    // Kept in call order and compared whole by the tests, so a hook called twice or out of turn
    // shows up.
    std::vector<std::string> calls;
    void startTutorialIfNeeded(BuildViewController& editor) override {
        // The check is made at the moment of the call, since by the time a test looks the editor
        // has become current and the order could no longer be seen.
        const bool current = shell::AppGlobals::shared().currentBuildViewController == &editor;
        calls.push_back(current ? "startTutorialIfNeeded (current)" : "startTutorialIfNeeded");
    }
    void resetSkipButtonTouched() override { calls.emplace_back("resetSkipButtonTouched"); }
    void editorDisappeared() override { calls.emplace_back("editorDisappeared"); }
};

// Adds recording tutorial hooks to the editor fixture. They are installed during set-up, before a
// test creates its screen, so the calls made while the editor appears are recorded too.
class EditorLifeCycle : public EditorScreen {
protected:
    void SetUp() override {
        EditorScreen::SetUp();
        editor::EditorTutorialHooks::install(&hooks);
    }
    // Looks up every key of the 3D scene's tutorial contents in the defaults and answers true at
    // the first armed one; false therefore means that none is left.
    bool anyStepArmed() {
        tutorial::TutorialFlags flags(defaults());
        for (const QString& key : tutorial::scene3dTutorialContents().keys())
            if (flags.isArmed(key)) return true;
        return false;
    }
    RecordingHooks hooks;
};

TEST_F(EditorLifeCycle, ANewScreenStartsFromItsInitialStateWithTheCoresPlanScale) {
    // Set before the screen is constructed, because the constructor alone has run when the state
    // is checked: the view is not loaded and nothing is presented.
    app->answers.pixelsPerUnit = 37.5f;
    auto* screen = new BuildViewController;
    const editor::BuildState& state = screen->state;
    EXPECT_EQ(state.lastPixelsPerUnitUsed, 37.5f);
    EXPECT_EQ(state.margin, 8);
    EXPECT_EQ(state.contextualMenuPanStartingWidthConstant, 300);
    EXPECT_EQ(state.objIndex, -1);
    EXPECT_EQ(state.textureIndex, -1);
    EXPECT_EQ(state.dragIndexPath, -1);
    EXPECT_EQ(state.copyIndexPath, -1);
    EXPECT_EQ(state.draggedLastPosition, QPoint(-1, -1));
    EXPECT_EQ(state.cat, editorpanels::Category::notSelected);
    EXPECT_EQ(state.browserCellIdentifier, QStringLiteral("BrowserCell"));
    EXPECT_FALSE(state.catIndex.has_value());
    EXPECT_FALSE(screen->isRepaintPending());
    EXPECT_FALSE(screen->isDrawingFrames());
    // The screen was not handed to a presenter, so the test still owns it and deletes it.
    delete screen;
}

TEST_F(EditorLifeCycle, AppearingMakesTheScreenTheCoresDelegateAndDrawsAFirstFrame) {
    // The flag and state 1 are what appearing has to change: afterwards the state is 2 and the
    // flag is off.
    defaults().setFlag(QStringLiteral("projects_menu_tutorial_project"), true);
    tutorial::TutorialFlags::setProjectsMenuTutorialState(1);
    BuildViewController* screen = openEditor();
    ASSERT_NE(screen, nullptr);

    // Appearing registers the screen with three sources of events: the application, its contextual
    // menu and the project manager.
    EXPECT_EQ(app->delegate(), screen);
    EXPECT_EQ(app->contextualMenu.delegate(), screen);
    EXPECT_EQ(recordingProjectManager()->delegate(), screen);
    EXPECT_TRUE(screen->isDrawingFrames());
    EXPECT_GE(framesInLog(), 1) << "a first frame";
    EXPECT_EQ(shell::AppGlobals::shared().currentBuildViewController, screen);
    // Shown as the projects menu shows it: full screen, in a navigation controller without a bar.
    EXPECT_EQ(screen->window()->size(), screen->size());

    EXPECT_EQ(tutorial::TutorialFlags::projectsMenuTutorialState(), 2);
    EXPECT_FALSE(defaults().flag(QStringLiteral("projects_menu_tutorial_project")));
    // The entry lacks "(current)" although the screen is the current one by now, which proves that
    // it was made current after the tutorial was started.
    EXPECT_EQ(hooks.calls, (Lines{"resetSkipButtonTouched", "startTutorialIfNeeded"}))
        << "the tutorial starts before the editor becomes the current one";
}

TEST_F(EditorLifeCycle, AFullScreenScreenOverTheEditorSavesClearsTheStepsAndStopsTheFrames) {
    BuildViewController& screen = open();
    tutorial::TutorialFlags(defaults()).setAllTutorialStepsShown(true);
    // Set by hand so that the check below sees leaving reset it, and does not pass on a value that
    // was false all along.
    shell::AppGlobals::shared().shouldShowTutorialProject = true;
    // Drops the two calls made while the editor appeared, leaving the list to what leaving adds.
    hooks.calls.clear();

    screen.present(new StandInScreen(QStringLiteral("Export")), toolkit::PresentationStyle::FullScreen,
                   toolkit::Transition::None, false);
    settle();
    // The saving order is part of the check: the project, then its thumbnail, then the cloud copy.
    // Reading the log here also empties it for the frame count below.
    EXPECT_EQ(only(calls(), {"save"}), (Lines{"saveCurrentProject", "saveCurrentProjectThumbnail false",
                                              "saveCurrentProjectToCloud"}));
    EXPECT_FALSE(anyStepArmed());
    EXPECT_EQ(shell::AppGlobals::shared().currentBuildViewController, nullptr);
    EXPECT_FALSE(shell::AppGlobals::shared().shouldShowTutorialProject);
    EXPECT_EQ(hooks.calls, Lines{"editorDisappeared"});
    EXPECT_FALSE(screen.isDrawingFrames());

    app->raise(requestRepaint);
    // A tenth of a second is about six repaint delays, ample for a frame if the request had still
    // armed one.
    advance(0.1);
    EXPECT_EQ(framesInLog(), 0) << "no frame once the editor left";
    // It stays the core's delegate until the next editor sets itself.
    EXPECT_EQ(app->delegate(), &screen);
}

// The counterpart of the full screen case: under a sheet the editor counts as still shown, so
// nothing is saved, it remains the current one and frames go on.
TEST_F(EditorLifeCycle, ASheetOverTheEditorLeavesItOnScreen) {
    BuildViewController& screen = open();
    screen.present(new StandInScreen(QStringLiteral("Credits")), toolkit::PresentationStyle::Sheet,
                   toolkit::Transition::None, false);
    settle();
    EXPECT_TRUE(only(calls(), {"save"}).empty());
    EXPECT_EQ(shell::AppGlobals::shared().currentBuildViewController, &screen);
    EXPECT_TRUE(screen.isDrawingFrames());
}

// The same URL is pending in both rows and just the flag differs. With the flag set, the URL is
// emptied; without it, the URL is kept. The flag ends up false either way.
TEST_F(EditorLifeCycle, APendingFileIsForgottenOnlyWhenItWasOpened) {
    struct Case {
        bool flag;
        bool forgotten;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.flag);
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.pendingOpenedFileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/House.vmra"));
        globals.hasPendingOpenedFile = c.flag;
        auto* screen = new BuildViewController;
        // Loading the view is enough to handle the pending file; the screen is not presented in
        // this test.
        screen->loadViewIfNeeded();
        EXPECT_EQ(globals.pendingOpenedFileURL.isEmpty(), c.forgotten);
        EXPECT_FALSE(globals.hasPendingOpenedFile);
        delete screen;
    }
}

TEST_F(EditorLifeCycle, AnEditorGoneNoLongerReceivesTheCoresEvents) {
    BuildViewController* screen = openEditor();
    ASSERT_NE(screen, nullptr);
    // Dismissed through the projects menu, so the editor goes away for good. Unlike an editor
    // covered by a full screen one, which stays the delegate, it must leave all three delegate
    // slots null.
    projectsMenu()->dismiss(false);
    settle();
    advance(0.1);
    EXPECT_EQ(app->delegate(), nullptr);
    EXPECT_EQ(app->contextualMenu.delegate(), nullptr);
    EXPECT_EQ(recordingProjectManager()->delegate(), nullptr);
    app->raise(requestRepaint); // dropped, nothing to crash on
}

// --- The test kit ------------------------------------------------------------------------

using EditorTestKit = EditorScreen;

// Other tests count on both moving together: repaint delays run on the scheduler. A timer set for
// 1 s must not fire at 0.999 s and must fire at 1 s.
TEST_F(EditorTestKit, AdvanceMovesTheSchedulersTimersAndTheClockTogether) {
    bool fired = false;
    QObject owner;
    environment().scheduler().after(&owner, 1.0, [&] { fired = true; });
    const auto before = environment().clock().now();
    advance(0.999);
    EXPECT_FALSE(fired);
    advance(0.001);
    EXPECT_TRUE(fired);
    // Exact equality: the steps of 0.999 s and 0.001 s must add up to one second on the clock with
    // no rounding left over.
    EXPECT_EQ(environment().clock().now() - before, std::chrono::seconds(1));
}

} // namespace
