/*
 * Writes the id in one field but reads it from either of two.
 */
#include "Architecture/Identifier.h"

#include "Architecture/architecture.pb.h"

namespace arch {

void Identifier::save(proto::arch::Identifier* message) const {
    id_.save(message->mutable_id());
}

void Identifier::load(const proto::arch::Identifier& message) {
    // With deprecated_id 7 and id 9 both present, the result is 7.
    if (message.has_deprecated_id())
        id_ = Id(message.deprecated_id());
    else
        id_ = Id(message.id());
}

} // namespace arch
