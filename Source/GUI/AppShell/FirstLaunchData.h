#pragma once
// The launch bookkeeping in the user defaults: the run count, and on the very first run of
// an installation the first-launch flags and every tutorial hint armed. The launch screen
// records each run once; the developer menu runs the first-launch set-up again.
// Stateless; works on the defaults it is given; main thread.

#include "GUI/Toolkit/Defaults.h"

namespace shell {

class FirstLaunchData {
public:
    // Present from the first run on (the string "firstRun").
    static constexpr const char* kFirstRun = "firstRun";
    static constexpr const char* kRunNumber = "runNumber";
    static constexpr const char* kFirstLaunch = "firstLaunch";
    static constexpr const char* kFirstStep = "firstStep";
    // The onboarding has handed over to the projects menu once.
    static constexpr const char* kLaunchedBefore = "launchedBefore";
    static constexpr const char* kHasBeenLaunchedBefore = "hasBeenLaunchedBefore";
    static constexpr const char* kAppVersion = "appVersion";
    // Two of the projects menu's hint flags, which the sign-in screen and the developer
    // menu set on their own.
    static constexpr const char* kProjectsMenuTutorialProject = "projects_menu_tutorial_project";
    static constexpr const char* kProjectsMenuToProfile = "projects_menu_to_profile";

    // Counts the run: the first one runs prepareFirstLaunch and stores run 1, every later
    // one adds 1.
    static void recordLaunchRun(toolkit::Defaults defaults);
    // The first-launch flags, every projects-menu hint but the tutorial project's, and
    // every editor tutorial step.
    static void prepareFirstLaunch(toolkit::Defaults defaults);
};

} // namespace shell
