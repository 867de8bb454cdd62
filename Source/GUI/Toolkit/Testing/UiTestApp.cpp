/*
 * Gives each user-interface test its own environment and alert recorder, and drops both at the
 * end, after the windows. The other methods pass on to the environment or to the shared
 * presentation log.
 */
#include "GUI/Toolkit/Testing/UiTestApp.h"

#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit::testing {

void UiTestApp::SetUp() {
    environment_ = std::make_unique<UiEnvironment>();
    alerts_ = std::make_unique<AlertRecorder>();
}

void UiTestApp::TearDown() {
    // A window the test has already deleted has left its pointer null, and deleting null does
    // nothing.
    for (const QPointer<Window>& window : windows_) delete window.data();
    windows_.clear();
    alerts_.reset();
    environment_.reset();
}

void UiTestApp::advance(double seconds) {
    environment_->advance(seconds);
}

void UiTestApp::settle() {
    environment_->settle();
}

Window& UiTestApp::window(QSize size, ViewController* root) {
    auto* window = new Window();
    windows_.push_back(window);
    window->resize(size);
    if (root) window->setRootViewController(root);
    window->show();
    window->makeKey();
    window->activateWindow();
    // Runs the events that showing and activating posted, so the caller gets a settled window.
    settle();
    return *window;
}

QStringList UiTestApp::log(const QString& prefix) const {
    return prefix.isEmpty() ? PresentationLog::shared().lines()
                            : PresentationLog::shared().linesStartingWith(prefix);
}

void UiTestApp::clearLog() {
    PresentationLog::shared().clear();
}

} // namespace toolkit::testing
