#pragma once
// One possible snap of a dragged point, collected for the plan editor's merge solver,
// which moves the dragged control points by the offset of the best candidate.
//
// Kind 0 (filled by nodes): `node` projected onto the segment that starts at
// `segmentStart`; kind 1 (filled by control points): `source` onto `target`. The
// pointers of the other kind stay null. A plain record: it owns nothing, and its
// pointers are valid only while the drag that collected it lasts. Main thread only.

#include <cstdint>

#include "Math/Vector2.h"

namespace arch {

class ControlPoint;
class Node;

struct MergeCandidate {
    static constexpr std::int32_t kNodeOntoSegment = 0;
    static constexpr std::int32_t kControlPointOntoControlPoint = 1;

    std::int32_t kind = kNodeOntoSegment;
    Node* node = nullptr;
    Node* segmentStart = nullptr;
    ControlPoint* source = nullptr;
    ControlPoint* target = nullptr;
    // What moving by it does: kind 0, see Node::addProjectionCandidate; kind 1, the
    // target's position minus the source's, in the plane.
    math::Vector2<float> offset;
};

} // namespace arch
