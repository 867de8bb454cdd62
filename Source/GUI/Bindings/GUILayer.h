#pragma once
// The editor's render view's input carried into the engine's touch and gesture layer:
// touches, which the engine queues until the next Application::update; catalogue drags,
// handled at once; and, for a desktop, the wheel and the keys, which the view's
// interaction component takes as the device's own events (the key focus gets the keys and
// the layer keeps which are held).
//
// A drag event carries its type ("Object", "ObjectCopy", "Material", "MaterialOverlay")
// and the dragged record. The engine keeps the record's address for the whole drag, so the
// wrapper keeps its own copy from the drag's first event (entered, or whichever comes
// first) until the drop or the exit, and hands the engine that copy at every event: a
// record the screen lets go of meanwhile (a material's value dies with its cell) never
// leaves the engine with a dangling pointer. An object's copy refers to the catalogue's
// record, a material's is a copy of the material record. Each drag event writes its
// "Binding method - dispatchDrag...()" line at DEBUG.
//
// Positions are render-view pixels from the top left, y down. Application owns the one
// wrapper over the GUI manager's layer and interaction component (getGUILayer). Every
// operation is virtual so that screen tests use the recording double of bindings_testing.
// Main thread only.

#include <cstdint>
#include <string>
#include <variant>

#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/ObjectInformation.h"

namespace engine3D {
class GUIComponent;
class GUILayer;
} // namespace engine3D

namespace bindings {

// What a drag carries: a catalogue object, a material, or nothing.
using DragRecord = std::variant<std::monostate, ObjectInformation, MaterialInformation>;

class GUILayer {
public:
    // Over the engine's layer and the component covering the view (not owned).
    GUILayer(engine3D::GUILayer& layer, engine3D::GUIComponent& interaction);
    virtual ~GUILayer();
    GUILayer(const GUILayer&) = delete;
    GUILayer& operator=(const GUILayer&) = delete;

    // One finger, the same `touch` from began to ended; `count` is the number of touches of
    // the platform's event.
    virtual void dispatchTouchBegan(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y);
    virtual void dispatchTouchMoved(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y);
    virtual void dispatchTouchEnded(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y);

    virtual void dispatchDragEntered(const std::string& type, const DragRecord& record, std::int32_t x,
                                     std::int32_t y);
    virtual void dispatchDragExited(const std::string& type, const DragRecord& record, std::int32_t x,
                                    std::int32_t y);
    virtual void dispatchDragMoved(const std::string& type, const DragRecord& record, std::int32_t x,
                                   std::int32_t y);
    virtual void dispatchDragDroped(const std::string& type, const DragRecord& record, std::int32_t x,
                                    std::int32_t y);

    // A wheel turn of `delta` (as the device gives it, 120 a notch on most mice; up is
    // positive) at (x, y).
    virtual void dispatchWheel(std::int32_t delta, std::int32_t x, std::int32_t y);
    // A key in the toolkit's codes (letters by their capital, special keys from
    // 0x01000000), the native code of a digit key (18 to 23 for 1, 2, 3, 4, 6, 5; else 0)
    // and the modifier bits (1 command or control, 2 alternate, 4 shift).
    virtual void dispatchKeyPressed(std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers);
    virtual void dispatchKeyReleased(std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers);

    // Whether a drag is under way: its record is kept.
    bool isDragging() const { return mDragging; }

protected:
    // For test doubles: no engine behind; every operation is theirs to answer.
    GUILayer();

private:
    friend struct CoreAccess;
    enum class DragStep { kEntered, kExited, kMoved, kDropped };

    void dispatchDrag(DragStep step, const std::string& type, const DragRecord& record, std::int32_t x,
                      std::int32_t y);
    // The address of the kept record's core record, as the engine takes it (null for none).
    void* draggedData();
    void dispatchKey(bool pressed, std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers);

    engine3D::GUILayer* mLayer = nullptr;
    engine3D::GUIComponent* mInteraction = nullptr;
    DragRecord mDragRecord;
    bool mDragging = false;
};

} // namespace bindings
