#pragma once
// A room standing on a closed node list (its contour), with a floor, a ceiling and
// slabs, the materials of each surface, a name, whether its ceiling is shown and
// whether it is a terrain (a ground area) instead of a room. The materials, the name
// and the two flags are saved as meta-data entries. Owned by its storey, which makes,
// finds and deletes rooms. Main thread only.
//
// The room owns none of the nodes, walls and control points around it; its geometry,
// areas and height are computed properties derived from its contour and from the closed
// node lists drawn inside it, evaluated when read after an input changed. A contour
// without nodes gives empty polygons, zero areas and an empty box.
//
// Implemented in Room.cpp (values, setters, saving and loading), RoomGeometry.cpp (the
// plan and slab geometry, the box, the snap surfaces and the links to the walls),
// RoomAreas.cpp (the areas, the height, the wall thickness and the centre points) and
// RoomHeightStack.cpp (what rests on the top slab, and height changes that carry it).

#include <string>
#include <type_traits>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/FindCollidingObjectsQuery.h"
#include "Architecture/Structure.h"
#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"
#include "Math/Vector2.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace proto::arch {
class Room;
}

namespace arch {

class Object;
class Wall;

class Room : public Structure {
public:
    // A plan polygon (outer ring and holes) and a set of them, in metres.
    using Polygon2D = math::Polygon<math::Ring2<float>>;
    using MultiPolygon2D = math::MultiPolygon<Polygon2D>;

    // Thicknesses given to a room at construction, and on load when the data holds none.
    static constexpr float defaultFloorThickness = 0.0f;
    static constexpr float defaultTopSlabThickness = 0.25f;
    static constexpr float defaultBottomSlabThickness = 0.25f;

    // A room without contour and without id; `load` gives it both.
    explicit Room(Storey* storey);
    // A room on `contour`, whose `room` becomes this room.
    Room(NodeList* contour, Storey* storey, Id id);
    // Leaves its contour's room empty when it is set.
    ~Room() override;

    const Room* asRoom() const override { return this; }
    Room* asRoom() override { return this; }

    NodeList* contour() const { return contour_; }

    // ---- Derived geometry (computed, evaluated when read after an input changed) ----
    // The room surface inside the wall axes, with the closed lists drawn inside cut out.
    const MultiPolygon2D& geometry() { return geometry_.get(); }
    // The floor surface between the walls, with the same cut-outs.
    const MultiPolygon2D& fillGeometry() { return fillGeometry_.get(); }
    // The outline including the walls, less the floors of the rooms inside.
    const MultiPolygon2D& outdoorGeometry() { return outdoorGeometry_.get(); }
    // The ceiling surface, less the inner rooms whose slab top reaches it.
    const MultiPolygon2D& ceilingGeometry() { return ceilingGeometry_.get(); }
    // The outlines of the slab above and of the slab below; no holes.
    const Polygon2D& topSlabGeometry() { return topSlabGeometry_.get(); }
    const Polygon2D& bottomSlabGeometry() { return bottomSlabGeometry_.get(); }
    // The top of the room's top slab (where objects rest on it), one triangle per
    // polygon at the slab-top altitude, with the roof objects' cut volumes removed.
    const ConstraintSurface::Shape& clippedTopSlabTop() { return clippedTopSlabTop_.get(); }
    // The roof objects whose boxes meet the room, from the room's own query.
    const std::vector<Object*>& collidingObjects() { return collidingObjectsQuery_.collidingElements.get(); }
    FindCollidingObjectsQuery<math::Ring2<float>>& collidingObjectsQuery() { return collidingObjectsQuery_; }

    // The three snap surfaces, horizontal and facing up, each shaped like `geometry`: the
    // floor at the contour's altitude a, the ceiling at a + height and the top of the top
    // slab at a + height + topSlabThickness. Their reference point is the contour's
    // centroid at that altitude.
    ConstraintSurface floorSurface();
    ConstraintSurface ceilingSurface();
    ConstraintSurface topSlabTopSurface();

    // ---- Areas, in square metres ----
    // The floor surface's area.
    float indoorAreaSize() { return indoorAreaSize_.get(); }
    // The floor surface's area less the floor cut-outs of the contour's objects.
    float indoorAreaExcludingBooleansSize() { return indoorAreaExcludingBooleansSize_.get(); }
    // The floor surface's area less the ceiling cut-outs of the contour's objects.
    float indoorCeilingAreaExcludingBooleansSize() { return indoorCeilingAreaExcludingBooleansSize_.get(); }
    // The outer area including the walls, less the inner rooms' floors.
    float outdoorAreaSize() { return outdoorAreaSize_.get(); }

