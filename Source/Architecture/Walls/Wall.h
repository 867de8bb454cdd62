#pragma once
// A wall piece: a chunk, slab or gable between two control points over one altitude
// band, derived by the control points from the wall paths and never stored. It joins
// its start control point (at one of its slices) to its end control point (at one of
// theirs) and registers itself with both. Walls carry no id.
//
// Everything else about a piece is computed lazily: the node-anchor sides that dress
// each face (ranked by the turn each path takes at the piece's ends), its neighbours in
// the stack of pieces between the same two control points, the rooms on its sides and
// the node lists it belongs to, its footprint joined to the walls that meet it, the cut
// lines and faces drawn for it, the objects fastened to it or cutting it, and the ends of
// the straight dimension runs through its faces.
//
// The footprint is a six-point ring, counter-clockwise for a piece of positive length
// and thickness: 0 the start control point, 1 the start corner on the right face, 2 the
// end corner on the right face, 3 the end control point, 4 the end corner on the left
// face, 5 the start corner on the left face. Edge i (point i to point i + 1 mod 6) is
// face EWallSide i; the drawing code numbers the top 6 and the bottom 7.
//
// Sides: end 0 is the start control point, end 1 the end control point; left and right
// are taken looking from start to end in the plan (x right, y up).
//
// Read a piece's values once the storey's walls are up to date (`Storey::walls`): the
// bindings read the control points' walls, which rebuilds a stale control point, and a
// rebuild deletes the pieces it no longer needs.
//
// Created and deleted by its storey (during a control point's wall rebuild); the
// destructor detaches it from its control points. Main thread only.
//
// Implemented in Wall.cpp (life cycle, control points, thickness, height, text and box),
// WallAnchorSides.cpp (the sides that dress each face), WallStack.cpp (the pieces above
// and below, visibility), WallRooms.cpp (aligned nodes, rooms, node lists),
// WallGeometry.cpp (the footprint), WallCutGeometry.cpp (the cut lines), WallFaces.cpp
// (faces and strokes for drawing), WallConnections.cpp (connected walls, angles,
// objects), WallCotationRuns.cpp (the ends of the dimension runs) and
// WallMaximumHeight.cpp (the free height above the piece).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Architecture/Structure.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/WallType.h"
#include "Math/MultiLineString2.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"
#include "Math/Ring3.h"
#include "Math/Segment2.h"
#include "Math/Vector2.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace arch {

class WallListener;

// The six sides of a wall piece; the value is also the index of the edge of the
// piece's six-point ring that forms the side, front being the start end and back the
// end end. (side + 3) mod 6 is the opposite side. Records use 6 for none.
enum EWallSide : std::int32_t {
    eWallSideFrontRight = 0,
    eWallSideRight = 1,
    eWallSideBackRight = 2,
    eWallSideBackLeft = 3,
    eWallSideLeft = 4,
    eWallSideFrontLeft = 5,
};

// The side across the piece: left for right and right for left.
inline EWallSide oppositeWallSide(EWallSide side) {
    return static_cast<EWallSide>((side + 3) % 6);
}

// The faces the drawing code adds to the six sides: the top and the bottom of the piece.
inline constexpr int kWallFaceTop = 6;
inline constexpr int kWallFaceBottom = 7;

// Which walls a joined footprint meets: every connected wall (the footprint, and the
// bottom slab's, which is the same computation), or only those with a room whose ceiling
// shows on one of their faces (the top slab's).
enum EWallFootprint : int {
    eWallFootprintAll = 0,
    eWallFootprintTopSlab = 1,
    eWallFootprintBottomSlab = 2,
};

class Wall : public Structure {
public:
    // A node-anchor side that can dress one face of the piece at one end, with its rank
    // key in radians: the signed turn its path takes there (greater turns more towards
    // the face), or the key a neighbouring piece gave the path; -9999 when no
    // neighbouring piece carries the path.
    struct NodeAnchorSideResult {
        NodeAnchorSide* nodeAnchorSide = nullptr;
        float angle = 0.0f;

        bool operator==(const NodeAnchorSideResult&) const = default;
    };
    using NodeAnchorSideResults = std::vector<NodeAnchorSideResult>;

    // The room on each long face of the piece, or null.
    struct RoomByWallSide {
        Room* left = nullptr;
        Room* right = nullptr;

