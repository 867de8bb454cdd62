#pragma once
// What the model asks of the application above it: opening and closing command groups
// (repairs made while loading run inside a group that is then emptied and cancelled, so
// they leave no undo history) and the edition mode. The application core implements it
// and registers it in ModelServices at start-up; tests pass a fake. Main thread only.

#include <cstdint>
#include <string>

namespace arch {

// The application's edition mode: which view is shown, or which one the view is
// switching to. The model itself only asks whether it is eEditionModePlan.
enum EditionMode : std::int32_t {
    // The settled plan view.
    eEditionModePlan = 0,
    // The settled 3D view.
    eEditionMode3D = 1,
    // A second 3D view state, in which the sun stays at noon.
    eEditionModeSecond3D = 2,
    // Switching to the 3D view; the application counts it as 3D.
    eEditionModeSwitchingTo3D = 3,
    // Switching to the plan view; the application counts it as the plan.
    eEditionModeSwitchingToPlan = 4,
    // Switching towards eEditionModeSecond3D.
    eEditionModeSwitchingToSecond3D = 5,
    // A further state, treated like eEditionModeSecond3D by room and object drawing.
    eEditionModeOther = 6,
    // Switching from eEditionModeSecond3D to the plan view.
    eEditionModeSwitchingToPlanFromSecond3D = 7,
};

class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;

    // Opens a group inside the open one (or on the history) and makes it the building's
    // command group.
    virtual void beginCommandGroup(const std::string& text, bool nested) = 0;
    // Closes the open group; the building's group becomes the enclosing one, or none.
    virtual void endCommandGroup() = 0;
    // Closes the open group and undoes and deletes it.
    virtual void cancelCommandGroup() = 0;
    // Deletes the open group's children without undoing them.
    virtual void clearCommandGroup() = 0;
    // The edition mode, read with dependency recording.
    virtual EditionMode editionMode() = 0;
};

} // namespace arch
