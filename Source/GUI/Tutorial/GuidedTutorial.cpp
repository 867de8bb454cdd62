/*
 * Drives the guided tutorial from its start through each re-show to its end. Two records say where
 * the user is: the armed flags in the user defaults, walked in re-show order to find the step to
 * present, and tutorialKey_, the step whose action has begun. The tutorial button undoes that
 * action, re-arms its key and, after a delay, joins the path a size change takes: the mask comes
 * off, a timer runs, and the first armed step is presented. Both timers use the shared scheduler,
 * and an id of zero means that none is pending.
 */
#include "GUI/Tutorial/GuidedTutorial.h"

#include <QWidget>
#include <optional>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/TutorialSteps.h"

namespace tutorial {

namespace {

QString flowBoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The core's edition-mode states in which it shows the 3D view.
bool coreShowsThreeD(bindings::EditionModeState state) {
    // A switch still under way counts as 3D; otherwise a start during it would end in the branch
    // that disarms every step.
    return state == bindings::EditionModeState::e3D || state == bindings::EditionModeState::eSwitchingTo3D;
}

// The room tool of the core's tracer, and the messages shown when it is switched.
constexpr int kTracerRoomTool = 3;
constexpr const char* kTracerActive = "TRACER_PIECE_ACTIVE";
constexpr const char* kTracerInactive = "TRACER_PIECE_DESACTIVE";
// The catalogue root the objects browser opens on in the tutorial.
constexpr const char* kTutorialFurnishingCategory = "furnishings";

} // namespace

GuidedTutorial::GuidedTutorial(TutorialEditorHost& host, bindings::Application& app,
                               onboarding::TutorialManager& manager, toolkit::Defaults defaults)
    : host_(host), app_(app), manager_(manager), defaults_(defaults) {}

GuidedTutorial::~GuidedTutorial() {
    // The timer callbacks capture this object, so none may stay pending after it.
    cancelTimers();
}

bool GuidedTutorial::shouldShowTutorialProject() const {
    return shell::AppGlobals::shared().shouldShowTutorialProject;
}

bool GuidedTutorial::isArmed(const QString& key) const {
    return TutorialFlags(defaults_).isArmed(key);
}

void GuidedTutorial::writeFlag(const QString& key, bool armed) {
    // Single-key writes come through here and reach onFlagWritten; the group write of
    // setAllTutorialStepsShown() goes to the defaults without telling it.
    TutorialFlags(defaults_).setArmed(key, armed);
    if (onFlagWritten) onFlagWritten(key, armed);
}

void GuidedTutorial::setAllTutorialStepsShown(bool shown) {
    TutorialFlags(defaults_).setAllTutorialStepsShown(shown);
}

toolkit::Button* GuidedTutorial::button(TutorialControl role) const {
    // The cast gives null both for a missing control and for one that is not a toolkit::Button, so
    // callers need one test only.
    return qobject_cast<toolkit::Button*>(host_.control(role));
}

void GuidedTutorial::restrictTo(QWidget* control) {
    host_.disableAllButtons(true, control);
}

void GuidedTutorial::completeHeldStep() {
    // Both completions are emptied before the mask is completed, since completing it with them
    // still set could run the action of the step being taken off.
    manager_.targetCompletion = {};
    manager_.botCompletion = {};
    if (TutorialMask* mask = manager_.tutorial()) mask->completeTutorialStepWithAnimated(true, false);
}

void GuidedTutorial::scrollBrowserToTop() {
    if (toolkit::CollectionView* browser = host_.browserCollectionView())
        browser->setContentOffset(QPointF(0, 0), true);
}

void GuidedTutorial::cancelTimers() {
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance()) {
        if (reshowTimer_) scheduler->cancel(reshowTimer_);
        if (buttonTimer_) scheduler->cancel(buttonTimer_);
    }
    // The ids are reset even without a scheduler, so that a later call does not try to cancel a
    // timer that no longer counts.
    reshowTimer_ = 0;
    buttonTimer_ = 0;
}

void GuidedTutorial::startTutorialIfNeeded() {
    const bindings::EditionModeState state = app_.getEditionModeState();
    std::optional<bindings::Project> project = app_.getProjectManager().getCurrentProject();
    // With no current project the left operand is false and getIsTutoProject() is not called, so
    // an empty editor is treated like an ordinary project.
    const bool isTutoProject = project && project->getIsTutoProject();
    debugLine(QStringLiteral("app.getEditionModeState(): ") + QString::number(static_cast<int>(state)));
    debugLine(QStringLiteral("shouldShowTutorialProject: ") + flowBoolText(shouldShowTutorialProject()));
    debugLine(QStringLiteral("projectManager.getCurrentProject().getIsTutoProject(): ") +
              flowBoolText(isTutoProject));

    if (!coreShowsThreeD(state)) {
        setAllTutorialStepsShown(false);
        return;
    }
    // This editor's own start, not the application-wide flag: the developer menu's reset
    // sets that flag before the tutorial project is opened, and the run must start then.
    if (!started_ && isTutoProject) {
        // Arming comes before the welcome: a presenter stops at an unarmed step, so in the other
        // order the welcome would depend on flags left from earlier.
        setAllTutorialStepsShown(true);
        shell::AppGlobals::shared().shouldShowTutorialProject = true;
        started_ = true;
        presentTutorialWelcome();
        host_.setupTutorialButton();
        host_.setupHomeButton();
        return;
    }
    // Reached in 3D for an ordinary project, and also when this editor has already started its
    // tutorial.
    setAllTutorialStepsShown(false);
}