    // ---- Links to the elements around the room ----
    // Appends the walls along the contour; with slabs, their span reaches from below the
    // floor to the top of the top slab.
    void walls(std::vector<Wall*>& out, bool withSlabs);
    // Appends the objects fastened to the room itself rather than to one of its walls.
    void appendConstrainedObjects(std::vector<Object*>& out);
    // Whether the point lies in the room: inside one of the polygons of `geometry` and
    // in none of its holes.
    bool containsPoint(const math::Vector2<float>& point);
    // Copies the contour's polygon into `out`.
    void contourPolygon(math::Ring2<float>& out);
    // The centroid of the contour's polygon; (0, 0) without one.
    math::Vector2<float> contourCentroid();
    // The area centroid of `geometry`; (0, 0) when it has no point, the first point of
    // its first non-empty outer ring when its area is zero.
    math::Vector2<float> geometryCentroid();
    // The thickness of the room's walls: the largest of twice the left thickness of the
    // next anchor of every contour node; 0 without nodes.
    float wallThickness();
    // Gives every wall along the contour the thickness, through the undoable thickness
    // setters of the previous, then the next anchor of every contour node (half of it on
    // each side). Only this contour's anchors change: the other paths meeting at its
    // control points keep theirs.
    void setWallThickness(float thickness);
    // Appends the room's snap surfaces: its floor, its ceiling and the top of its top slab.
    void constraintSurfaces(std::vector<ConstraintSurface>& surfaces) override;

    // ---- Reads, with dependency recording ----
    const std::string& floorMaterial() { return floorMaterial_.get(); }
    const std::string& ceilingMaterial() { return ceilingMaterial_.get(); }
    const std::string& sideMaterial() { return sideMaterial_.get(); }
    const std::string& topSlabTopMaterial() { return topSlabTopMaterial_.get(); }
    const std::string& bottomSlabBottomMaterial() { return bottomSlabBottomMaterial_.get(); }
    const std::string& topSlabOpeningsMaterial() { return topSlabOpeningsMaterial_.get(); }
    const std::string& bottomSlabOpeningsMaterial() { return bottomSlabOpeningsMaterial_.get(); }
    const std::string& name() { return name_.get(); }
    bool isCeilingVisible() { return ceilingVisible_.get(); }
    bool isTerrain() { return terrain_.get(); }
    // The lowest height of the anchor sides along the contour (both anchors, both sides
    // of every node); the largest float for a room without contour nodes.
    float height() override { return height_.get(); }
    float floorThickness() { return floorThickness_.get(); }
    float topSlabThickness() { return topSlabThickness_.get(); }
    float bottomSlabThickness() { return bottomSlabThickness_.get(); }

    // ---- Writes without command: store and notify only on a change ----
    void setFloorMaterialWithoutCommand(const std::string& value) { floorMaterial_.set(value); }
    void setCeilingMaterialWithoutCommand(const std::string& value) { ceilingMaterial_.set(value); }
    void setSideMaterialWithoutCommand(const std::string& value) { sideMaterial_.set(value); }
    void setTopSlabTopMaterialWithoutCommand(const std::string& value) { topSlabTopMaterial_.set(value); }
    void setBottomSlabBottomMaterialWithoutCommand(const std::string& value) {
        bottomSlabBottomMaterial_.set(value);
    }
    void setTopSlabOpeningsMaterialWithoutCommand(const std::string& value) {
        topSlabOpeningsMaterial_.set(value);
    }
    void setBottomSlabOpeningsMaterialWithoutCommand(const std::string& value) {
        bottomSlabOpeningsMaterial_.set(value);
    }
    void setNameWithoutCommand(const std::string& value) { name_.set(value); }
    void setCeilingVisibleWithoutCommand(bool visible) { ceilingVisible_.set(visible); }
    void setTerrainWithoutCommand(bool terrain) { terrain_.set(terrain); }
    void setFloorThicknessWithoutCommand(float thickness) { floorThickness_.set(thickness); }
    void setTopSlabThicknessWithoutCommand(float thickness) { topSlabThickness_.set(thickness); }
    void setBottomSlabThicknessWithoutCommand(float thickness) { bottomSlabThickness_.set(thickness); }

