#pragma once
// Where the core's outcomes lead the guided tutorial: the editor's application-delegate
// callbacks hand each outcome over here unchanged, and the router writes its diagnostic
// lines and presents the next step, or arms and presents an error variant, reopening the
// catalogue browser first where the error card points into it. The progress itself lives
// in the step flags; the router keeps only the short delay after the sofa's selection.
//
// A step outcome always ends the user's action and brings the browser to its top, even
// when the tutorial does not run (the core sends them only in the tutorial project); the
// dimension edit and the editor events act only while the tutorial runs. An error step
// behind a browser opening is armed before the opening: when the opening does not finish
// it is not shown, and the next re-show finds it. Owned by the editor next to its
// GuidedTutorial, which it must not outlive. Main thread.

#include <QObject>
#include <cstdint>

#include "GUI/Bindings/Types.h"
#include "GUI/Toolkit/Scheduler.h"

namespace tutorial {

class GuidedTutorial;
class TutorialEditorHost;

// The step the core judged, as it numbers them.
enum class TutorialCoreStep : std::int32_t {
    eNone = 0,
    eGo2D = 1,
    eTraceRoom = 2,
    eGo3D = 3,
    eDropDoor = 4,
    eDropCouch = 5,
    eSelectCouch = 6,
    eTraceRoomUpstairs = 7,
    eDropRoof = 8,
    eDropVelux = 9,
};

// The core's judgement of a step. The core never reports eValid for a step.
enum class TutorialStepResult : std::int32_t {
    eSuccess = 0,
    eOtherAction = 1,
    eAborted = 2,
    eRoofNotOnSlab = 3,
    eInvalidUnknown = 4,
    eRoomTooSmall = 5,
    eRoomTooBig = 6,
    eWallTooShort = 7,
    eWallTooLong = 8,
    eWireTooSmall = 9,
    eCotationEditionInexactMove = 10,
    eCotationEditionNoMove = 11,
    eValid = 12,
};

class TutorialRouter : public QObject {
public:
    // From the sofa's selection to the scaling step.
    static constexpr double kSofaSelectedDelay = 0.3;

    TutorialRouter(GuidedTutorial& tutorial, TutorialEditorHost& host);
    ~TutorialRouter() override;

    // The core's outcome of `step` (a TutorialCoreStep) with `result` (a
    // TutorialStepResult); steps and results it does not know write the first line only.
    void tutorialStepFinished(std::int32_t step, std::int32_t result);
    void roomCotationEdited(bindings::Validity validity);
    void objectScaled();
    void materialDroped();
    void storeyUp();
    void roofScaled();
    void roofLowered();
    void roofLoweredFailed();
    void storeyDown();

private:
    static bool tutorialRuns();
    void routeTraceRoom(std::int32_t result);
    void routeDropRoof(std::int32_t result);
    void routeDropVelux(std::int32_t result);
    // Arms `key`, reopens the joinery (or objects) browser and presents `key` once open.
    void reopenJoineryOn(const QString& key);
    void reopenObjectsOn(const QString& key);
    void armAndPresent(const QString& key);
    void presentScaleSofaLater();

    GuidedTutorial& tutorial_;
    TutorialEditorHost& host_;
    toolkit::Scheduler::TimerId sofaTimer_ = 0;
};

} // namespace tutorial
