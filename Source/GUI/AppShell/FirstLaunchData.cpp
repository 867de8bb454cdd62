/*
 * Counts the app's runs in the defaults and arms the first-launch flags and hints when the
 * first-run key is absent; the key's value is not looked at. The key is written after the flags,
 * so a run cut short between the two counts as a first run again.
 */
#include "GUI/AppShell/FirstLaunchData.h"

#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "Platform/Logger.h"

namespace shell {

void FirstLaunchData::recordLaunchRun(toolkit::Defaults defaults) {
    if (defaults.contains(kFirstRun)) {
        const qint64 run = defaults.integer(kRunNumber) + 1;
        defaults.setInteger(kRunNumber, run);
        VMR_LOG_INFO("Number of run : %lld", static_cast<long long>(run));
    } else {
        prepareFirstLaunch(defaults);
        defaults.setString(kFirstRun, QString::fromLatin1(kFirstRun));
        defaults.setInteger(kRunNumber, 1);
    }
    VMR_LOG_INFO("FirstLaunchData.firstLaunch: %s", defaults.flag(kFirstLaunch) ? "true" : "false");
}

void FirstLaunchData::prepareFirstLaunch(toolkit::Defaults defaults) {
    defaults.setFlag(kHasBeenLaunchedBefore, false);
    defaults.setFlag(kFirstLaunch, true);
    defaults.setFlag(kFirstStep, true);
    tutorial::TutorialFlags flags(defaults);
    // The tutorial project's hint waits until the sign-in screen turns it on.
    flags.setAllProjectsMenuTutorialFlags(true);
    // Must follow the call that arms all the projects menu's hints, which would turn this one on
    // again.
    flags.setArmed(kProjectsMenuTutorialProject, false);
    flags.setAllTutorialStepsShown(true);
}

} // namespace shell
