#pragma once
// An element of the in-engine 2D GUI: a node of a component tree that belongs to one GUI
// layer, laid out as a rectangle in layer units, that converts its rectangle to viewport
// pixels and receives touch, pointer, key, device-gesture and drag-and-drop events
// through handleEvent. Nothing is drawn through components: their scene nodes carry the
// layout, and the layer uses the pixel rectangle to give event positions relative to the
// component's top-left corner.
//
// Units. Layer units: the layer's root spans the viewport and the viewport's shorter side
// measures 2. Normalized units: each side of the viewport measures 2, from -1 to 1, y up.
// Pixels: viewport pixels, origin at the top-left corner, y down.
//
// Layout. Each component has a root node at its centre, a content node below it scaled
// to half its size (so the nine anchor points, made on demand as children of the content
// node, lie on its centre, edge midpoints and corners) and four edge nodes (left, right,
// bottom, top). An edge whose anchoring bit is set hangs from the parent's anchor point;
// one whose bit is clear follows the parent's edge of the same side, so the component
// stretches with its parent. The size is what the edges enclose at the last layout.
//
// Attachment. A component is detached (no layer) until it, or an ancestor, is added under
// a component that has a layer. While detached, the setters in pixels and normalized
// units only record pending requests, because the conversions need the viewport; they
// are applied at the next attachment.
//
// Ownership: a component owns its children and its scene nodes; it is made with new and
// destroyed through its virtual destructor, which first tells its layer to forget it and
// its subtree, then leaves its parent and destroys its children. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace engine3D {

class GUIDragAndDropEvent;
class GUIEvent;
class GUILayer;
class GUILocatedEvent;
class GUITouchEvent;
class SceneNode;

class GUIComponent {
public:
    enum Edge : std::uint32_t { kEdgeLeft = 0, kEdgeRight = 1, kEdgeBottom = 2, kEdgeTop = 3 };
    static constexpr std::uint32_t kEdgeCount = 4;
    static constexpr std::uint32_t kAnchorCount = 9;

    // A rectangle in viewport pixels: its top-left corner and its size.
    struct PixelRect {
        math::Vector2<int> origin;
        math::Vector2<int> size;
    };

    // Named "", size (1, 1), every edge anchored, detached.
    GUIComponent();
    virtual ~GUIComponent();
    GUIComponent(const GUIComponent&) = delete;
    GUIComponent& operator=(const GUIComponent&) = delete;

    // --- Tree

    void setName(const std::string& name);
    const std::string& getName() const { return mName; }
    GUIComponent* getParent() const { return mParent; }
    const std::vector<GUIComponent*>& getChildren() const { return mChildren; }
    // The layer of the tree this component is attached to; null while detached.
    GUILayer* getLayer() const { return mLayer; }

    // Appends `child` (taking ownership), hangs its root node from this component's anchor
    // point for the child's anchor index and gives the child's subtree this component's
    // layer. A child of another component leaves that one first; a child of this one
    // stays where it is. Adding this component or one of its ancestors is refused (an
    // ASSERT line, nothing changes).
    void addChild(GUIComponent* child);
    // Detaches the child's subtree from the layer and the child from this component;
    // ownership passes back to the caller. The child's edges return under its own root
    // node, at the sides of its last size, so that it no longer depends on this
    // component's nodes. Nothing when it is not a child.
    void removeChild(GUIComponent* child);
    // Leaves the current parent (if any) and joins `parent` (if not null).
    void setParent(GUIComponent* parent);
    // Stores the layer on the whole subtree; attaching lays the components out and
    // applies their pending requests.
    void setLayer(GUILayer* layer);

    // --- Geometry (layer units unless named otherwise)

