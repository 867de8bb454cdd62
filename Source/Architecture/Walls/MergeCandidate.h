#pragma once
// One possible snap of a dragged point, collected for the plan editor's merge solver,
// which moves the dragged control points by the offset of the best candidate.
//
// kNodeOntoSegment (filled by nodes): `node` projected onto the segment that starts at
// `segmentStart`; kControlPointOntoControlPoint (filled by control points): `source`
// onto `target`. The pointers of the other kind stay null. A plain record: it owns nothing, and its
// pointers are valid only while the drag that collected it lasts. Main thread only.

#include <cstdint>

#include "Math/Vector2.h"

namespace arch {

class ControlPoint;
class Node;

struct MergeCandidate {
    // What moves onto what.
    enum Kind : std::int32_t {
        kNodeOntoSegment = 0,
        kControlPointOntoControlPoint = 1,
    };

    Kind kind = kNodeOntoSegment;
    Node* node = nullptr;
    Node* segmentStart = nullptr;
    ControlPoint* source = nullptr;
    ControlPoint* target = nullptr;
    // What moving by it does: for kNodeOntoSegment see Node::addProjectionCandidate; for
    // kControlPointOntoControlPoint the target's position minus the source's, in the
    // plane.
    math::Vector2<float> offset;
};

} // namespace arch