void GuidedTutorial::setTutorialKey(const QString& key) {
    tutorialKey_ = key;
    if (onTutorialKeyChanged) onTutorialKeyChanged(key);
    debugLine(QStringLiteral("tutorialKey: ") + key);
    const bool hidden = key.isEmpty();
    for (TutorialControl role : {TutorialControl::TutorialButton, TutorialControl::HomeButton})
        if (QWidget* control = host_.control(role)) control->setHidden(hidden);
    // Only the empty key changes which editor buttons are enabled. For any other key the
    // restriction is left to the caller, as the step actions do with restrictTo() after
    // markAction().
    if (hidden) host_.disableAllButtons(false, nullptr);
}

void GuidedTutorial::enableOnlyTutorialTarget() {
    if (!shouldShowTutorialProject()) return;
    for (TutorialControl role : {TutorialControl::TutorialButton, TutorialControl::HomeButton})
        if (QWidget* control = host_.control(role)) control->setEnabled(false);
    // A key without a target control hands null to restrictTo(), so no control is named as the
    // exception.
    const std::optional<TutorialControl> target = tutorialTargetControl(tutorialKey_);
    restrictTo(target ? host_.control(*target) : nullptr);
}

void GuidedTutorial::reloadTutorialStep(bool delayed) {
    debugLine(QStringLiteral("shouldShowTutorialProject: ") + flowBoolText(shouldShowTutorialProject()));
    debugLine(QStringLiteral("isTutoUserAction reloaded: ") + flowBoolText(isTutoUserAction));
    if (toolkit::AlertController* alert = shell::skipTutorialAlert();
        alert && alert->presentingViewController())
        alert->dismiss(true);
    // The old step comes off now, not when the timer fires; after a size change the editor
    // therefore stands without it for kDelayedReshow, 1.0 second.
    completeHeldStep();
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) return;
    // A desktop sends size changes in bursts: one re-show, counted from the last call.
    if (reshowTimer_) scheduler->cancel(reshowTimer_);
    // Delayed calls at 0.0, 0.3 and 0.6 seconds give one re-show at 1.6 seconds, because each call
    // cancels the timer of the one before.
    reshowTimer_ = scheduler->after(this, delayed ? kDelayedReshow : kImmediateReshow, [this] {
        // Cleared before presenting, so that a reload asked for from within the step does not
        // cancel a timer that has already fired.
        reshowTimer_ = 0;
        representCurrentTutorialStep();
    });
}

void GuidedTutorial::representCurrentTutorialStep() {
    if (shouldShowTutorialProject() && !isTutoUserAction) {
        completeHeldStep();
        host_.disableAllButtons(false, nullptr);
        // Position in this order decides, not the time of arming: of two armed keys the earlier
        // one is presented, and the break keeps a second mask from following it.
        for (const char* key : tutorialReshowOrder()) {
            if (!isArmed(QLatin1String(key))) continue;
            presentStep(QLatin1String(key));
            break;
        }
    }
    // Outside the condition on purpose: enableOnlyTutorialTarget() disables these two buttons, and
    // they must work again even when no step was presented.
    for (TutorialControl role : {TutorialControl::TutorialButton, TutorialControl::HomeButton})
        if (QWidget* control = host_.control(role)) control->setEnabled(true);
}

void GuidedTutorial::tutorialButtonTouched() {
    debugLine(QStringLiteral("Je tape le bouton tutoriel pour réafficher la dernière étape"));
    // The tap gives up the action under way. Left true, this flag would make
    // representCurrentTutorialStep() present nothing.
    isTutoUserAction = false;
    // Without a selection these two steps cannot be shown again: the re-show below then
    // finds an action under way and presents nothing.
    if (!app_.getContextualMenuInterface().hasSelection() &&
        (tutorialKey_ == QLatin1String("scene3d_edit_room_dimensions") ||
         tutorialKey_ == QLatin1String("scene3d_create_loft")))
        isTutoUserAction = true;
    debugLine(QStringLiteral("isTutoUserAction tutorialButton: ") + flowBoolText(isTutoUserAction));
    // A later step may have disarmed this key, and the re-show looks at armed keys only.
    if (!tutorialKey_.isEmpty()) writeFlag(tutorialKey_, true);
    debugLine(QStringLiteral("tutorialKey: ") + tutorialKey_);
    scrollBrowserToTop();
    undoStartedAction();
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) return;
    if (buttonTimer_) scheduler->cancel(buttonTimer_);
    // The wait is 0.5 seconds here plus the 0.0 of the immediate re-show. A second tap within it
    // restarts the count, so quick taps lead to one reload.
    buttonTimer_ = scheduler->after(this, kTutorialButtonDelay, [this] {
        buttonTimer_ = 0;
        reloadTutorialStep(false);
    });
}

