#pragma once
// What the editor screen asks of the guided tutorial beyond its step flags: starting the
// tutorial once the editor has appeared, forgetting the spotlight's skip button, keeping
// the current step across size transitions, clearing the tutorial's presenter when the
// editor goes, and the router the core's tutorial outcomes go to. The tutorial installs its own
// implementation; until it does, these do nothing. Main thread.

namespace tutorial {
class TutorialRouter;
}

namespace editor {

class BuildViewController;

class EditorTutorialHooks {
public:
    virtual ~EditorTutorialHooks() = default;

    // The last step of the editor's appearance: the tutorial decides whether to run.
    virtual void startTutorialIfNeeded(BuildViewController& /*editor*/) {}
    // The spotlight's skip button counts as not touched again.
    virtual void resetSkipButtonTouched() {}
    // Before a size transition: only the current step's target takes input.
    virtual void enableOnlyTutorialTarget(BuildViewController& /*editor*/) {}
    // After a size transition: the current step is shown again (after a short delay when
    // `delayed`) for the new layout.
    virtual void reloadTutorialStep(BuildViewController& /*editor*/, bool /*delayed*/) {}
    // The editor has disappeared: the presenter forgets its completions and dismisses its
    // mask as not tapped.
    virtual void editorDisappeared() {}
    // The router that decides where the core's tutorial outcomes lead in `editor`; null
    // while no tutorial is joined to it, and the outcomes are then dropped.
    virtual tutorial::TutorialRouter* tutorialRouter(BuildViewController& /*editor*/) { return nullptr; }

    // The hooks in use (empty ones until some are installed).
    static EditorTutorialHooks& current();
    // Installs `hooks` (not owned; null puts the empty ones back).
    static void install(EditorTutorialHooks* hooks);
};

} // namespace editor
