/*
 * Plays whole gestures into a GUI manager by alternating input events with calls to frame(), which
 * moves a manual clock on and runs one update. Touches are dispatched to the layer, while pointer
 * events are handled by the interaction component within the call itself. Moves are interpolated
 * from the gesture's end points, and an extra frame before each drag's release lets the last move
 * take effect. The GUI manager must already have its layer and component.
 */
#include "Core/Tests/Support/GUIInput.h"

#include <cmath>
#include <memory>
#include <utility>

#include "Architecture/Services/ApplicationHost.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Tools/GUIManager.h"
#include "Engine3D/Animation/Timer.h"
#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUIPointerEvent.h"

namespace velmora_test {

namespace {

// Integer division drops the fraction, giving 16,666,666 ns a frame.
constexpr std::int64_t kFrameNanoseconds = 1'000'000'000 / 60;
// Far from zero, so that the recognizer's first tap is never a double tap.
std::int64_t sClock = 1'000'000'000'000;

std::int64_t manualClock() {
    return sClock;
}

// Point i of n, worked out from the end points each time so that rounding does not add up: 0 to 10
// in 3 steps gives 3, 7, 10. n must not be zero.
GUIInput::Point lerp(GUIInput::Point a, GUIInput::Point b, int i, int n) {
    const double t = static_cast<double>(i) / n;
    return {static_cast<int>(std::lround(a.x + (b.x - a.x) * t)),
            static_cast<int>(std::lround(a.y + (b.y - a.y) * t))};
}

// Adding one to the complement negates the mask, so the AND keeps its lowest set bit: 6 gives 2,
// and 0 gives 0.
std::uint32_t lowestBit(std::uint32_t mask) {
    return mask & (~mask + 1u);
}

} // namespace

GUIInput::GUIInput(core::GUIManager& gui, std::function<void()> nextFrame, std::function<void()> afterFrame)
    : mGui(gui), mNextFrame(std::move(nextFrame)), mAfterFrame(std::move(afterFrame)) {
    // The clock is set for all timers, not per instance, so keep one GUIInput alive at a time: the
    // first destroyed takes the clock from the other.
    engine3D::Timer::setClock(&manualClock);
}

GUIInput::~GUIInput() {
    engine3D::Timer::setClock(nullptr);
}

const TabletScreen& GUIInput::screen() {
    static const TabletScreen tablet;
    return tablet;
}

core::GUIInteractionComponent& GUIInput::component() {
    return *mGui.interactionComponent();
}

void GUIInput::frame() {
    // Time and the frame count move first so that the update already sees the new frame; the
    // after-frame hook then works on the update's results.
    sClock += kFrameNanoseconds;
    if (mNextFrame) mNextFrame();
    mGui.update(arch::eEditionModePlan, 1.0f / 60.0f);
    if (mAfterFrame) mAfterFrame();
}

void GUIInput::wait(double seconds) {
    sClock += static_cast<std::int64_t>(seconds * 1e9);
}

void GUIInput::tap(Point p) {
    engine3D::GUILayer& layer = *mGui.layer();
    layer.dispatchTouchBegan(0, 1, p.x, p.y);
    layer.dispatchTouchEnded(0, 1, p.x, p.y);
    frame();
    wait(1.0);
}

void GUIInput::moves(Point from, Point to, int steps, int firstStep) {
    for (int i = firstStep; i <= steps; ++i) {
        const Point p = lerp(from, to, i, steps);
        mGui.layer()->dispatchTouchMoved(0, 1, p.x, p.y);
        frame();
    }
}

void GUIInput::drag(Point from, Point to, int steps) {
    engine3D::GUILayer& layer = *mGui.layer();
    layer.dispatchTouchBegan(0, 1, from.x, from.y);
    frame();
    moves(from, to, steps, 1);
    // The last move is still queued here; this frame delivers it before the touch ends.
    frame();
    layer.dispatchTouchEnded(0, 1, to.x, to.y);
    frame();
}

void GUIInput::panFrom(Point p, Point to, int steps) {
    const double dx = to.x - p.x;
    const double dy = to.y - p.y;
    const double length = std::hypot(dx, dy);
    // Going from (100, 100) to (200, 100), the press lands at (83, 100). Rounding shortens the 17
    // px by at most about 0.71, which still exceeds the 16 px threshold. When both points coincide
    // there is no direction, so the press is at p itself.
    const Point from = length > 0 ? Point{static_cast<int>(std::lround(p.x - 17.0 * dx / length)),
                                          static_cast<int>(std::lround(p.y - 17.0 * dy / length))}
                                  : p;
    engine3D::GUILayer& layer = *mGui.layer();
    layer.dispatchTouchBegan(0, 1, from.x, from.y);
    frame();
    layer.dispatchTouchMoved(0, 1, p.x, p.y);
    frame();
    moves(p, to, steps, 1);
    frame();
    layer.dispatchTouchEnded(0, 1, to.x, to.y);
    frame();
}

void GUIInput::twoFingerDrag(Point from, Point to, int steps, int gap) {
    engine3D::GUILayer& layer = *mGui.layer();
    layer.dispatchTouchBegan(0, 2, from.x, from.y);
    layer.dispatchTouchBegan(1, 2, from.x, from.y + gap);
    frame();
    for (int i = 1; i <= steps; ++i) {
        const Point p = lerp(from, to, i, steps);
        // Both fingers move before the frame runs, so no update falls between them and the gap
        // stays constant.
        layer.dispatchTouchMoved(0, 2, p.x, p.y);
        layer.dispatchTouchMoved(1, 2, p.x, p.y + gap);
        frame();
    }
    frame();
    layer.dispatchTouchEnded(0, 2, to.x, to.y);
    layer.dispatchTouchEnded(1, 2, to.x, to.y + gap);
    frame();
}

void GUIInput::pinch(Point centre, int fromGap, int toGap, int steps) {
    engine3D::GUILayer& layer = *mGui.layer();
    layer.dispatchTouchBegan(0, 2, centre.x - fromGap / 2, centre.y);
    layer.dispatchTouchBegan(1, 2, centre.x + fromGap / 2, centre.y);
    frame();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the intermediate steps: 100 to 200 in 3 steps gives
        // 133, 166, 200. Halving an odd gap truncates, so 133 puts the fingers 132 px apart.
        const int gap = fromGap + (toGap - fromGap) * i / steps;
        layer.dispatchTouchMoved(0, 2, centre.x - gap / 2, centre.y);
        layer.dispatchTouchMoved(1, 2, centre.x + gap / 2, centre.y);
        frame();
    }
    frame();
    layer.dispatchTouchEnded(0, 2, centre.x - toGap / 2, centre.y);
    layer.dispatchTouchEnded(1, 2, centre.x + toGap / 2, centre.y);
    frame();
}

