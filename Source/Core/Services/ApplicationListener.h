#pragma once
// The application's listener interface: every listener of the application's list hears
// each notification and the per-frame update, in list order (the GUI manager, the scene
// manager, then the bridge's listener). A notification says that something changed; the
// receiver reads the new value back from the application. Every operation does nothing by
// default, so a listener overrides what it reacts to.
//
// The order of the operations is part of the interface: listeners built against it keep
// it, so the reserved operations, which nothing sends, keep their places. Add nothing in
// the middle.
//
// The application does not own its listeners. Calls are synchronous, on the main thread,
// from inside the operation that caused them; a listener may call back into the
// application.

#include <map>
#include <string>

#include "Core/Services/EEditionModeState.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace core {

class Application;
class Entity;

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;

    virtual void reservedNotification2() {}
    // The answer to the tracking question was received (always true).
    virtual void appTrackingTransparencyResponded(Application* /*application*/, bool /*responded*/) {}
    // A project package has been loaded into the scene.
    virtual void projectLoaded() {}
    // The edition mode property changed to `mode`.
    virtual void enterEditionModeState(EEditionModeState /*mode*/) {}
    // Once per frame, before the scene manager's update, with the edition mode and the
    // time since the last frame.
    virtual void update(EEditionModeState /*mode*/, float /*elapsed*/) {}
    // The device went from `previous` to `state` (0 suspended, 1 hidden, 2 inactive,
    // 3 active; -1 before the first).
    virtual void applicationDeviceStateChanged(int /*previous*/, int /*state*/) {}
    // The undo history or the open command group changed; the redo one always follows.
    virtual void isUndoableChanged() {}
    virtual void isRedoableChanged() {}
    virtual void reservedNotification10() {}
    virtual void reservedNotification11() {}
    virtual void reservedNotification12() {}
    virtual void isInVisitorModeChanged(Application* /*application*/) {}
    virtual void reservedNotification14() {}
    // Something asks for a new frame (the argument is always 0).
    virtual void repaintRequested(int /*unused*/) {}
    virtual void reservedNotification16() {}
    virtual void reservedNotification17() {}
    // A command group opened, closed or was cancelled; `open`: one is open now.
    virtual void hasCommandGroupChanged(Application* /*application*/, bool /*open*/) {}
    // The 3D camera's compass heading, in degrees.
    virtual void compassCameraOrientationChanged(Application* /*application*/, float /*degrees*/) {}
    virtual void planOrientationChanged(Application* /*application*/, float /*orientation*/) {}
    // The pipette's last pick: the material's identifier; its colour-picker and
    // contrast-picker positions; its red, green and blue.
    virtual void lastPickedMaterialChanged(Application* /*application*/, const std::string& /*material*/) {}
    virtual void lastPickedOverlayColorChanged(Application* /*application*/,
                                               const math::Vector2<float>& /*pickers*/) {}
    virtual void lastPickedOverlayColorIOSChanged(Application* /*application*/,
                                                  const math::Vector3<float>& /*colour*/) {}
    // An object dimension starts or stops being edited: the edited dimension entity, the
    // editor's screen position, whether it shows, the value and the largest value.
    virtual void editCotationChanged(Entity* /*entity*/, const math::Vector2<float>& /*position*/,
                                     bool /*visible*/, float /*value*/, float /*maximum*/) {}
    // The object dimension editor closes.
    virtual void hideCotationEdition() {}
    // A wall dimension edit starts or ends: the screen offset (always 0, 0), whether an
    // edit runs, whether the previous edit's outcome was not valid, the dimension and a
    // second value.
    virtual void editWallCotationChanged(Application* /*application*/, const math::Vector2<float>& /*offset*/,
                                         bool /*editing*/, bool /*invalid*/, float /*value*/,
                                         float /*second*/) {}
    // The platform's file picker returned this path.
    virtual void filePicked(const std::string& /*path*/) {}
    // The full-screen key asks for this state (the first argument is always null).
    virtual void windowFullscreenRequested(Application* /*application*/, bool /*fullScreen*/) {}
    virtual void reservedNotification29() {}
    virtual void reservedNotification30() {}
    // A tap on the view, once the current tool has had it.
    virtual void tapped() {}
    // The operating system reported memory pressure.
    virtual void memoryWarningReceived() {}
    virtual void screenRecordingChanged(bool /*recording*/) {}
    // The platform's contact picker returned a contact's fields.
    virtual void contactSelected(const std::map<std::string, std::string>& /*fields*/) {}
    // A non-empty tracer message (localised text) was posted; the message indicator.
    virtual void tracerMessageChanged(Application* /*application*/, const std::string& /*message*/) {}
    virtual void messageStateChanged(Application* /*application*/, bool /*state*/) {}
    // The tool manager switched tool or browser.
    virtual void currentToolChanged(Application* /*application*/, int /*tool*/) {}
    virtual void currentBrowserChanged(Application* /*application*/, int /*browser*/) {}
    // A project was loaded or unloaded; whether the current one may be saved.
    virtual void projectSavingAllowedChanged(Application* /*application*/, bool /*allowed*/) {}
    // The current storey index, the storey count or the indoor area took a new value.
    virtual void currentStoreyIndexChanged() {}
    virtual void storeyCountChanged() {}
    virtual void indoorAreaSizeChanged(Application* /*application*/, float /*area*/) {}
    // The day-time simulation's speed factor changed.
    virtual void dayTimeSimulationFactorChanged(Application* /*application*/, float /*factor*/) {}
    // The guided tutorial: a step ended with a result; a wall dimension edit of the
    // tutorial project ended with a validity.
    virtual void tutorialStepFinished(int /*step*/, int /*result*/) {}
    virtual void roomCotationEdited(int /*validity*/) {}
    // Progress of the tutorial project's gestures.
    virtual void objectMoved() {}
    virtual void objectRotated() {}
    virtual void objectScaled() {}
    virtual void materialDroped() {}
    virtual void storeyUp() {}
    virtual void storeyDown() {}
    virtual void roofScaled() {}
    virtual void roofLowered() {}
    virtual void roofLoweredFailed() {}
};

} // namespace core
