#pragma once
// Ties picking and the in-engine GUI to the viewport they work in: the application core
// makes one on its viewport and hands it to the GUI manager. It follows the viewport as a
// listener; picking itself is the architecture scene's (pickRenderables) and keeps no state.
//
// Owns nothing. Lives as long as the application core; it leaves its viewport's listeners
// when destroyed, so the viewport must still exist then (or be changed to null first).
// Main thread, with the GL context current.

#include "Engine3D/Render/ViewportListener.h"

namespace engine3D {

class Viewport;

class PickLayer : public ViewportListener {
public:
    // Follows `viewport` (may be null).
    explicit PickLayer(Viewport* viewport);
    ~PickLayer() override;
    PickLayer(const PickLayer&) = delete;
    PickLayer& operator=(const PickLayer&) = delete;

    // Nothing when it is the current viewport; otherwise leaves the old viewport's listeners
    // and joins those of the new one (none for null), inside a saved GL state.
    void setViewport(Viewport* viewport);
    Viewport* getViewport() const { return mViewport; }

private:
    Viewport* mViewport = nullptr;
};

} // namespace engine3D
