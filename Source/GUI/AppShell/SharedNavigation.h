#pragma once
// Moving between the main screens, shared by every screen. The shell includes no screen
// folder: a screen is made by its registered name (toolkit::ScreenRegistry), and where a
// particular class is required it is checked by its whole class name, namespace included
// ("onboarding::OnboardingViewController"), so that a stand-in of another namespace never
// passes. Main thread.

#include <QString>
#include <functional>

namespace toolkit {
class ViewController;
}

namespace shell {

// A new screen registered under `file` (and `identifier`) whose class is `className`;
// null (and nothing kept) when none is registered or it is of another class.
toolkit::ViewController* instantiateScreen(const QString& file, const QString& className,
                                           const QString& identifier = {});

// The projects menu ("ProjectsViewController", any class), full screen with a
// cross-dissolve, animated, then `completion`. When `from`'s window presents screens
// already (an editor over the launch screen), they are dismissed down to the window's
// root first, so that their disappear hooks run (the editor saves), and the menu is
// presented from the root. Unregistered: nothing, and no completion.
void presentProjectsMenu(toolkit::ViewController& from, std::function<void()> completion = {});

} // namespace shell
