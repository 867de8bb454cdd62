#pragma once
// A screen rectangle as the engine takes it, and the placing of the application's main
// viewport that both scene wrappers do: for the bridge's own code only.

#include <cstdint>

#include "Engine3D/Render/Viewport.h"
#include "GUI/Bindings/Types.h"
#include "Math/Rect.h"

namespace bindings {

// Each value truncated toward zero: (0.9, 0.9, 100.9, 50.9) gives (0, 0, 100, 50).
inline math::Rect<int> toEngineRect(const RectF& rect) {
    return {toEnginePixels(rect.x), toEnginePixels(rect.y), toEnginePixels(rect.width),
            toEnginePixels(rect.height)};
}

// The viewport no longer follows its render target; it lies at the rectangle's corner with
// its size.
inline void placeViewport(engine3D::Viewport& viewport, const math::Rect<int>& rect) {
    viewport.setFitToRenderTarget(false);
    viewport.setPosition(static_cast<std::uint32_t>(rect.x), static_cast<std::uint32_t>(rect.y));
    viewport.setSize(rect.width, rect.height);
}

} // namespace bindings
