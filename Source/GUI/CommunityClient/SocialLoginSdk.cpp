#include "GUI/CommunityClient/SocialLoginSdk.h"

#include "GUI/CommunityClient/ClientServices.h"
#include "Platform/MainThreadQueue.h"

namespace community {

namespace {

// Runs `task` from the main queue of the installed services, or now without one.
void fromMainQueue(std::function<void()> task) {
    // With a queue the completion is posted to it; without one it runs inside the call, so a
    // caller must be ready for an answer before login or loadCurrentProfile returns.
    const InstalledClientServices* installed = installedClientServices();
    if (installed && installed->services.mainQueue)
        installed->services.mainQueue->post(std::move(task));
    else
        task();
}

class UnavailableSocialLoginSdk final : public SocialLoginSdk {
public:
    bool isAvailable() const override { return false; }
    std::optional<SocialAccessToken> currentAccessToken() override { return std::nullopt; }
    void login(const std::vector<std::string>&, LoginCompletion completion) override {
        fromMainQueue([completion = std::move(completion)] {
            if (completion)
                completion(SocialLoginOutcome{SocialLoginOutcome::Kind::failed, kSocialLoginUnavailable});
        });
    }
    void loadCurrentProfile(ProfileCompletion completion) override {
        fromMainQueue([completion = std::move(completion)] {
            if (completion) completion(SocialProfileOutcome{std::nullopt, kSocialLoginUnavailable});
        });
    }
    void logOut() override {}
};

} // namespace

SocialLoginSdk& socialLoginSdk() {
    const InstalledClientServices* installed = installedClientServices();
    if (installed && installed->services.socialLoginSdk) return *installed->services.socialLoginSdk;
    static UnavailableSocialLoginSdk unavailable;
    return unavailable;
}

} // namespace community
