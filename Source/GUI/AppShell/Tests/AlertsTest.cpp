// The shared alerts, answered through the window as a user does: their texts, buttons and
// styles as recorded, and what runs when a button is chosen (only once the alert is gone).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <optional>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/Tests/LaunchFixture.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace alerts_test {

using Style = toolkit::AlertController::Action::Style;
using Recorded = toolkit::testing::AlertRecorder::Action;

class SharedAlerts : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::testing::StandIns::registerOnce();
        // The flag belongs to no single test and keeps its value from one to the next. It is
        // lowered before and after each test, because the tutorial test raises it.
        shell::testing::StandIns::projectsMenu = false;
        root = new shell::testing::StandIn(QStringLiteral("Root"));
        window(QSize(375, 667), root);
    }
    void TearDown() override {
        shell::testing::StandIns::projectsMenu = false;
        UiTestApp::TearDown();
    }

    // Lets the alert come in, chooses its button and lets it close.
    void choose(const QString& title) {
        // The press must wait until the alert has come in, and the second advance lets it go out
        // again. Checks that follow choose count on both: by then the handler is due and Root
        // should present nothing.
        advance(toolkit::Presenter::kAlertDuration);
        // A failed ASSERT leaves only this method, not the test that called it, so the closing
        // wait is skipped and the caller's checks still run.
        ASSERT_TRUE(alerts().press(title)) << title.toStdString();
        advance(toolkit::Presenter::kAlertDuration);
    }

public:
    // A handler that notes its name and whether the alert was still on screen.
    std::function<void()> note(const QString& name) {
        // The name is copied into the closure, so the caller's string may go away before the
        // button is chosen. The fixture is held by pointer and must outlive the handler.
        return [this, name] {
            ran << name;
            // If Root still presents something at this moment, the handler was called too early.
            // The flag is only ever raised here, so a single early call stays visible until the
            // test looks.
            if (root->presentedViewController()) ranWhileShown = true;
        };
    }

    shell::testing::StandIn* root = nullptr;
    QStringList ran;
    bool ranWhileShown = false;
};

