#include "GUI/Onboarding/ShowProjects.h"

#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"

namespace onboarding {

void showProjects(toolkit::ViewController& page) {
    // Looked up before anything is dismissed: without the projects screen the user stays
    // on the onboarding.
    if (!toolkit::ScreenRegistry::contains(QString::fromLatin1(kProjectsScreenFile))) return;
    // The page may be gone by the time the presentation completes: the completion holds
    // nothing of it.
    shell::presentProjectsMenu(page, [] {
        toolkit::Defaults::standard().setFlag(QString::fromLatin1(shell::FirstLaunchData::kLaunchedBefore),
                                              true);
    });
}

} // namespace onboarding
