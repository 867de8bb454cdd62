// The alert collection on a host screen: what each alert holds and where its extra views
// stand, what its callbacks receive and when, and what happens without a host, after a
// close and with no progress to show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <cmath>
#include <tuple>
#include <vector>

#include "GUI/AppShell/AlertCollection.h"
#include "GUI/AppShell/Tests/LaunchFixture.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/LogCapture.h"

namespace alert_collection_test {

using shell::AlertCollection;
using Style = toolkit::AlertController::Action::Style;
using Recorded = toolkit::testing::AlertRecorder::Action;

class AlertCollectionOnHost : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        host = new shell::testing::StandIn(QStringLiteral("Host"));
        // The host goes into a window before the collection is made, so there is a screen to
        // present on from the start.
        window(QSize(800, 600), host);
        collection = std::make_unique<AlertCollection>(host);
    }
    void TearDown() override {
        // The collection was made with a pointer to the host, so it goes before the base class
        // takes the test's surroundings down.
        collection.reset();
        UiTestApp::TearDown();
    }

    // The posted work runs, and the alert comes in.
    void shown() {
        // Two steps: a zero advance runs the work posted to the loop, and only then does the
        // transition it started have its time.
        advance(0);
        advance(toolkit::Presenter::kAlertDuration);
    }
    void choose(const QString& title) {
        // A missing button fails here and skips the wait, but the calling test carries on.
        ASSERT_TRUE(alerts().press(title)) << title.toStdString();
        advance(toolkit::Presenter::kAlertDuration);
    }
    // A view's frame in the alert's card.
    QRect inCard(QWidget* view) const {
        // The position is mapped into the card, which must be an ancestor of the view. An alert
        // must be held, as the controller is used without a check.
        QWidget* card = collection->alertController()->card();
        return QRect(view->mapTo(card, QPoint(0, 0)), view->size());
    }
    int cardHeight() const { return collection->alertController()->card()->height(); }
    int cardWidth() const { return collection->alertController()->card()->width(); }

    shell::testing::StandIn* host = nullptr;
    std::unique_ptr<AlertCollection> collection;
};

// Eight kinds of alert, five calls back. The ones that report success say false, the text field
// ones hand over no field or an empty list so that the caller can still go on, and the callbacks
// for a chosen button or for entered text never run, as nobody could press anything.
TEST_F(AlertCollectionOnHost, WithoutAHostEachShowWritesTheLineAndCallsBackAsItCan) {
    AlertCollection alone;
    platform::ScopedLogCapture log;
    QStringList calls;
    alone.showMessageAlert({}, {}, [&](bool shownNow) {
        calls << QStringLiteral("message %1").arg(shownNow ? "true" : "false");
    });
    alone.showActivityAlert({}, {}, Qt::gray, false, [&](bool shownNow) {
        calls << QStringLiteral("activity %1").arg(shownNow ? "true" : "false");
    });
    alone.showProgressAlert(
        {}, {}, Qt::blue, Qt::gray, true, false,
        [&](const AlertCollection::UpdateProgress&) { calls << "update"; },
        [&](bool shownNow) { calls << QStringLiteral("progress %1").arg(shownNow ? "true" : "false"); });
    alone.showTextFieldAlert(
        {}, {}, "Done", "Cancel",
        [&](toolkit::TextField* field, const AlertCollection::PresentAlert& present) {
            calls << QStringLiteral("field %1").arg(field == nullptr ? "none" : "one");
            // Calling `present` must be harmless here: no alert exists, and the record is checked
            // to be empty below.
            present();
        },
        [&](toolkit::TextField*) { calls << "field completion"; });
    alone.showTextFieldsAlert(
        {}, {}, "Done", "Cancel", 2,
        [&](const QList<toolkit::TextField*>& fields, const AlertCollection::PresentAlert& present) {
            calls << QStringLiteral("fields %1").arg(fields.size());
            present();
        },
        [&](const QList<toolkit::TextField*>&) { calls << "fields completion"; });
    alone.showOneButtonAlert({}, {}, "OK", [&] { calls << "button"; });
    alone.showButtonsAlert({}, {}, {"A", "B"}, 1, std::nullopt, [&](int) { calls << "buttons"; });
    alone.showPictureAlert({}, {}, {"OK"}, 0, std::nullopt, QImage(), [&](int) { calls << "picture"; });
    // Gives posted work a chance to run, so the checks below would also notice an alert or a
    // callback that came late.
    advance(1);

    EXPECT_EQ(calls,
              (QStringList{"message false", "activity false", "progress false", "field none", "fields 0"}));
    EXPECT_TRUE(alerts().alerts().isEmpty());
    int lines = 0;
    for (const platform::LogEntry& entry : log.entries)
        if (entry.text == AlertCollection::kNoHostMessage) ++lines;
    // One line for each of the eight shows above.
    EXPECT_EQ(lines, 8);
}

