#pragma once
// The tutorial's per-step flags: one flag per step key of the two step tables
// (TutorialContents.h), stored in the user defaults under the key itself. True means the
// step or hint is still to be shown; the code that presents a step checks its flag first.
// No default is registered, so a key never written reads false. The writers here set
// whole groups: every editor step, or every projects-menu hint.
//
// A light handle over the defaults it is given (Defaults::standard() in the application,
// the test environment's store in tests); main thread.

#include <QString>

#include "GUI/Toolkit/Defaults.h"

namespace tutorial {

class TutorialFlags {
public:
    explicit TutorialFlags(toolkit::Defaults defaults) : defaults_(defaults) {}

    bool isArmed(const QString& key) const;
    // False when the defaults could not be written.
    bool setArmed(const QString& key, bool armed);

    // Writes `shown` under every editor step key (58); the projects-menu flags are left
    // as they are. The editor arms them for the tutorial project and clears them otherwise.
    bool setAllTutorialStepsShown(bool shown);
    // Writes `armed` under the four projects-menu hint keys, and nothing else.
    bool setAllProjectsMenuTutorialFlags(bool armed);

    // Where the projects menu's tutorial stands: 0 none, 1 in progress, 2 over. Kept for
    // the process only (not in the defaults). The projects menu, the developer menu and
    // the editor write it; nothing reads it to decide anything, so no logic may be built
    // on it. Process-wide because those three screens write one shared value and none of
    // them owns it.
    static void setProjectsMenuTutorialState(int state);
    static int projectsMenuTutorialState();

private:
    toolkit::Defaults defaults_;
};

} // namespace tutorial
