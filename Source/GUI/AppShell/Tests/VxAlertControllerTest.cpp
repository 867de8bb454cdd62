// The application's own alert: where it is presented (and when it is not), what show()
// puts on the card, the buttons' dismissal and callbacks, the entrance and the look.
#include <gtest/gtest.h>

#include <QPalette>
#include <QPointer>
#include <optional>

#include "GUI/AppShell/Controls/MultiLineButton.h"
#include "GUI/AppShell/VxAlertController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/BuildTree.h"

namespace vx_alert_test {

using shell::VxAlertController;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// Shared by the alerts of this suite, so the card test can compare the description label with the
// very string that show() was given.
const QString kDescription = QStringLiteral("Put on a headset and walk around this object.");

// A white screen with a button of its own, to see that clicks beside the card stay there.
class WhiteScreen : public toolkit::ViewController {
public:
    // Null until viewDidLoad() has run, so tests read it only after the screen is in a shown
    // window. The screen is its Qt parent and deletes it.
    toolkit::Button* button = nullptr;

protected:
    void viewDidLoad() override {
        // Qt paints a plain child widget's palette background only when auto fill is on. The
        // dimming test needs real white here, because the grey it expects is worked out from
        // white.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        button = new toolkit::Button(QStringLiteral("Beneath"), this);
        // Covers x 0 to 119 and y 0 to 59, so that the click at (20, 20) in the test of clicks
        // beside the card falls above this button.
        button->setGeometry(0, 0, 120, 60);
    }
};

class VxAlerts : public toolkit::testing::UiTestApp {
protected:
    // Null until shownWindow() is called; a test that reads it must call that first.
    WhiteScreen* root = nullptr;

    toolkit::Window& shownWindow() {
        root = new WhiteScreen();
        // The pixel sampled in the dimming test, (370, 660), is chosen for this size and must move
        // if the size changes.
        return window(QSize(375, 667), root);
    }

    // Shows an alert on the key window and lets its presentation end.
    VxAlertController* shown(const std::optional<QString>& title, const std::optional<QString>& action,
                             VxAlertController::Callback actionCallback = {},
                             VxAlertController::Callback cancelCallback = {}) {
        // The tests never delete the alert; it goes after its dismissal. A caller that looks at it
        // after that has to hold it in a QPointer.
        auto* alert = new VxAlertController();
        alert->show(QStringLiteral("avatar_vr"), title, kDescription, QStringLiteral("OK"), action,
                    std::move(actionCallback), std::move(cancelCallback));
        advance(toolkit::Presenter::kTransitionDuration);
        return alert;
    }
};

TEST_F(VxAlerts, WithoutAWindowNothingIsShownAndNoCallbackKept) {
    int calls = 0;
    // A QPointer turns null when its object is destroyed, which lets the test watch the alert's
    // lifetime without touching freed memory.
    QPointer<VxAlertController> alert = new VxAlertController();
    alert->show(
        QStringLiteral("avatar_vr"), QStringLiteral("Title"), kDescription, QStringLiteral("OK"),
        QStringLiteral("Go"), [&] { ++calls; }, [&] { ++calls; });
    // The alert outlives the call to show() and is gone only after settle(), so a caller may still
    // use its pointer right after show() returns.
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->actionCallback());
    EXPECT_FALSE(alert->cancelCallback());
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
    settle();
    EXPECT_FALSE(alert) << "a screen that cannot be presented goes";
    EXPECT_EQ(calls, 0);
}

