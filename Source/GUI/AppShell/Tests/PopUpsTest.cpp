// The framed pop-ups: closing a generic pop-up (callback, fade, removal, delegate), its
// title strip and size, and the buttons of the message and prompt pop-ups.
#include <gtest/gtest.h>

#include <QPalette>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/AppShell/PopUps/GenericPopUp.h"
#include "GUI/AppShell/PopUps/MessagePopUpView.h"
#include "GUI/AppShell/PopUps/PopUpView.h"
#include "GUI/AppShell/PopUps/SmallTitleView.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "Platform/BuildTree.h"

namespace popups_test {

using shell::GenericPopUp;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// Pop-ups are put on a blue host widget and checked through their delegates, callbacks, geometry
// and drawn pixels. The blue shows wherever a pop-up is translucent or cut away. Closing is
// followed in time: the tests switch the animator to the clocked mode, call discardPopUp() and
// advance the clock to a chosen point of the fade. The order they hold to is callback, fade,
// removal from the parent, delegate, deletion. Two small recorders each override one delegate
// method, so a test can also show what happens when a delegate does not listen.
const QColor kHostBlue(0, 0, 255);

// Hears the dismissal only, and notes whether the pop-up still had a parent then.
class DismissalRecorder : public shell::PopUpDelegate {
public:
    // The argument points at the test's own QPointer, so the recorder sees it turn null if the
    // pop-up is destroyed. Without it only the count is kept.
    explicit DismissalRecorder(QPointer<QWidget>* popUp = nullptr) : popUp_(popUp) {}
    void didDismissPopUp() override {
        ++dismissals;
        // An entry is added only while the pop-up is alive. One null entry therefore means alive
        // but without a parent, while an empty list would mean it was already gone.
        if (popUp_ && *popUp_) parentAtDismissal.push_back((*popUp_)->parentWidget());
    }
    int dismissals = 0;
    std::vector<QWidget*> parentAtDismissal;

private:
    // Not owned; the QPointer it refers to has to outlive the recorder, so tests declare that one
    // first.
    QPointer<QWidget>* popUp_;
};

// The counterpart of DismissalRecorder: it keeps the sender of each tap and leaves the dismissal
// to the base class.
class DoneRecorder : public shell::PopUpDelegate {
public:
    void didDoneButtonTapped(QAbstractButton* sender) override { senders.push_back(sender); }
    std::vector<QAbstractButton*> senders;
};

class PopUps : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(480, 640);
        // The fill and the palette colour together give the host known pixels, against which the
        // veil and the cut corners are measured.
        host->setAutoFillBackground(true);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, kHostBlue);
        host->setPalette(palette);
        host->show();
    }
    void TearDown() override {
        // The host goes first, taking the pop-ups still parented to it along while the test
        // environment is still there.
        host.reset();
        UiTestApp::TearDown();
    }

    // Ties animations to the environment's scheduler, so advance() decides how far a fade has
    // come. Tests that look at a fade halfway call this before showing the pop-up.
    void clocked() {
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    }

    GenericPopUp* shownPopUp() {
        // The host is the parent and so the owner; the pointer returned is valid until the pop-up
        // is discarded or the host goes.
        auto* popUp = new GenericPopUp(host->rect(), host.get());
        popUp->show();
        settle();
        return popUp;
    }

    std::unique_ptr<QWidget> host;
};

