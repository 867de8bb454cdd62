#pragma once
// Plugs the trophy banner and its queued operation into the shell's hooks
// (shell::TrophyBannerHooks). A static registration does it at start-up in the
// application, which links this library whole; tests call it themselves.

namespace onboarding {

void registerTrophyHooks();

} // namespace onboarding
