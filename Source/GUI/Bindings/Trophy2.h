#pragma once
// One trophy as the screens show it: a plain value, copied out of the core's trophies by
// Trophies::getTrophies and handed to the unlock callbacks. Changing it changes nothing in
// the core.

#include <cstdint>
#include <string>

namespace bindings {

struct Trophy2 {
    bool unlocked = false;
    // Points the trophy gives when it unlocks.
    std::int32_t rewardPoints = 0;
    // The count at which it unlocks.
    std::int32_t unlockValue = 0;
    // The user's count so far.
    std::int32_t count = 0;
    // Title and description in the current language.
    std::string description;
    std::string id;
    std::string title;

    friend bool operator==(const Trophy2&, const Trophy2&) = default;
};

} // namespace bindings
