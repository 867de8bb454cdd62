#pragma once
// The scene manager's wire grips as the grip tests need them: every press, move and
// release heard, in order, with the grip, the displacement of a move and the grip's press
// point as it stood when the call came. Registered while it lives. Main thread only.

#include <string>
#include <vector>

#include "Core/Entities/TranslateGripWire.h"
#include "Core/Entities/WireGripOwner.h"
#include "Math/Vector3.h"

namespace velmora_test {

class FakeWireGripOwner : public core::WireGripOwner {
public:
    FakeWireGripOwner() { core::WireGripOwner::setInstance(this); }

    struct Call {
        std::string what;
        core::TranslateGripWire* grip;
        math::Vector3<float> displacement;
        math::Vector3<float> pressedPosition;
    };

    void translateGripPressed(core::TranslateGripWire* grip) override { record("pressed", grip, {}); }
    void translateGripMoved(core::TranslateGripWire* grip,
                            const math::Vector3<float>& displacement) override {
        record("moved", grip, displacement);
    }
    void translateGripReleased(core::TranslateGripWire* grip) override { record("released", grip, {}); }

    std::vector<Call> calls;

private:
    void record(const char* what, core::TranslateGripWire* grip, const math::Vector3<float>& displacement) {
        calls.push_back({what, grip, displacement, grip->pressedPosition.mutableValue()});
    }
};

} // namespace velmora_test
