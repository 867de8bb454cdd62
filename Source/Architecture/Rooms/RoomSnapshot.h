#pragma once
// The saved state of a room, by value: its element part, its contour's id, the further
// node lists the re-created room is given to, and its name. Taken from a room, the
// further lists are empty.

#include <string>
#include <vector>

#include "Architecture/ElementSnapshot.h"

namespace arch {

struct RoomSnapshot {
    RoomSnapshot() : element(Id(), eElementTypeRoom, nullptr) {}
    RoomSnapshot(const ElementSnapshot& element_, Id contourId_, std::string name_ = {})
        : element(element_), contourId(contourId_), name(std::move(name_)) {}

    ElementSnapshot element;
    Id contourId;
    std::vector<Id> nodeListIds;
    std::string name;
};

} // namespace arch
