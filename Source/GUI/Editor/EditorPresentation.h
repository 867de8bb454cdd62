#pragma once
// How the editor is shown once a project is open: made by its registered name, as the
// root of a navigation controller whose bar is hidden, presented full screen with a
// cross-dissolve. Main thread.

namespace toolkit {
class ViewController;
}

namespace editor {

class BuildViewController;

// The editor presented from `presenter`; null when no editor screen is registered.
BuildViewController* presentEditor(toolkit::ViewController& presenter, bool animated = true);
// The same with an editor already made (taken over).
void presentEditor(toolkit::ViewController& presenter, BuildViewController* editor, bool animated = true);

} // namespace editor
