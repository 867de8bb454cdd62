// The relay from the core's three listener interfaces to the application delegate: one
// message per event the screens care about, with the values the delegate needs, nothing
// for the others, and only to the delegate registered at that moment.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Bindings/Internal/GlobalListener.h"
#include "GUI/Bindings/Testing/RecordingDelegates.h"

namespace {

using bindings::GlobalListener;
using bindings::testing::CallLog;
using bindings::testing::RecordingApplicationDelegate;

// Replays a table of core events through a GlobalListener and compares what a recording delegate
// logs with the line each entry expects. An entry raises its event through the listener interface
// that declares it; the listener consults the DelegateSlot it was built on, and the delegate found
// there writes a line, prefixed with its own name, to the shared CallLog. The remaining tests
// change who holds the slot and check who is called. A delegate stays in the slot only while the
// DelegateRegistration returned by set() lives, so a test keeps that registration in a variable
// while it raises events.
struct Relay {
    const char* event;
    // Takes the listener as an argument instead of capturing one, so the table can be built before
    // it is known which fixture's listener will replay it.
    std::function<void(GlobalListener&)> raise;
    // The delegate's log line, or "" when the event stays in the core.
    std::string expected;
};

// Converts to the base interface, so the call that follows is looked up among that interface's
// names alone. The reference is to the listener passed in, not to a copy.
core::ApplicationListener& app(GlobalListener& l) {
    return l;
}
core::CameraManagerListener& camera(GlobalListener& l) {
    return l;
}
core::SettingsListener& settings(GlobalListener& l) {
    return l;
}

std::vector<Relay> relays() {
    // The lambdas capture these vectors by value because they run after this function has
    // returned, when a captured reference would dangle.
    const math::Vector2<float> v2{1.0f, 2.0f};
    const math::Vector3<float> v3{0.1f, 0.2f, 0.3f};
    return {
        {"application 5",
         [](GlobalListener& l) { app(l).enterEditionModeState(arch::eEditionModeSwitchingToPlan); },
         "enterEditionModeState"},
        {"application 6", [](GlobalListener& l) { app(l).update(arch::eEditionModePlan, 0.1f); }, ""},
        {"application 7", [](GlobalListener& l) { app(l).applicationDeviceStateChanged(2, 3); }, ""},
        {"application 8", [](GlobalListener& l) { app(l).isUndoableChanged(); }, "isUndoableChanged"},
        {"application 9", [](GlobalListener& l) { app(l).isRedoableChanged(); }, "isRedoableChanged"},
        {"application 15", [](GlobalListener& l) { app(l).repaintRequested(0); }, "repaintRequested"},
        {"application 18", [](GlobalListener& l) { app(l).hasCommandGroupChanged(nullptr, true); },
         "hasCommandGroupChanged"},
        {"application 19", [](GlobalListener& l) { app(l).compassCameraOrientationChanged(nullptr, 90.0f); },
         "compassCameraOrientationChanged"},
        {"application 20", [](GlobalListener& l) { app(l).planOrientationChanged(nullptr, 12.0f); },
         "planOrientationChanged"},
        {"application 21", [](GlobalListener& l) { app(l).lastPickedMaterialChanged(nullptr, "brick"); },
         "lastPickedMaterialChanged"},
        {"application 22", [v2](GlobalListener& l) { app(l).lastPickedOverlayColorChanged(nullptr, v2); },
         "lastPickedOverlayColorChanged"},
        {"application 23", [v3](GlobalListener& l) { app(l).lastPickedOverlayColorIOSChanged(nullptr, v3); },
         "lastPickedOverlayColorIOSChanged"},
        {"application 24",
         [v2](GlobalListener& l) { app(l).editCotationChanged(nullptr, v2, true, 1.5f, 3.0f); },
         "editCotationChanged"},
        {"application 25", [](GlobalListener& l) { app(l).hideCotationEdition(); }, "hideCotationEdition"},
        {"application 26",
         [v2](GlobalListener& l) { app(l).editWallCotationChanged(nullptr, v2, true, false, 2.5f, 7.0f); },
         "editWallCotationChangedWithValue 2.5"},
        {"application 27", [](GlobalListener& l) { app(l).filePicked("/tmp/a.png"); }, ""},
        {"application 37", [](GlobalListener& l) { app(l).currentToolChanged(nullptr, 3); },
         "currentToolChanged"},
        {"application 38", [](GlobalListener& l) { app(l).currentBrowserChanged(nullptr, 2); }, ""},
        {"application 40", [](GlobalListener& l) { app(l).currentStoreyIndexChanged(); },
         "currentStoreyIndexChanged"},
        {"application 41", [](GlobalListener& l) { app(l).storeyCountChanged(); }, "storeyCountChanged"},
        {"application 42", [](GlobalListener& l) { app(l).indoorAreaSizeChanged(nullptr, 40.0f); },
         "indoorAreaSizeChanged"},
        {"application 43", [](GlobalListener& l) { app(l).dayTimeSimulationFactorChanged(nullptr, 960.0f); },
         "dayTimeSimulationFactorChanged"},
        {"application 44, result -1", [](GlobalListener& l) { app(l).tutorialStepFinished(4, -1); },
         "tutorialStepFinishedWithStep 4 -1"},
        {"application 45, validity 3", [](GlobalListener& l) { app(l).roomCotationEdited(3); },
         "roomCotationEditedWithValidity 3"},
        {"application 46", [](GlobalListener& l) { app(l).objectMoved(); }, "objectMoved"},
        {"application 47", [](GlobalListener& l) { app(l).objectRotated(); }, "objectRotated"},
        {"application 48", [](GlobalListener& l) { app(l).objectScaled(); }, "objectScaled"},
        {"application 49", [](GlobalListener& l) { app(l).materialDroped(); }, "materialDroped"},
        {"application 50", [](GlobalListener& l) { app(l).storeyUp(); }, "storeyUp"},
        {"application 51", [](GlobalListener& l) { app(l).storeyDown(); }, "storeyDown"},
        {"application 52", [](GlobalListener& l) { app(l).roofScaled(); }, "roofScaled"},
        {"application 53", [](GlobalListener& l) { app(l).roofLowered(); }, "roofLowered"},
        {"application 54", [](GlobalListener& l) { app(l).roofLoweredFailed(); }, "roofLoweredFailed"},
        {"camera 0", [](GlobalListener& l) { camera(l).orthoScaleChanged(1.0f); }, "orthoScaleChanged"},
        {"camera 1", [](GlobalListener& l) { camera(l).cameraTransformChanged({}); },
         "cameraTransformChanged"},
        {"camera 2", [](GlobalListener& l) { camera(l).cameraTransitionChanged(nullptr, true); }, ""},
        {"camera 3",
         [](GlobalListener& l) {
             // The expected line holds no state, so this entry pins that the message is sent, not
             // which state it was sent for.
             camera(l).perspectiveCameraStateChanged(nullptr, core::PerspectiveCameraState::Visit);
         },
         "perspectiveCameraStateChanged"},
        {"settings 0", [](GlobalListener& l) { settings(l).cameraControlChanged(nullptr, "Stick"); }, ""},
        {"settings 1", [](GlobalListener& l) { settings(l).skinChanged(nullptr, "Dark"); }, ""},
        {"settings 2", [](GlobalListener& l) { settings(l).inMetersChanged(nullptr, false); },
         "inMetersChanged"},
        {"settings 3", [](GlobalListener& l) { settings(l).roomNameDisplayedChanged(nullptr, false); }, ""},
        {"settings 4", [](GlobalListener& l) { settings(l).wallCotationsDisplayedChanged(nullptr, false); },
         "wallCotationsDisplayedChanged"},
        {"settings 5", [](GlobalListener& l) { settings(l).snapChanged(nullptr, false); }, "snapChanged"},
        {"settings 6", [](GlobalListener& l) { settings(l).multiSelectionChanged(nullptr, true); },
         "multiSelectionChanged"},
        {"settings 7", [](GlobalListener& l) { settings(l).graphicalQualityChanged(nullptr, 1); }, ""},
        {"settings 12", [](GlobalListener& l) { settings(l).fovChanged(nullptr, 60.0f); }, ""},
        {"settings 13", [](GlobalListener& l) { settings(l).msaaSamplesChanged(nullptr, 4); }, ""},
    };
}

// The framework builds a new fixture for each test, so every test starts with an empty log and no
// delegate registered.
class GlobalListenerRelay : public ::testing::Test {
protected:
    CallLog log;
    bindings::DelegateSlot<bindings::ApplicationDelegate> slot;
    // Declared after the slot because it is constructed from it: members are initialised in
    // declaration order and destroyed in reverse, so the slot exists for the listener's whole
    // life.
    GlobalListener listener{slot};
};

TEST_F(GlobalListenerRelay, EachCoreEventBecomesItsOneDelegateMessageOrNone) {
    RecordingApplicationDelegate editor(log, "editor");
    // Must be a named variable: a discarded return value would end at once and empty the slot
    // before the first event.
    bindings::DelegateRegistration registration = slot.set(&editor);
    for (const Relay& relay : relays()) {
        relay.raise(listener);
        // An empty expectation becomes an empty list, not a list with one empty line, so a stray
        // message fails the entry too. For "application 25" the list is {"editor
        // hideCotationEdition"}.
        const std::vector<std::string> expected = relay.expected.empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"editor " + relay.expected};
        // Taking the lines also empties the log, so each comparison covers its own event alone.
        EXPECT_EQ(log.take(), expected) << relay.event;
    }
}

