// GUI components: the tree and its destruction, event dispatch by kind, sizing by edge
// anchoring, the unit conversions, and (on a 400 × 200 viewport) the layout in pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/GUIComponentTestSupport.h"
#include "Platform/LogCapture.h"

using engine3D::GUIComponent;
using engine3D::testing::RecordingComponent;

namespace {

using Vector2f = math::Vector2<float>;
using Vector2i = math::Vector2<int>;

// An event of the kind with no class of its own (key and device-gesture kinds).
class BareEvent : public engine3D::GUIEvent {
public:
    // No class of its own means nothing for the dispatcher to cast to, so these kinds can only be
    // told apart by the number passed here.
    explicit BareEvent(std::uint32_t kind_) : GUIEvent(0, kind_) {}
    GUIEvent* clone() const override { return nullptr; }
    GUIEvent* cloneAt(const Vector2i&) const override { return nullptr; }
};

// Reads the edge node's own transform, so the result is in the frame the edge hangs in, not in
// layer units or pixels. A fresh component of size 1 has its left edge at -0.5 and its right edge
// at 0.5.
float edgeX(const GUIComponent& c, std::uint32_t edge) {
    return c.getEdgeNode(edge)->transform.mutableValue().position.x;
}

float edgeY(const GUIComponent& c, std::uint32_t edge) {
    return c.getEdgeNode(edge)->transform.mutableValue().position.y;
}

} // namespace

// Runs each event through handleEvent on a recording component and compares the log, so a wrong
// handler, a second handler or a missing one all fail. Kinds with an empty list must reach no
// handler.
TEST(GUIComponent, HandleEventCallsTheHandlerOfTheKind) {
    struct Case {
        const char* name;
        // A factory rather than an event, because events are polymorphic and each case needs its
        // own; the loop below takes ownership of the result.
        std::function<engine3D::GUIEvent*()> make;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"pointer pressed",
         [] {
             return new engine3D::GUIPointerEvent(0, 0, {1, 2}, 1);
         },
         {"c pointerPressed (1,2)"}},
        {"pointer moved, no button",
         [] {
             // Kind 1 stands for both moving and dragging. The last argument, the buttons,
             // decides: 0 gives pointerMoved here, 1 gives pointerDragged in the next case.
             return new engine3D::GUIPointerEvent(0, 1, {1, 2}, 0);
         },
         {"c pointerMoved (1,2)"}},
        {"pointer moved, button 1",
         [] {
             return new engine3D::GUIPointerEvent(0, 1, {1, 2}, 1);
         },
         {"c pointerDragged (1,2)"}},
        {"pointer released",
         [] {
             return new engine3D::GUIPointerEvent(0, 2, {1, 2}, 0);
         },
         {"c pointerReleased (1,2)"}},
        {"touch began",
         [] {
             // The arguments are kind, touch id, touch count and position. The log shows the id
             // and position, then "{}" because nothing filled the event's touch map.
             return new engine3D::GUITouchEvent(3, 5, 1, {3, 4});
         },
         {"c touchBegan 5 (3,4) {}"}},
        {"touch moved",
         [] {
             return new engine3D::GUITouchEvent(4, 5, 1, {3, 4});
         },
         {"c touchMoved 5 (3,4) {}"}},
        {"touch ended",
         [] {
             return new engine3D::GUITouchEvent(5, 5, 1, {3, 4});
         },
         {"c touchEnded 5 (3,4) {}"}},
        {"kind 6", [] { return new BareEvent(6); }, {}},
        {"kind 7", [] { return new BareEvent(7); }, {}},
        {"key pressed", [] { return new BareEvent(8); }, {"c keyPressed"}},
        {"key released", [] { return new BareEvent(9); }, {"c keyReleased"}},
        {"device zoom", [] { return new BareEvent(10); }, {"c gestureZoom"}},
        {"device rotate", [] { return new BareEvent(11); }, {"c gestureRotate"}},
        {"device rotate ended", [] { return new BareEvent(12); }, {"c gestureRotateEnded"}},
        {"drag entered",
         [] {
             // The item's type and data pointer play no part in choosing the handler, so null data
             // is enough here.
             return new engine3D::GUIDragAndDropEvent(13, "Object", nullptr, {7, 8});
         },
         {"c dragEntered (7,8)"}},
        {"drag exited",
         [] {
             return new engine3D::GUIDragAndDropEvent(14, "Object", nullptr, {7, 8});
         },
         {"c dragExited (7,8)"}},
        {"drag moved",
         [] {
             return new engine3D::GUIDragAndDropEvent(15, "Object", nullptr, {7, 8});
         },
         {"c dragMoved (7,8)"}},
        {"drop",
         [] {
             return new engine3D::GUIDragAndDropEvent(16, "Object", nullptr, {7, 8});
         },
         {"c drop (7,8)"}},
        {"gesture (kind 17)", [] { return new engine3D::GUIGestureEvent(); }, {}},
        {"a touch event labelled as a drag",
         [] {
             // Kind 13 names a drag, but the object is a touch event. Dispatch must check the
             // class as well as the kind; a cast based on the kind alone would hand dragEntered an
             // object of the wrong type.
             return new engine3D::GUITouchEvent(13, 5, 1, {3, 4});
         },
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        RecordingComponent component("c", &log);
        // handleEvent does not take the event over; it is freed here at the end of each round.
        std::unique_ptr<engine3D::GUIEvent> event(c.make());
        component.handleEvent(event.get());
        EXPECT_EQ(log, c.expected) << c.name;
    }
    std::vector<std::string> log;
    RecordingComponent component("c", &log);
    // A null event is ignored: no handler runs and nothing is dereferenced.
    component.handleEvent(nullptr);
    EXPECT_TRUE(log.empty());
}