    // Moves the edges by the difference between `size` and the current extent (both
    // clamped to the minimum and maximum size), then lays the subtree out. When only one
    // side of an axis is anchored the other side takes the whole change; otherwise both
    // take half. Attached, the change is in layer units whatever frame an edge hangs in.
    void setSize(const math::Vector2<float>& size);
    void setSizeNormalized(const math::Vector2<float>& size);
    void setSizeInPixels(const math::Vector2<int>& size);
    const math::Vector2<float>& getSize() const { return mSize; }
    // Bounds of every size; stored only, applied from the next setSize or layout on.
    void setMinimumSize(const math::Vector2<float>& size) { mMinimumSize = size; }
    void setMaximumSize(const math::Vector2<float>& size) { mMaximumSize = size; }
    const math::Vector2<float>& getMinimumSize() const { return mMinimumSize; }
    const math::Vector2<float>& getMaximumSize() const { return mMaximumSize; }

    // Set: the edge hangs from the parent's anchor point; clear: it follows the parent's
    // edge of the same side.
    void setEdgeAnchored(std::uint32_t edge, bool anchored);
    bool isEdgeAnchored(std::uint32_t edge) const { return (mEdgeAnchoring >> edge) & 1u; }
    std::uint32_t getAnchorIndex() const { return mAnchorIndex; }

    // The centre in the frame of the parent's anchor point (layer space for the root).
    void setLocalPosition(const math::Vector2<float>& position);
    // The centre in layer space.
    void setPosition(const math::Vector2<float>& position);
    void setPositionInPixels(const math::Vector2<int>& position);
    // A pixel position relative to the parent's centre.
    void setPositionInPixelsFromParent(const math::Vector2<int>& position);
    // Attached: the centre in layer space; detached: the stored position.
    math::Vector2<float> getPosition() const;

    // The rectangle in viewport pixels; all zeros while detached or without a viewport.
    PixelRect getPixelRect() const;
    math::Vector2<int> getPixelSize() const;

    // --- Focus and events

    void setKeyFocusable(bool focusable) { mKeyFocusable = focusable; }
    bool isKeyFocusable() const { return mKeyFocusable; }
    // Asks the layer for the key focus; nothing while detached.
    void requestKeyFocus();

    // Calls the handler for the event's kind; kinds without a handler (6, 7, 17 and above)
    // and an event whose class does not match its kind reach nothing.
    void handleEvent(GUIEvent* event);
    // update on this component, then on the subtree in pre-order.
    void updateRecursive(float frameTime);

    // Handlers; each does nothing by default except the drag handlers, which decline
    // (clear the event's accepted flag).
    virtual void touchBegan(GUITouchEvent* event) { (void)event; }
    virtual void touchMoved(GUITouchEvent* event) { (void)event; }
    virtual void touchEnded(GUITouchEvent* event) { (void)event; }
    virtual void pointerPressed(GUILocatedEvent* event) { (void)event; }
    // A pointer move with no button held.
    virtual void pointerMoved(GUILocatedEvent* event) { (void)event; }
    // A pointer move with a button held.
    virtual void pointerDragged(GUILocatedEvent* event) { (void)event; }
    virtual void pointerReleased(GUILocatedEvent* event) { (void)event; }
    virtual void gestureZoom(GUIEvent* event) { (void)event; }
    virtual void gestureRotate(GUIEvent* event) { (void)event; }
    virtual void gestureRotateEnded(GUIEvent* event) { (void)event; }
    virtual void keyPressed(GUIEvent* event) { (void)event; }
    virtual void keyReleased(GUIEvent* event) { (void)event; }
    virtual void dragEntered(GUIDragAndDropEvent* event);
    virtual void dragMoved(GUIDragAndDropEvent* event);
    virtual void drop(GUIDragAndDropEvent* event);
    virtual void dragExited(GUIDragAndDropEvent* event);
    virtual void keyFocusGained() {}
    // `next` is the component that receives the focus, or null.
    virtual void keyFocusLost(GUIComponent* next) { (void)next; }
    // Once per frame, before the layer delivers the touches queued since the last frame.
    virtual void update(float frameTime) { (void)frameTime; }

