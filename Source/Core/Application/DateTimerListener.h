#pragma once
// What a date timer tells the objects that follow it: that its date came. The operation
// has an empty default. Nothing in the core sends it today; the application answers it by
// saving the current project's thumbnail. Main thread only.

namespace core {

class DateTimerListener {
public:
    virtual void dateTimerFired() {}

protected:
    ~DateTimerListener() = default;
};

} // namespace core
