/*
 * Moves a wire's two ends between its live properties, undo commands, stored messages and
 * snapshots. An edit enters at setPoints, goes through the building as a command and lands in
 * setPointsWithoutCommand, which also judges the length. Loading bypasses that judgement.
 */
#include "Architecture/Annotations/Wire.h"

#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace arch {

Wire::Wire(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeWire);
    addToTypeMask(eElementTypeWire);
    if (storey != nullptr) storey->registerWire(this);
}

void Wire::setPointsWithoutCommand(const Points& points) {
    const math::Vector3<float> along = points.second - points.first;
    setValidity(along.dot(along) < kMinimumLengthSquared ? eWireTooSmall : eValid);
    startPoint_.set(points.first);
    endPoint_.set(points.second);
}

// Without a building nothing changes. The old ends are copied before the push, because pushing
// runs the command at once.
void Wire::setPoints(const math::Vector3<float>& start, const math::Vector3<float>& end) {
    Architecture* building = architecture();
    if (building == nullptr || (start == startPoint() && end == endPoint())) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Wire, const Points&>>(
        id(), &Wire::setPointsWithoutCommand, Points(startPoint(), endPoint()), Points(start, end),
        building));
}

void Wire::save(proto::arch::Wire* message) {
    Element::save(message->mutable_super());
    math::toProto(startPoint(), message->mutable_start_point());
    math::toProto(endPoint(), message->mutable_end_point());
}

void Wire::load(const proto::arch::Wire& message) {
    Element::load(message.super());
    setStartPointWithoutCommand(math::fromProto(message.start_point()));
    setEndPointWithoutCommand(math::fromProto(message.end_point()));
    setValidity(eValid);
}

// A wire parallel to an axis gives a box with no thickness across it.
math::AABB3<float> Wire::computeAABB() {
    math::AABB3<float> box;
    box.extend(startPoint());
    box.extend(endPoint());
    return box;
}

WireSnapshot::WireSnapshot(Wire& wire)
    : element(wire), startPoint(wire.startPoint()), endPoint(wire.endPoint()) {}

} // namespace arch