TEST_F(PopUps, ClosingRunsTheComplementaryCallbackOnceBeforeTheFadeUnlessTheWindowTurns) {
    struct Case {
        bool isRotate;
        int calls;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.isRotate ? "rotation" : "closing");
        clocked();
        GenericPopUp* popUp = shownPopUp();
        int calls = 0;
        // Optionals keep "never called" apart from an alpha of 0 or a false. In the rotation case
        // they stay empty, which is why they are read only when a call is expected.
        std::optional<double> alphaAtCall;
        std::optional<bool> fadingAtCall;
        popUp->setComplementaryCallback([&] {
            ++calls;
            alphaAtCall = popUp->alpha();
            fadingAtCall = environment().animator().isAnimating(popUp, "alpha");
        });
        popUp->discardPopUp(c.isRotate);
        // Both cases fade; a rotation leaves out the callback but not the animation.
        EXPECT_TRUE(environment().animator().isAnimating(popUp, "alpha"));
        // The extra 0.05 carries the clock past the end of the fade, so a late or second call
        // would be counted too.
        advance(GenericPopUp::kFadeDuration + 0.05);
        EXPECT_EQ(calls, c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(alphaAtCall, 1.0);
            EXPECT_EQ(fadingAtCall, false) << "the callback runs before the fade starts";
        }
    }
}

TEST_F(PopUps, TheDelegateHearsOfTheDismissalOnlyOnceThePopUpHasLeftItsParent) {
    clocked();
    // A QPointer clears itself when the widget is destroyed, which lets the last check see the
    // deletion without touching freed memory.
    QPointer<QWidget> popUp = shownPopUp();
    DismissalRecorder delegate(&popUp);
    static_cast<GenericPopUp*>(popUp.data())->setDelegate(&delegate);
    static_cast<GenericPopUp*>(popUp.data())->discardPopUp(false);

    // Halfway the pop-up must still be a child of the host, with an alpha strictly between 0 and 1
    // and no word to the delegate.
    advance(GenericPopUp::kFadeDuration / 2);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->parentWidget(), host.get());
    EXPECT_EQ(delegate.dismissals, 0);
    const double halfway = static_cast<GenericPopUp*>(popUp.data())->alpha();
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 1.0);

    // Together with the half above this makes one and a half fade durations, so the end has surely
    // been passed.
    advance(GenericPopUp::kFadeDuration);
    EXPECT_EQ(delegate.dismissals, 1);
    ASSERT_EQ(delegate.parentAtDismissal.size(), 1u);
    EXPECT_EQ(delegate.parentAtDismissal[0], nullptr);
    EXPECT_FALSE(host->findChildren<GenericPopUp*>().contains(static_cast<GenericPopUp*>(popUp.data())));
    // The pop-up was still alive when the delegate heard of it; by the time the pending events
    // have run it must be deleted.
    settle();
    EXPECT_FALSE(popUp) << "out of its parent, the pop-up belongs to nobody and goes";
}

TEST_F(PopUps, AnInterruptedFadeLeavesThePopUpInPlaceTransparentAndTheDelegateUnaware) {
    clocked();
    QPointer<GenericPopUp> popUp = shownPopUp();
    DismissalRecorder delegate;
    popUp->setDelegate(&delegate);
    popUp->discardPopUp(false);
    advance(0.1);
    toolkit::Animator::Timing quick;
    quick.duration = 0.05;
    // A second animation of the same property takes over from the fade that discardPopUp()
    // started. That fade never completes, so the removal and the delegate call that hang on its
    // completion do not happen, although alpha still reaches 0.
    environment().animator().animate(popUp, "alpha", 0.0, quick);
    // Far beyond the 0.05 of the new animation and the rest of the old one, so nothing is merely
    // pending.
    advance(1);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->parentWidget(), host.get());
    EXPECT_DOUBLE_EQ(popUp->alpha(), 0.0);
    EXPECT_EQ(delegate.dismissals, 0);
}

TEST_F(PopUps, ADelegateThatWentBeforeTheFadeEndedIsNotCalled) {
    clocked();
    QPointer<GenericPopUp> popUp = shownPopUp();
    auto delegate = std::make_unique<DismissalRecorder>();
    popUp->setDelegate(delegate.get());
    popUp->discardPopUp(false);
    // The delegate dies in mid-fade. The pop-up does not own it and must notice: delegate() turns
    // null at once, and the removal still goes through without it.
    delegate.reset();
    EXPECT_EQ(popUp->delegate(), nullptr);
    advance(1); // would call through a dangling pointer
    settle();
    EXPECT_FALSE(popUp);
}

