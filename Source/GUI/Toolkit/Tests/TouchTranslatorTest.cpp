#include <gtest/gtest.h>

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>
#include <cmath>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TouchTranslator.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::Touch;
using Translator = toolkit::TouchTranslator;
using toolkit::testing::touchDevice;

namespace {

// Every call, one line each: "began 1:10,20 2:30,40", "wheel 1 15,25 ctrl", "key+ 65 A".
class RecordingSink : public toolkit::TouchSink {
public:
    struct Batch {
        QString kind;
        std::vector<Touch> touches;
    };
    // Touch batches and the other calls are kept in separate lists, so the order between a batch
    // and a wheel or key call is not recorded.
    std::vector<Batch> batches;
    QStringList other;

    // The touches are copied into the batch, because the reference is only good for the length of
    // the call.
    void touchesBegan(const std::vector<Touch>& t) override { batches.push_back({"began", t}); }
    void touchesMoved(const std::vector<Touch>& t) override { batches.push_back({"moved", t}); }
    void touchesEnded(const std::vector<Touch>& t) override { batches.push_back({"ended", t}); }
    void touchesCancelled(const std::vector<Touch>& t) override { batches.push_back({"cancelled", t}); }
    // Only Alt is written out, as " alt"; other modifiers leave no trace in the line. A whole
    // number of notches prints without decimals, so 1.0 gives "wheel 1 ...".
    void wheel(double notches, int x, int y, Qt::KeyboardModifiers modifiers) override {
        other << QStringLiteral("wheel %1 %2,%3%4")
                     .arg(notches)
                     .arg(x)
                     .arg(y)
                     .arg(modifiers & Qt::AltModifier ? " alt" : "");
    }
    void key(bool pressed, int qtKey, const QString& text, Qt::KeyboardModifiers) override {
        other << QStringLiteral("key%1 %2 %3").arg(pressed ? '+' : '-').arg(qtKey).arg(text);
    }

    // Shortens each batch to its kind and number of touches, such as "began 2". Tests assert on
    // this list before they index into batches, so a missing batch ends the test instead of
    // reading past the end.
    QStringList kinds() const {
        QStringList result;
        for (const Batch& b : batches) result << QStringLiteral("%1 %2").arg(b.kind).arg(b.touches.size());
        return result;
    }
};

// A render view 300 × 400 points at (20, 30) of its window, so window and view
// coordinates differ; without GL it shows its placeholder, and takes touches all the same.
class TranslatorFixture : public toolkit::testing::UiTestApp {
protected:
    // The base class sets up first, as the window and the screen need its environment. The sink is
    // a member, so it is there before the translator takes it.
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit_test::Screen(QStringLiteral("Root"));
        host = &window(QSize(400, 500), root);
        view = new toolkit::RenderView(root);
        view->setGeometry(20, 30, 300, 400);
        view->show();
        translator = new Translator(view, sink);
        settle();
    }

    // Changes the scale alone and keeps the profile's other values. Tests call it after SetUp()
    // has built the translator, so the translator has to use the scale of the moment and not one
    // kept from its construction.
    void setScale(double scale) {
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.scale = scale;
        toolkit::DeviceProfile::current().set(values);
    }

    // Delivers at once and straight to the view, so the position in a hand-made event arrives with
    // its fraction intact.
    void send(QEvent* event) { QApplication::sendEvent(view, event); }

    RecordingSink sink;
    toolkit::Window* host = nullptr;
    toolkit::RenderView* view = nullptr;
    Translator* translator = nullptr;
};

} // namespace

// The fixture's name is the suite's name in the test output. It hides nothing, because the tested
// class goes by Translator here.
class TouchTranslator : public TranslatorFixture {};

