// The views the onboarding pages share: the skip button, which shows a title or image
// given for any state in its own views and lets clicks through them; the title that
// shrinks to one line on a clear background; the five labels; the finish button, which
// tells its delegate; and the harness's samples.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "GUI/Onboarding/FinishButton.h"
#include "GUI/Onboarding/OnboardingLabel.h"
#include "GUI/Onboarding/OnboardingTitle.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "Platform/BuildTree.h"

namespace {

using onboarding::FinishButton;
using onboarding::SkipButton;
using State = toolkit::Button::State;

// Keeps one top-level host alive at a time, so a view can be tested as the shown child of a real
// window. The image store is shared by the whole process, so a resolver set by one test would
// still be in force in the next; TearDown therefore puts the default back.
class OnboardingViews : public toolkit::testing::UiTestApp {
protected:
    void TearDown() override {
        toolkit::ImageStore::shared().setResolver(toolkit::ImageStore::defaultResolver());
        // The host goes before the base class tears down, and it deletes the view it holds, so a
        // reference from shown() is dead from here on.
        host_.reset();
        UiTestApp::TearDown();
    }

    // A shown host of 300 × 200 holding `view` at (20, 20).
    template <typename View> View& shown(View* view) {
        // The host becomes the parent of `view` and so owns it: pass a view made with new, and
        // don't delete it. A second call in the same test destroys the earlier host together with
        // its view.
        host_ = std::make_unique<QWidget>();
        host_->resize(300, 200);
        // The parent is set before the host is shown, because Qt leaves a child hidden when it is
        // added to a window that is already visible.
        view->setParent(host_.get());
        view->move(20, 20);
        host_->show();
        settle();
        return *view;
    }

    std::unique_ptr<QWidget> host_;
};

TEST_F(OnboardingViews, ASkipButtonShowsATitleOrImageGivenForAnyStateInItsOwnViews) {
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    QImage arrow(8, 8, QImage::Format_ARGB32);
    arrow.fill(Qt::red);
    ASSERT_TRUE(arrow.save(images.filePath(QStringLiteral("skip_arrow.png")), "PNG"));
    // The button is given the bare name "skip_arrow" while the file on disk is "skip_arrow.png",
    // so this lookup succeeds only if the store adds the extension before asking. An empty string
    // means there is no such image.
    toolkit::ImageStore::shared().setResolver([&images](const QString& fileName) {
        const QString path = images.filePath(fileName);
        return QFileInfo::exists(path) ? path : QString();
    });

    // A new button is made for each state, so a title or image left from an earlier round cannot
    // make a later one pass.
    for (State given : {State::Normal, State::Highlighted, State::Disabled, State::Selected}) {
        SCOPED_TRACE(static_cast<int>(given));
        SkipButton button;
        button.setTitle(QStringLiteral("Skip"), given);
        button.setImage(QStringLiteral("skip_arrow"), given);
        EXPECT_EQ(button.skipTitleLabel()->text(), QStringLiteral("Skip"));
        EXPECT_FALSE(button.skipImageView()->image().isNull());
        EXPECT_FALSE(button.skipImageView()->isHidden());
        // Nothing reaches the button's own title or image, in any state.
        for (State state : {State::Normal, State::Highlighted, State::Disabled, State::Selected})
            EXPECT_TRUE(button.titleFor(state).isEmpty()) << static_cast<int>(state);
        EXPECT_TRUE(button.shownImageSize().isEmpty());
    }
}

TEST_F(OnboardingViews, ASkipButtonsHighlightedTitleShowsWhilePressedAndAfter) {
    SkipButton& button = shown(new SkipButton);
    // Only the highlighted state is given a title. The text must still show before the press,
    // since the button keeps one title label for all its states.
    button.setTitle(QStringLiteral("Skip"), State::Highlighted);
    button.resize(button.sizeHint());
    EXPECT_EQ(button.skipTitleLabel()->text(), QStringLiteral("Skip"));
    EXPECT_TRUE(button.skipTitleLabel()->isVisible());
    button.setDown(true);
    // Confirms that the press really changed the state; without this the text check below could
    // pass on a button that never left normal.
    EXPECT_EQ(button.state(), State::Highlighted);
    EXPECT_EQ(button.skipTitleLabel()->text(), QStringLiteral("Skip"));
    button.setDown(false);
    EXPECT_EQ(button.skipTitleLabel()->text(), QStringLiteral("Skip"));
}

TEST_F(OnboardingViews, AClickOnASkipButtonsTitleReachesTheButton) {
    SkipButton& button = shown(new SkipButton);
    button.setTitle(QStringLiteral("Skip the introduction"));
    // The button takes its final size and settles before the label's position is read, otherwise
    // the tap point below could come from an outdated layout.
    button.resize(button.sizeHint());
    settle();
    EXPECT_EQ(button.view()->geometry(), button.rect());
    EXPECT_EQ(button.backgroundColorFor(State::Normal).alpha(), 0);
    QSignalSpy clicks(&button, &toolkit::Button::clicked);
    // The label's geometry is relative to its parent. The content view fills the button from (0,
    // 0), as checked above, so the same point can be used for a tap on the button.
    const QPoint onTitle = button.skipTitleLabel()->geometry().center();
    toolkit::testing::tap(&button, onTitle);
    // A second tap near the corner, away from the middle of the title. Together the two must give
    // two clicks, so neither the label nor the view around it swallows one.
    toolkit::testing::tap(&button, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(OnboardingViews, ATitleShrinksToOneLineOnAClearBackground) {
    onboarding::OnboardingTitle& title = shown(new onboarding::OnboardingTitle);
    title.resize(260, 50);
    const QString text = QStringLiteral("Welcome to your new home designer");
    title.titleLabel()->setText(text);
    settle();
    EXPECT_EQ(title.view()->geometry(), title.rect());
    EXPECT_EQ(title.titleLabel()->width(), title.width());
    // Shrunk until the whole text fits the width on one line.
    const double scale = title.titleLabel()->fontScale();
    EXPECT_LT(scale, 1.0);
    // Measures the text independently of the label: the title font is rebuilt at its nominal size
    // times the reported scale. A scale of 0.8, say, must make the text fit at 80% of
    // kTitlePoints, so a wrongly reported scale fails here too.
    const QFont shrunk = toolkit::Fonts::bold(onboarding::OnboardingTitle::kTitlePoints * scale);
    EXPECT_LE(toolkit::Fonts::width(text, shrunk), title.width());
    // Where there is no text, the host's own background shows through.
    const QImage image = toolkit::testing::picture(&title, 1, Qt::blue);
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(1, 1)), Qt::blue));

