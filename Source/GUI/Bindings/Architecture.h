#pragma once
// The size new walls take in the application's current building. Without a building the
// getters answer 0 and the setters do nothing. Main thread.

namespace bindings {

class Architecture {
public:
    Architecture() = default;
    virtual ~Architecture() = default;
    Architecture(const Architecture&) = delete;
    Architecture& operator=(const Architecture&) = delete;

    // Metres.
    virtual float getDefaultWallThickness();
    virtual void setDefaultWallThickness(float thickness);
    virtual float getDefaultWallHeight();
    virtual void setDefaultWallHeight(float height);
};

} // namespace bindings
