#include "GUI/Bindings/Testing/RecordingTrophies.h"

namespace bindings::testing {

void RecordingTrophies::unlock(const std::string& id, const std::string& title,
                               const std::string& description, std::int32_t rewardPoints) {
    Trophy2 trophy;
    trophy.unlocked = true;
    trophy.rewardPoints = rewardPoints;
    trophy.id = id;
    trophy.title = title;
    trophy.description = description;
    // Callbacks registered by a callback wait for the next unlock, as in the core.
    const std::size_t count = mUnlockCallbacks.size();
    for (std::size_t i = 0; i < count; ++i) mUnlockCallbacks[i](trophy);
}

void RecordingTrophies::rankUp(std::int32_t rank) {
    const std::size_t count = mRankCallbacks.size();
    for (std::size_t i = 0; i < count; ++i) mRankCallbacks[i](rank);
}

} // namespace bindings::testing
