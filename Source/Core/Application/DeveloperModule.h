#pragma once
// The process-wide holder of developer switches that relax or extend behaviour elsewhere
// in the core (the camera's limits, the selection's debug text). Nothing sets them: every
// switch answers off. The application creates it during its initialisation; code that may
// run earlier asks `exists` first.

namespace core {

class DayTimeManager;

class DeveloperModule {
public:
    DeveloperModule();
    virtual ~DeveloperModule();
    DeveloperModule(const DeveloperModule&) = delete;
    DeveloperModule& operator=(const DeveloperModule&) = delete;

    static DeveloperModule* getInstance() { return sInstance; }
    static bool exists() { return sInstance != nullptr; }

    bool isFreeCamera() const { return mFreeCamera; }
    bool isSelectionDebugTextEnabled() const { return false; }

    // Told each time the day-time manager switches a post effect; nothing to do.
    void onLightScatteringActiveChanged(DayTimeManager* /*manager*/, bool /*active*/) {}
    void onSSAOActiveChanged(DayTimeManager* /*manager*/, bool /*active*/) {}

private:
    static inline DeveloperModule* sInstance = nullptr;
    bool mFreeCamera = false;
};

} // namespace core
