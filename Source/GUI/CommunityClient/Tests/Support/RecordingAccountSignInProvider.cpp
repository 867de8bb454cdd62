/*
 * Logs each call as text, then wraps the caller's completion in a closure that answer() runs at
 * once or queues. The closure reads the configured result only when it runs, so a test can still
 * change it between the call and answerPending().
 */
#include "GUI/CommunityClient/Tests/Support/RecordingAccountSignInProvider.h"

#include <utility>

namespace community::testing {

void RecordingAccountSignInProvider::performRequest(const AccountSignInRequest& request,
                                                    AuthorizationCompletion completion) {
    std::string call = "request:";
    for (size_t i = 0; i < request.requestedScopes.size(); ++i)
        call += std::string(i ? "," : "") +
                (request.requestedScopes[i] == AccountSignInScope::fullName ? "fullName" : "email");
    calls.push_back(call);
    answer([this, completion = std::move(completion)] {
        if (completion) completion(authorization);
    });
}

void RecordingAccountSignInProvider::credentialState(const std::string& userId, StateCompletion completion) {
    calls.push_back("state:" + userId);
    answer([this, completion = std::move(completion)] {
        if (completion) completion(state);
    });
}

void RecordingAccountSignInProvider::answer(std::function<void()> run) {
    if (answerAtOnce)
        run();
    else
        pending_.push_back(std::move(run));
}

size_t RecordingAccountSignInProvider::answerPending() {
    // The queue is taken over before the first answer runs, so a completion that makes a new
    // request queues it for the next round. With two answers held and one added meanwhile, the
    // result is 2.
    std::vector<std::function<void()>> now = std::move(pending_);
    pending_.clear();
    for (const auto& run : now) run();
    return now.size();
}

} // namespace community::testing