        bool operator==(const RoomByWallSide&) const = default;
    };

    // Where the straight run of pieces through one face ends: that piece, its end (0
    // start, 1 end) and its face.
    struct CotationRunEnd {
        Wall* wall = nullptr;
        std::uint32_t end = 0;
        EWallSide side = eWallSideLeft;

        bool operator==(const CotationRunEnd&) const = default;
    };

    using Polygon2D = math::Polygon<math::Ring2<float>>;
    // One 3D polygon of a face, and the polygons of a face.
    using FacePolygon = math::Ring3<float>;
    using FaceList = std::vector<FacePolygon>;

    // A point and a direction (not normalised) in the plan.
    struct Ray2 {
        math::Vector2<float> point;
        math::Vector2<float> direction;
    };

    // Joins the two control points at once (setControlPoints) and is valid from the start.
    Wall(Storey* storey, Id id, ControlPoint* start, int startSlice, ControlPoint* end, int endSlice,
         EWallType type, float altitude, float height);
    ~Wall() override;

    const Wall* asWall() const override { return this; }
    Wall* asWall() override { return this; }
    // "CP<start id>CP<end id>Alt<altitude in mm>", a missing control point as -1, the
    // millimetres truncated towards zero and printed with at least four characters.
    std::string toString() const override;

    // ---- Control points ----
    // Leaves the old control points (removeWall), stores the new pair, altitude and
    // height, and joins the new ones (addWall). Null control points detach the piece.
    void setControlPoints(ControlPoint* start, ControlPoint* end, float altitude, float height);
    // 0: start, 1: end. Records the dependency.
    ControlPoint* controlPoint(int end) { return controlPoints_.get()[end]; }
    // The same without recording a dependency.
    ControlPoint* peekControlPoint(int end) { return controlPoints_.mutableValue()[end]; }
    // 0 for the start control point, 1 for anything else.
    int controlPointIndex(const ControlPoint* point) { return peekControlPoint(0) == point ? 0 : 1; }
    bool hasControlPoint(const ControlPoint* point) {
        return point != nullptr && (peekControlPoint(0) == point || peekControlPoint(1) == point);
    }
    // Whether the piece joins a and b, in either order.
    bool connects(const ControlPoint* a, const ControlPoint* b);
    int sliceIndex(int end) const { return sliceIndices_[end]; }
    // Whether the piece joins a at slice ia to b at slice ib, in either direction; reads
    // record nothing.
    bool matches(const ControlPoint* a, int ia, const ControlPoint* b, int ib);
    // The start control point's slice of this piece is a slab band, or else the end's.
    bool hasSlabSlice();
    void appendControlPoints(std::vector<ControlPoint*>& out) override;
    // The node lists of the aligned nodes, each once and only when `out` does not hold it.
    void appendNodeLists(std::vector<NodeList*>& out) override;

    // ---- Vertical range and kind (reads record the dependency) ----
    float altitude() { return altitude_.get(); }
    float height() override { return height_.get(); }
    EWallType type() const { return type_; }
    bool isSlab() const { return type_ == eWallTypeSlab; }
    bool isGable() const { return type_ == eWallTypeGable; }
    // Undoable: gives `height` to the anchor sides of the path segments along the piece
    // (the next anchors of the aligned nodes, the previous anchors of the previous-link
    // aligned nodes). The piece itself keeps its height: the control points rebuild it.
    void setHeight(float height);
    // The largest height the piece can take from its altitude before it meets what lies
    // above it: the top of the room containing it, the underside of the floor slab of a
    // room above, or a free wall above crossing its axis; 10 when nothing is in the way.
    // Not clamped: it can be below the current height, even negative when a room above
    // starts within its own floor slab's thickness. Computed afresh on every call
    // (WallMaximumHeight.cpp).
    float maximumHeight();

    // ---- Thickness ----
    // From the axis to the face: the thickness of the side dressing that face at the
    // start, 0.1 without one, 0 for a slab whose anchor sides are all hidden.
    float sideThickness(EWallSide side);
    // Both sides; 0 for a slab or gable whose anchor sides are all hidden.
    float thickness();
    // Undoable: half of `thickness` to each face, through the anchors listed on it.
    void setThickness(float thickness);
    // Undoable: every anchor listed on that face, at either end, gets `half` on each of
    // its sides, and its node exactly the keep-control-point flag. An anchor listed
    // twice gets its commands twice.
    void setSideThickness(EWallSide side, float half);
    // setThickness with the building's default wall thickness.
    void resetThickness();

