#pragma once
// The container of the building model. Despite its name it is not one level of the
// house: the building makes one storey current, and every element of every level lives
// in it, levels being told apart by the altitudes of the node lists.
//
// The storey owns every element it lists and keeps one list per kind as reactive
// properties (readers record their dependency), the control points in a map by id, the
// queue of control points whose walls must be rebuilt before the walls are next read,
// and the objects whose support an edit destroyed. It registers elements in the
// building's registry and tells its listeners (the scene) as elements appear and go.
// Walls are derived from the control points and never stored.
//
// It also keeps four two-dimensional r-trees over its nodes (by segment footprint),
// node lists and objects (by box) and control points (by position). They are updated
// lazily: an element that changes is only marked pending, and the next query of its
// tree re-reads the pending elements first. The node, node-list and object trees carry
// a revision, a stored property raised at every mark, so a computed value whose binding
// ran a query recomputes when the tree's content may have changed.
//
// Beside each list of elements but the walls it keeps an index by id, so that lookups
// by id cost the same in a large house as in a small one. The lists and the revisions
// mark their readers only when one read them since the last change (StoreyElementList.h).
//
// Created and deleted by its building, which destroys its elements first. Main thread
// only; no locks.
//
// Implemented over eleven files: Storey.cpp (containers, lookup, registration, listeners,
// detached objects, teardown and saving), StoreyElementList.cpp (the lists' indices),
// StoreyLoad.cpp (loading and its repair passes), StoreyImport.cpp (the import of older
// projects and scans), StoreyElements.cpp (making and deleting control points, nodes,
// node lists, objects and wall pieces), StoreyEditing.cpp (the undoable removal of nodes,
// control points, node lists and rooms, and the creation of rooms),
// StoreyAnnotations.cpp (wires, comments and the plan image), StoreyIndex.cpp (the
// spatial indices and their queries), StoreyValidity.cpp (the validity check around a
// gesture), StoreyTotals.cpp (the box and the area and wire totals) and
// StoreyConstraintSurfaces.cpp (gathering the surfaces objects rest on, and snapping
// onto them).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Architecture/Id.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/StoreyElementList.h"
#include "Architecture/Validity.h"
#include "Architecture/Walls/WallType.h"
#include "Math/AABB2.h"
#include "Math/AABB3.h"
#include "Math/Ring2.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicMapProperty.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace proto::arch {
class Storey;
}

namespace arch {

class Architecture;
class Comment;
class ControlPoint;
class Element;
class Node;
class NodeList;
class Object;
class Plan;
class Room;
class StoreyListener;
class StoreySpatialIndex;
class Wall;
struct NodeListSnapshot;
struct NodeSnapshot;
struct RoomSnapshot;
struct ObjectSnapshot;
struct WireSnapshot;
struct CommentSnapshot;
struct PlanSnapshot;
class Wire;

class Storey : public utilities::PropertyOwner {
public:
    // An object whose supporting room or wall path an edit destroyed, with the surface it
    // would rest on without that support. At most one record per object.
    struct DetachedObject {
        Object* object = nullptr;
        ConstraintSurface surface;
    };

    explicit Storey(Architecture* architecture);
    // Frees the storey's own members; it deletes no element (the building calls
    // destroyAllElements first).
    virtual ~Storey();
    Storey(const Storey&) = delete;
    Storey& operator=(const Storey&) = delete;

    Architecture* architecture() const { return architecture_; }

    // ---- Containers, read with dependency recording ----
    // Every registered element of every kind, in registration order.
    const std::vector<Element*>& elements() { return elements_.get(); }
    // The walls, after rebuilding those of every queued control point (most recently
    // queued first; a point queued during the rebuild is handled in the same call). The
    // only way the rest of the system reads the walls.
    const std::vector<Wall*>& walls();
    const std::vector<Room*>& rooms() { return rooms_.get(); }
    const std::vector<Object*>& objects() { return objects_.get(); }
    // The objects of the roof constraint type, in the order of `objects`: what raises the
    // top of every wall segment below a roof, read by each node without walking the
    // furniture.
    const std::vector<Object*>& roofObjects() { return roofObjects_.get(); }
    const std::vector<Wire*>& wires() { return wires_.get(); }
    const std::vector<Comment*>& comments() { return comments_.get(); }
    // The one background plan image, or null.
    Plan* plan() const { return plan_; }
    // Control points by ascending id.
    const std::map<Id, ControlPoint*>& controlPoints() { return controlPoints_.get(); }
    const std::vector<Node*>& nodes() { return nodes_.get(); }
    const std::vector<NodeList*>& nodeLists() { return nodeLists_.get(); }
    // The same list, unrecorded: for a reader that is told of lists coming and going
    // (the building's levels).
    const std::vector<NodeList*>& nodeListsUnrecorded() { return nodeLists_.value(); }

