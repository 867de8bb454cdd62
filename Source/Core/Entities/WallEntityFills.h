#pragma once
// The last plan fills that the wall entities of one storey node tessellated, by outline:
// the walls around a dragged one are rebuilt on every step with the same outlines, and their
// entities fill them again; the triangles are then copied. A slot holds the top outline's
// polygons and their triangles; the triangles are a function of the polygons alone, so the
// slot is chosen by the polygons' bits (outlines sharing one just miss more often), and a
// fill whose tessellation failed is made again, with its error.
//
// Kept by the storey node, and gone with it: what one house tessellated is never found by
// the next one opened, so that the first frame of a house costs the same whatever was open
// before, and a closed house's outlines do not stay in memory. Main thread only.

#include <vector>

#include "Architecture/Walls/Wall.h"
#include "Math/Vector3.h"

namespace core {

class WallEntityFills {
public:
    struct Slot {
        arch::Wall::FaceList polygons;
        std::vector<math::Vector3<float>> triangles;
        bool reusable = false;
    };

    // The slot of `polygons` (WallEntityPlan.cpp); the slots are made on the first call.
    Slot& slotOf(const arch::Wall::FaceList& polygons);

private:
    std::vector<Slot> mSlots;
};

} // namespace core