// A plain GUIComponent is used so that its own default handlers run. Drags are answered with a
// refusal, while touch, pointer and key events keep whatever answer they came with.
TEST(GUIComponent, DefaultDragHandlersDeclineWhileTheOthersLeaveTheAnswer) {
    GUIComponent component;
    for (std::uint32_t kind = 13; kind <= 16; ++kind) {
        engine3D::GUIDragAndDropEvent drag(kind, "Material", nullptr, {0, 0});
        // Set to true first, so that a false afterwards can only come from the handler.
        drag.accepted = true;
        component.handleEvent(&drag);
        EXPECT_FALSE(drag.accepted) << "kind " << kind;
    }
    engine3D::GUITouchEvent touch(3, 1, 1, {0, 0});
    engine3D::GUIPointerEvent pointer(0, 0, {0, 0}, 1);
    BareEvent key(8);
    for (engine3D::GUIEvent* event : std::vector<engine3D::GUIEvent*>{&touch, &pointer, &key}) {
        // Again preset to true: a default handler that cleared the flag would show here.
        event->accepted = true;
        component.handleEvent(event);
        EXPECT_TRUE(event->accepted) << "kind " << event->kind;
    }
}

// The result is truncated towards zero, except that a value a tiny step below a whole number
// counts as that number. The allowance is absolute: 1.99999988 is about 1.2e-7 short and gives 2,
// while 2.9999998 is about 2.4e-7 short and stays at 2 instead of reaching 3. Truncation also
// explains why -0.5 gives 0 and not -1.
TEST(GUIComponent, WholePixelsCountsAPixelARoundingErrorShort) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.99999994f, 1}, {0.99999988f, 1}, {0.99999982f, 0}, {149.5f, 149},
        {1.99999988f, 2}, {2.9999998f, 2},  {0.0f, 0},        {-0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GUIComponent::wholePixels(c.value), c.expected) << c.value;
}

