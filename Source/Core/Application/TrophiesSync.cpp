// The reconciliation of the trophies and points with the community service: a chain of
// requests, each step running in the completion of the one before it, on the main thread.
//
//   1. sync: counting on or off; then the list of the user's unlocked trophies.
//   2. The listed trophies become unlocked here (no callback), those the service no
//      longer lists go back to zero; the rewards are paid, the progress saved, and the
//      points the service has not been credited with are sent (even 0).
//   3. Once credited: an unlock notice for every trophy unlocked here that the service
//      does not know (not waited for), a save, then the service's total.
//   4. The larger of the local total, the service's and the unlocked rewards wins; the
//      service is credited with what it lacks.
//
// A failure ends the chain and keeps what was changed and saved before it; nothing is
// retried. One chain at a time: a sync while one runs only turns counting on or off, so
// that two chains cannot credit the same points twice.
//
// The token is a bearer credential: it goes only to an https address (or plain http to
// this machine, for tests). Reply bodies may hold the user's account: the log lines give
// their length, never their content.
#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "Core/Application/Trophies.h"
#include "Core/Application/TrophiesReplies.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

using platform::NetworkStatusCode;
namespace replies = trophies_replies;

// Both are needed: the transfer has ended and the service gave the one code expected, 200 for the
// GET requests and 201 for the POST ones. A 200 to a POST therefore counts as a failure.
bool succeeded(NetworkStatusCode status, std::int32_t httpCode, std::int32_t expected) {
    return status == NetworkStatusCode::Finished && httpCode == expected;
}

platform::NetworkHeaders authorised(const std::string& token) {
    return {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}};
}

std::string bodyLength(const std::string& body) {
    return "(" + std::to_string(body.size()) + " bytes)";
}

std::string shortFailure(const std::string& url, const std::string& statusText, const std::string& httpText) {
    return "Failed: " + url + " " + statusText + " " + httpText + "\n";
}

std::string longFailure(const std::string& url, const std::string& requestBody, const std::string& statusText,
                        const std::string& httpText, const std::string& responseBody) {
    return "Failed: url: " + url + "\n requestBody: " + requestBody + "\n networkStatus: " + statusText +
           " replyStatus: " + httpText + "\n responseBody: " + bodyLength(responseBody) + "\n";
}

std::int32_t clampedPoints(std::int64_t points) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        points, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Calling an empty std::function throws std::bad_function_call, and the failure callback is empty
// whenever a caller leaves it out.
void call(const Trophies::Completion& completion) {
    if (completion) completion();
}

} // namespace

bool Trophies::isAllowedServiceAddress(const std::string& base) {
    std::string lower = base;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
    if (lower.rfind("http://", 0) != 0) return false;
    // The authority runs from the end of the scheme to the first "/", "?" or "#", so
    // "localhost:8080/x" after the scheme leaves "localhost:8080". When none is found, npos - 7 is
    // still longer than the string and substr takes the rest.
    const std::string authority = lower.substr(7, lower.find_first_of("/?#", 7) - 7);
    // Text before "@" is user information, not the host. In "localhost:80@other" the cut at the
    // first colon would give localhost while the request went to the host named other.
    if (authority.find('@') != std::string::npos) return false;
    std::string host;
    // An IPv6 host contains colons itself, so it is cut at its closing bracket: "[::1]:8080" gives
    // "[::1]". Without brackets the first colon starts the port.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void Trophies::sync(const std::string& base, std::int32_t userId, const std::string& token) {
    // Decided before the checks below, so counting is on for a signed-in user even when the
    // address is refused or there is no client. Turning it off does not stop a chain under way:
    // the later steps do not look at mEnabled.
    mEnabled = userId >= 1 && !token.empty();
    if (!mEnabled) return;
    if (!isAllowedServiceAddress(base)) {
        VMR_LOG_ERROR("Trophies::sync: the service address \"%s\" is refused: the token goes over https only",
                      base.c_str());
        return;
    }
    if (mSyncRunning) {
        VMR_LOG_INFO("Trophies::sync: a synchronisation is already running");
        return;
    }
    if (mNetwork == nullptr) {
        VMR_LOG_DEBUG("Trophies::sync: no network client");
        return;
    }
    // Set before the request: one that cannot be sent calls its failure callback before returning,
    // and setting the flag afterwards would leave it true and block every later synchronisation.
    mSyncRunning = true;
    // The callbacks hold copies of base and token, because the reply may come after sync() has
    // returned. Every way out of the chain, here and in the later steps, has to clear
    // mSyncRunning.
    requestTrophiesList(
        base, token, userId,
        [this, base, token](const std::vector<std::string>& ids) { applyServiceList(base, token, ids); },
        [this] { mSyncRunning = false; });
}

