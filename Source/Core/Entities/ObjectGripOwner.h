#pragma once
// What the rotate and scale grips ask of the scene manager's object grips, which own them,
// place them around the selected objects and plan images and apply the rotation or the
// resize to the model: to hear of a press on a grip, of every move of the gesture (always
// measured from the press, so that each call carries the whole gesture so far) and of the
// release. The grips themselves never touch the model.
//
// The scene manager's object grips implement it and register it with setInstance when
// they are made, clearing it when they go; tests register a fake. Not owned here. While
// none is registered the grips skip the calls. Main thread only.

#include "Math/Vector3.h"

namespace core {

class RotateGrip;
class ScaleGrip;

class ObjectGripOwner {
public:
    ObjectGripOwner() = default;
    // Unregisters the owner when it is the registered one.
    virtual ~ObjectGripOwner() {
        if (sInstance == this) sInstance = nullptr;
    }
    ObjectGripOwner(const ObjectGripOwner&) = delete;
    ObjectGripOwner& operator=(const ObjectGripOwner&) = delete;

    // The grip's press point is stored when this is called; the owner answers by giving
    // the grip its rotation centre (RotateGrip::setCenter) before returning.
    virtual void rotateGripPressed(RotateGrip* grip) = 0;
    // The signed turn about the vertical axis from the press direction to the pointer's,
    // in radians, counter-clockwise seen from above being positive.
    virtual void rotateGripRotated(RotateGrip* grip, float angle) = 0;
    // The grip's press point is already cleared when this is called.
    virtual void rotateGripReleased(RotateGrip* grip) = 0;

    // The grip's drag plane and press point are fixed when this is called.
    virtual void scaleGripPressed(ScaleGrip* grip) = 0;
    // `raw` is the pointer's displacement on the drag plane since the press, in world
    // metres; `along` is its part along the grip's axis.
    virtual void scaleGripMoved(ScaleGrip* grip, const math::Vector3<float>& along,
                                const math::Vector3<float>& raw) = 0;
    // The grip's press point is still set when this is called.
    virtual void scaleGripReleased(ScaleGrip* grip) = 0;

    static ObjectGripOwner* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(ObjectGripOwner* owner) { sInstance = owner; }

private:
    static inline ObjectGripOwner* sInstance = nullptr;
};

} // namespace core
