// The only ways out of the cloud prompts are their buttons: each starts the dismissal and
// then runs its callback at once; what the callback presents next waits until the alert
// has gone; Esc, a click beside the panel and time change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GUI/Projects/Tests/CloudAlertsFixture.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Projects/iCloudDeleteAlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Presenter.h"

namespace projects::testing {
namespace cloud_alert_choices_test {

// One of the four buttons, with what it needs to show its alert.
struct Choice {
    // Goes into the trace of each pass, so a failure inside the loops names the button it belongs
    // to.
    const char* what;
    // Called once per loop pass, so each test presents a new alert and none is reused after its
    // dismissal.
    std::function<CloudAlertController*()> make;
    // Gives the alert both its callbacks, each noting its name in `ran`.
    std::function<void(CloudAlertController*, std::vector<std::string>& ran,
                       const std::function<void()>& also)>
        setCallbacks;
    // Takes the base pointer and casts it to the class that `make` built. The three functions of a
    // row must therefore speak of the same class: with a mismatch qobject_cast gives null, and the
    // call through it would crash.
    std::function<toolkit::Button*(CloudAlertController*)> button;
    // The name that this button's callback puts in `ran`. It has to match the string pushed in the
    // row's own setter.
    const char* expected;
};

// Builds two rows for each alert class. Both rows of a class share one setter that fills both
// callbacks, so a button wired to the wrong one leaves the other name in `ran` rather than
// nothing.
std::vector<Choice> choices() {
    using Conflict = iCloudConflictAlertController;
    using Delete = iCloudDeleteAlertController;
    // `ran` is held by reference, so the caller's vector must live as long as a callback can run.
    // `also` is copied, because the callers pass a lambda and the std::function made from it ends
    // with the call to the setter.
    const auto conflictCallbacks = [](CloudAlertController* alert, std::vector<std::string>& ran,
                                      const std::function<void()>& also) {
        auto* conflict = qobject_cast<Conflict*>(alert);
        conflict->setKeepLocalCallback([&ran, also] {
            ran.push_back("keepLocal");
            also();
        });
        conflict->setKeepCloudCallback([&ran, also] {
            ran.push_back("keepCloud");
            also();
        });
    };
    const auto deleteCallbacks = [](CloudAlertController* alert, std::vector<std::string>& ran,
                                    const std::function<void()>& also) {
        auto* remove = qobject_cast<Delete*>(alert);
        remove->setKeepCallback([&ran, also] {
            ran.push_back("keep");
            also();
        });
        remove->setDeleteCallback([&ran, also] {
            ran.push_back("delete");
            also();
        });
    };
    return {
        {"keep local", [] { return new Conflict(); }, conflictCallbacks,
         [](CloudAlertController* a) { return qobject_cast<Conflict*>(a)->keepLocalButton(); }, "keepLocal"},
        {"keep cloud", [] { return new Conflict(); }, conflictCallbacks,
         [](CloudAlertController* a) { return qobject_cast<Conflict*>(a)->keepCloudButton(); }, "keepCloud"},
        {"keep", [] { return new Delete(); }, deleteCallbacks,
         [](CloudAlertController* a) { return qobject_cast<Delete*>(a)->keepButton(); }, "keep"},
        {"delete", [] { return new Delete(); }, deleteCallbacks,
         [](CloudAlertController* a) { return qobject_cast<Delete*>(a)->deleteButton(); }, "delete"},
    };
}

class CloudAlertChoices : public CloudAlertsTest {};

// The order is read from a copy of the log taken inside the callback: the dismissal's start must
// be in it and its completion must not.
TEST_F(CloudAlertChoices, AButtonStartsTheDismissalThenRunsItsCallbackOnly) {
    for (const Choice& c : choices()) {
        SCOPED_TRACE(c.what);
        CloudAlertController* alert = present(c.make());
        const QString name = alert->objectName();
        std::vector<std::string> ran;
        QStringList logWhenCalled;
        c.setCallbacks(alert, ran, [&] { logWhenCalled = log(); });
        // Drops what presenting logged, so the lines checked below come from the tap alone.
        clearLog();

        toolkit::testing::tap(c.button(alert));
        // No time has been advanced since the tap, so this also shows that the callback does not
        // wait for the transition.
        EXPECT_EQ(ran, std::vector<std::string>{c.expected});
        EXPECT_TRUE(logWhenCalled.contains(QStringLiteral("dismiss %1 from Projects").arg(name)))
            << logWhenCalled.join('\n').toStdString();
        EXPECT_FALSE(logWhenCalled.contains(QStringLiteral("completion dismiss %1").arg(name)));

        advance(toolkit::Presenter::kTransitionDuration);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        // A second look after the transition: its end must not run the callback again.
        EXPECT_EQ(ran.size(), 1u);
    }
    // Neither alert acts on a project itself.
    EXPECT_TRUE(calls.lines().empty());
}

// With no callback set, the tap must still take the alert down, so the dismissal cannot depend on
// there being one.
TEST_F(CloudAlertChoices, AButtonWithoutACallbackOnlyDismisses) {
    for (const Choice& c : choices()) {
        SCOPED_TRACE(c.what);
        CloudAlertController* alert = present(c.make());
        toolkit::testing::tap(c.button(alert));
        advance(toolkit::Presenter::kTransitionDuration);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

// The projects menu presents the next prompt from the callback, while the first is still
// leaving: it comes once the first has gone.
TEST_F(CloudAlertChoices, TheNextPromptPresentedFromTheCallbackComesAfterTheDismissal) {
    for (const Choice& c : choices()) {
        SCOPED_TRACE(c.what);
        CloudAlertController* alert = present(c.make());
        const QString first = alert->objectName();
        // Made before the tap, so the callback only has to present it. Its own object name sets it
        // apart in the log from the first alert, which in the two delete rows is of the same
        // class.
        auto* next = new iCloudDeleteAlertController();
        next->setObjectName(QStringLiteral("NextPrompt"));
        std::vector<std::string> ran;
        c.setCallbacks(alert, ran, [&] {
            // At this point the first alert is still on `root`, so the request has to be held back
            // until that one has gone.
            root->present(next, toolkit::PresentationStyle::OverCurrentContext,
                          toolkit::Transition::CrossDissolve, false);
        });
        clearLog();

        toolkit::testing::tap(c.button(alert));
        advance(toolkit::Presenter::kTransitionDuration);
        const QStringList lines = log();
        const qsizetype gone = lines.indexOf(QStringLiteral("completion dismiss %1").arg(first));
        const qsizetype shown = lines.indexOf(
            QStringLiteral("present NextPrompt on Projects overCurrentContext crossDissolve immediately"));
        // indexOf gives -1 for a missing line, so this check comes first: with `gone` at -1 and
        // `shown` at 0, the comparison below would pass although no dismissal had completed.
        ASSERT_GE(gone, 0) << lines.join('\n').toStdString();
        EXPECT_GT(shown, gone) << lines.join('\n').toStdString();
        EXPECT_EQ(root->presentedViewController(), next);
        // Frees `root`, which the next row presents on again.
        next->dismiss(false);
        settle();
    }
}

TEST_F(CloudAlertChoices, EscAClickBesideThePanelAndTimeLeaveTheAlertUp) {
    for (const Choice& c : choices()) {
        SCOPED_TRACE(c.what);
        CloudAlertController* alert = present(c.make());
        std::vector<std::string> ran;
        c.setCallbacks(alert, ran, [] {});
        clearLog();

        toolkit::testing::key(alert, Qt::Key_Escape);
        // The two taps land 4 points in from opposite corners, beside the panel. For an alert that
        // fills the 375 by 667 window the second is at (371, 663).
        toolkit::testing::tap(alert, QPoint(4, 4));
        toolkit::testing::tap(alert, QPoint(alert->width() - 4, alert->height() - 4));
        advance(600);
        EXPECT_EQ(root->presentedViewController(), alert);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_TRUE(ran.empty());
        EXPECT_TRUE(log(QStringLiteral("dismiss")).isEmpty()) << log().join('\n').toStdString();
        // Since nothing above closed the alert, it is taken down here before the next row uses the
        // same root.
        alert->dismiss(false);
        settle();
    }
}

// Quitting with a prompt up chooses nothing: the mirror's next update finds the conflict
// again.
TEST_F(CloudAlertChoices, QuittingWithTheAlertUpChoosesNothing) {
    for (const Choice& c : choices()) {
        SCOPED_TRACE(c.what);
        // Makes present() build a new window and root for this row. The row before deleted its
        // window, and a kept pointer would have present() use the old root.
        root = nullptr;
        CloudAlertController* alert = present(c.make());
        std::vector<std::string> ran;
        c.setCallbacks(alert, ran, [] {});
        // Quitting is played by deleting the window under the alert. `ran` outlives it, so a
        // callback run during the destruction would still be noted; the alert itself is not
        // touched after this.
        delete root->hostWindow();
        settle();
        EXPECT_TRUE(ran.empty());
    }
    EXPECT_TRUE(calls.lines().empty());
}

} // namespace cloud_alert_choices_test
} // namespace projects::testing
