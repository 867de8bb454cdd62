#pragma once
// Tool 4: draws one free wall (a straight wall of no room) by dragging one finger from the
// wall's start to its end.
//
// A pan opens one command group of the application ("WallTracer::panBegan"), starts the
// tracer's merge solver and the current storey's validity check. Every move of the finger
// takes the previous preview back (the solver's frame, then whatever else the group holds)
// and builds the wall again from the start to the finger, once the finger is more than
// 1.5 snap tolerances and 0.2 m away; the solver aligns, fuses and hooks both ends on
// their own and marks what became invalid, and the preview's walls stay selected. When the
// finger lifts, a wall that made nothing invalid becomes one undo step together with the
// room it may close; a gesture that made something invalid, or that stayed too short to
// build a wall, leaves nothing behind. Either way the application returns to its default
// tool.
//
// Traced points stay within [−50, 50] m in x and y, and at or above height 0. Lengths in
// metres, z up.
//
// Owned by the tool manager; it owns its merge solver. Main thread only.

#include "Architecture/Id.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Tools/Tool.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace arch {
class Node;
class NodeList;
class Storey;
} // namespace arch

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class ArchitectureSite;

class WallTracer : public Tool {
public:
    // The tool manager makes its tracer with kind 0, the only kind there is.
    explicit WallTracer(EditorContext& context, int kind = 0);
    // Cancels a gesture in progress as reset does.
    ~WallTracer() override;

    // Cancels a gesture in progress: its command group is cancelled (nothing of it stays
    // undoable), and the merge and the validity check it runs are ended, so that no mark
    // of its last frame stays on the plan.
    void reset() override;
    // Draws nothing and hands over to the default tool; true, unless only secondary
    // buttons are held.
    bool tapped(engine3D::GUIGestureEvent* event) override;
    bool panBegan(engine3D::GUILocatedEvent* event) override;
    // Border auto-pan, then update.
    bool panUpdated(engine3D::GUILocatedEvent* event) override;
    bool panEnded(engine3D::GUILocatedEvent* event) override;

    // One preview frame for the finger at the event's position; false when refused or when
    // no gesture runs.
    bool update(engine3D::GUILocatedEvent* event);
    // A traced wall on the current storey from the plan position of `start` to that of
    // `end`, its two nodes handed back. Every value is set by an undoable command.
    arch::NodeList* createWall(const math::Vector3<float>& start, const math::Vector3<float>& end,
                               arch::Node*& startNode, arch::Node*& endNode, float height, float thickness);

    // True while a pan is traced: the group is open, the merge and the validity check run.
    bool isTracing() const { return mTracing; }

    const int kind;
    // The wall's start: the floor point under the start of the pan, clamped and aligned on
    // the axes of nearby control points; z is the height of the floor hit.
    math::Vector3<float> startPoint{0.0f, 0.0f, 0.0f};
    // Added to every later finger position on the drawing plane: the aligned start minus
    // the start the finger gave.
    math::Vector2<float> grabOffset{0.0f, 0.0f};
    float heightOffset = 0.0f;
    // The node list of the wall built in the current frame; invalid when there is none.
    arch::Id previewNodeListId;
    // The gesture's command group; null outside a gesture.
    utilities::UndoCommandGroup* commandGroup = nullptr;
    MergeSolver solver{context()};

private:
    // Cancels the open group of the gesture, if any, and forgets the preview.
    void cancelGroup();
    // Ends the merge and the storey's validity check of a gesture still running.
    void endGesture();
    // The wall from the start to `end`, selected, its ends moved by the solver one by one.
    void buildPreview(ArchitectureSite* site, arch::Storey* storey, const math::Vector3<float>& end);
    // The selection becomes the walls along `wall`.
    void selectWalls(ArchitectureSite* site, arch::NodeList* wall);

    bool mTracing = false;
};

} // namespace core
