// The GUI layer on a 400 × 200 viewport: its size and placement, the touch queue and its
// delivery, drag-and-drop, the key focus, and what happens when a component it points at
// is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUILayerList.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/GUIComponentTestSupport.h"
#include "Platform/LogCapture.h"

using engine3D::GUIComponent;
using engine3D::testing::RecordingComponent;

namespace {

using Vector2f = math::Vector2<float>;
using Vector2i = math::Vector2<int>;
using Lines = std::vector<std::string>;

// The z of the GUI node's position relative to its parent node; it is negative when the GUI lies
// ahead of a viewer looking down −z.
float guiNodeZ(const engine3D::GUILayer& layer) {
    return layer.getGUINode()->transform.mutableValue().position.z;
}

// The fixture has the same name as the class under test, so the tests must write
// engine3D::GUILayer for the real one; a bare GUILayer in a test body means the fixture.
class GUILayer : public engine3D::testing::GUILayerFixture {
protected:
    // A recording first child of the root; `fills` makes it cover the whole viewport (as
    // the interaction component does), otherwise it keeps its defaults and covers
    // 200 × 100 pixels at (100, 50).
    RecordingComponent* addChild(const std::string& name, bool fills) {
        auto* child = new RecordingComponent(name, &log);
        if (fills) {
            child->setSizeInPixels({400, 200});
            // With the anchoring of edges 0 to 3 switched off, the child's corner lies on the
            // viewport's corner, so touch positions arrive unchanged: (7, 8) is logged as (7, 8).
            for (std::uint32_t edge : {2u, 3u, 0u, 1u}) child->setEdgeAnchored(edge, false);
        }
        // From here the component tree owns the child: destroying the layer destroys it too, and a
        // test that deletes it earlier relies on the destructor taking it out of the tree.
        root()->addChild(child);
        return child;
    }

    // Shared by the recording components, so its lines also show the order of calls across
    // components. As a member of the derived fixture it is destroyed before the base fixture's
    // members, so a component still alive by then must not write to it from its destructor.
    Lines log;
};

} // namespace

TEST_F(GUILayer, IsBuiltAroundARootThatHoldsTheFocus) {
    EXPECT_EQ(root()->getName(), "ROOT");
    EXPECT_TRUE(root()->isKeyFocusable());
    EXPECT_EQ(layer->getKeyFocus(), root());
    EXPECT_EQ(root()->getLayer(), layer.get());
    EXPECT_EQ(root()->getRootNode()->parent.mutableValue(), layer->getGUINode());
    // No key event has been sent, so the key must read as up.
    EXPECT_FALSE(layer->isKeyPressed(0x01000021));

    // Held by reference because the last check searches it again after the layer is gone; that
    // needs the live list, not a copy taken now.
    const auto& listed = engine3D::GUILayerList::instance().layers();
    EXPECT_NE(std::find(listed.begin(), listed.end(), layer.get()), listed.end());
    EXPECT_EQ(viewport.getListeners(), (std::vector<engine3D::ViewportListener*>{layer.get()}));

    // The GUI node hangs from the parent node; the layer leaves the viewport and the list.
    engine3D::SceneNode camera;
    // The camera node is local to the test while the layer belongs to the fixture, so the layer
    // has to be reset inside the test, before the node it hangs from goes out of scope.
    layer->setParentNode(&camera);
    EXPECT_EQ(layer->getGUINode()->parent.mutableValue(), &camera);
    // Kept for its address alone, to search the list after the reset; it must not be dereferenced
    // from then on.
    engine3D::GUILayer* gone = layer.get();
    layer.reset();
    EXPECT_TRUE(camera.children.mutableValue().empty());
    EXPECT_TRUE(viewport.getListeners().empty());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), gone), listed.end());
}

