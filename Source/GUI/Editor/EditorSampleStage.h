#pragma once
// The stage the editor's harness samples share. Each profile's shot has storage of its
// own, and a core keeps the storage it was made in, so each sample makes its core anew.

#include <QEvent>
#include <QPointF>

namespace toolkit {
class Window;
}

namespace editor {
class BuildViewController;
}

namespace editor::sample {

// The core as the launch screen makes it, adopted by the app shell's globals; throws with
// the reason when no GL context can be made current.
void makeCore();

// The template project "Sample", made once and made current; throws when it cannot be.
void openSampleProject();

// Shows the window and draws the editor's frames until the core's camera has come into
// the 3D view it opens in (about a second on the core's own clock), so that a shot is of
// the scene at rest whatever the machine's speed; throws after 10 s.
void letTheCameraArrive(toolkit::Window& window, BuildViewController& editor);

// The core and the template project made, and the editor presented (without animation)
// over a plain root screen named "Projects", as the projects screen presents it; the
// window is shown first when `show` is set. Throws when the editor cannot be made.
BuildViewController& presentSampleEditor(toolkit::Window& window, bool show = false);

// For samples that drive the core by hand on the real clock, so that its gestures and the
// camera's moves are given real time between frames:
// frames of 16 ms for at least `seconds`;
void drawFrames(BuildViewController& editor, double seconds);
// a mouse event on the render view at `at` (its points), then a frame;
void mouse(BuildViewController& editor, QEvent::Type type, QPointF at, Qt::MouseButtons buttons);
// a click there, then 0.1 s;
void click(BuildViewController& editor, QPointF at);
// the plan shown: 0.5 s, the 2D mode, then 1.2 s for the camera's move;
void showPlan(BuildViewController& editor);
// a wall drawn with the wall tool from `from` to `to`: the press a pan's travel before
// `from` on the wall's line (a pan, and so the wall, begins where the pointer is once it
// has moved), 20 moves, the release, then 0.2 s.
void drawWall(BuildViewController& editor, QPointF from, QPointF to);

} // namespace editor::sample