    // ---- Listeners ----
    // Appends (no duplicate check); not owned.
    void addListener(StoreyListener* listener);
    // Takes out the first occurrence; a listener never added is ignored.
    void removeListener(StoreyListener* listener);

    // ---- Lookup by id; null when nothing matches ----
    // Each answers as a search of the kind's list in order would: the first element
    // listed with the id wins, and the no-id value finds the first element without id
    // (a wall piece, for findElement). Each records a dependency on the list it reads.
    NodeList* findNodeList(Id id);
    Room* findRoom(Id id);
    Object* findObject(Id id);
    Wire* findWire(Id id);
    Comment* findComment(Id id);
    ControlPoint* findControlPoint(Id id);
    Element* findElement(Id id);
    // Searches without recording a dependency on the node list; a node found records one
    // on its destroyed flag instead, so a computation that looked it up follows its
    // deletion, not every node added.
    Node* findNode(Id id);

    // ---- Registration ----
    // Appends the element to `elements` and enters it in the building's registry (unless
    // it has no id). Null is refused with "Element* element is nullptr : %d" at ERROR.
    // An element is registered once, and its id does not change while it is.
    void registerElement(Element* element);
    // Takes the element out of the registry and of `elements`, then tells the listeners
    // (elementRemoved). The element is not deleted.
    void unregisterElement(Element* element);
    // Called by each element's constructor as its last step: registerElement, append
    // to the kind's list, tell the listeners.
    void registerObject(Object* object);
    void registerWire(Wire* wire);
    void registerComment(Comment* comment);
    // An earlier plan is destroyed first (announced and deleted); then the plan is
    // registered, becomes the storey's plan and is announced.
    void registerPlan(Plan* plan);

    // ---- Walls ----
    // Queues a control point whose walls must be rebuilt, unless it is queued already.
    void addControlPointWithDirtyWalls(ControlPoint* controlPoint);
    const std::vector<ControlPoint*>& controlPointsWithDirtyWalls() const {
        return controlPointsWithDirtyWalls_;
    }

    // ---- Detached objects ----
    std::vector<DetachedObject>& detachedObjects() { return detachedObjects_; }
    // Records the object unless a record for it exists.
    void rememberDetachedObject(Object* object, const ConstraintSurface& surface);
    // Re-places each recorded object on its recorded surface (Object::replaceOn), in
    // record order, then empties the list.
    void replaceDetachedObjects();
    // Destroys the object of the first record with command until no record is left.
    void destroyDetachedObjects();

    // ---- Wires ----
    // Moves `point` onto the nearest end (3D distance) of a wire other than `skip` when it
    // lies within `radius`; of ends at the same distance the first met wins (wires in
    // order, start before end). Otherwise the point is unchanged.
    void snapToWireEnd(const Wire* skip, math::Vector3<float>& point, float radius);

