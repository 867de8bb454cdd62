/*
 * Checks DragController by playing pointer events into a real window and comparing what the drag
 * source and the drop targets hear. The test doubles Source and Target write every call into one
 * shared Log, so the order between them can be checked as well as the calls. The controller asks
 * the source for items, shows a preview, tells the target under the pointer of entry, moves and
 * exit, and on release either has it perform the drop or cancels. The source hears one end in both
 * cases. The last test sends drop events from outside, which must not reach a target.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainterPath>
#include <QTest>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/DragSource.h"
#include "GUI/Toolkit/DropTarget.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::DragController;
using toolkit::DragItem;
using toolkit::DragPreview;
using toolkit::DragSession;
using toolkit::DropOperation;
using toolkit::DropProposal;
using toolkit::testing::drag;
using toolkit_test::Screen;

namespace {

// The switch has no default, so a compiler can warn when an operation is added. The final return
// serves values outside the enumeration.
const char* operationName(DropOperation operation) {
    switch (operation) {
    case DropOperation::Cancel:
        return "cancel";
    case DropOperation::Forbidden:
        return "forbidden";
    case DropOperation::Copy:
        return "copy";
    case DropOperation::Move:
        return "move";
    }
    return "?";
}

// Everything the source and the targets hear, in order; a run of moves over one target
// is one line.
struct Log {
    QStringList lines;
    // The number of move events depends on how finely the pointer's path is divided, so equal
    // "moved" lines in a row are kept once. Only the last line is compared: a target that is left
    // and entered again gets a new "moved" line.
    void add(const QString& line) {
        if (line.startsWith("moved") && !lines.isEmpty() && lines.back() == line) return;
        lines << line;
    }
};

class Source : public toolkit::DragSource {
public:
    Source(Log& log, QWidget* view) : log_(log), view_(view) {}

    // The position is relative to the view the controller watches. A press at (40, 40) in the
    // window is (30, 30) here, as the view stands at (10, 10), and yields two items. The numbers 2
    // and 5 let a test tell which item arrived.
    QList<DragItem> dragItems(QPointF at) override {
        if (at.y() > 80) return {}; // the lower part holds nothing to drag
        return {DragItem{"Project", R"({"index":"2"})", QVariant(2)},
                DragItem{"Project", R"({"index":"5"})", QVariant(5)}};
    }
    DragPreview liftPreview(const DragItem&) override {
        // A picture takes precedence and is sent without a view; otherwise the view itself serves
        // as the preview.
        if (!image.isNull()) return DragPreview{nullptr, image, clip};
        return DragPreview{view_, {}, {}};
    }
    void dragWillBegin(DragSession& session) override {
        log_.add(QStringLiteral("will begin with %1 items").arg(session.items().size()));
    }
    void dragDidEnd(DragSession&, DropOperation operation) override {
        log_.add(QStringLiteral("end ") + operationName(operation));
    }

    // A picture in place of the view, when set.
    QImage image;
    QPainterPath clip;

private:
    Log& log_;
    QWidget* view_;
};

class Target : public toolkit::DropTarget {
public:
    Target(Log& log, QString name, DropOperation operation)
        : log_(log), name_(std::move(name)), operation_(operation) {}

    void dragEntered(DragSession&) override { log_.add("entered " + name_); }
    // Proposes the same operation and the fixed destination 0.1 at every move, whatever the
    // session holds. The location is kept so that a test can read it after the drop.
    DropProposal dragMoved(DragSession& session) override {
        log_.add("moved " + name_);
        lastLocation = session.location();
        return DropProposal{operation_, toolkit::IndexPath{0, 1}};
    }
    void dragExited(DragSession&) override { log_.add("exited " + name_); }
    // Relies on the proposal having a destination, which dragMoved() provides. The line shows the
    // local object of the first item only, so a drag of items 2 and 5 ends in "from 2".
    void performDrop(DragSession& session, const DropProposal& proposal) override {
        log_.add(QStringLiteral("dropped on %1 %2 at %3.%4 from %5")
                     .arg(name_, operationName(proposal.operation))
                     .arg(proposal.destination->section)
                     .arg(proposal.destination->item)
                     .arg(session.items().front().localObject.toInt()));
    }

    QPointF lastLocation;

private:
    Log& log_;
    QString name_;
    DropOperation operation_;
};

// A window with a source on the left and two targets, A and B, to its right.
class DragInWindow : public toolkit::testing::UiTestApp {
protected:
    // Lays out three squares of 100 in a row: the source from x = 10, A from 150 and B from 300,
    // all from y = 10. The gaps of 40 and 50 let the pointer leave one before it reaches the next.
    // The window is opened last, when everything is in place.
    void SetUp() override {
        UiTestApp::SetUp();
        screen = new Screen(QStringLiteral("Drag"));
        sourceView = new Screen(QStringLiteral("S"), Qt::gray);
        sourceView->setParent(screen);
        sourceView->setGeometry(10, 10, 100, 100);
        a = new QWidget(screen);
        a->setGeometry(150, 10, 100, 100);
        b = new QWidget(screen);
        b->setGeometry(300, 10, 100, 100);
        source = std::make_unique<Source>(log, sourceView);
        controller = new DragController(sourceView, source.get());
        window(QSize(420, 300), screen);
    }

    // May be called again to change the answers, but not during a drag: the assignment deletes the
    // previous targets at once, and the views are given the new ones just afterwards.
    void targets(DropOperation onA, DropOperation onB) {
        targetA = std::make_unique<Target>(log, "A", onA);
        targetB = std::make_unique<Target>(log, "B", onB);
        DragController::setDropTarget(a, targetA.get());
        DragController::setDropTarget(b, targetB.get());
    }

    // From the source, across A, to the middle of B.
    void dragToB() { drag(screen, QPoint(40, 40), QPoint(350, 60), 30); }

    Screen* screen = nullptr;
    Screen* sourceView = nullptr;
    QWidget* a = nullptr;
    QWidget* b = nullptr;
    // Declared before the source and the targets, which hold references to it, so that it is
    // destroyed after them.
    Log log;
    std::unique_ptr<Source> source;
    std::unique_ptr<Target> targetA;
    std::unique_ptr<Target> targetB;
    DragController* controller = nullptr;
};

} // namespace

TEST_F(DragInWindow, ADragAcrossTwoTargetsEntersAndLeavesTheFirstAndDropsOnTheSecond) {
    targets(DropOperation::Move, DropOperation::Move);
    // On the straight path to (350, 60) the pointer is at about y = 47 to 54 while it crosses A,
    // well inside it, so A is entered and left exactly once.
    dragToB();
    EXPECT_EQ(log.lines,
              (QStringList{"will begin with 2 items", "entered A", "moved A", "exited A", "entered B",
                           "moved B", "dropped on B move at 0.1 from 2", "end move"}));
    // Locations are the pointer's own record, in the window.
    EXPECT_EQ(targetB->lastLocation, QPointF(350, 60));
    EXPECT_FALSE(controller->isDragging());
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("dragPreview")), nullptr);
}

TEST_F(DragInWindow, WhatATargetRefusesIsNotDroppedAndTheSourceHearsAnEndWithoutADrop) {
    struct Case {
        DropOperation onB;
        QString last;
    };
    const Case cases[] = {
        {DropOperation::Forbidden, "exited B"},
        {DropOperation::Cancel, "exited B"},
        {DropOperation::Copy, "dropped on B copy at 0.1 from 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(operationName(c.onB));
        // The log grows over the whole test, so each case starts with an empty one.
        log.lines.clear();
        targets(DropOperation::Move, c.onB);
        dragToB();
        // Fatal, because the next line reads the last entry but one.
        ASSERT_GE(log.lines.size(), 2);
        EXPECT_EQ(log.lines[log.lines.size() - 2], c.last);
        EXPECT_EQ(log.lines.back(),
                  c.onB == DropOperation::Copy ? QStringLiteral("end copy") : QStringLiteral("end cancel"));
        // However the drag ends, the source must not be told twice.
        EXPECT_EQ(log.lines.filter("end ").size(), 1);
    }
    // Released over no target: the source alone hears the end.
    log.lines.clear();
    // Goes straight down from the source to y = 200, below all three squares and never over A or
    // B.
    drag(screen, QPoint(40, 40), QPoint(40, 200), 10);
    EXPECT_EQ(log.lines, (QStringList{"will begin with 2 items", "end cancel"}));
}

TEST_F(DragInWindow, ThePreviewFollowsThePointerAndTheSessionKnowsWhereItIs) {
    targets(DropOperation::Move, DropOperation::Move);
    QWindow* handle = screen->window()->windowHandle();
    // The events go to the native window, so Qt itself finds the widget under the pointer, and the
    // positions are those of the window.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseMove(handle, QPoint(60, 40));
    ASSERT_TRUE(controller->isDragging());
    auto* preview = screen->window()->findChild<QWidget*>(QStringLiteral("dragPreview"));
    ASSERT_NE(preview, nullptr);
    // The source view lifts from where it stands, and keeps its place to the pointer.
    EXPECT_EQ(preview->geometry(), QRect(10, 10, 100, 100));
    QTest::mouseMove(handle, QPoint(200, 70));
    // The distance is kept from where the drag began, (60, 40), and not from the press. There the
    // pointer was (50, 30) from the preview's corner, so at (200, 70) the corner is at (150, 40).
    EXPECT_EQ(preview->pos(), QPoint(150, 40));
    EXPECT_EQ(controller->session()->location(), QPointF(200, 70));
    // Relative to A, whose corner is at (150, 10): 200 - 150 = 50 and 70 - 10 = 60.
    EXPECT_EQ(controller->session()->location(a), QPointF(50, 60));
    EXPECT_EQ(controller->targetView(), a);
    // A target that draws the dragged thing itself hides the preview.
    controller->session()->setPreviewVisible(false);
    EXPECT_FALSE(preview->isVisible());
    // Hiding the preview does not end the drag; the release over A still completes the move.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(200, 70));
    EXPECT_EQ(log.lines.back(), "end move");

    // A picture (40 × 20 pixels at ratio 2) is centred on the pointer, cut to its clip.
    source->image = QImage(40, 20, QImage::Format_ARGB32_Premultiplied);
    source->image.fill(QColor(255, 0, 0));
    source->image.setDevicePixelRatio(2);
    source->clip.addEllipse(QRectF(0, 0, 20, 10));
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseMove(handle, QPoint(60, 40));
    // Looked up again because the earlier pointer belongs to the preview of the drag that has
    // ended.
    preview = screen->window()->findChild<QWidget*>(QStringLiteral("dragPreview"));
    ASSERT_NE(preview, nullptr);
    // At ratio 2 the picture measures 20 x 10 points. Centred on (60, 40), its corner is at (60 -
    // 10, 40 - 5) = (50, 35).
    EXPECT_EQ(preview->geometry(), QRect(50, 35, 20, 10));
    const QImage painted = toolkit::testing::picture(preview);
    EXPECT_TRUE(
        toolkit::testing::colorNear(toolkit::testing::colorAt(painted, QPointF(10, 5)), QColor(255, 0, 0)));
    EXPECT_EQ(toolkit::testing::colorAt(painted, QPointF(0.5, 0.5)).alpha(), 0); // outside the ellipse
    // Ends the second drag as well, so that no button stays pressed when the test finishes.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
}

TEST_F(DragInWindow, AClickAndAPressWhereTheSourceHasNothingStartNoDrag) {
    targets(DropOperation::Move, DropOperation::Move);
    auto* button = new toolkit::Button(QStringLiteral("Open"), sourceView);
    button->setGeometry(0, 0, 100, 50);
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, screen, [&] { ++clicks; });
    // A controller watches the view it was built with, so moving to the button takes a new one.
    // The old one goes first, or two would share the same source.
    delete controller;
    controller = new DragController(button, source.get());
    toolkit::testing::tap(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.lines.isEmpty());
    // A drag that begins on the button ends its click.
    drag(button, QPoint(30, 25), QPoint(340, 60), 30);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.lines.front(), "will begin with 2 items");
    EXPECT_EQ(log.lines.back(), "end move");

    // Below y = 80 the source has nothing: the pan fails and nothing is dragged.
    log.lines.clear();
    delete controller;
    controller = new DragController(sourceView, source.get());
    // The press at y = 95 in the window is y = 85 in the source view, past the limit of 80 in
    // dragItems(), and also below the button, which ends at 50.
    drag(screen, QPoint(40, 95), QPoint(350, 60), 30);
    EXPECT_TRUE(log.lines.isEmpty());
}

// A drop target writes into the project (catalogue drops): a drag from another program
// must never reach one, even where the view itself would take a drop.
TEST_F(DragInWindow, ADragFromAnotherProgramReachesNoTarget) {
    // Both targets would accept a copy, so a refusal below cannot come from their answer.
    targets(DropOperation::Copy, DropOperation::Copy);
    auto* field = new toolkit::TextField(screen);
    auto* plain = new toolkit::TextField(screen);
    field->setGeometry(10, 200, 150, 30);
    plain->setGeometry(200, 200, 150, 30);
    field->show();
    plain->show();
    // Now a text field, which takes dropped text by itself, has a target too. The other field has
    // none and serves as the control.
    DragController::setDropTarget(field, targetA.get());
    for (QWidget* view : {static_cast<QWidget*>(field), static_cast<QWidget*>(plain), a}) {
        QMimeData mime;
        mime.setText(QStringLiteral("injected"));
        // The same data as the source's first item, so a target could not tell it from the
        // program's own drag by its content.
        mime.setData(QStringLiteral("application/json"), R"({"index":"2"})");
        const QPointF at(20, 15);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        // Only the field without a target may accept the drop. The class name is printed on
        // failure to show which kind of view was at fault.
        EXPECT_EQ(drop.isAccepted(), view == plain) << view->metaObject()->className();
    }
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(plain->text(), "injected"); // the same drop, where no target guards the view
    EXPECT_TRUE(log.lines.isEmpty());
}
