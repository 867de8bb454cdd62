// The plan-import screen over the recording bridge, presented as the editor presents it
// (in a navigation stack): the markers' start, the measured size handed to the core, the
// refusals, the drags, closing, and the line through a change of size.
#include "GUI/EditorPanels/ImportPlanViewController.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QTest>
#include <QWindow>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;

// The picture area is pinned at 900 by 600 inside a larger window, so marker positions and shown
// sizes come out the same in each test. A 300 by 400 picture fits it at 450 by 600, a 1600 by 400
// one at 900 by 225.
constexpr QSize kImportWindow(1000, 900);
constexpr QSize kImportArea(900, 600);
const QString kPlanPath = QStringLiteral("/tmp/velmora-staged/plan.png");

// Reads a length typed with its unit ("1.00 m", "3 ft") as the core does.
class UnitReadingCore : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::evaluateDimensions;
    using RecordingApplication::RecordingApplication;
    // The base class gets the number alone: "1.00 m" becomes "1.00" and "3 ft" becomes "3". Text
    // without a known unit goes through as typed, so "abc" and an empty string still reach the
    // base reading. The strict size test leaves a text that is nothing but the unit unchanged.
    float evaluateDimensions(const std::string& text, bool inMeters) override {
        std::string number = text;
        for (const std::string unit : {" m", " ft"})
            if (number.size() > unit.size() && number.ends_with(unit))
                number.resize(number.size() - unit.size());
        return RecordingApplication::evaluateDimensions(number, inMeters);
    }
};

// Overrides nothing, so what a test sees with a delegate set is the base class's own behaviour,
// recorded in the same log as the import.
class RecordingImportDelegate : public ImportPlanDelegate {};

QImage planPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

class ImportPlanViewControllerTest : public testing::RecordingBridge {
protected:
    // Swaps only the application object and builds it on the same callLog, so its calls stay in
    // order with those of the other recorders.
    shell::CoreObjects makeCore() override {
        shell::CoreObjects core = RecordingBridge::makeCore();
        core.app = std::make_unique<UnitReadingCore>(callLog);
        return core;
    }

    // The screen made by its registered name, filled as the editor fills it, presented
    // in a navigation stack; the log emptied.
    ImportPlanViewController* present(QSize picture = QSize(300, 400), bool withPath = true,
                                      ImportPlanDelegate* delegate = nullptr) {
        auto* made = toolkit::ScreenRegistry::instantiateAs<ImportPlanViewController>(
            QString::fromLatin1(ImportPlanViewController::kScreenName));
        EXPECT_NE(made, nullptr);
        made->setImage(planPicture(picture));
        if (withPath) made->setImagePath(kPlanPath);
        // An arbitrary value that can be recognised later: it comes back as the last number of the
        // importPlan line in the log.
        made->setOrientation(3.0f);
        made->setDelegate(delegate);
        root_ = new toolkit::ViewController();
        window_ = &window(kImportWindow, root_);
        root_->present(new toolkit::NavigationController(made), false);
        // The screen has to be laid out once before its container can be pinned, and the second
        // settle lets the picture, markers and line take their places in the 900 by 600 area.
        settle();
        made->containerView()->setFixedSize(kImportArea);
        settle();
        screen_ = made;
        // Called for its effect: taking the log empties it, so a test sees only what happens after
        // the screen is up.
        calls();
        alerts().clear();
        return made;
    }

    bool presented() const { return root_ && root_->presentedViewController() != nullptr; }

    // Replaces the whole content as a user would. The field opens with "1 m", so without the
    // select-all and Backspace the new text would be added to it. An empty text leaves the field
    // blank, which is how the "nothing typed" case is made.
    void typeDistance(const QString& text) {
        toolkit::TextField* field = screen_->textField();
        tap(field);
        key(field, Qt::Key_A, Qt::ControlModifier);
        key(field, Qt::Key_Backspace);
        keyClicks(field, text);
        key(field, Qt::Key_Return);
        EXPECT_FALSE(field->hasFocus()) << "Return ends the edit";
    }
    void validate() {
        tap(screen_->navigationItem().rightItem()->view());
        settle();
    }
    // Leaves the question open on the screen; a test goes on with answer() to choose Yes or No.
    void close() {
        tap(screen_->navigationItem().leftItem()->view());
        advance(1);
    }
    void answer(const QString& title) {
        EXPECT_TRUE(alerts().press(title));
        advance(1);
    }