    // ---- Creating and destroying (StoreyElements.cpp, StoreyEditing.cpp) ----
    // Undoable: a new id, then a CreateControlPointCommand. Returns the empty point.
    ControlPoint* createControlPoint();
    // Records the id, enters the point in the lists, the registry, the wall queue and
    // the control-point index at its current position.
    ControlPoint* createControlPointWithoutCommand(Id id);
    // Leaves the index, detaches every node, leaves the lists and the queue, deletes.
    void destroyControlPointWithoutCommand(ControlPoint* controlPoint);
    // The node of the snapshot (a new id when it has none), placed on the snapshot's
    // control point or on a new one.
    Node* createNode(NodeSnapshot snapshot);
    // Undoable: a node with a new id, the position and the flags, on a new control point.
    Node* createNode(const math::Vector2<float>& position, std::uint32_t flags);
    // Records the id, makes the node with the snapshot's values (not attached to any
    // control point) and queues it for the node index.
    Node* createNodeWithoutCommand(const NodeSnapshot& snapshot);
    // Leaves the node index, its list and its control point, then deletes it.
    void destroyNodeWithoutCommand(Node* node);
    // Undoable: a new open list, through a CreateNodeListCommand.
    NodeList* createNodeList();
    // Undoable creation from a record; a record without id gets a new one.
    NodeList* createNodeList(NodeListSnapshot snapshot);
    NodeList* createNodeListWithoutCommand(const NodeListSnapshot& snapshot);
    void destroyNodeListWithoutCommand(NodeList* nodeList);
    // Undoable node removal: leaves its list and its control point, resets the terrain
    // flag and material of its four anchor sides, then a DestroyNodeCommand.
    void destroyNode(Node* node);
    // Undoable: unregisters every node, then a DestroyControlPointCommand.
    void destroyControlPoint(ControlPoint* controlPoint);
    // Undoable: the lists constrained to it, its room, its closing segment, its altitude
    // and its nodes (but those in `keep`) go first, then a DestroyNodeListCommand.
    void destroyNodeList(NodeList* nodeList, std::vector<Node*> keep = {});
    // Undoable removal of the segments that start at the given nodes; lists left with
    // fewer than two nodes are destroyed.
    void destroyNodes(std::vector<Node*> nodes);
    // Undoable: a new id when the snapshot has none, then a CreateRoomCommand.
    Room* createRoom(RoomSnapshot snapshot);
    // Records the id, makes the room on the snapshot's contour, gives it the further
    // lists and the name, registers and announces it. Null, with an ERROR log, when the
    // contour id names no node list.
    Room* createRoomWithoutCommand(const RoomSnapshot& snapshot);
    // Undoable: records the objects standing in the room as detached, clears the room's
    // meta data through commands, then a DestroyRoomCommand.
    void destroyRoom(Room* room);
    void destroyRoomWithoutCommand(Room* room);
    // Undoable: a new id when the snapshot has none, then a CreateObjectCommand.
    Object* createObject(ObjectSnapshot snapshot);
    // Records the id (a new one when the snapshot has none) and makes the object with
    // the snapshot's attachment and surface constraints, resolved by id (an id that
    // names nothing gives no element), so that it is back in its supports' lists. An
    // object whose model box is not centred on its origin (more than 1 cm in x or y)
    // is reported in an error pop-up, unless it sits in a wall
    // (eObjectConstraintTypeInWall) or is placed as a point (eObjectConstraintTypePoint);
    // it is made all the same.
    Object* createObjectWithoutCommand(const ObjectSnapshot& snapshot);
    // Undoable: empties the object's materials; the objects whose attachment names it
    // take another (Object::objectAboutToBeRemoved); its attachment is emptied; the
    // objects resting on it are destroyed when it is a roof (eObjectConstraintTypeRoof
    // takes them along, recursively) or re-placed otherwise; its surface constraints are
    // emptied; then a DestroyObjectCommand. Undo gives every one of them back.
    void destroyObject(Object* object);
    // Leaves the object index and the detached records, tells the listeners, and lets go
    // of every link without command: the objects whose attachment names it take another,
    // its own attachment and surface constraints are emptied (it leaves its supports'
    // lists). The objects resting on it are re-placed when `detachDependents` is set;
    // otherwise they stay where they are, their entries on it naming no element any more.
    // Then it leaves the registry and is deleted.
    void destroyObjectWithoutCommand(Object* object, bool detachDependents);
    // ---- Wires, comments and the plan image (StoreyAnnotations.cpp) ----
    // Undoable creations: a snapshot without id gets a new one, then the create command.
    Wire* createWire(WireSnapshot snapshot);
    Comment* createComment(CommentSnapshot snapshot);
    // Destroys an existing plan first (undoably); returns the new plan.
    Plan* createPlan(PlanSnapshot snapshot);
    void destroyWire(Wire* wire);
    void destroyComment(Comment* comment);
    void destroyPlan(Plan* plan);
    // Without command: a snapshot without id gets a new one.
    Wire* createWireWithoutCommand(const WireSnapshot& snapshot);
    Comment* createCommentWithoutCommand(const CommentSnapshot& snapshot);
    Plan* createPlanWithoutCommand(const PlanSnapshot& snapshot);
    void destroyWireWithoutCommand(Wire* wire);
    void destroyCommentWithoutCommand(Comment* comment);
    void destroyPlanWithoutCommand(Plan* plan);
    // Gives the comments the numbers 1..n (undoably) in ascending order of their
    // current numbers, equal numbers ordered by id.
    void renumberComments();