TEST_F(SharedAlerts, BothButtonFormsShowTheirTextsInOrderAndRunTheChosenHandlerAfterClosing) {
    // show receives the fixture as an argument, so the lambdas in the table need no captures. ran
    // lists the handler names expected after the press, and is empty where no handler was passed.
    struct Case {
        const char* name;
        std::function<void(SharedAlerts&)> show;
        QString title;
        QString message;
        QList<Recorded> actions;
        QString press;
        QStringList ran;
    };
    const QList<Case> cases = {
        {"one button, cancel style",
         [](SharedAlerts& t) {
             shell::showAlert(*t.root, QStringLiteral("Saved"), QStringLiteral("The plan is saved."),
                              QStringLiteral("Fine"), t.note(QStringLiteral("handler")));
         },
         "Saved",
         "The plan is saved.",
         {{"Fine", Style::Cancel}},
         "Fine",
         {"handler"}},
        {"one button without handler",
         [](SharedAlerts& t) {
             // The message is a null string here and the expected one is empty; Qt compares the
             // two as equal. With no handler, the press only has to close the alert and leave ran
             // empty.
             shell::showAlert(*t.root, QStringLiteral("Saved"), QString(), QStringLiteral("Fine"));
         },
         "Saved",
         "",
         {{"Fine", Style::Cancel}},
         "Fine",
         {}},
        {"two buttons, the action chosen",
         [](SharedAlerts& t) {
             // In this form the two button titles come before the message, while the one-button
             // form has the message second. All of them are strings, so swapped arguments would
             // still compile and show up only in the recorded texts.
             shell::showAlert(*t.root, QStringLiteral("Delete?"), QStringLiteral("Delete"),
                              QStringLiteral("Keep"), QStringLiteral("It cannot be undone."),
                              Style::Destructive, t.note(QStringLiteral("action")),
                              t.note(QStringLiteral("cancel")));
         },
         "Delete?",
         "It cannot be undone.",
         {{"Delete", Style::Destructive}, {"Keep", Style::Cancel}},
         "Delete",
         {"action"}},
        {"two buttons, cancel chosen",
         [](SharedAlerts& t) {
             shell::showAlert(*t.root, QStringLiteral("Sign in?"), QStringLiteral("Sign in"),
                              QStringLiteral("Later"), QStringLiteral("Your session ended."), Style::Default,
                              t.note(QStringLiteral("action")), t.note(QStringLiteral("cancel")));
         },
         "Sign in?",
         "Your session ended.",
         {{"Sign in", Style::Default}, {"Later", Style::Cancel}},
         "Later",
         {"cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the notes still hold the previous case. Left as they are, they would
        // spoil the check for exactly one alert and the exact comparison of ran.
        alerts().clear();
        ran.clear();
        ranWhileShown = false;
        c.show(*this);
        // This has to stop the test on failure, since the next line dereferences the last record.
        ASSERT_EQ(alerts().alerts().size(), 1);
        const auto& record = *alerts().last();
        EXPECT_EQ(record.title, c.title);
        EXPECT_EQ(record.message, c.message);
        EXPECT_EQ(record.actions, c.actions);
        EXPECT_EQ(record.alert->tint(), toolkit::Palette::vmraMainColor().toQColor());
        // Showing the alert must not run anything yet. Without this check, a handler called at
        // once would still leave the right name in ran after the press.
        EXPECT_TRUE(ran.isEmpty());
        choose(c.press);
        // The whole list is compared, so it also proves what did not run: after Delete it must be
        // exactly "action", and a second call or a stray "cancel" would make it longer.
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(ranWhileShown);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(SharedAlerts, TheTextFieldAlertHandsBackTheTextOrTheErrorAndCancelRunsOnlyItsHandler) {
    // text and error are what the completion should receive. Both are empty in the cancelled case,
    // where the completion is not called at all.
    struct Case {
        const char* name;
        QString initial;
        QString typed;
        QString press;
        std::optional<QString> text;
        std::optional<QString> error;
        bool completed;
        bool cancelled;
    };
    const QString error = QStringLiteral("A project needs a name.");
    const QList<Case> cases = {
        {"empty field", "", "", "OK", std::nullopt, error, true, false},
        // No trimming: a space is a name.
        {"a single space", "", " ", "OK", QStringLiteral(" "), std::nullopt, true, false},
        {"the initial text kept", "Kitchen", "", "OK", QStringLiteral("Kitchen"), std::nullopt, true, false},
        {"text typed after the initial one", "Kitchen", " 2", "OK", QStringLiteral("Kitchen 2"), std::nullopt,
         true, false},
        {"cancelled", "Kitchen", "", "Cancel", std::nullopt, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        bool completed = false;
        bool cancelled = false;
        std::optional<QString> text;
        std::optional<QString> gotError;
        // Both handlers write to locals of this loop pass by reference, so the alert has to be
        // finished before the pass ends. choose sees to that by waiting for the closing.
        shell::showTextFieldAlert(
            *root, QStringLiteral("Project name"), QStringLiteral("Name the new project."), c.initial, error,
            [&](std::optional<QString> t, std::optional<QString> e) {
                completed = true;
                text = t;
                gotError = e;
            },
            [&] { cancelled = true; });
        ASSERT_EQ(alerts().alerts().size(), 1);
        const auto& record = *alerts().last();
        EXPECT_EQ(record.placeholders, QStringList{"Project name"});
        // Read before anything is typed, so this is the initial text alone: "Kitchen" even in the
        // case that ends with "Kitchen 2".
        EXPECT_EQ(record.texts, QStringList{c.initial});
        EXPECT_EQ(record.actions, (QList<Recorded>{{"OK", Style::Default}, {"Cancel", Style::Cancel}}));
        EXPECT_TRUE(record.alert->textFields().first()->isClearButtonEnabled());
        // Typing adds to what the field holds: "Kitchen" and then " 2" give "Kitchen 2". An empty
        // typed leaves the field untouched.
        if (!c.typed.isEmpty()) {
            ASSERT_TRUE(alerts().type(0, c.typed));
        }
        choose(c.press);
        // Both flags are checked in each case, so OK must not reach the cancel handler nor Cancel
        // the completion. An empty field still completes, with the error in place of a text.
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(cancelled, c.cancelled);
        // An optional without a value differs from one holding an empty string, so the empty field
        // has to hand back no text at all, not "".
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(gotError, c.error);
    }
}

TEST_F(SharedAlerts, TheErrorAlertIsTitledErrorWithADoneButton) {
    shell::showErrorAlert(*root, QStringLiteral("The folder could not be renamed."));
    ASSERT_EQ(alerts().alerts().size(), 1);
    const auto& record = *alerts().last();
    EXPECT_EQ(record.title, "Error");
    EXPECT_EQ(record.message, "The folder could not be renamed.");
    EXPECT_EQ(record.actions, (QList<Recorded>{{"Done", Style::Cancel}}));
    // This alert takes no handler, so the only trace of the press is that Root presents nothing
    // afterwards.
    choose(QStringLiteral("Done"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(SharedAlerts, LeavingTheTutorialPresentsTheProjectsMenuAndContinuingDoesNothing) {
    shell::testing::StandIns::projectsMenu = true;
    // Leaving comes first and puts a menu on Root, which has to be gone again before the second
    // pass shows its alert there.
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "leave" : "continue");
        alerts().clear();
        // The line logged for the menu in the first pass would otherwise still be found in the
        // second, which expects none.
        clearLog();
        shell::showSkipTutorialAlert(*root);
        ASSERT_EQ(alerts().alerts().size(), 1);
        const auto& record = *alerts().last();
        EXPECT_EQ(record.title, "Leave the tutorial?");
        EXPECT_EQ(record.message, "You will leave the tutorial project and go back to your projects.");
        EXPECT_EQ(record.actions,
                  (QList<Recorded>{{"Leave", Style::Destructive}, {"Continue", Style::Cancel}}));
        // Compared while the alert is up, before the press: the accessor must give the very object
        // that was recorded.
        EXPECT_EQ(shell::skipTutorialAlert(), record.alert.data());

        choose(leave ? QStringLiteral("Leave") : QStringLiteral("Continue"));
        // choose waits only for the alert, while the menu has a transition of its own. The time is
        // given after Continue as well, so that an unwanted menu would have come up by then.
        advance(toolkit::Presenter::kTransitionDuration);
        const QStringList menus = log(QStringLiteral("present Projects"));
        if (leave) {
            ASSERT_EQ(menus.size(), 1);
            EXPECT_EQ(menus[0], "present Projects on Root fullScreen crossDissolve animated");
            root->presentedViewController()->dismiss(false);
            settle();
        } else {
            EXPECT_TRUE(menus.isEmpty());
        }
    }
}

// The pixels of `image` within a small distance of `color`.
int pixelsNear(const QImage& image, const QColor& color) {
    // The count is in pixels of the image, not of the widget. A picture at ratio 2 has four for
    // each point, so a caller's threshold holds only for its own ratio.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (toolkit::testing::colorNear(image.pixelColor(x, y), color, 12)) ++count;
    return count;
}

TEST_F(SharedAlerts, TheButtonTitlesArePaintedInTheMainColour) {
    shell::showAlert(*root, QStringLiteral("Sign in?"), QStringLiteral("Sign in"), QStringLiteral("Later"),
                     QStringLiteral("Your session ended."), Style::Destructive);
    advance(toolkit::Presenter::kAlertDuration);
    toolkit::AlertController* alert = alerts().current();
    ASSERT_NE(alert, nullptr);
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    // The title's strokes, at ratio 2, on the card's background.
    const QImage cancel = toolkit::testing::picture(alert->actionButton(1), 2.0);
    // Strokes blend into the card at their edges, and blended pixels miss the main colour by more
    // than the tolerance. The bound is therefore a low floor, not an estimate of the title's area.
    EXPECT_GT(pixelsNear(cancel, main), 20);
    // The destructive title has its own colour.
    const QImage destructive = toolkit::testing::picture(alert->actionButton(0), 2.0);
    EXPECT_EQ(pixelsNear(destructive, main), 0);
}

} // namespace alerts_test

// Needs no window of its own, as it only reads the sample lines of the built program. contains
// compares whole lines, so the order of the profiles and the word at the end count too.
TEST(AlertSamples, TheHarnessShootsEachAlertAndTheLoadingBannerAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* name : {"AlertsPicture", "AlertsProgress", "AlertsTextField", "AlertsLoadingBanner"})
        EXPECT_TRUE(lines.contains(QStringLiteral("%1 phone,tablet,desktop plain").arg(name)))
            << name << "\n"
            << lines.join('\n').toStdString();
}
