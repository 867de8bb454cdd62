#pragma once
// Moves walls and rooms (the structures of the current storey) while the user drags them:
// the control points named at construction move, and with them every wall path and room
// contour through them. The merge solver snaps and merges the moved points; openings keep
// their distance from the end of a wall that stays, objects of a room that changes shape
// stay where they were; a move that leaves new invalid elements is undone at the end.
//
// In the plan, and whenever only part of a structure moves, the structures slide in the
// horizontal plane of the first moved list. In 3D, while a room or wall grip drags whole
// structures, they can also be lifted onto other horizontal surfaces (the ground, the
// floors and tops of rooms) that hold them, and they slide around rooms that stand in the
// way. Moving only free walls lets automatic room creation close rooms at the end.
//
// The selection tool makes one per pan on a selection of structures, calls begin once
// (inside its own open command group), update per movement and end or cancel, and then
// deletes it. Elements are held by id and looked up again in the current storey on every
// use: the merge solver and undo recreate them. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Architecture/Id.h"
#include "Core/Tools/ElementTool.h"
#include "Math/Ring2.h"
#include "Math/Segment2.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace arch {
class ControlPoint;
class NodeList;
class Storey;
class Structure;
} // namespace arch

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class EditorContext;
class MergeSolver;
class SelectionTool;

class TranslateStructureTool : public ElementTool {
public:
    // One moving outline or wall segment, with the span it occupies in height.
    struct MovingPolygon {
        math::Ring2<float> ring;
        float altitude = 0.0f;
        float height = 0.0f;
    };
    struct MovingSegment {
        math::Segment2<float> segment;
        float altitude = 0.0f;
        float height = 0.0f;
    };
    struct Shapes {
        std::vector<MovingPolygon> polygons;
        std::vector<MovingSegment> segments;
    };
    // Accepts the node lists that may be obstacles: those not in the list it holds.
    class MovingListFilter {
    public:
        explicit MovingListFilter(std::vector<arch::NodeList*> lists) : mLists(std::move(lists)) {}
        bool operator()(arch::NodeList* list) const;

    private:
        std::vector<arch::NodeList*> mLists;
    };

    TranslateStructureTool(SelectionTool* selectionTool,
                           const std::vector<arch::ControlPoint*>& controlPoints,
                           const std::vector<arch::Structure*>& structures);
    ~TranslateStructureTool() override;

    // Cancels the innermost open command group: after begin, the tool's own.
    void cancel() override;
    // Opens the tool's group nested in the open one, starts the storey's validity check and
    // the merge. The screen point is not used.
    bool begin(const math::Vector3<float>& point, const math::Vector2<float>& screenPoint) override;
    // Redoes the whole move from the state begin saw, for the finger at the screen point.
    // The world point is not used.
    bool update(const math::Vector3<float>& point, const math::Vector2<float>& screenPoint) override;
    // Ends the merge, lets automatic room creation close rooms after a move of free walls
    // only, and ends the tool's group, or cancels it (false) when the move left new invalid
    // elements.
    bool end(const math::Vector3<float>& point) override;
    void elementEntityInstanciated(ElementEntity*) override {}
    void elementEntityDestroyed(ElementEntity*) override {}

    // True in a 3D view while the selection tool holds a room grip, or a wall grip with the
    // control points of every node of every moved list (and no other).
    bool movesWholeStructures();

    // The horizontal correction that keeps the shapes, moved by `requested` from where the
    // previous update left them, out of the obstacles: none when they do not collide there;
    // otherwise the farthest free position along the move (bisection to 0.04), slid along
    // the obstacles for up to 10 steps.
    math::Vector2<float> resolveCollisions(const Shapes& shapes, const MovingListFilter& filter,
                                           const math::Vector3<float>& requested);
    // Whether the shapes, moved by `offset`, meet a room that stands in the way: a list the
    // filter accepts, not constrained to another list, carrying a room whose entity shows
    // its slab top, overlapping in height. With `collected`, every colliding list is
    // appended once.
    bool collides(const Shapes& shapes, const math::Vector3<float>& offset, const MovingListFilter& filter,
                  std::vector<arch::NodeList*>* collected = nullptr);

    SelectionTool* selectionTool;
    // The selection tool's context: the site, storey, scene and host the move works on.
    EditorContext& mContext;
    EditorContext& context() const { return mContext; }
    std::vector<arch::Id> controlPointIds;
    std::vector<arch::Id> nodeListIds;
    std::unique_ptr<MergeSolver> mergeSolver;
    // The group begin opened; null outside a gesture.
    utilities::UndoCommandGroup* commandGroup = nullptr;
    // The world point pressed at begin.
    math::Vector3<float> startPoint{0.0f, 0.0f, 0.0f};
    // What the previous update left in the whole-structure mode (z the lift).
    math::Vector3<float> lastDisplacement{0.0f, 0.0f, 0.0f};
    // (0, 0, height of the pressed point above the lowest moved list).
    math::Vector3<float> grabOffset{0.0f, 0.0f, 0.0f};

private:
    arch::Storey* storey();
    std::vector<arch::ControlPoint*> controlPoints();
    std::vector<arch::NodeList*> nodeLists();
    // Moves the points by what the collisions with the rooms in the way leave of the
    // requested move (the plane's displacement and the snap's, the lift dz), counted from
    // where the previous update left the chosen lists; keeps the result in lastDisplacement.
    void slideAroundRooms(const std::vector<arch::NodeList*>& chosen,
                          const math::Vector2<float>& displacement, const math::Vector2<float>& snapped,
                          float dz);
};

// Whether the segment meets the ring: an end or the middle inside it (even-odd), or a
// crossing with an edge within `tolerance` of the parameters. False for fewer than two
// points.
bool segmentIntersectsRing(const math::Ring2<float>& ring, const math::Segment2<float>& segment,
                           float tolerance);

} // namespace core
