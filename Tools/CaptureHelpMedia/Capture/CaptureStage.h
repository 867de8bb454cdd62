#pragma once
// The stage the help's pictures and the tutorial's animations are captured on: the real
// editor over the real core (the editor's test kit), in a window of 960 × 600 points at one
// pixel a point, on a new project, driven as a user drives it — a tap on a bar's button, a
// drag on the plan, a catalogue cell dragged into the scene — on the fixture's clock, so a
// capture does not depend on the machine's speed.
//
// A still is the window, or a part of it, brought to 640 × 480 and written as a PNG of
// few enough colours to stay small; an animation is what the user does, 10 frames a
// second, of the part of the window the action aims at and changes, written as a GIF with
// the pointer drawn on it.
//
// The files go to the folder VELMORA_HELP_MEDIA_OUT names (scripts/capture-help-media.sh
// sets it to Data/GUI/Common). Main thread.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GifWriter.h"

class QWidget;

namespace helpmedia::capture {

class CaptureStage : public editor::testing::RealCoreEditorTest {
protected:
    static constexpr int kWindowWidth = 960;
    static constexpr int kWindowHeight = 600;
    static constexpr double kHouseAbove = 3.3; // metres
    static constexpr double kDropLift = 1.5;   // metres

    void SetUp() override;
    void TearDown() override;
    // The project the case works on, shown in the editor at the window's size: a new one.
    virtual void openProject();
    // Called before and after each picture of the window is taken.
    virtual void beforeGrab() {}
    virtual void afterGrab() {}
    // A widget kept out of the pictures, through which the scene is seen.
    virtual const QWidget* leftOutOfPictures() const { return nullptr; }
    // Whether a mouse event over `under` moves the pointer drawn on the frames
    // (followPointer()); `down`: the button pressed (true) or released (false), none for
    // a move.
    virtual bool showsPointer(const QWidget* under, std::optional<bool> down) { return true; }

    // --- Time, with the frames of a recording taken on the way.
    void tick();
    void wait(double seconds);

    // --- The user's input. Points are the editor screen's.
    // The centre of the render view, and a point `metres` from it on the plan (x right,
    // y down), at the plan's scale.
    QPointF centre() const;
    QPointF onPlan(double x, double y) const;
    // A tap on a widget (a button of a bar, a cell), then 0.6 s.
    void tapWidget(QWidget* widget);
    // A tap on the render view.
    void tapView(QPointF at);
    // A one-finger drag on the render view: the press a pan's travel before `from` on the
    // line to `to` (a pan begins once the pointer has moved), `moves` moves, the release
    // after the pointer rested `rest` seconds (so that a pan of the view ends there and
    // does not glide on).
    void dragView(QPointF from, QPointF to, int moves = 20, double rest = 0);
    // A press right on `from`, a drag to `to` and a release there, with no lead-in: the
    // drag of a grip, which a press beside it would miss.
    void dragGrip(QPointF from, QPointF to, int moves = 20);
    // A press on `from`, a drag to `to` and a release, through the window: the drag of a
    // control over the view, such as a slider's thumb (screen points).
    void dragControl(QPointF from, QPointF to, int moves = 20);
    // `moves` moves of the pressed pointer through the window on the line from `from` to
    // `to` (screen points), `ticks` frames before each, the drawn pointer following.
    void moveAlong(QPointF from, QPointF to, int moves, int ticks = 1);
    // A frame, the release at `to`, and 0.8 s for what it starts.
    void releaseAt(QPointF to);
    // The points of the scale grips (the blue arrows about a selected item) drawn in
    // `area` of the render view (screen points), every other point looked at.
    std::vector<QPointF> gripsIn(QRectF area);
    // The tracer `tool`, through its bar button, and a drag from corner to corner.
    void traceRectangle(QWidget* button, QPointF from, QPointF to);
    // Four walls with the wall tool around the rectangle.
    void wallsAround(QPointF topLeft, QPointF bottomRight);
    // The browser of `button` opened and the categories `path` (ids) opened in turn.
    void openCatalogue(QWidget* button, const QStringList& path);
    // The cell of the open list whose object or material has that id (the first cell for
    // an empty id), dragged to `to`.
    void dragCell(const QString& id, QPointF to);
    // openCatalogue() and dragCell(): an item of the catalogue dropped at `to`; the first
    // of the list for an empty id.
    void drop(QWidget* button, const QStringList& path, const QString& id, QPointF to);
    // The plan, or the 3D view, and the camera's move.
    void showPlan();
    void show3D();
    // Mouse-wheel notches over the render view's middle (positive: closer), then the
    // camera's move.
    void zoom(double notches);
    // The browser closed by the button that opened it, when it is open.
    void closeBrowser();

