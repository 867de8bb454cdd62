#pragma once
// The engine behind every gesture that moves wall junctions. While a tool drags control
// points or whole node lists, the solver keeps the plan connected and valid: it aligns the
// moved points on the x or y of other points (axis snapping), pulls them onto nearby points
// and walls, fuses coincident control points, splits walls where a moved point lands on
// them, removes junctions that became useless, and marks the walls, rooms and control
// points whose geometry is no longer acceptable.
//
// Every change is an undoable model command, grouped in frames: one frame holds one pass
// of the solver, so that a tool can undo the last frame and rebuild it on every movement
// of the finger. A gesture runs beginMerge; then per update undoFrame, beginFrame, one or
// more moves (beginMove, optional snap, endMove, with the caller's own position changes
// between them), updateValidity; finally endMerge. While a frame is open (beginFrame to
// updateValidity) it is the building's command group, so the caller must not open or close
// application groups in between. endMerge leaves the last frame in the caller's group.
//
// The unhooking of beginMove (moved lists split off the walls they share points with, and
// the straight junctions this leaves taken out) is the costly part of a frame on a long
// run of walls, and it depends only on the plan the frame starts from. At a point that
// does not move, a split that took no junction out, with no other point close by, is fused
// again at once (each frame's merge would fuse it first thing): such a point keeps its
// nodes and its walls through the drag. So the first
// beginMove of an empty frame keeps it in a group of its own just before the frame: a
// caller that starts every frame from the same plan with the same points and lists (one
// drag, the attempts at one typed length) takes frames back with undoMoves, which leaves
// that group in place for the next beginMove to reuse; undoFrame takes both back.
//
// It works on the current storey of the editor context's current site, and on that site's
// building, read afresh at every step (another site may become current between two
// gestures); it snaps through the context's scene manager. The context is the owner's and
// must outlive the solver. It holds the elements it refers to by id across frames (undo
// destroys and recreates them); pointers are resolved per move. Owned by the tool driving
// it (or made for one merge by mergeAfterMove). Main thread only.

#include <vector>

#include "Architecture/Id.h"
#include "Math/Vector2.h"

namespace arch {
class Architecture;
class ControlPoint;
class Node;
class NodeList;
class Room;
class Storey;
class Wall;
struct MergeCandidate;
} // namespace arch

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class EditorContext;

class MergeSolver {
public:
    // One moved control point's axis snap.
    struct SnapResult {
        // The point's coordinates, or those of its partner on an axis that found one.
        float x = 0.0f;
        float y = 0.0f;
        // The offsets chosen (0 until chosen).
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        bool hasX = false;
        bool hasY = false;
    };

    explicit MergeSolver(const EditorContext& context) : mContext(context) {}
    virtual ~MergeSolver() = default;
    MergeSolver(const MergeSolver&) = delete;
    MergeSolver& operator=(const MergeSolver&) = delete;

    // Every wall, room and control point of the current storey back to valid.
    virtual void resetValidity();
    // Starts a merge: an empty frame is pushed into the building's command group (not made
    // current), so that the first undoFrame has something to take back. True.
    virtual bool beginMerge();
    // Clears the snap flags, forgets the last frame (its commands stay in the caller's
    // group) and resets the validity marks. True.
    virtual bool endMerge();

    // Takes the current frame back: its commands are undone and it is deleted, and so is
    // the unhooking the frame was built on.
    void undoFrame();
    // Takes the current frame back but leaves the unhooking it was built on, for the next
    // beginMove: the caller follows with beginFrame and beginMove (which takes the
    // unhooking back itself when its points or lists differ, or when the frame holds
    // commands already), or with undoFrame. Without an unhooking kept, as undoFrame.
    void undoMoves();
    // The unhooking left in place by undoMoves, until the next beginMove or undoFrame; null
    // when there is none. A caller that rolls back its group keeps this child.
    utilities::UndoCommandGroup* idleUnhooking() const { return mUnhookingIdle ? mUnhooking : nullptr; }
    // Clears the snap flags, then opens a new frame as the building's command group.
    void beginFrame();
    // Records the moved control points and node lists (by id; unknown ids skipped), and
    // unhooks the moved lists from the walls they share control points with, or reuses
    // the unhooking undoMoves left for the same points and lists.
    void beginMove(const std::vector<arch::Id>& controlPoints, const std::vector<arch::Id>& nodeLists);
    // Aligns the moved points on the x and y of other points (not `extra`) and moves them:
    // all by the common offset, the smallest in magnitude of those found on each axis, or
    // each by its own when perPoint. Returns the common offset (with perPoint that of the
    // last point that found a partner).
    math::Vector2<float> snap(const std::vector<arch::ControlPoint*>& extra, bool perPoint);
    // With apply, pulls the moved points onto the nearest point or wall, then along it
    // onto a perpendicular partner; then fuses close points, hooks the moved lists onto
    // the walls they touch, simplifies the lists and removes straight junctions.
    void endMove(bool apply);
    // Marks what the moved lists touch, then closes the frame (its parent group becomes
    // the building's command group again).
    void updateValidity();
    // Resets every mark of the storey, then marks the given walls and rooms and the moved
    // lists that are not acceptable.
    void computeValidity(const std::vector<arch::Wall*>& walls, const std::vector<arch::Room*>& rooms,
                         const std::vector<arch::NodeList*>& movedLists);

