/*
 * Checks what a GUI event reveals about its class and what survives when it is copied. The
 * as...Event functions return the object itself or null, and getButtons relies on the class to
 * answer for any event, including null. Copies differ by class: a touch copy starts unanswered and
 * without its touch map, a drag copy keeps its answer and shares its data pointer, and a gesture
 * cannot be copied at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"

using namespace engine3D;

namespace {

using Vector2i = math::Vector2<int>;

} // namespace

TEST(GUIEvent, DowncastsAndButtonsFollowTheClass) {
    GUITouchEvent touch(eEventTouchBegan, 7, 1, {1, 2});
    // Only its address matters, as the item being dragged.
    int record = 0;
    GUIDragAndDropEvent drag(eEventDragEntered, "Object", &record, {3, 4});
    GUIGestureEvent gesture;
    gesture.buttons = 2;
    GUIPointerEvent pointer(0, eEventPointerPressed, {5, 6}, 1);

    EXPECT_EQ(touch.asTouchEvent(), &touch);
    EXPECT_EQ(drag.asTouchEvent(), nullptr);
    EXPECT_EQ(drag.asGestureEvent(), nullptr);
    EXPECT_EQ(gesture.asGestureEvent(), &gesture);
    EXPECT_EQ(gesture.asTouchEvent(), nullptr);
    EXPECT_EQ(touch.asPointerEvent(), nullptr);
    EXPECT_EQ(pointer.asPointerEvent(), &pointer);

    // Touches and drags carry no buttons and count as 0, as does a null event.
    EXPECT_EQ(GUILocatedEvent::getButtons(&touch), 0u);
    EXPECT_EQ(GUILocatedEvent::getButtons(&drag), 0u);
    EXPECT_EQ(GUILocatedEvent::getButtons(&gesture), 2u);
    EXPECT_EQ(GUILocatedEvent::getButtons(&pointer), 1u);
    EXPECT_EQ(GUILocatedEvent::getButtons(nullptr), 0u);
}

TEST(GUIEvent, CopiesKeepTheirFieldsAndDropWhatTheyMustNot) {
    GUITouchRecord record{7, {10, 10}};
    GUITouchEvent touch(eEventTouchMoved, 7, 1, {1, 2});
    touch.accepted = true;
    // The map points to a record it does not own; a copy that kept the pointer could outlive the
    // record.
    touch.touches[7] = &record;
    std::unique_ptr<GUIEvent> touchCopy(touch.cloneAt({9, 9}));
    GUITouchEvent* t = touchCopy->asTouchEvent();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, static_cast<std::uint32_t>(eEventTouchMoved));
    EXPECT_EQ(t->position, (Vector2i{9, 9}));
    EXPECT_EQ(t->touchId, 7);
    EXPECT_EQ(t->touchCount, 1);
    EXPECT_FALSE(t->accepted);
    EXPECT_TRUE(t->touches.empty());
    std::unique_ptr<GUIEvent> touchClone(touch.clone());
    EXPECT_EQ(touchClone->asTouchEvent()->position, (Vector2i{1, 2}));

    int item = 0;
    GUIDragAndDropEvent drag(eEventDrop, "Material", &item, {3, 4});
    drag.accepted = true;
    std::unique_ptr<GUIEvent> dragCopy(drag.cloneAt({5, 6}));
    auto* d = static_cast<GUIDragAndDropEvent*>(dragCopy.get());
    // Unlike the touch copy above, a drag copy carries the answer along.
    EXPECT_TRUE(d->accepted);
    EXPECT_EQ(d->type, "Material");
    // The same pointer, not a copy of the item, so the item must outlive both events.
    EXPECT_EQ(d->data, &item);
    EXPECT_EQ(d->position, (Vector2i{5, 6}));
    EXPECT_EQ(d->kind, static_cast<std::uint32_t>(eEventDrop));

    GUIGestureEvent gesture;
    // Callers that copy events must expect null for a gesture.
    EXPECT_EQ(gesture.clone(), nullptr);
    EXPECT_EQ(gesture.cloneAt({1, 1}), nullptr);
}

TEST(GUIGestureEvent, StartsWithItsDefaults) {
    const GUIGestureEvent e;
    EXPECT_EQ(e.kind, 17u);
    EXPECT_EQ(e.modifiers, 0u);
    EXPECT_FALSE(e.accepted);
    EXPECT_EQ(e.position, (Vector2i{0, 0}));
    // INT_MAX marks a position not yet set, since (0, 0) is a valid pixel.
    for (const Vector2i& unset :
         {e.origin, e.startPosition, e.previousPosition, e.pinchStartA, e.pinchStartB, e.touchA, e.touchB})
        EXPECT_EQ(unset, (Vector2i{INT_MAX, INT_MAX}));
    EXPECT_EQ(e.scale, 1.0f);
    EXPECT_EQ(e.touchCount, 0);
    EXPECT_EQ(e.buttons, 0u);
    EXPECT_FALSE(e.tapping || e.panning || e.pinching);
    EXPECT_EQ(e.referenceDistance, 0);
    EXPECT_EQ(e.distance, 0);
}