TEST_F(GUILayer, FollowsTheViewportOfItsPickLayer) {
    engine3D::Viewport other;
    other.resize(300, 600);
    engine3D::PickLayer picks(&viewport);
    engine3D::PickLayer otherPicks(&other);
    // Destroys the fixture's layer first. Plain assignment would construct the new layer while the
    // old one was still alive and listening to the same viewport.
    layer.reset();
    layer = std::make_unique<engine3D::GUILayer>(&picks);
    EXPECT_EQ(layer->getPickLayer(), &picks);
    EXPECT_EQ(layer->getViewport(), &viewport);
    EXPECT_EQ(layer->getViewportWidth(), 400u);

    // Another pick layer: the GUI leaves the old viewport's listeners and takes the new size.
    layer->setPickLayer(&otherPicks);
    EXPECT_EQ(layer->getViewport(), &other);
    EXPECT_EQ(layer->getViewportHeight(), 600u);
    // Searches for this layer instead of expecting an empty list, so the check holds whatever else
    // listens to the viewport.
    const std::vector<engine3D::ViewportListener*>& left = viewport.getListeners();
    EXPECT_EQ(std::find(left.begin(), left.end(), layer.get()), left.end());

    layer->setPickLayer(nullptr);
    EXPECT_EQ(layer->getViewport(), nullptr);
    EXPECT_EQ(layer->getViewportWidth(), 0u);
    layer.reset(); // before the pick layers and viewports it listened to
}

TEST_F(GUILayer, ResizedMakesTheShorterSideTwoUnitsAndFillsTheFieldOfView) {
    // Tangent of half the horizontal field of view, about 1.324. The GUI plane is put where half
    // its width spans that angle: a root 4 units wide needs a distance of 2 / t, about 1.51, and
    // one 2 units wide needs 1 / t, about 0.76.
    const float t = std::tan(0.923997819f);
    struct Case {
        std::int32_t width, height;
        Vector2f rootSize;
        float z;
    };
    // The shorter side becomes 2 units and the other keeps the aspect ratio: at 400 × 200 a unit
    // is 100 pixels, which gives 4 × 2. The cases run in order on one viewport, and the last
    // expects what 300 × 300 left behind, so it must stay directly after that case.
    const Case cases[] = {
        {400, 200, {4, 2}, -2 / t},
        {200, 400, {2, 4}, -1 / t},
        {300, 300, {2, 2}, -1 / t},
        {0, 300, {2, 2}, -1 / t}, // a zero side changes nothing
    };
    for (const Case& c : cases) {
        viewport.resize(c.width, c.height);
        EXPECT_EQ(root()->getSize(), c.rootSize) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(guiNodeZ(*layer), c.z) << c.width << "x" << c.height;
    }
    // A layer joining a viewport takes its size at once.
    viewport.resize(300, 300);
    // This layer has no viewport yet, so its root is 1 × 1. Calling setViewport is enough to size
    // it; no further resize has to come.
    engine3D::GUILayer late;
    EXPECT_EQ(late.getRoot()->getSize(), (Vector2f{1, 1}));
    late.setViewport(&viewport);
    EXPECT_EQ(late.getRoot()->getSize(), (Vector2f{2, 2}));
}

TEST_F(GUILayer, TheQueueKeepsOneMovePerTouch) {
    struct Case {
        const char* name;
        bool beganEarlier;                            // touch 1 began in an earlier frame
        std::vector<std::pair<char, Vector2i>> frame; // b/m/e of touch 1 within one frame
        Lines expected;
    };
    // The braces in an expected line list the active touches at their last delivered positions. A
    // move swallowed by an end leaves no trace there: in the second case the end at (15,15) still
    // lists (5,5) from the beginning, not (10,10), and in the third it lists (1,1) from the
    // earlier frame.
    const Case cases[] = {
        {"move + move: the last",
         true,
         {{'m', {10, 10}}, {'m', {20, 20}}},
         {"child touchMoved 1 (20,20) {1:(20,20)}"}},
        {"began + moved + ended: began, ended",
         false,
         {{'b', {5, 5}}, {'m', {10, 10}}, {'e', {15, 15}}},
         {"child touchBegan 1 (5,5) {1:(5,5)}", "child touchEnded 1 (15,15) {1:(5,5)}"}},
        {"moved + ended + moved: ended",
         true,
         {{'m', {10, 10}}, {'e', {15, 15}}, {'m', {30, 30}}},
         {"child touchEnded 1 (15,15) {1:(1,1)}"}},
        {"no beginning: all dropped", false, {{'m', {10, 10}}, {'e', {15, 15}}}, {}},
    };
    for (const Case& c : cases) {
        RecordingComponent* child = addChild("child", true);
        if (c.beganEarlier) {
            layer->dispatchTouchBegan(1, 1, 1, 1);
            layer->update(0.016f);
        }
        // Discards the line from the earlier frame's beginning, so the expected lines cover this
        // frame only.
        log.clear();
        for (const auto& touch : c.frame) {
            if (touch.first == 'b') layer->dispatchTouchBegan(1, 1, touch.second.x, touch.second.y);
            if (touch.first == 'm') layer->dispatchTouchMoved(1, 1, touch.second.x, touch.second.y);
            if (touch.first == 'e') layer->dispatchTouchEnded(1, 1, touch.second.x, touch.second.y);
        }
        EXPECT_TRUE(log.empty()) << c.name << ": nothing is delivered before the update";
        layer->update(0.016f);
        EXPECT_EQ(log, c.expected) << c.name;

        // Touch 1 ends (unheard) with the child, ready for the next case.
        delete child;
        // The move-only case leaves touch 1 open, and the same id is used again by the next case.
        // The child is deleted first so that this end adds no line to the log.
        layer->dispatchTouchEnded(1, 1, 0, 0);
        layer->update(0.016f);
    }
}

