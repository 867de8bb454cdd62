#include "Architecture/Annotations/Wire.h"

#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace arch {

Wire::Wire(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeWire);
    addToTypeMask(eElementTypeWire);
    if (storey != nullptr) storey->registerWire(this);
}

void Wire::save(proto::arch::Wire* message) {
    Element::save(message->mutable_super());
    math::toProto(startPoint(), message->mutable_start_point());
    math::toProto(endPoint(), message->mutable_end_point());
}

WireSnapshot::WireSnapshot(Wire& wire)
    : element(wire), startPoint(wire.startPoint()), endPoint(wire.endPoint()) {}

} // namespace arch
