/*
 * Logs each call as text; login and profile answers pass through answer(), which runs them at once
 * or queues them, while the token and log-out calls take effect immediately. Queued closures read
 * the configured outcome when they run, not when the call was made.
 */
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"

namespace community::testing {

std::optional<SocialAccessToken> RecordingSocialLoginSdk::currentAccessToken() {
    calls.push_back("token");
    return token;
}

void RecordingSocialLoginSdk::login(const std::vector<std::string>& permissions, LoginCompletion completion) {
    std::string call = "login:";
    for (size_t i = 0; i < permissions.size(); ++i) call += (i ? "," : "") + permissions[i];
    calls.push_back(call);
    answer([this, completion = std::move(completion)] {
        // The token changes before the completion runs, so a completion that asks for the current
        // token gets the new one. Without a tokenAfterLogin, a done login leaves the token as it
        // was.
        if (loginAnswer.kind == SocialLoginOutcome::Kind::done && tokenAfterLogin) token = tokenAfterLogin;
        if (completion) completion(loginAnswer);
    });
}

void RecordingSocialLoginSdk::loadCurrentProfile(ProfileCompletion completion) {
    calls.push_back("profile");
    answer([this, completion = std::move(completion)] {
        if (completion) completion(profileAnswer);
    });
}

void RecordingSocialLoginSdk::logOut() {
    calls.push_back("logOut");
    token.reset();
}

void RecordingSocialLoginSdk::answer(std::function<void()> run) {
    if (answerAtOnce)
        run();
    else
        pending_.push_back(std::move(run));
}

size_t RecordingSocialLoginSdk::answerPending() {
    std::vector<std::function<void()>> now = std::move(pending_);
    pending_.clear();
    for (const auto& run : now) run();
    return now.size();
}

} // namespace community::testing
