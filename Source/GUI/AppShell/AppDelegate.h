#pragma once
// What the application does before its window: names itself to the desktop (the desktop
// file, so the shell finds the entry, the icon and the drag types), counts the launch,
// silences the layout log, hands the launch to the social hand-off; and the main window
// with the launch screen as its root. Made by the program; main thread.

#include <memory>

#include "GUI/Toolkit/Defaults.h"

namespace toolkit {
class Window;
}

namespace shell {

class CoreFactory;
class SocialHandoff;

class AppDelegate {
public:
    static constexpr const char* kNumberOfTimesLaunched = "numberOfTimesLaunched";
    static constexpr const char* kLayoutLogUnsatisfiable = "_UIConstraintBasedLayoutLogUnsatisfiable";
    // The desktop entry's name (velmora.desktop), without its extension.
    static constexpr const char* kDesktopFileName = "velmora";
    static constexpr const char* kWindowTitle = "Velmora";
    // The application's icon among the shipped data.
    static constexpr const char* kIconPath = "Desktop/velmora.svg";

    // Before any window: the application's names. Needs the application object.
    static void prepareApplication();

    explicit AppDelegate(SocialHandoff& social) : social_(social) {}

    // Counts the launch in `defaults`; true.
    bool didFinishLaunching(toolkit::Defaults defaults);

private:
    SocialHandoff& social_;
};

// The main window ("Velmora", the application's icon) with the launch screen as its root;
// `factory` makes the core and must outlive the window.
std::unique_ptr<toolkit::Window> makeMainWindow(CoreFactory& factory);
// The same, into a window that exists (the screenshot harness's).
void setUpMainWindow(toolkit::Window& window, CoreFactory& factory);

} // namespace shell