// Step 2.
void Trophies::applyServiceList(const std::string& base, const std::string& token,
                                const std::vector<std::string>& ids) {
    const std::set<std::string> listed(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        TrophyRecord* record = find(id);
        if (record == nullptr) {
            VMR_LOG_ERROR("Trophy \"%s\" doesn't exists", id.c_str());
            continue;
        }
        record->count = record->unlockValue;
        // On first sight the reward is taken as already credited by the service. With a reward of
        // 50 and nothing paid, rewardPoints() below adds 50 here and the credit due is 50 - 50 =
        // 0. A trophy already marked keeps its old serverRewardedPoints, so a reward since raised
        // from 50 to 60 leaves 10 to send.
        if (!record->serverUnlocked) {
            record->unlocked = true;
            record->serverUnlocked = true;
            record->serverRewardedPoints = record->rewardPoints;
        }
    }
    for (auto& [id, record] : mTrophies) {
        // Only a trophy the service is known to have had can be withdrawn. One unlocked here and
        // not yet announced has serverUnlocked false and is kept, so that creditAccepted() can
        // announce it. The point total is not reduced for a withdrawn trophy.
        if (!record.serverUnlocked || listed.count(id) != 0) continue;
        record.count = 0;
        record.rewardedPoints = 0;
        record.serverRewardedPoints = 0;
        record.unlocked = false;
        record.serverUnlocked = false;
    }
    // Payment has to come before the credit is worked out, since the credit is the gap between
    // rewardedPoints and serverRewardedPoints.
    rewardPoints();
    save();

    std::int64_t credit = 0;
    for (const auto& [id, record] : mTrophies) {
        const std::int64_t due =
            static_cast<std::int64_t>(record.rewardedPoints) - record.serverRewardedPoints;
        if (due <= 0) continue;
        VMR_LOG_INFO("Trophies::sync add %d points to server for trophy %s", static_cast<int>(due),
                     id.c_str());
        credit += due;
    }
    requestCredit(
        base, token, clampedPoints(credit), [this, base, token] { creditAccepted(base, token); },
        [this] { mSyncRunning = false; });
}

// Step 3.
void Trophies::creditAccepted(const std::string& base, const std::string& token) {
    for (auto& [id, record] : mTrophies) {
        // Reached only after the service accepted the credit, so everything paid here now counts
        // as credited. Marking it earlier would lose the points if the request failed; not marking
        // it would send them again next time.
        record.serverRewardedPoints = record.rewardedPoints;
        if (!record.unlocked || record.serverUnlocked) continue;
        // The identifier is copied into the callback, and the record is looked up again when the
        // answer comes. No failure callback is given, so a refused notice does not end the chain:
        // serverUnlocked stays false, and the next synchronisation that gets this far sends the
        // notice again.
        requestUserTrophiesUnlock(base, token, id, [this, id = id] {
            if (TrophyRecord* notified = find(id)) notified->serverUnlocked = true;
            save();
        });
    }
    // Written before the next request, so that the credited amounts are already recorded if the
    // chain ends at requestMe().
    save();
    requestMe(
        base, token, [this, base, token](std::int32_t total) { reconcileTotal(base, token, total); },
        [this] { mSyncRunning = false; });
}

