#pragma once
// The interface through which the GUI interaction component offers the user's input to the
// current tool of the tool manager. An input operation returns whether the tool handled the
// event; one it leaves (false) goes to the camera. Every operation has a default body that
// handles nothing, so a tool implements only what it reacts to; `reset` abandons whatever
// gesture the tool has in progress and every tool implements it.
//
// The pan operations receive the recognizer's pan gestures and also the drag-and-drop events
// of a catalogue drag, hence their common base. The two entity operations hear of every
// element entity created on or removed from the storey the tool manager follows.
//
// The tool manager owns the tools and hands each the editor's context at construction: the
// host, the scene, the current site and storey are read through it, never through a
// process-wide accessor. Main thread only.

namespace engine3D {
class GUIEvent;
class GUIGestureEvent;
class GUILocatedEvent;
class GUIPointerEvent;
class GUITouchEvent;
} // namespace engine3D

namespace core {

class EditorContext;
class EditorHost;
class ElementEntity;

class Tool {
public:
    // The context outlives the tool.
    explicit Tool(EditorContext& context) : mContext(context) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual void reset() = 0;
    virtual bool touchBegan(engine3D::GUITouchEvent* /*event*/) { return false; }
    virtual bool touchMoved(engine3D::GUITouchEvent* /*event*/) { return false; }
    virtual bool touchEnded(engine3D::GUITouchEvent* /*event*/) { return false; }
    // Nothing calls it.
    virtual void spare1(engine3D::GUIEvent* /*event*/) {}
    // The rotation since the previous event, in whole degrees, is in the event.
    virtual bool gestureRotate(engine3D::GUIGestureEvent* /*event*/) { return false; }
    virtual bool gestureRotateEnded(engine3D::GUIGestureEvent* /*event*/) { return false; }
    virtual bool pointerPressed(engine3D::GUIPointerEvent* /*event*/) { return false; }
    virtual bool pointerMoved(engine3D::GUIPointerEvent* /*event*/) { return false; }
    virtual bool pointerDragged(engine3D::GUIPointerEvent* /*event*/) { return false; }
    virtual bool pointerReleased(engine3D::GUIPointerEvent* /*event*/) { return false; }
    // Nothing calls these two.
    virtual bool spare2(engine3D::GUIEvent* /*event*/) { return false; }
    virtual bool spare3(engine3D::GUIEvent* /*event*/) { return false; }
    virtual bool tapped(engine3D::GUIGestureEvent* /*event*/) { return false; }
    virtual bool panBegan(engine3D::GUILocatedEvent* /*event*/) { return false; }
    virtual bool panUpdated(engine3D::GUILocatedEvent* /*event*/) { return false; }
    virtual bool panEnded(engine3D::GUILocatedEvent* /*event*/) { return false; }
    virtual void elementEntityInstanciated(ElementEntity* /*entity*/) {}
    virtual void elementEntityDestroyed(ElementEntity* /*entity*/) {}

    EditorContext& context() const { return mContext; }

protected:
    // The host, for a tool at work: a tool handling input without one is a programming
    // error, asserted (logged) at the call; the caller then skips the host's part.
    EditorHost* requiredHost(const char* operation) const;

private:
    EditorContext& mContext;
};

} // namespace core