TEST(GUIComponent, EdgeAnchoringDecidesWhichSidesGrow) {
    // A detached component of size 1 × 1 grows to 3 × 3: the edges move in their own
    // frame by the growth of 2 shared according to which sides stay anchored.
    struct Case {
        const char* name;
        // Indexed by edge number, so the order must match the component's edge constants.
        bool anchored[4]; // left, right, bottom, top
        // Expected shift of each edge from its start. Right minus left, and top minus bottom, is 2
        // in each row, which is the growth from 1 to 3.
        float left, right, bottom, top;
    };
    // An anchored side stays put only if the opposite side is free. With left anchored and right
    // free, left stays at -0.5 and right goes from 0.5 to 2.5. When both sides have the same flag
    // there is no side to prefer, so each takes half: -1.5 and 1.5.
    const Case cases[] = {
        {"only left and bottom anchored", {true, false, true, false}, 0, 2, 0, 2},
        {"only right and top anchored", {false, true, false, true}, -2, 0, -2, 0},
        {"all anchored", {true, true, true, true}, -1, 1, -1, 1},
        {"none anchored", {false, false, false, false}, -1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        GUIComponent component;
        for (std::uint32_t edge = 0; edge < 4; ++edge) component.setEdgeAnchored(edge, c.anchored[edge]);
        // Checked before resizing: changing the anchoring flags alone must not move an edge.
        EXPECT_FLOAT_EQ(edgeX(component, GUIComponent::kEdgeLeft), -0.5f) << c.name;
        component.setSize({3, 3});
        EXPECT_FLOAT_EQ(edgeX(component, GUIComponent::kEdgeLeft), -0.5f + c.left) << c.name;
        EXPECT_FLOAT_EQ(edgeX(component, GUIComponent::kEdgeRight), 0.5f + c.right) << c.name;
        EXPECT_FLOAT_EQ(edgeY(component, GUIComponent::kEdgeBottom), -0.5f + c.bottom) << c.name;
        EXPECT_FLOAT_EQ(edgeY(component, GUIComponent::kEdgeTop), 0.5f + c.top) << c.name;
    }
}

TEST(GUIComponent, SizeIsClampedAndARepeatedRequestChangesNothing) {
    // The root of a layer without viewport, in its own unscaled frame.
    engine3D::GUILayer layer;
    GUIComponent* root = layer.getRoot();
    // A size inside the limits set next, so the limits themselves have nothing to correct yet.
    root->setSize({2, 2});
    root->setMinimumSize({1.5f, 1.5f});
    root->setMaximumSize({5, 5});
    for (int call = 0; call < 2; ++call) {
        // Width 0.5 is raised to the minimum 1.5 and height 9 lowered to the maximum 5, which puts
        // the edges at ±0.75 and the top at 2.5. The second call repeats the request: growth has
        // to be worked out from the clamped size, or the edges would drift further with each
        // identical call.
        root->setSize({0.5f, 9});
        EXPECT_EQ(root->getSize(), (Vector2f{1.5f, 5})) << call;
        EXPECT_FLOAT_EQ(edgeX(*root, GUIComponent::kEdgeLeft), -0.75f) << call;
        EXPECT_FLOAT_EQ(edgeX(*root, GUIComponent::kEdgeRight), 0.75f) << call;
        EXPECT_FLOAT_EQ(edgeY(*root, GUIComponent::kEdgeTop), 2.5f) << call;
    }
}

// Pixels need a layer with a viewport. Without one the pixel getters answer zero, and the pixel
// setters keep their values until the component is attached, as
// PositionSettersPlaceTheCentreInPixels shows.
TEST(GUIComponent, DetachedComponentsHaveNoPixelsAndKeepTheirRequests) {
    GUIComponent component;
    component.setSizeInPixels({400, 200});
    component.setPositionInPixels({10, 10});
    const GUIComponent::PixelRect rect = component.getPixelRect();
    EXPECT_EQ(rect.origin, (Vector2i{0, 0}));
    EXPECT_EQ(rect.size, (Vector2i{0, 0}));
    EXPECT_EQ(component.getPixelSize(), (Vector2i{0, 0}));
    // Nothing was laid out yet: the size reads as before, the position as stored.
    EXPECT_EQ(component.getSize(), (Vector2f{0, 0}));
    EXPECT_EQ(component.getPosition(), (Vector2f{0, 0}));
    EXPECT_EQ(component.getLayer(), nullptr);
}

// Normalized coordinates run from -1 to 1 across the viewport with y up, pixels start at the top
// left with y down, and the shorter viewport side measures 2 layer units. At 400 × 200 the half
// extents are therefore (2, 1) layer units or (200, 100) pixels.
TEST(GUIComponent, ConversionsBetweenUnits) {
    struct Case {
        std::uint32_t w, h;
        Vector2f layerToNormalized;          // of (2, 1)
        Vector2f normalizedToLayer;          // of (1, 0.5)
        Vector2i normalizedSizeToPixels;     // of (1, 0.5)
        Vector2f pixelPositionToNormalized;  // of (100, 50)
        Vector2i normalizedPositionToPixels; // of (0.5, -0.5)
    };
    // First row, worked through: (2, 1) / (2, 1) = (1, 1); (1, 0.5) × (2, 1) = (2, 0.5); (1, 0.5)
    // × (200, 100) = (200, 50). Pixel (100, 50) gives x = 100 / 400 × 2 - 1 = -0.5 and y = 1 - 50
    // / 200 × 2 = 0.5. In the last row one zero side is enough to disable scaling: layer and
    // normalized values pass through unchanged, and the others give 0 on both axes.
    const Case cases[] = {
        {400, 200, {1, 1}, {2, 0.5f}, {200, 50}, {-0.5f, 0.5f}, {300, 150}},
        {200, 400, {2, 0.5f}, {1, 1}, {100, 100}, {0, 0.75f}, {150, 300}},
        {0, 200, {2, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(GUIComponent::layerToNormalized({2, 1}, c.w, c.h), c.layerToNormalized) << name;
        EXPECT_EQ(GUIComponent::normalizedToLayer({1, 0.5f}, c.w, c.h), c.normalizedToLayer) << name;
        EXPECT_EQ(GUIComponent::normalizedSizeToPixels({1, 0.5f}, c.w, c.h), c.normalizedSizeToPixels)
            << name;
        EXPECT_EQ(GUIComponent::pixelPositionToNormalized({100, 50}, c.w, c.h), c.pixelPositionToNormalized)
            << name;
        EXPECT_EQ(GUIComponent::normalizedPositionToPixels({0.5f, -0.5f}, c.w, c.h),
                  c.normalizedPositionToPixels)
            << name;
    }
    // Without a viewport a position is only truncated.
    EXPECT_EQ(GUIComponent::normalizedPositionToPixels({2.7f, -1.5f}, 0, 0), (Vector2i{2, -1}));
    // A size is scaled only, without the shift and the y flip a position gets: 100 / 200 = 0.5 and
    // 50 / 100 = 0.5.
    EXPECT_EQ(GUIComponent::pixelSizeToNormalized({100, 50}, 400, 200), (Vector2f{0.5f, 0.5f}));
}

TEST(GUIComponent, TreeLinksFollowAddRemoveAndSetParent) {
    // Declared before the layer so that it outlives the components, which hold its address.
    std::vector<std::string> log;
    engine3D::GUILayer layer;
    GUIComponent* root = layer.getRoot();
    auto* a = new RecordingComponent("a", &log);
    auto* b = new RecordingComponent("b", &log);
    auto* c = new RecordingComponent("c", &log);
    root->addChild(a);
    root->addChild(b);
    a->addChild(c);
    EXPECT_EQ(root->getChildren(), (std::vector<GUIComponent*>{a, b}));
    EXPECT_EQ(c->getLayer(), &layer);
    // The scene graph mirrors the component tree: a child's root node hangs from an anchor node of
    // its parent. Both links have to change together, or a component would be drawn under one
    // parent and listed under another.
    EXPECT_EQ(c->getRootNode()->parent.mutableValue(), a->getAnchorNode(0));

    // Adding a child of another component moves it; adding it again changes nothing.
    b->addChild(c);
    // If the repeated call appended without checking, b would list c twice and would later destroy
    // it twice.
    b->addChild(c);
    EXPECT_TRUE(a->getChildren().empty());
    EXPECT_EQ(b->getChildren(), (std::vector<GUIComponent*>{c}));
    EXPECT_EQ(c->getParent(), b);

    // Removing detaches the whole subtree from the layer and hands it back.
    root->removeChild(b);
    EXPECT_EQ(root->getChildren(), (std::vector<GUIComponent*>{a}));
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(b->getLayer(), nullptr);
    EXPECT_EQ(c->getLayer(), nullptr);
    EXPECT_EQ(b->getRootNode()->parent.mutableValue(), nullptr);
    // The children stay as they are; b has no parent at this point.
    root->removeChild(b); // not a child: nothing

    // setParent does the same work as addChild: b goes to the end of the list, and c, which stayed
    // under b, finds the layer again.
    b->setParent(root);
    EXPECT_EQ(root->getChildren(), (std::vector<GUIComponent*>{a, b}));
    EXPECT_EQ(c->getLayer(), &layer);
    b->setParent(nullptr);
    EXPECT_EQ(root->getChildren(), (std::vector<GUIComponent*>{a}));
    // After setParent(nullptr) no parent owns b, so the test must delete it; c goes with it.
    delete b;
}

// A component destroys its children, so a cycle would have two components destroying each other.
// Each bad request is refused with an assertion in the log and leaves both lists untouched.
TEST(GUIComponent, AddingAnAncestorAsChildIsRefused) {
    GUIComponent parent;
    auto* child = new GUIComponent();
    parent.addChild(child);
    platform::ScopedLogCapture capture;
    // An ancestor, the component itself and null: three refusals, one assertion each.
    child->addChild(&parent);
    parent.addChild(&parent);
    child->addChild(nullptr);
    EXPECT_EQ(capture.at(platform::kLogAssert).size(), 3u);
    EXPECT_EQ(parent.getParent(), nullptr);
    EXPECT_TRUE(child->getChildren().empty());
    EXPECT_EQ(parent.getChildren(), (std::vector<GUIComponent*>{child}));
}

TEST(GUIComponent, DestructionTakesTheSubtreeAndLeavesTheParent) {
    std::vector<std::string> log;
    engine3D::GUILayer layer;
    GUIComponent* root = layer.getRoot();
    auto* first = new RecordingComponent("first", &log);
    auto* middle = new RecordingComponent("middle", &log);
    auto* last = new RecordingComponent("last", &log);
    root->addChild(first);
    root->addChild(middle);
    root->addChild(last);
    // A subtree two levels deep whose edges follow their parents' edges.
    for (int i = 0; i < 2; ++i) {
        auto* child = new RecordingComponent("child", &log);
        // Free edges tie the child's edges to those of its parent, so destroying the subtree has
        // to cope with nodes that refer to one another across levels.
        for (std::uint32_t edge = 0; edge < 4; ++edge) child->setEdgeAnchored(edge, false);
        middle->addChild(child);
        child->addChild(new RecordingComponent("grandchild", &log));
    }
    // Three direct children, two children below middle and two grandchildren. The count is shared
    // by all tests in the process, so 7 also requires that earlier tests left no recording
    // component behind.
    EXPECT_EQ(RecordingComponent::alive(), 7);

    // Takes five components: middle, its two children and their two grandchildren. It must also
    // take middle out of the root's list, which would otherwise keep a dangling pointer.
    delete middle;
    EXPECT_EQ(RecordingComponent::alive(), 2);
    EXPECT_EQ(root->getChildren(), (std::vector<GUIComponent*>{first, last}));
    delete first;
    EXPECT_EQ(root->getChildren(), (std::vector<GUIComponent*>{last}));
}

TEST(GUIComponent, RemovedChildOutlivesItsFormerParent) {
    // The child's edges follow its parent's edges; once removed it must not depend on
    // scene nodes the former parent destroys.
    std::vector<std::string> log;
    engine3D::GUILayer layer;
    auto* parent = new GUIComponent();
    auto* child = new RecordingComponent("child", &log);
    layer.getRoot()->addChild(parent);
    for (std::uint32_t edge = 0; edge < 4; ++edge) child->setEdgeAnchored(edge, false);
    parent->addChild(child);
    // Taken while the edges still follow the parent, to compare with the size once the parent is
    // gone.
    const Vector2f size = child->getSize();

    // The order matters: a child still attached would be destroyed together with its parent.
    parent->removeChild(child);
    delete parent;
    EXPECT_EQ(child->getSize(), size);
    child->setSize({2, 2});

    // It can join another tree and lays out against it: its edges, now 1 from its centre,
    // keep that offset from the root's edges (0.5 from the root's centre).
    layer.getRoot()->addChild(child);
    // On each side the root's 0.5 plus the kept offset of 1 puts the edge 1.5 from the centre,
    // which makes 3 across.
    EXPECT_EQ(child->getSize(), (Vector2f{3, 3}));
    delete child;
    // The former parent is a plain GUIComponent and was never part of this count.
    EXPECT_EQ(RecordingComponent::alive(), 0);
}

// A component updates before its children, and a whole branch finishes before the next sibling
// starts: a1 comes before b although b is nearer the top.
TEST(GUIComponent, UpdateRecursiveRunsInPreOrder) {
    std::vector<std::string> log;
    RecordingComponent top("top", &log);
    auto* a = new RecordingComponent("a", &log);
    auto* a1 = new RecordingComponent("a1", &log);
    auto* b = new RecordingComponent("b", &log);
    top.addChild(a);
    a->addChild(a1);
    top.addChild(b);
    // Updates are logged only on request, so other tests are not flooded with update lines.
    for (RecordingComponent* c : {&top, a, a1, b}) c->logsUpdates = true;
    top.updateRecursive(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"top update", "a update", "a1 update", "b update"}));
}

namespace {

// A GUI layer on a 400 × 200 viewport: the root measures 4 × 2 layer units.
class GUIComponentLayout : public engine3D::testing::GUILayerFixture {};

} // namespace

// 200 pixels, the shorter side, make 2 layer units, so one unit is 100 pixels and the width of 400
// makes 4.
TEST_F(GUIComponentLayout, RootSpansTheViewport) {
    EXPECT_EQ(root()->getSize(), (Vector2f{4, 2}));
    const GUIComponent::PixelRect rect = root()->getPixelRect();
    EXPECT_EQ(rect.origin, (Vector2i{0, 0}));
    EXPECT_EQ(rect.size, (Vector2i{400, 200}));
    EXPECT_EQ(root()->getPixelSize(), (Vector2i{400, 200}));
}

TEST_F(GUIComponentLayout, DetachedChildSizedInPixelsFillsTheViewportAndFollowsIt) {
    // As the GUI manager sets up the interaction component.
    auto* child = new GUIComponent();
    // No layer is known yet, so this is stored and turned into 4 × 2 units when the child is
    // attached.
    child->setSizeInPixels({400, 200});
    // All edges are freed before attaching, so each one follows the matching edge of the root from
    // then on.
    for (std::uint32_t edge : {2u, 3u, 0u, 1u}) child->setEdgeAnchored(edge, false);
    root()->addChild(child);
    EXPECT_EQ(child->getSize(), (Vector2f{4, 2}));
    GUIComponent::PixelRect rect = child->getPixelRect();
    EXPECT_EQ(rect.origin, (Vector2i{0, 0}));
    EXPECT_EQ(rect.size, (Vector2i{400, 200}));

    // No call on the child: its edges follow the root's, which now measures 2 × 4 units.
    viewport.resize(200, 400);
    EXPECT_EQ(child->getSize(), (Vector2f{2, 4}));
    rect = child->getPixelRect();
    EXPECT_EQ(rect.origin, (Vector2i{0, 0}));
    EXPECT_EQ(rect.size, (Vector2i{200, 400}));
    EXPECT_EQ(child->getPixelSize(), (Vector2i{200, 400}));
}

// An untouched component has size 1 in the root's anchor frame, which spans 2, so it covers half
// the root on each axis: 200 × 100 pixels. Centred, its origin is ((400 - 200) / 2, (200 - 100) /
// 2) = (100, 50).
TEST_F(GUIComponentLayout, DefaultChildHangsFromTheRootsCentre) {
    auto* child = new GUIComponent();
    root()->addChild(child);
    EXPECT_EQ(child->getSize(), (Vector2f{2, 1}));
    GUIComponent::PixelRect rect = child->getPixelRect();
    EXPECT_EQ(rect.origin, (Vector2i{100, 50}));
    EXPECT_EQ(rect.size, (Vector2i{200, 100}));

    // The viewport's place on the host surface shifts the origin.
    viewport.setPosition(10, 20);
    rect = child->getPixelRect();
    EXPECT_EQ(rect.origin, (Vector2i{110, 70}));
}

TEST_F(GUIComponentLayout, PositionSettersPlaceTheCentreInPixels) {
    auto* child = new GUIComponent();
    root()->addChild(child);
    // The position names the centre, so half the size of 200 × 100 comes off: origin (0, 50). In
    // layer units the centre lies 100 pixels, or 1 unit, left of the middle.
    child->setPositionInPixels({100, 100});
    EXPECT_EQ(child->getPixelRect().origin, (Vector2i{0, 50}));
    EXPECT_EQ(child->getPixelRect().size, (Vector2i{200, 100}));
    EXPECT_TRUE(Vector2f::isEqual(child->getPosition(), {-1, 0}, 1e-6f));

    // Relative to the parent's centre, the viewport's middle for the root.
    child->setPositionInPixelsFromParent({50, -50});
    EXPECT_EQ(child->getPixelRect().origin, (Vector2i{150, 0}));

    // A request made while detached is applied when the component is attached.
    auto* pending = new GUIComponent();
    // The position is asked before the size, yet the origin comes out as (300 - 50, 150 - 25) =
    // (250, 125): the centre holds whatever size is applied with it.
    pending->setPositionInPixels({300, 150});
    pending->setSizeInPixels({100, 50});
    root()->addChild(pending);
    EXPECT_EQ(pending->getPixelRect().origin, (Vector2i{250, 125}));
    EXPECT_EQ(pending->getPixelRect().size, (Vector2i{100, 50}));
}

TEST_F(GUIComponentLayout, SizesOfAChildHangingFromAnAnchorAreInLayerUnits) {
    // The child's edges live in the root's anchor frame, where the root spans -1 to 1; a
    // size is still asked and read in layer units.
    auto* child = new GUIComponent();
    root()->addChild(child);
    // 1 × 0.5 units are 100 × 50 pixels around the middle (200, 100), hence the origin (150, 75).
    // Without the conversion from the anchor frame the child would come out twice as wide.
    child->setSize({1, 0.5f});
    EXPECT_EQ(child->getSize(), (Vector2f{1, 0.5f}));
    EXPECT_EQ(child->getPixelRect().origin, (Vector2i{150, 75}));
    EXPECT_EQ(child->getPixelRect().size, (Vector2i{100, 50}));

    // Only the right side moves when the left one is anchored.
    child->setEdgeAnchored(GUIComponent::kEdgeRight, false);
    // The width grows by 2 units, all of it to the right, so the origin stays. The rectangle now
    // ends at x = 450, beyond the viewport's 400: pixel rectangles are not clipped.
    child->setSize({3, 0.5f});
    EXPECT_EQ(child->getPixelRect().origin, (Vector2i{150, 75}));
    EXPECT_EQ(child->getPixelRect().size, (Vector2i{300, 50}));
}
