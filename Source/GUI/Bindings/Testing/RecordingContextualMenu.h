/*
 * Keeps three paths apart: a command adds a line to the log, a reading returns a field of
 * `answers`, and raise() calls the delegate. No command writes to `answers`, so after
 * setOpacity(0.5) opacity() still gives what the test scripted. To play a change through to the
 * screen, a test sets the fields first and then raises the message that makes the screen read
 * them. Readings leave no line in the log.
 */
#pragma once
// The recording double of ContextualMenuInterface for screen tests: no core menu behind;
// every action and edit written into the shared CallLog with its arguments
// ("setWallThickness 0.3", "setWallHeight 2.5 true", "rename Kitchen", "switchMirror"),
// every reading scripted through `answers` (the actions that answer a flag answer
// `actionsSucceed`), and the delegate's messages sent on demand with raise(). Open to
// subclassing.

#include <cstdint>
#include <functional>
#include <string>

#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

// A wall height edit with snapping leaves three lines in call order:
// "beginWallHeightModification", "setWallHeight 2.5 true", "endWallHeightModification".
class RecordingContextualMenuInterface : public ContextualMenuInterface {
public:
    // The log is held by reference, so it must outlive this object.
    explicit RecordingContextualMenuInterface(CallLog& log) : mLog(log) {}

    // The readings, as the real menu gives them before its first update.
    struct Answers {
        // Handed out by hasSelection() as it stands, a number and not a flag; removeSelection()
        // and deleteSelection() do not set it back to 0.
        std::int32_t selection = 0;
        float wallThickness = 0.0f;
        float wallHeight = 0.0f;
        float maximumWallHeight = 0.0f;
        float objectAltitude = 0.0f;
        // The one reading that does not start at zero, empty or false: it takes the interface's
        // own constant for the time before an update.
        float maximumObjectAltitude = kMaximumObjectAltitudeBeforeUpdate;
        float opacity = 0.0f;
        std::string name;
        std::string copyObjectTypeName;
        // Each Available flag and its partner are independent here, so a test can script pairs
        // that disagree, such as a change in progress on something not available.
        bool isChangingWallThicknessAvailable = false;
        // setIsChangingWallThickness() does not write this field, and the same holds for the
        // height, altitude and opacity ones. A test that needs the new state read back sets it
        // itself.
        bool isChangingWallThickness = false;
        bool isChangingWallHeightAvailable = false;
        bool isChangingWallHeight = false;
        bool isChangingObjectAltitudeAvailable = false;
        bool isChangingObjectAltitude = false;
        bool isChangingOpacityAvailable = false;
        bool isChangingOpacity = false;
        bool isRenameAvailable = false;
        bool isChangingName = false;
        bool isChangingCommentTextAvailable = false;
        bool isChangingCommentColorAvailable = false;
        bool isAddControlPointAvailable = false;
        // Unchanged by activateScaling(), even when that answers true.
        bool isScaling = false;
        bool isScalingAvailable = false;
        bool isWallDimensionChanging = false;
        bool isWallDimensionAvailable = false;
        bool isResetDimensionsAvailable = false;
        bool isResetMaterialsAvailable = false;
        bool isMirroringAvailable = false;
        // switchMirror() does not flip this, nor do the two visibility switches flip theirs.
        bool isMirrored = false;
        bool isVisibleAvailable = false;
        bool isVisible = false;
        bool isCeilingVisibleAvailable = false;
        bool isCeilingVisible = false;
        // copyObject() does not set this and resetCopyObject() does not clear it.
        bool isCopyObjectReady = false;
        bool isCopyObjectAvailable = false;
        // What setWallThickness, setWallHeight, setObjectAltitude, setOpacity, the two
        // activations and the three switches answer.
        bool actionsSucceed = true;
    } answers;

    // Sends `message` to the delegate of the moment, if any.
    void raise(const std::function<void(ContextualMenuInterfaceDelegate&)>& message) {
        // The call is direct, so whatever the screen logs in response is already in the log when
        // raise() returns. With no delegate set the message is dropped without a trace in the log.
        if (ContextualMenuInterfaceDelegate* current = delegate()) message(*current);
    }