    // ---- Listeners: kept for the scene's wall entity, which adds and removes itself;
    // the piece records none and calls none. ----
    void addListener(WallListener* listener) { (void)listener; }
    void removeListener(WallListener* listener) { (void)listener; }

    // ---- Node-anchor sides (WallAnchorSides.cpp) ----
    // The ranked sides that could dress a face at one end (the end when `atEnd`), best
    // first; any side but the left reads the right face.
    const NodeAnchorSideResults& nodeAnchorSides(bool atEnd, EWallSide side);
    // The side that dresses a face at an end, or null: the best side of that face,
    // moved to the other end of its path segment when it stands at the other end.
    NodeAnchorSide* nodeAnchorSide(int end, EWallSide side);
    // Which side of the node's anchor faces the given face of the piece: straight when
    // the node's path runs along the piece in the piece's direction, swapped otherwise.
    ENodeAnchorSide nodeAnchorSideOf(Node* node, EWallSide side);
    // The box of every constraint surface of the nodes that dress the two faces at the
    // start (nodeAnchorSide(0, ·), moved to the start node of the path segment): the
    // storey's wall surfaces of this piece lie within it. Empty without any.
    const math::AABB3<float>& dressingSurfacesBox() { return dressingSurfacesBox_.get(); }

    // ---- The stack of pieces between the same control points (WallStack.cpp) ----
    // A "chunk" here is any piece that is not a slab: gables count with the chunks.
    bool isVisible() { return visible_.get(); }
    bool areAnchorsVisible() { return anchorsVisible_.get(); }
    // Replaces the list's content with the stack, lowest piece first, this one included.
    void copyAllWallChunks(std::vector<Wall*>& out);
    // The pieces between the same two control points, this one included, lowest first.
    const std::vector<Wall*>& allWallChunks() { return allWallChunks_.get(); }
    // The nearest piece starting more than 0.001 above this one (any kind when `slab`).
    Wall* firstAbove(bool slab);
    // The nearest piece starting below this one (any kind when `slab`).
    Wall* firstBelow(bool slab);
    bool isTopWallChunk();
    bool isTopWallSlab();
    bool isBottomWallChunk();
    // A slab piece at the lowest altitude of the pieces stacked between its points.
    bool isBottomWallSlab();
    // The first piece of greatest (least) altitude in the stack, slabs considered only
    // when asked; null when none is considered.
    Wall* topmostWallChunk(bool includeSlabs);
    Wall* bottommostWallChunk(bool includeSlabs);
    // Whether this slab piece is the floor slab or the ceiling slab of the room on that
    // face, that room taken from the nearest chunk above, else below.
    bool isSlabSideAgainstRoom(EWallSide side);

    // ---- Aligned nodes, rooms and node lists (WallRooms.cpp) ----
    // Appends the nodes at that end whose segment to the next node runs to the other end
    // and overlaps the piece in height by a positive length, in the control point's order.
    void alignedNodesAtEnd(int end, std::vector<Node*>& out);
    // End 0's, then end 1's.
    void alignedNodes(std::vector<Node*>& out);
    // The same through the previous node, the segment's height being the previous
    // anchor's left side.
    void previousAlignedNodesAtEnd(int end, std::vector<Node*>& out);
    // The distinct rooms of the aligned nodes' lists, those met at the start first.
    const std::vector<Room*>& rooms() { return rooms_.get(); }
    // Appends `rooms()` as it is, without comparing with what `out` holds.
    void appendRooms(std::vector<Room*>& out);
    // The room on that face (any side but the left reads the right), the containing
    // room filling an empty face.
    Room* roomOnSide(EWallSide side);
    // The room that the piece bounds on that face.
    Room* roomOnSideWithoutContaining(EWallSide side);
    // The room of the closed list that the piece's first node list stands inside, or null.
    Room* containingRoom();
    // Whether one of the aligned nodes' lists belongs to the room.
    bool boundsRoom(Room* room);
    // No node list of the piece has a room; never for a slab.
    bool isFreeWall();
    // The face turned towards the room (left when the middle of the left face lies in
    // it, else right), and the other one.
    EWallSide sideFacingRoom(Room* room);
    EWallSide sideAwayFromRoom(Room* room);
    // The first room of `rooms()` from which the given face turns away, or null.
    Room* roomWithAwaySide(EWallSide side);
    // Whether that face looks away from every room: without rooms, when no room contains
    // the piece; else when some room has that face turned away.
    bool sideFacesAwayFromRoom(EWallSide side);
    // An aligned node's list is `list` (or, for the second, stands inside `list`).
    bool liesOnNodeList(NodeList* list);
    bool liesOnOrInsideNodeList(NodeList* list);

