/*
 * Gives the shell two factories, a banner maker and a maker of shared operations bound to a screen
 * and a trophy.
 */
#include "GUI/Onboarding/TrophyHooks.h"

#include <memory>

#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Onboarding/AsyncOperation.h"
#include "GUI/Onboarding/TrophyBanner.h"

namespace onboarding {

void registerTrophyHooks() {
    shell::TrophyBannerHooks::setBannerFactory([]() -> shell::TrophyBannerView* { return new TrophyBanner; });
    shell::TrophyBannerHooks::setOperationFactory(
        [](toolkit::ViewController& screen,
           const bindings::Trophy2& trophy) -> std::shared_ptr<shell::TrophyOperation> {
            return std::make_shared<AsyncOperation>(screen, trophy);
        });
}

namespace {

// The constructor runs during static initialisation, before main() in a normally linked program.
const struct TrophyHooksRegistration {
    TrophyHooksRegistration() { registerTrophyHooks(); }
} kTrophyHooksRegistration;

} // namespace

} // namespace onboarding