TEST_F(VxAlerts, ItIsPresentedOverTheTopMostScreenAndLeavesItVisible) {
    toolkit::Window& window = shownWindow();
    auto* presented = new WhiteScreen();
    // Presented without a transition, so settle() is enough to make this screen the topmost one
    // before the alert looks for its presenter.
    root->present(presented, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    VxAlertController* alert = shown(QStringLiteral("Title"), std::nullopt);
    EXPECT_EQ(alert->presentingViewController(), presented);
    EXPECT_EQ(window.presenter().styleOf(alert), toolkit::PresentationStyle::OverCurrentContext);
    EXPECT_EQ(alert->modalTransitionStyle(), toolkit::Transition::CrossDissolve);
    EXPECT_TRUE(presented->isVisible());
}

TEST_F(VxAlerts, TheCardShowsWhatItIsGiven) {
    shownWindow();
    struct Case {
        std::optional<QString> title;
        std::optional<QString> action;
    };
    // Each pass has to dismiss its alert before the next, or the next show() would find the old
    // alert as the topmost screen.
    for (const Case& c :
         {Case{QStringLiteral("Title"), QStringLiteral("Go")}, Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.title.value_or(QStringLiteral("no title")).toStdString());
        int actionCalls = 0;
        int cancelCalls = 0;
        VxAlertController* alert = shown(
            c.title, c.action, [&] { ++actionCalls; }, [&] { ++cancelCalls; });
        EXPECT_EQ(alert->titleLabel()->isHidden(), !c.title);
        EXPECT_EQ(alert->titleLabel()->text(), c.title.value_or(QString()));
        EXPECT_EQ(alert->descriptionLabel()->text(), kDescription);
        EXPECT_EQ(alert->cancelButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("OK"));
        EXPECT_FALSE(alert->imageView()->image().isNull()) << "the picture by its name";
        EXPECT_EQ(alert->actionButton()->isHidden(), !c.action);
        // Both callbacks are passed in both cases, so the title alone decides: with "Go" the
        // action callback is held, with nullopt it is dropped.
        EXPECT_EQ(static_cast<bool>(alert->actionCallback()), c.action.has_value())
            << "an action callback without an action title is not kept";
        if (c.title) {
            // The description stands below the title, else alone at the top of the stack.
            EXPECT_GT(alert->descriptionLabel()->y(), alert->titleLabel()->y());
        } else {
            EXPECT_EQ(alert->descriptionLabel()->y(), 0);
        }
        // The callbacks hold references to this pass's counters, so the alert is tapped and
        // dismissed while those are still in scope.
        toolkit::testing::tap(alert->cancelButton());
        advance(toolkit::Presenter::kTransitionDuration);
        EXPECT_EQ(cancelCalls, 1);
        EXPECT_EQ(actionCalls, 0);
    }
}

TEST_F(VxAlerts, ALongActionTitleTakesBold13OnTwoLinesAndAShortOneKeepsBold15) {
    shownWindow();
    struct Case {
        QString action;
        int pixelSize;
    };
    for (const Case& c : {Case{QStringLiteral("Go"), 15},
                          Case{QStringLiteral("Open the store page of the viewer application"), 13}}) {
        SCOPED_TRACE(c.action.toStdString());
        VxAlertController* alert = shown(std::nullopt, c.action);
        toolkit::AttributedLabel* label = alert->actionButton()->titleLabel();
        // The size depends on the length of the title: "Go" stays at 15 pixels and the long
        // sentence drops to 13, while the weight and the line limit are the same for both.
        EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->numberOfLines(), VxAlertController::kActionLines);
        EXPECT_EQ(alert->actionButton()->title(), c.action);
        toolkit::testing::tap(alert->cancelButton());
        advance(toolkit::Presenter::kTransitionDuration);
    }
}

