#pragma once
// Headless input for editing tests: touches go through the GUI layer's dispatch calls, as
// the user interface sends them; pointer, key and device events, for which the layer has no
// entry, go straight to the interaction component (keys to the key focus), and a held key
// is recorded in the layer's pressed keys.
//
// frame() advances the manual clock by 1/60 s and the frame count by one (through the
// owner's hook), runs the GUI manager's update and then the owner's per-frame hook (the
// scene manager's frame). The recognizer sees each move one frame after it is dispatched
// (the layer updates its components before it delivers the queue), so a drag's pan begins
// at the first step 16 px or more from the press on a 160 dpi tablet screen, which the
// helper gives the component.
//
// Replaces the timers' clock while it lives. Main thread only.

#include <cstdint>
#include <functional>

#include "Core/Tests/Support/GUIInteractionScreen.h"
#include "Math/Vector2.h"

namespace core {
class GUIInteractionComponent;
class GUIManager;
} // namespace core

namespace velmora_test {

class GUIInput {
public:
    using Point = math::Vector2<int>;

    // `nextFrame` moves the host's frame count on by one; `afterFrame` (optional) runs after
    // the GUI manager's update.
    GUIInput(core::GUIManager& gui, std::function<void()> nextFrame, std::function<void()> afterFrame = {});
    ~GUIInput();
    GUIInput(const GUIInput&) = delete;
    GUIInput& operator=(const GUIInput&) = delete;

    // The screen the GUI manager's next setup should give its component.
    static const TabletScreen& screen();

    void frame();
    // Moves the clock on without a frame.
    void wait(double seconds);

    // A touch down and up in one frame, then 1 s on the clock (no stray double tap).
    void tap(Point p);
    // Down at `from`, `steps` equal moves one frame apart, one more frame, up, one frame.
    void drag(Point from, Point to, int steps);
    // A drag put down 17 px before `p` along the drag, so that its pan begins exactly at `p`,
    // then `steps` equal moves from `p` to `to`.
    void panFrom(Point p, Point to, int steps);
    // Two fingers `gap` pixels apart (the second below the first) dragged together.
    void twoFingerDrag(Point from, Point to, int steps, int gap = 60);
    // Two fingers on a horizontal line through `centre`, from `fromGap` to `toGap` apart.
    void pinch(Point centre, int fromGap, int toGap, int steps);

    // The same gestures by pointer, with the button mask held (the changed button is the
    // lowest bit of the mask).
    void tapPointer(Point p, std::uint32_t buttons = 1);
    void dragPointer(Point from, Point to, int steps, std::uint32_t buttons = 1);

    // A key pressed or released on the key focus; the layer records it as held or not.
    void keyPress(std::int32_t keyCode, std::int32_t nativeKeyCode = 0, std::uint32_t modifiers = 0);
    void keyRelease(std::int32_t keyCode, std::int32_t nativeKeyCode = 0, std::uint32_t modifiers = 0);

private:
    core::GUIInteractionComponent& component();
    void moves(Point from, Point to, int steps, int firstStep);

    core::GUIManager& mGui;
    std::function<void()> mNextFrame;
    std::function<void()> mAfterFrame;
};

} // namespace velmora_test