// Step 4.
void Trophies::reconcileTotal(const std::string& base, const std::string& token, std::int32_t service) {
    if (mPoints < service) {
        VMR_LOG_INFO(
            "Trophies::sync: Server has %d points, local has %d points. Changing local points from %d to %d",
            service, mPoints, mPoints, service);
        mPoints = service;
    }
    // A floor under the total. With 300 points on the service, 250 here and 400 in unlocked
    // rewards, the total goes to 300, then to 400, and the service is sent the missing 100.
    const std::int32_t unlockedRewards = getUnlockedTrophiesPoints();
    if (mPoints < unlockedRewards) {
        VMR_LOG_INFO(
            "Trophies::sync: Points sum from unlocked trophies is %d, but local has %d points. Changing "
            "local points from %d to %d",
            unlockedRewards, mPoints, mPoints, unlockedRewards);
        mPoints = unlockedRewards;
    }
    if (mPoints == service) {
        mSyncRunning = false;
        return;
    }
    // Positive at this point: the total is no longer below the service's, and the equal case has
    // returned. The difference is taken in 64 bits because a negative service total could push it
    // past the int32 range.
    const std::int32_t missing = clampedPoints(static_cast<std::int64_t>(mPoints) - service);
    VMR_LOG_INFO(
        "Trophies::sync: Server has %d points, local has %d points. Changing server points from %d to %d "
        "by adding %d",
        service, mPoints, service, mPoints, missing);
    requestCredit(
        base, token, missing,
        [this] {
            save();
            mSyncRunning = false;
        },
        [this] { mSyncRunning = false; });
}

// ---- Requests ----

void Trophies::requestTrophiesList(const std::string& base, const std::string& /*token: the list is public*/,
                                   std::int32_t userId, ListCompletion completion, Completion failed) {
    const std::string url = base + "api/trophies/list/" + std::to_string(userId);
    // The completion is moved in but the failure callback is copied, because the code after the
    // lambda still needs it when the request cannot be sent. The weak pointer does not keep the
    // object alive; it only tells whether it still exists.
    auto reply = [alive = std::weak_ptr<bool>(mAlive), url, completion = std::move(completion),
                  failed](NetworkStatusCode status, const std::string& statusText, std::int32_t httpCode,
                          const std::string& httpText, const std::string& body) {
        // Has to come first: the callbacks of the chain hold a raw this, which dangles once the
        // object has gone.
        if (alive.expired()) return;
        if (!succeeded(status, httpCode, 200)) {
            VMR_LOG_ERROR("Trophies::sync trophies list error : %s",
                          shortFailure(url, statusText, httpText).c_str());
            return call(failed);
        }
        std::vector<std::string> ids;
        std::string error;
        // JSON that lists nothing is still a successful read: applyServiceList() then gets an
        // empty list and resets the trophies the service was known to have.
        if (replies::readTrophiesList(body, ids, error) != replies::ReplyStatus::kRead) {
            VMR_LOG_ERROR("json error %s\n%s", error.c_str(), bodyLength(body).c_str());
            return call(failed);
        }
        completion(ids);
    };
    if (mNetwork == nullptr || !mNetwork->get(url, {}, std::move(reply))) {
        VMR_LOG_ERROR("Trophies::sync trophies list error : %s", shortFailure(url, "not sent", "").c_str());
        call(failed);
    }
}