    // One complete merge of the given points and lists on a temporary solver, its commands
    // going to the caller's group. The marks are all reset at the end, unless keepValidity,
    // which computes those of the moved lists after the merge and leaves them for the
    // caller's validity check.
    static void mergeAfterMove(const EditorContext& context, bool snap,
                               const std::vector<arch::Id>& controlPoints,
                               const std::vector<arch::Id>& nodeLists, bool perPoint,
                               bool keepValidity = false);

    // The offsets per point and the common offset, without moving anything: `found` holds,
    // per position, the snapped coordinates and which axes found a partner; `results`
    // receives them with their offsets.
    static math::Vector2<float> computeSnap(const std::vector<SnapResult>& found,
                                            const std::vector<math::Vector2<float>>& positions, bool perPoint,
                                            std::vector<SnapResult>& results);

    // The merge pulls of endMove: the index of the candidate with the shortest offset that
    // is not within 1 mm of zero on both axes (the first of equal ones), and of the one
    // whose direction runs across `first` (|cos| at most 0.001); -1 when there is none.
    static int bestCandidate(const std::vector<arch::MergeCandidate>& candidates);
    static int secondBestCandidate(const std::vector<arch::MergeCandidate>& candidates,
                                   const math::Vector2<float>& first);

    const std::vector<arch::Id>& snappedControlPointIds() const { return mSnappedControlPointIds; }
    utilities::UndoCommandGroup* frameGroup() const { return mFrameGroup; }
    // Closes the frame as updateValidity does, without marking anything: for a caller that
    // takes the frame back before anything reads the marks (the next computeValidity resets
    // them all), so that a rejected attempt costs no validity pass.
    void closeFrame();

protected:
    // The current storey and building of the context's current site; null without.
    arch::Storey* currentStorey() const;
    arch::Architecture* currentArchitecture() const;

private:
    void clearSnapFlags();
    // Takes the current frame back (undone and deleted) and forgets it.
    void popFrame();
    // The unhooking of the moved lists, into the building's current group.
    void unhook();
    // Whether the idle unhooking was made for these points and lists, and the open frame,
    // still empty, follows it directly.
    bool canReuseUnhooking(const std::vector<arch::Id>& controlPoints) const;
    // Undoes the idle unhooking under the open frame, which keeps its commands.
    void takeBackUnhooking();
    void forgetUnhooking();
    void collectCandidates(std::vector<arch::MergeCandidate>& out);
    void moveMovedPoints(const math::Vector2<float>& offset);

    const EditorContext& mContext;
    std::vector<arch::NodeList*> mMovedNodeLists;
    std::vector<arch::ControlPoint*> mMovedControlPoints;
    std::vector<arch::Id> mMovedNodeListIds;
    std::vector<arch::Id> mMovedControlPointIds;
    std::vector<arch::ControlPoint*> mDetachedControlPoints;
    // The unhooking kept before the frame (null without), whether the frame built on it
    // was taken back, the move it was made for and what it left, by id (undoing a frame
    // recreates elements under their ids).
    utilities::UndoCommandGroup* mUnhooking = nullptr;
    bool mUnhookingIdle = false;
    std::vector<arch::Id> mUnhookedControlPointIds;
    std::vector<arch::Id> mUnhookedNodeListIds;
    std::vector<arch::Id> mUnhookedDetachedIds;
    std::vector<arch::Id> mUnhookedAttachedListIds;
    std::vector<arch::Id> mAttachedNodeListIds;
    std::vector<arch::Id> mSnappedControlPointIds;
    utilities::UndoCommandGroup* mFrameGroup = nullptr;
    std::vector<std::vector<arch::Node*>> mMovedNodesPerControlPoint;
    std::vector<arch::Wall*> mWallsToCheck;
    std::vector<arch::Room*> mRoomsToCheck;
};

} // namespace core
