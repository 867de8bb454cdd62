#pragma once
// The simulated time of day: the fraction of the day shown, and the simulation that
// advances it on its own at a speed chosen by index. Main thread.

#include <cstdint>

namespace core {
class DayTimeManager;
}

namespace bindings {

class DayTimeManager {
public:
    explicit DayTimeManager(core::DayTimeManager& manager) : mManager(&manager) {}
    virtual ~DayTimeManager() = default;
    DayTimeManager(const DayTimeManager&) = delete;
    DayTimeManager& operator=(const DayTimeManager&) = delete;

    // Seconds of the day / 86400.
    virtual float getDayTimeFactor();
    // A new fraction requests a repaint; the current one changes nothing.
    virtual void setDayTimeFactor(float factor);
    virtual std::int32_t getTimeSimulationSpeed();
    // Indices 2, 3 and 4 run at 960, 2880 and 5760 times real time, any other at 240.
    virtual void setTimeSimulationSpeed(std::int32_t speed);
    virtual bool isTimeSimulationRunning();
    virtual void setTimeSimulationRunning(bool running);

protected:
    DayTimeManager() = default;

private:
    friend struct CoreAccess;
    core::DayTimeManager* mManager = nullptr;
};

} // namespace bindings
