#pragma once
// What the render target asks of the layers above when the drawing surface changes size:
// the plan's background (kept by the scene manager of the application core) holds state
// that depends on the surface's size and must be rebuilt for a new one. The scene
// manager implements this and registers it at start-up (and clears it at shutdown); tests
// register a fake. With nothing registered, a resize has no background to tell.
// Not owned here. Process-wide, main thread only.

namespace engine3D {

class PlanBackgroundHost {
public:
    virtual ~PlanBackgroundHost() = default;

    // True when the scene manager exists and holds its plan background.
    virtual bool hasBackground() = 0;
    // Marks the background's size-dependent state dirty, so that the background is
    // rebuilt for the new size when it is next evaluated.
    virtual void markBackgroundSizeDirty() = 0;

    // The registered host, or null.
    static PlanBackgroundHost* get();
    static void set(PlanBackgroundHost* host);
};

} // namespace engine3D
