/*
 * Creates the storey's background image, changes its placement and opacity through commands, and
 * reads and writes its stored form. Both constructors run through the one that takes a snapshot.
 * Commands and loading meet in the same setters without command, and the box is worked out from
 * the local extent and the transform.
 */
#include "Architecture/Annotations/Plan.h"

#include <memory>

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace arch {

Plan::Plan(Storey* storey, Id id, const PlanSnapshot& values)
    : Element(storey, id), typeName_(values.typeName), echelle_(values.echelle),
      imageRatio_(values.imageRatio) {
    setTransformWithoutCommand(values.transform);
    localAABB_.set(values.localAABB);
    setOpacityWithoutCommand(values.opacity);
    setType(eElementTypePlan);
    addToTypeMask(eElementTypePlan);
    if (storey != nullptr) storey->registerPlan(this);
}

// The starting values are those of a default PlanSnapshot; they take the place of the member
// initialisers in the class.
Plan::Plan(Storey* storey, Id id) : Plan(storey, id, PlanSnapshot()) {}

void Plan::setTransform(const math::Transform3<float>& transform) {
    Architecture* building = architecture();
    if (building == nullptr) return;
    // The current transform is read now, as the value an undo goes back to.
    building->pushCommand(std::make_unique<SetPropertyCommand<Plan, const math::Transform3<float>&>>(
        id(), &Plan::setTransformWithoutCommand, this->transform(), transform, building));
}

void Plan::setOpacity(float opacity) {
    Architecture* building = architecture();
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Plan, float>>(
        id(), &Plan::setOpacityWithoutCommand, this->opacity(), opacity, building));
}

void Plan::save(proto::arch::Plan* message) {
    Element::save(message->mutable_super());
    math::toProto(transform(), message->mutable_transform());
    message->set_type_name(typeName_);
    math::toProto(echelle_, message->mutable_echelle());
    message->set_imageratio(imageRatio_);
    message->set_opacity(opacity());
}

void Plan::load(const proto::arch::Plan& message) {
    typeName_ = message.type_name();
    Element::load(message.super());

    // A plan stored without any placement lies where it was made, unturned and at its
    // own size: the stored form's all-zero default would shrink its box to a point and
    // leave no inverse to pick it with.
    math::Transform3<float> placement;
    // The old 2D placement wins when a message carries both forms. It has no height of its own, so
    // the altitude comes from the element part; with neither form, the identity stays.
    if (message.has_deprecated_transform2())
        placement = math::transform3FromTransform2(message.deprecated_transform2(),
                                                   message.super().deprecated_altitude());
    else if (message.has_transform())
        placement = math::fromProto(message.transform());
    setTransformWithoutCommand(placement);

    if (message.has_deprecated_aabb2()) {
        const math::Vector2<float> low = math::fromProto(message.deprecated_aabb2().minimum());
        const math::Vector2<float> high = math::fromProto(message.deprecated_aabb2().maximum());
        // The old box has only x and y, so it becomes flat at z = 0: corners (-1, -2) and (1, 2)
        // turn into (-1, -2, 0) and (1, 2, 0).
        localAABB_.set(math::AABB3<float>{{low.x, low.y, 0.0f}, {high.x, high.y, 0.0f}});
    }
    echelle_ = math::fromProto(message.echelle());
    imageRatio_ = message.imageratio();
    setOpacityWithoutCommand(message.opacity());
    setType(eElementTypePlan);
    addToTypeMask(eElementTypePlan);
}

// A local extent from (-1, -1, 0) to (1, 1, 0), moved by (5, 0, 0) without turning or scaling,
// gives a box from (4, -1, 0) to (6, 1, 0).
math::AABB3<float> Plan::computeAABB() {
    return localAABB().transform(transform());
}

PlanSnapshot::PlanSnapshot(Plan& plan)
    : element(plan), transform(plan.transform()), localAABB(plan.localAABB()), typeName(plan.typeName()),
      echelle(plan.echelle()), imageRatio(plan.imageRatio()), opacity(plan.opacity()) {}

} // namespace arch
