// The building's totals: those of its current storey, followed through the current
// storey's property so that switching storeys updates them.

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"

namespace arch {

math::AABB3<float> Architecture::currentStoreyAABB() {
    Storey* storey = currentStorey();
    return storey != nullptr ? storey->aabb() : math::AABB3<float>();
}

float Architecture::indoorAreaSizeBinding() {
    Storey* storey = currentStorey();
    return storey != nullptr ? storey->indoorAreaSize() : 0.0f;
}

float Architecture::outdoorAreaSizeBinding() {
    Storey* storey = currentStorey();
    return storey != nullptr ? storey->outdoorAreaSize() : 0.0f;
}

float Architecture::wiresLengthBinding() {
    Storey* storey = currentStorey();
    return storey != nullptr ? storey->wiresLength() : 0.0f;
}

} // namespace arch
