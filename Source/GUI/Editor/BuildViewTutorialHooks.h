#pragma once
// The hooks that join the editor's life cycle to its own guided tutorial: the editor's
// appearance starts it, a size transition restricts the editor to the step's control and
// shows the step again, the editor's disappearance ends it (the tutorial manager's
// completions emptied, its mask completed, GuidedTutorial::started cleared), and the
// core's outcomes go to the editor's router. The application's start-up installs them,
// and so do the editor's tests that run the tutorial. Main thread.

#include <QPointer>

#include "GUI/Editor/EditorTutorialHooks.h"

namespace editor {

class BuildViewTutorialHooks : public EditorTutorialHooks {
public:
    void startTutorialIfNeeded(BuildViewController& editor) override;
    void resetSkipButtonTouched() override;
    void enableOnlyTutorialTarget(BuildViewController& editor) override;
    void reloadTutorialStep(BuildViewController& editor, bool delayed) override;
    void editorDisappeared() override;
    tutorial::TutorialRouter* tutorialRouter(BuildViewController& editor) override;

    // The process's instance, made current (EditorTutorialHooks::install).
    static void install();

private:
    // The editor whose appearance last started (or stopped) its tutorial: the one whose
    // disappearance ends it.
    QPointer<BuildViewController> editor_;
};

} // namespace editor