    // --- The house on the plan.
    // A point of the house's plan, `x`, `y` metres from its middle, which lies above the
    // view's middle so that the browser, which opens over the view's lower half, leaves
    // the house in sight.
    QPointF house(double x, double y) const { return onPlan(x, y - kHouseAbove); }
    // Where a catalogue item is let go for it to land at `x`, `y` of the house: the scene
    // takes an item that far above the pointer, where the item's picture rides while it is
    // dragged.
    QPointF dropPoint(double x, double y) const { return house(x, y + kDropLift); }
    // An item dropped on the house's plan, the browser closed after.
    void dropOnPlan(QWidget* button, const QStringList& path, const QString& id, double x, double y);
    // The plan, and a room of 6 × 5 m about its middle traced with the room tool.
    void planAndRoom();
    QWidget* architecture() const;
    QWidget* furniture() const;
    QWidget* paint() const;

    // --- What is captured.
    // A rectangle of `width` × `height` about `middle` (the screen's points).
    static QRect around(QPointF middle, int width, int height);
    // The window as shown, the render view's frame within it; with `sceneArea`, where the
    // render view shows through the widgets over it (white) at that moment.
    QImage window(QImage* sceneArea = nullptr);
    // `part` (of the window, in points) brought to 640 × 480 (its ratio kept by widening
    // it or heightening it about its centre, inside the window) and written as
    // "<name>.png"; with a play badge for a video's thumbnail.
    void still(const QString& name, std::optional<QRect> part = std::nullopt, bool playBadge = false);
    // Starts recording the window, 10 frames a second, with the pointer from its next move.
    void record();
    bool recording() const { return recording_.has_value(); }
    // The frames recorded written as "<name>.gif": the part of the window that takes in
    // `target` (window points; may be empty), the pointer's path and all that changed on
    // screen, no larger than the animation's limits allow; the last frame held
    // `holdSeconds`, the whole within the animation's length.
    void finishRecording(const QString& name, QRect target, double holdSeconds = 1.0);
    // From now on, the pointer drawn on the frames follows the mouse events the window's
    // widgets receive, whoever sends them (a scenario's own input).
    void followPointer();
    // The mouse's button is down, as far as the frames show.
    bool pointerDown() const { return pressed_; }

public:
    // The folder the files are written to (VELMORA_HELP_MEDIA_OUT).
    static QString outputFolder();

private:
    void grabRecordedFrame();
    QImage sceneArea() const;
    QPointF inWindow(QPointF inScreen) const;

    struct Shot {
        QImage shown;                   // the whole window
        QImage sceneArea;               // where the 3D view or the plan shows
        std::optional<QPointF> pointer; // in the window's points
        bool pressed = false;
    };
    struct Recording {
        double sinceFrame = 0;
        std::vector<Shot> shots;
    };
    std::optional<Recording> recording_;
    QPointer<QWidget> browserButton_; // the bar button that opened the browser
    std::optional<QPointF> pointer_;  // in the window's points
    bool pressed_ = false;
    // A press since the last frame, shown even when its release came before the frame.
    bool pressedSinceFrame_ = false;
    std::unique_ptr<QObject> pointerFollower_;
};

// `part` of `shown` written as the still "<name>.png", as CaptureStage::still() writes it.
void writeStill(const QImage& shown, QRect part, const QString& name, bool playBadge = false);

} // namespace helpmedia::capture