TEST_F(AlertCollectionOnHost, AnAlertShowsOnlyAtTheNextTurnOfTheLoop) {
    QStringList ran;
    collection->showOneButtonAlert("Synced", "Your projects are up to date.", "OK", [&] { ran << "OK"; });
    // The show call has returned, but its work is only posted: neither the recorder nor the
    // collection has an alert until the loop turns.
    EXPECT_TRUE(alerts().alerts().isEmpty());
    EXPECT_EQ(collection->alertController(), nullptr);
    shown();
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->actions, (QList<Recorded>{{"OK", Style::Default}}));
    EXPECT_EQ(collection->alertController(), alerts().last()->alert.data());
    choose("OK");
    EXPECT_EQ(ran, QStringList{"OK"});
}

// The number 2 names the cancel button and the list names the destructive ones. "Close" is in both
// and comes out destructive, so no button has the cancel style in the first alert.
TEST_F(AlertCollectionOnHost, ButtonStylesGiveDestructiveThePrecedenceAndTheActionGetsTheIndex) {
    int chosen = -1;
    collection->showButtonsAlert("Project", "What now?", {"Keep", "Delete", "Close", "Share"}, 2,
                                 QList<int>{1, 2}, [&](int index) { chosen = index; });
    shown();
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->actions, (QList<Recorded>{{"Keep", Style::Default},
                                                         {"Delete", Style::Destructive},
                                                         {"Close", Style::Destructive},
                                                         {"Share", Style::Default}}));
    choose("Delete");
    // The callback gets the position in the list of titles: "Delete" is the second, hence 1.
    EXPECT_EQ(chosen, 1);

    // Without a destructive list the cancel index takes effect, and "Close" at index 1 gets the
    // cancel style.
    collection->showButtonsAlert("Project", "What now?", {"Keep", "Close"}, 1, std::nullopt, [](int) {});
    shown();
    EXPECT_EQ(alerts().last()->actions,
              (QList<Recorded>{{"Keep", Style::Default}, {"Close", Style::Cancel}}));
}

// The gap is the distance from the picture to the card's lower edge and grows by 44 with each
// further button: 60, 104, 148. The side is 150, except in a window of compact width and regular
// height, where it is a third of the card's width.
TEST_F(AlertCollectionOnHost, ThePictureStandsAboveTheButtonsAtItsSize) {
    struct Case {
        const char* name;
        QSize window;
        QStringList buttons;
        double side; // 0: a third of the card's width
        int gap;
    };
    const QList<Case> cases = {
        {"one button", QSize(800, 600), {"Done"}, 150, 60},
        {"two buttons", QSize(800, 600), {"Done", "Share"}, 150, 104},
        {"three buttons", QSize(800, 600), {"Done", "Share", "Delete"}, 150, 148},
        // An upright phone: compact width, regular height.
        {"compact width, regular height", QSize(375, 667), {"Done"}, 0, 60},
        // On its side a phone is compact both ways: the full size.
        {"compact both ways", QSize(667, 375), {"Done"}, 150, 60},
    };
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same window is resized for each case and settled before the alert is made, so the
        // layout is worked out from the new size.
        host->hostWindow()->resize(c.window);
        settle();
        int chosen = -1;
        collection->showPictureAlert("Gold trophy", "Ten projects made. 50 points", c.buttons, 0,
                                     std::nullopt, picture, [&](int index) { chosen = index; });
        shown();
        ASSERT_NE(collection->imageView(), nullptr);
        const auto& record = *alerts().last();
        // Ten line feeds after the message make the card tall enough to leave room for the
        // picture.
        EXPECT_EQ(record.message, "Ten projects made. 50 points" + QString(10, QLatin1Char('\n')));
        EXPECT_EQ(record.alert->tint(), toolkit::Palette::vmraMainColor().toQColor());
        EXPECT_EQ(collection->imageView()->contentMode(), toolkit::ImageView::ContentMode::AspectFill);
        EXPECT_EQ(collection->imageView()->image(), picture);

        const QRect frame = inCard(collection->imageView());
        const int side =
            c.side > 0 ? static_cast<int>(c.side) : static_cast<int>(std::lround(cardWidth() / 3.0));
        EXPECT_EQ(frame.size(), QSize(side, side));
        // QRect::bottom is the last row inside the rectangle, so one is added to get the edge.
        EXPECT_EQ(cardHeight() - (frame.bottom() + 1), c.gap);
        // Both centres come from QRect, so they round alike. In a card 270 wide, a picture of 150
        // starts at 60 and spans 60 to 209; its centre is 134, as is that of 0 to 269.
        EXPECT_EQ(frame.center().x(), QRect(0, 0, cardWidth(), 1).center().x());
        // The picture is over the message's empty lines, not over a button.
        EXPECT_LE(frame.bottom(),
                  record.alert->actionButton(0)->mapTo(record.alert->card(), QPoint(0, 0)).y());
        // Also closes the alert, so the next case begins with none on screen.
        choose(c.buttons.first());
        EXPECT_EQ(chosen, 0);
    }
}

