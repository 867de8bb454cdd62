#pragma once
// The stage the editor's harness samples share. Each profile's shot has storage of its
// own, and a core keeps the storage it was made in, so each sample makes its core anew.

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

} // namespace editor::sample
