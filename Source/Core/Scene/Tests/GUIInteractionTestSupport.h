/*
 * Lets a test compare the calls made by the input code with one ordered list of strings. The
 * doubles hold references to the same log, so lines from tool, camera and host stand in the order
 * the calls came, and the log must outlive them all. What a tool answers comes from its `uses`
 * set, and which keys the camera claims comes from `handlesKeys`; with these a test steers where
 * the component sends an event next. The host and camera have to be made before the tools and the
 * component that look for them.
 */
#pragma once
// What the input tests watch: a tool, a camera and a host that write every call they get
// into one shared log, a tool manager whose tools are such recording tools, and the screen
// of a 160 dpi tablet at scale 1 (movement threshold 16 px, tap distance 31.5 px).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Entities/EditorContext.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GUIInteractionScreen.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Math/Transform3.h"

namespace velmora_test {

using Lines = std::vector<std::string>;

// Gives "(10,20)" without a space; the expected lines in the tests are compared as whole strings
// and rely on this form.
inline std::string at(const math::Vector2<int>& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Writes "tool <id> <operation>" and answers true for the operations in `uses`. Pans carry
// their position, beginnings their start position and touch count.
class RecordingTool : public core::Tool {
public:
    RecordingTool(core::EditorContext& context, int id, Lines& log) : Tool(context), mId(id), mLog(log) {}
    // Writes nothing, so resetting a tool leaves no line in the log.
    void reset() override {}
    bool touchBegan(engine3D::GUITouchEvent*) override { return line("touchBegan"); }
    bool touchMoved(engine3D::GUITouchEvent*) override { return line("touchMoved"); }
    bool touchEnded(engine3D::GUITouchEvent*) override { return line("touchEnded"); }
    bool gestureRotate(engine3D::GUIGestureEvent*) override { return line("gestureRotate"); }
    bool gestureRotateEnded(engine3D::GUIGestureEvent*) override { return line("gestureRotateEnded"); }
    bool pointerPressed(engine3D::GUIPointerEvent*) override { return line("pointerPressed"); }
    bool pointerMoved(engine3D::GUIPointerEvent*) override { return line("pointerMoved"); }
    bool pointerDragged(engine3D::GUIPointerEvent*) override { return line("pointerDragged"); }
    bool pointerReleased(engine3D::GUIPointerEvent*) override { return line("pointerReleased"); }
    // The position goes into the text alone. The answer is looked up under the bare name "tapped",
    // so it is the same for taps at different places.
    bool tapped(engine3D::GUIGestureEvent* event) override {
        return line("tapped", " " + at(event->position));
    }
    bool panBegan(engine3D::GUILocatedEvent* event) override {
        // The start position and touch count exist on gesture events alone, so a pan beginning
        // must arrive as one, although the parameter is the more general located event.
        auto* gesture = event->asGestureEvent();
        return line("panBegan", " " + at(event->position) + " start " + at(gesture->startPosition) +
                                    " touches " + std::to_string(gesture->touchCount));
    }
    bool panUpdated(engine3D::GUILocatedEvent* event) override {
        return line("panUpdated", " " + at(event->position));
    }
    bool panEnded(engine3D::GUILocatedEvent* event) override {
        return line("panEnded", " " + at(event->position));
    }

    // Empty at first, which makes the tool refuse whatever it is offered until a test names
    // operations here.
    std::set<std::string> uses;

private:
    // For tool 4, "tapped" and " (10,20)" this writes "tool 4 tapped (10,20)". The line is written
    // before the answer is worked out, so refused calls are in the log too.
    bool line(const std::string& operation, const std::string& detail = std::string()) {
        mLog.push_back("tool " + std::to_string(mId) + " " + operation + detail);
        return uses.count(operation) != 0;
    }

    int mId;
    Lines& mLog;
};

// The camera manager as the component sees it: "camera <operation>"; the keys named in
// `handlesKeys` are marked handled.
class RecordingCamera : public core::EditorCamera {
public:
    // Registers itself on construction, so it has to exist before a component that wants to add
    // itself as a listener.
    explicit RecordingCamera(Lines& log) : mLog(log) { setInstance(this); }
    // The view queries answer with constants, so no result depends on a camera position; the two
    // orthographic sizes agree on 20.
    math::Transform3<float> getCameraTransform() override { return {}; }
    math::Vector3<float> getScreenScaleAtDistance(float) override { return {1, 1, 1}; }
    float computeGripScale(const math::Vector3<float>&, float) override { return 1.0f; }
    std::int32_t getCameraState() override { return 0; }
    std::int32_t getPerspectiveCameraState() override { return 1; }
    math::Vector2<float> getOrthoFrustumSize() override { return {20, 20}; }
    float getOrthoSize() override { return 20.0f; }

    void addListener(core::EditorCameraListener* listener) override { listeners.push_back(listener); }
    // Removes all entries equal to `listener`, so a double registration would vanish at once; an
    // unknown pointer changes nothing.
    void removeListener(core::EditorCameraListener* listener) override { std::erase(listeners, listener); }
    void wheel(engine3D::GUIEvent*) override { mLog.push_back("camera wheel"); }
    void gestureRotate(engine3D::GUIEvent*) override { mLog.push_back("camera gestureRotate"); }
    void panBegan(engine3D::GUIGestureEvent* e) override {
        mLog.push_back("camera panBegan " + at(e->position));
    }
    void panUpdated(engine3D::GUIGestureEvent* e) override {
        mLog.push_back("camera panUpdated " + at(e->position));
    }
    void panEnded(engine3D::GUIGestureEvent* e) override {
        mLog.push_back("camera panEnded " + at(e->position));
    }
    void pinchBegan(engine3D::GUIGestureEvent*) override { mLog.push_back("camera pinchBegan"); }
    void pinchUpdated(engine3D::GUIGestureEvent*) override { mLog.push_back("camera pinchUpdated"); }
    void pinchEnded(engine3D::GUIGestureEvent*) override { mLog.push_back("camera pinchEnded"); }
    void doubleTapped(engine3D::GUIGestureEvent*) override { mLog.push_back("camera doubleTapped"); }
    // Keys are not logged. The camera's part shows in `handled` alone, which is how the component
    // learns that it must not run its own shortcut.
    void keyPressed(engine3D::GUIKeyEvent* e) override {
        if (handlesKeys.count(e->keyCode) != 0) e->handled = true;
    }
    void keyReleased(engine3D::GUIKeyEvent* e) override {
        if (handlesKeys.count(e->keyCode) != 0) e->handled = true;
    }

    // In order of registration and not owned; a test reads it to see who is listening.
    std::vector<core::EditorCameraListener*> listeners;
    std::set<std::int32_t> handlesKeys;

private:
    Lines& mLog;
};

// The application's side of input: every call written to the log; tool and browser
// switches still reach the tool manager.
class RecordingHost : public FakeEditorHost {
public:
    explicit RecordingHost(Lines& log) : mLog(log) {}
    void notifyTapped() override { mLog.push_back("host notifyTapped"); }
    void setMessage(const std::string& text) override { mLog.push_back("host message " + text); }
    void setMessageFlag(bool flag) override {
        mLog.push_back(std::string("host flag ") + (flag ? "1" : "0"));
    }
    void toggleEditionMode() override { mLog.push_back("host toggleEditionMode"); }
    // Answers true without changing a storey, so the caller sees a successful switch.
    bool changeCurrentStoreyUpper() override {
        mLog.push_back("host storey up");
        return true;
    }
    void changeCurrentStoreyLower() override { mLog.push_back("host storey down"); }
    void requestFullScreen(bool on) override {
        mLog.push_back(std::string("host fullScreen ") + (on ? "1" : "0"));
    }
    // Only writes the line: `undoable` and `redoable` stay as the test set them, however many
    // steps are undone or redone.
    void undo() override { mLog.push_back("host undo"); }
    void redo() override { mLog.push_back("host redo"); }
    bool isUndoable() override { return undoable; }
    bool isRedoable() override { return redoable; }
    // The line is written before the switch is carried out, so anything the switch itself causes
    // comes after it in the log. The browser and default tool switches below keep the same order.
    void switchCurrentTool(int tool) override {
        mLog.push_back("host tool " + std::to_string(tool));
        FakeEditorHost::switchCurrentTool(tool);
    }
    void switchCurrentBrowser(int browser) override {
        mLog.push_back("host browser " + std::to_string(browser));
        FakeEditorHost::switchCurrentBrowser(browser);
    }
    void switchToDefaultTool() override {
        mLog.push_back("host defaultTool");
        FakeEditorHost::switchToDefaultTool();
    }

    bool undoable = true;
    bool redoable = true;

private:
    Lines& mLog;
};

// A tool manager whose tools record into `log`, all but the selection tool (slot 1), which
// stays the real one with its selection model.
class RecordingTools {
public:
    // The members are already built when this body runs, so the manager has its own tools and they
    // are exchanged one by one.
    explicit RecordingTools(Lines& log) {
        for (int id = 0; id < core::ToolManager::kToolCount; ++id) {
            if (id == 1) {
                // An empty entry keeps the index equal to the tool id. For the same reason
                // `tool(1)` has nothing to return and must not be called.
                mTools.push_back(nullptr);
                continue;
            }
            auto tool = std::make_unique<RecordingTool>(context, id, log);
            // The plain pointer is noted before the move hands the tool over; from then on the
            // manager owns it, and the pointer is good as long as the tool stays in its slot.
            mTools.push_back(tool.get());
            // The replaced tools are kept instead of being deleted in mid-construction. Declared
            // after the manager and the context, they are destroyed before both.
            mOriginals.push_back(manager.replaceTool(id, std::move(tool)));
        }
    }
    RecordingTool& tool(int id) { return *mTools[static_cast<std::size_t>(id)]; }

    // Over the host and scene fakes registered before the tools are made.
    core::EditorContext context{core::EditorHost::getInstance(), core::EntityScene::getInstance()};
    core::ToolManager manager{context};

private:
    std::vector<RecordingTool*> mTools;
    std::vector<std::unique_ptr<core::Tool>> mOriginals;
};

} // namespace velmora_test
