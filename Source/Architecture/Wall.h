#pragma once
// A wall piece: a chunk, slab or gable between two control points at one altitude,
// derived from the wall paths and never stored. Created and deleted by its storey.
// Main thread only.

#include "Architecture/Structure.h"

namespace arch {

class Wall : public Structure {
public:
    const Wall* asWall() const override { return this; }
    Wall* asWall() override { return this; }

protected:
    Wall(Storey* storey, Id id);
};

} // namespace arch
