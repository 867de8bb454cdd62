/*
 * Carries the 32-bit value to and from its message unchanged, kNone included.
 */
#include "Architecture/Id.h"

#include "Architecture/architecture.pb.h"

namespace arch {

Id::Id(const proto::arch::Id& message) : value_(message.value()) {}

void Id::save(proto::arch::Id* message) const {
    message->set_value(value_);
}

} // namespace arch
