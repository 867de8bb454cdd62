#pragma once
// A generated house for the entity tests and benchmarks: the grid plan closed into one
// room per cell. A k × k grid of control points 3 m apart with a room in each of the
// (k − 1)² cells; neighbouring rooms share their walls, each edge a stack of floor slab,
// wall and ceiling slab: 6·k·(k − 1) wall pieces (Storey::walls().size()), a third of them
// topmost slabs. kAbout100Walls gives 120 pieces, kAbout1000Walls 936.
//
// Built without commands; no application needed. Main thread only.

#include <cstddef>
#include <vector>

#include "Architecture/Architecture.h"

namespace arch {
class ControlPoint;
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

    arch::Architecture architecture;
    arch::Storey* storey = nullptr;
    // The junction nearest the middle of the grid.
    arch::ControlPoint* centre = nullptr;
    std::vector<arch::Room*> rooms;
    // Storey::walls().size() once built.
    std::size_t walls = 0;
};

} // namespace velmora_test
