#pragma once
// Turns the raw touches and pointer presses a GUI component receives into taps, double taps,
// pans and pinches, and reports them to its listeners with one gesture event that it owns
// and keeps up to date.
//
// Two rhythms: the touch and pointer calls only record positions (and report taps, which
// end a gesture); pans and pinches start and progress in update(), once per frame. Lifting
// any tracked touch ends every running gesture (pinch first, then pan) and forgets all
// touches; while a pan or pinch runs, new touches are ignored. Rotation is not a gesture of
// its own: listeners derive it from the touch positions the event carries.
//
// Distances are in pixels: the tap distance is half a centimetre on screen, the movement
// threshold a tenth of an inch (70 % of it on a phone), both asked of the screen metrics at
// every use. Taps are timed with a Timer (replaceable clock); the last-tap timer starts at
// the clock's zero, so the first tap is never a double tap.
//
// Owned as a member by the component that feeds it; it owns neither its listeners nor the
// screen metrics, which must outlive it. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Engine3D/Animation/Timer.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Math/Vector2.h"

namespace engine3D {

class GUIGestureRecognizerListener;
class GUILocatedEvent;
class GUITouchEvent;
class ScreenMetrics;

class GUIGestureRecognizer {
public:
    explicit GUIGestureRecognizer(const ScreenMetrics& metrics);
    virtual ~GUIGestureRecognizer() = default;
    GUIGestureRecognizer(const GUIGestureRecognizer&) = delete;
    GUIGestureRecognizer& operator=(const GUIGestureRecognizer&) = delete;

    // Appends a listener (duplicates are not checked; there is no removal).
    void addListener(GUIGestureRecognizerListener* listener);

    // A pointer press starts tracking the pointer as touch 0 when nothing is tracked, and
    // always takes the event's buttons and modifiers.
    virtual void pointerPressed(GUILocatedEvent* event);
    virtual void pointerDragged(GUILocatedEvent* event);
    // Ends a running gesture or reports a tap, then forgets everything.
    virtual void pointerReleased(GUILocatedEvent* event);
    virtual void touchBegan(GUITouchEvent* event);
    virtual void touchMoved(GUITouchEvent* event);
    virtual void touchEnded(GUITouchEvent* event);
    // Once per frame: refreshes the centroid and the pinch distance, then starts or
    // continues a pinch and a pan. The frame time is not used.
    virtual void update(float frameTime);

    const GUIGestureEvent& getEvent() const { return mEvent; }
    // Half a centimetre in pixels: the largest distance between the two taps of a double tap.
    float getTapDistance() const;
    // The distance a touch must travel before a pan or pinch can begin.
    float getMovementThreshold() const;

private:
    using Notification = void (GUIGestureRecognizerListener::*)(GUIGestureEvent*);

    // Calls the operation on every listener, over a copy of the list.
    void notify(Notification notification);
    math::Vector2<int> centroid() const;
    // Records the smallest- and largest-id touches as touch A and B and returns their distance.
    float updateTouchPair();
    void tryBeginPinch(float threshold);
    void tryBeginPan(float threshold);
    void reportTap();
    void forgetTouches();

    std::vector<GUIGestureRecognizerListener*> mListeners;
    GUIGestureEvent mEvent;
    // Each tracked touch's position when it began, and its latest position, by id.
    std::map<std::int32_t, math::Vector2<int>> mStartPositions;
    std::map<std::int32_t, math::Vector2<int>> mCurrentPositions;
    Timer mLastTapTime;
    // Milliseconds.
    float mDoubleTapInterval = 500.0f;
    math::Vector2<int> mLastTapPosition{0, 0};
    const ScreenMetrics& mMetrics;
};

} // namespace engine3D
