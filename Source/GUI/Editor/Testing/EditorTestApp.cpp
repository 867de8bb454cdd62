/*
 * Sets up an editor test around the process-wide globals and takes it down again. SetUp clears
 * what an earlier test left, adopts the core from makeCore and links its clock; openEditor then
 * needs that core in place to create the screen and present it. The call log is filled by the
 * recording doubles as the test runs and read back through the query methods.
 */
#include "GUI/Editor/Testing/EditorTestApp.h"

#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/BuildViewTutorialHooks.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace editor::testing {

StandInScreen::StandInScreen(const QString& name) {
    setObjectName(name);
}

void EditorTestApp::SetUp() {
    UiTestApp::SetUp();
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    globals.reset();
    EditorTutorialHooks::install(nullptr);
    // The call is virtual, so a derived fixture's core is built here, before the derived SetUp
    // goes on. It may come back empty, hence the null check on the app below.
    globals.adoptCore(makeCore());
    if (HasFatalFailure() || IsSkipped()) return;
    if (globals.app()) globals.projectManager = &globals.app()->getProjectManager();
    clockLink_.emplace(environment().clock(), globals.app());
}

void EditorTestApp::TearDown() {
    // The screens go before the core they point at, and the clock link with the core.
    UiTestApp::TearDown();
    // The link was given the core's app pointer, so it is destroyed before the globals are reset.
    clockLink_.reset();
    EditorTutorialHooks::install(nullptr);
    shell::AppGlobals::shared().reset();
}

shell::CoreObjects EditorTestApp::makeCore() {
    shell::CoreObjects core;
    core.platformSpecifications = std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
    core.app = std::make_unique<bindings::testing::RecordingApplication>(callLog);
    core.objectPreviewScene = std::make_unique<bindings::testing::RecordingObjectPreviewScene>(callLog);
    return core;
}

bindings::testing::RecordingApplication* EditorTestApp::recordingApp() const {
    return dynamic_cast<bindings::testing::RecordingApplication*>(shell::AppGlobals::shared().app());
}

bindings::testing::RecordingProjectManager* EditorTestApp::recordingProjectManager() const {
    return dynamic_cast<bindings::testing::RecordingProjectManager*>(
        shell::AppGlobals::shared().projectManager);
}

// Changes the scale alone: the other values of the shared profile are read and written back as
// they were.
void EditorTestApp::setScale(double scale) {
    toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
    values.scale = scale;
    toolkit::DeviceProfile::current().set(values);
}

void EditorTestApp::installGuidedTutorial() {
    BuildViewTutorialHooks::install();
}

BuildViewController* EditorTestApp::openEditor(QSize size) {
    projectsMenu_ = new StandInScreen(QStringLiteral("Projects"));
    window(size, projectsMenu_);
    settle();
    auto* editor = toolkit::ScreenRegistry::instantiateAs<BuildViewController>(
        QString::fromLatin1(BuildViewController::kScreenName));
    if (!editor) return nullptr;
    // Queued, so the drawing runs from the event loop after the requesting code has returned, not
    // inside it. The surface and drawing state are therefore judged when the pass runs. With the
    // editor as context, passes still waiting are dropped if it is destroyed.
    QObject::connect(
        editor, &BuildViewController::displayRequested, editor,
        [editor] {
            if (editor->glkView()->hasSurface() || !editor->isDrawingFrames()) return;
            editor->drawInRect(QRectF(editor->glkView()->rect()));
        },
        Qt::QueuedConnection);
    presentEditor(*projectsMenu_, editor);
    // The cross-dissolve runs its time.
    advance(toolkit::Presenter::kTransitionDuration);
    return editor;
}

// A match must start at the line's first character: "undo" finds "undo 1" but not "can undo". An
// empty prefix finds every line.
std::vector<std::string> EditorTestApp::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : callLog.lines())
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

} // namespace editor::testing
