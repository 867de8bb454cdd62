#pragma once
// The one GUI component that covers the plan and 3D view. The GUI layer hands it every
// touch, pointer, wheel, rotation and key event of the view; its gesture recognizer turns
// the raw touches into taps, double taps, pans and pinches. One rule throughout: the
// current tool of the tool manager gets the event first, and what the tool does not use
// goes to the camera. Pinches, double taps and wheel turns always go to the camera; a tap
// no tool uses closes the catalogue browser. Keys carry the editor's shortcuts (tracer
// toggles, browsers, undo and redo, storeys, 2D/3D, full screen) and are ignored while a
// command group is open, so that no shortcut cuts into a gesture.
//
// A pan keeps the tool that was current at its beginning (`panTool`): a pan that tool
// refused still offers every update and its end to it first, and the camera gets what it
// refuses. The recognizer runs at most once per drawn frame (the host's frame count),
// however often the layer updates the component.
//
// The recognizer's distances come from the screen metrics given at construction, or, when
// none are given, from the platform's screen (PlatformScreenMetrics). A dropped object is
// made on the current storey of the editor context given at construction (the GUI
// manager's, which must outlive the component).
//
// Registers with the camera as its listener while it lives. Made and owned by the GUI
// manager, which deletes it with its layer. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Core/Scene/ElementEntityInstanciationListener.h"
#include "Core/Scene/PlatformScreenMetrics.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIGestureRecognizerListener.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"
#include "Math/Vector3.h"

namespace arch {
class Object;
struct ObjectSnapshot;
} // namespace arch

