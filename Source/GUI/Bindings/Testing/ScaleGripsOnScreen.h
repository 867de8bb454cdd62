#pragma once
// Where the selection's scale grips stand on the render view, for screen tests that drag
// them as a user does (screen tests include no core header). Read from the core's own
// grips as the engine draws them: the middle of each shown tab and the line along which it
// reaches out of the selection, projected by the editor's camera onto the render target;
// a grip is reported only where the engine's picking finds its tab under that middle, so a
// press there takes the grip. Main thread, after a frame has laid the grips out.

#include <vector>

#include "GUI/Bindings/Types.h"

namespace bindings {
class Application;
}

namespace bindings::testing {

struct ScaleGripOnScreen {
    // The grip's place around the selection: the −x, +x, +y and −y sides, the corners
    // (−x, +y), (+x, +y), (−x, −y) and (+x, −y), the top and the bottom (0 to 9).
    int slot = 0;
    // The middle of the tab, in the render view's points.
    PointF at;
    // The unit direction, on screen, in which a drag pulls the grip out of the selection
    // (and so enlarges it).
    PointF outwards;
};

// `pixelsPerPoint`: the render target's pixels per point of the view (the device
// profile's scale). In slot order; empty without a core, a camera, a render target or a
// selection whose scale grips show.
std::vector<ScaleGripOnScreen> scaleGripsOnScreen(Application& application, double pixelsPerPoint);

} // namespace bindings::testing