TEST_F(VxAlerts, AButtonRunsItsCallbackBeforeTheDismissalEnds) {
    shownWindow();
    struct Case {
        bool action;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.action ? "action" : "cancel");
        // The second pass would otherwise still see the first pass's dismissal in the log, and the
        // check for exactly one entry would count two.
        clearLog();
        QStringList logAtCallback;
        QPointer<VxAlertController> alert;
        // Copies the log at the moment of the callback. Read after the tap, it could not tell what
        // had happened before the callback from what came after.
        const auto record = [&] { logAtCallback = log(); };
        // Only the tapped button gets the recorder and the other an empty callback, so a mix-up of
        // the two leaves logAtCallback empty and fails the assertion.
        alert = shown(QStringLiteral("Title"), QStringLiteral("Go"),
                      c.action ? record : VxAlertController::Callback(),
                      c.action ? VxAlertController::Callback() : record);
        // The cast gives both arms of the conditional one type, QWidget*.
        toolkit::testing::tap(c.action ? static_cast<QWidget*>(alert->actionButton())
                                       : alert->cancelButton());
        ASSERT_FALSE(logAtCallback.isEmpty()) << "the callback ran at the click";
        EXPECT_EQ(logAtCallback.filter(QStringLiteral("dismiss VxAlertController")).size(), 1)
            << "the dismissal had started";
        EXPECT_TRUE(logAtCallback.filter(QStringLiteral("completion dismiss")).isEmpty())
            << "the dismissal had not ended: " << logAtCallback.join('\n').toStdString();
        advance(toolkit::Presenter::kTransitionDuration);
        // Lets the pending deletion run after the dismissal has ended; the QPointer is expected to
        // be null only then.
        settle();
        EXPECT_FALSE(alert);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(VxAlerts, AClickBesideTheCardDoesNothing) {
    shownWindow();
    int clicks = 0;
    QObject::connect(root->button, &QAbstractButton::clicked, root, [&] { ++clicks; });
    int calls = 0;
    QPointer<VxAlertController> alert = shown(
        QStringLiteral("Title"), QStringLiteral("Go"), [&] { ++calls; }, [&] { ++calls; });
    // The point is in the alert's own coordinates, beside the card and above the button of the
    // white screen.
    toolkit::testing::tap(alert, QPoint(20, 20));
    // Gives a wrongly started dismissal time to show before the alert is checked.
    advance(1);
    ASSERT_TRUE(alert);
    EXPECT_EQ(root->presentedViewController(), alert.data());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clicks, 0) << "the screen beneath does not get it either";
}

TEST_F(VxAlerts, TheCardRisesFiftyPointsWhileItFadesIn) {
    shownWindow();
    // Set before show(), so that the entrance runs on the test's clock and can be stopped halfway.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    // Does not go through shown(), which would advance the clock past the start of the entrance.
    auto* alert = new VxAlertController();
    alert->show(QStringLiteral("avatar_vr"), QStringLiteral("Title"), kDescription, QStringLiteral("OK"),
                std::nullopt);
    settle();
    toolkit::StyledView* card = alert->alertView();
    // Read after settle(), when the card has its place but is still transparent. Widget y grows
    // downwards, so a rise of fifty ends at start - 50.
    const int start = card->y();
    EXPECT_DOUBLE_EQ(card->alpha(), 0.0);
    advance(VxAlertController::kAnimateInDuration / 2);
    EXPECT_GT(card->alpha(), 0.0);
    EXPECT_LT(card->alpha(), 1.0);
    // The extra hundredth of a second carries the clock past the end, so rounding in the two
    // halves cannot leave the fade just short of 1.
    advance(VxAlertController::kAnimateInDuration / 2 + 0.01);
    EXPECT_DOUBLE_EQ(card->alpha(), 1.0);
    EXPECT_EQ(card->y(), start - 50);
    // y is a whole number while the centre may fall on a half: a card 300 high in an alert 667
    // high centres at 183.5, hence the tolerance of 1.
    EXPECT_NEAR(card->y(), (alert->height() - card->height()) / 2.0, 1) << "where the layout puts it";
}

TEST_F(VxAlerts, TheScreenBeneathIsDimmedAndTheCardIsLight) {
    toolkit::Window& window = shownWindow();
    VxAlertController* alert = shown(QStringLiteral("Title"), QStringLiteral("Go"));
    settle();
    // The whole window is drawn, not the alert alone, since the dimming shows only when blended
    // with the white screen.
    const QImage image = picture(&window);
    // Black at 0.2 over white.
    EXPECT_TRUE(colorNear(colorAt(image, {370, 660}), QColor(204, 204, 204), 6));
    const QRect card(alert->alertView()->mapTo(&window, QPoint(0, 0)), alert->alertView()->size());
    // Ten points in from the left edge at mid height; six pixels of that row are then measured for
    // lightness.
    const QPointF inside(card.left() + 10, card.center().y());
    EXPECT_GT(toolkit::testing::rowLightness(image, inside.y(), inside.x(), inside.x() + 6), 215);
}

// Needs no fixture, as it reads the list of samples from the built velmora_screens program.
TEST(VxAlertSamples, TheHarnessListsTheFourTestAlerts) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* name : {"VxAlertTitleAction", "VxAlertTitle", "VxAlertAction", "VxAlertPlain"})
        EXPECT_TRUE(lines.contains(QStringLiteral("%1 phone,tablet,desktop plain").arg(QLatin1String(name))))
            << name;
}

} // namespace vx_alert_test
