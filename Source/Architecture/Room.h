#pragma once
// A room standing on a closed node list (its contour), with a floor, a ceiling and
// slabs, the materials of each surface, a name, whether its ceiling is shown and
// whether it is a terrain (a ground area) instead of a room. The materials, the name
// and the two flags are saved as meta-data entries. Owned by its storey, which makes,
// finds and deletes rooms. Main thread only.
//
// The room owns none of the nodes, walls and control points around it; its geometry is
// derived from its contour. Until that derivation is built, the height is a stored value
// and the box is empty.

#include <string>
#include <type_traits>

#include "Architecture/ConstraintSurface.h"
#include "Architecture/Structure.h"
#include "Utilities/BasicProperty.h"

namespace proto::arch {
class Room;
}

namespace arch {

class Room : public Structure {
public:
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

    // The top of the room's top slab as it stands now (where objects rest on it), as
    // polygons at the slab-top altitude; empty while the room has no geometry.
    const ConstraintSurface::Shape& clippedTopSlabTop() { return clippedTopSlabTop_; }

    NodeList* contour() const { return contour_; }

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
    // Test and derivation hooks for the values the room's geometry will compute.
    void setHeightWithoutCommand(float height) { height_.set(height); }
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
    // Pushes unconditional commands emptying the floor, ceiling and side materials and
    // the name, hiding the ceiling and clearing the terrain flag, so that undoing a
    // destruction that follows them brings the six values back.
    void resetMetaData();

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
    // Makes `contour` this room's contour and names the room on it.
    void setContour(NodeList* contour);
    // Empty until the room's geometry is derived from its contour.
    math::AABB3<float> computeAABB() override { return {}; }

private:
    template <typename T>
    void pushProperty(void (Room::*setter)(T), std::remove_cvref_t<T> old,
                      const std::remove_cvref_t<T>& value, bool onlyIfChanged);
    // The plain writes a new room starts from; nothing changes for a fresh room.
    void resetMetaDataDefaults();

    ConstraintSurface::Shape clippedTopSlabTop_;
    NodeList* contour_ = nullptr;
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
    utilities::BasicProperty<float, Room, &Room::emptySlot> height_{this, 0.0f};
    utilities::BasicProperty<float, Room, &Room::emptySlot> floorThickness_{this, defaultFloorThickness};
    utilities::BasicProperty<float, Room, &Room::emptySlot> topSlabThickness_{this, defaultTopSlabThickness};
    utilities::BasicProperty<float, Room, &Room::emptySlot> bottomSlabThickness_{this,
                                                                                 defaultBottomSlabThickness};
};

} // namespace arch