TEST_F(PopUps, TheTitleStripStartsEmptyShowsATitleAndAnAbsentTitleEmptiesIt) {
    GenericPopUp* popUp = shownPopUp();
    toolkit::AttributedLabel* label = popUp->smallTitleView()->label();
    EXPECT_EQ(label->text(), QString());
    // An empty title is not the same as none: title() holds an empty string at first and no value
    // after setTitle(std::nullopt). The label shows nothing in both cases.
    EXPECT_EQ(popUp->title(), QString());

    popUp->setTitle(QStringLiteral("New project"));
    EXPECT_EQ(label->text(), QStringLiteral("New project"));
    EXPECT_EQ(popUp->title(), QStringLiteral("New project"));

    popUp->setTitle(std::nullopt);
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(popUp->title(), std::nullopt);
}

TEST_F(PopUps, ResizingThePopUpResizesItsContentAndKeepsTheFrameInside) {
    GenericPopUp* popUp = shownPopUp();
    // Upright, sideways and small, applied to the same pop-up, so each layout has to replace the
    // one before.
    for (const QSize size : {QSize(480, 640), QSize(640, 480), QSize(320, 400)}) {
        SCOPED_TRACE(size.width());
        popUp->resize(size);
        settle();
        EXPECT_EQ(popUp->view()->geometry(), QRect(QPoint(0, 0), size));
        // mapTo() brings the frame into the pop-up's coordinates, whatever views lie between the
        // two.
        const QRect frame(popUp->containerView()->mapTo(popUp, QPoint(0, 0)), popUp->containerView()->size());
        EXPECT_TRUE(popUp->rect().contains(frame));
        EXPECT_FALSE(frame.isEmpty());
        EXPECT_TRUE(popUp->containerView()->rect().contains(popUp->contentView()->geometry()));
    }
}

TEST_F(PopUps, TheVeilWhitensTheScreenAndTheFrameShowsTheMainColourInsideItsWhiteBorder) {
    GenericPopUp* popUp = shownPopUp();
    popUp->setTitle(QStringLiteral("New project"));
    settle();
    // The host is pictured, not the pop-up alone, so the veil blends with the blue. Red and green
    // come to 0.95 × 255, about 242, and blue stays at 255.
    const QImage image = picture(host.get());
    // 95 % white over the blue beneath.
    EXPECT_TRUE(colorNear(colorAt(image, {5, 5}), QColor(242, 242, 255), 4));
    const QRect frame(popUp->containerView()->mapTo(host.get(), QPoint(0, 0)),
                      popUp->containerView()->size());
    // Halfway down the frame, clear of its corners and title strip. Two pixels in from the left is
    // still border; eight pixels in is already the main colour.
    const double midY = frame.center().y();
    EXPECT_TRUE(colorNear(colorAt(image, {frame.left() + 2.0, midY}), Qt::white, 8)) << "the border";
    EXPECT_TRUE(colorNear(colorAt(image, {frame.left() + 8.0, midY}),
                          toolkit::Palette::vmraMainColor().toQColor(), 8));
    EXPECT_TRUE(colorNear(colorAt(image, frame.center()), Qt::white, 4)) << "the content area";
    // The strip stands over the frame's top edge.
    const QRect strip(popUp->smallTitleView()->mapTo(host.get(), QPoint(0, 0)),
                      popUp->smallTitleView()->size());
    EXPECT_LT(strip.top(), frame.top());
    EXPECT_GT(strip.bottom(), frame.top());
}

