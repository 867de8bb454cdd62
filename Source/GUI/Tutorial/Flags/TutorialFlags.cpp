/*
 * Passes step keys straight through to the user defaults; the two group writers take their keys
 * from the step tables, so a new row there is covered without a change here.
 */
#include "GUI/Tutorial/Flags/TutorialFlags.h"

#include "GUI/Tutorial/Flags/TutorialContents.h"

namespace tutorial {

namespace {

int projectsMenuState = 0;

bool writeAll(toolkit::Defaults& defaults, const TutorialContentTable& table, bool value) {
    bool written = true;
    // setFlag stands left of && so that it runs for every key: with the operands swapped, one
    // failed write would skip the rest.
    for (const QString& key : table.keys()) written = defaults.setFlag(key, value) && written;
    return written;
}

} // namespace

bool TutorialFlags::isArmed(const QString& key) const {
    return defaults_.flag(key);
}

bool TutorialFlags::setArmed(const QString& key, bool armed) {
    return defaults_.setFlag(key, armed);
}

bool TutorialFlags::setAllTutorialStepsShown(bool shown) {
    return writeAll(defaults_, scene3dTutorialContents(), shown);
}

bool TutorialFlags::setAllProjectsMenuTutorialFlags(bool armed) {
    return writeAll(defaults_, projectsMenuTutorialContents(), armed);
}

void TutorialFlags::setProjectsMenuTutorialState(int state) {
    projectsMenuState = state;
}

int TutorialFlags::projectsMenuTutorialState() {
    return projectsMenuState;
}

} // namespace tutorial
