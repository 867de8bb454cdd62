#pragma once
// What a wire translation grip asks of the scene manager's wire grips, which own both
// grips of the selected wire and change the wire: to hear of a press on a grip, of every
// move of the gesture (the displacement always measured from the press point, in world
// metres) and of the release. The grip itself never touches the model.
//
// The scene manager's wire grips implement it and register it with setInstance when they
// are made, clearing it when they go; tests register a fake. Not owned here. While none is
// registered the grips skip the calls. Main thread only.

#include "Math/Vector3.h"

namespace core {

class TranslateGripWire;

class WireGripOwner {
public:
    WireGripOwner() = default;
    // Unregisters the owner when it is the registered one.
    virtual ~WireGripOwner() {
        if (sInstance == this) sInstance = nullptr;
    }
    WireGripOwner(const WireGripOwner&) = delete;
    WireGripOwner& operator=(const WireGripOwner&) = delete;

    // The grip's press point is already stored when this is called.
    virtual void translateGripPressed(TranslateGripWire* grip) = 0;
    // The whole displacement of the gesture so far: the point under the pointer minus the
    // press point.
    virtual void translateGripMoved(TranslateGripWire* grip, const math::Vector3<float>& displacement) = 0;
    // The grip's press point is already cleared when this is called.
    virtual void translateGripReleased(TranslateGripWire* grip) = 0;

    static WireGripOwner* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(WireGripOwner* owner) { sInstance = owner; }

private:
    static inline WireGripOwner* sInstance = nullptr;
};

} // namespace core
