#pragma once
// A room standing on a closed node list (its contour), with a floor, a ceiling and
// slabs. Owned by its storey. Main thread only.
//
// The values the wall paths read (ceiling visibility, height, slab and floor
// thicknesses) are stored here; the room's own geometry and commands build on them.

#include "Architecture/ConstraintSurface.h"
#include "Architecture/Structure.h"
#include "Utilities/BasicProperty.h"

namespace arch {

class Room : public Structure {
public:
    // Leaves its contour's room empty when it still names this room.
    ~Room() override;

    const Room* asRoom() const override { return this; }
    Room* asRoom() override { return this; }

    // The top of the room's top slab as it stands now (where objects rest on it), as
    // polygons at the slab-top altitude; empty while the room has no geometry.
    const ConstraintSurface::Shape& clippedTopSlabTop() { return clippedTopSlabTop_; }

    NodeList* contour() const { return contour_; }
    // Reads with dependency recording.
    bool isCeilingVisible() { return ceilingVisible_.get(); }
    float height() override { return height_.get(); }
    float floorThickness() { return floorThickness_.get(); }
    float topSlabThickness() { return topSlabThickness_.get(); }
    float bottomSlabThickness() { return bottomSlabThickness_.get(); }

    void setCeilingVisibleWithoutCommand(bool visible) { ceilingVisible_.set(visible); }
    void setHeightWithoutCommand(float height) { height_.set(height); }
    void setFloorThicknessWithoutCommand(float thickness) { floorThickness_.set(thickness); }
    void setTopSlabThicknessWithoutCommand(float thickness) { topSlabThickness_.set(thickness); }
    void setBottomSlabThicknessWithoutCommand(float thickness) { bottomSlabThickness_.set(thickness); }

    void appendControlPoints(std::vector<ControlPoint*>& out) override;
    void appendNodeLists(std::vector<NodeList*>& out) override;

protected:
    Room(Storey* storey, Id id);
    // Makes `contour` this room's contour and names the room on it.
    void setContour(NodeList* contour);

private:
    ConstraintSurface::Shape clippedTopSlabTop_;
    NodeList* contour_ = nullptr;
    utilities::BasicProperty<bool, Room, &Room::emptySlot> ceilingVisible_{this, true};
    utilities::BasicProperty<float, Room, &Room::emptySlot> height_{this, 0.0f};
    utilities::BasicProperty<float, Room, &Room::emptySlot> floorThickness_{this, 0.0f};
    utilities::BasicProperty<float, Room, &Room::emptySlot> topSlabThickness_{this, 0.25f};
    utilities::BasicProperty<float, Room, &Room::emptySlot> bottomSlabThickness_{this, 0.25f};
};

} // namespace arch
