#pragma once
// The second half of picking: the hits of the scanned layers grouped by owner (the object
// the caller picks, such as an entity) and each owner weighed by how much of it is visible
// around the touch point, how large it looks there and how close it comes to the touch
// point. Small, mostly unhidden owners close to the finger come first.
//
// Free functions over values; the owner function is called synchronously. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "Engine3D/Scene/PickConstants.h"
#include "Engine3D/Scene/PickLayerHits.h"
#include "Engine3D/Scene/WeightedPickResult.h"

namespace engine3D {

// Maps a renderable to the object results are grouped by; null is an owner like any other.
using PickOwnerFunction = std::function<void*(Renderable*)>;

// Groups the hits of `records` (in scan order, the overlay record last) by owner, measures
// every owner seen in some cell, and appends to `results` those with a visible cell within
// the tolerance of the touch point that are not almost wholly hidden. The hits are moved
// out of `records`. Does not sort. An empty owner function groups everything under null;
// the null owner's cells are those its renderables show in, never the empty ones.
void weighPickHits(std::vector<PickLayerHits>& records, const PickConstants& constants,
                   const PickOwnerFunction& ownerOf,
                   std::vector<std::unique_ptr<WeightedPickResult>>& results);

// True when `a` comes before `b`: the greater weight first when the weights differ by more
// than 0.001, else the smaller distance to the touch point. Not transitive.
bool comesBefore(const WeightedPickResult& a, const WeightedPickResult& b);

// Orders the whole vector with comesBefore. An insertion sort: whatever a non-transitive
// comparison answers, it only compares and swaps neighbours inside the vector.
void sortPickResults(std::vector<std::unique_ptr<WeightedPickResult>>& results);

} // namespace engine3D
