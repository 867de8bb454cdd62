#pragma once
// Tool 5: draws an electric wire, a straight segment on the ground plane (z = 0), by
// dragging one finger from its start to its end. The start snaps onto the end of an
// existing wire, and so does the moving end (never onto the wire being drawn), when
// snapping is on. The wire is created, selected, in one command group of the application
// once the drag is longer than 1.5 snap tolerances and 0.2 m; each later movement moves
// its end by one undoable change. When the finger lifts, a wire that made something invalid
// (one shorter than 0.2 m among others) is cancelled with its group, and any other becomes
// one undo step. The tool stays current, so the next drag draws another wire.
//
// Owned by the tool manager. Main thread only.

#include "Core/Tools/Tool.h"
#include "Math/Vector3.h"

namespace arch {
class Storey;
class Wire;
} // namespace arch

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class WireTracer : public Tool {
public:
    WireTracer() = default;
    // Cancels an open command group as reset does.
    ~WireTracer() override;

    // Cancels a gesture in progress: its command group is cancelled and the tracer idles.
    void reset() override;
    // Hands over to the default tool; false, doing nothing, when only secondary buttons are
    // held.
    bool tapped(engine3D::GUIGestureEvent* event) override;
    bool panBegan(engine3D::GUILocatedEvent* event) override;
    bool panUpdated(engine3D::GUILocatedEvent* event) override;
    bool panEnded(engine3D::GUILocatedEvent* event) override;

    // The storey of the gesture, taken when it began; null outside a gesture.
    arch::Storey* storey = nullptr;
    math::Vector3<float> startPoint{0.0f, 0.0f, 0.0f};
    // Opened when the wire is created; null before.
    utilities::UndoCommandGroup* commandGroup = nullptr;
    // The wire of this gesture; null before.
    arch::Wire* wire = nullptr;

private:
    void cancelGroup();
};

} // namespace core
