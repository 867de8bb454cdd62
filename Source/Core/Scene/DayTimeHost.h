#pragma once
// What the day-time manager asks of the application around it: a repaint (each frame
// while its clock runs, and when the time of day is set), one more count of a trophy, and
// switching the light manager's shadows and room lights with the manager itself.
//
// The application core implements it (passing the light manager's part on to the scene
// manager's light manager) and registers it with setInstance at start-up, clearing it at
// shutdown; tests register a fake. Not owned here. With nothing registered the requests go
// nowhere. Main thread only.

#include <string>

namespace core {

class DayTimeHost {
public:
    DayTimeHost() = default;
    // Unregisters the host when it is the registered one.
    virtual ~DayTimeHost() {
        if (sInstance == this) sInstance = nullptr;
    }
    DayTimeHost(const DayTimeHost&) = delete;
    DayTimeHost& operator=(const DayTimeHost&) = delete;

    // Asks every application listener for a repaint (the next frame).
    virtual void requestRepaint() = 0;
    // Adds one to the trophy's count when trophies are enabled (which may unlock it).
    virtual void incrementTrophyIfEnabled(const std::string& trophy) = 0;
    // The light manager's shadows (when the driver can draw them, or when switching off)
    // and the lights of every room follow `on`.
    virtual void setLightManagerEnabled(bool on) = 0;

    static DayTimeHost* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(DayTimeHost* host) { sInstance = host; }

private:
    static inline DayTimeHost* sInstance = nullptr;
};

} // namespace core
