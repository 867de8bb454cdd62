#pragma once
// The end of the onboarding, run by the page the user leaves it from (skip or start): the
// projects screen comes in full screen with a cross-dissolve, and once it is on screen
// "launchedBefore" is set, so that later launches go straight to it. The screens presented
// over the window's root (the launch screen) are dismissed first, the onboarding among
// them, so it does not stay alive under the projects screen. With no projects screen
// registered, nothing is presented and nothing is written. Main thread.

namespace toolkit {
class ViewController;
}

namespace onboarding {

inline constexpr const char* kProjectsScreenFile = "ProjectsViewController";

void showProjects(toolkit::ViewController& page);

} // namespace onboarding
