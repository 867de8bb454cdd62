#pragma once
// The size new walls take in the current building of the core application it was made over
// (the bridge's Application makes it; not owned). Without a building, or made over none, the
// getters answer 0 and the setters do nothing. Main thread.

namespace arch {
class Architecture;
}

namespace core {
class Application;
}

namespace bindings {

class Architecture {
public:
    Architecture() = default;
    explicit Architecture(core::Application* core);
    virtual ~Architecture() = default;
    Architecture(const Architecture&) = delete;
    Architecture& operator=(const Architecture&) = delete;

    // Metres.
    virtual float getDefaultWallThickness();
    virtual void setDefaultWallThickness(float thickness);
    virtual float getDefaultWallHeight();
    virtual void setDefaultWallHeight(float height);

private:
    arch::Architecture* currentBuilding() const;

    core::Application* mCore = nullptr;
};

} // namespace bindings
