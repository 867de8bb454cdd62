/*
 * Turns the outcome of each tutorial action into the next card. Every public event method writes a
 * trace line first; the dimension edit and the editor events then stop unless the tutorial project
 * is showing, while step outcomes carry on regardless. Success goes to a presenter of
 * GuidedTutorial. Failure mostly picks an error key, which is armed and then presented, either
 * directly or once a catalogue browser has reopened. Which step is due is not remembered here; the
 * only state kept is the timer of the delayed sofa-scaling card.
 */
#include "GUI/Tutorial/TutorialRouter.h"

#include <QPointF>
#include <QPointer>
#include <QString>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/GuidedTutorial.h"
#include "GUI/Tutorial/TutorialEditorHost.h"

namespace tutorial {

namespace {

using Step = TutorialCoreStep;
using Result = TutorialStepResult;

// Turns the enumerator into the core's integer type, so that a raw result can be compared without
// first being cast to the enum.
constexpr std::int32_t value(Result result) {
    return static_cast<std::int32_t>(result);
}

// The text is read as UTF-8 because some messages hold accented French letters, which a Latin-1
// reading would garble.
void line(const char* text) {
    debugLine(QString::fromUtf8(text));
}

// The first line of every editor event: "----- ApplicationDelegate Tutorial
// BuildViewController - <event>() -----".
void eventLine(const char* event) {
    // The name is read as Latin-1, so event names must stay plain ASCII. "storeyUp" ends the line
    // as "- storeyUp() -----".
    debugLine(QStringLiteral("----- ApplicationDelegate Tutorial BuildViewController - ") +
              QLatin1String(event) + QStringLiteral("() -----"));
}

} // namespace

TutorialRouter::TutorialRouter(GuidedTutorial& tutorial, TutorialEditorHost& host)
    : tutorial_(tutorial), host_(host) {}

TutorialRouter::~TutorialRouter() {
    // The timer's callback writes to this object, so a pending one must be cancelled here. An id
    // of 0 means none is pending.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance(); scheduler && sofaTimer_)
        scheduler->cancel(sofaTimer_);
}

bool TutorialRouter::tutorialRuns() {
    // Read again at every event, so a change of the flag takes effect at the next one.
    return shell::AppGlobals::shared().shouldShowTutorialProject;
}

void TutorialRouter::armAndPresent(const QString& key) {
    // The callback takes its own copy of the key, because callers pass temporaries that end with
    // the call.
    tutorial_.armTutorialStep(key, [this, key] { tutorial_.presentStep(key); });
}

void TutorialRouter::reopenJoineryOn(const QString& key) {
    // Armed with an empty callback: the card must wait for the browser, so arming alone presents
    // nothing.
    tutorial_.armTutorialStep(key, {});
    // The browser opens later, and the tutorial may be gone by then; the guarded pointer turns
    // null in that case. The callback does not capture the router, so it does not depend on the
    // router still existing.
    QPointer<GuidedTutorial> tutorial(&tutorial_);
    tutorial_.openJoineryBrowserForTutorial([tutorial, key] {
        if (!tutorial) return;
        // Only the door error writes a line here; the roof and roof window keys that share this
        // path are presented without one.
        if (key == QLatin1String("scene3d_open_door_error"))
            line("La porte est invalide, j'attends que le browser réapparaisse pour afficher la vignette "
                 "d'erreur");
        tutorial->presentStep(key);
    });
}

// The same order as reopenJoineryOn (arm, open, present from the callback), but with the objects
// browser, for a failed sofa drop.
void TutorialRouter::reopenObjectsOn(const QString& key) {
    tutorial_.armTutorialStep(key, {});
    QPointer<GuidedTutorial> tutorial(&tutorial_);
    tutorial_.openObjectsBrowserForTutorial([tutorial, key] {
        if (tutorial) tutorial->presentStep(key);
    });
}

void TutorialRouter::presentScaleSofaLater() {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    // Without a scheduler the scaling card is not presented at all, not even at once.
    if (!scheduler) return;
    // A new selection restarts the wait. With a delay of 0.3, selections at 0 and 0.2 give one
    // card at 0.5 rather than two cards.
    if (sofaTimer_) scheduler->cancel(sofaTimer_);
    QPointer<GuidedTutorial> tutorial(&tutorial_);
    sofaTimer_ = scheduler->after(this, kSofaSelectedDelay, [this, tutorial] {
        // The timer has fired, so its id is forgotten before anything else; otherwise the
        // destructor or the next selection would cancel a spent id.
        sofaTimer_ = 0;
        if (tutorial) tutorial->presentTutorialScaleSofa();
    });
}

// Does the work common to all steps, then branches on the step. Steps with only one kind of
// failure are handled here from `success`; those that tell failures apart get the raw result in
// their own route method.
void TutorialRouter::tutorialStepFinished(std::int32_t step, std::int32_t result) {
    eventLine("tutorialStepFinished");
    tutorial_.isTutoUserAction = false;
    // No browser may be there, in which case there is nothing to scroll. This comes before the
    // switch, so a catalogue reopened by an error route is not scrolled by this call.
    if (toolkit::CollectionView* browser = host_.browserCollectionView())
        browser->setContentOffset(QPointF(0, 0), true);

    // Anything but 0 counts as failure. An aborted door drop (2), for instance, takes the same
    // path as a misplaced one and reopens the joinery browser.
    const bool success = result == value(Result::eSuccess);
    // The enum has a fixed underlying type, so casting an unknown number is well defined; it
    // matches no case and falls out of the switch.
    switch (static_cast<Step>(step)) {
    case Step::eGo2D:
        line("Go2d");
        line(success ? "Go2d success" : "Go2d failed");
        // A failure here has no error card: it is traced and nothing is armed or presented.
        if (success) tutorial_.presentTutorialDrawRoom();
        return;
    case Step::eTraceRoom:
        routeTraceRoom(result);
        return;
    case Step::eGo3D:
        line("Go3d");
        line(success ? "Go3d success" : "Go3d failed");
        if (success) tutorial_.presentTutorialOpenArchitectureMenu();
        return;
    case Step::eDropDoor:
        line("Door");
        if (success) {
            line("Drop door success");
            tutorial_.presentTutorialPerfectDoorDrop();
        } else {
            line("Drop door failed");
            reopenJoineryOn(QStringLiteral("scene3d_open_door_error"));
        }
        return;
    case Step::eDropCouch:
        line("Drop sofa");
        if (success) {
            line("Drop sofa success");
            tutorial_.presentTutorialSelectSofa();
        } else {
            line("Drop sofa failed");
            reopenObjectsOn(QStringLiteral("scene3d_open_sofa_error"));
        }
        return;
    case Step::eSelectCouch:
        line("Select sofa");
        if (success) {
            line("Select sofa success");
            // The empty key has no entry in tutorialTargetControl, so no control is named during
            // the wait for the scaling card.
            tutorial_.setTutorialKey(QString());
            presentScaleSofaLater();
        } else {
            line("Ce n'est pas un canapé");
            // No catalogue is reopened for this error, so the card is presented through the arming
            // callback.
            armAndPresent(QStringLiteral("scene3d_select_sofa_error"));
        }
        return;
    case Step::eTraceRoomUpstairs:
        if (success) {
            line("Trace room upstairs success");
            tutorial_.presentTutorialDrawRoomFloorBravo();
        } else {
            line("Trace room upstairs failed");
            armAndPresent(QStringLiteral("scene3d_draw_room_floor_error"));
        }
        return;
    case Step::eDropRoof:
        routeDropRoof(result);
        return;
    case Step::eDropVelux:
        routeDropVelux(result);
        return;
    case Step::eNone:
        return;
    }
    // A step the core does not number: the first line only.
}

void TutorialRouter::routeTraceRoom(std::int32_t result) {
    line("TraceRoom");
    switch (static_cast<Result>(result)) {
    case Result::eSuccess:
        line("TraceRoom success");
        tutorial_.presentTutorialEditRoomDimensions();
        return;
    case Result::eRoomTooSmall:
    // A wall that is too short shares the card of a room that is too small: results 5 and 7 both
    // lead to the same key. Too big and too long (6 and 8) are paired likewise.
    case Result::eWallTooShort:
        line("Room too small");
        armAndPresent(QStringLiteral("scene3d_draw_room_too_small_error"));
        return;
    case Result::eRoomTooBig:
    case Result::eWallTooLong:
        line("Room too big");
        armAndPresent(QStringLiteral("scene3d_draw_room_too_big_error"));
        return;
    default:
        // An aborted trace too: no room was made, which the invalid-room card tells.
        line("Invalid error");
        armAndPresent(QStringLiteral("scene3d_draw_room_invalid_error"));
        return;
    }
}

// Success, a wrong object and an abort return from inside the switch. The cases that break differ
// only in their trace line and share the error card after it.
void TutorialRouter::routeDropRoof(std::int32_t result) {
    line("Roof");
    switch (static_cast<Result>(result)) {
    case Result::eSuccess:
        line("Drop roof success");
        tutorial_.presentTutorialScaleRoof();
        return;
    case Result::eOtherAction:
        line("otherAction: Je n'ai pas posé un toit?");
        reopenJoineryOn(QStringLiteral("scene3d_open_roof_wrong_object_error"));
        return;
    // An abort arms nothing and leaves the browser closed, unlike the default case, which shows
    // the error card.
    case Result::eAborted:
        line("Aborted");
        return;
    case Result::eRoofNotOnSlab:
        line("roofNotOnSlab: Le toit a été posé sur l'herbe");
        break;
    case Result::eInvalidUnknown:
        line("invalidUnknown: Drop roof error wrong place");
        break;
    default:
        line("default");
        break;
    }
    reopenJoineryOn(QStringLiteral("scene3d_open_roof_error"));
}

// Differs from the roof in its default: an abort (2) or any result not listed is dropped without
// an error card or a further trace line.
void TutorialRouter::routeDropVelux(std::int32_t result) {
    line("Velux");
    switch (static_cast<Result>(result)) {
    case Result::eSuccess:
        line("Drop velux success");
        tutorial_.presentTutorialFloorDown();
        return;
    case Result::eOtherAction:
        line("otherAction: Je n'ai pas posé une fenêtre de toit");
        reopenJoineryOn(QStringLiteral("scene3d_drop_roof_window_wrong_object_error"));
        return;
    case Result::eInvalidUnknown:
        line("invalidUnknown: Drop velux error wrong place");
        reopenJoineryOn(QStringLiteral("scene3d_drop_roof_window_error"));
        return;
    default:
        return;
    }
}

void TutorialRouter::roomCotationEdited(bindings::Validity validity) {
    // Written out in full because eventLine puts the closing dashes right after the parentheses,
    // leaving no room for "validity".
    line("----- ApplicationDelegate Tutorial BuildViewController - roomCotationEdited() validity -----");
    if (!tutorialRuns()) return;
    tutorial_.isTutoUserAction = false;
    using V = bindings::Validity;
    switch (validity) {
    case V::eValid:
        line("Cotation valides");
        tutorial_.presentTutorialDrawRoomBravo();
        return;
    case V::eRoomTooSmall:
    case V::eWallTooShort:
        line("Room too small");
        armAndPresent(QStringLiteral("scene3d_edit_room_dimensions_too_small_error"));
        return;
    case V::eRoomTooBig:
    case V::eWallTooLong:
        line("Room too big");
        armAndPresent(QStringLiteral("scene3d_edit_room_dimensions_too_big_error"));
        return;
    // An unchanged dimension is not an error: no card follows, but the user's action has already
    // been ended above.
    case V::eCotationEditionNoMove:
        line("No move");
        return;
    default:
        line("Invalid error");
        armAndPresent(QStringLiteral("scene3d_edit_room_dimensions_invalid_error"));
        return;
    }
}

// The event does not say what was scaled, so whether the card is due rests on the presenter's own
// flag check.
void TutorialRouter::objectScaled() {
    eventLine("objectScaled");
    if (!tutorialRuns()) return;
    tutorial_.isTutoUserAction = false;
    tutorial_.presentTutorialPerfectScaleSofa();
}

void TutorialRouter::materialDroped() {
    eventLine("materialDroped");
    if (!tutorialRuns()) return;
    tutorial_.isTutoUserAction = false;
    tutorial_.presentTutorialGoodChoice();
}

// Leaves isTutoUserAction as it was, as do roofScaled and storeyDown; the other editor events
// clear it before presenting.
void TutorialRouter::storeyUp() {
    eventLine("storeyUp");
    if (!tutorialRuns()) return;
    // The first floor's step or the roof's: the one armed shows.
    tutorial_.presentTutorialDrawRoomFloor();
    tutorial_.presentTutorialOpenArchitectureRoof();
}

void TutorialRouter::roofScaled() {
    eventLine("roofScaled");
    if (!tutorialRuns()) return;
    tutorial_.presentTutorialDropRoofBravo();
}

void TutorialRouter::roofLowered() {
    eventLine("roofLowered");
    if (!tutorialRuns()) return;
    tutorial_.isTutoUserAction = false;
    tutorial_.presentTutorialOpenRoofWindow();
}

void TutorialRouter::roofLoweredFailed() {
    eventLine("roofLoweredFailed");
    if (!tutorialRuns()) return;
    tutorial_.isTutoUserAction = false;
    // The error has its own presenter, so no key is armed from here.
    tutorial_.presentTutorialCreateLoftError();
}

void TutorialRouter::storeyDown() {
    eventLine("storeyDown");
    if (!tutorialRuns()) return;
    tutorial_.presentTutorialLoftBravo();
}

} // namespace tutorial
