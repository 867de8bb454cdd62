#pragma once
// The kinds of wall piece, and so of the altitude bands of a control point: an ordinary
// wall, the band of a floor or ceiling slab, and a gable above the top slab of every
// room around.

#include <cstdint>

namespace arch {

enum EWallType : std::int32_t {
    eWallTypeChunk = 0,
    eWallTypeSlab = 1,
    eWallTypeGable = 2,
};

} // namespace arch
