#pragma once
// The touch tolerance of picking as pixels of the current screen. Picking works in physical
// lengths, whatever the pixel density: the pick window spans 6 mm around the touch point and
// the distance terms are measured against 2 mm.
//
// Asked afresh at every pick, so a change of screen is seen at once. A plain value.

namespace engine3D {

class ScreenMetrics;

struct PickConstants {
    // E: the pixels of 2 mm.
    float tolerance = 0;
    // R: the pixels of 6 mm, truncated to whole pixels; the pick window is 2R pixels wide.
    float radius = 0;
    // C: the side of one of the 61 grid cells across the window, 2R / 61 pixels.
    float cellSize = 0;

    static PickConstants fromScreen(const ScreenMetrics& screen);
};

} // namespace engine3D
