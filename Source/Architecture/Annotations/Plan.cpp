#include "Architecture/Annotations/Plan.h"

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace arch {

Plan::Plan(Storey* storey, Id id, const PlanSnapshot& values)
    : Element(storey, id), transform_(values.transform), box_(values.box), typeName_(values.typeName),
      echelle_(values.echelle), imageRatio_(values.imageRatio), opacity_(values.opacity) {
    setType(eElementTypePlan);
    addToTypeMask(eElementTypePlan);
    if (storey != nullptr) storey->registerPlan(this);
}

Plan::Plan(Storey* storey, Id id) : Plan(storey, id, PlanSnapshot()) {}

void Plan::save(proto::arch::Plan* message) {
    Element::save(message->mutable_super());
    math::toProto(transform_, message->mutable_transform());
    message->set_type_name(typeName_);
    math::toProto(echelle_, message->mutable_echelle());
    message->set_imageratio(imageRatio_);
    message->set_opacity(opacity_);
}

PlanSnapshot::PlanSnapshot(const Plan& plan)
    : element(plan), transform(plan.transform()), box(plan.box()), typeName(plan.typeName()),
      echelle(plan.echelle()), imageRatio(plan.imageRatio()), opacity(plan.opacity()) {}

} // namespace arch
