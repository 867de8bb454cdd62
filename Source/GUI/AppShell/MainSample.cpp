// The screenshot harness's sample of the main window: the launch screen over the real
// core, as it shows before the tracking answer (the artwork).
#include "GUI/AppShell/AppDelegate.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace shell {

namespace {

const toolkit::ScreenRegistry::SampleRegistration kMainSample(
    QStringLiteral("Main"),
    [](toolkit::Window& window) {
        // The core is made once per process; the later profiles' screens find it made.
        static RealCoreFactory factory;
        setUpMainWindow(window, factory);
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace shell