TEST_F(TouchTranslator, PositionsAreWindowPixelsTruncatedTowardZero) {
    setScale(3);
    const QPointF inWindow(100.5, 200.2);
    // mapTo() of the null point gives the view's origin in the window, (20, 30), so the press is
    // at (80.5, 170.2) in the view.
    const QPointF inView = inWindow - QPointF(view->mapTo(host, QPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, inView, inWindow, inWindow, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    send(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, inView, inWindow, inWindow, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    send(&release);
    // The sequence sends its event when the temporary dies at the end of the statement. The finger
    // is never released, which is why the third batch is the last one.
    QTest::touchEvent(view, touchDevice()).press(7, QPoint(10, 20), view);
    const QPoint touchInWindow = view->mapTo(host, QPoint(10, 20));

    ASSERT_EQ(sink.kinds(), (QStringList{"began 1", "ended 1", "began 1"}));
    // 100.5 * 3 = 301.5 and 200.2 * 3 = 600.6: cutting off gives 301 and 600, where rounding would
    // give 302 and 601.
    EXPECT_EQ(sink.batches[0].touches[0], (Touch{Translator::kMouseFinger, 301, 600}));
    // View point (10, 20) is (30, 50) in the window, so the touch is expected at (90, 150).
    EXPECT_EQ(sink.batches[2].touches[0].x, touchInWindow.x() * 3);
    EXPECT_EQ(sink.batches[2].touches[0].y, touchInWindow.y() * 3);
}

TEST_F(TouchTranslator, TheMouseIsFingerOne) {
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(view, QPoint(15, 12));
    QTest::mouseMove(view, QPoint(15, 12)); // no movement, no batch
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(15, 12));
    ASSERT_EQ(sink.kinds(), (QStringList{"began 1", "moved 1", "ended 1"}));
    const QPoint origin = view->mapTo(host, QPoint());
    // This test sets no scale, and the expected pixels equal window points: the scale is 1 here.
    EXPECT_EQ(sink.batches[0].touches[0], (Touch{1, origin.x() + 10, origin.y() + 10}));
    EXPECT_EQ(sink.batches[1].touches[0], (Touch{1, origin.x() + 15, origin.y() + 12}));
    // The release repeats the last position, id included.
    EXPECT_EQ(sink.batches[2].touches[0], sink.batches[1].touches[0]);

    // A double click's second press comes as a double-click event alone.
    sink.batches.clear();
    toolkit::testing::doubleTap(view, QPoint(10, 10));
    EXPECT_EQ(sink.kinds(), (QStringList{"began 1", "ended 1", "began 1", "ended 1"}));
}

TEST_F(TouchTranslator, FingersMovingTogetherComeInOneBatchWithStableIds) {
    // Four steps of (10, -5) each give one batch for both fingers, not one per finger.
    toolkit::testing::touchDrag(view, {QPoint(50, 50), QPoint(150, 60)}, QPoint(40, -20), 4);
    ASSERT_EQ(sink.kinds(), (QStringList{"began 2", "moved 2", "moved 2", "moved 2", "moved 2", "ended 2"}));
    const std::vector<Touch>& first = sink.batches.front().touches;
    EXPECT_NE(first[0].id, first[1].id);
    for (const auto& batch : sink.batches)
        for (size_t i = 0; i < 2; ++i) {
            // A finger keeps its place in the batch as well as its id, so index i means the same
            // finger from press to release.
            EXPECT_EQ(batch.touches[i].id, first[i].id) << batch.kind.toStdString();
            EXPECT_GE(batch.touches[i].id, 0);
            // Ids of real fingers have to stay from 0 to 268435455.
            EXPECT_LT(batch.touches[i].id, 1 << 28);
        }
    const QPoint last = view->mapTo(host, QPoint(50 + 40, 50 - 20));
    EXPECT_EQ(sink.batches.back().touches[0], (Touch{first[0].id, last.x(), last.y()}));
}

TEST_F(TouchTranslator, OnlyTheFingersThatChangedAreInABatch) {
    QTest::touchEvent(view, touchDevice()).press(0, QPoint(10, 10), view).press(1, QPoint(90, 10), view);
    // The event names both fingers, but finger 0 is stationary, so the batch holds finger 1 alone:
    // "moved 1".
    QTest::touchEvent(view, touchDevice()).stationary(0).move(1, QPoint(95, 12), view);
    // Lifting one finger must not end the other: finger 1 is still down and gets its own "ended 1"
    // from the next event.
    QTest::touchEvent(view, touchDevice()).release(0, QPoint(10, 10), view).stationary(1);
    QTest::touchEvent(view, touchDevice()).release(1, QPoint(95, 12), view);
    EXPECT_EQ(sink.kinds(), (QStringList{"began 2", "moved 1", "ended 1", "ended 1"}));
}

TEST_F(TouchTranslator, ACancelledSequenceCancelsTheFingersStillDown) {
    QTest::touchEvent(view, touchDevice()).press(0, QPoint(10, 10), view).press(1, QPoint(90, 10), view);
    QTest::touchEvent(view, touchDevice()).move(0, QPoint(12, 10), view).move(1, QPoint(92, 10), view);
    // The cancel event carries no points, so the translator has to remember which fingers are down
    // and where. The cancelled batch therefore equals the last moved one.
    QTouchEvent cancel(QEvent::TouchCancel, touchDevice());
    send(&cancel);
    // What comes after the cancel belongs to no finger.
    QTest::touchEvent(view, touchDevice()).release(0, QPoint(12, 10), view).release(1, QPoint(92, 10), view);
    ASSERT_EQ(sink.kinds(), (QStringList{"began 2", "moved 2", "cancelled 2"}));
    EXPECT_EQ(sink.batches[2].touches, sink.batches[1].touches);
}

TEST_F(TouchTranslator, WheelStandInsMoveTwoFingersAboutTheCursor) {
    struct Case {
        const char* name;
        int notches;
        Qt::KeyboardModifiers modifiers;
        double distanceFactor; // last distance over first
        double turn;           // radians from the first line to the last
    };
    // Notches multiply: two notches inward divide the distance by kPinchPerNotch twice. A pinch
    // leaves the angle alone, and a turn leaves the distance alone.
    const Case cases[] = {
        {"pinch out", 1, Qt::ControlModifier, Translator::kPinchPerNotch, 0},
        {"pinch in", -2, Qt::ControlModifier, 1 / (Translator::kPinchPerNotch * Translator::kPinchPerNotch),
         0},
        {"turn", 1, Qt::ShiftModifier, 1, Translator::kRotationPerNotch},
        {"turn back", -1, Qt::ShiftModifier, 1, -Translator::kRotationPerNotch},
    };
    const QPoint cursor(150, 200);
    const QPointF cursorPixels = view->mapTo(host, QPointF(cursor));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.batches.clear();
        toolkit::testing::wheel(view, c.notches, cursor, c.modifiers);
        ASSERT_EQ(sink.kinds(), (QStringList{"began 2", "moved 2", "ended 2"}));
        auto line = [&](size_t batch) {
            const std::vector<Touch>& t = sink.batches[batch].touches;
            return QLineF(t[0].x, t[0].y, t[1].x, t[1].y);
        };
        EXPECT_EQ(sink.batches[0].touches[0].id, Translator::kMouseFinger);
        EXPECT_EQ(sink.batches[0].touches[1].id, Translator::kSecondFinger);
        // Touches are whole pixels, so length and angle come out slightly off the exact factor;
        // hence the tolerances.
        EXPECT_NEAR(line(1).length() / line(0).length(), c.distanceFactor, 0.02);
        // The fingers lie on opposite sides of the cursor at equal distances, so the middle of
        // their line stays under it.
        EXPECT_NEAR(line(1).center().x(), cursorPixels.x(), 1);
        EXPECT_NEAR(line(1).center().y(), cursorPixels.y(), 1);
        // Pixel y grows downward, so a positive difference is a clockwise turn on the screen.
        const double turn = std::atan2(line(1).dy(), line(1).dx()) - std::atan2(line(0).dy(), line(0).dx());
        EXPECT_NEAR(turn, c.turn, 0.02);
        EXPECT_EQ(sink.batches[2].touches, sink.batches[1].touches);
    }
    // A wheel event turned into fingers must not be reported as a wheel call as well.
    EXPECT_TRUE(sink.other.isEmpty());
}

TEST_F(TouchTranslator, AMiddleDragMovesTwoFingersTogether) {
    toolkit::testing::drag(view, QPoint(100, 100), QPoint(130, 90), 3, Qt::MiddleButton);
    ASSERT_EQ(sink.kinds(), (QStringList{"began 2", "moved 2", "moved 2", "moved 2", "ended 2"}));
    // The fingers stand this far to the left and right of the pointer, so they are twice the
    // spread apart. Both shift by the pointer's movement, and the distance never changes.
    const int spread = static_cast<int>(Translator::kStandInSpread);
    const QPoint from = view->mapTo(host, QPoint(100, 100));
    const QPoint to = view->mapTo(host, QPoint(130, 90));
    EXPECT_EQ(sink.batches[0].touches,
              (std::vector<Touch>{{1, from.x() - spread, from.y()}, {2, from.x() + spread, from.y()}}));
    EXPECT_EQ(sink.batches[4].touches,
              (std::vector<Touch>{{1, to.x() - spread, to.y()}, {2, to.x() + spread, to.y()}}));
}

TEST_F(TouchTranslator, APlainWheelAndKeysPassAsThemselves) {
    setScale(2);
    toolkit::testing::wheel(view, 1, QPoint(10, 20), Qt::AltModifier);
    view->setFocus();
    QTest::keyPress(view, Qt::Key_A, Qt::NoModifier);
    QTest::keyRelease(view, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(sink.batches.empty());
    // View point (10, 20) is (30, 50) in the window, and at scale 2 the line reads "wheel 1 60,100
    // alt".
    const QPoint at = view->mapTo(host, QPoint(10, 20)) * 2;
    // QTest gives Key_A without Shift the text "a", while the key code is the same for either
    // case.
    EXPECT_EQ(sink.other, (QStringList{QStringLiteral("wheel 1 %1,%2 alt").arg(at.x()).arg(at.y()),
                                       QStringLiteral("key+ %1 a").arg(int(Qt::Key_A)),
                                       QStringLiteral("key- %1 a").arg(int(Qt::Key_A))}));
}
