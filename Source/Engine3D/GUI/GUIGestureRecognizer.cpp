#include "Engine3D/GUI/GUIGestureRecognizer.h"

#include <cmath>
#include <limits>

#include "Engine3D/GUI/GUIGestureRecognizerListener.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace engine3D {

namespace {

using Vector2i = math::Vector2<int>;
using Vector2f = math::Vector2<float>;

// Smallest length a direction is taken from (2^-23).
constexpr float kMinimumLength = std::numeric_limits<float>::epsilon();
// Cosine of about 20 degrees: how closely a movement must follow a direction.
constexpr float kSameDirection = 0.94f;

// Distance of two pixel positions. Computed in 64 bits so that far-apart coordinates
// cannot overflow.
float distance(const Vector2i& a, const Vector2i& b) {
    const std::int64_t dx = std::int64_t(a.x) - b.x;
    const std::int64_t dy = std::int64_t(a.y) - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

Vector2f toFloat(const Vector2i& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// The unit vector, or the zero vector when the length is not above kMinimumLength.
Vector2f unit(const Vector2f& v) {
    const float length = v.length();
    return length > kMinimumLength ? v / length : Vector2f{};
}

} // namespace

GUIGestureRecognizer::GUIGestureRecognizer(const ScreenMetrics& metrics) : mMetrics(metrics) {
    mLastTapTime.reset();
}

void GUIGestureRecognizer::addListener(GUIGestureRecognizerListener* listener) {
    mListeners.push_back(listener);
}

float GUIGestureRecognizer::getTapDistance() const {
    return mMetrics.centimetersToPixels(0.5f);
}

float GUIGestureRecognizer::getMovementThreshold() const {
    double threshold = 10.0 * mMetrics.getDpi() * mMetrics.getScreenScale() / 100.0;
    if (mMetrics.getDeviceType() == ScreenMetrics::kDevicePhone) threshold *= static_cast<double>(0.7f);
    return static_cast<float>(threshold);
}

void GUIGestureRecognizer::notify(Notification notification) {
    // A listener may add listeners while it is being told; they hear the next notification.
    const std::vector<GUIGestureRecognizerListener*> listeners = mListeners;
    for (GUIGestureRecognizerListener* listener : listeners) (listener->*notification)(&mEvent);
}

Vector2i GUIGestureRecognizer::centroid() const {
    Vector2i sum{0, 0};
    for (const auto& [id, position] : mCurrentPositions) sum += position;
    const int count = static_cast<int>(mCurrentPositions.size());
    return {sum.x / count, sum.y / count};
}

float GUIGestureRecognizer::updateTouchPair() {
    mEvent.touchA = mCurrentPositions.begin()->second;
    mEvent.touchB = mCurrentPositions.rbegin()->second;
    return distance(mEvent.touchA, mEvent.touchB);
}

void GUIGestureRecognizer::touchBegan(GUITouchEvent* event) {
    if (mEvent.tapping || mEvent.panning || mEvent.pinching) return;
    mStartPositions[event->touchId] = event->position;
    mCurrentPositions[event->touchId] = event->position;
    ++mEvent.touchCount;
    mEvent.origin = centroid();
    mEvent.position = mEvent.origin;
    mEvent.previousPosition = mEvent.origin;
    if (mCurrentPositions.size() > 1) {
        mEvent.referenceDistance = mEvent.distance = updateTouchPair();
        mEvent.pinchStartA = mEvent.touchA;
        mEvent.pinchStartB = mEvent.touchB;
    }
}

void GUIGestureRecognizer::touchMoved(GUITouchEvent* event) {
    auto it = mCurrentPositions.find(event->touchId);
    if (it != mCurrentPositions.end()) it->second = event->position;
}

void GUIGestureRecognizer::pointerPressed(GUILocatedEvent* event) {
    if (mEvent.touchCount == 0) {
        mStartPositions[0] = event->position;
        mCurrentPositions[0] = event->position;
        mEvent.position = mEvent.origin = mEvent.previousPosition = event->position;
        ++mEvent.touchCount;
    }
    mEvent.buttons = GUILocatedEvent::getButtons(event);
    mEvent.modifiers = event->modifiers;
}

void GUIGestureRecognizer::pointerDragged(GUILocatedEvent* event) {
    auto it = mCurrentPositions.find(0);
    if (it != mCurrentPositions.end()) it->second = event->position;
}

void GUIGestureRecognizer::update(float) {
    mEvent.previousPosition = mEvent.position;
    mEvent.position = {0, 0};
    mEvent.previousDistance = mEvent.distance;
    if (!mCurrentPositions.empty()) {
        mEvent.position = centroid();
        if (mCurrentPositions.size() >= 2) {
            mEvent.distance = updateTouchPair();
            // Two touches that began at the same place give no reference: the scale keeps
            // its value until a pinch sets a new reference.
            if (mEvent.referenceDistance > 0) {
                mEvent.scale = mEvent.distance / mEvent.referenceDistance;
                if (mEvent.scale == 0) mEvent.scale = 0.001f;
            }
        }
    }
    const float threshold = getMovementThreshold();
    // A pinch and a pan may run together; the pinch hears of each frame first.
    if (mEvent.pinching) {
        notify(&GUIGestureRecognizerListener::pinchUpdated);
    } else if (mEvent.touchCount == 2) {
        tryBeginPinch(threshold);
    }
    if (mEvent.panning) {
        notify(&GUIGestureRecognizerListener::panUpdated);
    } else if (mEvent.touchCount >= 1) {
        tryBeginPan(threshold);
    }
}

// A pinch begins when the distance between the two touches changed by more than the
// threshold while the axis through them kept its direction (within about 20 degrees).
void GUIGestureRecognizer::tryBeginPinch(float threshold) {
    const Vector2f startAxis = unit(toFloat(mEvent.pinchStartA - mEvent.pinchStartB));
    const Vector2f axis = unit(toFloat(mEvent.touchA - mEvent.touchB));
    if (!(std::abs(mEvent.distance - mEvent.referenceDistance) > threshold &&
          startAxis.dot(axis) > kSameDirection))
        return;
    mEvent.pinching = true;
    mEvent.referenceDistance = mEvent.distance;
    mEvent.scale = 1.0f;
    mEvent.startPosition = mEvent.position;
    mEvent.pinchStartA = mEvent.touchA;
    mEvent.pinchStartB = mEvent.touchB;
    notify(&GUIGestureRecognizerListener::pinchBegan);
}

// A pan begins when every tracked touch travelled at least the threshold, each in the
// direction in which the centroid moved (straight down the screen when it did not move).
void GUIGestureRecognizer::tryBeginPan(float threshold) {
    Vector2f direction = unit(toFloat(mEvent.position - mEvent.origin));
    if (direction == Vector2f{}) direction = {0, 1};
    for (const auto& [id, current] : mCurrentPositions) {
        const Vector2f moved = toFloat(current - mStartPositions[id]);
        if (moved.length() < threshold || direction.dot(unit(moved)) < kSameDirection) return;
    }
    mEvent.panning = true;
    mEvent.startPosition = mEvent.position;
    notify(&GUIGestureRecognizerListener::panBegan);
}

void GUIGestureRecognizer::touchEnded(GUITouchEvent* event) {
    if (mCurrentPositions.find(event->touchId) == mCurrentPositions.end()) return;
    if (mEvent.pinching) {
        notify(&GUIGestureRecognizerListener::pinchEnded);
        mEvent.pinching = false;
        if (mEvent.panning) {
            notify(&GUIGestureRecognizerListener::panEnded);
            mEvent.panning = false;
        }
    } else if (mEvent.panning) {
        notify(&GUIGestureRecognizerListener::panEnded);
        mEvent.panning = false;
    } else if (mEvent.touchCount == 1) {
        reportTap();
    }
    forgetTouches();
}

void GUIGestureRecognizer::pointerReleased(GUILocatedEvent* event) {
    mEvent.position = event->position;
    // A pinch can only run when touches joined the pointer; it ends here too, so that the
    // recognizer does not stay pinching (and deaf to new touches) once everything is forgotten.
    const bool gestureRan = mEvent.pinching || mEvent.panning;
    if (mEvent.pinching) {
        notify(&GUIGestureRecognizerListener::pinchEnded);
        mEvent.pinching = false;
    }
    if (mEvent.panning) {
        notify(&GUIGestureRecognizerListener::panEnded);
        mEvent.panning = false;
    }
    if (!gestureRan) reportTap();
    forgetTouches();
    mEvent.buttons = 0;
    mEvent.modifiers = 0;
}

void GUIGestureRecognizer::reportTap() {
    mEvent.tapping = true;
    mEvent.startPosition = mEvent.position;
    mEvent.touchCount = 0;
    const bool isDoubleTap = static_cast<float>(mLastTapTime.elapsedMilliseconds()) < mDoubleTapInterval &&
                             distance(mEvent.position, mLastTapPosition) <= getTapDistance();
    if (isDoubleTap) {
        // The timer keeps running, so a third quick tap is a double tap again.
        const std::vector<GUIGestureRecognizerListener*> listeners = mListeners;
        for (GUIGestureRecognizerListener* listener : listeners) {
            listener->tapped(&mEvent);
            listener->doubleTapped(&mEvent);
        }
    } else {
        notify(&GUIGestureRecognizerListener::tapped);
        mLastTapTime.start();
    }
    mEvent.tapping = false;
    mLastTapPosition = mEvent.position;
}

void GUIGestureRecognizer::forgetTouches() {
    mStartPositions.clear();
    mCurrentPositions.clear();
    mEvent.touchCount = 0;
}

} // namespace engine3D
