#pragma once
// A social network login kit for tests: it records every call in order ("token",
// "login:<permission>,<permission>", "profile", "logOut") and answers with what the test
// set. Answers to login and profile wait until answerPending() (so that a test sees what
// happens in between), or come at once when `answerAtOnce` is set. A login that ends
// done makes `tokenAfterLogin` the current token. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/SocialLoginSdk.h"

namespace community::testing {

class RecordingSocialLoginSdk final : public SocialLoginSdk {
public:
    std::optional<SocialAccessToken> currentAccessToken() override;
    void login(const std::vector<std::string>& permissions, LoginCompletion completion) override;
    void loadCurrentProfile(ProfileCompletion completion) override;
    void logOut() override;

    // Runs the answers held so far, in order; how many ran.
    size_t answerPending();

    std::vector<std::string> calls;
    std::optional<SocialAccessToken> token;
    SocialLoginOutcome loginAnswer{SocialLoginOutcome::Kind::done, {}};
    std::optional<SocialAccessToken> tokenAfterLogin;
    SocialProfileOutcome profileAnswer;
    bool answerAtOnce = false;

private:
    void answer(std::function<void()> run);
    std::vector<std::function<void()>> pending_;
};

} // namespace community::testing