TEST_F(GlobalListenerRelay, WithoutDelegateEveryEventIsDropped) {
    // No delegate was ever set here, so each event must pass through the listener with an empty
    // slot without a crash.
    for (const Relay& relay : relays()) relay.raise(listener);
    EXPECT_TRUE(log.lines().empty());
}

// A screen that overrides one message hears that one only: the others keep their empty
// bodies.
TEST_F(GlobalListenerRelay, ADelegateHearsOnlyWhatItOverrides) {
    struct RepaintOnly : bindings::ApplicationDelegate {
        int repaints = 0;
        void repaintRequested() override { ++repaints; }
    } screen;
    bindings::DelegateRegistration registration = slot.set(&screen);
    for (const Relay& relay : relays()) relay.raise(listener);
    // Exactly one entry of the table, "application 15", expects repaintRequested. Another entry
    // that raises it would change this count.
    EXPECT_EQ(screen.repaints, 1);
}

TEST_F(GlobalListenerRelay, OnlyTheDelegateOfTheMomentHearsAnEvent) {
    RecordingApplicationDelegate first(log, "first");
    RecordingApplicationDelegate second(log, "second");
    bindings::DelegateRegistration one = slot.set(&first);
    listener.storeyUp();
    // Replaces the first delegate while its registration is still alive; setting a delegate does
    // not require the previous one to be cleared.
    bindings::DelegateRegistration two = slot.set(&second);
    listener.storeyDown();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"first storeyUp", "second storeyDown"}));
}