    // A short title keeps its size.
    title.titleLabel()->setText(QStringLiteral("Hi"));
    settle();
    EXPECT_DOUBLE_EQ(title.titleLabel()->fontScale(), 1.0);
}

TEST_F(OnboardingViews, TheFiveLabelsStandInOrder) {
    onboarding::OnboardingLabel& labels = shown(new onboarding::OnboardingLabel);
    labels.resize(200, 300);
    const QList<toolkit::AttributedLabel*> expected = {labels.firstLabel(), labels.secondLabel(),
                                                       labels.thirdLabel(), labels.fourthLabel(),
                                                       labels.fifthLabel()};
    // Stops the test on a mismatch, because the loops below rely on `expected` being the real
    // order of the labels.
    ASSERT_EQ(labels.labels(), expected);
    for (int i = 0; i < expected.size(); ++i) expected[i]->setText(QStringLiteral("Line %1").arg(i + 1));
    settle();
    for (int i = 1; i < expected.size(); ++i)
        EXPECT_GT(expected[i]->geometry().top(), expected[i - 1]->geometry().top()) << i;
}

// Counts the finish apart from the other two callbacks, so a tap reported through the wrong one
// shows up in `others` instead of passing unnoticed.
struct FinishListener : onboarding::TutorialDelegate {
    void didTapFinishButton(QWidget* sender) override {
        ++finishes;
        lastSender = sender;
    }
    void didTapCloseButton(QWidget*) override { ++others; }
    void didTapActionButton(QWidget*) override { ++others; }
    int finishes = 0;
    int others = 0;
    QWidget* lastSender = nullptr;
};

TEST_F(OnboardingViews, AFinishButtonTellsItsDelegateOnlyOfTheFinish) {
    FinishButton& button = shown(new FinishButton);
    button.setTitle(QStringLiteral("Start"));
    button.resize(160, 44);
    settle();
    // No delegate: nothing happens.
    toolkit::testing::tap(&button);

    FinishListener listener;
    button.setDelegate(&listener);
    toolkit::testing::tap(&button);
    EXPECT_EQ(listener.finishes, 1);
    EXPECT_EQ(listener.lastSender, &button);
    EXPECT_EQ(listener.others, 0);

    // A delegate that does not listen to the finish hears nothing.
    onboarding::TutorialDelegate deaf;
    // The base delegate can be used as it is, its callbacks having default bodies. The count
    // staying at 1 also shows that setting a new delegate disconnects the former one.
    button.setDelegate(&deaf);
    toolkit::testing::tap(&button);
    EXPECT_EQ(listener.finishes, 1);
}

TEST_F(OnboardingViews, AFinishButtonIsWhiteMediumTextOnTheMainColourWithTheStandardShadow) {
    FinishButton& button = shown(new FinishButton);
    EXPECT_EQ(button.backgroundColorFor(State::Normal), toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(button.titleColorFor(State::Normal), QColor(Qt::white));
    EXPECT_EQ(button.font(), toolkit::Fonts::system(20, toolkit::Fonts::Weight::Medium));
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(&button);
    // Stops here when there is no shadow, as the lines below dereference the optional.
    ASSERT_TRUE(shadow.has_value());
    EXPECT_EQ(shadow->color, QColor(Qt::black));
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
    EXPECT_DOUBLE_EQ(shadow->radius, 3);
    // Rounded: the corner of the button is not painted.
    button.resize(160, 44);
    // No title was set, so the point (10, 22), halfway down the 44 pixels and clear of the rounded
    // corner, shows plain background colour.
    const QImage image = toolkit::testing::picture(&button);
    EXPECT_EQ(toolkit::testing::colorAt(image, QPointF(0.5, 0.5)).alpha(), 0);
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(10, 22)),
                                            toolkit::Palette::vmraMainColor().toQColor()));
}

TEST(OnboardingSamples, TheHarnessShootsTheOnboardingEverywhereAndTheArcOnAPhoneAndTheDesktop) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    // The list is searched for a whole line, not for part of one, so another order of devices or
    // an extra word in the sample file fails the check.
    EXPECT_TRUE(lines.contains(QStringLiteral("OnboardingViewController phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("OnboardingArc phone,desktop plain")))
        << lines.join('\n').toStdString();
}

} // namespace
