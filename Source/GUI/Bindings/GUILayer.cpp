/*
 * Carries the view's input into the engine by three routes. Touches go unchanged to the engine's
 * layer. The four drag entries meet in dispatchDrag, which keeps the record that draggedData takes
 * the engine's pointer from. The wheel goes to the interaction component, and keys go to whichever
 * component holds the key focus, after the layer has noted their state. Only drags leave state
 * here between calls.
 */
#include "GUI/Bindings/GUILayer.h"

#include <utility>

#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "Platform/Logger.h"

namespace bindings {

// Both engine pointers stay null, so a double must not let a base dispatch run.
GUILayer::GUILayer() = default;

GUILayer::GUILayer(engine3D::GUILayer& layer, engine3D::GUIComponent& interaction)
    : mLayer(&layer), mInteraction(&interaction) {}

GUILayer::~GUILayer() = default;

// ---- Touches ----

void GUILayer::dispatchTouchBegan(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y) {
    mLayer->dispatchTouchBegan(touch, count, x, y);
}

void GUILayer::dispatchTouchMoved(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y) {
    mLayer->dispatchTouchMoved(touch, count, x, y);
}

void GUILayer::dispatchTouchEnded(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y) {
    mLayer->dispatchTouchEnded(touch, count, x, y);
}

// ---- Drags ----

void GUILayer::dispatchDragEntered(const std::string& type, const DragRecord& record, std::int32_t x,
                                   std::int32_t y) {
    VMR_LOG_DEBUG("Binding method - dispatchDragEntered()");
    dispatchDrag(DragStep::kEntered, type, record, x, y);
}

void GUILayer::dispatchDragExited(const std::string& type, const DragRecord& record, std::int32_t x,
                                  std::int32_t y) {
    VMR_LOG_DEBUG("Binding method - dispatchDragExited()");
    dispatchDrag(DragStep::kExited, type, record, x, y);
}

void GUILayer::dispatchDragMoved(const std::string& type, const DragRecord& record, std::int32_t x,
                                 std::int32_t y) {
    VMR_LOG_DEBUG("Binding method - dispatchDragMoved()");
    dispatchDrag(DragStep::kMoved, type, record, x, y);
}

void GUILayer::dispatchDragDroped(const std::string& type, const DragRecord& record, std::int32_t x,
                                  std::int32_t y) {
    VMR_LOG_DEBUG("Binding method - dispatchDragDroped()");
    dispatchDrag(DragStep::kDropped, type, record, x, y);
}

// Runs in a fixed order: keep the record, hand it to the engine, let it go. For example, a move
// with no drag under way copies record A; a second move carrying B still sends A; the drop sends A
// and clears it, and the next move would start a new drag.
void GUILayer::dispatchDrag(DragStep step, const std::string& type, const DragRecord& record, std::int32_t x,
                            std::int32_t y) {
    // A drag's first event starts it with a copy of its record; an entered event always
    // starts a new one. The record the screen hands later is the same drag's.
    if (step == DragStep::kEntered || !mDragging) {
        mDragRecord = record;
        mDragging = true;
    }
    // Taken after the copy above, and from the kept member, never from the caller's `record`,
    // which may not outlive this call.
    void* data = draggedData();
    switch (step) {
    case DragStep::kEntered:
        mLayer->dispatchDragEntered(type, data, x, y);
        break;
    case DragStep::kMoved:
        mLayer->dispatchDragMoved(type, data, x, y);
        break;
    case DragStep::kExited:
        mLayer->dispatchDragExited(type, data, x, y);
        break;
    case DragStep::kDropped:
        mLayer->dispatchDragDroped(type, data, x, y);
        break;
    }
    // The engine is done with the record once the drag has ended.
    if (step == DragStep::kExited || step == DragStep::kDropped) {
        // Only after the engine's call has returned, since the drop reads the record through
        // `data`. A drop that comes with no drag under way is therefore kept, sent and cleared
        // within this one call.
        mDragRecord = std::monostate{};
        mDragging = false;
    }
}

void* GUILayer::draggedData() {
    // The engine takes the record as an untyped pointer and only ever reads it.
    if (const auto* object = std::get_if<ObjectInformation>(&mDragRecord))
        return const_cast<core::ObjectInformation*>(CoreAccess::getCppObject(*object));
    if (auto* material = std::get_if<MaterialInformation>(&mDragRecord))
        return const_cast<core::MaterialInformation*>(CoreAccess::getCppObject(*material));
    // A drag with no record still reaches the engine, with a null pointer beside its type.
    return nullptr;
}

// ---- Wheel and keys ----

void GUILayer::dispatchWheel(std::int32_t delta, std::int32_t x, std::int32_t y) {
    // The event lives on the stack and is handled before this returns, so a handler must not keep
    // its address.
    engine3D::GUIDeviceEvent wheel(engine3D::eEventDeviceZoom, delta, {x, y});
    mInteraction->handleEvent(&wheel);
}

void GUILayer::dispatchKeyPressed(std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers) {
    dispatchKey(true, qtKey, nativeDigit, modifiers);
}

void GUILayer::dispatchKeyReleased(std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers) {
    dispatchKey(false, qtKey, nativeDigit, modifiers);
}

void GUILayer::dispatchKey(bool pressed, std::int32_t qtKey, std::int32_t nativeDigit,
                           std::uint32_t modifiers) {
    // The held state is set before the event goes out, so a handler that asks the layer sees this
    // key's new state. It is also set when nothing has the focus, so a release is still noted
    // after the focus has gone.
    mLayer->setKeyPressed(qtKey, pressed);
    engine3D::GUIKeyEvent key(modifiers, pressed ? engine3D::eEventKeyPressed : engine3D::eEventKeyReleased,
                              qtKey, nativeDigit);
    // The focus is looked up for each event, so a press and its release may reach different
    // components; without a focus the event is dropped.
    if (engine3D::GUIComponent* focus = mLayer->getKeyFocus()) focus->handleEvent(&key);
}

} // namespace bindings
