/*
 * Tags a new element with the plan type before its storey, if any, sees it.
 */
#include "Architecture/Plan.h"

#include "Architecture/Storey.h"

namespace arch {

Plan::Plan(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypePlan);
    addToTypeMask(eElementTypePlan);
    if (storey != nullptr) storey->registerPlan(this);
}

} // namespace arch
