#pragma once
// What the day-time manager asks of the application around it: a repaint (each frame
// while its clock runs, and when the time of day is set) and one more count of a trophy.
// (The room lights it switches with itself belong to the scene manager's light manager,
// which it reaches directly.)
//
// The application core implements it and registers it with setInstance at start-up,
// clearing it at shutdown; tests register a fake. Not owned here. With nothing registered the requests go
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

    static DayTimeHost* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(DayTimeHost* host) { sInstance = host; }

private:
    static inline DayTimeHost* sInstance = nullptr;

public:
    // The trophy's current count; 0 for one without a count.
    virtual int trophyValue(const std::string& /*trophy*/) { return 0; }
    // Adds `amount` to the trophy's count when trophies are enabled; by default as that
    // many single counts.
    virtual void incrementTrophy(const std::string& trophy, int amount) {
        for (int i = 0; i < amount; ++i) incrementTrophyIfEnabled(trophy);
    }
};

} // namespace core