// The first child gets the touches wherever they fall, and the second hears nothing although it
// covers the viewport. Positions are the viewport's minus the child's corner: (150, 80) − (100,
// 50) gives (50, 30), and touch 2 moved to (90, 40), outside the child, still arrives as (−10,
// −10).
TEST_F(GUILayer, TouchesGoToTheFirstChildRelativeToItsCorner) {
    addChild("first", false); // 200 × 100 at (100, 50)
    addChild("second", true);
    layer->dispatchTouchBegan(1, 2, 150, 80);
    layer->dispatchTouchBegan(2, 2, 300, 150);
    layer->dispatchTouchMoved(1, 2, 160, 90);
    layer->update(0.016f);
    layer->dispatchTouchEnded(1, 1, 170, 95);
    layer->dispatchTouchMoved(2, 1, 90, 40);
    layer->update(0.016f);
    layer->dispatchTouchEnded(2, 1, 100, 50);
    layer->update(0.016f);
    EXPECT_EQ(log, (Lines{
                       "first touchBegan 1 (50,30) {1:(50,30)}",
                       "first touchBegan 2 (200,100) {1:(50,30) 2:(200,100)}",
                       "first touchMoved 1 (60,40) {1:(60,40) 2:(200,100)}",
                       // The ending touch is still listed, at its last moved position.
                       "first touchEnded 1 (70,45) {1:(60,40) 2:(200,100)}",
                       "first touchMoved 2 (-10,-10) {2:(-10,-10)}",
                       "first touchEnded 2 (0,0) {2:(-10,-10)}",
                   }));
}

TEST_F(GUILayer, UpdateRunsTheComponentsBeforeDeliveringTouches) {
    RecordingComponent* child = addChild("child", true);
    child->logsUpdates = true;
    layer->dispatchTouchBegan(4, 1, 7, 8);
    // The touch was queued before this call, yet the component's own update is logged first.
    layer->update(0.016f);
    EXPECT_EQ(log, (Lines{"child update", "child touchBegan 4 (7,8) {4:(7,8)}"}));

    // Without a first child, touches are dropped.
    delete child;
    log.clear();
    layer->dispatchTouchBegan(5, 1, 7, 8);
    layer->update(0.016f);
    addChild("late", true);
    // The late child is the first child by now, but the beginning of touch 5 was dropped, so its
    // end is dropped as well: a component never hears the end of a touch it did not see begin.
    layer->dispatchTouchEnded(5, 1, 7, 8);
    layer->update(0.016f);
    EXPECT_TRUE(log.empty());
}

TEST_F(GUILayer, UpdateAllDeliversTheQueueOfEveryLiveLayer) {
    auto makeLayer = [this](const std::string& name) {
        auto made = std::make_unique<engine3D::GUILayer>();
        made->setViewport(&viewport);
        made->getRoot()->addChild(new RecordingComponent(name, &log));
        made->dispatchTouchBegan(1, 1, 150, 80);
        return made;
    };
    auto first = makeLayer("first");
    auto second = makeLayer("second");
    auto third = makeLayer("third");
    // The second layer dies with a beginning still in its queue, which must vanish with it. The
    // fixture's own layer is in the list too, but it has no child and no queued touch and so adds
    // no line.
    second.reset();
    engine3D::GUILayerList::instance().updateAll(0.016f);
    EXPECT_EQ(log,
              (Lines{"first touchBegan 1 (50,30) {1:(50,30)}", "third touchBegan 1 (50,30) {1:(50,30)}"}));
}