// With a counter the bar stands 28 above the card's lower edge: 8 of space, 12 of label and 8
// below it. Without one, only the 8 remain. If both kinds of counter are asked for, the percentage
// is shown.
TEST_F(AlertCollectionOnHost, TheProgressCounterShowsThePercentageOrTheSteps) {
    struct Case {
        const char* name;
        bool percentage;
        bool steps;
        // The text before any update has a decimal, "0.0%", while an update to zero writes "0%";
        // hence separate columns for the two.
        const char* first; // null: no counter
        const char* after; // after 3 of 10
        const char* zero;  // after 0 of 0
        int barBottom;
    };
    const QList<Case> cases = {
        {"percentage", true, false, "0.0%", "30%", "0%", 28},
        {"steps", false, true, "0 / 0", "3 / 10", "0 / 0", 28},
        {"both: the percentage wins", true, true, "0.0%", "30%", "0%", 28},
        {"neither: the bar alone", false, false, nullptr, nullptr, nullptr, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList order;
        // The update function is kept beyond the callback that delivers it, so that the test can
        // move the bar later, even after the close.
        AlertCollection::UpdateProgress update;
        collection->showProgressAlert(
            "Uploading", "Your model is on its way.", Qt::blue, Qt::lightGray, c.percentage, c.steps,
            [&](AlertCollection::UpdateProgress u) {
                order << "update";
                update = std::move(u);
            },
            [&](bool shownNow) {
                order << QStringLiteral("completion %1").arg(shownNow ? "true" : "false");
            });
        shown();
        // The completion comes first: the caller learns that the alert is up before it receives
        // the means to move the bar.
        EXPECT_EQ(order, (QStringList{"completion true", "update"}));
        ASSERT_TRUE(update);
        toolkit::ProgressView* bar = collection->progressBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->progress(), 0.0);
        // The counter needs one more empty line than the bar alone: three line feeds against two.
        const QString message = QStringLiteral("Your model is on its way.") + QString(c.first ? 3 : 2, '\n');
        EXPECT_EQ(alerts().last()->message, message);

        const QRect barFrame = inCard(bar);
        EXPECT_EQ(barFrame.left(), 16);
        EXPECT_EQ(cardWidth() - (barFrame.right() + 1), 16);
        EXPECT_EQ(cardHeight() - (barFrame.bottom() + 1), c.barBottom);
        if (c.first) {
            ASSERT_NE(collection->label(), nullptr);
            EXPECT_EQ(collection->label()->text(), c.first);
            const QRect labelFrame = inCard(collection->label());
            EXPECT_EQ(labelFrame.size(), QSize(180, 12));
            EXPECT_EQ(labelFrame.top(), barFrame.bottom() + 1 + 8);
        } else {
            EXPECT_EQ(collection->label(), nullptr);
        }

        update(3, 10);
        EXPECT_EQ(bar->progress(), 0.0); // posted: not before the next turn
        advance(0);
        // Compared with a tolerance, since 3 / 10 has no exact binary value.
        EXPECT_NEAR(bar->progress(), 0.3, 1e-6);
        if (c.after) {
            EXPECT_EQ(collection->label()->text(), c.after);
        }
        // A total of zero must give an empty bar and a zero text, not the result of a division by
        // zero.
        update(0, 0);
        advance(0);
        EXPECT_EQ(bar->progress(), 0.0);
        if (c.zero) {
            EXPECT_EQ(collection->label()->text(), c.zero);
        }

        int closed = 0;
        // Closing is posted like showing: the zero advance starts it, and the completion is
        // counted once the transition has had its time.
        collection->closeAlert([&] { ++closed; });
        advance(0);
        advance(toolkit::Presenter::kAlertDuration);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(collection->alertController(), nullptr);
        EXPECT_EQ(collection->progressBar(), nullptr);
        EXPECT_EQ(collection->label(), nullptr);
        // After the close an update has nothing to move.
        update(5, 10);
        // Lets the late update run if it was posted; it must neither fail nor bring an alert back.
        advance(0);
        EXPECT_EQ(host->presentedViewController(), nullptr);
    }
}

