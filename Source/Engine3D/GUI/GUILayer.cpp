/*
 * Sizes and places the component tree to fit the viewport, and routes touches, drags and key focus
 * into it. Touches take two steps: the dispatch calls only queue them in viewport pixels, then
 * update() runs the component updates, turns each queued event into one local to its target and
 * hands it over. The target chosen when a touch begins stays in mTouchTargets, so later moves and
 * the end follow it. Drags skip the queue and share mDragTarget between calls. When a component
 * dies, forgetComponent() nulls it in these shared fields, and the delivery code checks for null.
 */
#include "Engine3D/GUI/GUILayer.h"

#include <cmath>

#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/GUI/GUITouchProxy.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Logger.h"

namespace engine3D {

using Vector2i = math::Vector2<int>;

GUILayer::GUILayer(PickLayer* pickLayer) {
    mRoot = new GUIComponent();
    mRoot->setName(kRootName);
    mRoot->setKeyFocusable(true);
    // Must follow setKeyFocusable(true), or setKeyFocus() would refuse the root and leave no
    // focus. No holder exists yet, so only keyFocusGained is sent.
    setKeyFocus(mRoot);
    mGUINode = new SceneNode();
    mRoot->setLayer(this);
    mRoot->getRootNode()->setParent(mGUINode);
    // Comes last because taking a viewport calls resized(), which needs both the root and the GUI
    // node.
    setPickLayer(pickLayer);
}

GUILayer::~GUILayer() {
    mEventQueue.clear();
    if (mViewport != nullptr) mViewport->removeListener(this);
    mRoot->getRootNode()->setParent(nullptr);
    delete mGUINode;
    mGUINode = nullptr;
    // Cleared first, so that components destroyed with the tree leave no focus behind.
    GUIComponent* root = mRoot;
    mRoot = nullptr;
    mKeyFocus = nullptr;
    mDragTarget = nullptr;
    delete root;
    // The touch maps are emptied only after the tree is gone. The proxies belong to the tree, so
    // they are dropped here without a delete.
    mTouchRecords.clear();
    mTouchTargets.clear();
    mTouchProxies.clear();
}

// --- Viewport and placement

void GUILayer::setViewport(Viewport* viewport) {
    if (viewport == mViewport) return;
    if (mViewport != nullptr) mViewport->removeListener(this);
    mViewport = viewport;
    if (mViewport != nullptr) {
        mViewport->addListener(this);
        // Applies the present size now, without waiting for the viewport's next resize.
        resized(getViewportWidth(), getViewportHeight());
    }
}

void GUILayer::setPickLayer(PickLayer* pickLayer) {
    if (pickLayer == mPickLayer) return;
    // Leaving a pick layer also drops a viewport that was set directly through setViewport().
    if (mPickLayer != nullptr) setViewport(nullptr);
    mPickLayer = pickLayer;
    if (mPickLayer != nullptr) setViewport(mPickLayer->getViewport());
}

std::uint32_t GUILayer::getViewportWidth() const {
    return mViewport != nullptr ? static_cast<std::uint32_t>(mViewport->getWidth()) : 0;
}

std::uint32_t GUILayer::getViewportHeight() const {
    return mViewport != nullptr ? static_cast<std::uint32_t>(mViewport->getHeight()) : 0;
}

void GUILayer::resized(std::uint32_t width, std::uint32_t height) {
    // Either side may be a divisor below, so an empty viewport keeps the last placement and size.
    if (width == 0 || height == 0) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float t = std::tan(kFieldOfView / 2);
    // Seen from the parent node's origin, the root's width then spans the field of view in
    // either orientation.
    SceneNode::Transform placement = mGUINode->transform.mutableValue();
    // At distance d the view spans d * t to either side, so d is half the root's width over t,
    // which is about 1.324. For 1600 x 800 the root is 4 x 2 and z is -2 / 1.324, about -1.51; for
    // 800 x 1600 it is 2 x 4 at about -0.755. A square viewport takes the second form and gets 2 x
    // 2.
    placement.position = {0, 0, height < width ? -(w / h) / t : -1 / t};
    mGUINode->transform.set(placement);
    mRoot->setSize(height < width ? math::Vector2<float>{2 * w / h, 2} : math::Vector2<float>{2, 2 * h / w});
}

void GUILayer::setParentNode(SceneNode* node) {
    mParentNode = node;
    mGUINode->setParent(node);
}

// --- Key focus

void GUILayer::setKeyFocus(GUIComponent* component) {
    if (component != nullptr && !component->isKeyFocusable()) {
        VMR_LOG_INFO("WARNING : key focus requested on non-keyfocusable GUIComponent");
        return;
    }
    // The old holder is told while mKeyFocus still names it, and receives the component as
    // requested: null, not the root, when the focus falls back. Requesting the focus for its
    // present holder sends that component both calls.
    if (mKeyFocus != nullptr) mKeyFocus->keyFocusLost(component);
    mKeyFocus = component != nullptr ? component : mRoot;
    mKeyFocus->keyFocusGained();
}

bool GUILayer::isKeyPressed(std::int32_t keyCode) const {
    const auto found = mPressedKeys.find(keyCode);
    return found != mPressedKeys.end() && found->second;
}

void GUILayer::forgetComponent(GUIComponent* component) {
    // Entries are nulled rather than erased: deliverMoved() then skips the touch, while
    // deliverEnded() still finds it and removes its record and proxy.
    for (auto& entry : mTouchTargets)
        if (entry.second == component) entry.second = nullptr;
    // Nulled so that deliverEnded() or a repeated beginning does not delete the proxy a second
    // time.
    for (auto& entry : mTouchProxies)
        if (entry.second == component) entry.second = nullptr;
    if (mDragTarget == component) mDragTarget = nullptr;
    if (mKeyFocus == component) {
        // The dying component is not told it loses the focus: it is being destroyed.
        mKeyFocus = component == mRoot ? nullptr : mRoot;
        if (mKeyFocus != nullptr) mKeyFocus->keyFocusGained();
    }
}

// --- Touches

GUIComponent* GUILayer::firstChild() const {
    // The root is null while the destructor deletes the tree.
    if (mRoot == nullptr || mRoot->getChildren().empty()) return nullptr;
    return mRoot->getChildren().front();
}

// With the component's pixel rectangle starting at (200, 50), the position (260, 80) becomes (60,
// 30).
Vector2i GUILayer::localPosition(const GUIComponent* component, const Vector2i& position) const {
    return position - component->getPixelRect().origin;
}

void GUILayer::fillTouches(GUITouchEvent& event) {
    event.touches.clear();
    // The event gets pointers into mTouchRecords, not copies. Map elements keep their address
    // while other touches come and go, so a pointer holds until its own touch is erased.
    for (auto& entry : mTouchRecords) event.touches[entry.first] = &entry.second;
}

void GUILayer::queueTouch(std::uint32_t kind, std::int32_t touchId, std::int32_t x, std::int32_t y) {
    auto event = std::make_unique<GUITouchEvent>(kind, touchId, 1, Vector2i{x, y});
    event->accepted = true;
    // At most one move per touch waits: a newer move or the end replaces it.
    if (kind == eEventTouchMoved || kind == eEventTouchEnded) {
        // The replacement joins the back of the queue: with moves of touches 3 and 4 waiting, a
        // new move of touch 3 leaves 4, then 3. The loop must stop after the erase, which
        // invalidates the iterator.
        for (auto it = mEventQueue.begin(); it != mEventQueue.end(); ++it) {
            if ((*it)->kind == eEventTouchMoved && (*it)->touchId == touchId) {
                mEventQueue.erase(it);
                break;
            }
        }
    }
    mEventQueue.push_back(std::move(event));
}

void GUILayer::dispatchTouchBegan(std::int32_t touchId, std::int32_t, std::int32_t x, std::int32_t y) {
    queueTouch(eEventTouchBegan, touchId, x, y);
}

void GUILayer::dispatchTouchMoved(std::int32_t touchId, std::int32_t, std::int32_t x, std::int32_t y) {
    queueTouch(eEventTouchMoved, touchId, x, y);
}

void GUILayer::dispatchTouchEnded(std::int32_t touchId, std::int32_t, std::int32_t x, std::int32_t y) {
    queueTouch(eEventTouchEnded, touchId, x, y);
}

void GUILayer::update(float frameTime) {
    // Components update first, so touches are converted with the positions the components have
    // after this frame's update.
    mRoot->updateRecursive(frameTime);
    // Taken out first: a handler that queues a touch neither disturbs this loop nor loses
    // its event; it waits for the next update.
    std::vector<std::unique_ptr<GUITouchEvent>> queued;
    queued.swap(mEventQueue);
    for (const std::unique_ptr<GUITouchEvent>& event : queued) {
        switch (event->kind) {
        case eEventTouchBegan:
            deliverBegan(*event);
            break;
        case eEventTouchMoved:
            deliverMoved(*event);
            break;
        case eEventTouchEnded:
            deliverEnded(*event);
            break;
        default:
            break;
        }
    }
}

void GUILayer::deliverBegan(const GUITouchEvent& queued) {
    GUIComponent* target = firstChild();
    if (target == nullptr) return;
    GUITouchEvent event(queued.kind, queued.touchId, queued.touchCount,
                        localPosition(target, queued.position));
    if (mTouchRecords.find(queued.touchId) == mTouchRecords.end())
        mTouchRecords[queued.touchId] = GUITouchRecord{queued.touchId, event.position};
    event.accepted = true;
    if (mShowTouches) {
        // A touch that begins again without having ended keeps one proxy.
        const auto previous = mTouchProxies.find(queued.touchId);
        if (previous != mTouchProxies.end()) {
            GUITouchProxy* stale = previous->second;
            // Removed from the map before the delete, since a dying component calls
            // forgetComponent(), which walks this map.
            mTouchProxies.erase(previous);
            delete stale;
        }
        auto* proxy = new GUITouchProxy();
        mTouchProxies[queued.touchId] = proxy;
        proxy->setParent(mRoot);
    }
    // Filled once the record exists, so the touch appears in its own event.
    fillTouches(event);
    // Set before the handler runs: if the handler destroys the target, forgetComponent() finds the
    // entry and nulls it.
    mTouchTargets[queued.touchId] = target;
    target->touchBegan(&event);
}

void GUILayer::deliverMoved(const GUITouchEvent& queued) {
    const auto found = mTouchTargets.find(queued.touchId);
    // A touch that never began here, or whose target died, is dropped. Otherwise the target from
    // the beginning is used, even if another component is the first child by now.
    if (found == mTouchTargets.end() || found->second == nullptr) return;
    GUIComponent* target = found->second;
    GUITouchEvent event(eEventTouchMoved, queued.touchId, queued.touchCount,
                        localPosition(target, queued.position));
    // Stored before the touch map is filled, so the event lists this touch at its new position.
    mTouchRecords[queued.touchId] = GUITouchRecord{queued.touchId, event.position};
    fillTouches(event);
    target->touchMoved(&event);
}

void GUILayer::deliverEnded(const GUITouchEvent& queued) {
    const auto found = mTouchTargets.find(queued.touchId);
    if (found == mTouchTargets.end()) return;
    if (GUIComponent* target = found->second) {
        GUITouchEvent event(eEventTouchEnded, queued.touchId, queued.touchCount,
                            localPosition(target, queued.position));
        // The ending touch is still listed, at its last moved position.
        fillTouches(event);
        target->touchEnded(&event);
    }
    // Erased only after the handler returns, because the event points at this record. From here on
    // the lookups go by id and leave the target alone, as the handler may have destroyed it.
    mTouchRecords.erase(queued.touchId);
    const auto proxy = mTouchProxies.find(queued.touchId);
    if (proxy != mTouchProxies.end()) {
        GUITouchProxy* ended = proxy->second;
        mTouchProxies.erase(proxy);
        delete ended;
    }
    mTouchTargets.erase(queued.touchId);
}

// --- Drag and drop

bool GUILayer::offerLocalCopy(GUIComponent* component, const GUIDragAndDropEvent& event) {
    // The component sees and marks only this copy, so its answer is read from the copy and a
    // refusal does not alter the event offered to the next candidate.
    const std::unique_ptr<GUIEvent> copy(event.cloneAt(localPosition(component, event.position)));
    component->handleEvent(copy.get());
    return copy->accepted;
}

void GUILayer::dispatchDragEntered(const std::string& type, void* data, std::int32_t x, std::int32_t y) {
    GUIDragAndDropEvent event(eEventDragEntered, type, data, {x, y});
    event.accepted = true;
    // Offered from the first child upwards; the nearest component that accepts keeps it.
    GUIComponent* candidate = firstChild();
    mDragTarget = candidate;
    // mDragTarget moves along with the candidate and names it while its handler runs. If the first
    // child refuses and its parent accepts, the parent stays the target; if all refuse, the walk
    // runs out of parents and leaves null.
    while (candidate != nullptr) {
        if (offerLocalCopy(candidate, event)) break;
        candidate = candidate->getParent();
        mDragTarget = candidate;
    }
}

void GUILayer::dispatchDragMoved(const std::string& type, void* data, std::int32_t x, std::int32_t y) {
    GUIComponent* receiver = firstChild();
    if (receiver != mDragTarget) {
        // The drag moves over the first child again: the old target is told it left, the
        // first child that it entered, both at the raw viewport position.
        if (mDragTarget != nullptr) {
            GUIDragAndDropEvent exited(eEventDragExited, type, data, {x, y});
            mDragTarget->handleEvent(&exited);
        }
        // Here the first child becomes the target whatever it answers, unlike on entry.
        mDragTarget = receiver;
        if (receiver != nullptr) {
            GUIDragAndDropEvent entered(eEventDragEntered, type, data, {x, y});
            receiver->handleEvent(&entered);
        }
    }
    if (receiver == nullptr) {
        receiver = mRoot;
        GUIDragAndDropEvent entered(eEventDragEntered, type, data, {x, y});
        receiver->handleEvent(&entered);
    }
    GUIDragAndDropEvent moved(eEventDragMoved, type, data, {x, y});
    moved.accepted = true;
    offerLocalCopy(receiver, moved);
}

void GUILayer::dispatchDragExited(const std::string& type, void* data, std::int32_t x, std::int32_t y) {
    // The target is null when nobody accepted the drag or the target was destroyed; the exit is
    // then not delivered.
    if (mDragTarget != nullptr) {
        GUIDragAndDropEvent event(eEventDragExited, type, data, {x, y});
        event.accepted = true;
        offerLocalCopy(mDragTarget, event);
    }
    mDragTarget = nullptr;
}

void GUILayer::dispatchDragDroped(const std::string& type, void* data, std::int32_t x, std::int32_t y) {
    // A drop needs a target left by an earlier entry or move. Whether the target accepts the drop
    // is not passed back to the caller.
    if (mDragTarget == nullptr) return;
    GUIDragAndDropEvent event(eEventDrop, type, data, {x, y});
    event.accepted = true;
    offerLocalCopy(mDragTarget, event);
}

} // namespace engine3D