void GuidedTutorial::undoStartedAction() {
    const QString& key = tutorialKey_;
    if (key == QLatin1String("scene3d_draw_room") || key == QLatin1String("scene3d_draw_room_floor")) {
        if (toolkit::Button* room = button(TutorialControl::Room)) {
            // The same two calls as in selectRoomTracerForTutorial(). The button is toggled rather
            // than set, so a second round reverses the first; tool number and messages must match
            // the ones used there.
            host_.toggleToolBarButton(*room);
            host_.switchTracerTool(kTracerRoomTool, room, QLatin1String(kTracerActive),
                                   QLatin1String(kTracerInactive));
        }
    } else if (key == QLatin1String("scene3d_edit_room_dimensions")) {
        if (toolkit::Button* wall = button(TutorialControl::WallDimension)) wall->setSelected(false);
    } else if (key == QLatin1String("scene3d_open_door") || key == QLatin1String("scene3d_open_roof") ||
               key == QLatin1String("scene3d_drop_roof_window")) {
        reopenBrowser(TutorialControl::Architecture);
    } else if (key == QLatin1String("scene3d_open_sofa")) {
        reopenBrowser(TutorialControl::Objects);
    } else if (key == QLatin1String("scene3d_select_texture")) {
        reopenBrowser(TutorialControl::Textures);
    } else if (key == QLatin1String("scene3d_scale_sofa")) {
        if (toolkit::Button* dimensions = button(TutorialControl::Dimensions)) dimensions->setSelected(false);
        app_.getContextualMenuInterface().activateScaling(false);
    } else if (key == QLatin1String("scene3d_scale_roof")) {
        const toolkit::Button* dimensions = button(TutorialControl::Dimensions);
        // Sends the negation of the button's state and leaves the button alone: selected sends
        // false, unselected or missing sends true. The sofa's branch above always sends false.
        app_.getContextualMenuInterface().activateScaling(!(dimensions && dimensions->isSelected()));
    } else if (key == QLatin1String("scene3d_create_loft")) {
        // Takes back what performCreateLoftAction() did to the controls: the altitude button
        // selected and the contextual slider shown.
        if (toolkit::Button* altitude = button(TutorialControl::Altitude)) altitude->setSelected(false);
        if (QWidget* slider = host_.control(TutorialControl::ContextualSlider)) slider->hide();
    }
}

void GuidedTutorial::reopenBrowser(TutorialControl role) {
    toolkit::Button* tool = button(role);
    if (!tool) return;
    host_.deselectOtherToolBarButtons(*tool);
    // Set rather than toggled, because the button may still be selected from the first opening and
    // a toggle would then turn it off.
    tool->setSelected(true);
    host_.setToolBarAlpha(tool->isSelected() ? 1.0 : 0.7);
    host_.resetBrowserToHome();
    // The browsers get an empty completion: the step is presented by the re-show that
    // tutorialButtonTouched() schedules afterwards, not by the end of the opening.
    if (role == TutorialControl::Architecture)
        host_.openJoineryBrowser(tool, {});
    else if (role == TutorialControl::Objects)
        host_.openObjectsBrowser(QLatin1String(kTutorialFurnishingCategory), tool, {});
    else
        host_.openTexturesBrowser(tool, {});
}

void GuidedTutorial::homeButtonTouched() {
    host_.presentTutorialSkipPopUpOnTopController();
}

void GuidedTutorial::armTutorialStep(const QString& key, const std::function<void()>& presenter) {
    // The flag must be written before the presenter runs, since a presenter does nothing more for
    // an unarmed step.
    writeFlag(key, true);
    if (presenter) presenter();
}

void GuidedTutorial::sizeTransitionEnded() {
    if (!shouldShowTutorialProject()) return;
    // The roof window's step points into the browser where it has been scrolled to.
    if (tutorialKey_ != QLatin1String("scene3d_drop_roof_window")) scrollBrowserToTop();
    // In the background no re-show is scheduled and the mask is not taken off here; the editor
    // buttons are merely enabled again.
    if (host_.isApplicationInBackground())
        host_.disableAllButtons(false, nullptr);
    else
        reloadTutorialStep(true);
}

void GuidedTutorial::editorWillDisappear() {
    setAllTutorialStepsShown(false);
}

void GuidedTutorial::editorDidDisappear() {
    // With this flag down, a browser opening that finishes late runs no follow-up, because
    // whenOpened() reads the flag when the opening ends. Clearing started_ below lets the same
    // editor start the tutorial again when it reappears.
    shell::AppGlobals::shared().shouldShowTutorialProject = false;
    started_ = false;
    cancelTimers();
    completeHeldStep();
}

} // namespace tutorial
