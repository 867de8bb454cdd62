#pragma once
// The guided tutorial of the editor: owned by the editor, it starts when the editor shows
// the tutorial project, presents one step after another through the tutorial manager,
// keeps the step flags in the user defaults, restricts the editor to the step's control,
// shows the current step again (tutorial button, size change) and offers to leave.
//
// Every step presenter follows one recipe over its row of TutorialSteps: its trace line,
// the flag check (an unarmed step does nothing more), "Present tutorial key - <key>", the
// core step number, the flag writes and preparations in the row's order, then the
// presentation. A presenter never clears its own flag, so a re-show finds the step until
// a later one (or one of its variants) disarms it.
//
// The tutorial runs while the application-wide shouldShowTutorialProject is set. Its
// start is this editor's own: a second start in an editor whose tutorial runs disarms
// every step, while a flag set from outside (the developer menu's reset) does not stop
// the start. Timers run on the scheduler and end with the tutorial (editorDidDisappear)
// or with this object. At most one re-show is pending: a burst of size changes gives one.
// Main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Tutorial/TutorialEditorHost.h"

class QWidget;

namespace bindings {
class Application;
}

namespace onboarding {
class TutorialManager;
}

namespace toolkit {
class Button;
struct IndexPath;
} // namespace toolkit

namespace tutorial {

struct TutorialStepSpec;

class GuidedTutorial : public QObject {
public:
    // From a size change (delayed) or the tutorial button's re-show to the step.
    static constexpr double kDelayedReshow = 1.0;
    static constexpr double kImmediateReshow = 0.0;
    // From the tutorial button to the re-show.
    static constexpr double kTutorialButtonDelay = 0.5;

    // What a step's mask runs when it ends by a target tap and by a bot tap; either may be
    // empty (a step without bot variant, the end).
    struct StepCompletions {
        std::function<void()> target;
        std::function<void()> bot;
    };

    GuidedTutorial(TutorialEditorHost& host, bindings::Application& app, onboarding::TutorialManager& manager,
                   toolkit::Defaults defaults);
    ~GuidedTutorial() override;

    // The key of the step whose action the user has started; empty when none.
    const QString& tutorialKey() const { return tutorialKey_; }
    // True from the start of a step's action until the core reports its outcome; a
    // re-show presents nothing meanwhile.
    bool isTutoUserAction = false;
    // This editor has started its tutorial (until the editor has disappeared).
    bool started() const { return started_; }

    // The editor has appeared: starts the tutorial in the tutorial project seen in 3D,
    // else disarms every step.
    void startTutorialIfNeeded();
    // Stores the key; the empty key hides the two tutorial buttons and enables every
    // editor button, another shows the two buttons.
    void setTutorialKey(const QString& key);
    // While the tutorial runs: the two tutorial buttons and every editor button disabled
    // but the control of tutorialKey().
    void enableOnlyTutorialTarget();
    // Takes the step on screen off (and a skip alert) and shows the current step again
    // after kDelayedReshow or kImmediateReshow; a pending re-show is restarted.
    void reloadTutorialStep(bool delayed);
    // The first armed step of the re-show order, presented unless an action is under way;
    // the two tutorial buttons enabled in every case.
    void representCurrentTutorialStep();
    // The tutorial button: undoes the started action, re-arms its step and shows it again.
    void tutorialButtonTouched();
    // The home button: offers to leave the tutorial.
    void homeButtonTouched();
    // Arms `key`, then runs `presenter`.
    void armTutorialStep(const QString& key, const std::function<void()>& presenter);
    // The editor's size transition has ended.
    void sizeTransitionEnded();
    // The editor's view will disappear: every step disarmed.
    void editorWillDisappear();
    // The editor's view has disappeared: the tutorial ends (flag cleared, the manager's
    // completions emptied, its mask completed without target tap, timers cancelled).
    void editorDidDisappear();

    // The steps' actions: what the completions of the masks call (GuidedTutorialActions.cpp).
    // Marking an action sets isTutoUserAction and the tutorial key; restricting leaves one
    // control of the editor enabled.
    enum class EditionMode { Plan, ThreeD };
    // The message a contextual step sends, given the negation of its button's state.
    enum class ContextualMessage { WallDimensionChanging, Scaling };
    using CategoryOpening = void (GuidedTutorial::*)(const toolkit::IndexPath&);

    // The core's edition mode switched, then the 3D view redrawn.
    void switchEditionModeForTutorial(EditionMode mode);
    void performDrawRoomAction(const QString& key);
    // The tool bar's room button toggled and the core's room tracer switched with it.
    void selectRoomTracerForTutorial();
    void performContextualTutorialAction(const QString& key, TutorialControl button,
                                         ContextualMessage message);
    void performScaleSofaAction();
    void performScaleRoofAction();
    void performCreateLoftAction();
    void performSelectSofaAction();
    // The selection that was not the sofa cleared; the sofa is to be selected again.
    void retrySofaSelection();
    // A catalogue cell's step: `toolButton` left enabled and `opening` applied to item 0.
    void performTutorialCellAction(const QString& key, TutorialControl toolButton, CategoryOpening opening);
    void performSelectTextureAction();
    void performRoofCategoryAction(const QString& key, bool scrollToRoofWindow);
    // The browser's home-level category at `path` opened on its objects or materials; a
    // path past the categories opens nothing.
    void openJoineryCategoryForTutorial(const toolkit::IndexPath& path);
    void openFurnishingCategoryForTutorial(const toolkit::IndexPath& path);
    void openTextureCategoryForTutorial(const toolkit::IndexPath& path);
    void openRoofCategoryForTutorial(const toolkit::IndexPath& path, bool scrollToRoofWindow);
    // The browser scrolled to the last roof window among the objects (item 12 without one).
    void scrollToTutorialRoofWindow();
    // A browser opened from its tool-bar button; `then` runs only once the opening has
    // finished and while the tutorial runs.
    void openJoineryBrowserForTutorial(std::function<void()> then);
    void openObjectsBrowserForTutorial(std::function<void()> then);
    void openArchitectureMenuForTutorial();
    void openObjectsBrowserForTutorial();
    void openTexturesBrowserForTutorial();
    void goUpOneStoreyForTutorial();
    void goUpToRoofForTutorial();
    void goDownOneStoreyForTutorial();
    void openDoorBotTouched();
    // The end's home button: the closing flag cleared, the projects menu shown.
    void finishTutorial();