void GUIInput::tapPointer(Point p, std::uint32_t buttons) {
    engine3D::GUIPointerEvent press(0, engine3D::eEventPointerPressed, p, buttons);
    press.button = lowestBit(buttons);
    component().handleEvent(&press);
    // The held mask is already 0 on release, so the button that changed has to be named
    // separately.
    engine3D::GUIPointerEvent release(0, engine3D::eEventPointerReleased, p, 0);
    release.button = lowestBit(buttons);
    component().handleEvent(&release);
    frame();
    wait(1.0);
}

void GUIInput::dragPointer(Point from, Point to, int steps, std::uint32_t buttons) {
    engine3D::GUIPointerEvent press(0, engine3D::eEventPointerPressed, from, buttons);
    press.button = lowestBit(buttons);
    component().handleEvent(&press);
    frame();
    for (int i = 1; i <= steps; ++i) {
        engine3D::GUIPointerEvent move(0, engine3D::eEventPointerMoved, lerp(from, to, i, steps), buttons);
        component().handleEvent(&move);
        frame();
    }
    frame();
    engine3D::GUIPointerEvent release(0, engine3D::eEventPointerReleased, to, 0);
    release.button = lowestBit(buttons);
    component().handleEvent(&release);
    frame();
}

void GUIInput::keyPress(std::int32_t keyCode, std::int32_t nativeKeyCode, std::uint32_t modifiers) {
    engine3D::GUILayer& layer = *mGui.layer();
    // The key state is updated before the event goes out, so a handler that asks the layer sees
    // the key as held. Without a key focus only the state changes. No frame is run here; the
    // caller does that.
    layer.setKeyPressed(keyCode, true);
    engine3D::GUIKeyEvent key(modifiers, engine3D::eEventKeyPressed, keyCode, nativeKeyCode);
    if (engine3D::GUIComponent* focus = layer.getKeyFocus()) focus->handleEvent(&key);
}

void GUIInput::keyRelease(std::int32_t keyCode, std::int32_t nativeKeyCode, std::uint32_t modifiers) {
    engine3D::GUILayer& layer = *mGui.layer();
    layer.setKeyPressed(keyCode, false);
    engine3D::GUIKeyEvent key(modifiers, engine3D::eEventKeyReleased, keyCode, nativeKeyCode);
    if (engine3D::GUIComponent* focus = layer.getKeyFocus()) focus->handleEvent(&key);
}

} // namespace velmora_test
