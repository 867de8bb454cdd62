/*
 * Checks alerts and action sheets from presentation to the handler of the chosen action. The tests
 * present a controller on a root screen inside a real window, choose an action through the
 * recorder, a key or a tap, and then move the manual clock by the alert duration. That step is
 * part of the contract: a handler has not run before it. The handlers write into locals of the
 * test, which have to outlive the presented alert.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::AlertController;
using toolkit::Presenter;
using toolkit::Window;
using Style = toolkit::AlertController::Action::Style;
using Recorded = toolkit::testing::AlertRecorder::Action;
using toolkit_test::Screen;

namespace {

class AlertControllerInWindow : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        // The base has to run first: window() settles the events, and that needs the environment
        // the base creates.
        UiTestApp::SetUp();
        root = new Screen(QStringLiteral("Root"));
        host = &window(QSize(375, 667), root);
    }

    // An alert with Cancel (cancel style) and Keep (default style) that records which ran.
    AlertController* keepOrCancel(QStringList& ran) {
        // Cancel is added first and has index 0, Keep has index 1, and an action the caller adds
        // afterwards gets index 2. The handlers hold `ran` by reference, so the list must live
        // until the alert has closed.
        auto* alert =
            new AlertController(QStringLiteral("Leave the tutorial?"), QStringLiteral("You can come back."));
        alert->addAction(QStringLiteral("Cancel"), Style::Cancel, [&ran] { ran << "Cancel"; });
        alert->addAction(QStringLiteral("Keep"), Style::Default, [&ran] { ran << "Keep"; });
        return alert;
    }

    // The window takes the screen over and the fixture deletes the window, so neither is deleted
    // here.
    Screen* root = nullptr;
    Window* host = nullptr;
};

// Counts the clicks that reach it.
class ClickCatcher : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

} // namespace

TEST_F(AlertControllerInWindow, TheRecorderHasTheTextsFieldsAndActionsInOrder) {
    auto* alert =
        new AlertController(QStringLiteral("Delete the project?"), QStringLiteral("It cannot be undone."));
    alert->addAction(QStringLiteral("Cancel"), Style::Cancel);
    alert->addAction(QStringLiteral("Delete"), Style::Destructive);
    // No style is given, and the record below shows the action as Default.
    alert->addAction(QStringLiteral("Keep a copy"));
    alert->addTextField([](toolkit::TextField* field) {
        field->setPlaceholder(QStringLiteral("Name"));
        field->setText(QStringLiteral("Kitchen"));
    });
    root->present(alert, true);

    // The clock is not moved first: the recorder has its entry as soon as present() returns. The
    // size is asserted because the next line dereferences the last record.
    ASSERT_EQ(alerts().alerts().size(), 1);
    const toolkit::testing::AlertRecorder::Record& record = *alerts().last();
    EXPECT_EQ(record.title, "Delete the project?");
    EXPECT_EQ(record.message, "It cannot be undone.");
    EXPECT_EQ(record.style, AlertController::Style::Alert);
    EXPECT_EQ(record.actions, (QList<Recorded>{{"Cancel", Style::Cancel},
                                               {"Delete", Style::Destructive},
                                               {"Keep a copy", Style::Default}}));
    EXPECT_EQ(record.placeholders, QStringList{"Name"});
    EXPECT_EQ(record.texts, QStringList{"Kitchen"});
    EXPECT_EQ(alerts().current(), alert);
    EXPECT_EQ(root->presentedViewController(), alert);
    // Stacked, the cancel action comes last on the card.
    EXPECT_GT(alert->actionButton(0)->mapTo(alert, QPoint()).y(),
              alert->actionButton(2)->mapTo(alert, QPoint()).y());
}

TEST_F(AlertControllerInWindow, AHandlerRunsOnceTheCardIsGone) {
    bool ran = false;
    bool goneWhenRun = false;
    auto* alert = new AlertController(QStringLiteral("Error"), QStringLiteral("The file could not be read."));
    // Goes null when the card is deleted, so the handler and the last check can ask about the card
    // without touching freed memory.
    QPointer<QWidget> card = alert->card();
    alert->addAction(QStringLiteral("OK"), Style::Cancel, [&] {
        ran = true;
        goneWhenRun = root->presentedViewController() == nullptr && card && !card->isVisible();
    });
    root->present(alert, true);
    advance(Presenter::kAlertDuration);
    EXPECT_FALSE(alerts().press("Missing"));
    ASSERT_TRUE(alerts().press("OK"));
    // The press only starts the closing; the handler waits until the clock has passed the alert
    // duration once more.
    EXPECT_FALSE(ran);
    EXPECT_EQ(alerts().current(), nullptr); // closing: a second press finds nothing
    EXPECT_FALSE(alerts().press("OK"));
    advance(Presenter::kAlertDuration);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(goneWhenRun);
    // The handler saw the card hidden but still alive. Once the deletions asked for have run, it
    // is gone.
    settle();
    EXPECT_TRUE(card.isNull());
}

TEST_F(AlertControllerInWindow, ReturnTakesTheDefaultActionAndEscTheCancelOne) {
    struct Case {
        Qt::Key key;
        QString expected;
    };
    // Each key gets a new alert and a new `ran`, so the exact match shows that one handler ran
    // once and the other did not.
    for (const Case& c : {Case{Qt::Key_Return, "Keep"}, Case{Qt::Key_Escape, "Cancel"}}) {
        SCOPED_TRACE(c.expected.toStdString());
        QStringList ran;
        root->present(keepOrCancel(ran), false);
        toolkit::testing::key(host, c.key);
        advance(Presenter::kAlertDuration);
        EXPECT_EQ(ran, QStringList{c.expected});
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Two default actions and no preferred one: Return chooses neither.
    QStringList ran;
    AlertController* alert = keepOrCancel(ran);
    alert->addAction(QStringLiteral("Other"), Style::Default, [&ran] { ran << "Other"; });
    root->present(alert, false);
    toolkit::testing::key(host, Qt::Key_Return);
    advance(Presenter::kAlertDuration);
    EXPECT_TRUE(ran.isEmpty());
    // Index 2 is Other. The first Return left the alert open, so the same alert can take the
    // second one.
    alert->setPreferredAction(2);
    toolkit::testing::key(host, Qt::Key_Return);
    advance(Presenter::kAlertDuration);
    EXPECT_EQ(ran, QStringList{"Other"});
}

TEST_F(AlertControllerInWindow, TheTextTypedInAFieldReachesTheHandler) {
    QString received;
    auto* alert = new AlertController(QStringLiteral("New folder"), QString());
    alert->addTextField([](toolkit::TextField* field) { field->setPlaceholder(QStringLiteral("Folder")); });
    alert->addAction(QStringLiteral("Cancel"), Style::Cancel);
    // The handler reads the field itself, so the alert and its fields must still exist when
    // handlers run.
    alert->addAction(QStringLiteral("Create"), Style::Default,
                     [&] { received = alert->textFields().value(0)->text(); });
    root->present(alert, true);
    advance(Presenter::kAlertDuration);
    ASSERT_TRUE(alerts().type(0, QStringLiteral("Kitchen")));
    // Return in the only field is the alert's default action.
    toolkit::testing::key(host, Qt::Key_Return);
    advance(Presenter::kAlertDuration);
    EXPECT_EQ(received, "Kitchen");
}

TEST_F(AlertControllerInWindow, TheCardTakesTheClickOverAMask) {
    // Both catchers count mouse presses, so a zero below means that the press on Keep did not fall
    // through to an overlay.
    auto* mask = new ClickCatcher();
    host->overlays().show(QString::fromLatin1(toolkit::OverlayHost::kMask), mask);
    QStringList ran;
    root->present(keepOrCancel(ran), false);
    // An overlay shown after the alert still stays under it.
    auto* banner = new ClickCatcher();
    host->overlays().show(QString::fromLatin1(toolkit::OverlayHost::kBanner), banner);
    ASSERT_TRUE(alerts().press("Keep"));
    advance(Presenter::kAlertDuration);
    EXPECT_EQ(ran, QStringList{"Keep"});
    EXPECT_EQ(mask->clicks, 0);
    EXPECT_EQ(banner->clicks, 0);
    // With the alert gone, the overlays take clicks again.
    toolkit::testing::tap(host, QPoint(10, 10));
    EXPECT_EQ(banner->clicks, 1);
}

TEST_F(AlertControllerInWindow, AnActionSheetSitsAtTheBottomOrBesideItsAnchor) {
    struct Case {
        QSize window;
        bool anchored;
    };
    // The narrow window gets the plain sheet and the wide one the anchored popover, on one host
    // that is resized between the rounds.
    for (const Case& c : {Case{{375, 667}, false}, Case{{1024, 768}, true}}) {
        SCOPED_TRACE(c.window.width());
        host->resize(c.window);
        settle();
        auto* anchor = new QWidget(root);
        // Covers x 600 to 640 and y 100 to 140, from which the popover's expected place follows.
        // In the narrow round the anchor exists but is not given to the sheet.
        anchor->setGeometry(600, 100, 40, 40);
        QStringList ran;
        auto* sheet =
            new AlertController(QStringLiteral("Share"), QString(), AlertController::Style::ActionSheet);
        sheet->addAction(QStringLiteral("Mail"), Style::Default, [&ran] { ran << "Mail"; });
        sheet->addAction(QStringLiteral("Cancel"), Style::Cancel, [&ran] { ran << "Cancel"; });
        if (c.anchored) sheet->setAnchor(anchor);
        root->present(sheet, false);
        // A widget's own geometry is relative to its parent, so the card is mapped to the window
        // before it is compared with window coordinates.
        const QRect card(sheet->card()->mapTo(host, QPoint()), sheet->card()->size());
        if (c.anchored) {
            // The anchor's top, its height and a gap of 8 give 148.
            EXPECT_EQ(card.top(), 100 + 40 + 8);
            // The anchor's middle is 600 + 40 / 2 = 620. QRect::center() rounds to whole points,
            // hence the slack of one: a card 300 wide from x 470 has its centre at 619.
            EXPECT_LE(std::abs(card.center().x() - 620), 1);
            EXPECT_EQ(sheet->actionButton(1), nullptr); // a popover leaves its cancel action out
        } else {
            // The sheet is 16 points narrower than its window, so 375 gives 359.
            EXPECT_EQ(card.width(), c.window.width() - 16);
            EXPECT_GT(card.top(), c.window.height() / 2);
            ASSERT_NE(sheet->actionButton(1), nullptr);
        }
        // A click beside the card cancels.
        toolkit::testing::tap(host, QPoint(5, 5));
        advance(Presenter::kAlertDuration);
        // Holds for the popover too: it shows no cancel button, but a tap beside it still runs the
        // cancel handler.
        EXPECT_EQ(ran, QStringList{"Cancel"});
        // The root lives on through both rounds, so its child is removed before the next round
        // adds another.
        delete anchor;
    }
}
