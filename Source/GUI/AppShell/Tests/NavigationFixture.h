#pragma once
// What the navigation tests share: stand-ins for the screens the shell opens by name,
// each of the whole class name the shell requires (so in that subsystem's namespace), and
// one of another class; their registrations, switched per test to the right class, none
// or the other class; a count of the stand-ins alive, so a screen made and refused is seen
// to go; and a window whose root is a navigation stack around a "Home" screen, over a
// recording core.

#include <QString>
#include <functional>
#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class NavigationController;
class Window;
} // namespace toolkit

namespace shell::testing {

// A stand-in named for the presentation log; it notes its viewDidLoad and counts itself.
class NamedStandIn : public toolkit::ViewController {
    Q_OBJECT
public:
    explicit NamedStandIn(const QString& name);
    ~NamedStandIn() override;

    static inline int alive = 0;
    // Runs in every stand-in's viewDidLoad, with its name.
    static inline std::function<void(const QString&)> onLoad;

protected:
    void viewDidLoad() override;
};

} // namespace shell::testing

namespace community {
class SignViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    SignViewController() : NamedStandIn(QStringLiteral("Sign")) {}
};
} // namespace community

namespace account {
class EditViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    EditViewController() : NamedStandIn(QStringLiteral("Settings")) {}
};
} // namespace account

namespace editorpanels {
class MetreViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    MetreViewController() : NamedStandIn(QStringLiteral("Quantities")) {}
};
} // namespace editorpanels

namespace arexport {
class VMRA_AR_ViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    VMRA_AR_ViewController() : NamedStandIn(QStringLiteral("AR")) {}
};
} // namespace arexport

namespace editor {
class BuildViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    BuildViewController() : NamedStandIn(QStringLiteral("Editor")) {}
};
} // namespace editor

namespace stub {
// Another class under a registered name.
class Other : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    Other() : NamedStandIn(QStringLiteral("Other")) {}
};
// The sign-in screen's short name in the wrong namespace.
class SignViewController : public shell::testing::NamedStandIn {
    Q_OBJECT
public:
    SignViewController() : NamedStandIn(QStringLiteral("StubSign")) {}
};
} // namespace stub

namespace shell::testing {

// A recording core whose import opens the project set here (none: the import opens
// nothing, as the core does with a package it refuses).
class ImportingApplication : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::RecordingApplication;
    void importProject(const std::string& path, bool addImportedSuffix, bool open) override;

    std::shared_ptr<bindings::testing::FakeProject> opensOnImport;
};

// What the registered names make now.
enum class Registered { RightClass, Nothing, OtherClass };

struct Targets {
    static inline Registered mode = Registered::RightClass;
    static void registerOnce();
};

class NavigationTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown window whose root is a navigation stack holding "Home".
    void openHome(QSize size = QSize(375, 667));
    // Lets a presentation or push run to its end.
    void finish();
    // The window of the last openHome (or of window()).
    toolkit::Window& hostWindow();
    // Every window goes, with its screens; the banner and the open editor are forgotten.
    void clearWindows();
    std::vector<std::string> coreCalls() { return calls.take(); }

    bindings::testing::CallLog calls;
    ImportingApplication* app = nullptr;
    toolkit::NavigationController* navigation = nullptr;
    NamedStandIn* home = nullptr;
};

} // namespace shell::testing
