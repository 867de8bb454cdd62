#pragma once
// The per-frame hand-out of shadow maps, which belongs to the application's light manager:
// it clears every slot's light and every light's slot, then gives the slots of the light
// registry to the lights that cast shadows this frame (the architecture scene's sun light
// first). The architecture scene calls it at the start of every frame prepared with the
// shadow feature on.
//
// The application core implements it and registers it with setInstance at start-up (and
// clears it at shutdown); tests register a fake. Not owned here. Until one is registered,
// getInstance() is null and no light gets a slot from the scene's frame. Main thread only.

namespace engine3D {

class ShadowMapAssigner {
public:
    virtual ~ShadowMapAssigner() = default;

    virtual void assignShadowMaps() = 0;

    static ShadowMapAssigner* getInstance() { return sInstance; }
    static void setInstance(ShadowMapAssigner* assigner) { sInstance = assigner; }

private:
    static inline ShadowMapAssigner* sInstance = nullptr;
};

} // namespace engine3D
