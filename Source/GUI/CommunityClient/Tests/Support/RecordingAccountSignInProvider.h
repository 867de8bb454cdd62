#pragma once
// A platform account sign-in service for tests: it records every call in order
// ("request:fullName,email", "state:<user id>") and answers with what the test set.
// Answers wait until answerPending() (so that a test sees what happens in between), or
// come at once when `answerAtOnce` is set. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/AccountSignInProvider.h"

namespace community::testing {

class RecordingAccountSignInProvider final : public AccountSignInProvider {
public:
    void performRequest(const AccountSignInRequest& request, AuthorizationCompletion completion) override;
    void credentialState(const std::string& userId, StateCompletion completion) override;

    // Runs the answers held so far, in order; how many ran.
    size_t answerPending();

    std::vector<std::string> calls;
    AccountAuthorization authorization = AccountSignInError{"The operation couldn't be completed."};
    AccountCredentialStateResult state = AccountCredentialState::authorized;
    bool answerAtOnce = false;

private:
    void answer(std::function<void()> run);
    std::vector<std::function<void()>> pending_;
};

} // namespace community::testing