TEST_F(PopUps, AMessagePopUpSendsItsDoneButtonOnlyToADelegateThatListensForIt) {
    auto* view = new shell::MessagePopUpView(QRect(40, 40, 300, 200), host.get());
    view->show();
    settle();
    toolkit::testing::tap(view->doneButton());
    settle(); // without a delegate nothing happens

    // This recorder does not override the button's method, so the tap ends in the base class. The
    // count staying at 0 also shows that the tap is not reported as a dismissal.
    DismissalRecorder deaf;
    view->setDelegate(&deaf);
    toolkit::testing::tap(view->doneButton());
    EXPECT_EQ(deaf.dismissals, 0);

    DoneRecorder listening;
    view->setDelegate(&listening);
    toolkit::testing::tap(view->doneButton());
    ASSERT_EQ(listening.senders.size(), 1u);
    EXPECT_EQ(listening.senders[0], view->doneButton());
}

TEST_F(PopUps, TheSmallPopUpsClipTheirFramesToRoundedCorners) {
    auto* message = new shell::MessagePopUpView(QRect(20, 20, 200, 150), host.get());
    auto* prompt = new shell::PopUpView(QRect(240, 20, 200, 200), host.get());
    message->show();
    prompt->show();
    settle();
    const QImage image = picture(host.get());
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    // The origins are the top left corners given to the two views above and must change with them.
    for (const QPoint origin : {QPoint(20, 20), QPoint(240, 20)}) {
        SCOPED_TRACE(origin.x());
        // The outermost pixel must show the host. The tolerance of 12 leaves room for a smoothed
        // edge; the point 20 across and 10 down is well inside the title bar.
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(origin) + QPointF(0.5, 0.5)), kHostBlue, 12))
            << "the title bar's corner is cut";
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(origin) + QPointF(20, 10)), main, 8));
    }
}

TEST_F(PopUps, CancelRunsItsCallbackOnTheTypedTextThenEmptiesTheField) {
    auto* view = new shell::PopUpView(QRect(40, 40, 300, 220), host.get());
    view->show();
    settle();
    view->textField()->setFocus();
    toolkit::testing::keyClicks(view->textField(), QStringLiteral("Attic"));
    QString seen;
    // The callback reads the field itself, so "Attic" in seen and an empty field afterwards prove
    // the order: callback first, then clearing.
    view->setLeftCallback([&] { seen = view->textField()->text(); });
    toolkit::testing::tap(view->cancelButton());
    EXPECT_EQ(seen, QStringLiteral("Attic"));
    EXPECT_EQ(view->textField()->text(), QString());
}

TEST_F(PopUps, DoneRunsItsCallbackWhenSetAndKeepsTheText) {
    auto* view = new shell::PopUpView(QRect(40, 40, 300, 220), host.get());
    view->show();
    settle();
    view->textField()->setText(QStringLiteral("Attic"));
    // A tap before any callback is set must be harmless and, unlike a cancel, leave the text
    // alone.
    toolkit::testing::tap(view->doneButton()); // no callback: nothing
    EXPECT_EQ(view->textField()->text(), QStringLiteral("Attic"));

    int calls = 0;
    QString seen;
    view->setRightCallback([&] {
        ++calls;
        seen = view->textField()->text();
    });
    toolkit::testing::tap(view->doneButton());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QStringLiteral("Attic"));
    EXPECT_EQ(view->textField()->text(), QStringLiteral("Attic"));

    view->textField()->clear();
    toolkit::testing::tap(view->doneButton());
    EXPECT_EQ(calls, 2) << "an empty field is a text too";
}

TEST(PopUpSamples, TheHarnessListsThePopUpsAndTheBadges) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    // Whole lines are compared, so "Badges phone,tablet,desktop plain" must match exactly, with
    // the profiles in this order. A failure prints the full list.
    for (const char* name : {"GenericPopUp", "SmallPopUps", "Badges"})
        EXPECT_TRUE(lines.contains(QStringLiteral("%1 phone,tablet,desktop plain").arg(QLatin1String(name))))
            << name << "\n"
            << lines.join('\n').toStdString();
}

} // namespace popups_test