    // Length in shown points, not in metres: the markers give 150 at the start, whatever distance
    // is typed.
    static double measured(const DistanceLine* line) {
        return QLineF(line->fromPoint(), line->toPoint()).length();
    }

    // The line's ends are the facing top corners of the markers, in the picture's points.
    void expectLineBetweenMarkers() {
        ASSERT_NE(screen_->line(), nullptr);
        // QRectF is needed for the corners: the right edge of a QRect is one less than left plus
        // width. For a marker at x 325, 50 wide, QRectF gives 375 and QRect 374, which would make
        // the 150-point line look 151 long.
        QRectF first = screen_->leftView()->geometry();
        QRectF second = screen_->rightView()->geometry();
        // A marker can be dragged past the other, so the pair is ordered by position and not by
        // which view is called left.
        if (second.left() < first.left()) std::swap(first, second);
        // Marker geometry counts from the markers' parent, the line's points from the picture, so
        // the picture's position is taken off.
        const QPointF toImage = -QPointF(screen_->imageView()->pos());
        EXPECT_EQ(screen_->line()->fromPoint(), first.topRight() + toImage);
        EXPECT_EQ(screen_->line()->toPoint(), second.topLeft() + toImage);
    }

    // A press on `marker`'s centre, then moves of `step` window points, `steps` times,
    // with `afterEach` after each move, then the release.
    template <typename F> void dragMarker(QWidget* marker, QPoint step, int steps, F afterEach) {
        // Events go to the native window rather than to the marker, so they pass through the usual
        // hit testing and mouse grabbing of a real drag.
        QWindow* handle = window_->windowHandle();
        // Taken once, at the press. The pointer then goes on by `step` even when the marker has
        // stopped at an edge, as a hand would.
        QPoint at = marker->mapTo(window_, marker->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < steps; ++i) {
            at += step;
            QTest::mouseMove(handle, at);
            afterEach();
        }
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Turns null by itself when the screen is destroyed, unlike the raw pointers below, which are
    // simply replaced at the next present().
    QPointer<ImportPlanViewController> screen_;

private:
    toolkit::ViewController* root_ = nullptr;
    toolkit::Window* window_ = nullptr;
};

TEST_F(ImportPlanViewControllerTest, TheMarkersStartTwoHundredApartWithAHundredAndFiftyBetweenTheirCorners) {
    ImportPlanViewController* screen = present();
    EXPECT_EQ(screen->imageView()->size(), kImportArea);
    EXPECT_EQ(screen->imageView()->image().size(), QSize(300, 400));
    // The centre of a QRect is rounded to whole points: x from 325 to 374 gives 349. QRectF keeps
    // the true 350.
    const QPointF left = QRectF(screen->leftView()->geometry()).center();
    const QPointF right = QRectF(screen->rightView()->geometry()).center();
    EXPECT_EQ(right - left, QPointF(200, 0));
    EXPECT_EQ(left, QPointF(350, 250));
    ASSERT_NE(screen->line(), nullptr);
    // 200 between the centres less half a 50-point marker on either side: the line runs from x 375
    // to x 525.
    EXPECT_DOUBLE_EQ(measured(screen->line()), 150);
    expectLineBetweenMarkers();
    EXPECT_EQ(screen->textField()->text(), QStringLiteral("1 m"));
    EXPECT_EQ(screen->textField()->placeholderText(), QStringLiteral("1 m"));
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Import a plan"));
}

// The typed metre covers 150 points, so the portrait picture measures 450/150 by 600/150, that is
// 3 by 4, and is sent doubled as 6 by 8. The wide one measures 6 by 1.5 and is sent as 12 by 3.
// The third number is the orientation set in present().
TEST_F(ImportPlanViewControllerTest, ValidationImportsTwiceTheMeasuredSizeThenCloses) {
    const struct {
        const char* name;
        QSize picture;
        bool delegate;
        // Compared whole and in order: with a delegate, the selection is cleared and an update
        // asked for before the import, not after it.
        Lines sent;
    } cases[] = {
        // A portrait picture fills the height: 0.75 × 600 by 600 points shown.
        {"portrait",
         QSize(300, 400),
         false,
         {"importPlan " + kPlanPath.toStdString() + " 6 8 3", "update 100"}},
        // A wide one fills the width: 900 by 225 points shown.
        {"wide",
         QSize(1600, 400),
         false,
         {"importPlan " + kPlanPath.toStdString() + " 12 3 3", "update 100"}},
        {"with a delegate",
         QSize(300, 400),
         true,
         {"clearSelection", "update 100", "importPlan " + kPlanPath.toStdString() + " 6 8 3", "update 100"}},
    };
    // Declared outside the loop so that it outlives the screens that hold a pointer to it.
    RecordingImportDelegate delegate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        present(c.picture, true, c.delegate ? &delegate : nullptr);
        typeDistance(QStringLiteral("1.00 m"));
        validate();
        EXPECT_EQ(calls(), c.sent);
        EXPECT_TRUE(alerts().alerts().isEmpty());
        EXPECT_FALSE(presented());
    }
}