    // ---- Footprint (WallGeometry.cpp) ----
    // The footprint: the rectangle with its corners joined to the connected walls. Always
    // six points: a join that comes out empty, flat or crossing itself gives the rectangle.
    const Polygon2D& geometry() { return geometry_.get(); }
    // The footprint joined only to walls beside a room with a visible ceiling.
    const Polygon2D& topSlabGeometry() { return topSlabGeometry_.get(); }
    // The footprint computed as `geometry`.
    const Polygon2D& bottomSlabGeometry() { return bottomSlabGeometry_.get(); }
    // The rectangle around the axis from the side thicknesses, without joins.
    const math::Ring2<float>& virtualGeometry() { return virtualGeometry_.get(); }
    // The same, 0.001 on each side of the axis when the piece is not visible.
    const math::Ring2<float>& virtualGeometryWithInvisible() { return virtualGeometryWithInvisible_.get(); }

    // How many times this thread ran a binding of any piece: what benchmarks and tests
    // read to see that the values stay lazy. The footprint and cut-line counts cover the
    // joined footprints (all three kinds) and the cut lines alone.
    static std::uint64_t bindingRuns() { return bindingRunCount(); }
    static std::uint64_t footprintRuns() { return footprintRunCount(); }
    static std::uint64_t cutGeometryRuns() { return cutGeometryRunCount(); }

    // The positions of the start and end control points; both at the one control point
    // set when the other is missing, both at the origin without either.
    math::Segment2<float> segment();
    // (end, start).
    math::Segment2<float> reversedSegment();
    // Six points around the axis: S, S + (r + x) R, E + (r + x) R, E, E + (l + x) L,
    // S + (l + x) L, with R and L the unit right and left normals (zero for a piece of no
    // length), replacing `out`'s content.
    void rectangleRing(float left, float right, float extra, math::Ring2<float>& out);
    // The joined footprint of that kind into `out`, counter-clockwise; the rectangle when
    // the join is empty, flat or crossing itself.
    void footprintRing(EWallFootprint kind, math::Ring2<float>& out);
    // The first of this piece's control points (start, then end) that `other` also has,
    // or null.
    ControlPoint* sharedControlPoint(Wall* other);
    // The end control point for the start one and the start for the end one; else null.
    ControlPoint* otherControlPoint(const ControlPoint* point);
    // At the control point shared with `other`: that point and the mean of the two unit
    // directions away from it (the left normal of this piece's direction away from it when
    // the two continue each other in a straight line).
    Ray2 joinBisector(Wall* other);
    // Edge `side` of the footprint: points side and side + 1 mod 6.
    math::Segment2<float> geometrySegment(EWallSide side);
    // The end (start) cap is square: its two half edges are parallel and perpendicular to
    // the left face, within 0.001.
    bool hasSquareEnd();
    bool hasSquareStart();
    // The lines that draw the footprint, in pairs: the two halves of each square cap, then
    // the left and the right face. Nothing for a piece that is not visible.
    void appendOutlineSegments(std::vector<math::Vector2<float>>& out);
    // Whether the two footprints meet; true when either is empty.
    bool geometryIntersects(Wall* other);

    // ---- Cut lines (WallCutGeometry.cpp) ----
    // The six faces of the footprint as lines to draw; the long faces of a topmost slab
    // piece lose the parts that neighbouring slabs cover.
    const std::vector<math::MultiLineString2<float>>& cutGeometry() { return cutGeometry_.get(); }

