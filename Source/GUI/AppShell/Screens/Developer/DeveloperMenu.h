#pragma once
// Opening the developer menu, from the developer buttons of the projects menu and the
// editor. Main thread.

namespace toolkit {
class ViewController;
}

namespace shell {

// The registered name of the menu and the class it must have.
inline constexpr const char* kDeveloperMenuFile = "DeveloperViewController";
inline constexpr const char* kDeveloperMenuClass = "shell::DeveloperViewController";

// In developer mode only (isDeveloperModeEnabled): the menu, as the root of a new
// navigation stack, presented by `screen` as a sheet, animated; Esc closes it. Nothing
// when the registered menu is missing or of another class.
void presentDeveloperMenu(toolkit::ViewController& screen);

} // namespace shell
