#pragma once
// The fixture of the editor's tests: the UI fixture (UiTestApp) with a core in the app
// shell's globals, the bridge's recording doubles by default (one CallLog for what the
// editor asked and what its delegates were told), and the core's clock linked to the
// fixture's, so that one advance(s) moves the Scheduler's timers and the core's camera
// transitions together.
//
// Tests that need other doubles or the real core override makeCore(). openEditor()
// presents the editor as the projects menu does, over a stand-in projects menu in a window
// of the size given. Where the render view has no GL surface (Qt's offscreen platform),
// each display request of the editor is answered by a display pass that draws the frame
// as the render view would, after the events posted.

#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace editor {
class BuildViewController;
}

namespace editor::testing {

// A screen standing in for another subsystem's, named for the presentation log.
class StandInScreen : public toolkit::ViewController {
    Q_OBJECT
public:
    explicit StandInScreen(const QString& name);
};

class EditorTestApp : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override;
    void TearDown() override;

    // The core the globals adopt; the recording doubles unless overridden.
    virtual shell::CoreObjects makeCore();

    // The recording application (null when makeCore made another kind).
    bindings::testing::RecordingApplication* recordingApp() const;
    bindings::testing::RecordingProjectManager* recordingProjectManager() const;

    // The device's pixels per point from now on.
    void setScale(double scale);
    // The editor's guided tutorial joined to its life cycle, as the application's start-up
    // joins it (until TearDown).
    void installGuidedTutorial();

    // The editor presented over a stand-in projects menu in a window of `size` points,
    // the presentation settled. Null when none could be made.
    BuildViewController* openEditor(QSize size = QSize(390, 844));
    toolkit::ViewController* projectsMenu() const { return projectsMenu_; }

    // The lines logged so far, and an empty log after.
    std::vector<std::string> calls() { return callLog.take(); }
    // The lines logged so far that begin with `prefix`.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;

    bindings::testing::CallLog callLog;

private:
    std::optional<bindings::testing::ClockLink> clockLink_;
    toolkit::ViewController* projectsMenu_ = nullptr;
};

} // namespace editor::testing
