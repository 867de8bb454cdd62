#pragma once
// Which face of an object's model box points a given way: the faces are numbered 0 -x,
// 1 +x, 2 -y, 3 +y, 4 -z, 5 +z, in model space. Used to find the sides of an object that
// its surface attachments fasten (those do not resize). Kept apart from Object.h, which
// most of the code includes.

#include <vector>

#include "Math/Vector3.h"

namespace arch {

// Among the candidate faces, the one whose outward normal makes the smallest angle with
// `direction` (the first on a tie; candidates outside 0 to 5 are passed over); 6 when
// there is no candidate.
int closestBoxFace(const math::Vector3<float>& direction, const std::vector<int>& faces);

} // namespace arch