    // ---- Undoable writes ----
    // Each pushes one property command into the building's command group, unless
    // `onlyIfChanged` is set and the value is the current one. With `onlyIfChanged`
    // false a command is pushed even for an unchanged value.
    void setFloorMaterial(const std::string& value, bool onlyIfChanged = true);
    void setCeilingMaterial(const std::string& value, bool onlyIfChanged = true);
    void setSideMaterial(const std::string& value, bool onlyIfChanged = true);
    void setTopSlabTopMaterial(const std::string& value, bool onlyIfChanged = true);
    void setBottomSlabBottomMaterial(const std::string& value, bool onlyIfChanged = true);
    void setTopSlabOpeningsMaterial(const std::string& value, bool onlyIfChanged = true);
    void setBottomSlabOpeningsMaterial(const std::string& value, bool onlyIfChanged = true);
    void setName(const std::string& value, bool onlyIfChanged = true);
    // Showing the ceiling also turns a terrain into a room (a second command, pushed
    // only when the room was a terrain).
    void setCeilingVisible(bool value, bool onlyIfChanged = true);
    void setTerrain(bool value, bool onlyIfChanged = true);
    // Gives every anchor side along the contour the height, each side through its own
    // undoable setter (no command for a side already at that height). What rests on
    // the top slab stays where it is.
    void setHeight(float value);
    // Pushes unconditional commands emptying the floor, ceiling and side materials and
    // the name, hiding the ceiling and clearing the terrain flag, so that undoing a
    // destruction that follows them brings the six values back.
    void resetMetaData();

    // ---- What rests on the top slab (RoomHeightStack.cpp) ----
    // The slab top lies at the contour's altitude + height + topSlabThickness. A node
    // list rests on it when its altitude lies above the slab top less 0.001 and below it
    // plus `margin` plus 0.001, and, for a list without a room, one of its segments meets
    // the contour's polygon, for a list with a room, its polygon overlaps the contour's.
    // Nothing rests on a room without contour.
    //
    // Appends the lists resting on the top slab, the contour excepted, in the order the
    // storey's index gives them.
    void appendNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin);
    // Inserts at the front of `out` the lists resting on the top slab, followed by what
    // rests, further up, on the slabs of the rooms among them.
    void appendAllNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin);
    // Replaces `out`'s content with the lists resting on the top slab that no room
    // resting there carries as well, directly or further up.
    void directNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin);
    // Undoable: gives the room the height and takes along what rests on its top slab.
    // Raising lifts what stands between the old and the new slab top onto the new one;
    // lowering brings down what stood on the old slab top, to the new one or to the top
    // of another room still holding it up, whichever is higher. A room resting there
    // moves with its own load. Every list moved and every room moved is one altitude
    // command, then come the height commands, all in the open group.
    void setHeightMovingStack(float height);
    // Undoable: moves the contour to `altitude` and takes along what rests on the top
    // slab, as above. The contours in `excluded` (the rooms being moved further down the
    // stack) hold nothing up meanwhile.
    void setAltitudeMovingStack(float altitude, const std::vector<NodeList*>& excluded);

    // ---- Further node lists standing on the room ----
    // Names this room on the list.
    void attachNodeList(NodeList* list);
    // Clears the list's room when it is set.
    void detachNodeList(NodeList* list);

    void appendControlPoints(std::vector<ControlPoint*>& out) override;
    void appendNodeLists(std::vector<NodeList*>& out) override;

    // ---- Persistence ----
    // The structure part, the three thicknesses, the contour id and exactly ten meta-data
    // entries in a fixed order.
    void save(proto::arch::Room* message);
    // The structure part, the contour (found by id in the storey), the meta-data entries
    // (unknown keys skipped, the last of a repeated key wins) and the thicknesses (the
    // floor's only from format version 5). A terrain never loads with a visible
    // ceiling. Returns false, with an ERROR log and the room left without contour, when
    // the contour id names no node list of the storey.
    bool load(const proto::arch::Room& message);

protected:
    Room(Storey* storey, Id id);
    // Makes `contour` this room's contour and names the room on it; every value derived
    // from the contour is computed again at its next read.
    void setContour(NodeList* contour);
    // The box of the walls along the contour, slabs included, from the bottom to the top
    // of each piece; empty without walls.
    math::AABB3<float> computeAABB() override;