    // --- Scene nodes (owned; for the layer and for inspection)

    SceneNode* getRootNode() const { return mRootNode; }
    SceneNode* getContentNode() const { return mContentNode; }
    SceneNode* getEdgeNode(std::uint32_t edge) const { return mEdgeNodes[edge]; }
    // The node of anchor point `index`, made on first use.
    SceneNode* getAnchorNode(std::uint32_t index);

    // --- Unit conversions for a viewport of width × height pixels (0 × 0 without one)

    static math::Vector2<float> layerToNormalized(const math::Vector2<float>& v, std::uint32_t width,
                                                  std::uint32_t height);
    static math::Vector2<float> normalizedToLayer(const math::Vector2<float>& v, std::uint32_t width,
                                                  std::uint32_t height);
    static math::Vector2<int> normalizedSizeToPixels(const math::Vector2<float>& v, std::uint32_t width,
                                                     std::uint32_t height);
    static math::Vector2<float> pixelSizeToNormalized(const math::Vector2<int>& v, std::uint32_t width,
                                                      std::uint32_t height);
    static math::Vector2<float> pixelPositionToNormalized(const math::Vector2<int>& v, std::uint32_t width,
                                                          std::uint32_t height);
    static math::Vector2<int> normalizedPositionToPixels(const math::Vector2<float>& v, std::uint32_t width,
                                                         std::uint32_t height);
    // `a` truncated toward zero, plus 1 when the dropped fraction is at least 1 − 2^−23, so
    // that a side computed a rounding error short of a whole pixel still counts it.
    static int wholePixels(float a);

private:
    // Requests made while detached, applied at the next attachment.
    struct PendingGeometry {
        std::optional<math::Vector2<int>> pixelSize;
        std::optional<math::Vector2<float>> normalizedSize;
        std::optional<math::Vector2<int>> pixelPositionFromParent;
        std::optional<math::Vector2<int>> pixelPosition;
    };

    PendingGeometry& pending();
    bool isSelfOrAncestorOf(const GUIComponent* component) const;
    // The layer's viewport size, 0 × 0 while detached or without a viewport.
    std::uint32_t viewportWidth() const;
    std::uint32_t viewportHeight() const;
    // The root node of the layer's root component: the origin of layer space.
    SceneNode* layerSpaceNode() const;
    math::Vector3<float> layerPosition(SceneNode* node) const;
    math::Vector2<float> clampSize(const math::Vector2<float>& size) const;

    void layoutRecursive();
    void layout();
    void reattachEdges();
    void applyPosition();
    // Puts edges that hang from another component's nodes back under this component's
    // root node, at the sides of its last size, so that a removed component no longer
    // depends on nodes its former parent owns and destroys.
    void bringEdgesHome();
    // Tells the layer to forget this component and every descendant.
    void forgetSubtree(GUILayer* layer);

    std::string mName;
    std::vector<GUIComponent*> mChildren;
    std::uint32_t mAnchorIndex = 0;
    GUIComponent* mParent = nullptr;
    GUILayer* mLayer = nullptr;
    math::Vector2<float> mPosition{0, 0};
    math::Vector2<float> mSize{0, 0};
    math::Vector2<float> mMinimumSize{0, 0};
    math::Vector2<float> mMaximumSize{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    bool mKeyFocusable = false;
    SceneNode* mRootNode = nullptr;
    SceneNode* mAnchorNodes[kAnchorCount] = {};
    SceneNode* mContentNode = nullptr;
    SceneNode* mEdgeNodes[kEdgeCount] = {};
    // The edges' positions in layer space at the last layout.
    math::Vector3<float> mEdgePositions[kEdgeCount];
    std::uint32_t mEdgeAnchoring = 0xFFFFFFFFu;
    std::unique_ptr<PendingGeometry> mPending;
};

} // namespace engine3D
