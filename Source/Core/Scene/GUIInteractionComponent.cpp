/*
 * Distributes the view's input between the gesture recognizer, the current tool, the camera and
 * the editor host. Touches, presses, drags and releases go to the recognizer first, and the
 * gestures it recognises come back through the listener methods such as tapped and panBegan, which
 * choose between tool and camera. Between events the component remembers the held pointer button,
 * the tool of the running pan and the last frame on which the recognizer ran. Keys take another
 * path: the camera sees them first, and what it leaves unhandled may become a command to the host.
 */
#include "Core/Scene/GUIInteractionComponent.h"

#include "Core/Entities/ElementEntity.h"
#include "Core/Localization.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIGestureRecognizer.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/Materials/Material.h"

namespace core {

namespace {

EditorCamera* camera() {
    return EditorCamera::getInstance();
}
EditorHost* host() {
    return EditorHost::getInstance();
}

// A missing tool manager or selection tool counts as an empty selection, so gestureRotate then
// turns the camera.
bool selectionIsEmpty() {
    ToolManager* manager = ToolManager::instance();
    if (manager == nullptr || manager->selectionTool() == nullptr) return true;
    return manager->selectionTool()->selectionModel()->getElementEntitySelections().empty();
}

} // namespace

// The recognizer receives either the caller's metrics or mPlatformMetrics. That member is declared
// before mRecognizer, so it is built before the recognizer and destroyed after it; swapping the
// two declarations would hand over an object not yet constructed.
GUIInteractionComponent::GUIInteractionComponent(EditorContext& context,
                                                 const engine3D::ScreenMetrics* metrics)
    : dragMaterial(std::make_shared<engine3D::Material>()), mContext(context),
      mRecognizer(std::make_unique<engine3D::GUIGestureRecognizer>(metrics != nullptr ? *metrics
                                                                                      : mPlatformMetrics)) {
    setName(kName);
    mRecognizer->addListener(this);
    if (EditorCamera* editorCamera = camera()) editorCamera->addListener(this);
}

// The camera keeps a plain listener registration, so it has to be withdrawn before this object
// goes.
GUIInteractionComponent::~GUIInteractionComponent() {
    if (EditorCamera* editorCamera = camera()) editorCamera->removeListener(this);
}

// Looked up afresh for each event, since the index can change between two of them. A stopped tool
// machine or an index outside 0 to kToolCount - 1 gives null, and the callers then skip the tool
// or fall back to the camera.
Tool* GUIInteractionComponent::currentTool() {
    ToolManager* manager = ToolManager::instance();
    if (manager == nullptr || !manager->toolMachine.isRunning()) return nullptr;
    const int index = manager->currentToolIndex();
    if (index < 0 || index >= ToolManager::kToolCount) return nullptr;
    return manager->tool(index);
}

void GUIInteractionComponent::repaint() {
    if (EditorHost* editor = host()) editor->requestRepaint();
}

// ---- Touches, pointer, wheel and rotation

void GUIInteractionComponent::touchBegan(engine3D::GUITouchEvent* event) {
    // The recognizer goes first: a gesture it reports from inside this call is dispatched before
    // the tool sees the raw touch.
    mRecognizer->touchBegan(event);
    if (Tool* tool = currentTool()) tool->touchBegan(event);
    repaint();
}

void GUIInteractionComponent::touchMoved(engine3D::GUITouchEvent* event) {
    mRecognizer->touchMoved(event);
    if (Tool* tool = currentTool()) tool->touchMoved(event);
    repaint();
}

void GUIInteractionComponent::touchEnded(engine3D::GUITouchEvent* event) {
    // The last position counts as a move first, so that neither the recognizer nor the
    // tool misses where the finger left.
    touchMoved(event);
    mRecognizer->touchEnded(event);
    if (Tool* tool = currentTool()) tool->touchEnded(event);
    repaint();
}

// One button owns the pointer from its press to its release. With button 1 held, a press of button
// 2 still reaches the recognizer but neither replaces activePointerButton nor reaches the tool.
void GUIInteractionComponent::pointerPressed(engine3D::GUILocatedEvent* event) {
    mRecognizer->pointerPressed(event);
    if (activePointerButton != 0) return;
    engine3D::GUIPointerEvent* pointer = event->asPointerEvent();
    activePointerButton = pointer != nullptr ? pointer->button : 0;
    if (Tool* tool = currentTool(); tool != nullptr && pointer != nullptr) tool->pointerPressed(pointer);
    repaint();
}

// Movement without a drag concerns the tool alone: the recognizer is not told, and no repaint is
// requested here.
void GUIInteractionComponent::pointerMoved(engine3D::GUILocatedEvent* event) {
    engine3D::GUIPointerEvent* pointer = event->asPointerEvent();
    if (Tool* tool = currentTool(); tool != nullptr && pointer != nullptr) tool->pointerMoved(pointer);
}

void GUIInteractionComponent::pointerDragged(engine3D::GUILocatedEvent* event) {
    mRecognizer->pointerDragged(event);
    // The event carries a mask of buttons. With button 1 active, a mask of 3 passes (3 & 1 = 1)
    // and a mask of 2 does not. With no active button the result is 0, so a drag without an
    // accepted press stops here.
    if ((engine3D::GUILocatedEvent::getButtons(event) & activePointerButton) == 0) return;
    engine3D::GUIPointerEvent* pointer = event->asPointerEvent();
    if (Tool* tool = currentTool(); tool != nullptr && pointer != nullptr) tool->pointerDragged(pointer);
    repaint();
}

void GUIInteractionComponent::pointerReleased(engine3D::GUILocatedEvent* event) {
    // The final position is offered as a drag while the button is still active; clearing
    // activePointerButton earlier would make pointerDragged withhold it from the tool.
    pointerDragged(event);
    mRecognizer->pointerReleased(event);
    engine3D::GUIPointerEvent* pointer = event->asPointerEvent();
    // Releasing a button other than the active one leaves the tool's press running.
    if (pointer == nullptr || pointer->button != activePointerButton) return;
    // Cleared whether or not a tool exists, otherwise the next press would be refused as a second
    // button.
    activePointerButton = 0;
    if (Tool* tool = currentTool()) tool->pointerReleased(pointer);
    repaint();
}

void GUIInteractionComponent::wheel(engine3D::GUIEvent* event) {
    if (EditorCamera* editorCamera = camera()) editorCamera->wheel(event);
    repaint();
}

void GUIInteractionComponent::gestureRotate(engine3D::GUIEvent* event) {
    // With nothing selected the rotation turns the camera; otherwise it belongs to the current
    // tool, and the camera stays still even when there is no tool.
    if (selectionIsEmpty()) {
        if (EditorCamera* editorCamera = camera()) editorCamera->gestureRotate(event);
    } else if (Tool* tool = currentTool()) {
        tool->gestureRotate(event->asGestureEvent());
    }
    repaint();
}

void GUIInteractionComponent::gestureRotateEnded(engine3D::GUIEvent* event) {
    // Only the tool is told of the end; a rotation that went to the camera needs no closing call
    // here.
    if (!selectionIsEmpty()) {
        if (Tool* tool = currentTool()) tool->gestureRotateEnded(event->asGestureEvent());
    }
    repaint();
}

// ---- Per frame

void GUIInteractionComponent::update(float frameTime) {
    EditorHost* editor = host();
    const std::int64_t frame = editor != nullptr ? editor->getFrameCount() : 0;
    // If the layer updates three times during frame 120, only the first call gets through, and its
    // frameTime is the one used. Starting from -1 lets a frame count of 0 pass as new.
    if (frame == lastRecognizerFrame) return;
    lastRecognizerFrame = frame;
    mRecognizer->update(frameTime);
}

// ---- Gestures

void GUIInteractionComponent::tapped(engine3D::GUIGestureEvent* event) {
    Tool* tool = currentTool();
    // A tool that returns true has used the tap and keeps the browser as it is. The host is
    // notified of the tap in both cases.
    if (tool == nullptr || !tool->tapped(event)) {
        if (EditorHost* editor = host()) editor->switchCurrentBrowser(0);
    }
    if (EditorHost* editor = host()) editor->notifyTapped();
    repaint();
}

void GUIInteractionComponent::doubleTapped(engine3D::GUIGestureEvent* event) {
    if (EditorCamera* editorCamera = camera()) editorCamera->doubleTapped(event);
    repaint();
}

void GUIInteractionComponent::panBegan(engine3D::GUIGestureEvent* event) {
    // Remembered before the tool answers, so the whole pan stays with this tool even if another
    // becomes current meanwhile. The pointer is not owned: the tool must live until panEnded.
    panTool = currentTool();
    if (panTool == nullptr || !panTool->panBegan(event)) {
        if (EditorCamera* editorCamera = camera()) editorCamera->panBegan(event);
    }
    repaint();
}

void GUIInteractionComponent::panUpdated(engine3D::GUIGestureEvent* event) {
    // The tool is asked again at every update, so one pan can pass between tool and camera from
    // one update to the next.
    if (panTool == nullptr || !panTool->panUpdated(event)) {
        if (EditorCamera* editorCamera = camera()) editorCamera->panUpdated(event);
    }
    repaint();
}

void GUIInteractionComponent::panEnded(engine3D::GUIGestureEvent* event) {
    if (panTool == nullptr || !panTool->panEnded(event)) {
        if (EditorCamera* editorCamera = camera()) editorCamera->panEnded(event);
    }
    // Forgotten only after the end was offered; without a pan tool, updates go straight to the
    // camera.
    panTool = nullptr;
    repaint();
}

void GUIInteractionComponent::pinchBegan(engine3D::GUIGestureEvent* event) {
    if (EditorCamera* editorCamera = camera()) editorCamera->pinchBegan(event);
    repaint();
}

void GUIInteractionComponent::pinchUpdated(engine3D::GUIGestureEvent* event) {
    if (EditorCamera* editorCamera = camera()) editorCamera->pinchUpdated(event);
    repaint();
}

void GUIInteractionComponent::pinchEnded(engine3D::GUIGestureEvent* event) {
    if (EditorCamera* editorCamera = camera()) editorCamera->pinchEnded(event);
    repaint();
}

// ---- Keys

void GUIInteractionComponent::tracerToggle(int tool, const char* activeKey, const char* inactiveKey) {
    EditorHost* editor = host();
    if (editor == nullptr) return;
    ToolManager* manager = ToolManager::instance();
    // Read before the switch below: if the tool is already current, the message is the one for
    // turning it off. Without a tool manager it counts as not current.
    const bool current = manager != nullptr && manager->currentToolIndex() == tool;
    const std::string key = current ? inactiveKey : activeKey;
    Localization* localization = Localization::getInstance();
    // Without a localization the raw key is shown.
    editor->setMessage(localization != nullptr ? localization->localize(key) : key);
    // Lowering the flag before raising it produces a change even when it was still up from an
    // earlier message.
    editor->setMessageFlag(false);
    editor->setMessageFlag(true);
    editor->switchCurrentBrowser(0);
    editor->switchCurrentTool(tool);
}

void GUIInteractionComponent::digitShortcut(engine3D::GUIKeyEvent& event) {
    // The native codes place 6 (22) before 5 (23), so the range 18 to 23 covers exactly the digits
    // 1 to 6.
    const std::int32_t code = event.nativeKeyCode;
    if (code < kNativeDigit1 || code > kNativeDigit5) return;
    EditorHost* editor = host();
    // The catalogue browser of the 6 exists only in the 3D view; elsewhere the key is
    // swallowed whatever the modifiers.
    if (code == kNativeDigit6 && (editor == nullptr || editor->editionMode() != arch::eEditionMode3D)) {
        event.handled = true;
        return;
    }
    // Alternate leaves the event unhandled for others, even together with Command (modifiers 3). A
    // bare digit (0) is marked handled but does nothing, and Command alone (1) runs the shortcut.
    if ((event.modifiers & kModifierAlternate) != 0) return;
    event.handled = true;
    if ((event.modifiers & kModifierCommand) == 0 || editor == nullptr) return;
    switch (code) {
    case kNativeDigit1:
        tracerToggle(2, "TRACER_TERRAIN_ACTIVE", "TRACER_TERRAIN_DESACTIVE");
        break;
    case kNativeDigit2:
        tracerToggle(3, "TRACER_PIECE_ACTIVE", "TRACER_PIECE_DESACTIVE");
        break;
    case kNativeDigit3:
        tracerToggle(4, "TRACER_MUR_ACTIVE", "TRACER_MUR_DESACTIVE");
        break;
    case kNativeDigit4:
        editor->switchCurrentBrowser(1);
        break;
    case kNativeDigit6:
        editor->switchCurrentBrowser(4);
        break;
    case kNativeDigit5:
        editor->switchCurrentBrowser(3);
        break;
    default:
        break;
    }
}

void GUIInteractionComponent::keyPressed(engine3D::GUIEvent* event) {
    auto* key = dynamic_cast<engine3D::GUIKeyEvent*>(event);
    if (key == nullptr) return;
    // The camera has first claim on the key; marking it handled ends the processing here.
    if (EditorCamera* editorCamera = camera()) editorCamera->keyPressed(key);
    if (key->handled) return;
    EditorHost* editor = host();
    if (editor == nullptr || editor->hasCommandGroup()) return;

    // Does not end the method: the digits are matched by native code, while the switch below
    // matches keyCode.
    digitShortcut(*key);

    const std::uint32_t modifiers = key->modifiers;
    const bool alternate = (modifiers & kModifierAlternate) != 0;
    const bool command = (modifiers & kModifierCommand) != 0;
    switch (key->keyCode) {
    case kKeyB:
        if (alternate) break;
        if (command) editor->toggleEditionMode();
        key->handled = true;
        break;
    case kKeyZ:
        if (alternate) break;
        if (command) {
            // Command with Shift (1 | 4 = 5) redoes, Command alone undoes. The key is marked
            // handled even when there is nothing to undo or redo, and also without Command.
            if ((modifiers & kModifierShift) != 0) {
                if (editor->isRedoable()) editor->redo();
            } else if (editor->isUndoable()) {
                editor->undo();
            }
        }
        key->handled = true;
        break;
    case kKeyPageUp:
        editor->changeCurrentStoreyUpper();
        break;
    case kKeyPageDown:
        editor->changeCurrentStoreyLower();
        break;
    default:
        break;
    }
    repaint();
}

void GUIInteractionComponent::keyReleased(engine3D::GUIEvent* event) {
    auto* key = dynamic_cast<engine3D::GUIKeyEvent*>(event);
    if (key == nullptr) return;
    if (EditorCamera* editorCamera = camera()) editorCamera->keyReleased(key);
    if (key->handled) return;
    EditorHost* editor = host();
    if (editor == nullptr || editor->hasCommandGroup()) return;

    if (key->keyCode == kKeyEscape || key->keyCode == kKeyBack) {
        ToolManager* manager = ToolManager::instance();
        const int current = manager != nullptr ? manager->currentToolIndex() : 0;
        // Tools 0 and 1 stay current on Escape or Back; from any other, such as 3, the editor
        // returns to its default tool. A missing manager reads as 0, so nothing is switched, yet
        // the key still counts as handled.
        if (current != 0 && current != 1) editor->switchToDefaultTool();
        key->handled = true;
    }
    if (key->keyCode == kKeyReturn && (key->modifiers & kModifierAlternate) != 0) {
        SettingsSource* settings = SettingsSource::getInstance();
        // Missing settings read as windowed, so the request is then for full screen.
        const bool fullScreen = settings != nullptr && settings->isWindowFullscreen();
        editor->requestFullScreen(!fullScreen);
    }
    repaint();
}

// ---- Entities

void GUIInteractionComponent::elementEntityRemoved(ElementEntity* entity) {
    // Drops the plain pointers that lead into this entity, so a later drag step cannot follow them
    // after it is deleted. It also runs for each entity when the followed storey changes, although
    // those entities may live on.
    if (entity == nullptr) return;
    if (gripSubEntity != nullptr && entity->hasSubEntity(gripSubEntity)) gripSubEntity = nullptr;
    if (materialTarget != nullptr && entity->hasSubEntity(materialTarget)) materialTarget = nullptr;
}

} // namespace core