private:
    // Gives the colliding-objects query its building, footprint, span and filter.
    void construct();

    // Whether the contour has nodes (read with dependency recording).
    bool contourHasNodes();
    // `start` less the polygons of the closed lists constrained to the contour at its
    // altitude (lists of almost no area are skipped with a warning).
    MultiPolygon2D withInnerListsCutOut(const math::Ring2<float>& start);
    // The area of `fillGeometry` less the union of the contour's objects' cut-outs of
    // that kind (an EObjectBooleanKind).
    float fillAreaExcludingCutOuts(int kind);
    ConstraintSurface horizontalSurface(const char* name, float altitude);

    MultiPolygon2D geometryBinding();
    MultiPolygon2D fillGeometryBinding();
    MultiPolygon2D outdoorGeometryBinding();
    MultiPolygon2D ceilingGeometryBinding();
    Polygon2D topSlabGeometryBinding();
    Polygon2D bottomSlabGeometryBinding();
    ConstraintSurface::Shape clippedTopSlabTopBinding();
    float indoorAreaSizeBinding();
    float indoorAreaExcludingBooleansSizeBinding();
    float indoorCeilingAreaExcludingBooleansSizeBinding();
    float outdoorAreaSizeBinding();
    float heightBinding();
    void onHeightChanged() {}

    // appendAllNodeListsOnTopSlab through the rooms not already in `walking`, the rooms
    // whose slabs are being searched further down.
    void appendAllNodeListsOnTopSlab(std::vector<NodeList*>& out, float margin, std::vector<Room*>& walking);
    // Moves each list of `direct` to the top of what still holds it up, and no lower than
    // `newTop`, through its room's setAltitudeMovingStack when it has one.
    void moveStack(const std::vector<NodeList*>& direct, const std::vector<NodeList*>& excluded, float drop,
                   float newTop);

    template <typename T>
    void pushProperty(void (Room::*setter)(T), std::remove_cvref_t<T> old,
                      const std::remove_cvref_t<T>& value, bool onlyIfChanged);
    // The plain writes a new room starts from; nothing changes for a fresh room.
    void resetMetaDataDefaults();

    utilities::Property<float, Room, &Room::heightBinding, &Room::onHeightChanged> height_{this};
    NodeList* contour_ = nullptr;
    utilities::Property<float, Room, &Room::indoorAreaSizeBinding, &Room::emptySlot> indoorAreaSize_{this};
    utilities::Property<float, Room, &Room::indoorAreaExcludingBooleansSizeBinding, &Room::emptySlot>
        indoorAreaExcludingBooleansSize_{this};
    utilities::Property<float, Room, &Room::indoorCeilingAreaExcludingBooleansSizeBinding, &Room::emptySlot>
        indoorCeilingAreaExcludingBooleansSize_{this};
    utilities::Property<float, Room, &Room::outdoorAreaSizeBinding, &Room::emptySlot> outdoorAreaSize_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> floorMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> ceilingMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> sideMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> topSlabTopMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> bottomSlabBottomMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> topSlabOpeningsMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> bottomSlabOpeningsMaterial_{this};
    utilities::BasicProperty<std::string, Room, &Room::emptySlot> name_{this};
    utilities::BasicProperty<bool, Room, &Room::emptySlot> ceilingVisible_{this, true};
    utilities::BasicProperty<bool, Room, &Room::emptySlot> terrain_{this, false};
    utilities::BasicProperty<float, Room, &Room::emptySlot> floorThickness_{this, defaultFloorThickness};
    utilities::BasicProperty<float, Room, &Room::emptySlot> topSlabThickness_{this, defaultTopSlabThickness};
    utilities::BasicProperty<float, Room, &Room::emptySlot> bottomSlabThickness_{this,
                                                                                 defaultBottomSlabThickness};
    utilities::Property<MultiPolygon2D, Room, &Room::geometryBinding, &Room::emptySlot> geometry_{this};
    utilities::Property<MultiPolygon2D, Room, &Room::fillGeometryBinding, &Room::emptySlot> fillGeometry_{
        this};
    utilities::Property<MultiPolygon2D, Room, &Room::outdoorGeometryBinding, &Room::emptySlot>
        outdoorGeometry_{this};
    utilities::Property<MultiPolygon2D, Room, &Room::ceilingGeometryBinding, &Room::emptySlot>
        ceilingGeometry_{this};
    utilities::Property<Polygon2D, Room, &Room::topSlabGeometryBinding, &Room::emptySlot> topSlabGeometry_{
        this};
    utilities::Property<Polygon2D, Room, &Room::bottomSlabGeometryBinding, &Room::emptySlot>
        bottomSlabGeometry_{this};
    utilities::Property<ConstraintSurface::Shape, Room, &Room::clippedTopSlabTopBinding, &Room::emptySlot>
        clippedTopSlabTop_{this};
    // Configured by construct(); declared last, since its functions read the room.
    FindCollidingObjectsQuery<math::Ring2<float>> collidingObjectsQuery_{nullptr, {}, {}, {}};
};

} // namespace arch
