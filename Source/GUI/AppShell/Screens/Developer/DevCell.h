#pragma once
// One entry of the developer menu and the sections that group them. The texts are fixed
// English: the menu is for the application's makers, never translated. Main thread.

#include <QString>
#include <functional>
#include <vector>

namespace shell {

struct DevCell {
    QString title;
    // Shown in a one-button alert after the operation; empty for none.
    QString textPopup;
    // The symbol drawn as the row's icon.
    QString image;
    std::function<void()> operation;
    // The operation shows its own outcome (the upload, whose end comes later): the menu
    // does not follow it with textPopup.
    bool reportsItsOutcome = false;
};

struct DevSection {
    QString title;
    std::vector<DevCell> cells;
};

} // namespace shell
