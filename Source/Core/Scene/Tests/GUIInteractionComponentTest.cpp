// The interaction component's routing with a recording tool manager, camera and host: taps,
// pans, pinches, double taps, rotation and the pointer buttons; the recognizer's once-per-
// frame update; the key shortcuts as a table; the camera registration.
#include "Core/Scene/GUIInteractionComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Scene/Tests/GUIInteractionTestSupport.h"
#include "Core/SettingsSource.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"

namespace {

using velmora_test::Lines;
using Component = core::GUIInteractionComponent;

// Makes itself the current settings for its lifetime and clears that again when it goes, so
// nothing is left pointing at an object on a test's stack. The table's Alt+Return rows depend on
// `fullScreen`.
class FullScreenSetting : public core::SettingsSource {
public:
    FullScreenSetting() { setInstance(this); }
    ~FullScreenSetting() override { setInstance(nullptr); }
    bool isWindowFullscreen() override { return fullScreen; }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return std::string(); }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    bool fullScreen = false;
};

class GUIInteractionComponent : public ::testing::Test {
protected:
    // English texts are loaded because a test compares whole messages such as "Room drawing on".
    // Tool 4 is requested before the component exists, so events go to `tracer()` unless a test
    // switches tools.
    GUIInteractionComponent() {
        localization.load(VELMORA_DATA_DIR, "en");
        tools.manager.requestTool(kTracer);
        component = std::make_unique<Component>(tools.context, &screen);
    }

    static constexpr int kTracer = 4;

    velmora_test::RecordingTool& tracer() { return tools.tool(kTracer); }
    // Hands out the same gesture object again and again, so a reference from an earlier call sees
    // the new position. The start position and touch count are not touched.
    engine3D::GUIGestureEvent& gestureAt(int x, int y) {
        gesture.position = {x, y};
        return gesture;
    }
    // The log, then emptied.
    Lines take() {
        Lines lines = log;
        log.clear();
        return lines;
    }

    // The order of these members matters. The log comes first because the host, camera and tools
    // keep references to it, and the host stands before the tools, whose context looks up the
    // current one. The component is last and so destroyed first, while the camera it must leave is
    // still alive.
    Lines log;
    velmora_test::RecordingHost host{log};
    velmora_test::RecordingCamera camera{log};
    velmora_test::RecordingTools tools{log};
    core::Localization localization;
    velmora_test::TabletScreen screen;
    engine3D::GUIGestureEvent gesture;
    std::unique_ptr<Component> component;
};