TEST_F(GlobalListenerRelay, ADeadScreensRegistrationLeavesNothingToCall) {
    {
        auto screen = std::make_unique<RecordingApplicationDelegate>(log, "screen");
        // Declared after the screen because locals are destroyed in reverse order; the other way
        // round, the slot would briefly point at a destroyed screen.
        bindings::DelegateRegistration registration = slot.set(screen.get());
        // The registration ends before the screen it names.
    }
    listener.repaintRequested(0);
    // Checks the slot itself, since an empty log alone would not show that the pointer was
    // cleared.
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// The editor leaves and the next screen registers before the editor's registration ends:
// the editor's end must not silence the newcomer.
TEST_F(GlobalListenerRelay, AStaleRegistrationEndingAfterANewerOneKeepsTheNewDelegate) {
    RecordingApplicationDelegate editor(log, "editor");
    RecordingApplicationDelegate projects(log, "projects");
    // Held through a pointer so that the test can end it at a chosen moment, after the newer
    // registration has been made.
    auto stale = std::make_unique<bindings::DelegateRegistration>(slot.set(&editor));
    bindings::DelegateRegistration current = slot.set(&projects);
    stale.reset();
    listener.repaintRequested(0);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"projects repaintRequested"}));
    // A moved registration still clears exactly once, when its last holder ends.
    bindings::DelegateRegistration moved = std::move(current);
    // The moved-from registration no longer owns the slot's entry, so ending it must leave the
    // projects delegate in place.
    current.reset();
    EXPECT_EQ(slot.get(), &projects);
    moved.reset();
    EXPECT_EQ(slot.get(), nullptr);
}

// The registration is declared outside the block that holds the slot, so the slot is destroyed
// first.
TEST(DelegateSlot, ARegistrationMayOutliveItsWrapper) {
    bindings::DelegateRegistration registration;
    bindings::testing::CallLog log;
    RecordingApplicationDelegate editor(log);
    {
        bindings::DelegateSlot<bindings::ApplicationDelegate> slot;
        registration = slot.set(&editor);
    }
    registration.reset(); // nothing left to clear, and no crash
    // Reaching this line is the whole check; a registration that still wrote to the destroyed slot
    // could fail before it.
    SUCCEED();
}

} // namespace
