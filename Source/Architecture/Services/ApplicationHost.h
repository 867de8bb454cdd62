#pragma once
// What the model asks of the application above it: opening and closing command groups
// (repairs made while loading run inside a group that is then emptied and cancelled, so
// they leave no undo history) and the edition mode. The application core implements it
// and registers it in ModelServices at start-up; tests pass a fake. Main thread only.

#include <cstdint>
#include <string>

namespace arch {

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
    // The edition mode (0 and 4 are the plan view, 1 and 3 the 3D view), read with
    // dependency recording.
    virtual std::int32_t editionMode() = 0;
};

} // namespace arch
