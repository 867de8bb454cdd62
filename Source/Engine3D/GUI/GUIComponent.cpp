/*
 * Places a rectangle in a tree of scene nodes: a root node at its centre, a content node scaled to
 * half its size, and four edge nodes. The edges are what resizing and moving really change;
 * layout() reads them back in layer space and derives centre, size and content scale, parents
 * before children. This needs a layer, so pixel and normalized requests made while detached are
 * stored and replayed by setLayer. A parent deletes its children, and removeChild hands one back
 * undeleted. Events are passed to handlers by their kind.
 */
#include "Engine3D/GUI/GUIComponent.h"

#include <algorithm>
#include <cmath>

#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Matrix4.h"
#include "Platform/Assert.h"

namespace engine3D {

namespace {

using Vector2f = math::Vector2<float>;
using Vector2i = math::Vector2<int>;
using Vector3f = math::Vector3<float>;
using Transform = SceneNode::Transform;

// Components sit a little in front of their parent, so that a child is nearer the camera.
constexpr float kDepthOffset = 0.001f;

// The anchor points in the content node's frame, where the component spans -1 to 1.
constexpr Vector3f kAnchorPoints[GUIComponent::kAnchorCount] = {
    {0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
};

const Transform& localTransform(SceneNode* node) {
    return node->transform.mutableValue();
}

void setTranslation(SceneNode* node, const Vector3f& translation) {
    // The whole transform is read, changed and set again, so that scale and orientation are kept.
    Transform t = localTransform(node);
    t.position = translation;
    node->transform.set(t);
}

// The node's placement in the frame of `ancestor`: its local transform composed under its
// parents' up to, and not including, the ancestor; the node's own transform when it is
// the ancestor.
Transform relativeTransform(SceneNode* node, SceneNode* ancestor) {
    Transform relative = localTransform(node);
    if (node == ancestor) return relative;
    // If `ancestor` is not above the node, the walk ends at the top of the tree and the result is
    // relative to that.
    for (SceneNode* up = node->parent.mutableValue(); up != nullptr && up != ancestor;
         up = up->parent.mutableValue())
        relative = localTransform(up) * relative;
    return relative;
}

// A point given in the frame of `from` expressed in the frame of `into`.
Vector3f convertPoint(const Vector3f& point, SceneNode* from, SceneNode* into) {
    if (from == into) return point;
    // This transform leads from `into` up to `from`, so its inverse is the one wanted, and `from`
    // has to be an ancestor of `into`. With `into` at x = 2 and scaled by 2, the point x = 4
    // becomes (4 − 2) / 2 = 1.
    const Transform relative = relativeTransform(into, from);
    const math::Matrix4<float> matrix =
        math::Matrix4<float>::makeTransform(relative.position, relative.scale, relative.orientation);
    return math::Matrix4<float>::inverse(matrix, 0.0f).transform({point, 1.0f}).xyz();
}

// A direction given in the frame of `from` expressed in the frame of `into`: as
// convertPoint, without the translation.
Vector3f convertDirection(const Vector3f& direction, SceneNode* from, SceneNode* into) {
    if (from == into || into == nullptr) return direction;
    // Scale still counts: in a frame scaled by 2 a move of 1 becomes 0.5.
    const Transform relative = relativeTransform(into, from);
    const math::Matrix4<float> matrix =
        math::Matrix4<float>::makeTransform({}, relative.scale, relative.orientation);
    return math::Matrix4<float>::inverse(matrix, 0.0f).transform({direction, 0.0f}).xyz();
}

// Growth factors of the two sides of an axis from their anchoring bits: an anchored side
// stays where it is while the other one moves.
void sideFactors(bool firstAnchored, bool secondAnchored, float& first, float& second) {
    // The two factors add up to 1, so the distance between the sides changes by exactly the
    // growth. For a growth of 0.4, anchoring only the first side moves the second by 0.4;
    // anchoring both or neither moves each by 0.2.
    if (firstAnchored && !secondAnchored) {
        first = 0.0f;
        second = 1.0f;
    } else if (secondAnchored && !firstAnchored) {
        first = 1.0f;
        second = 0.0f;
    } else {
        first = 0.5f;
        second = 0.5f;
    }
}

} // namespace

GUIComponent::GUIComponent() {
    mRootNode = new SceneNode();
    setTranslation(mRootNode, {0, 0, kDepthOffset});
    mContentNode = new SceneNode();
    mContentNode->setParent(mRootNode);
    for (SceneNode*& edge : mEdgeNodes) {
        edge = new SceneNode();
        edge->setParent(mRootNode);
    }
    // Still detached, so this only moves the edge nodes apart under the root node; mSize follows
    // with the first layout.
    setSize({1, 1});
}

GUIComponent::~GUIComponent() {
    mPending.reset();
    // The layer must not keep pointing at this component or at a descendant, which are
    // destroyed below while already detached.
    if (mLayer != nullptr) forgetSubtree(mLayer);
    // removeChild clears the layer throughout the subtree and brings this component's edges back
    // under its own root node, away from the parent's nodes.
    if (mParent != nullptr) mParent->removeChild(this);
    // Each child leaves the list in its own destructor.
    while (!mChildren.empty()) delete mChildren.front();
    for (SceneNode*& edge : mEdgeNodes) {
        delete edge;
        edge = nullptr;
    }
    // The anchors go after the children, whose root and edge nodes could hang from them until
    // removeChild took them off.
    for (SceneNode*& anchor : mAnchorNodes) {
        delete anchor;
        anchor = nullptr;
    }
    mContentNode->setParent(nullptr);
    delete mContentNode;
    delete mRootNode;
}

// --- Tree

void GUIComponent::setName(const std::string& name) {
    if (name != mName) mName = name;
}

bool GUIComponent::isSelfOrAncestorOf(const GUIComponent* component) const {
    // A null component gives false, as the walk does not start.
    for (const GUIComponent* up = component; up != nullptr; up = up->mParent)
        if (up == this) return true;
    return false;
}

void GUIComponent::addChild(GUIComponent* child) {
    // Adding an ancestor would close a loop, and the recursive walks over the children would not
    // end.
    VMR_ASSERT_VOID(child != nullptr && !child->isSelfOrAncestorOf(this),
                    "GUIComponent::addChild: null, or the component itself or one of its ancestors");
    if (child->mParent == this) return;
    if (child->mParent != nullptr) child->mParent->removeChild(child);
    child->mParent = this;
    child->mRootNode->setParent(getAnchorNode(child->mAnchorIndex));
    mChildren.push_back(child);
    // This comes last: when there is a layer, setLayer reattaches the edges and lays the child
    // out, which needs mParent and the root node's new place.
    child->setLayer(mLayer);
}

void GUIComponent::removeChild(GUIComponent* child) {
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    // A component that is not a child here is left untouched. One that is removed is not deleted,
    // so the caller has to keep or delete it.
    if (found == mChildren.end()) return;
    child->setLayer(nullptr);
    child->mParent = nullptr;
    mChildren.erase(found);
    child->mRootNode->setParent(nullptr);
    // The edges may still hang from this component's anchor or edge nodes and would go on
    // following them.
    child->bringEdgesHome();
}

void GUIComponent::setParent(GUIComponent* parent) {
    if (parent == mParent) return;
    if (mParent != nullptr) mParent->removeChild(this);
    if (parent != nullptr) parent->addChild(this);
}

void GUIComponent::setLayer(GUILayer* layer) {
    // With null, only the pointer is cleared here and in the descendants. With a layer, this
    // component is laid out before its children, because their root nodes hang from an anchor node
    // scaled by its size.
    mLayer = layer;
    if (mLayer != nullptr) {
        layout();
        reattachEdges();
        applyPosition();
    }
    // By index: a child's layout never changes the list, but a subclass may react.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->setLayer(mLayer);
    if (mLayer != nullptr && mPending) {
        // The requests are moved out first, so each is replayed once and mPending is already empty
        // while the setters run. The order decides between competing requests: an absolute pixel
        // position overrides one relative to the parent, and a pixel size overrides a normalized
        // one.
        const std::unique_ptr<PendingGeometry> requests = std::move(mPending);
        if (requests->pixelPositionFromParent)
            setPositionInPixelsFromParent(*requests->pixelPositionFromParent);
        if (requests->pixelPosition) setPositionInPixels(*requests->pixelPosition);
        if (requests->normalizedSize) setSizeNormalized(*requests->normalizedSize);
        if (requests->pixelSize) setSizeInPixels(*requests->pixelSize);
    }
}

void GUIComponent::forgetSubtree(GUILayer* layer) {
    layer->forgetComponent(this);
    for (GUIComponent* child : mChildren) child->forgetSubtree(layer);
}

GUIComponent::PendingGeometry& GUIComponent::pending() {
    if (!mPending) mPending = std::make_unique<PendingGeometry>();
    return *mPending;
}

// --- Geometry

std::uint32_t GUIComponent::viewportWidth() const {
    // The size is 0 while detached; the unit conversions test for it before they divide.
    return mLayer != nullptr ? mLayer->getViewportWidth() : 0;
}

std::uint32_t GUIComponent::viewportHeight() const {
    return mLayer != nullptr ? mLayer->getViewportHeight() : 0;
}

SceneNode* GUIComponent::layerSpaceNode() const {
    // Layer space is the frame of the layer's root component. mLayer is dereferenced untested, so
    // callers check it first.
    return mLayer->getRoot()->mRootNode;
}

Vector3f GUIComponent::layerPosition(SceneNode* node) const {
    return relativeTransform(node, layerSpaceNode()).position;
}

Vector2f GUIComponent::clampSize(const Vector2f& size) const {
    // std::clamp requires each minimum to be no greater than its maximum.
    return {std::clamp(size.x, mMinimumSize.x, mMaximumSize.x),
            std::clamp(size.y, mMinimumSize.y, mMaximumSize.y)};
}

void GUIComponent::setSize(const Vector2f& requested) {
    const Vector2f size = clampSize(requested);
    if (size == mSize) return;

    // The current extent: in layer units while attached, from the edges' own translations
    // while detached.
    Vector2f extent;
    if (mLayer != nullptr) {
        extent = {mEdgePositions[kEdgeRight].x - mEdgePositions[kEdgeLeft].x,
                  mEdgePositions[kEdgeTop].y - mEdgePositions[kEdgeBottom].y};
    } else {
        extent = {localTransform(mEdgeNodes[kEdgeRight]).position.x -
                      localTransform(mEdgeNodes[kEdgeLeft]).position.x,
                  localTransform(mEdgeNodes[kEdgeTop]).position.y -
                      localTransform(mEdgeNodes[kEdgeBottom]).position.y};
    }
    // For an extent of 1 by 1 and a clamped request of 3 by 1 the growth is (2, 0): with neither
    // side anchored, the left edge moves by −1 and the right one by 1.
    const Vector2f growth = size - clampSize(extent);

    float left = 0, right = 0, bottom = 0, top = 0;
    sideFactors(isEdgeAnchored(kEdgeLeft), isEdgeAnchored(kEdgeRight), left, right);
    sideFactors(isEdgeAnchored(kEdgeBottom), isEdgeAnchored(kEdgeTop), bottom, top);
    const Vector3f moves[kEdgeCount] = {{-left * growth.x, 0, 0},
                                        {right * growth.x, 0, 0},
                                        {0, -bottom * growth.y, 0},
                                        {0, top * growth.y, 0}};
    for (std::uint32_t i = 0; i < kEdgeCount; ++i) {
        // Attached, the growth is in layer units while an edge moves in its parent's frame,
        // which is scaled when the edge hangs from an anchor point of the parent (where the
        // parent spans -1 to 1): the move is converted into that frame.
        const Vector3f move = mLayer != nullptr ? convertDirection(moves[i], layerSpaceNode(),
                                                                   mEdgeNodes[i]->parent.mutableValue())
                                                : moves[i];
        mEdgeNodes[i]->translate(move);
    }
    // mSize is not assigned here: layout() derives it from the moved edges. While detached this
    // call does nothing, and the new size exists only in the edge translations until setLayer.
    layoutRecursive();
}

void GUIComponent::setSizeNormalized(const Vector2f& size) {
    // Without a layer there is no viewport to convert with, so the request waits for setLayer; a
    // later request of the same kind replaces it.
    if (mLayer == nullptr) {
        pending().normalizedSize = size;
        return;
    }
    setSize(normalizedToLayer(size, viewportWidth(), viewportHeight()));
}

void GUIComponent::setSizeInPixels(const Vector2i& size) {
    if (mLayer == nullptr) {
        pending().pixelSize = size;
        return;
    }
    const std::uint32_t w = viewportWidth(), h = viewportHeight();
    // In a viewport of 800 by 400, a size of 200 by 100 pixels is 0.5 by 0.5 normalized and 1 by
    // 0.5 in layer units.
    setSize(normalizedToLayer(pixelSizeToNormalized(size, w, h), w, h));
}

void GUIComponent::setEdgeAnchored(std::uint32_t edge, bool anchored) {
    VMR_ASSERT_VOID(edge < kEdgeCount, "GUIComponent::setEdgeAnchored: no edge %u", edge);
    if (anchored)
        mEdgeAnchoring |= 1u << edge;
    else
        mEdgeAnchoring &= ~(1u << edge);
    // While detached only the bit changes; setLayer reattaches the edges later.
    if (mLayer != nullptr) reattachEdges();
}

void GUIComponent::setLocalPosition(const Vector2f& position) {
    if (position == mPosition) return;
    mPosition = position;
    // While detached the position is only stored, and setLayer applies it.
    if (mLayer != nullptr) applyPosition();
}

void GUIComponent::setPosition(const Vector2f& position) {
    if (mLayer == nullptr) {
        // Without a layer there is nothing to convert from, so the position is taken as a local
        // one.
        setLocalPosition(position);
        return;
    }
    // Into the frame the root node's translation is read in: the parent's anchor node (the
    // parent's own root node would differ by the parent's half size, as the anchor frame
    // is scaled), or layer space for the root.
    SceneNode* frame = mParent != nullptr ? mRootNode->parent.mutableValue() : layerSpaceNode();
    const Vector3f local = convertPoint({position, 0.0f}, layerSpaceNode(), frame);
    if (local.x == mPosition.x && local.y == mPosition.y) return;
    mPosition = local.xy();
    applyPosition();
}

void GUIComponent::setPositionInPixels(const Vector2i& position) {
    if (mLayer == nullptr) {
        pending().pixelPosition = position;
        return;
    }
    const std::uint32_t w = viewportWidth(), h = viewportHeight();
    setPosition(normalizedToLayer(pixelPositionToNormalized(position, w, h), w, h));
}

void GUIComponent::setPositionInPixelsFromParent(const Vector2i& position) {
    if (mLayer == nullptr) {
        pending().pixelPositionFromParent = position;
        return;
    }
    Vector2i base{0, 0};
    if (mParent != nullptr) {
        const std::uint32_t w = viewportWidth(), h = viewportHeight();
        // The base is the parent's centre, not its corner: for a parent centred in a viewport of
        // 800 by 400 it is (400, 200), so an offset of (10, 20) leads to (410, 220).
        base = normalizedPositionToPixels(layerToNormalized(mParent->getPosition(), w, h), w, h);
    }
    setPositionInPixels(position + base);
}

Vector2f GUIComponent::getPosition() const {
    // A detached component answers its local position, an attached one its centre in layer space.
    if (mLayer == nullptr) return mPosition;
    return layerPosition(mRootNode).xy();
}

GUIComponent::PixelRect GUIComponent::getPixelRect() const {
    PixelRect rect;
    if (mLayer == nullptr || mLayer->getViewport() == nullptr) return rect;
    const Vector2f rootSize = mLayer->getRoot()->getSize();
    // The root's size is the divisor below.
    if (rootSize.x == 0.0f || rootSize.y == 0.0f) return rect;
    const Viewport* viewport = mLayer->getViewport();
    const float width = static_cast<float>(viewport->getWidth());
    const float height = static_cast<float>(viewport->getHeight());
    // Distances run from the root's left and top sides, so v grows downwards. With a root of 4 by
    // 2 and a viewport of 800 by 400, a left edge at −1 gives (−1 + 2) / 4 · 800 = 200, and a top
    // edge at 0.5 gives (1 − 0.5) / 2 · 400 = 100. The edge positions are those of the last
    // layout.
    const float u = (mEdgePositions[kEdgeLeft].x + rootSize.x / 2) / rootSize.x * width;
    const float v = (rootSize.y / 2 - mEdgePositions[kEdgeTop].y) / rootSize.y * height;
    rect.origin = {static_cast<int>(viewport->getX()) + wholePixels(u),
                   static_cast<int>(viewport->getY()) + wholePixels(v)};
    rect.size = {wholePixels(mSize.x / rootSize.x * width), wholePixels(mSize.y / rootSize.y * height)};
    return rect;
}

Vector2i GUIComponent::getPixelSize() const {
    const std::uint32_t w = viewportWidth(), h = viewportHeight();
    // While detached the viewport counts as 0 by 0, so the result is (0, 0).
    return normalizedSizeToPixels(layerToNormalized(mSize, w, h), w, h);
}

// --- Layout

void GUIComponent::layoutRecursive() {
    if (mLayer == nullptr) return;
    // This component goes first: the children's edges and root nodes hang from nodes that its own
    // layout moves and scales.
    layout();
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->layoutRecursive();
}

void GUIComponent::layout() {
    // All four edges are read before the root node moves, since edges can hang from it.
    for (std::uint32_t i = 0; i < kEdgeCount; ++i) mEdgePositions[i] = layerPosition(mEdgeNodes[i]);
    const Vector3f& left = mEdgePositions[kEdgeLeft];
    const Vector3f& right = mEdgePositions[kEdgeRight];
    const Vector3f& bottom = mEdgePositions[kEdgeBottom];
    const Vector3f& top = mEdgePositions[kEdgeTop];

    // Edges at −1 and 3 put the centre at 1 and make the width 4. The content scale is then 2, so
    // the anchor points at −1 and 1 fall on the edges.
    Vector3f centre{(left.x + right.x) / 2, (bottom.y + top.y) / 2, 0};
    if (mParent != nullptr) centre = convertPoint(centre, layerSpaceNode(), mRootNode->parent.mutableValue());
    setTranslation(mRootNode, {centre.x, centre.y, kDepthOffset});

    // Only the size is limited; the edge nodes stay where they are, and a clamped component sits
    // centred between them.
    mSize = clampSize({right.x - left.x, top.y - bottom.y});
    Transform content = localTransform(mContentNode);
    content.scale = {mSize.x / 2, mSize.y / 2, 1};
    mContentNode->transform.set(content);
}

SceneNode* GUIComponent::getAnchorNode(std::uint32_t index) {
    VMR_ASSERT(index < kAnchorCount, nullptr, "GUIComponent::getAnchorNode: no anchor %u", index);
    // Anchor nodes are made on first use and kept until the destructor. Under the content node
    // they move and scale with the component.
    if (mAnchorNodes[index] == nullptr) {
        mAnchorNodes[index] = new SceneNode();
        mAnchorNodes[index]->setParent(mContentNode);
        setTranslation(mAnchorNodes[index], kAnchorPoints[index]);
    }
    return mAnchorNodes[index];
}

void GUIComponent::reattachEdges() {
    // An anchored edge follows the parent's anchor point chosen by mAnchorIndex, a free one the
    // parent's edge on the same side, so it moves when the parent is resized. Without a parent, an
    // anchored edge hangs from the component's own root node and a free one stays where it is.
    for (std::uint32_t i = 0; i < kEdgeCount; ++i) {
        if (isEdgeAnchored(i))
            mEdgeNodes[i]->setParent(mParent != nullptr ? mParent->getAnchorNode(mAnchorIndex) : mRootNode);
        else if (mParent != nullptr)
            mEdgeNodes[i]->setParent(mParent->mEdgeNodes[i]);
    }
    layoutRecursive();
}

void GUIComponent::applyPosition() {
    if (mLayer == nullptr) return;
    SceneNode* layerSpace = layerSpaceNode();
    // The centre and the distances to it must be taken before the root node moves, or the old
    // centre is lost. For a child with its centre at 2 and its left edge at 1, moving the centre
    // to 5 puts that edge at 4.
    const Vector3f oldCentre = layerPosition(mRootNode);
    Vector3f offsets[kEdgeCount];
    for (std::uint32_t i = 0; i < kEdgeCount; ++i) offsets[i] = oldCentre - layerPosition(mEdgeNodes[i]);

    setTranslation(mRootNode, {mPosition.x, mPosition.y, kDepthOffset});

    // The edges keep their distances to the centre, measured in layer space.
    const Vector3f newCentre = layerPosition(mRootNode);
    for (std::uint32_t i = 0; i < kEdgeCount; ++i) {
        SceneNode* edge = mEdgeNodes[i];
        // Edges can hang from differently scaled nodes, so each target point is converted into the
        // frame of that edge's own parent.
        setTranslation(edge, convertPoint(newCentre - offsets[i], layerSpace, edge->parent.mutableValue()));
    }
    layoutRecursive();
}

void GUIComponent::bringEdgesHome() {
    const Vector3f sides[kEdgeCount] = {
        {-mSize.x / 2, 0, 0}, {mSize.x / 2, 0, 0}, {0, -mSize.y / 2, 0}, {0, mSize.y / 2, 0}};
    for (std::uint32_t i = 0; i < kEdgeCount; ++i) {
        // An edge already at home keeps its translation, which may hold a size set while detached
        // that mSize does not have yet. The others are placed at half of the last laid out size.
        if (mEdgeNodes[i]->parent.mutableValue() == mRootNode) continue;
        mEdgeNodes[i]->setParent(mRootNode);
        setTranslation(mEdgeNodes[i], sides[i]);
    }
}

// --- Focus and events

void GUIComponent::requestKeyFocus() {
    if (mLayer != nullptr) mLayer->setKeyFocus(this);
}

void GUIComponent::handleEvent(GUIEvent* event) {
    if (event == nullptr) return;
    // The kind chooses the handler; the class must match it, or nothing is called.
    auto* located = dynamic_cast<GUILocatedEvent*>(event);
    auto* drag = dynamic_cast<GUIDragAndDropEvent*>(event);
    GUITouchEvent* touch = event->asTouchEvent();
    switch (event->kind) {
    case eEventPointerPressed:
        if (located) pointerPressed(located);
        break;
    case eEventPointerMoved:
        if (!located) break;
        // A move with a button held counts as a drag.
        if (GUILocatedEvent::getButtons(event) != 0)
            pointerDragged(located);
        else
            pointerMoved(located);
        break;
    case eEventPointerReleased:
        if (located) pointerReleased(located);
        break;
    case eEventTouchBegan:
        if (touch) touchBegan(touch);
        break;
    case eEventTouchMoved:
        if (touch) touchMoved(touch);
        break;
    case eEventTouchEnded:
        if (touch) touchEnded(touch);
        break;
    case eEventKeyPressed:
        // Key and device gesture handlers take the base event, so they need no class check.
        keyPressed(event);
        break;
    case eEventKeyReleased:
        keyReleased(event);
        break;
    case eEventDeviceZoom:
        gestureZoom(event);
        break;
    case eEventDeviceRotate:
        gestureRotate(event);
        break;
    case eEventDeviceRotateEnded:
        gestureRotateEnded(event);
        break;
    case eEventDragEntered:
        if (drag) dragEntered(drag);
        break;
    case eEventDragExited:
        if (drag) dragExited(drag);
        break;
    case eEventDragMoved:
        if (drag) dragMoved(drag);
        break;
    case eEventDrop:
        if (drag) drop(drag);
        break;
    default:
        break;
    }
}

void GUIComponent::updateRecursive(float frameTime) {
    // This runs before the children, so a child added here is updated in the same frame.
    update(frameTime);
    // By index: an update may add children.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->updateRecursive(frameTime);
}

void GUIComponent::dragEntered(GUIDragAndDropEvent* event) {
    // The component itself takes no drag: this handler and the three below all answer with a
    // refusal.
    event->accepted = false;
}

void GUIComponent::dragMoved(GUIDragAndDropEvent* event) {
    event->accepted = false;
}

void GUIComponent::drop(GUIDragAndDropEvent* event) {
    event->accepted = false;
}

void GUIComponent::dragExited(GUIDragAndDropEvent* event) {
    event->accepted = false;
}

// --- Unit conversions

Vector2f GUIComponent::layerToNormalized(const Vector2f& v, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return v;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Normalized values span −1 to 1 on both axes, while layer units are square and span −1 to 1
    // only along the shorter side. In a viewport of 800 by 400, layer x = 2 is the right border
    // and becomes 1; y is unchanged.
    return height < width ? Vector2f{v.x * h / w, v.y} : Vector2f{v.x, v.y * w / h};
}

Vector2f GUIComponent::normalizedToLayer(const Vector2f& v, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return v;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The inverse of layerToNormalized: at 800 by 400, x = 1 becomes 2.
    return height < width ? Vector2f{v.x * w / h, v.y} : Vector2f{v.x, v.y * h / w};
}

Vector2i GUIComponent::normalizedSizeToPixels(const Vector2f& v, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return {0, 0};
    // The full width is 2 in normalized units, hence the half: 0.5 at 800 pixels gives 200.
    // Fractions are cut off towards zero.
    return {static_cast<int>(v.x * static_cast<float>(width) * 0.5f),
            static_cast<int>(v.y * static_cast<float>(height) * 0.5f)};
}

Vector2f GUIComponent::pixelSizeToNormalized(const Vector2i& v, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return {0, 0};
    return {2.0f * static_cast<float>(v.x) / static_cast<float>(width),
            2.0f * static_cast<float>(v.y) / static_cast<float>(height)};
}

Vector2f GUIComponent::pixelPositionToNormalized(const Vector2i& v, std::uint32_t width,
                                                 std::uint32_t height) {
    if (width == 0 || height == 0) return {0, 0};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Pixel y grows downwards and normalized y upwards, so y is flipped: in 800 by 400, pixel
    // (600, 100) becomes (0.5, 0.5).
    return {2.0f * static_cast<float>(v.x) / w - 1.0f, 2.0f * (h - static_cast<float>(v.y)) / h - 1.0f};
}

Vector2i GUIComponent::normalizedPositionToPixels(const Vector2f& v, std::uint32_t width,
                                                  std::uint32_t height) {
    if (width == 0 || height == 0) return {static_cast<int>(v.x), static_cast<int>(v.y)};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The way back: (0.5, 0.5) in 800 by 400 gives (600, 100), with fractions cut off towards
    // zero.
    return {static_cast<int>((v.x + 1.0f) * w * 0.5f), static_cast<int>(h - (v.y + 1.0f) * h * 0.5f)};
}

int GUIComponent::wholePixels(float a) {
    // 1 − 2^−23: above 2 no float lies this close below the next whole number, so there
    // the rule is plain truncation.
    constexpr float kAlmostOne = 0.99999988f;
    const float truncated = std::trunc(a);
    // A value that rounding left just short of a whole number is raised to it: 1.99999988 gives 2,
    // while 1.5 gives 1. For negative values the difference is not positive, so −0.5 gives 0.
    return static_cast<int>(truncated) + (a - truncated >= kAlmostOne ? 1 : 0);
}

} // namespace engine3D
