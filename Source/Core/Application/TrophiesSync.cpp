// The reconciliation of the trophies and points with the community service.
#include "Core/Application/Trophies.h"

namespace core {

void Trophies::sync(const std::string& /*base*/, std::int32_t userId, const std::string& token) {
    mEnabled = userId >= 1 && !token.empty();
}

} // namespace core
