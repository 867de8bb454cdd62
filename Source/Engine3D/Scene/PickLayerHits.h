#pragma once
// The hits of one scanned render layer, in the order the layer's queue holds them. The
// overlay layer's record is marked: its geometry is drawn over everything scanned before
// it, so it wins the grid cells whatever its depth. A plain value; main thread.

#include <vector>

#include "Engine3D/Scene/PickHit.h"

namespace engine3D {

struct PickLayerHits {
    bool overlay = false;
    std::vector<PickHit> hits;
};

} // namespace engine3D
