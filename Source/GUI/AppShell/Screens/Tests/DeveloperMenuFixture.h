#pragma once
// What the developer menu's tests share: stand-ins for the screens and alerts the menu
// opens by name, each of the class the menu requires (so in that subsystem's namespace),
// registered to make the right class or another one; a recording core in the globals
// whose upload may fail to start; developer mode on; and the menu opened over a "Home"
// screen, with the means to click its rows as a user does.

#include <QString>

#include "GUI/AppShell/Screens/Developer/DeveloperViewController.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class NavigationController;
}

namespace shell {
class DeveloperCell;
}

namespace shell::testing {

class StandIn : public toolkit::ViewController {
    Q_OBJECT
public:
    explicit StandIn(const QString& name) { setObjectName(name); }
};

} // namespace shell::testing

namespace projects {
class LibraryViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    LibraryViewController() : StandIn(QStringLiteral("Library")) {}
};
class iCloudConflictAlertController : public shell::testing::StandIn {
    Q_OBJECT
public:
    iCloudConflictAlertController() : StandIn(QStringLiteral("ConflictAlert")) {}
};
class iCloudDeleteAlertController : public shell::testing::StandIn {
    Q_OBJECT
public:
    iCloudDeleteAlertController() : StandIn(QStringLiteral("DeleteAlert")) {}
};
} // namespace projects

namespace onboarding {
class TrophiesViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    TrophiesViewController() : StandIn(QStringLiteral("Trophies")) {}
};
} // namespace onboarding

namespace arexport {
class VrDescriptionViewController : public shell::testing::StandIn {
    Q_OBJECT
public:
    VrDescriptionViewController() : StandIn(QStringLiteral("VrDescription")) {}
};
} // namespace arexport

namespace shell::testing {

// A recording core whose upload, when told to, cannot start: it answers at once, as the
// bridge does without a project or when the export fails.
class UploadingApplication : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::RecordingApplication;
    void uploadCurrentProjectToSketchfab() override;
    bool failsToStart = false;
};

// The registered screens make another class while this is set.
inline bool registeredMakeOtherClass = false;

class DeveloperMenuTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override;
    void TearDown() override;

    // The menu presented over "Home" (through presentDeveloperMenu), its sheet shown.
    DeveloperViewController& openMenu();
    // Lets a presentation or push run to its end.
    void finish();
    // The row at `path` brought on screen, then clicked through the window.
    void click(const toolkit::IndexPath& path);
    // The row at `path` brought on screen.
    DeveloperCell* cellAt(const toolkit::IndexPath& path);
    // Where the menu's stack sits.
    toolkit::NavigationController* menuStack() const;

    bindings::testing::CallLog calls;
    UploadingApplication* app = nullptr;
    toolkit::ViewController* home = nullptr;
    DeveloperViewController* menu = nullptr;

private:
    QByteArray savedDeveloperMode_;
    bool hadDeveloperMode_ = false;
};

} // namespace shell::testing
