#pragma once
// Tool 6: a tap places a comment on the ground plane where the finger touched, selected,
// with an empty text, as one undo step, and hands over to the default tool. Pans are left
// to the camera. It keeps no state.
//
// Owned by the tool manager. Main thread only.

#include "Core/Tools/Tool.h"

namespace core {

class CommentTracer : public Tool {
public:
    void reset() override {}
    // False, doing nothing, when only secondary buttons are held.
    bool tapped(engine3D::GUIGestureEvent* event) override;
    bool panBegan(engine3D::GUILocatedEvent* /*event*/) override { return false; }
    bool panUpdated(engine3D::GUILocatedEvent* /*event*/) override { return false; }
    bool panEnded(engine3D::GUILocatedEvent* /*event*/) override { return false; }
};

} // namespace core