    // The step of `key` by the recipe; false when the table has no such step.
    bool presentStep(const QString& key);

    // Told each flag write of the tutorial, in order (a trace for tests).
    std::function<void(const QString& key, bool armed)> onFlagWritten;
    // Told each new tutorial key, once it is stored (the editor keeps a copy for its
    // catalogue and drags).
    std::function<void(const QString& key)> onTutorialKeyChanged;

    void presentTutorialWelcome();
    void presentTutorialGo2d();
    void presentTutorialDrawRoom();
    void presentTutorialDrawRoomGif();
    void presentTutorialDrawRoomTooSmallError();
    void presentTutorialDrawRoomTooBigError();
    void presentTutorialDrawRoomInvalidError();
    void presentTutorialEditRoomDimensions();
    void presentTutorialEditRoomDimensionsGif();
    void presentTutorialEditRoomDimensionsTooSmallError();
    void presentTutorialEditRoomDimensionsTooBigError();
    void presentTutorialEditRoomDimensionsInvalidError();
    void presentTutorialDrawRoomBravo();
    void presentTutorialGo3d();
    void presentTutorialOpenArchitectureMenu();
    void presentTutorialOpenDoor();
    void presentTutorialOpenDoorGif();
    void presentTutorialOpenDoorError();
    void presentTutorialPerfectDoorDrop();
    void presentTutorialAddSofa();
    void presentTutorialOpenSofa();
    void presentTutorialOpenSofaError();
    void presentTutorialSelectSofa();
    void presentTutorialSelectSofaGif();
    void presentTutorialSelectSofaError();
    void presentTutorialScaleSofa();
    void presentTutorialScaleSofaGif();
    void presentTutorialPerfectScaleSofa();
    void presentTutorialAddTexture();
    void presentTutorialSelectTexture();
    void presentTutorialSelectTextureGif();
    void presentTutorialGoodChoice();
    void presentTutorialFloorUp();
    void presentTutorialDrawRoomFloor();
    void presentTutorialDrawRoomFloorGif();
    void presentTutorialDrawRoomFloorError();
    void presentTutorialDrawRoomFloorBravo();
    void presentTutorialRoofFloorUp();
    void presentTutorialOpenArchitectureRoof();
    void presentTutorialOpenArchitectureRoofGif();
    void presentTutorialOpenRoof();
    void presentTutorialOpenRoofGif();
    void presentTutorialOpenRoofError();
    void presentTutorialOpenRoofWrongObjectError();
    void presentTutorialScaleRoof();
    void presentTutorialScaleRoofGif();
    void presentTutorialDropRoofBravo();
    void presentTutorialCreateLoft();
    void presentTutorialCreateLoftGif();
    void presentTutorialCreateLoftError();
    void presentTutorialOpenRoofWindow();
    void presentTutorialDropRoofWindow();
    void presentTutorialDropRoofWindowError();
    void presentTutorialDropRoofWindowWrongObjectError();
    void presentTutorialFloorDown();
    void presentTutorialLoftBravo();
    void presentTutorialShareProject();
    void presentTutorialEnd();

protected:
    // The completions of `step`'s mask (GuidedTutorialCompletions.cpp); a subclass may
    // replace them.
    virtual StepCompletions stepCompletions(const TutorialStepSpec& step);

private:
    bool shouldShowTutorialProject() const;
    bool isArmed(const QString& key) const;
    void writeFlag(const QString& key, bool armed);
    void setAllTutorialStepsShown(bool shown);
    toolkit::Button* button(TutorialControl role) const;
    void restrictTo(QWidget* control);
    // The manager's step taken off without running its actions.
    void completeHeldStep();
    void scrollBrowserToTop();
    void present(const TutorialStepSpec& step);
    void prepare(const TutorialStepSpec& step);
    void show(const TutorialStepSpec& step);
    // A new view of zero frame, the target of a card without one.
    QWidget* newBlankTarget();
    void undoStartedAction();
    void reopenBrowser(TutorialControl role);
    void cancelTimers();
    void markAction(const QString& key);
    // `then` run only when `finished` and while the tutorial runs (and this object lives).
    std::function<void(bool)> whenOpened(std::function<void()> then);

    TutorialEditorHost& host_;
    bindings::Application& app_;
    onboarding::TutorialManager& manager_;
    toolkit::Defaults defaults_;
    QString tutorialKey_;
    bool started_ = false;
    toolkit::Scheduler::TimerId reshowTimer_ = 0;
    toolkit::Scheduler::TimerId buttonTimer_ = 0;
    // The blank target of the last step without one.
    std::unique_ptr<QWidget> blankTarget_;
};

} // namespace tutorial
