#pragma once
// The user's trophies: a fixed list of achievements defined by the shipped table
// "Database/trophies.csv", each with a progress count, an unlock threshold and reward
// points. The core and the user interface report events by trophy identifier; this
// raises the counts, unlocks trophies at their thresholds, adds their rewards to the
// user's point total, derives a rank (1 to 5) from the total, tells every registered
// callback of each unlock and rank change, and keeps the progress in "trophies.proto"
// under the backup folder.
//
// Counting is off until sync() is called for a signed-in user (an identifier of at
// least 1 and a token); until then every reported event is ignored. sync() also
// reconciles the progress and the points with the community service through the network
// client the object owns (TrophiesSync.cpp).
//
// One per process: the application creates it during its pre-initialisation and keeps
// it to the end; the constructor makes it getInstance(), the destructor clears it. Every
// walk over all trophies goes in ascending byte order of their identifiers. Main thread
// only; callbacks run synchronously inside the reporting call.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/TrophyRecord.h"
#include "Platform/NetworkManager.h"

namespace core {

class Trophies {
public:
    // (identifier, title, description, reward points), the texts in the current language.
    using UnlockCallback = std::function<void(const std::string& id, const std::string& title,
                                              const std::string& description, std::int32_t rewardPoints)>;
    // The new rank.
    using RankCallback = std::function<void(std::int32_t rank)>;

    static constexpr const char* kDefinitionsResource = "Database/trophies.csv";
    static constexpr const char* kProgressFileName = "trophies.proto";
    // The fields of a definitions row.
    static constexpr std::size_t kFieldCount = 38;
    // The trophies whose value is the percentage of the other trophies unlocked.
    static constexpr std::array<const char*, 3> kMetaTrophies = {"grand_aventurier", "pluie_de_medailles",
                                                                 "je_suis_une_legende"};
    static constexpr std::int32_t kRankMaxPoints = 500;
    static constexpr std::int32_t kHighestRankLevel = 4;
    // A progress file larger than this is refused as unreadable.
    static constexpr std::uintmax_t kMaxProgressFileBytes = 16u << 20;

    // With the platform's HTTP client on the facade's queue.
    Trophies();
    // With the given HTTP client (null: no synchronisation requests can be made).
    explicit Trophies(std::unique_ptr<platform::NetworkManager> network);
    ~Trophies();
    Trophies(const Trophies&) = delete;
    Trophies& operator=(const Trophies&) = delete;

    static Trophies* getInstance() { return sInstance; }

    // Reads the definitions in the language `language` (a code of kCatalogueLanguages;
    // another code selects "en") and the saved progress. False only when a progress file
    // exists but cannot be read (a pop-up says so); the progress then starts from zero.
    bool load(const std::string& language);
    // Writes the progress file; true without writing while the application has not
    // finished starting. A failed write tells the user and keeps the state in memory.
    bool save();

    // Adds `count` to the trophy's count (through setTrophyValue); nothing while counting
    // is off.
    void incrementTrophy(const std::string& id, std::int32_t count);
    void incrementTrophyIfEnabled(const std::string& id) { incrementTrophy(id, 1); }
    // Raises the trophy's count to `value` (never lowers it), unlocking it at its
    // threshold; then the meta trophies follow. Nothing while counting is off.
    void setTrophyValue(const std::string& id, std::int32_t value);
    // 0 for an undefined identifier.
    std::int32_t getTrophyCount(const std::string& id) const;
    // Adds to the total the rewards of unlocked trophies not yet paid (also a reward
    // raised in the table since they were paid); the rank callbacks hear of a new rank
    // once per run.
    void rewardPoints();

    // Every trophy, by display order.
    std::vector<const TrophyRecord*> getTrophies() const;
    // Null for an undefined identifier.
    const TrophyRecord* findTrophy(const std::string& id) const;
    std::int32_t getLanguageIndex() const { return mLanguageIndex; }
    const std::string& getLanguage() const { return mLanguage; }
    std::int32_t getPoints() const { return mPoints; }
    std::int32_t getRank() const { return getRank(mPoints); }
    std::int32_t getRankProgression() const { return getRankProgression(mPoints); }
    // 1 to 5: 500 points a rank.
    static std::int32_t getRank(std::int32_t points);
    // The points within the current rank; it keeps cycling past the highest rank.
    static std::int32_t getRankProgression(std::int32_t points);
    static std::int32_t getRankMaxPoints() { return kRankMaxPoints; }
    // The rewards of the unlocked trophies, summed.
    std::int32_t getUnlockedTrophiesPoints() const;

