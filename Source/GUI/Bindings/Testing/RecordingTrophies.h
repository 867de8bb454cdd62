#pragma once
// The recording double of Trophies for screen tests: no core behind; the counting calls
// written into the shared CallLog ("incrementTrophy laventure_commence"; a sync without
// its token), the lists and points scripted through `answers`, and the registered
// callbacks called on demand: unlock() as the core tells an unlock, rankUp() a new rank.
// Open to subclassing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Trophies.h"

namespace bindings::testing {

class RecordingTrophies : public Trophies {
public:
    explicit RecordingTrophies(CallLog& log) : mLog(log) {}

    struct Answers {
        std::vector<Trophy2> trophies;
        std::int32_t points = 0;
        std::int32_t unlockedTrophiesPoints = 0;
    } answers;

    // Every unlock callback, in the order registered, with the trophy as the core tells
    // it (unlocked, count and unlock value 0).
    void unlock(const std::string& id, const std::string& title, const std::string& description,
                std::int32_t rewardPoints);
    // Every rank callback, with the rank.
    void rankUp(std::int32_t rank);

    // The token is a credential: the log reads "sync <base> <userId>".
    void sync(const std::string& base, std::int32_t userId, const std::string&) override {
        note("sync " + base + " " + std::to_string(userId));
    }
    void incrementTrophy(const std::string& id) override { note("incrementTrophy " + id); }
    void setTrophyValue(const std::string& id, std::int32_t value) override {
        note("setTrophyValue " + id + " " + std::to_string(value));
    }
    void addTrophyUnlockedCallback(std::function<void(const Trophy2&)> callback) override {
        mUnlockCallbacks.push_back(std::move(callback));
    }
    void addRankUnlockedCallback(std::function<void(std::int32_t)> callback) override {
        mRankCallbacks.push_back(std::move(callback));
    }
    std::vector<Trophy2> getTrophies() override { return answers.trophies; }
    std::int32_t getPoints() override { return answers.points; }
    std::int32_t getRank() override { return Trophies::getRank(answers.points); }
    std::int32_t getRankProgression() override { return Trophies::getRankProgression(answers.points); }
    std::int32_t getUnlockedTrophiesPoints() override { return answers.unlockedTrophiesPoints; }
    void resetTrophies() override { note("resetTrophies"); }
    void unlockAllTrophies() override { note("unlockAllTrophies"); }

protected:
    void note(const std::string& line) { mLog.add(line); }
    CallLog& mLog;

private:
    std::vector<std::function<void(const Trophy2&)>> mUnlockCallbacks;
    std::vector<std::function<void(std::int32_t)>> mRankCallbacks;
};

} // namespace bindings::testing
