/*
 * Passes the screens' trophy calls on to the core and turns its records and unlock notices into
 * Trophy2 values. Each call that reaches the core first goes through onMainThread and, when that
 * fails, does nothing or returns a neutral value: an empty list, 0 points or rank 1. Counts,
 * points and unlocks stay in the core, so nothing is cached here. Rank and progression are
 * computed from the core's points at each call.
 */
#include "GUI/Bindings/Trophies.h"

#include <algorithm>
#include <utility>

#include "Core/Application/Trophies.h"
#include "Core/Catalogue/DatabaseManagerLanguages.h"
#include "Platform/Assert.h"

namespace bindings {

// Only the address is kept, so the core object must outlive this wrapper.
Trophies::Trophies(core::Trophies& trophies) : mTrophies(&trophies) {}

// The expected thread is the one that constructed the wrapper, recorded by mThread's initialiser.
// Callers take false as the order to leave the core alone.
bool Trophies::onMainThread() const {
    VMR_ASSERT(std::this_thread::get_id() == mThread, false,
               "the trophies are used from the main thread only");
    return true;
}

void Trophies::sync(const std::string& base, std::int32_t userId, const std::string& token) {
    if (onMainThread()) mTrophies->sync(base, userId, token);
}

void Trophies::incrementTrophy(const std::string& id) {
    if (onMainThread()) mTrophies->incrementTrophyIfEnabled(id);
}

void Trophies::setTrophyValue(const std::string& id, std::int32_t value) {
    if (onMainThread()) mTrophies->setTrophyValue(id, value);
}

void Trophies::addTrophyUnlockedCallback(std::function<void(const Trophy2&)> callback) {
    // An empty std::function is refused here, because calling it at the first unlock would throw
    // std::bad_function_call.
    if (!onMainThread() || !callback) return;
    mTrophies->addTrophyUnlockedCallback(
        [callback = std::move(callback)](const std::string& id, const std::string& title,
                                         const std::string& description, std::int32_t rewardPoints) {
            // What an unlock tells: the count and the unlock value are not part of it.
            Trophy2 trophy;
            trophy.unlocked = true;
            trophy.rewardPoints = rewardPoints;
            trophy.id = id;
            trophy.title = title;
            trophy.description = description;
            callback(trophy);
        });
}

void Trophies::addRankUnlockedCallback(std::function<void(std::int32_t)> callback) {
    if (!onMainThread() || !callback) return;
    mTrophies->addRankUnlockedCallback(std::move(callback));
}

std::vector<Trophy2> Trophies::getTrophies() {
    std::vector<Trophy2> list;
    if (!onMainThread()) return list;
    // No language of the trophy texts: the English ones.
    std::int32_t language = mTrophies->getLanguageIndex();
    // The language indexes the titles and descriptions of each record below, so a value outside
    // the catalogue's range must be replaced before the loop.
    if (language < 0 || static_cast<std::size_t>(language) >= core::kCatalogueLanguageCount)
        language = core::catalogueLanguageIndex("en");
    const std::vector<const core::TrophyRecord*> records = mTrophies->getTrophies();
    list.reserve(records.size());
    // The records belong to the core. Their values are copied, so the returned list does not
    // depend on them afterwards.
    for (const core::TrophyRecord* record : records) {
        Trophy2& trophy = list.emplace_back();
        trophy.unlocked = record->unlocked;
        trophy.rewardPoints = record->rewardPoints;
        trophy.unlockValue = record->unlockValue;
        trophy.count = record->count;
        trophy.description = record->descriptions[static_cast<std::size_t>(language)];
        trophy.id = record->id;
        trophy.title = record->titles[static_cast<std::size_t>(language)];
    }
    return list;
}

std::int32_t Trophies::getPoints() {
    return onMainThread() ? mTrophies->getPoints() : 0;
}
std::int32_t Trophies::getRank() {
    // The static overload does the arithmetic. Rank 1 is the answer off the main thread because
    // ranks start there, not at 0.
    return onMainThread() ? getRank(mTrophies->getPoints()) : 1;
}
std::int32_t Trophies::getRankProgression() {
    return onMainThread() ? getRankProgression(mTrophies->getPoints()) : 0;
}
std::int32_t Trophies::getRankMaxPoints() {
    return kRankMaxPoints;
}
std::int32_t Trophies::getUnlockedTrophiesPoints() {
    return onMainThread() ? mTrophies->getUnlockedTrophiesPoints() : 0;
}
void Trophies::resetTrophies() {
    if (onMainThread()) mTrophies->resetTrophies();
}
void Trophies::unlockAllTrophies() {
    if (onMainThread()) mTrophies->unlockAllTrophies();
}

std::int32_t Trophies::getRank(std::int32_t points) {
    // 1234 / 500 is 2, so the rank is 3. From 2500 points the quotient exceeds 4 and the clamp
    // holds the rank at 5. -5 / 500 truncates to 0, which gives rank 1.
    return std::clamp(points / kRankMaxPoints, 0, 4) + 1;
}

std::int32_t Trophies::getRankProgression(std::int32_t points) {
    // Negative points are raised to 0 first, because % keeps the sign of its left operand: -5 %
    // 500 would be -5.
    return std::max(points, 0) % kRankMaxPoints;
}

} // namespace bindings
