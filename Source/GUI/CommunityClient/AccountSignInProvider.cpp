#include "GUI/CommunityClient/AccountSignInProvider.h"

#include <utility>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "Platform/MainThreadQueue.h"

namespace community {

namespace account_sign_in_provider_detail {

// Runs `task` from the main queue of the installed services, or now without one.
void fromMainQueue(std::function<void()> task) {
    const InstalledClientServices* installed = installedClientServices();
    // Without a queue the task runs inside the caller's own call, so a completion can run before
    // performRequest or credentialState returns.
    if (installed && installed->services.mainQueue)
        installed->services.mainQueue->post(std::move(task));
    else
        task();
}

class UnavailableAccountSignInProvider final : public AccountSignInProvider {
public:
    bool isAvailable() const override { return false; }
    void performRequest(const AccountSignInRequest&, AuthorizationCompletion completion) override {
        // The completion moves into the task because a queued task can outlive this call; an empty
        // one is skipped, since calling it would throw.
        fromMainQueue([completion = std::move(completion)] {
            if (completion) completion(AccountSignInError{kAccountSignInUnavailable});
        });
    }
    void credentialState(const std::string&, StateCompletion completion) override {
        fromMainQueue([completion = std::move(completion)] {
            if (completion) completion(AccountSignInError{kCredentialStateUnavailable});
        });
    }
};

std::shared_ptr<AccountSignInProvider>& installedProvider() {
    static std::shared_ptr<AccountSignInProvider> provider;
    return provider;
}

} // namespace account_sign_in_provider_detail

using namespace account_sign_in_provider_detail;

AccountSignInRequest platformAccountRequest() {
    return AccountSignInRequest{{AccountSignInScope::fullName, AccountSignInScope::email}};
}

std::shared_ptr<AccountSignInProvider>
installAccountSignInProvider(std::shared_ptr<AccountSignInProvider> provider) {
    // The caller receives the former pointer, so that provider lives on at least until the result
    // is dropped.
    return std::exchange(installedProvider(), std::move(provider));
}

AccountSignInProvider& accountSignInProvider() {
    // The reference carries no ownership: fetch it anew for each use, as a later install can
    // destroy the object behind it.
    if (const std::shared_ptr<AccountSignInProvider>& provider = installedProvider()) return *provider;
    static UnavailableAccountSignInProvider unavailable;
    return unavailable;
}

void credentialState(const std::string& userId, AccountSignInProvider::StateCompletion completion) {
    accountSignInProvider().credentialState(userId, std::move(completion));
}

std::string credentialDescription(const AccountAuthorization& authorization) {
    if (const auto* credential = std::get_if<PlatformAccountCredential>(&authorization))
        return "PlatformAccountCredential(user: " + std::string(credential->userId.empty() ? "" : kLogMask) +
               ")";
    if (const auto* other = std::get_if<OtherAccountCredential>(&authorization)) return other->description;
    return std::get<AccountSignInError>(authorization).localizedDescription;
}

std::string withIdentifierMasked(std::string line, std::string_view identifier) {
    if (identifier.empty()) return line;
    // The search resumes behind the inserted mask, so an identifier that also occurs within the
    // mask cannot make the loop run forever.
    for (size_t at = line.find(identifier); at != std::string::npos;
         at = line.find(identifier, at + kLogMask.size()))
        line.replace(at, identifier.size(), kLogMask);
    return line;
}

} // namespace community