TEST_F(GUILayer, ShownTouchesHaveOneProxyEach) {
    layer->setShowTouches(true);
    addChild("child", true);
    auto proxies = [this] {
        int count = 0;
        for (GUIComponent* c : root()->getChildren()) count += c->getName() == "GUITouchProxy" ? 1 : 0;
        return count;
    };
    layer->dispatchTouchBegan(1, 2, 10, 10);
    layer->dispatchTouchBegan(2, 2, 20, 20);
    layer->update(0.016f);
    EXPECT_EQ(proxies(), 2);
    // Proxies are children of the root as well, so they have to stay behind the real child:
    // touches go to the first child, and a proxy in front would take them.
    EXPECT_EQ(root()->getChildren().front()->getName(), "child");
    layer->dispatchTouchEnded(1, 2, 10, 10);
    layer->update(0.016f);
    EXPECT_EQ(proxies(), 1);
    layer->dispatchTouchEnded(2, 1, 20, 20);
    layer->update(0.016f);
    EXPECT_EQ(proxies(), 0);
}

TEST_F(GUILayer, ATouchWhoseTargetIsDestroyedIsDropped) {
    RecordingComponent* target = addChild("first", true);
    layer->dispatchTouchBegan(3, 1, 10, 10);
    layer->update(0.016f);
    // The layer has to forget the target here, or the move and the end below would be delivered to
    // a destroyed component.
    delete target;
    log.clear();
    layer->dispatchTouchMoved(3, 1, 20, 20);
    layer->dispatchTouchEnded(3, 1, 30, 30);
    layer->update(0.016f);
    EXPECT_TRUE(log.empty());

    // The touch's entry went with its end: the same id begins afresh on a new child.
    addChild("next", true);
    layer->dispatchTouchBegan(3, 1, 40, 40);
    layer->update(0.016f);
    EXPECT_EQ(log, (Lines{"next touchBegan 3 (40,40) {3:(40,40)}"}));
}

TEST_F(GUILayer, ADragDeclinedEverywhereFindsTheFirstChildOnTheNextMove) {
    RecordingComponent* child = addChild("child", false); // at (100, 50), declines drags
    int record = 0;
    layer->dispatchDragEntered("Object", &record, 150, 80);
    EXPECT_EQ(layer->getDragTarget(), nullptr);
    // No target was set because the child declined. The move offers the drag to the first child
    // once more, makes it the target although it declines again, and then delivers the move to it.
    layer->dispatchDragMoved("Object", &record, 160, 90);
    EXPECT_EQ(layer->getDragTarget(), child);
    EXPECT_EQ(log,
              (Lines{"child dragEntered (50,30)", "child dragEntered (160,90)", "child dragMoved (60,40)"}));
}

TEST_F(GUILayer, ADropKeepsTheTargetAndAnExitClearsIt) {
    RecordingComponent* child = addChild("child", false);
    child->acceptsDrags = true;
    int record = 0;
    layer->dispatchDragEntered("Material", &record, 150, 80);
    EXPECT_EQ(layer->getDragTarget(), child);
    layer->dispatchDragMoved("Material", &record, 160, 90);
    layer->dispatchDragDroped("Material", &record, 170, 95);
    EXPECT_EQ(layer->getDragTarget(), child);
    layer->dispatchDragExited("Material", &record, 180, 100);
    EXPECT_EQ(layer->getDragTarget(), nullptr);
    // With no target, a drop and an exit reach nobody.
    layer->dispatchDragDroped("Material", &record, 170, 95);
    layer->dispatchDragExited("Material", &record, 180, 100);
    // Six dispatches leave four lines, as the last drop and exit find no target. The logged
    // positions are relative to the child's corner at (100, 50), so the drop at (170, 95) reads
    // (70,45).
    EXPECT_EQ(log, (Lines{"child dragEntered (50,30)", "child dragMoved (60,40)", "child drop (70,45)",
                          "child dragExited (80,50)"}));
}