    // Appended; called in the order added, never removed.
    void addTrophyUnlockedCallback(UnlockCallback callback);
    void addRankUnlockedCallback(RankCallback callback);

    // Clears every trophy's progress and the total, then saves; whether or not counting
    // is on, with no callback.
    void resetTrophies();
    // Raises every trophy to its threshold (nothing while counting is off), then saves.
    void unlockAllTrophies();

    // Turns counting on for a signed-in user (`userId` at least 1, `token` not empty),
    // off otherwise, and then reconciles with the community service at `base`, an
    // address ending with "/" (TrophiesSync.cpp). No request goes to an address that is
    // not https (plain http only to this machine). While a synchronisation runs, another
    // call only turns counting on or off.
    void sync(const std::string& base, std::int32_t userId, const std::string& token);
    bool isEnabled() const { return mEnabled; }
    bool isSyncRunning() const { return mSyncRunning; }
    // https, or http to 127.0.0.1, localhost or [::1].
    static bool isAllowedServiceAddress(const std::string& base);

    // ---- The community service's requests (TrophiesSync.cpp) ----
    // Each calls `completion` on the main thread when the service answers as expected;
    // otherwise it logs at ERROR (no reply body) and calls `failed`, when given.
    using Completion = std::function<void()>;
    using ListCompletion = std::function<void(const std::vector<std::string>& ids)>;
    using TotalCompletion = std::function<void(std::int32_t points)>;
    // GET of the identifiers the service has as unlocked for the user (no header).
    void requestTrophiesList(const std::string& base, const std::string& token, std::int32_t userId,
                             ListCompletion completion, Completion failed = {});
    // POST of points to add to the user's total on the service.
    void requestCredit(const std::string& base, const std::string& token, std::int32_t points,
                       Completion completion, Completion failed = {});
    // POST telling the service that the trophy is unlocked.
    void requestUserTrophiesUnlock(const std::string& base, const std::string& token, const std::string& id,
                                   Completion completion, Completion failed = {});
    // GET of the user's point total on the service.
    void requestMe(const std::string& base, const std::string& token, TotalCompletion completion,
                   Completion failed = {});
    // The largest reply body the requests accept.
    static constexpr std::uint64_t kMaxReplyBytes = 4u << 20;

    // The full path of the progress file, set by load.
    const std::string& progressPath() const { return mProgressPath; }
    platform::NetworkManager* network() const { return mNetwork.get(); }
    // Whether the application has finished starting; save writes nothing before. The
    // application's own answer by default (no application: not started).
    void setStartedCheck(std::function<bool()> started) { mStarted = std::move(started); }

    // The lenient decimal of the definitions table: leading blanks, an optional sign,
    // then digits up to the first other character (limited to the int32 range); 0
    // without digits.
    static std::int32_t parseDecimal(const std::string& field);

private:
    static inline Trophies* sInstance = nullptr;

    void readDefinitions();
    bool readProgress();
    void updateMetaTrophies();
    static bool isMetaTrophy(const std::string& id);
    TrophyRecord* find(const std::string& id);
    // The steps of the synchronisation after the list (TrophiesSync.cpp).
    void applyServiceList(const std::string& base, const std::string& token,
                          const std::vector<std::string>& ids);
    void creditAccepted(const std::string& base, const std::string& token);
    void reconcileTotal(const std::string& base, const std::string& token, std::int32_t service);

    std::string mProgressPath;
    std::map<std::string, TrophyRecord> mTrophies;
    std::vector<UnlockCallback> mUnlockCallbacks;
    std::vector<RankCallback> mRankCallbacks;
    std::int32_t mPoints = 0;
    std::string mLanguage;
    std::int32_t mLanguageIndex = 0;
    bool mEnabled = false;
    std::unique_ptr<platform::NetworkManager> mNetwork;
    std::function<bool()> mStarted;
    bool mSyncRunning = false;
    // Replies that arrive after the object has gone find it expired and do nothing.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace core
