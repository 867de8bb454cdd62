/*
 * Two independent recorders, one for the application's messages and one for the online database's,
 * each appending one line per message to a CallLog given by the caller. Messages with arguments
 * get them added after the message name, separated by spaces and in parameter order. When both
 * recorders share a log, its lines show how their messages interleaved, and the name at the start
 * tells whose each one is. The log must outlive them.
 */
#pragma once
// Delegates that write every message they get into a CallLog, as "<name> <message>
// [values]" ("editor editWallCotationChangedWithValue 2.5", "editor
// roomCotationEditedWithValidity 3"). Open to subclassing.

#include <string>

#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/OnlineDatabaseDelegate.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

class RecordingApplicationDelegate : public ApplicationDelegate {
public:
    // With the default name, storeyUp() is logged as "delegate storeyUp". Give distinct names when
    // two of these write into one log, or their lines cannot be told apart.
    RecordingApplicationDelegate(CallLog& log, std::string name = "delegate")
        : mLog(log), mName(std::move(name)) {}

    void repaintRequested() override { note("repaintRequested"); }
    void currentToolChanged() override { note("currentToolChanged"); }
    void enterEditionModeState() override { note("enterEditionModeState"); }
    void currentStoreyIndexChanged() override { note("currentStoreyIndexChanged"); }
    void storeyCountChanged() override { note("storeyCountChanged"); }
    void indoorAreaSizeChanged() override { note("indoorAreaSizeChanged"); }
    void isUndoableChanged() override { note("isUndoableChanged"); }
    void isRedoableChanged() override { note("isRedoableChanged"); }
    void hasCommandGroupChanged() override { note("hasCommandGroupChanged"); }
    void compassCameraOrientationChanged() override { note("compassCameraOrientationChanged"); }
    void planOrientationChanged() override { note("planOrientationChanged"); }
    void perspectiveCameraStateChanged() override { note("perspectiveCameraStateChanged"); }
    void orthoScaleChanged() override { note("orthoScaleChanged"); }
    void cameraTransformChanged() override { note("cameraTransformChanged"); }
    void inMetersChanged() override { note("inMetersChanged"); }
    void snapChanged() override { note("snapChanged"); }
    void wallCotationsDisplayedChanged() override { note("wallCotationsDisplayedChanged"); }
    void multiSelectionChanged() override { note("multiSelectionChanged"); }
    void dayTimeSimulationFactorChanged() override { note("dayTimeSimulationFactorChanged"); }
    void lastPickedMaterialChanged() override { note("lastPickedMaterialChanged"); }
    void lastPickedOverlayColorChanged() override { note("lastPickedOverlayColorChanged"); }
    void lastPickedOverlayColorIOSChanged() override { note("lastPickedOverlayColorIOSChanged"); }
    void editCotationChanged() override { note("editCotationChanged"); }
    void hideCotationEdition() override { note("hideCotationEdition"); }
    // Goes through number() because std::to_string would write 2.5 as "2.500000".
    void editWallCotationChangedWithValue(float value) override {
        note("editWallCotationChangedWithValue " + number(value));
    }
    // Step first, then result: step 4 with result 1 ends in "tutorialStepFinishedWithStep 4 1".
    void tutorialStepFinishedWithStep(std::int32_t step, std::int32_t result) override {
        note("tutorialStepFinishedWithStep " + std::to_string(step) + " " + std::to_string(result));
    }
    // The cast logs the enumerator's numeric value, not its name, so renumbering Validity changes
    // the expected lines.
    void roomCotationEditedWithValidity(Validity validity) override {
        note("roomCotationEditedWithValidity " + std::to_string(static_cast<std::int32_t>(validity)));
    }
    void objectMoved() override { note("objectMoved"); }
    void objectRotated() override { note("objectRotated"); }
    void objectScaled() override { note("objectScaled"); }
    void materialDroped() override { note("materialDroped"); }
    void storeyUp() override { note("storeyUp"); }
    void roofScaled() override { note("roofScaled"); }
    void roofLowered() override { note("roofLowered"); }
    // Begins with the whole text of the roofLowered entry, so a prefix search for that one finds
    // this one as well.
    void roofLoweredFailed() override { note("roofLoweredFailed"); }
    void storeyDown() override { note("storeyDown"); }

protected:
    // Adds the name and one space; callers pass the message with its values already formatted.
    // Subclasses can use it to log under the same prefix.
    void note(const std::string& message) { mLog.add(mName + " " + message); }
    // Shortest form: 2.5 → "2.5", 3 → "3".
    static std::string number(float value);

private:
    // Not owned; every message received writes through it, so it must still exist whenever one
    // arrives.
    CallLog& mLog;
    std::string mName;
};

// Shares no base with the recorder above, so it has no note() and each override joins the name and
// the message itself. The space that separates them is the first character of each literal and
// must stay there.
class RecordingOnlineDatabaseDelegate : public OnlineDatabaseDelegate {
public:
    // The default name contains a space, giving lines such as "database delegate
    // connectionOKChanged"; cutting a line at its first space does not isolate the name.
    RecordingOnlineDatabaseDelegate(CallLog& log, std::string name = "database delegate")
        : mLog(log), mName(std::move(name)) {}
    void downloadProgressionChanged() override { mLog.add(mName + " downloadProgressionChanged"); }
    void connectionOKChanged() override { mLog.add(mName + " connectionOKChanged"); }
    void updateInProgressChanged() override { mLog.add(mName + " updateInProgressChanged"); }
    void mustUpdateDatasChanged() override { mLog.add(mName + " mustUpdateDatasChanged"); }

private:
    // Referred to, not owned, as in the other recorder, so both can write into the same log.
    CallLog& mLog;
    std::string mName;
};

} // namespace bindings::testing