    // ---- Faces and strokes for drawing (WallFaces.cpp) ----
    // The 3D polygons of face 0 to 7. The top and bottom append two polygons each; a side
    // face replaces `out`'s content with one vertical polygon per line of the face (the
    // whole footprint edge when `wholeEdge`, else its cut lines). Nothing happens for an
    // empty footprint or a face above 7.
    void faceGeometry(int face, bool wholeEdge, FaceList& out);
    // Whether face 0 to 5 is drawn as a face of its own: the long faces always, the cap
    // halves when their cap is square.
    bool hasFace(int face);
    // Appends the four corners of the stroke of `width` drawn along one face (along the
    // axis for a piece that is not visible, long faces only): mitred against a drawn
    // neighbouring face, cut along one that is not drawn.
    void strokeOutline(int face, std::vector<math::Vector2<float>>& out, float width);
    // The axis cut to the two end caps: where the dashed axis of a hidden piece is drawn.
    math::Segment2<float> axisBetweenCaps();
    // A corner of a long face: points 4 (end) and 5 (start) on the left, 2 and 1 on the
    // right (any side but the left).
    math::Vector2<float> faceCorner(bool atEnd, EWallSide side);
    // Edge `face` of `virtualGeometryWithInvisible`.
    math::Segment2<float> virtualFaceEdge(int face);

    // ---- Objects and connected walls (WallConnections.cpp) ----
    // The objects whose primary constraint names one of the aligned nodes.
    const std::vector<Object*>& constrainedObjects() { return constrainedObjects_.get(); }
    const std::vector<Object*>& primaryConstrainedObjects() { return primaryConstrainedObjects_.get(); }
    // The objects that cut the piece: those of every piece between the same control points
    // and of the nearest parallel neighbours at each end, each once.
    const std::vector<Object*>& booleanObjects() { return booleanObjects_.get(); }
    void copyConstrainedObjects(std::vector<Object*>& out);
    void copyBooleanObjects(std::vector<Object*>& out);
    // Replaces `out`'s content with the other pieces at that end's control point whose
    // height range overlaps this one's by a positive length, in the point's order.
    void connectedWalls(int end, std::vector<Wall*>& out);
    // The counter-clockwise turn, around the control point the two share, from this
    // piece's direction away from it to the other's: in [-pi, pi], and in [0, 2 pi).
    float signedAngleTo(Wall* other);
    float angleTo(Wall* other);
    // The unit directions are the same or opposite within `tolerance` (|cos| >= 1 - it).
    bool isParallelTo(Wall* other, float tolerance);
    // Replaces `out`'s content with the connected walls of that end, the nearest on that
    // side (left, or any other value for the right) first.
    void sortedConnectedWalls(int end, EWallSide side, std::vector<Wall*>& out);
    Wall* nearestConnectedWall(int end, EWallSide side);
    // Appends the nearest visible neighbour on that side at that end and the visible
    // pieces after it that lead to the same far control point.
    void neighbourPiecesOnSide(int end, EWallSide side, std::vector<Wall*>& out);

    // ---- Dimension runs (WallCotationRuns.cpp) ----
    // Where the straight run of pieces through a long face (left, or the right for any
    // other value) ends beyond that end.
    CotationRunEnd cotationRunEnd(EWallSide side, int end);

protected:
    // The footprint's box between the piece's bottom and top; empty without a footprint.
    math::AABB3<float> computeAABB() override;

private:
    static std::uint64_t& bindingRunCount();
    static std::uint64_t& footprintRunCount();
    static std::uint64_t& cutGeometryRunCount();