// A refusal must leave no trace in the core, show its message, and keep the screen up both before
// and after the alert is answered, so that the user can correct the distance.
TEST_F(ImportPlanViewControllerTest, WhatCannotBeMeasuredIsRefusedAndTheScreenStays) {
    const struct {
        const char* name;
        QString typed;
        int closeMarkersBy; // points the right marker moves left
        bool withPath;
        ImportPlanDelegate* delegate;
        QString message;
    } cases[] = {
        {"nothing typed", QString(), 0, true, nullptr,
         QStringLiteral("Type a distance above zero and move the markers apart.")},
        {"not a number", QStringLiteral("abc"), 0, true, nullptr,
         QStringLiteral("Type a distance above zero and move the markers apart.")},
        {"zero", QStringLiteral("0"), 0, true, nullptr,
         QStringLiteral("Type a distance above zero and move the markers apart.")},
        {"markers touching", QStringLiteral("1"), 150, true, nullptr,
         QStringLiteral("Type a distance above zero and move the markers apart.")},
        {"no file", QStringLiteral("1"), 0, false, nullptr,
         QStringLiteral("This picture has no file to import.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportPlanViewController* screen = present(QSize(300, 400), c.withPath, c.delegate);
        if (c.closeMarkersBy != 0) {
            // Fifteen moves of 10 points take the right marker from x 525 to x 375, exactly the
            // left marker's right edge. The line is still there, with a length of zero, and a zero
            // length gives no scale to measure by.
            dragMarker(screen->rightView(), QPoint(-10, 0), c.closeMarkersBy / 10, [] {});
            ASSERT_DOUBLE_EQ(measured(screen->line()), 0);
        }
        typeDistance(c.typed);
        validate();
        EXPECT_EQ(calls(), Lines{});
        ASSERT_NE(alerts().last(), nullptr);
        EXPECT_EQ(alerts().last()->title, QStringLiteral("Error"));
        EXPECT_EQ(alerts().last()->message, c.message);
        EXPECT_TRUE(presented());
        answer(QStringLiteral("Done"));
        EXPECT_TRUE(presented());
    }
}

TEST_F(ImportPlanViewControllerTest, AMarkerStopsAtTheEdgeAndTheLineFollowsEveryMove) {
    ImportPlanViewController* screen = present();
    QWidget* left = screen->leftView();
    int moves = 0;
    // 35 steps of 10 points to the left: the marker, starting at x 325, stops at 5.
    dragMarker(left, QPoint(-10, 0), 35, [&] {
        ++moves;
        EXPECT_GE(left->x(), 0);
        expectLineBetweenMarkers();
    });
    EXPECT_EQ(moves, 35);
    // A move that would leave the area is dropped whole, not shortened: 32 moves bring x from 325
    // to 5, and the next would give -5. That is why the marker rests at 5 and not at 0.
    EXPECT_EQ(left->geometry(), QRect(5, 225, 50, 50));
    // Down against the bottom of the 600-point area.
    dragMarker(left, QPoint(0, 20), 20, [&] { expectLineBetweenMarkers(); });
    // Same rule downwards: 16 moves of 20 take y from 225 to 545, where the bottom edge is at 595;
    // one more would put it at 615, past 600.
    EXPECT_EQ(left->geometry(), QRect(5, 545, 50, 50));

    // Past the other marker: the line now runs from the right marker to the left one.
    QWidget* right = screen->rightView();
    // Thirty moves of 20 bring the marker from x 5 to x 605, beyond the right marker at 525 and
    // still inside the 900-point width.
    dragMarker(left, QPoint(20, 0), 30, [] {});
    ASSERT_GT(left->x(), right->x());
    expectLineBetweenMarkers();
    EXPECT_EQ(screen->line()->fromPoint(), QRectF(right->geometry()).topRight());
    EXPECT_EQ(screen->line()->toPoint(), QRectF(left->geometry()).topLeft());
    EXPECT_TRUE(calls().empty());
}

TEST_F(ImportPlanViewControllerTest, CloseAsksAndOnlyYesLeavesWithoutAnImport) {
    ImportPlanViewController* screen = present();
    dragMarker(screen->leftView(), QPoint(-10, 0), 5, [] {});
    // Kept to show that answering No gives back the screen as it was, with the marker 50 points
    // from its start, and not a fresh one.
    const QRect moved = screen->leftView()->geometry();
    close();
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, QStringLiteral("Leave the import?"));
    EXPECT_EQ(alerts().last()->message, QStringLiteral("The plan will not be imported."));
    using Action = toolkit::testing::AlertRecorder::Action;
    using Style = toolkit::AlertController::Action::Style;
    // The order of the buttons counts as well as their styles: Yes is the destructive choice, No
    // the cancelling one.
    EXPECT_EQ(alerts().last()->actions, (QList<Action>{{QStringLiteral("Yes"), Style::Destructive},
                                                       {QStringLiteral("No"), Style::Cancel}}));
    answer(QStringLiteral("No"));
    EXPECT_TRUE(presented());
    EXPECT_EQ(screen->leftView()->geometry(), moved);

    close();
    answer(QStringLiteral("Yes"));
    EXPECT_FALSE(presented());
    EXPECT_TRUE(calls().empty());
}

// Notes, at each new size of the picture, whether a line was there.
class LayoutWatcher : public QObject {
public:
    explicit LayoutWatcher(ImportPlanViewController* screen) : screen_(screen) {
        screen->imageView()->installEventFilter(this);
    }
    QList<bool> linePresent;

protected:
    // A filter runs before the picture handles its own resize, so it records the state left by
    // whatever came before the new layout. Returning false lets the event go on to the picture.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) linePresent << (screen_->line() != nullptr);
        return false;
    }

private:
    ImportPlanViewController* screen_;
};

TEST_F(ImportPlanViewControllerTest, ASizeChangeRemovesTheLineThenDrawsItForTheNewLayout) {
    ImportPlanViewController* screen = present();
    // Undoes the fixed size set by present(); otherwise the container would stay at 900 by 600 and
    // the picture would get no resize.
    screen->containerView()->setMinimumSize(0, 0);
    screen->containerView()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    LayoutWatcher watcher(screen);
    screen->window()->resize(800, 900);
    settle();
    // Without at least one recorded resize, the check that none of them saw a line would pass on
    // an empty list.
    ASSERT_FALSE(watcher.linePresent.isEmpty());
    EXPECT_FALSE(watcher.linePresent.contains(true)) << "the old line is gone before the new layout";
    ASSERT_NE(screen->line(), nullptr);
    EXPECT_EQ(screen->imageView()->width(), 800);
    EXPECT_EQ(screen->line()->geometry(), screen->imageView()->rect());
    expectLineBetweenMarkers();
    // The markers keep their distance in points at the new width of 800; it is not scaled with the
    // picture.
    EXPECT_DOUBLE_EQ(measured(screen->line()), 150);
}

} // namespace
} // namespace editorpanels
