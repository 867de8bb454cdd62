#pragma once
// What the building reports about its structure: a storey made current or removed, a
// new environment. The scene side of the site implements it. Every operation has an
// empty default, so a listener overrides only what it needs. Calls are synchronous,
// on the main thread.

namespace arch {

class Environment;
class Storey;

class ArchitectureListener {
public:
    virtual ~ArchitectureListener() = default;

    // A storey was created and is now the current storey.
    virtual void storeyAdded(Storey* storey) {}
    // The storey is being removed; it is deleted right after the call.
    virtual void storeyRemoved(Storey* storey) {}
    // A new environment was created.
    virtual void environmentChanged(Environment* environment) {}
};

} // namespace arch