    std::int32_t hasSelection() override { return answers.selection; }
    void removeSelection() override { mLog.add("removeSelection"); }
    void deleteSelection() override { mLog.add("deleteSelection"); }
    // Begin and end calls are not matched up: an end without its begin is logged like any other,
    // and it is for the test to compare the sequence.
    void beginWallThicknessModification() override { mLog.add("beginWallThicknessModification"); }
    void endWallThicknessModification() override { mLog.add("endWallThicknessModification"); }
    void beginWallHeightModification() override { mLog.add("beginWallHeightModification"); }
    void endWallHeightModification() override { mLog.add("endWallHeightModification"); }
    void beginObjectAltitudeModification() override { mLog.add("beginObjectAltitudeModification"); }
    void endObjectAltitudeModification() override { mLog.add("endObjectAltitudeModification"); }
    void beginOpacityModification() override { mLog.add("beginOpacityModification"); }
    void endOpacityModification() override { mLog.add("endOpacityModification"); }
    void beginNameModification() override { mLog.add("beginNameModification"); }
    void endNameModification() override { mLog.add("endNameModification"); }
    void beginCommentTextModification() override { mLog.add("beginCommentTextModification"); }
    void endCommentTextModification() override { mLog.add("endCommentTextModification"); }
    void addControlPoint() override { mLog.add("addControlPoint"); }
    void resetDimensions() override { mLog.add("resetDimensions"); }
    void resetMaterials() override { mLog.add("resetMaterials"); }
    void copyObject() override { mLog.add("copyObject"); }
    void resetCopyObject() override { mLog.add("resetCopyObject"); }
    // The value is logged as passed, with no check against the scripted limits, so a test sees
    // exactly what the screen asked for.
    bool setWallThickness(float thickness) override { return edit("setWallThickness " + text(thickness)); }
    // The snap flag is only recorded; the height is not rounded.
    bool setWallHeight(float height, bool mustSnap) override {
        return edit("setWallHeight " + text(height) + (mustSnap ? " true" : " false"));
    }
    bool setObjectAltitude(float altitude) override { return edit("setObjectAltitude " + text(altitude)); }
    bool setOpacity(float opacity) override { return edit("setOpacity " + text(opacity)); }
    // These setters answer nothing, so actionsSucceed has no effect on them.
    void setIsChangingWallThickness(bool changing) override { flag("setIsChangingWallThickness", changing); }
    void setIsChangingWallHeight(bool changing) override { flag("setIsChangingWallHeight", changing); }
    void setIsChangingObjectAltitude(bool changing) override {
        flag("setIsChangingObjectAltitude", changing);
    }
    void setIsChangingOpacity(bool changing) override { flag("setIsChangingOpacity", changing); }
    // The text goes in verbatim after one space: an empty name logs "rename " with the space kept,
    // and a line break in the text stays inside the one log entry.
    void rename(const std::string& name) override { mLog.add("rename " + name); }
    void setCommentText(const std::string& text) override { mLog.add("setCommentText " + text); }
    bool activateScaling(bool on) override {
        // The std::string comes first because two character pointers cannot be joined with +.
        return edit(std::string("activateScaling ") + (on ? "true" : "false"));
    }
    bool activateWallDimensionChanging(bool on) override {
        return edit(std::string("activateWallDimensionChanging ") + (on ? "true" : "false"));
    }
    // A switch logs no target state, so two calls in a row give two identical lines.
    bool switchMirror() override { return edit("switchMirror"); }
    bool switchVisible() override { return edit("switchVisible"); }
    bool switchCeilingVisible() override { return edit("switchCeilingVisible"); }

    // Each reading looks at `answers` when it is called, so a change made by the test shows at the
    // next call.
    float wallThickness() override { return answers.wallThickness; }
    float wallHeight() override { return answers.wallHeight; }
    float maximumWallHeight() override { return answers.maximumWallHeight; }
    float objectAltitude() override { return answers.objectAltitude; }
    // Only reported: setObjectAltitude() accepts and logs a greater altitude.
    float maximumObjectAltitude() override { return answers.maximumObjectAltitude; }
    float opacity() override { return answers.opacity; }
    std::string name() override { return answers.name; }
    std::string getCopyObjectTypeName() override { return answers.copyObjectTypeName; }
    bool isChangingWallThicknessAvailable() override { return answers.isChangingWallThicknessAvailable; }
    bool isChangingWallThickness() override { return answers.isChangingWallThickness; }
    bool isChangingWallHeightAvailable() override { return answers.isChangingWallHeightAvailable; }
    bool isChangingWallHeight() override { return answers.isChangingWallHeight; }
    bool isChangingObjectAltitudeAvailable() override { return answers.isChangingObjectAltitudeAvailable; }
    bool isChangingObjectAltitude() override { return answers.isChangingObjectAltitude; }
    bool isChangingOpacityAvailable() override { return answers.isChangingOpacityAvailable; }
    bool isChangingOpacity() override { return answers.isChangingOpacity; }
    bool isRenameAvailable() override { return answers.isRenameAvailable; }
    bool isChangingName() override { return answers.isChangingName; }
    bool isChangingCommentTextAvailable() override { return answers.isChangingCommentTextAvailable; }
    bool isChangingCommentColorAvailable() override { return answers.isChangingCommentColorAvailable; }
    bool isAddControlPointAvailable() override { return answers.isAddControlPointAvailable; }
    bool isScaling() override { return answers.isScaling; }
    bool isScalingAvailable() override { return answers.isScalingAvailable; }
    bool isWallDimensionChanging() override { return answers.isWallDimensionChanging; }
    bool isWallDimensionAvailable() override { return answers.isWallDimensionAvailable; }
    bool isResetDimensionsAvailable() override { return answers.isResetDimensionsAvailable; }
    bool isResetMaterialsAvailable() override { return answers.isResetMaterialsAvailable; }
    bool isMirroringAvailable() override { return answers.isMirroringAvailable; }
    bool isMirrored() override { return answers.isMirrored; }
    bool isVisibleAvailable() override { return answers.isVisibleAvailable; }
    bool isVisible() override { return answers.isVisible; }
    bool isCeilingVisibleAvailable() override { return answers.isCeilingVisibleAvailable; }
    bool isCeilingVisible() override { return answers.isCeilingVisible; }
    bool isCopyObjectReady() override { return answers.isCopyObjectReady; }
    bool isCopyObjectAvailable() override { return answers.isCopyObjectAvailable; }

    // Shortest form: 0.3 → "0.3", 2 → "2".
    static std::string text(float value);

protected:
    // Open to subclasses so that the lines they add fall into the same sequence.
    CallLog& mLog;

private:
    // Logs before answering, so a refused action shows in the log too: with actionsSucceed false,
    // setOpacity(0.5) adds "setOpacity 0.5" and returns false.
    bool edit(const std::string& line) {
        mLog.add(line);
        return answers.actionsSucceed;
    }
    // For setters without an answer: ("setIsChangingOpacity", true) adds "setIsChangingOpacity
    // true".
    void flag(const char* name, bool on) { mLog.add(std::string(name) + (on ? " true" : " false")); }
};

} // namespace bindings::testing