    // Wall pieces are made and destroyed only by the control points' rebuild, without
    // command and without id.
    Wall* createWall(ControlPoint* start, int startSlice, ControlPoint* end, int endSlice, EWallType type,
                     float altitude, float height);
    void destroyWallWithoutCommand(Wall* wall);

    // ---- Spatial indices: maintenance, called by the elements (StoreyIndex.cpp) ----
    // Raise the tree's revision, mark its readers and queue the element.
    void markNodeDirty(Node* node);
    void markNodeListDirty(NodeList* nodeList);
    void markObjectDirty(Object* object);
    // The list's altitude changed: the nodes' altitude bound follows it.
    void nodeListAltitudeChanged(NodeList* nodeList);
    // Queues the control point (its tree has no revision).
    void markControlPointDirty(ControlPoint* controlPoint);
    // Move the element's entry from what it was indexed under to its new ring, box or
    // position; empty rings and invalid boxes are never indexed.
    void updateNodeIndex(Node* node);
    void updateNodeListIndex(NodeList* nodeList);
    void updateObjectIndex(Object* object);
    void updateControlPointIndex(ControlPoint* controlPoint);
    std::uint32_t nodeIndexRevision() { return nodeIndexRevision_.get(); }
    std::uint32_t nodeListIndexRevision() { return nodeListIndexRevision_.get(); }
    std::uint32_t objectIndexRevision() { return objectIndexRevision_.get(); }

    // ---- Spatial queries: each appends to `out` in tree order ----
    // Nodes whose indexed box meets the box (touching counts).
    void queryNodes(const math::AABB2<float>& box, std::vector<Node*>& out);
    // ... whose indexed box meets the box's x-y extent and whose wall span (list
    // altitude, next anchor's left height) overlaps its z extent with positive length.
    void queryNodesInVolume(const math::AABB3<float>& box, std::vector<Node*>& out);
    // ... whose indexed box (not the segment ring) meets the ring or its inside.
    void queryNodesInRing(const math::Ring2<float>& ring, std::vector<Node*>& out);
    // Nodes whose list's altitude lies strictly within (altitude - 0.001, altitude +
    // height + 0.001) and whose segment ring meets the ring.
    void queryNodesCrossingRing(const math::Ring2<float>& ring, std::vector<Node*>& out, float altitude,
                                float height);
    void queryNodeLists(const math::AABB2<float>& box, std::vector<NodeList*>& out);
    // Lists whose indexed box covers the box (holds it whole, its edges included). A
    // reader is then told only of the changes of a box that covers its own, old or new:
    // those that may add or take away a list from its answer, and not of every change
    // nearby.
    void queryNodeListsCovering(const math::AABB2<float>& box, std::vector<NodeList*>& out);
    // Objects whose box meets the box and whose span [bottom, bottom + height] touches
    // [bottom, bottom + height] of the query (touching counts).
    void queryObjects(const math::AABB2<float>& box, std::vector<Object*>& out, float bottom, float height);
    // Control points inside the box or on its border.
    void queryControlPoints(const math::AABB2<float>& box, std::vector<ControlPoint*>& out);
    // Control points strictly closer than the radius.
    void queryControlPointsInCircle(const math::Vector2<float>& centre, float radius,
                                    std::vector<ControlPoint*>& out);
    // ... whose span [z, z + height] overlaps [centre z, centre z + height] with positive length.
    void queryControlPointsInCylinder(const math::Vector3<float>& centre, float radius, float height,
                                      std::vector<ControlPoint*>& out);
    // Control points inside the ring or on its boundary.
    void queryControlPointsInRing(const math::Ring2<float>& ring, std::vector<ControlPoint*>& out);
    void queryControlPointsInPrism(const math::Ring2<float>& ring, std::vector<ControlPoint*>& out,
                                   float altitude, float height);
    // Replaces `out` with the nodes whose indexed box meets the box's x-y extent.
    void findNodesInBox(const math::AABB3<float>& box, std::vector<Node*>& out);
    // Replaces `out` with the objects of the current storey whose box meets the ring
    // within the height span (a one-off FindCollidingObjectsQuery, no filter).
    void findObjects(const math::Ring2<float>& ring, float bottom, float height, std::vector<Object*>& out);

