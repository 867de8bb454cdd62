#pragma once
// The root of the in-engine GUI. It owns the root component "ROOT" and the GUI node that
// carries the component tree in front of the camera, follows the size of its viewport
// (the viewport's shorter side measures 2 layer units), and keeps the key focus.
//
// Touches are not hit-tested: every touch goes to the root's first child (the plan and 3D
// view's interaction component). The dispatchTouch calls only queue events, keeping at
// most one waiting move per touch; update() runs the components' own updates and then
// delivers the queue, with positions relative to the target's top-left corner. Drags are
// delivered at once, also to the first child; a drag entering the view is offered from
// the first child up through its ancestors until one accepts it.
//
// A component that is destroyed is forgotten wherever the layer points at it: touches it
// received are then dropped, a drag it was the target of reaches nobody, and the key focus
// it held returns to the root (with no keyFocusLost on the dying component); the focus is
// null only while the root itself is destroyed.
//
// Enters the GUI layer list when constructed and leaves it when destroyed, so that the GUI
// manager's per-frame GUILayerList::updateAll reaches it. Owns the root and its tree and
// the GUI node; owns neither the viewport nor the parent node. The GUI node hangs from the
// parent node, which must outlive the layer unless setParentNode(nullptr) is called first.
// Main thread only: touch calls may come at any time between frames.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/GUI/GUILayerListEntry.h"
#include "Engine3D/GUI/GUITouchRecord.h"
#include "Engine3D/Render/ViewportListener.h"
#include "Math/Vector2.h"

namespace engine3D {

class GUIComponent;
class GUIDragAndDropEvent;
class GUITouchEvent;
class GUITouchProxy;
class PickLayer;
class SceneNode;
class Viewport;

class GUILayer : public ViewportListener, public GUILayerListEntry {
public:
    // The angle the GUI plane fills across the root's width, in radians (about 105.88°).
    static constexpr float kFieldOfView = 1.847995638847351f;
    static constexpr const char* kRootName = "ROOT";

    // Makes the root "ROOT" (key-focusable, holding the key focus) under the GUI node, and
    // follows the pick layer's viewport when one is given.
    explicit GUILayer(PickLayer* pickLayer = nullptr);
    ~GUILayer() override;

    // Follows `viewport` (or none): leaves the old one's listeners, joins the new one's and
    // takes its size at once. Nothing when it is the current one.
    void setViewport(Viewport* viewport);
    Viewport* getViewport() const { return mViewport; }
    // The pick layer whose viewport the GUI follows (not owned), or none: leaves the current
    // viewport, then takes the new pick layer's. Nothing when it is the current one.
    void setPickLayer(PickLayer* pickLayer);
    PickLayer* getPickLayer() const { return mPickLayer; }
    // 0 without a viewport.
    std::uint32_t getViewportWidth() const;
    std::uint32_t getViewportHeight() const;

    // Places the GUI node in front of the parent node's origin so that the root's width
    // spans kFieldOfView, and sizes the root so that the shorter side measures 2. Nothing
    // when either side is 0.
    void resized(std::uint32_t width, std::uint32_t height) override;

    // Hangs the GUI node from `node` (null: from nothing).
    void setParentNode(SceneNode* node);
    SceneNode* getParentNode() const { return mParentNode; }
    SceneNode* getGUINode() const { return mGUINode; }
    GUIComponent* getRoot() const { return mRoot; }

    // Moves the key focus to `component`, or to the root for null: the holder's
    // keyFocusLost, then the new holder's keyFocusGained. A component that is not
    // key-focusable is refused with an INFO line and nothing changes.
    void setKeyFocus(GUIComponent* component);
    GUIComponent* getKeyFocus() const { return mKeyFocus; }
    // Whether the key is held; false for a key never reported.
    bool isKeyPressed(std::int32_t keyCode) const;
    // Records whether the key is held, as the source of key events reports it.
    void setKeyPressed(std::int32_t keyCode, bool pressed) { mPressedKeys[keyCode] = pressed; }

    // While on, each active touch has a GUITouchProxy child under the root.
    void setShowTouches(bool show) { mShowTouches = show; }
    bool getShowTouches() const { return mShowTouches; }

    // Queue a touch of the given id at (x, y) in viewport pixels (origin top-left, y down)
    // for the next update. A move or an end discards the move of the same touch still
    // waiting. The touch count is not used.
    void dispatchTouchBegan(std::int32_t touchId, std::int32_t touchCount, std::int32_t x, std::int32_t y);
    void dispatchTouchMoved(std::int32_t touchId, std::int32_t touchCount, std::int32_t x, std::int32_t y);
    void dispatchTouchEnded(std::int32_t touchId, std::int32_t touchCount, std::int32_t x, std::int32_t y);

    // Deliver a drag of `type` carrying `data` (not owned, never read) at (x, y) in
    // viewport pixels, at once.
    void dispatchDragEntered(const std::string& type, void* data, std::int32_t x, std::int32_t y);
    void dispatchDragExited(const std::string& type, void* data, std::int32_t x, std::int32_t y);
    void dispatchDragMoved(const std::string& type, void* data, std::int32_t x, std::int32_t y);
    void dispatchDragDroped(const std::string& type, void* data, std::int32_t x, std::int32_t y);
    // The component that accepted the current drag, or null.
    GUIComponent* getDragTarget() const { return mDragTarget; }

    // Once per frame: every component's update in pre-order, then the queued touches in
    // order. Touches queued meanwhile wait for the next update.
    void update(float frameTime) override;

    // Called by a dying component: every reference to it is cleared (see above).
    void forgetComponent(GUIComponent* component);

private:
    void deliverBegan(const GUITouchEvent& queued);
    void deliverMoved(const GUITouchEvent& queued);
    void deliverEnded(const GUITouchEvent& queued);
    void queueTouch(std::uint32_t kind, std::int32_t touchId, std::int32_t x, std::int32_t y);
    // The root's first child, the receiver of every touch and drag; null when there is none.
    GUIComponent* firstChild() const;
    // The position relative to the component's top-left corner.
    math::Vector2<int> localPosition(const GUIComponent* component, const math::Vector2<int>& position) const;
    // Points the event's touch map at every active touch's record.
    void fillTouches(GUITouchEvent& event);
    // Gives the component a copy of the event at its local position; answers whether the
    // copy came back accepted.
    bool offerLocalCopy(GUIComponent* component, const GUIDragAndDropEvent& event);

    // The component that received each active touch's beginning (null once forgotten).
    std::map<std::int32_t, GUIComponent*> mTouchTargets;
    // The latest position of each active touch; events point at these records.
    std::map<std::int32_t, GUITouchRecord> mTouchRecords;
    // Owned through the root's tree.
    std::map<std::int32_t, GUITouchProxy*> mTouchProxies;
    Viewport* mViewport = nullptr;
    PickLayer* mPickLayer = nullptr;
    GUIComponent* mRoot = nullptr;
    SceneNode* mGUINode = nullptr;
    SceneNode* mParentNode = nullptr;
    GUIComponent* mDragTarget = nullptr;
    GUIComponent* mKeyFocus = nullptr;
    // The keys reported held or released (setKeyPressed).
    std::map<std::int32_t, bool> mPressedKeys;
    bool mShowTouches = false;
    // Touch events waiting for the next update.
    std::vector<std::unique_ptr<GUITouchEvent>> mEventQueue;
};

} // namespace engine3D
