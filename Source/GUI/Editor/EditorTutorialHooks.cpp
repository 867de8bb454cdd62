/*
 * Holds one process-wide pointer to the installed hooks, with a do-nothing instance behind it, so
 * callers need no null check.
 */
#include "GUI/Editor/EditorTutorialHooks.h"

namespace editor {

namespace {

EditorTutorialHooks gEmptyHooks;
EditorTutorialHooks* gInstalled = nullptr;

} // namespace

EditorTutorialHooks& EditorTutorialHooks::current() {
    return gInstalled ? *gInstalled : gEmptyHooks;
}

void EditorTutorialHooks::install(EditorTutorialHooks* hooks) {
    gInstalled = hooks;
}

} // namespace editor
