#pragma once
// One trophy: what the definitions table says of it (identifier, reward, display order,
// threshold, a title and a description per content language) and the user's progress
// on it, locally and as the community service knows it. Plain data, owned by
// core::Trophies, which alone changes it. Main thread.

#include <cstdint>
#include <string>

#include "Core/Catalogue/DatabaseManagerLanguages.h"

namespace core {

struct TrophyRecord {
    // Also the key under which the community service knows the trophy.
    std::string id;
    // Points granted when the trophy unlocks.
    std::int32_t rewardPoints = 0;
    // Points of this trophy already added to the local total.
    std::int32_t rewardedPoints = 0;
    // Points of this trophy the community service has been credited with.
    std::int32_t serverRewardedPoints = 0;
    // Display order, ascending.
    std::int32_t order = 0;
    // The trophy unlocks when `count` reaches it.
    std::int32_t unlockValue = 0;
    // By content-language index (kCatalogueLanguages).
    CatalogueTexts titles;
    CatalogueTexts descriptions;
    // Progress; counting never lowers it.
    std::int32_t count = 0;
    bool unlocked = false;
    // The community service has the trophy as unlocked.
    bool serverUnlocked = false;
};

} // namespace core