    // ---- Validity around a gesture (StoreyValidity.cpp) ----
    // A tool calls beginValidityCheck before a gesture changes the model, asks
    // hasNewInvalidElements at its end (true: the gesture's commands are cancelled) and
    // calls endValidityCheck in every case. Validities are read with dependency
    // recording.
    // Remembers the elements invalid now (forgetting any earlier check's).
    void beginValidityCheck();
    // Whether an element is invalid now that was not remembered: a gesture that made one
    // element valid and another invalid has made a new invalid element.
    bool hasNewInvalidElements();
    // Makes every element that was not remembered valid again, then forgets the list.
    void endValidityCheck();
    // What to report: the first specific invalidity in element order, else
    // eInvalidUnknown when an element has it, else eValid.
    EValidity validity();
    // The registered elements whose validity is not eValid, in no particular order. Kept
    // as validities change and elements are registered and unregistered, so that a tool
    // clearing the marks of every frame does not walk the whole storey (unrecorded).
    const std::vector<Element*>& invalidElements() const { return invalidElements_; }
    // Called by an element whose validity changed while it is registered.
    void noteValidity(Element* element);

    // ---- Bounds and totals (StoreyTotals.cpp) ----
    // The union of every element's box; the empty box without elements.
    virtual math::AABB3<float> aabb();
    // The floor area of the rooms with a visible ceiling that stand in no room with a
    // visible ceiling (m², computed, read with dependency recording).
    float indoorAreaSize() { return indoorAreaSize_.get(); }
    // The area of the outer outlines of the unconstrained rooms on the ground (m²).
    float outdoorAreaSize() { return outdoorAreaSize_.get(); }
    // The total length of the wires (m).
    float wiresLength() { return wiresLength_.get(); }

    // ---- Constraint surfaces (StoreyConstraintSurfaces.cpp) ----
    // Which surfaces constraintSurfaces gathers. A name tag matches anywhere in a name.
    struct SurfaceSelection {
        // Wall surfaces: "_side", "_center", "_roof_edge"; "_gable" ones only with `gables`.
        bool wallSides = false;
        bool wallCenters = false;
        // Of a wall with a room whose ceiling shows on one face, only such faces.
        bool ceilingSidesOnly = false;
        bool roofEdges = false;
        bool gables = false;
        // Object surfaces: "_sideOut", "_centerOut", "_sideIn", "Boolean_".
        bool objectSidesOut = false;
        bool objectCentersOut = false;
        bool objectSidesIn = false;
        bool objectBooleans = false;
        // Admit "Boolean_b_rooftop" and "Boolean_b_roof" surfaces; either one admits roof
        // objects (constraint type 5) at all.
        bool rooftopBooleans = false;
        bool roofBooleans = false;
        // Admit objects that are not roofs.
        bool otherObjects = false;
        // Room surfaces besides "topSlabTop", which is always gathered.
        bool floors = false;
        bool ceilings = false;
        // Wall surfaces only when they face `viewpoint`.
        bool facingOnly = false;
        math::Vector3<float> viewpoint{};
        // Only elements whose scene entity is shown.
        bool visibleOnly = false;
        // An object never looked at (the one being placed).
        const Element* excluded = nullptr;
        // Only surfaces whose polygons meet this box, the environment's always; an empty
        // box (the default) limits nothing. A snap that needs the object's footprint on
        // the surface sets it to the reach of the object's box.
        math::AABB3<float> near;
    };
    // Appends, in this order, the selected wall surfaces (each once), object surfaces,
    // one surface of the environment ("Ground", or "Virtual2D" in the plan view of a level
    // off the ground when only shown elements count) and room surfaces.
    void constraintSurfaces(const SurfaceSelection& selection, std::vector<ConstraintSurface>& surfaces);