namespace engine3D {
class GUIGestureRecognizer;
class GUIKeyEvent;
class Material;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class EditorContext;
class ObjectEntity;
class SubEntity;
class Tool;
class MaterialInformation;
class ObjectInformation;

class GUIInteractionComponent : public engine3D::GUIComponent,
                                public ElementEntityInstanciationListener,
                                public engine3D::GUIGestureRecognizerListener,
                                public EditorCameraListener {
public:
    static constexpr const char* kName = "GUIInteractionComponent";

    // Modifier bits of key and pointer events.
    static constexpr std::uint32_t kModifierCommand = 1u;
    static constexpr std::uint32_t kModifierAlternate = 2u;
    static constexpr std::uint32_t kModifierShift = 4u;

    // Key codes of the shortcuts.
    static constexpr std::int32_t kKeyB = 0x42;
    static constexpr std::int32_t kKeyZ = 0x5A;
    static constexpr std::int32_t kKeyEscape = 0x01000000;
    static constexpr std::int32_t kKeyReturn = 0x01000004;
    static constexpr std::int32_t kKeyPageUp = 0x01000016;
    static constexpr std::int32_t kKeyPageDown = 0x01000017;
    static constexpr std::int32_t kKeyControl = 0x01000021;
    static constexpr std::int32_t kKeyBack = 0x01000061;
    // Native codes of the digit keys 1, 2, 3, 4, 6 and 5.
    static constexpr std::int32_t kNativeDigit1 = 18;
    static constexpr std::int32_t kNativeDigit2 = 19;
    static constexpr std::int32_t kNativeDigit3 = 20;
    static constexpr std::int32_t kNativeDigit4 = 21;
    static constexpr std::int32_t kNativeDigit6 = 22;
    static constexpr std::int32_t kNativeDigit5 = 23;

    // `metrics` (not owned, must outlive the component) replaces the platform's screen.
    explicit GUIInteractionComponent(EditorContext& context,
                                     const engine3D::ScreenMetrics* metrics = nullptr);
    ~GUIInteractionComponent() override;

    // ---- engine3D::GUIComponent ----
    void touchBegan(engine3D::GUITouchEvent* event) override;
    void touchMoved(engine3D::GUITouchEvent* event) override;
    void touchEnded(engine3D::GUITouchEvent* event) override;
    void pointerPressed(engine3D::GUILocatedEvent* event) override;
    void pointerMoved(engine3D::GUILocatedEvent* event) override;
    void pointerDragged(engine3D::GUILocatedEvent* event) override;
    void pointerReleased(engine3D::GUILocatedEvent* event) override;
    // The wheel: the device's zoom gesture.
    void gestureZoom(engine3D::GUIEvent* event) override { wheel(event); }
    void wheel(engine3D::GUIEvent* event);
    void gestureRotate(engine3D::GUIEvent* event) override;
    void gestureRotateEnded(engine3D::GUIEvent* event) override;
    void keyPressed(engine3D::GUIEvent* event) override;
    void keyReleased(engine3D::GUIEvent* event) override;
    void update(float frameTime) override;
    // Catalogue drags (GUIInteractionComponentDrops.cpp): an object or the copied objects
    // created at once inside an open command group and moved by the selection tool, kept as
    // one undo step by a valid drop and taken back by an invalid one or by leaving the view;
    // a material previewed on what lies under the finger and applied by the drop.
    void dragEntered(engine3D::GUIDragAndDropEvent* event) override;
    void dragMoved(engine3D::GUIDragAndDropEvent* event) override;
    void drop(engine3D::GUIDragAndDropEvent* event) override;
    void dragExited(engine3D::GUIDragAndDropEvent* event) override;

    // ---- ElementEntityInstanciationListener ----
    // A new entity changes nothing here; a removed one may hold the grip or the material target.
    void elementEntityAdded(ElementEntity* /*entity*/) override {}
    void elementEntityRemoved(ElementEntity* entity) override;

    // ---- engine3D::GUIGestureRecognizerListener ----
    void tapped(engine3D::GUIGestureEvent* event) override;
    void doubleTapped(engine3D::GUIGestureEvent* event) override;
    void panBegan(engine3D::GUIGestureEvent* event) override;
    void panUpdated(engine3D::GUIGestureEvent* event) override;
    void panEnded(engine3D::GUIGestureEvent* event) override;
    void pinchBegan(engine3D::GUIGestureEvent* event) override;
    void pinchUpdated(engine3D::GUIGestureEvent* event) override;
    void pinchEnded(engine3D::GUIGestureEvent* event) override;

    // ---- EditorCameraListener ----
    // The object of a catalogue drag travels with the camera (auto-pan), under the finger.
    void cameraTransformChanged() override;

    engine3D::GUIGestureRecognizer& gestureRecognizer() { return *mRecognizer; }

    // The tool that received the running pan's beginning, null outside a pan.
    Tool* panTool = nullptr;
    // The pointer button held since its press, 0 when none.
    std::uint32_t activePointerButton = 0;
    // The sub-entity carrying a catalogue drag and the one under a dragged material; both
    // are forgotten when their entity goes.
    SubEntity* gripSubEntity = nullptr;
    SubEntity* materialTarget = nullptr;
    // The frame count of the last recognizer update; -1 before the first.
    std::int64_t lastRecognizerFrame = -1;
    // The object created by an object drag (the last one of a copy drag), and the command
    // group the drag opened; null outside an object drag.
    ObjectEntity* draggedObjectEntity = nullptr;
    utilities::UndoCommandGroup* dragCommandGroup = nullptr;
    // The tool that was handed the object drag: its later moves, drop and exit go to it
    // (null when no tool took the drag).
    Tool* dragTool = nullptr;
    // The camera's position minus the dragged object's.
    math::Vector3<float> cameraOffset{0.0f, 0.0f, 0.0f};
    // The material of a material drag, made once with an empty name (named while a
    // material drag runs and its material loaded), and the world point of its last pick.
    std::shared_ptr<engine3D::Material> dragMaterial;
    math::Vector3<float> materialHitPoint{0.0f, 0.0f, 0.0f};

private:
    // The tool at the tool manager's current index; null without a running tool machine.
    static Tool* currentTool();
    static void repaint();
    // Runs a digit shortcut; answers whether the code is one of them.
    void digitShortcut(engine3D::GUIKeyEvent& event);
    void tracerToggle(int tool, const char* activeKey, const char* inactiveKey);

    // Object drags.
    void objectDragEntered(engine3D::GUIDragAndDropEvent& event);
    void objectCopyDragEntered(engine3D::GUIDragAndDropEvent& event);
    // Creates the object of `snapshot` in the drag's group with its constraints (and
    // `materials` when given) and makes it the dragged one; null when it could not be made.
    arch::Object* createDraggedObject(const arch::ObjectSnapshot& snapshot,
                                      const std::map<std::string, std::string>* materials);
    // Takes the move grip's first sub-entity for the drag, selects the dragged object
    // (replacing the selection or added to it) and lays the grips out; false, with the
    // drag's group cancelled, when the grip has no sub-entity.
    bool takeMoveGrip(bool replace);
    void objectDropped(engine3D::GUIDragAndDropEvent& event);
    void validObjectDropped(arch::Object& object);
    void cancelObjectDrag();
    // Material drags (GUIInteractionComponentMaterials.cpp).
    void materialDragEntered(engine3D::GUIDragAndDropEvent& event);
    void materialDragMoved(engine3D::GUIDragAndDropEvent& event);
    void materialDropped(engine3D::GUIDragAndDropEvent& event);
    void materialDragExited(engine3D::GUIDragAndDropEvent& event);

    EditorContext& mContext;
    PlatformScreenMetrics mPlatformMetrics;
    std::unique_ptr<engine3D::GUIGestureRecognizer> mRecognizer;
};

} // namespace core