// The service adds the amount to its total, so the same points sent twice would count twice; the
// chain therefore marks them as credited as soon as the 201 arrives, and not before.
void Trophies::requestCredit(const std::string& base, const std::string& token, std::int32_t points,
                             Completion completion, Completion failed) {
    const std::string url = base + "api/user/points/credit";
    const std::string body = replies::creditBody(points);
    VMR_LOG_INFO("Trophies::requestCredits add points %d", points);
    auto reply = [alive = std::weak_ptr<bool>(mAlive), url, body, points, completion = std::move(completion),
                  failed](NetworkStatusCode status, const std::string& statusText, std::int32_t httpCode,
                          const std::string& httpText, const std::string& responseBody) {
        if (alive.expired()) return;
        if (!succeeded(status, httpCode, 201)) {
            VMR_LOG_ERROR("Trophies::requestCredits add points error : %s",
                          longFailure(url, body, statusText, httpText, responseBody).c_str());
            return call(failed);
        }
        VMR_LOG_INFO("Trophies::requestCredits points added %d", points);
        call(completion);
    };
    if (mNetwork == nullptr || !mNetwork->post(url, authorised(token), body, std::move(reply))) {
        VMR_LOG_ERROR("Trophies::requestCredits add points error : %s",
                      longFailure(url, body, "not sent", "", "").c_str());
        call(failed);
    }
}

// Several notices can be under way at once, so each reply carries its own copy of the identifier
// for its log line.
void Trophies::requestUserTrophiesUnlock(const std::string& base, const std::string& token,
                                         const std::string& id, Completion completion, Completion failed) {
    const std::string url = base + "api/user_trophies/unlock";
    const std::string body = replies::unlockBody(id);
    auto reply = [alive = std::weak_ptr<bool>(mAlive), url, body, id, completion = std::move(completion),
                  failed](NetworkStatusCode status, const std::string& statusText, std::int32_t httpCode,
                          const std::string& httpText, const std::string& responseBody) {
        if (alive.expired()) return;
        if (!succeeded(status, httpCode, 201)) {
            VMR_LOG_ERROR("Trophies::requestUserTrophiesUnlock trophy %s error : %s", id.c_str(),
                          longFailure(url, body, statusText, httpText, responseBody).c_str());
            return call(failed);
        }
        call(completion);
    };
    if (mNetwork == nullptr || !mNetwork->post(url, authorised(token), body, std::move(reply))) {
        VMR_LOG_ERROR("Trophies::requestUserTrophiesUnlock trophy %s error : %s", id.c_str(),
                      longFailure(url, body, "not sent", "", "").c_str());
        call(failed);
    }
}

void Trophies::requestMe(const std::string& base, const std::string& token, TotalCompletion completion,
                         Completion failed) {
    const std::string url = base + "api/me";
    auto reply = [alive = std::weak_ptr<bool>(mAlive), url, completion = std::move(completion),
                  failed](NetworkStatusCode status, const std::string& statusText, std::int32_t httpCode,
                          const std::string& httpText, const std::string& body) {
        if (alive.expired()) return;
        if (!succeeded(status, httpCode, 200)) {
            VMR_LOG_ERROR("Trophies::requestMe error : %s", shortFailure(url, statusText, httpText).c_str());
            return call(failed);
        }
        std::int32_t points = 0;
        std::string error;
        // Only a value read leaves through a return; the other outcomes break out to the common
        // failure call after the switch, without which the chain would never clear mSyncRunning.
        switch (replies::readMePoints(body, points, error)) {
        case replies::ReplyStatus::kRead:
            return completion(points);
        case replies::ReplyStatus::kInvalidJson:
            VMR_LOG_ERROR("json error %s\n%s", error.c_str(), bodyLength(body).c_str());
            break;
        case replies::ReplyStatus::kNoValue:
            VMR_LOG_ERROR("points doesn't exists");
            break;
        case replies::ReplyStatus::kEmpty:
            break; // a reply with nothing in it ends the chain silently
        }
        call(failed);
    };
    if (mNetwork == nullptr || !mNetwork->get(url, authorised(token), std::move(reply))) {
        VMR_LOG_ERROR("Trophies::requestMe error : %s", shortFailure(url, "not sent", "").c_str());
        call(failed);
    }
}

} // namespace core