    // An object's box in its own space to measure against a candidate surface, given the
    // candidate and the placement reached so far.
    using SurfaceBox =
        std::function<math::AABB3<float>(const ConstraintSurface&, const math::Transform3<float>&)>;
    // How snapToSurfaces moves an object onto surfaces.
    struct SurfaceSnap {
        // The box while no surface is chosen yet, and once one is.
        SurfaceBox firstSurfaceBox;
        SurfaceBox nextSurfaceBox;
        // The placement before the move: a strict candidate must lie ahead of it.
        math::Transform3<float> previousTransform;
        // The surface the object rests on now; never under the strict rules.
        ConstraintSurface currentSurface;
        // Surfaces of these elements are ignored.
        std::vector<Element*> excluded;
        float maxDistance = 0.0f;
        // Strict rules (only surfaces ahead, within the reach) for the first surface and
        // for the following ones; otherwise surfaces within half the reach either way.
        bool strictFirst = false;
        bool strictNext = false;
        // A candidate must meet the object's footprint.
        bool requireOverlap = false;
        int constraintType = 0;
        // In-wall objects (types 2 and 6) turn against the first wall surface.
        bool alignToWall = false;
        // The footprint test uses a room slab top's current outline (not for type 5).
        bool useClippedShapes = false;
    };
    // Slides `transform` along the candidates' normals until the box touches them, one
    // surface per distinct normal (one only for constraint type 7): `snapped` receives the
    // chosen surfaces, wall surfaces first for in-wall types and last otherwise. Returns
    // the moved transform.
    math::Transform3<float> snapToSurfaces(const SurfaceSnap& snap, const math::Transform3<float>& transform,
                                           const std::vector<ConstraintSurface>& candidates,
                                           std::vector<ConstraintSurface>& snapped) const;

    // ---- Teardown and persistence ----
    // Removes and deletes every element, telling the listeners of each removal.
    void destroyAllElements();
    // Writes each element once into the field of its kind, in registration order; walls
    // are never written. Object messages kept by load are written back in their places.
    void save(proto::arch::Storey* message);
    // Loads a new, empty storey while the building holds the file's format version
    // (StoreyLoad.cpp): makes the elements in dependency order, builds the walls, has the
    // scene make the plan and the objects (ElementCreation), then repairs and normalises
    // what older or raw files leave: lists of fewer than two nodes, attachment halves that
    // point nowhere, the import of older projects and scans, anchor-side heights, wall
    // ends, linked anchors, stacked chunks of files before version 5, room heights and
    // surface constraints. `defaultHeight` is the file's default wall height, for anchor
    // sides stored without a usable height. The repairs leave no undo history.
    //
    // An object the scene cannot make is logged; from a file of the current version its
    // message is kept, its id stays used, and save writes it back unchanged in its place.
    void load(const proto::arch::Storey& message, float defaultHeight);
    // The import of projects of the previous generation and of scans (StoreyImport.cpp):
    // duplicate nodes and node-less control points removed, free walls and room contours
    // merged with their neighbours, openings given their wall surfaces, and for scans the
    // rooms made that close around the walls. Called by load when the building's flags
    // say so.
    void loadV2OrVMRAScanProject();

    // Re-indexes the node lists whose box changed inside the building's closing
    // IndexSettleScope and marks the index readers around their new boxes (StoreyIndex.cpp).
    void settleNodeListIndex();

private:
    // An object message whose object the scene could not make: its wire form, its id, and
    // how many loaded objects came before it in the file.
    struct KeptObject {
        std::string message;
        Id id;
        std::size_t objectsBefore = 0;
    };

    template <typename F> void notifyListeners(F&& notify) {
        const std::vector<StoreyListener*> listeners = listeners_;
        for (StoreyListener* listener : listeners) notify(listener);
    }

    // Registers the id in the building unless it is used already.
    void rememberIdIfNew(Id id);
    // destroyNodeList, appending to `keep` the nodes that the straight points removed on
    // the way destroyed.
    void destroyNodeListKeeping(NodeList* nodeList, std::vector<Node*>& keep);
    void flushNodes();
    void flushNodeLists();
    void flushObjects();
    void flushControlPoints();

