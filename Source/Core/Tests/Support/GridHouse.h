#pragma once
// A house of square cells for the project package tests and benchmarks: on each of
// `levels` levels, an n × n grid of 4 m cells walled all round (every cell edge a wall
// 0.2 m thick and 2.5 m high: 2·n·(n + 1) walls a storey), with a door standing in each cell's
// south wall and a dining table in its middle. 10 × 10 on 2 levels gives 440 walls, 30 ×
// 30 on 3 levels 5,580.
//
// Levels are altitudes of one storey's walls, 2.7 m apart. Built without commands and
// without the engine: objects are placed, not boxed by their models. Main thread only.

#include <cstddef>

#include "Architecture/Architecture.h"

namespace velmora_test {

struct GridHouse {
    static constexpr float kCell = 4.0f;
    static constexpr float kThickness = 0.2f;
    static constexpr float kHeight = 2.5f;
    static constexpr float kLevelHeight = 2.7f; // between the altitudes of two levels
    static constexpr const char* kDoor = "porte_001";
    static constexpr const char* kTable = "table_manger_001";

    GridHouse(int n, int levels);

    arch::Architecture architecture;
    // Storey::walls().size(), and the objects placed.
    std::size_t walls = 0;
    std::size_t objects = 0;
};

} // namespace velmora_test
