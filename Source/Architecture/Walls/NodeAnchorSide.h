#pragma once
// One side (left or right of the path) of one anchor of a wall-path node: what the wall
// face needs at that end of the segment — height, thickness, visibility, the terrain
// flag and the material name. Owned by its anchor, created and deleted with it.
//
// Each value has a setter without command (used by the commands and the loaders; it
// notifies only on a change) and an undoable setter that pushes a
// SetSubObjectPropertyCommand keyed by (anchor kind, side) into the building's open
// group, so the command finds the side again through its node's id. Main thread only.

#include <cstdint>
#include <string>

#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace proto::arch {
class NodeAnchorSide;
}

namespace arch {

class NodeAnchor;

enum ENodeAnchorSide : std::int32_t {
    eNodeAnchorSideLeft = 0,
    eNodeAnchorSideRight = 1,
};

// "eNodeAnchorSideLeft" or "eNodeAnchorSideRight": also the first part of the names of a
// node's constraint surfaces.
const char* nodeAnchorSideName(ENodeAnchorSide side);

// The five values of a side, by value: what node snapshots keep.
struct NodeAnchorSideSnapshot {
    float thickness = 0.0f;
    float height = 0.0f;
    bool visible = true;
    bool forTerrain = false;
    std::string material;

    bool operator==(const NodeAnchorSideSnapshot&) const = default;
};

class NodeAnchorSide : public utilities::PropertyOwner {
public:
    NodeAnchorSide(NodeAnchor* anchor, ENodeAnchorSide side);
    NodeAnchorSide(const NodeAnchorSide&) = delete;
    NodeAnchorSide& operator=(const NodeAnchorSide&) = delete;

    NodeAnchor* anchor() const { return anchor_; }
    ENodeAnchorSide side() const { return side_; }

    // Reads with dependency recording.
    float height() { return height_.get(); }
    float thickness() { return thickness_.get(); }
    bool isVisible() { return visible_.get(); }
    bool forTerrain() { return forTerrain_.get(); }
    const std::string& material() { return material_.get(); }

    void setHeightWithoutCommand(float value) { height_.set(value); }
    void setThicknessWithoutCommand(float value) { thickness_.set(value); }
    void setVisibleWithoutCommand(bool value) { visible_.set(value); }
    void setForTerrainWithoutCommand(bool value) { forTerrain_.set(value); }
    void setMaterialWithoutCommand(const std::string& value) { material_.set(value); }

    // Undoable. setHeight makes no command for the current height; the others always
    // make one, even for an unchanged value.
    void setHeight(float value);
    void setThickness(float value);
    void setVisible(bool value);
    void setForTerrain(bool value);
    void setMaterial(const std::string& value);
    // setForTerrain(false), then setMaterial(""): two commands.
    void clearTerrainAndMaterial();
    // Undoable copy of the other side's five values (six or seven commands).
    void copyFrom(NodeAnchorSide& other);

    // Sets the five values without commands: thickness, height, visibility, terrain flag,
    // material, each notifying only on a change.
    void restore(const NodeAnchorSideSnapshot& snapshot);
    NodeAnchorSideSnapshot snapshot();

    void save(proto::arch::NodeAnchorSide* message);
    // A material stored with a leading "@" reads as none; a missing `visible` keeps the
    // current visibility; unknown meta keys are ignored and a repeated key wins last.
    void load(const proto::arch::NodeAnchorSide& message);

private:
    template <typename T, typename V>
    void pushCommand(void (NodeAnchorSide::*setter)(T), V oldValue, V newValue);

    NodeAnchor* const anchor_;
    const ENodeAnchorSide side_;
    utilities::BasicProperty<float, NodeAnchorSide, &NodeAnchorSide::emptySlot> height_{this, 0.0f};
    utilities::BasicProperty<float, NodeAnchorSide, &NodeAnchorSide::emptySlot> thickness_{this, 0.0f};
    utilities::BasicProperty<bool, NodeAnchorSide, &NodeAnchorSide::emptySlot> visible_{this, true};
    utilities::BasicProperty<bool, NodeAnchorSide, &NodeAnchorSide::emptySlot> forTerrain_{this, false};
    utilities::BasicProperty<std::string, NodeAnchorSide, &NodeAnchorSide::emptySlot> material_{this};
};

} // namespace arch