TEST_F(GUILayer, DestroyingTheDragTargetLeavesNoTarget) {
    RecordingComponent* child = addChild("child", false);
    child->acceptsDrags = true;
    int record = 0;
    layer->dispatchDragEntered("Object", &record, 150, 80);
    ASSERT_EQ(layer->getDragTarget(), child);
    // The drag is still in progress, so the destructor itself has to clear the layer's target; no
    // exit is sent first.
    delete child;
    EXPECT_EQ(layer->getDragTarget(), nullptr);
    log.clear();
    layer->dispatchDragDroped("Object", &record, 170, 95);
    layer->dispatchDragExited("Object", &record, 170, 95);
    EXPECT_TRUE(log.empty());
}

TEST_F(GUILayer, KeyFocusMovesBetweenFocusableComponents) {
    RecordingComponent* a = addChild("a", false);
    RecordingComponent* b = addChild("b", false);
    RecordingComponent* plain = addChild("plain", false);
    a->setKeyFocusable(true);
    b->setKeyFocusable(true);

    a->requestKeyFocus();
    b->requestKeyFocus();
    EXPECT_EQ(layer->getKeyFocus(), b);
    // Null does not leave the layer without a focus: the root takes it. The component losing it is
    // still told null, not the root, as the last expected line shows.
    layer->setKeyFocus(nullptr);
    EXPECT_EQ(layer->getKeyFocus(), root());
    // The old holder is told of its loss, and who follows it, before the new one is told of its
    // gain.
    EXPECT_EQ(log,
              (Lines{"a keyFocusGained", "a keyFocusLost b", "b keyFocusGained", "b keyFocusLost null"}));

    // A component that is not key-focusable is refused with one INFO line.
    a->requestKeyFocus();
    // Focus went back to a just above, so a wrongly granted request would show both in getKeyFocus
    // and as new lines in the log.
    log.clear();
    platform::ScopedLogCapture capture;
    plain->requestKeyFocus();
    EXPECT_EQ(layer->getKeyFocus(), a);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(capture.entries.size(), 1u);
    EXPECT_EQ(capture.entries[0].level, platform::kLogInfo);
    // The word WARNING is part of the message text; the entry's level is still INFO.
    EXPECT_EQ(capture.entries[0].text, "WARNING : key focus requested on non-keyfocusable GUIComponent");
    EXPECT_EQ(capture.entries[0].file, "GUILayer.cpp");

    // A detached component cannot ask.
    RecordingComponent detached("detached", &log);
    // Focusable, so having no layer is all that stops its request. It lives on the stack and must
    // not join the tree, which would delete it.
    detached.setKeyFocusable(true);
    detached.requestKeyFocus();
    EXPECT_EQ(layer->getKeyFocus(), a);
}

TEST_F(GUILayer, DestroyingTheFocusedComponentReturnsTheFocusToTheRoot) {
    // The focused component itself, and a component whose descendant holds the focus.
    for (bool ancestorDies : {false, true}) {
        RecordingComponent* child = addChild("child", false);
        auto* grandchild = new RecordingComponent("grandchild", &log);
        child->addChild(grandchild);
        // In the second round the focus sits on the grandchild while the child is deleted, so the
        // layer has to notice a focus holder anywhere below the dying component, not just the
        // component itself.
        RecordingComponent* focused = ancestorDies ? grandchild : child;
        focused->setKeyFocusable(true);
        focused->requestKeyFocus();
        log.clear();
        delete child;
        EXPECT_EQ(layer->getKeyFocus(), root()) << ancestorDies;
        EXPECT_TRUE(log.empty()) << ancestorDies; // no keyFocusLost on the dying component
        EXPECT_EQ(RecordingComponent::alive(), 0);
    }
}

TEST_F(GUILayer, FocusIsNullOnlyWhileTheRootIsDestroyed) {
    RecordingComponent* child = addChild("child", false);
    child->setKeyFocusable(true);
    child->requestKeyFocus();
    child->acceptsDrags = true;
    int record = 0;
    layer->dispatchDragEntered("Object", &record, 150, 80);
    // The child is now both key focus and drag target. Clearing the log here means that any
    // keyFocusLost or dragExited sent during the layer's destruction would be seen.
    log.clear();
    layer.reset();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(RecordingComponent::alive(), 0);
}
