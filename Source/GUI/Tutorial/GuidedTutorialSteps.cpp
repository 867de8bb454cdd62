// The step presenters: one recipe (present) over the rows of TutorialSteps.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/TutorialSteps.h"

namespace tutorial {

namespace {

// Every catalogue cell a step points at is highlighted twice as wide.
constexpr double kStepCellHolderMultiplier = 2.0;
// Kept as a constant because present() compares against it to log the armed state of this one
// step.
constexpr const char* kOpenDoorGifKey = "scene3d_open_door_gif";

} // namespace

// The result says only that the key names a known step. It is true as well when present() stops
// because the step is not armed, so it must not be read as "the step is on screen".
bool GuidedTutorial::presentStep(const QString& key) {
    const TutorialStepSpec* step = findTutorialStep(key);
    if (!step) return false;
    present(*step);
    return true;
}

// Runs a step in a fixed order: trace, optional clearing of the selection, armed check, core step,
// preparations, mask. What stands before the armed check happens for a disarmed step too; what
// stands after it does not.
void GuidedTutorial::present(const TutorialStepSpec& step) {
    const QString key = QLatin1String(step.key);
    if (step.traceLine) debugLine(QLatin1String(step.traceLine));
    if (key == QLatin1String(kOpenDoorGifKey))
        debugLine(QStringLiteral("shouldPresentTutorial scene3d_open_door_gif: ") +
                  (isArmed(key) ? QStringLiteral("true") : QStringLiteral("false")));
    // Placed before the armed check, so a step with this setting clears the selection even when it
    // is then not shown.
    if (step.clearsSelectionFirst) app_.clearSelection();
    // The gate for the whole tutorial: an unarmed step changes no flags and shows no mask. Whoever
    // wants a step to appear must arm its key first, as arm() does in the completions.
    if (!isArmed(key)) return;
    debugLine(QStringLiteral("Present tutorial key - ") + key);
    if (step.coreStep) app_.beginTutorialStep(*step.coreStep);
    // Preparations come first because they may close the browser, scroll it or hide a control, and
    // show() then looks up its target in the state they leave.
    prepare(step);
    show(step);
}

// Carries out the row's preparations in the order they are listed, so that order matters. If a key
// stands in both lists, WriteDisarms followed by WriteArms leaves it armed, while the reverse
// order leaves it disarmed.
void GuidedTutorial::prepare(const TutorialStepSpec& step) {
    using P = TutorialPreparation;
    for (P preparation : step.preparations) {
        switch (preparation) {
        // The row's list of keys to disarm takes effect only if this preparation is listed as
        // well; filling the list alone changes nothing. The same goes for the keys to arm.
        case P::WriteDisarms:
            for (const char* key : step.disarms) writeFlag(QLatin1String(key), false);
            break;
        case P::WriteArms:
            for (const char* key : step.arms) writeFlag(QLatin1String(key), true);
            break;
        case P::ResetWelcomeFlags:
            host_.resetWelcomeStepFlags();
            break;
        case P::RestrictToWallDimension:
            restrictTo(host_.control(TutorialControl::WallDimension));
            break;
        case P::RestrictToDimensions:
            restrictTo(host_.control(TutorialControl::Dimensions));
            break;
        case P::RestrictToNothing:
            restrictTo(nullptr);
            break;
        case P::EmptyKey:
            setTutorialKey(QString());
            break;
        case P::CloseBrowser:
            // The sender button may be absent. Only its deselection depends on it; the browser is
            // closed either way.
            if (toolkit::Button* sender = button(TutorialControl::SenderButton)) sender->setSelected(false);
            host_.closeBrowser();
            break;
        case P::BrowserToTop:
            scrollBrowserToTop();
            break;
        case P::ClearSelection:
            app_.clearSelection();
            break;
        case P::EndUserAction:
            isTutoUserAction = false;
            break;
        case P::StopWallDimensionChanging:
            // The button's look and the menu's mode are two separate states, so both are reset.
            // The mode is switched off even when there is no button to deselect.
            if (toolkit::Button* wall = button(TutorialControl::WallDimension)) wall->setSelected(false);
            app_.getContextualMenuInterface().activateWallDimensionChanging(false);
            break;
        case P::HideAltitudeSlider:
            // Button and slider are looked up independently, so a missing one does not keep the
            // other from being reset.
            if (toolkit::Button* altitude = button(TutorialControl::Altitude)) altitude->setSelected(false);
            if (QWidget* slider = host_.control(TutorialControl::ContextualSlider)) slider->hide();
            break;
        }
    }
}

// Makes an empty widget of zero size for a step that points at nothing. The tutorial owns it
// through blankTarget_ and hands out a raw pointer, which is valid only until the next call here
// replaces and deletes the widget.
QWidget* GuidedTutorial::newBlankTarget() {
    blankTarget_ = std::make_unique<QWidget>();
    blankTarget_->setGeometry(0, 0, 0, 0);
    return blankTarget_.get();
}

// Chooses one of three presentations: the end step, a catalogue cell, or the ordinary mask on a
// control or a blank target. The first two return early, so exactly one call to the manager is
// made per step.
void GuidedTutorial::show(const TutorialStepSpec& step) {
    const QString key = QLatin1String(step.key);
    // The manager receives callbacks that may run long after this call. They hold the tutorial
    // weakly, so one that arrives after its destruction does nothing.
    QPointer<GuidedTutorial> self(this);
    // Handled before the completions are looked up: the end step takes neither target nor bot
    // action, only the finish.
    if (step.isEnd) {
        manager_.presentTutorialEndStep(newBlankTarget(), key, [self] {
            if (self) self->finishTutorial();
        });
        return;
    }
    QColor highlight(Qt::white);
    // The row's alpha is a fraction from 0 to 1, as QColor expects: 0.5 gives a half transparent
    // white.
    highlight.setAlphaF(static_cast<float>(step.highlightAlpha));
    // Made afresh for each presentation and then moved into whichever call below is taken. After
    // that move the local callbacks must not be used again.
    StepCompletions completions = stepCompletions(step);
    // Cells are addressed by item number within section 0, so a row whose item is 3 points at the
    // fourth cell of the collection. A change in the catalogue's order moves the highlight to
    // another article.
    if (step.target.kind == TutorialStepTarget::Kind::Cell) {
        manager_.presentTutorialOnCollectionCell(
            host_.browserCollectionView(), toolkit::IndexPath{0, step.target.item}, key, highlight, step.tap,
            step.card, step.bot, kStepCellHolderMultiplier, step.side, step.close,
            std::move(completions.target), std::move(completions.bot));
        return;
    }
    QWidget* target = nullptr;
    // The control is asked for at the moment of showing, not stored in the row, so the step
    // follows whatever widget holds that role now.
    if (step.target.kind == TutorialStepTarget::Kind::Control) {
        target = host_.control(step.target.role);
    } else {
        target = newBlankTarget();
    }
    // The mask's home control asks, like the editor's home button, whether to leave.
    manager_.presentTutorial(target, key, highlight, step.tap, step.card, step.bot, step.side, false,
                             step.close, false, std::move(completions.target), std::move(completions.bot),
                             [self] {
                                 // The weak pointer is tested when the button is touched, not when
                                 // the mask is built.
                                 if (self) self->homeButtonTouched();
                             });
}

// This and the wrappers below each name one step for callers that should not spell out keys. They
// drop the result of presentStep(), so an unknown or unarmed step passes silently.
void GuidedTutorial::presentTutorialWelcome() {
    presentStep(QStringLiteral("scene3d_welcome"));
}

void GuidedTutorial::presentTutorialGo2d() {
    presentStep(QStringLiteral("scene3d_go2d"));
}

void GuidedTutorial::presentTutorialDrawRoom() {
    presentStep(QStringLiteral("scene3d_draw_room"));
}

// Also reached without this wrapper: the bot action of the plain step arms this key and presents
// it.
void GuidedTutorial::presentTutorialDrawRoomGif() {
    presentStep(QStringLiteral("scene3d_draw_room_gif"));
}

// This and the two errors below share the completion of the drawing step, so completing any of
// them starts the drawing again under "scene3d_draw_room", not under the error's own key.
void GuidedTutorial::presentTutorialDrawRoomTooSmallError() {
    presentStep(QStringLiteral("scene3d_draw_room_too_small_error"));
}

void GuidedTutorial::presentTutorialDrawRoomTooBigError() {
    presentStep(QStringLiteral("scene3d_draw_room_too_big_error"));
}

void GuidedTutorial::presentTutorialDrawRoomInvalidError() {
    presentStep(QStringLiteral("scene3d_draw_room_invalid_error"));
}

void GuidedTutorial::presentTutorialEditRoomDimensions() {
    presentStep(QStringLiteral("scene3d_edit_room_dimensions"));
}

void GuidedTutorial::presentTutorialEditRoomDimensionsGif() {
    presentStep(QStringLiteral("scene3d_edit_room_dimensions_gif"));
}

// The three dimension errors lead back to the wall dimension control through the same contextual
// action as the step itself.
void GuidedTutorial::presentTutorialEditRoomDimensionsTooSmallError() {
    presentStep(QStringLiteral("scene3d_edit_room_dimensions_too_small_error"));
}

void GuidedTutorial::presentTutorialEditRoomDimensionsTooBigError() {
    presentStep(QStringLiteral("scene3d_edit_room_dimensions_too_big_error"));
}

void GuidedTutorial::presentTutorialEditRoomDimensionsInvalidError() {
    presentStep(QStringLiteral("scene3d_edit_room_dimensions_invalid_error"));
}

// An interlude: completing it presents "go3d", which appears only if that key is armed by then.
void GuidedTutorial::presentTutorialDrawRoomBravo() {
    presentStep(QStringLiteral("scene3d_draw_room_bravo"));
}

void GuidedTutorial::presentTutorialGo3d() {
    presentStep(QStringLiteral("scene3d_go3d"));
}

// Completing this opens the joinery browser, and "open_door" is presented from that browser's
// callback.
void GuidedTutorial::presentTutorialOpenArchitectureMenu() {
    presentStep(QStringLiteral("scene3d_open_architecture_menu"));
}

void GuidedTutorial::presentTutorialOpenDoor() {
    presentStep(QStringLiteral("scene3d_open_door"));
}

// The only step for which present() logs the armed state before testing it, which helps to see why
// it did not appear.
void GuidedTutorial::presentTutorialOpenDoorGif() {
    presentStep(QStringLiteral("scene3d_open_door_gif"));
}

void GuidedTutorial::presentTutorialOpenDoorError() {
    presentStep(QStringLiteral("scene3d_open_door_error"));
}

void GuidedTutorial::presentTutorialPerfectDoorDrop() {
    presentStep(QStringLiteral("scene3d_perfect_door_drop"));
}

void GuidedTutorial::presentTutorialAddSofa() {
    presentStep(QStringLiteral("scene3d_add_sofa"));
}

void GuidedTutorial::presentTutorialOpenSofa() {
    presentStep(QStringLiteral("scene3d_open_sofa"));
}

void GuidedTutorial::presentTutorialOpenSofaError() {
    presentStep(QStringLiteral("scene3d_open_sofa_error"));
}

void GuidedTutorial::presentTutorialSelectSofa() {
    presentStep(QStringLiteral("scene3d_select_sofa"));
}

void GuidedTutorial::presentTutorialSelectSofaGif() {
    presentStep(QStringLiteral("scene3d_select_sofa_gif"));
}

// Its completion calls retrySofaSelection() instead of the selection action that the plain and gif
// steps share.
void GuidedTutorial::presentTutorialSelectSofaError() {
    presentStep(QStringLiteral("scene3d_select_sofa_error"));
}

void GuidedTutorial::presentTutorialScaleSofa() {
    presentStep(QStringLiteral("scene3d_scale_sofa"));
}

// Unlike most gif variants it does not share the target action of its plain step: it runs
// performScaleSofaAction(), while "scale_sofa" goes through the contextual action on the
// dimensions control.
void GuidedTutorial::presentTutorialScaleSofaGif() {
    presentStep(QStringLiteral("scene3d_scale_sofa_gif"));
}

void GuidedTutorial::presentTutorialPerfectScaleSofa() {
    presentStep(QStringLiteral("scene3d_perfect_scale_sofa"));
}

void GuidedTutorial::presentTutorialAddTexture() {
    presentStep(QStringLiteral("scene3d_add_texture"));
}

void GuidedTutorial::presentTutorialSelectTexture() {
    presentStep(QStringLiteral("scene3d_select_texture"));
}

void GuidedTutorial::presentTutorialSelectTextureGif() {
    presentStep(QStringLiteral("scene3d_select_texture_gif"));
}

void GuidedTutorial::presentTutorialGoodChoice() {
    presentStep(QStringLiteral("scene3d_good_choice"));
}

void GuidedTutorial::presentTutorialFloorUp() {
    presentStep(QStringLiteral("scene3d_floor_up"));
}

// Has a key and an error step of its own. Its drawing action carries "scene3d_draw_room_floor",
// which keeps it apart from the first room.
void GuidedTutorial::presentTutorialDrawRoomFloor() {
    presentStep(QStringLiteral("scene3d_draw_room_floor"));
}

void GuidedTutorial::presentTutorialDrawRoomFloorGif() {
    presentStep(QStringLiteral("scene3d_draw_room_floor_gif"));
}

void GuidedTutorial::presentTutorialDrawRoomFloorError() {
    presentStep(QStringLiteral("scene3d_draw_room_floor_error"));
}

void GuidedTutorial::presentTutorialDrawRoomFloorBravo() {
    presentStep(QStringLiteral("scene3d_draw_room_floor_bravo"));
}

void GuidedTutorial::presentTutorialRoofFloorUp() {
    presentStep(QStringLiteral("scene3d_roof_floor_up"));
}

void GuidedTutorial::presentTutorialOpenArchitectureRoof() {
    presentStep(QStringLiteral("scene3d_open_architecture_roof"));
}

void GuidedTutorial::presentTutorialOpenArchitectureRoofGif() {
    presentStep(QStringLiteral("scene3d_open_architecture_roof_gif"));
}

void GuidedTutorial::presentTutorialOpenRoof() {
    presentStep(QStringLiteral("scene3d_open_roof"));
}

void GuidedTutorial::presentTutorialOpenRoofGif() {
    presentStep(QStringLiteral("scene3d_open_roof_gif"));
}

void GuidedTutorial::presentTutorialOpenRoofError() {
    presentStep(QStringLiteral("scene3d_open_roof_error"));
}

// Shares its completion with the other roof error: both open the roof category again, without
// scrolling to the roof window.
void GuidedTutorial::presentTutorialOpenRoofWrongObjectError() {
    presentStep(QStringLiteral("scene3d_open_roof_wrong_object_error"));
}

void GuidedTutorial::presentTutorialScaleRoof() {
    presentStep(QStringLiteral("scene3d_scale_roof"));
}

void GuidedTutorial::presentTutorialScaleRoofGif() {
    presentStep(QStringLiteral("scene3d_scale_roof_gif"));
}

void GuidedTutorial::presentTutorialDropRoofBravo() {
    presentStep(QStringLiteral("scene3d_drop_roof_bravo"));
}

void GuidedTutorial::presentTutorialCreateLoft() {
    presentStep(QStringLiteral("scene3d_create_loft"));
}

void GuidedTutorial::presentTutorialCreateLoftGif() {
    presentStep(QStringLiteral("scene3d_create_loft_gif"));
}

void GuidedTutorial::presentTutorialCreateLoftError() {
    presentStep(QStringLiteral("scene3d_create_loft_error"));
}

// Completing it opens the joinery browser first and presents "drop_roof_window" from its callback,
// the same path as for the door.
void GuidedTutorial::presentTutorialOpenRoofWindow() {
    presentStep(QStringLiteral("scene3d_open_roof_window"));
}

void GuidedTutorial::presentTutorialDropRoofWindow() {
    presentStep(QStringLiteral("scene3d_drop_roof_window"));
}

void GuidedTutorial::presentTutorialDropRoofWindowError() {
    presentStep(QStringLiteral("scene3d_drop_roof_window_error"));
}

void GuidedTutorial::presentTutorialDropRoofWindowWrongObjectError() {
    presentStep(QStringLiteral("scene3d_drop_roof_window_wrong_object_error"));
}

void GuidedTutorial::presentTutorialFloorDown() {
    presentStep(QStringLiteral("scene3d_floor_down"));
}

// Starts the closing chain: completing this presents "share_project", and completing that presents
// "end", each subject to the armed check.
void GuidedTutorial::presentTutorialLoftBravo() {
    presentStep(QStringLiteral("scene3d_loft_bravo"));
}

void GuidedTutorial::presentTutorialShareProject() {
    presentStep(QStringLiteral("scene3d_share_project"));
}

// Has no row among the completions, so its key yields no target or bot action.
void GuidedTutorial::presentTutorialEnd() {
    presentStep(QStringLiteral("scene3d_end"));
}

} // namespace tutorial
