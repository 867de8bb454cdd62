/*
 * Start-up steps in two halves: static naming and launch bookkeeping on the delegate, then free
 * functions that dress a window, shared by the program's own window and one supplied from outside.
 */
#include "GUI/AppShell/AppDelegate.h"

#include <QGuiApplication>
#include <QIcon>

#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/SocialHandoff.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

void AppDelegate::prepareApplication() {
    // Qt builds per-application paths, such as QStandardPaths' data folder, from this name, so
    // changing it moves them.
    QGuiApplication::setApplicationName(QString::fromLatin1(kDesktopFileName));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kWindowTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
}

bool AppDelegate::didFinishLaunching(toolkit::Defaults defaults) {
    defaults.setFlag(QString::fromLatin1(kLayoutLogUnsatisfiable), false);
    const QString launches = QString::fromLatin1(kNumberOfTimesLaunched);
    // A stored 4 becomes 5 before the social hand-off below runs.
    defaults.setInteger(launches, defaults.integer(launches) + 1);
    social_.applicationDidFinishLaunching();
    return true;
}

void setUpMainWindow(toolkit::Window& window, CoreFactory& factory) {
    window.setWindowTitle(QString::fromLatin1(AppDelegate::kWindowTitle));
    const QString icon = toolkit::Resources::path(QString::fromLatin1(AppDelegate::kIconPath));
    // With no icon file found, the window keeps Qt's default icon.
    if (!icon.isEmpty()) window.setWindowIcon(QIcon(icon));
    window.setRootViewController(new LaunchViewController(factory));
}

std::unique_ptr<toolkit::Window> makeMainWindow(CoreFactory& factory) {
    auto window = std::make_unique<toolkit::Window>();
    setUpMainWindow(*window, factory);
    return window;
}

} // namespace shell
