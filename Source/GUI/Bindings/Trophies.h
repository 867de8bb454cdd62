#pragma once
// The user's trophies, points and rank for the screens, over the core's trophies.
// Application owns the one wrapper and hands it out by reference. Counting stays off until
// sync() for a signed-in user. The callbacks are only ever added: each runs synchronously
// inside the core operation that unlocks (incrementTrophy, unlockAllTrophies, a
// synchronisation's reply), as often as it was registered. The token given to sync is a
// credential: nothing here logs it. Main thread (asserted).

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Bindings/Trophy2.h"

namespace core {
class Trophies;
}

namespace bindings {

class Trophies {
public:
    // The points of one rank.
    static constexpr std::int32_t kRankMaxPoints = 500;

    explicit Trophies(core::Trophies& trophies);
    virtual ~Trophies() = default;
    Trophies(const Trophies&) = delete;
    Trophies& operator=(const Trophies&) = delete;

    // Counting on for a signed-in user (userId at least 1 and a token), off otherwise,
    // then the reconciliation with the community service at `base` (an address ending
    // with "/").
    virtual void sync(const std::string& base, std::int32_t userId, const std::string& token);
    // One more for the trophy, when counting is on.
    virtual void incrementTrophy(const std::string& id);
    // Raises the trophy's count to `value` (never lowers it).
    virtual void setTrophyValue(const std::string& id, std::int32_t value);
    // Called with a Trophy2 {id, rewardPoints, title, description, unlocked; count and
    // unlockValue 0} for each trophy that unlocks.
    virtual void addTrophyUnlockedCallback(std::function<void(const Trophy2&)> callback);
    // Called with the new rank.
    virtual void addRankUnlockedCallback(std::function<void(std::int32_t)> callback);
    // Every trophy in display order, a new vector each call; titles and descriptions in
    // the current language (English when the core has none).
    virtual std::vector<Trophy2> getTrophies();
    virtual std::int32_t getPoints();
    virtual std::int32_t getRank();
    virtual std::int32_t getRankProgression();
    virtual std::int32_t getRankMaxPoints();
    // The rewards of the unlocked trophies, summed.
    virtual std::int32_t getUnlockedTrophiesPoints();
    // Every count, unlock and the points back to zero, then saved; no callback runs.
    virtual void resetTrophies();
    // Every trophy raised to its unlock value (the callbacks run), then saved.
    virtual void unlockAllTrophies();

    // 1 to 5: min(max(points ÷ 500, 0), 4) + 1, the division truncating toward zero.
    static std::int32_t getRank(std::int32_t points);
    // max(points, 0) mod 500.
    static std::int32_t getRankProgression(std::int32_t points);

protected:
    // For test doubles: no core behind; every operation is theirs to answer.
    Trophies() = default;
    bool onMainThread() const;

private:
    friend struct CoreAccess;
    core::Trophies* mTrophies = nullptr;
    std::thread::id mThread = std::this_thread::get_id();
};

} // namespace bindings
