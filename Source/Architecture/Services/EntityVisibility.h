#pragma once
// What the model reads of the scene entities of the current site when it gathers only
// visible surfaces: whether an element's entity is shown, whether a wall's entity is in
// its shown state, and whether a room's ceiling and slab top are shown. The scene side
// implements it and registers it in ModelServices; tests pass a fake. Reads record
// their dependencies. Main thread only.

namespace arch {

class Element;
class Room;
class Wall;

class EntityVisibility {
public:
    virtual ~EntityVisibility() = default;

    // Whether any part of the element's entity is visible; false without an entity.
    virtual bool isEntityVisible(Element* element) = 0;
    // Whether the wall's entity is in its shown state.
    virtual bool isWallShown(Wall* wall) = 0;
    virtual bool isRoomCeilingVisible(Room* room) = 0;
    virtual bool isRoomTopSlabTopVisible(Room* room) = 0;
};

} // namespace arch