// The tool is asked first. When it refuses the tap, the browser is switched to 0 before the host
// is told; when it uses the tap, browser 2 stays open and the host is told all the same. Either
// way one frame is requested.
TEST_F(GUIInteractionComponent, ATapNoToolUsesClosesTheBrowserBeforeItIsReported) {
    struct Case {
        const char* name;
        bool toolUsesIt;
        Lines expected;
        int browserAfter;
    };
    const std::vector<Case> cases = {
        {"unused", false, {"tool 4 tapped (10,20)", "host browser 0", "host notifyTapped"}, 0},
        {"used", true, {"tool 4 tapped (10,20)", "host notifyTapped"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An open browser is needed to see the closing, as 2 becoming 0; the tracer is requested
        // after it so that the tap reaches tool 4.
        tools.manager.requestBrowser(2);
        tools.manager.requestTool(kTracer);
        tracer().uses = c.toolUsesIt ? std::set<std::string>{"tapped"} : std::set<std::string>{};
        take();
        const int repaints = host.repaintRequests;
        component->tapped(&gestureAt(10, 20));
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(tools.manager.currentBrowserIndex(), c.browserAfter);
        EXPECT_EQ(host.repaintRequests, repaints + 1);
        tools.manager.requestBrowser(0);
    }
}

TEST_F(GUIInteractionComponent, APanKeepsOfferingItsToolWhatTheCameraGetsOnlyWhenRefused) {
    take();
    component->panBegan(&gestureAt(1, 1));
    EXPECT_EQ(component->panTool, &tracer());
    // The tool changes during the pan: the pan stays with the tool it began on.
    tools.manager.requestTool(5);
    // The answer counts per event, not for the whole pan: the accepted update at (2,2) stops at
    // the tool, and the refused one at (3,3) goes on to the camera.
    tracer().uses = {"panUpdated"};
    component->panUpdated(&gestureAt(2, 2));
    tracer().uses = {};
    component->panUpdated(&gestureAt(3, 3));
    component->panEnded(&gestureAt(4, 4));
    // The start position is formatted from the gesture itself because `gestureAt` never sets it.
    // Tool 5 has no line here although it became current after the first event.
    EXPECT_EQ(take(),
              (Lines{"tool 4 panBegan (1,1) start " + velmora_test::at(gesture.startPosition) + " touches 0",
                     "camera panBegan (1,1)", "tool 4 panUpdated (2,2)", "tool 4 panUpdated (3,3)",
                     "camera panUpdated (3,3)", "tool 4 panEnded (4,4)", "camera panEnded (4,4)"}));
    EXPECT_EQ(component->panTool, nullptr);

    // A pan the tool takes at its end leaves the camera out.
    tracer().uses = {"panBegan", "panUpdated", "panEnded"};
    // Tool 5 is still current from the first half; without this request the new pan would begin on
    // it and the tracer's answers would play no part.
    tools.manager.requestTool(kTracer);
    take();
    component->panBegan(&gestureAt(5, 5));
    component->panEnded(&gestureAt(6, 6));
    for (const std::string& line : take()) EXPECT_EQ(line.rfind("camera", 0), std::string::npos) << line;
}

// The tracer would accept taps, pans and rotations, yet the expected list has no tool line: these
// events go to the camera without being offered to the tool first.
TEST_F(GUIInteractionComponent, PinchesDoubleTapsAndTheWheelAlwaysReachTheCamera) {
    tracer().uses = {"tapped", "panBegan", "panUpdated", "panEnded", "gestureRotate"};
    take();
    const int repaints = host.repaintRequests;
    component->pinchBegan(&gestureAt(0, 0));
    component->pinchUpdated(&gesture);
    component->pinchEnded(&gesture);
    component->doubleTapped(&gesture);
    engine3D::GUIDeviceEvent wheel(engine3D::eEventDeviceZoom, 3);
    component->handleEvent(&wheel);
    EXPECT_EQ(take(), (Lines{"camera pinchBegan", "camera pinchUpdated", "camera pinchEnded",
                             "camera doubleTapped", "camera wheel"}));
    EXPECT_EQ(host.repaintRequests, repaints + 5);
}

// With nothing selected the rotation goes to the camera even though the tracer would accept it.
// The end event leaves no line at all, neither from the tool nor from the camera.
TEST_F(GUIInteractionComponent, ARotationWithoutSelectionTurnsTheCamera) {
    tracer().uses = {"gestureRotate", "gestureRotateEnded"};
    take();
    engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, 15);
    engine3D::GUIDeviceEvent ended(engine3D::eEventDeviceRotateEnded, 0);
    component->handleEvent(&rotate);
    component->handleEvent(&ended);
    EXPECT_EQ(take(), Lines{"camera gestureRotate"});
}

TEST_F(GUIInteractionComponent, ASecondPointerButtonWaitsForTheFirstToBeReleased) {
    // `button` is the button that changed and `held` the mask of those down after the event: 1 for
    // the first, 2 for the second, 3 for both. A move changes no button and passes 0.
    auto pointer = [](std::uint32_t kind, std::uint32_t button, std::uint32_t held) {
        auto event = std::make_unique<engine3D::GUIPointerEvent>(0, kind, math::Vector2<int>{50, 50}, held);
        event->button = button;
        return event;
    };
    // Empties the whole log but returns just the tracer's pointer lines, so pan or camera lines
    // from the same events do not disturb the comparison.
    auto pointerLines = [&] {
        Lines lines;
        for (const std::string& line : take())
            if (line.rfind("tool 4 pointer", 0) == 0) lines.push_back(line);
        return lines;
    };
    take();
    auto first = pointer(engine3D::eEventPointerPressed, 1, 1);
    component->handleEvent(first.get());
    auto second = pointer(engine3D::eEventPointerPressed, 2, 3);
    component->handleEvent(second.get());
    EXPECT_EQ(component->activePointerButton, 1u);
    // Mask 2 lacks the active button 1, so the tool hears nothing of this move. The next one has
    // mask 3, which contains button 1, and gives the single pointerDragged.
    auto dragSecondOnly = pointer(engine3D::eEventPointerMoved, 0, 2);
    component->handleEvent(dragSecondOnly.get());
    auto dragBoth = pointer(engine3D::eEventPointerMoved, 0, 3);
    component->handleEvent(dragBoth.get());
    EXPECT_EQ(pointerLines(), (Lines{"tool 4 pointerPressed", "tool 4 pointerDragged"}));

    // Letting go of button 2 leaves mask 1: the active button is still down, so the tool sees one
    // more drag instead of a release.
    auto releaseSecond = pointer(engine3D::eEventPointerReleased, 2, 1);
    component->handleEvent(releaseSecond.get());
    EXPECT_EQ(pointerLines(), Lines{"tool 4 pointerDragged"})
        << "the release of the other button is not the tool's";
    auto releaseFirst = pointer(engine3D::eEventPointerReleased, 1, 0);
    component->handleEvent(releaseFirst.get());
    EXPECT_EQ(pointerLines(), Lines{"tool 4 pointerReleased"});
    EXPECT_EQ(component->activePointerButton, 0u);

    auto again = pointer(engine3D::eEventPointerPressed, 2, 2);
    component->handleEvent(again.get());
    const int repaints = host.repaintRequests;
    // An empty mask makes this a hover, even though no release of button 2 was sent before it.
    auto hover = pointer(engine3D::eEventPointerMoved, 0, 0);
    component->handleEvent(hover.get());
    EXPECT_EQ(pointerLines(), (Lines{"tool 4 pointerPressed", "tool 4 pointerMoved"}));
    EXPECT_EQ(host.repaintRequests, repaints) << "a hover asks for no frame";
}

// Updates are told apart by the host's frame count, not by the time passed in: two calls at count
// 2 begin one pan and send no further update.
TEST_F(GUIInteractionComponent, TheRecognizerRunsOncePerDrawnFrame) {
    engine3D::GUITouchEvent down(engine3D::eEventTouchBegan, 0, 1, {100, 100});
    component->touchBegan(&down);
    host.frameCount = 1;
    component->update(0.016f);
    // The finger moves 40 px, past the screen's 16 px movement threshold, so the next frame begins
    // a pan. Its start is where the finger was found then, (140,100), not the touch-down point
    // (100,100).
    engine3D::GUITouchEvent move(engine3D::eEventTouchMoved, 0, 1, {140, 100});
    component->touchMoved(&move);
    host.frameCount = 2;
    take();
    component->update(0.016f);
    component->update(0.016f);
    EXPECT_EQ(take(),
              (Lines{"tool 4 panBegan (140,100) start (140,100) touches 1", "camera panBegan (140,100)"}));
    // A new frame without a new touch event still updates the pan, at the unchanged position.
    host.frameCount = 3;
    component->update(0.016f);
    EXPECT_EQ(take(), (Lines{"tool 4 panUpdated (140,100)", "camera panUpdated (140,100)"}));
}

TEST_F(GUIInteractionComponent, TheTracerShortcutTogglesItsTracerWithAMessage) {
    take();
    engine3D::GUIKeyEvent key(Component::kModifierCommand, engine3D::eEventKeyPressed, 0x32,
                              Component::kNativeDigit2);
    component->handleEvent(&key);
    EXPECT_TRUE(key.handled);
    EXPECT_EQ(tools.manager.currentToolIndex(), 3);
    engine3D::GUIKeyEvent again(Component::kModifierCommand, engine3D::eEventKeyPressed, 0x32,
                                Component::kNativeDigit2);
    // The second press asks the host for tool 3 again. As that tool is already current, the
    // manager ends on tool 1, which is why the last line says "host tool 3" while the index is 1.
    component->handleEvent(&again);
    EXPECT_EQ(tools.manager.currentToolIndex(), 1);
    EXPECT_EQ(take(), (Lines{"host message Room drawing on", "host flag 0", "host flag 1", "host browser 0",
                             "host tool 3", "host message Room drawing off", "host flag 0", "host flag 1",
                             "host browser 0", "host tool 3"}));
}

// One row of the shortcut table. Rows are filled by position, so a row that needs a late field
// writes out all the fields before it, as "B the camera takes" does to reach `cameraTakesIt`. A
// new field belongs at the end and needs a default, or the existing rows would shift.
struct KeyCase {
    const char* name;
    bool release;
    std::uint32_t modifiers;
    std::int32_t keyCode;
    std::int32_t nativeKeyCode;
    Lines expected;
    // The expected `handled` mark, which does not follow from `expected`: page up changes the
    // storey but stays unhandled, while 4 without the command bit is handled and does nothing.
    bool handled;
    bool repaints = true;
    int startTool = 4;
    arch::EditionMode mode = arch::eEditionModePlan;
    bool undoable = true;
    bool groupOpen = false;
    bool cameraTakesIt = false;
    bool fullScreen = false;
};

TEST_F(GUIInteractionComponent, KeysFollowTheShortcutTable) {
    constexpr std::uint32_t cmd = Component::kModifierCommand;
    constexpr std::uint32_t alt = Component::kModifierAlternate;
    constexpr std::uint32_t shift = Component::kModifierShift;
    constexpr std::int32_t none = 0;
    // The rows for B show three ways of doing nothing: in a gesture it is unhandled and asks for
    // no frame, taken by the camera it is handled and asks for none, and with Alt it is unhandled
    // but does ask for one.
    const std::vector<KeyCase> cases = {
        {"6 outside the 3D view", false, cmd, 0x36, Component::kNativeDigit6, {}, true},
        {"6 with alt outside the 3D view", false, cmd | alt, 0x36, Component::kNativeDigit6, {}, true},
        {"6 in the 3D view",
         false,
         cmd,
         0x36,
         Component::kNativeDigit6,
         {"host browser 4"},
         true,
         true,
         4,
         arch::eEditionMode3D},
        {"4", false, cmd, 0x34, Component::kNativeDigit4, {"host browser 1"}, true},
        {"5", false, cmd, 0x35, Component::kNativeDigit5, {"host browser 3"}, true},
        {"4 with alt", false, cmd | alt, 0x34, Component::kNativeDigit4, {}, false},
        {"4 without the command bit", false, 0, 0x34, Component::kNativeDigit4, {}, true},
        {"B", false, cmd, Component::kKeyB, none, {"host toggleEditionMode"}, true},
        {"B with alt", false, cmd | alt, Component::kKeyB, none, {}, false},
        {"B without the command bit", false, 0, Component::kKeyB, none, {}, true},
        {"Z", false, cmd, Component::kKeyZ, none, {"host undo"}, true},
        {"Z with shift", false, cmd | shift, Component::kKeyZ, none, {"host redo"}, true},
        {"Z with nothing to undo",
         false,
         cmd,
         Component::kKeyZ,
         none,
         {},
         true,
         true,
         4,
         arch::eEditionModePlan,
         false},
        {"Z with alt", false, cmd | alt, Component::kKeyZ, none, {}, false},
        {"page up", false, 0, Component::kKeyPageUp, none, {"host storey up"}, false},
        {"page down", false, 0, Component::kKeyPageDown, none, {"host storey down"}, false},
        {"B in a gesture",
         false,
         cmd,
         Component::kKeyB,
         none,
         {},
         false,
         false,
         4,
         arch::eEditionModePlan,
         true,
         true},
        {"B the camera takes",
         false,
         cmd,
         Component::kKeyB,
         none,
         {},
         true,
         false,
         4,
         arch::eEditionModePlan,
         true,
         false,
         true},
        {"escape on the selection tool", true, 0, Component::kKeyEscape, none, {}, true, true, 1},
        {"escape on the inactive tool", true, 0, Component::kKeyEscape, none, {}, true, true, 0},
        {"escape on a tracer", true, 0, Component::kKeyEscape, none, {"host defaultTool"}, true},
        {"back on a tracer", true, 0, Component::kKeyBack, none, {"host defaultTool"}, true},
        {"escape in a gesture",
         true,
         0,
         Component::kKeyEscape,
         none,
         {},
         false,
         false,
         4,
         arch::eEditionModePlan,
         true,
         true},
        {"return with alt", true, alt, Component::kKeyReturn, none, {"host fullScreen 1"}, false},
        {"return with alt in full screen",
         true,
         alt,
         Component::kKeyReturn,
         none,
         {"host fullScreen 0"},
         false,
         true,
         4,
         arch::eEditionModePlan,
         true,
         false,
         false,
         true},
        {"return", true, 0, Component::kKeyReturn, none, {}, false},
    };
    FullScreenSetting settings;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Going through tool 1 keeps a case independent of the tool the previous key left behind.
        // If the start tool is not reached, the ASSERT ends the test, since the later comparisons
        // would mean nothing.
        tools.manager.requestTool(1);
        if (c.startTool != 1) tools.manager.requestTool(c.startTool);
        ASSERT_EQ(tools.manager.currentToolIndex(), c.startTool);
        host.mode.set(c.mode);
        host.undoable = host.redoable = c.undoable;
        settings.fullScreen = c.fullScreen;
        camera.handlesKeys.clear();
        if (c.cameraTakesIt) camera.handlesKeys.insert(c.keyCode);
        // An open command group is how the component knows a gesture is in progress and leaves the
        // key alone. It is cancelled at the end of the case so that the next one starts without
        // it.
        if (c.groupOpen) host.beginCommandGroup("gesture", false);
        take();
        const int repaints = host.repaintRequests;

        engine3D::GUIKeyEvent key(c.modifiers,
                                  c.release ? engine3D::eEventKeyReleased : engine3D::eEventKeyPressed,
                                  c.keyCode, c.nativeKeyCode);
        component->handleEvent(&key);
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(key.handled, c.handled);
        EXPECT_EQ(host.repaintRequests, repaints + (c.repaints ? 1 : 0));
        // An empty log shows just that the host was not asked; this also checks that the manager
        // stayed on tool 1, 0 or 4, as the row began.
        if (c.release && c.keyCode == Component::kKeyEscape && c.expected.empty()) {
            EXPECT_EQ(tools.manager.currentToolIndex(), c.startTool);
        }
        if (c.groupOpen) host.cancelCommandGroup();
    }
}

// The whole list is compared, so the component must be registered exactly once. Destroying it has
// to remove the entry, or the camera would keep a pointer to a deleted listener.
TEST_F(GUIInteractionComponent, ListensToTheCameraWhileItLives) {
    EXPECT_EQ(camera.listeners, std::vector<core::EditorCameraListener*>{component.get()});
    EXPECT_EQ(component->getName(), "GUIInteractionComponent");
    component.reset();
    EXPECT_TRUE(camera.listeners.empty());
}

} // namespace
