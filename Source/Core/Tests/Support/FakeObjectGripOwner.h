#pragma once
// The scene manager's object grips as the grip tests need them: every press, move and
// release of the rotate and scale grips heard, in order, with the grip, the angle of a
// rotation, the two displacements of a resize and the scale grip's press point as it stood
// when the call came. On a rotate press it gives the grip the centre a test sets, as the
// object grips do. Registered while it lives. Main thread only.

#include <string>
#include <vector>

#include "Core/Entities/ObjectGripOwner.h"
#include "Core/Entities/RotateGrip.h"
#include "Core/Entities/ScaleGrip.h"
#include "Math/Vector3.h"

namespace velmora_test {

class FakeObjectGripOwner : public core::ObjectGripOwner {
public:
    FakeObjectGripOwner() { core::ObjectGripOwner::setInstance(this); }

    struct Call {
        std::string what;
        // The grip of the call; the other one is null.
        core::RotateGrip* rotateGrip = nullptr;
        core::ScaleGrip* scaleGrip = nullptr;
        float angle = 0.0f;
        math::Vector3<float> along;
        math::Vector3<float> raw;
        math::Vector3<float> scalePressedPosition;
    };

    void rotateGripPressed(core::RotateGrip* grip) override {
        grip->setCenter(centre);
        calls.push_back({"rotatePressed", grip});
    }
    void rotateGripRotated(core::RotateGrip* grip, float angle) override {
        calls.push_back({"rotated", grip, nullptr, angle});
    }
    void rotateGripReleased(core::RotateGrip* grip) override { calls.push_back({"rotateReleased", grip}); }

    void scaleGripPressed(core::ScaleGrip* grip) override {
        calls.push_back({"scalePressed", nullptr, grip, 0.0f, {}, {}, grip->pressedPosition()});
    }
    void scaleGripMoved(core::ScaleGrip* grip, const math::Vector3<float>& along,
                        const math::Vector3<float>& raw) override {
        calls.push_back({"scaleMoved", nullptr, grip, 0.0f, along, raw, grip->pressedPosition()});
    }
    void scaleGripReleased(core::ScaleGrip* grip) override {
        calls.push_back({"scaleReleased", nullptr, grip, 0.0f, {}, {}, grip->pressedPosition()});
    }

    // The rotation centre given at every rotate press.
    math::Vector3<float> centre;
    std::vector<Call> calls;
};

} // namespace velmora_test
