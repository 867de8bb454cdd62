#pragma once
// A generated house for the entity tests and benchmarks: the grid plan closed into one
// room per cell. A k × k grid of control points 3 m apart with a room in each of the
// (k − 1)² cells; neighbouring rooms share their walls, each edge a stack of floor slab,
// wall and ceiling slab: 6·k·(k − 1) wall pieces (Storey::walls().size()), a third of them
// topmost slabs. kAbout100Walls gives 120 pieces, kAbout1000Walls 936.
//
// Built without commands; no application needed. furnish() adds a door, a window and a
// sofa to every room through a storey node, which boxes them by their shipped models
// (loaded through the resource locator, so with a GL context and the engine's loader for
// real boxes). Main thread only.

#include <cstddef>
#include <vector>

#include "Architecture/Architecture.h"

namespace core {
class StoreyNode;
}

namespace arch {
class ControlPoint;
class Object;
class Room;
class Storey;
class Wall;
} // namespace arch

namespace velmora_test {

struct GeneratedHouse {
    static constexpr int kAbout100Walls = 5;
    static constexpr int kAbout1000Walls = 13;

    explicit GeneratedHouse(int k);

    // The wall pieces, read from the storey (which builds them on first read).
    const std::vector<arch::Wall*>& wallPieces() const;

    // The shipped models furnish() places.
    static constexpr const char* kDoor = "porte_001";
    static constexpr const char* kWindow = "fenetre_001";
    static constexpr const char* kSofa = "canape_001";
    // Makes through `node`, which must listen to this house's storey, a door set into each
    // room's south wall, a window into its east wall and a sofa in its middle, without
    // commands.
    void furnish(core::StoreyNode& node);

    arch::Architecture architecture;
    arch::Storey* storey = nullptr;
    // The junction nearest the middle of the grid.
    arch::ControlPoint* centre = nullptr;
    std::vector<arch::Room*> rooms;
    // Storey::walls().size() once built.
    std::size_t walls = 0;
    // What furnish() made, room by room: door, window, sofa.
    std::vector<arch::Object*> furniture;
};

} // namespace velmora_test
