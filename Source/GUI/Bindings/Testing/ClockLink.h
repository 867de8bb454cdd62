#pragma once
// Points the core's timers at a test's clock for its lifetime: the engine's timers (the
// camera's transitions, the day time, the gestures) and the application's save-retry
// clock; the real clocks come back when it ends. One at a time. Main thread.

namespace platform {
class Clock;
}

namespace bindings {
class Application;
}

namespace bindings::testing {

class ClockLink {
public:
    // `application` may be null (then only the engine's timers follow the clock) or a
    // wrapper without a core.
    ClockLink(const platform::Clock& clock, Application* application);
    ~ClockLink();
    ClockLink(const ClockLink&) = delete;
    ClockLink& operator=(const ClockLink&) = delete;

private:
    Application* mApplication;
};

} // namespace bindings::testing