    float indoorAreaSizeBinding();
    float outdoorAreaSizeBinding();
    float wiresLengthBinding();

    // ---- Loading and import passes (StoreyLoad.cpp, StoreyImport.cpp) ----
    // Runs `pass` inside a command group that is then emptied without undoing and
    // cancelled: its changes stay and cannot be undone.
    void runWithoutHistory(const char* name, const std::function<void()>& pass);
    void loadObjects(const proto::arch::Storey& message);
    void loadPlan(const proto::arch::Storey& message);
    void removeDegenerateNodeLists();
    void validateObjectConstraints();
    void equaliseAnchorHeights(float defaultHeight);
    void matchWallEnds();
    void spreadToLinkedAnchors();
    void copyBottomChunkSidesUp();
    void raiseRoomsToLinkedAnchors();
    void recomputeSurfaceConstraints();
    void removeDuplicateNodes();
    void removeControlPointsWithoutNodes();
    void mergeFreeWalls();
    void mergeRoomContours();
    void fastenOpeningsToWalls();
    void createScanRooms();
    // Appends to `message` the kept object messages that came before the object about to
    // be saved as the `objectsSaved`-th (all the others when `rest` is set).
    void saveKeptObjects(proto::arch::Storey* message, std::size_t objectsSaved, bool rest);
    void forgetKeptObjects();

    Architecture* const architecture_;
    StoreyElementList<Element> elements_{this};
    std::vector<ControlPoint*> controlPointsWithDirtyWalls_;
    // The same points, to tell at once whether one is queued.
    std::unordered_set<ControlPoint*> queuedForWalls_;
    utilities::BasicVectorProperty<Wall*, Storey> walls_{this};
    StoreyElementList<Room> rooms_{this};
    StoreyElementList<Object> objects_{this};
    StoreyElementList<Object> roofObjects_{this};
    StoreyElementList<Wire> wires_{this};
    StoreyElementList<Comment> comments_{this};
    Plan* plan_ = nullptr;
    utilities::BasicMapProperty<Id, ControlPoint*, Storey> controlPoints_{this};
    StoreyElementList<Node> nodes_{this};
    StoreyElementList<NodeList> nodeLists_{this};
    std::vector<StoreyListener*> listeners_;
    std::vector<DetachedObject> detachedObjects_;
    // In file order.
    std::vector<KeptObject> keptObjects_;
    std::unique_ptr<StoreySpatialIndex> index_;
    StoreyRevision nodeIndexRevision_{this};
    StoreyRevision nodeListIndexRevision_{this};
    StoreyRevision objectIndexRevision_{this};
    // The elements invalid when the open validity check began, sorted by address.
    std::vector<Element*> invalidAtCheckStart_;
    // See invalidElements; each element knows its slot (Element::invalidSlot_).
    friend class Element;
    std::vector<Element*> invalidElements_;
    void listInvalid(Element* element);
    void unlistInvalid(Element* element);
    utilities::Property<float, Storey, &Storey::indoorAreaSizeBinding, &Storey::emptySlot> indoorAreaSize_{
        this};
    utilities::Property<float, Storey, &Storey::outdoorAreaSizeBinding, &Storey::emptySlot> outdoorAreaSize_{
        this};
    utilities::Property<float, Storey, &Storey::wiresLengthBinding, &Storey::emptySlot> wiresLength_{this};

    // ---- The node-list index's readers by region (StoreyIndex.cpp) ----
    // Marks the readers whose query box the box meets (covers, for a covering query);
    // records a read of the query box, of the given kind.
    void raiseNodeListRegions(const math::AABB3<float>& box);
    void readNodeListRegions(const math::AABB2<float>& box, bool covering);
    // A list changed inside a settle scope: the scope's end re-indexes it.
    bool nodeListIndexUnsettled_ = false;

    // ---- The nodes' altitude bound (StoreyIndex.cpp) ----
    // The highest altitude of the lists, 0 without any; unrecorded.
    float highestNodeListAltitude();
    // A list that stood at `altitude` left the storey.
    void nodeListLeft(float altitude);
};

} // namespace arch