    // ---- Bindings: node-anchor sides ----
    NodeAnchorSideResults startLeftNodeAnchorSidesBinding() {
        return computeNodeAnchorSides(0, eWallSideLeft);
    }
    NodeAnchorSideResults startRightNodeAnchorSidesBinding() {
        return computeNodeAnchorSides(0, eWallSideRight);
    }
    NodeAnchorSideResults endLeftNodeAnchorSidesBinding() { return computeNodeAnchorSides(1, eWallSideLeft); }
    NodeAnchorSideResults endRightNodeAnchorSidesBinding() {
        return computeNodeAnchorSides(1, eWallSideRight);
    }
    NodeAnchorSide* bestLeftNextNodeAnchorSideBinding() { return bestNextNodeAnchorSide(eWallSideLeft); }
    NodeAnchorSide* bestRightNextNodeAnchorSideBinding() { return bestNextNodeAnchorSide(eWallSideRight); }
    math::AABB3<float> dressingSurfacesBoxBinding();
    NodeAnchorSideResults computeNodeAnchorSides(int end, EWallSide side);
    // A slab's or gable's lists: those of the nearest chunk of its stack.
    NodeAnchorSideResults borrowedNodeAnchorSides(int end, EWallSide side);
    // Evaluates, far end first, the rankings a tie-break at `end` reads through the
    // neighbouring pieces `neighbours`, so that reading them nests no deeper than one.
    void settleTiedRun(int end, EWallSide side, const std::vector<Wall*>& neighbours);
    NodeAnchorSide* bestNextNodeAnchorSide(EWallSide side);
    // The list property itself, for its evaluation state.
    utilities::PropertyDirty& nodeAnchorSidesProperty(bool atEnd, EWallSide side);

    // ---- Bindings: footprint and cut lines ----
    math::Ring2<float> virtualGeometryBinding();
    math::Ring2<float> virtualGeometryWithInvisibleBinding();
    Polygon2D geometryBinding();
    std::vector<math::MultiLineString2<float>> cutGeometryBinding();
    Polygon2D topSlabGeometryBinding();
    Polygon2D bottomSlabGeometryBinding();
    // The rectangle with its corners moved onto the faces of the walls met at each end.
    void joinedRing(EWallFootprint kind, math::Ring2<float>& out);
    // Trims the long faces of a topmost slab piece (entries 1 and 4 of `faces`) where the
    // neighbouring slabs cover them.
    void trimSlabFaces(std::vector<math::MultiLineString2<float>>& faces);

    // ---- Bindings: rooms ----
    std::vector<Room*> roomsBinding();
    RoomByWallSide roomByWallSideBinding();
    RoomByWallSide roomByWallSideWithoutContainingBinding();

    // ---- Bindings: stack ----
    bool visibleBinding();
    bool anchorsVisibleBinding();
    std::vector<Wall*> allWallChunksBinding();
    Wall* firstAboveWallChunkBinding() { return firstAboveIn(false); }
    Wall* firstBelowWallChunkBinding() { return firstBelowIn(false); }
    Wall* firstAboveWallSlabBinding() { return firstAboveIn(true); }
    Wall* firstBelowWallSlabBinding() { return firstBelowIn(true); }
    Wall* firstAboveIn(bool slabs);
    Wall* firstBelowIn(bool slabs);

    // ---- Bindings: objects, connected walls, dimension runs ----
    std::vector<Object*> primaryConstrainedObjectsBinding();
    std::vector<Object*> constrainedObjectsBinding();
    std::vector<Object*> booleanObjectsBinding();
    std::vector<Wall*> startConnectedWallsBinding() { return connectedWallsAt(0); }
    std::vector<Wall*> endConnectedWallsBinding() { return connectedWallsAt(1); }
    std::vector<Wall*> connectedWallsAt(int end);
    // The objects of the aligned nodes whose primary constraint names that node.
    void appendObjectsOfAlignedNodes(std::vector<Object*>& out);
    // Sorts the connected walls of that end as sortedConnectedWalls does, into `out`.
    void sortConnectedWalls(int end, EWallSide side, std::vector<Wall*>& out);
    CotationRunEnd leftStartCotationRunEnd() { return computeCotationRunEnd(eWallSideLeft, 0); }
    CotationRunEnd leftEndCotationRunEnd() { return computeCotationRunEnd(eWallSideLeft, 1); }
    CotationRunEnd rightStartCotationRunEnd() { return computeCotationRunEnd(eWallSideRight, 0); }
    CotationRunEnd rightEndCotationRunEnd() { return computeCotationRunEnd(eWallSideRight, 1); }
    CotationRunEnd computeCotationRunEnd(EWallSide side, int end);
    // The run end property itself, for its state.
    utilities::PropertyDirty& cotationRunEndProperty(EWallSide side, int end);

    template <typename T, auto binding>
    using Computed = utilities::Property<T, Wall, binding, &Wall::emptySlot>;