// Pins down rounding: the percentage is cut, not rounded, so 2 of 3 gives 66% and not 67%. Yet the
// cut must act on the exact ratio, or 29 of 100 would show 28%.
TEST_F(AlertCollectionOnHost, ThePercentageIsTheWholePartOfTheExactRatio) {
    // 29 / 100 in single precision, times 100, is just under 29.
    AlertCollection::UpdateProgress update;
    // The last argument, the completion, is left empty, which the collection has to accept.
    collection->showProgressAlert({}, {}, Qt::blue, Qt::gray, true, false,
                                  [&](AlertCollection::UpdateProgress u) { update = std::move(u); }, {});
    shown();
    ASSERT_TRUE(update);
    for (const auto& [current, total, text] : std::vector<std::tuple<int, int, QString>>{
             {29, 100, "29%"}, {57, 100, "57%"}, {1, 3, "33%"}, {2, 3, "66%"}, {10, 10, "100%"}}) {
        // All the pairs go through one alert, so each update must replace the previous text
        // entirely.
        update(current, total);
        advance(0);
        EXPECT_EQ(collection->label()->text(), text) << current << " of " << total;
    }
}

// A completion belongs to an alert that is really closed. It is not called when nothing was shown
// yet, runs once for the message alert, and is not called again for a second close.
TEST_F(AlertCollectionOnHost, ClosingRunsItsCompletionOnlyWhenAnAlertIsHeld) {
    int closed = 0;
    collection->closeAlert([&] { ++closed; });
    // Time passes before the check, so a completion that was merely posted would be seen.
    advance(1);
    EXPECT_EQ(closed, 0);

    bool presented = false;
    collection->showMessageAlert("Saving", "One moment.", [&](bool shownNow) { presented = shownNow; });
    shown();
    EXPECT_TRUE(presented);
    // A message alert has no buttons, so the code that shows it has to take it away with
    // closeAlert.
    EXPECT_EQ(alerts().last()->actions, QList<Recorded>{});
    EXPECT_EQ(host->presentedViewController(), collection->alertController());
    collection->closeAlert([&] { ++closed; });
    advance(0);
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    // The previous close let go of the alert, so the counter must stay at 1.
    collection->closeAlert([&] { ++closed; });
    advance(1);
    EXPECT_EQ(closed, 1);
}

