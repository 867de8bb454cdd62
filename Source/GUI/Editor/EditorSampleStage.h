#pragma once
// The stage the editor's harness samples share. Each profile's shot has storage of its
// own, and a core keeps the storage it was made in, so each sample makes its core anew.

#include <QEvent>
#include <QPointF>
#include <functional>
#include <string>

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

// For samples that drive the core by hand. The core runs on the real clock here, so a
// sample waits for what its next line needs (the plan reached, the wall made, the menu
// shown) rather than for a fixed time, and a wait gives up after 10 s of the real clock,
// long enough for a loaded machine, with what it waited for:
// frames of 16 ms for at least `seconds`;
void drawFrames(BuildViewController& editor, double seconds);
// frames of 16 ms until `done` holds (checked before each); throws naming `what` at the limit;
void drawFramesUntil(BuildViewController& editor, const std::function<bool()>& done, const std::string& what);
// frames until two in a row show the same picture: the scene's moves (a camera's, a
// selection's) ended; throws naming `what` at the limit;
void drawFramesUntilStill(BuildViewController& editor, const std::string& what);
// a mouse event on the render view at `at` (its points), then a frame;
void mouse(BuildViewController& editor, QEvent::Type type, QPointF at, Qt::MouseButtons buttons);
// a click there: the press, a frame, the release, a frame (the core takes any press and
// release without a pan between for a tap, however long it lasts);
void click(BuildViewController& editor, QPointF at);
// the plan shown: a frame (the core learns the view's size), the 2D mode, then frames until
// the camera has arrived in the plan and stopped;
void showPlan(BuildViewController& editor);
// a wall drawn with the wall tool from `from` to `to`: the press a pan's travel before
// `from` on the wall's line (a pan, and so the wall, begins where the pointer is once it
// has moved), 20 moves, the release, then frames until the core holds the wall (its undo
// step) and the scene is still.
void drawWall(BuildViewController& editor, QPointF from, QPointF to);

} // namespace editor::sample