    utilities::BasicProperty<std::array<ControlPoint*, 2>, Wall, &Wall::emptySlot> controlPoints_{
        this, {nullptr, nullptr}};
    int sliceIndices_[2] = {0, 0};
    utilities::BasicProperty<float, Wall, &Wall::emptySlot> altitude_{this, 0.0f};
    utilities::BasicProperty<float, Wall, &Wall::emptySlot> height_{this, 0.0f};
    const EWallType type_;

    Computed<NodeAnchorSideResults, &Wall::startLeftNodeAnchorSidesBinding> startLeftNodeAnchorSides_{this};
    Computed<NodeAnchorSideResults, &Wall::startRightNodeAnchorSidesBinding> startRightNodeAnchorSides_{this};
    Computed<NodeAnchorSideResults, &Wall::endLeftNodeAnchorSidesBinding> endLeftNodeAnchorSides_{this};
    Computed<NodeAnchorSideResults, &Wall::endRightNodeAnchorSidesBinding> endRightNodeAnchorSides_{this};
    Computed<NodeAnchorSide*, &Wall::bestLeftNextNodeAnchorSideBinding> bestLeftNextNodeAnchorSide_{this};
    Computed<NodeAnchorSide*, &Wall::bestRightNextNodeAnchorSideBinding> bestRightNextNodeAnchorSide_{this};
    Computed<math::AABB3<float>, &Wall::dressingSurfacesBoxBinding> dressingSurfacesBox_{this};
    Computed<math::Ring2<float>, &Wall::virtualGeometryBinding> virtualGeometry_{this};
    Computed<math::Ring2<float>, &Wall::virtualGeometryWithInvisibleBinding> virtualGeometryWithInvisible_{
        this};
    Computed<Polygon2D, &Wall::geometryBinding> geometry_{this};
    Computed<std::vector<math::MultiLineString2<float>>, &Wall::cutGeometryBinding> cutGeometry_{this};
    Computed<Polygon2D, &Wall::topSlabGeometryBinding> topSlabGeometry_{this};
    Computed<Polygon2D, &Wall::bottomSlabGeometryBinding> bottomSlabGeometry_{this};
    Computed<std::vector<Room*>, &Wall::roomsBinding> rooms_{this};
    Computed<RoomByWallSide, &Wall::roomByWallSideBinding> roomByWallSide_{this};
    Computed<RoomByWallSide, &Wall::roomByWallSideWithoutContainingBinding> roomByWallSideWithoutContaining_{
        this};
    Computed<bool, &Wall::visibleBinding> visible_{this};
    Computed<bool, &Wall::anchorsVisibleBinding> anchorsVisible_{this};
    Computed<std::vector<Wall*>, &Wall::allWallChunksBinding> allWallChunks_{this};
    Computed<Wall*, &Wall::firstAboveWallChunkBinding> firstAboveWallChunk_{this};
    Computed<Wall*, &Wall::firstBelowWallChunkBinding> firstBelowWallChunk_{this};
    Computed<Wall*, &Wall::firstAboveWallSlabBinding> firstAboveWallSlab_{this};
    Computed<Wall*, &Wall::firstBelowWallSlabBinding> firstBelowWallSlab_{this};
    Computed<std::vector<Object*>, &Wall::primaryConstrainedObjectsBinding> primaryConstrainedObjects_{this};
    Computed<std::vector<Object*>, &Wall::constrainedObjectsBinding> constrainedObjects_{this};
    Computed<std::vector<Object*>, &Wall::booleanObjectsBinding> booleanObjects_{this};
    Computed<std::vector<Wall*>, &Wall::startConnectedWallsBinding> startConnectedWalls_{this};
    Computed<std::vector<Wall*>, &Wall::endConnectedWallsBinding> endConnectedWalls_{this};
    Computed<CotationRunEnd, &Wall::leftStartCotationRunEnd> leftStartCotationRunEnd_{this};
    Computed<CotationRunEnd, &Wall::leftEndCotationRunEnd> leftEndCotationRunEnd_{this};
    Computed<CotationRunEnd, &Wall::rightStartCotationRunEnd> rightStartCotationRunEnd_{this};
    Computed<CotationRunEnd, &Wall::rightEndCotationRunEnd> rightEndCotationRunEnd_{this};
};

} // namespace arch
