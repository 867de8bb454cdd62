#pragma once
// The guided tutorial's happy path on the real editor and core, step by step as a user
// goes through it: the shown step's hole (or the dim) clicked, then the step's own action
// with real input — a room dragged on the render view, a wall's length typed in the
// dimension field, the view bar's buttons — until the core's outcome brings the next
// step. The stage gives the clock, the frames and the editor; the scenario holds no test
// framework, so that a benchmark or a capture tool can drive it as well: beforeAction and
// afterAction are told around each step's action (a recorder's frames; a recorder that
// leaves the masks out of its pictures hides them only while it grabs, since a transparent
// mask lets clicks through).
//
// A step's action returns what went wrong, or nothing. Main thread.

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bindings {
class Application;
class ObjectInformation;
namespace testing {
struct ScaleGripOnScreen;
}
} // namespace bindings

namespace tutorial {
class TutorialMask;
}

namespace editor {
class BuildViewController;
}

namespace editor::testing {

// What the scenario needs of its surroundings (a test fixture, a benchmark).
class TutorialStage {
public:
    virtual ~TutorialStage() = default;
    // At least `seconds` of the one clock, with the frames the core asks for.
    virtual void run(double seconds) = 0;
    virtual BuildViewController& editor() = 0;
    virtual bindings::Application& app() = 0;
};

class TutorialScenario {
public:
    // The number of steps of the happy path.
    static constexpr int kHappyPathSteps = 32;
    // The room drawn on the ground storey, in metres (the tutorial takes rooms of 20 to
    // 100 m² indoors), and the length typed for its top wall.
    static constexpr double kRoomWidth = 6.0;
    static constexpr double kRoomDepth = 5.0;
    static constexpr const char* kTypedWallLength = "7";

    struct Step {
        const char* key;
        // The user's action once the step is on screen; empty: not driven yet.
        std::string (TutorialScenario::*action)();
    };
    using StepCallback = std::function<void(int index, const QString& key)>;

    explicit TutorialScenario(TutorialStage& stage);

    // The 32 steps in the order the happy path shows them.
    static const std::vector<Step>& happyPath();

    // Runs step `index` of the happy path: checks that it is the step on screen, tells
    // beforeAction, acts, tells afterAction. Empty on success, else what went wrong.
    std::string runStep(int index);
    // Steps from the first up to `count` (all by default); stops at the first failure,
    // whose message it returns with the step's key.
    std::string runSteps(int count = kHappyPathSteps);
    // The step of index `index` has an action this driver can perform.
    static bool isDriven(int index);

    StepCallback beforeAction;
    StepCallback afterAction;

    // The key of the step on screen (the tutorial manager's last), or empty.
    static QString presentedKey();
    static tutorial::TutorialMask* shownMask();

    // --- What a user does ----------------------------------------------------------------
    // The shown step ended as the user ends it: a click in its hole when only its target
    // ends it, on the dim otherwise.
    std::string completeShownStep();
    std::string clickDim();
    // A click at `at`, in the window's points, then the mask's fade.
    void clickWindow(QPoint at);
    // A mouse drag on the render view, in its points, that a pan follows.
    void dragOnRenderView(QPointF from, QPointF to);
    void clickRenderView(QPointF at);
    // A press at `from` on the render view (a grip), moves to `to`, the release there.
    void pressDragRelease(QPointF from, QPointF to);
    // The plan's room, a centred rectangle of kRoomWidth × kRoomDepth, in view points.
    QRectF roomRect() const;
    // A wall's length typed in the dimension field over its label, then Return.
    std::string typeWallLength(QPointF wallMiddle, QPointF outward, const QString& length);
    // The browser's cell of `item` dragged with the mouse onto the render view at `to`
    // (its points).
    std::string dragGridItem(int item, QPointF to);
    // A catalogue record dragged onto the render view at `to` (its points) from outside the
    // browser, as the editor's own drags from a picture of a record go: a long press on a
    // stand-in picture (a child of the editor, at its upper left) begins the session, which
    // carries the record's identifier, and the release drops it there.
    std::string dragRecordFromElsewhere(const bindings::ObjectInformation& record, QPointF to);
    // The contextual slider's thumb dragged to its minimum with the mouse.
    std::string dragSliderToMinimum();
    // Where the catalogue's objects are dropped (and the sofa then clicked) in the 3D view
    // of the room: on its back wall, or on its floor.
    QPointF dropPoint(bool onWall) const;

    // Frames until `key` is the step on screen, at most `seconds`; what is on screen
    // otherwise.
    std::string awaitStep(const char* key, double seconds = 3.0);

private:
    std::optional<QPoint> holePoint(tutorial::TutorialMask& mask) const;
    std::optional<QPointF> findLabel(QPointF middle, QPointF normal);
    QWidget* window() const;
    // The shown scale grips of slots firstSlot to firstSlot + count - 1, where the bridge's
    // test kit finds them on the render view.
    std::vector<bindings::testing::ScaleGripOnScreen> shownGrips(int firstSlot, int count);
    // `grip` pressed and dragged `distance` points outwards.
    void pullGrip(const bindings::testing::ScaleGripOnScreen& grip, double distance);

    std::string welcome();
    std::string go2d();
    std::string drawRoom();
    std::string editRoomDimensions();
    std::string tapOnly();
    std::string go3d();
    std::string openBrowser();
    std::string dropFirstItem();
    std::string selectDropped();
    std::string scaleSofa();
    std::string changeStorey();
    std::string drawRoomUpstairs();
    std::string dropRoof();
    std::string scaleRoof();
    std::string lowerRoof();
    std::string dropRoofWindow();
    std::string goHome();

    TutorialStage& stage_;
};

} // namespace editor::testing