// The larger spinner needs more room: three line feeds follow the message, two for the medium one.
// In both sizes the spinner ends 8 above the card's lower edge.
TEST_F(AlertCollectionOnHost, TheActivityAlertHoldsASpinnerUnderTheMessage) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "medium");
        collection->showActivityAlert("Exporting", "The model is being written.", Qt::darkGreen, large, {});
        shown();
        toolkit::ActivityIndicator* spinner = collection->activityIndicator();
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(alerts().last()->message,
                  QStringLiteral("The model is being written.") + QString(large ? 3 : 2, '\n'));
        EXPECT_EQ(spinner->indicatorSize(),
                  large ? toolkit::ActivityIndicator::Size::Large : toolkit::ActivityIndicator::Size::Medium);
        EXPECT_EQ(spinner->color(), QColor(Qt::darkGreen));
        EXPECT_TRUE(spinner->isAnimating());
        const QRect frame = inCard(spinner);
        EXPECT_EQ(cardHeight() - (frame.bottom() + 1), 8);
        // One pixel of play for the integer halves: in a card 270 wide, a spinner 20 wide spans
        // 125 to 144 with its centre at 134, while half the width is 135.
        EXPECT_LE(std::abs(frame.center().x() - cardWidth() / 2), 1);
        collection->closeAlert();
        // The alert is fully gone before the second size is shown.
        advance(0);
        advance(toolkit::Presenter::kAlertDuration);
    }
}

// These alerts need two rounds. The first hands the caller the field and a `present` function, so
// the field can be filled while the alert is still off screen; calling `present` posts the
// showing, which the second round carries out. Cancel with one field calls back with null, but
// with several fields it calls nothing, so a caller there gets no notice.
TEST_F(AlertCollectionOnHost, TextFieldAlertsWaitForPresentAndDifferInWhatCancelCalls) {
    // One field: Done hands the field, Cancel hands none.
    QStringList got;
    AlertCollection::PresentAlert present;
    collection->showTextFieldAlert(
        "Rename", "A new name for the folder.", "Done", "Cancel",
        [&](toolkit::TextField* field, AlertCollection::PresentAlert p) {
            // Leaves only the lambda on failure; `present` then stays empty and the ASSERT after
            // the first round ends the test.
            ASSERT_NE(field, nullptr);
            field->setText(QStringLiteral("Attic"));
            present = std::move(p);
        },
        [&](toolkit::TextField* field) { got << (field ? field->text() : QStringLiteral("none")); });
    shown();
    ASSERT_TRUE(present);
    // The callback has run, but without `present` no alert may appear.
    EXPECT_TRUE(alerts().alerts().isEmpty());
    present();
    // Even `present` does not show at once; the alert comes with the next turn of the loop.
    EXPECT_TRUE(alerts().alerts().isEmpty());
    shown();
    ASSERT_EQ(alerts().alerts().size(), 1);
    // The text set before presenting is already in the field when the alert comes up.
    EXPECT_EQ(alerts().last()->texts, QStringList{"Attic"});
    // A second call leaves the alert on screen as it is.
    present();
    // A full round after the repeated call, so that a second alert would have had time to appear
    // and be counted.
    shown();
    EXPECT_EQ(alerts().alerts().size(), 1);
    ASSERT_NE(alerts().current(), nullptr);
    choose("Done");
    EXPECT_EQ(got, QStringList{"Attic"});

    collection->showTextFieldAlert(
        "Rename", {}, "Done", "Cancel",
        [](toolkit::TextField*, const AlertCollection::PresentAlert& p) { p(); },
        [&](toolkit::TextField* field) { got << (field ? field->text() : QStringLiteral("none")); });
    // The first call hands out the field, and the callback presents straight away; the second call
    // brings the alert that this posted.
    shown();
    shown();
    choose("Cancel");
    // The list keeps the answer from the first alert, so "none" from this Cancel stands second.
    EXPECT_EQ(got, (QStringList{"Attic", "none"}));

    // Several fields: Done hands them all, Cancel calls nothing.
    QList<int> counts;
    // The same alert is answered once with each button, and both answers add to one list.
    for (const char* button : {"Done", "Cancel"}) {
        collection->showTextFieldsAlert(
            "Sign in", {}, "Done", "Cancel", 2,
            [](const QList<toolkit::TextField*>& fields, const AlertCollection::PresentAlert& p) {
                EXPECT_EQ(fields.size(), 2);
                p();
            },
            [&](const QList<toolkit::TextField*>& fields) { counts << static_cast<int>(fields.size()); });
        shown();
        shown();
        ASSERT_EQ(alerts().last()->actions,
                  (QList<Recorded>{{"Done", Style::Default}, {"Cancel", Style::Cancel}}));
        choose(button);
    }
    // A single entry: Done reported its two fields, and Cancel added nothing, not even a zero.
    EXPECT_EQ(counts, QList<int>{2});
}

} // namespace alert_collection_test
