// The tutorial manager over real masks: a window with a target button and a catalogue of
// 13 cells, a stand-in translator, real clicks. What each presentation puts on the mask,
// what the mask's notices print and run, and how one step hands over to the next.
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <string>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "Platform/LogCapture.h"

// Named, not anonymous: the test files of a batch share one translation unit.
namespace tutorial_manager_test {

using onboarding::BotSide;
using onboarding::BotType;
using onboarding::CardType;
using onboarding::TutorialManager;
using toolkit::IndexPath;
using toolkit::testing::tap;
using tutorial::TutorialMask;

// The target covers 400 to 460 across and 600 to 640 down, away from the catalogue, which ends at
// 400 down. A click on it cannot land on a cell.
const QRect kTargetFrame(400, 600, 60, 40);
// QRect counts whole pixels, the last ones being 459 and 639, so the centre is (429, 619).
const QPoint kTargetCentre = kTargetFrame.center();
// Three columns of 100-point cells, three rows on screen: items 0 to 8 have cells.
const QRect kCatalogueFrame(650, 100, 300, 300);
// Unlike a new mask's own target tint; the cell test asserts this before relying on it.
const QColor kCellTint(250, 0, 0);
const QColor kHolderColor(10, 20, 30);

// The translation of a key, as the stand-in translator gives it.
QString translated(const char* key) {
    // The prefix has to match the translator set in SetUp. That one gives an empty text for an
    // empty key, where this function would give "tr:", so the table writes such texts as ""
    // itself.
    return QStringLiteral("tr:") + QLatin1String(key);
}

class Catalogue : public toolkit::CollectionViewDataSource {
public:
    // In rows of three, 13 items make five rows. The last holds item 12 alone, from 400 to 500
    // down, below the 300 points on show.
    int numberOfItems(toolkit::CollectionView&, int) override { return 13; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view, const IndexPath& path) override {
        // The name has to be one registered with registerCell, which SetUp does before it sets the
        // data source.
        return view.dequeueCell(QStringLiteral("Item"), path);
    }
};

class TutorialManagerTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // Like the application's localiser: the empty key gives the empty text.
        toolkit::Texts::setTranslator(
            [](const QString& key) { return key.isEmpty() ? QString() : QStringLiteral("tr:") + key; });
        auto* root = new toolkit::ViewController();
        window_ = &window(QSize(1024, 768), root);
        target_ = new toolkit::Button(root);
        target_->setTitle(QStringLiteral("Target"));
        target_->setGeometry(kTargetFrame);
        target_->show();
        // Counts the clicks that reach the real button. While a mask covers the window this has to
        // stay 0.
        QObject::connect(target_, &toolkit::Button::clicked, [this] { ++targetButtonClicks_; });
        catalogue_ = new toolkit::CollectionView(root);
        // Cells of 100 without insets or spacing fill the 300 points of width exactly, three to a
        // row. Item 5 is then in the second row, third column. Other values here would move the
        // cells that the tests name.
        catalogue_->collectionLayout().setItemSize(QSizeF(100, 100));
        catalogue_->collectionLayout().setSectionInsets(QMarginsF());
        catalogue_->collectionLayout().setLineSpacing(0);
        catalogue_->collectionLayout().setItemSpacing(0);
        catalogue_->registerCell(QStringLiteral("Item"), [] {
            auto* cell = new toolkit::CollectionViewCell();
            // A tint of its own, which the mask must not take for the target's.
            shell::setTintColor(*cell, kCellTint, false);
            return cell;
        });
        catalogue_->setDataSource(&items_);
        catalogue_->setGeometry(kCatalogueFrame);
        catalogue_->show();
        settle();
    }

    QList<QWidget*> masks() {
        // The masks on the window, the one underneath first; a mask that is still fading out is
        // included.
        return window_->overlays().overlays(QLatin1String(toolkit::OverlayHost::kMask));
    }

    // "scene3d_select_sofa" on the target, a full card, a normal bot, the three counters.
    void presentSofa(TutorialManager& manager, BotType bot = BotType::Normal) {
        // The arguments after the bot's side are, in order, the welcome step, the close button and
        // the ended step. The three actions follow as target, bot and home.
        manager.presentTutorial(
            target_, QStringLiteral("scene3d_select_sofa"), Qt::white, false, CardType::Full, bot,
            BotSide::Left, false, true, false, [this] { ++targetRuns_; }, [this] { ++botRuns_; },
            [this] { ++homeRuns_; });
        settle();
    }

    void click(QPoint at) {
        // The click is aimed at a point of the window and not at a widget, so a mask lying over
        // the point can take it, as it would for a user.
        tap(window_, at);
        settle();
    }

    void useClockedAnimations() {
        // Animations then move with advance and not by themselves, which lets a test look at two
        // masks while one is still fading. It is called before the first presentation.
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    }

    Catalogue items_;
    toolkit::Window* window_ = nullptr;
    toolkit::Button* target_ = nullptr;
    toolkit::CollectionView* catalogue_ = nullptr;
    // A manager for this test alone. The shared one is left untouched, which the last test depends
    // on.
    TutorialManager manager_;
    int targetRuns_ = 0;
    int botRuns_ = 0;
    int homeRuns_ = 0;
    int targetButtonClicks_ = 0;
};

// --- Presentation

TEST_F(TutorialManagerTest, APresentationFillsTheMaskFromTheStepAndTheArguments) {
    struct Case {
        const char* key;
        CardType cardType;
        QString primary, secondary, tertiary, gif;
        QColor holderColor;
        bool targetOnly;
        BotType botType;
        BotSide botSide;
        bool welcome, close, ended;
    };
    const Case cases[] = {
        {"scene3d_select_sofa", CardType::Full, translated("TUTORIAL_SCENE3D_SELECT_SOFA_TITLE"),
         translated("TUTORIAL_SCENE3D_SELECT_SOFA_DESCRIPTION"),
         translated("TUTORIAL_SCENE3D_SHOW_VIDEO_ACTION"), "", Qt::white, false, BotType::Normal,
         BotSide::Left, false, true, false},
        // The action card leads with the description and ends with the title.
        {"scene3d_select_sofa", CardType::Action, translated("TUTORIAL_SCENE3D_SELECT_SOFA_DESCRIPTION"),
         translated("TUTORIAL_SCENE3D_SHOW_VIDEO_ACTION"), translated("TUTORIAL_SCENE3D_SELECT_SOFA_TITLE"),
         "", Qt::transparent, true, BotType::Play, BotSide::Right, true, false, false},
        // The image is a file name: it is not translated.
        {"scene3d_select_sofa_gif", CardType::Gif, "", "", "", "tuto_04_selection", QColor(10, 20, 30), false,
         BotType::Info, BotSide::Left, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(static_cast<int>(c.cardType)));
        // A new manager for each row, so nothing from the row before can pass for a value set by
        // this one.
        TutorialManager manager;
        manager.presentTutorial(target_, QString::fromLatin1(c.key), c.holderColor, c.targetOnly, c.cardType,
                                c.botType, c.botSide, c.welcome, c.close, c.ended, {}, {}, {});
        settle();
        TutorialMask* mask = manager.tutorial();
        ASSERT_TRUE(mask);
        EXPECT_EQ(manager.reference(), QString::fromLatin1(c.key));
        // The mask reports to the manager that presented it; the notices tested further down
        // travel this way.
        EXPECT_EQ(mask->delegate(), &manager);
        EXPECT_TRUE(masks().contains(mask));
        EXPECT_EQ(mask->targetView(), target_);
        EXPECT_EQ(mask->primaryText, c.primary);
        EXPECT_EQ(mask->secondaryText, c.secondary);
        EXPECT_EQ(mask->tertiaryText, c.tertiary);
        EXPECT_EQ(mask->gifImage, c.gif);
        EXPECT_EQ(mask->cardType, c.cardType);
        EXPECT_EQ(mask->botType, c.botType);
        EXPECT_EQ(mask->botSide, c.botSide);
        EXPECT_EQ(mask->targetHolderColor, c.holderColor);
        EXPECT_EQ(mask->isTapRecognizerForTargetView, c.targetOnly);
        EXPECT_EQ(mask->isWelcomeStep, c.welcome);
        EXPECT_EQ(mask->isShowingClose, c.close);
        EXPECT_EQ(mask->isEndedStep, c.ended);
        // The flag decides whether the button exists at all, not merely whether it shows.
        EXPECT_EQ(mask->closeButton() != nullptr, c.close);
        // The mask is taken off before its manager, which it has as delegate, goes out of scope.
        // The next row then starts with a bare window.
        delete mask;
    }
}

TEST_F(TutorialManagerTest, AnUnknownKeyPresentsNothingChangesNothingAndIsNamedInAWarning) {
    using Present = std::function<void(TutorialManager&, const QString&, int&)>;
    // Each action holds a reference to the counter it was made for, so that counter has to live as
    // long as the manager that stores the action.
    const auto count = [](int& runs) { return [&runs] { ++runs; }; };
    struct Case {
        const char* name;
        Present present;
    };
    const Case cases[] = {
        {"on a view",
         [&](TutorialManager& m, const QString& key, int& runs) {
             m.presentTutorial(target_, key, Qt::white, false, CardType::Full, BotType::Normal, BotSide::Left,
                               false, true, false, count(runs), count(runs), count(runs));
         }},
        {"on a cell",
         [&](TutorialManager& m, const QString& key, int& runs) {
             m.presentTutorialOnCollectionCell(catalogue_, IndexPath{0, 5}, key, Qt::white, false,
                                               CardType::Full, BotType::Normal, 2, BotSide::Left, true,
                                               count(runs), count(runs));
         }},
        {"end step", [&](TutorialManager& m, const QString& key,
                         int& runs) { m.presentTutorialEndStep(target_, key, count(runs)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's counters last through the whole loop, and the sum checked below has to
        // start at 0 for each row.
        targetRuns_ = botRuns_ = homeRuns_ = 0;
        TutorialManager manager;
        // A valid step comes first, so there is a key, a mask and three actions that a failed
        // presentation could wrongly replace.
        presentSofa(manager);
        QPointer<TutorialMask> mask = manager.tutorial();
        const QList<QWidget*> before = masks();
        int newRuns = 0;

        // The capture starts after the valid step, so it holds what the three bad keys cause and
        // nothing earlier.
        platform::ScopedLogCapture log;
        // A known key with one letter too many, an empty one and one the manager does not know. A
        // near match is not accepted as the known step.
        for (const char* key : {"scene3d_select_sofaa", "", "projects_menu_welcome"})
            c.present(manager, QString::fromLatin1(key), newRuns);
        settle();

        EXPECT_EQ(manager.reference(), QStringLiteral("scene3d_select_sofa"));
        EXPECT_EQ(manager.tutorial(), mask.data());
        EXPECT_EQ(masks(), before);
        EXPECT_FALSE(mask->isDismissing());
        // The stored actions are called directly to see whose they are. Each adds one to a fixture
        // counter, 1 + 1 + 1 = 3, and none to newRuns, so the first step's actions are still in
        // place.
        manager.targetCompletion();
        manager.botCompletion();
        manager.homeCompletion();
        EXPECT_EQ(newRuns, 0);
        EXPECT_EQ(targetRuns_ + botRuns_ + homeRuns_, 3);
        const std::vector<platform::LogEntry> warnings = log.at(platform::kLogWarning);
        // One warning for each key. The assertion also guards the index on the next line.
        ASSERT_EQ(warnings.size(), 3U);
        EXPECT_NE(warnings[0].text.find("'scene3d_select_sofaa'"), std::string::npos) << warnings[0].text;
        // Clears the window for the next row, where masks() is compared as a whole.
        delete mask.data();
    }
}

TEST_F(TutorialManagerTest, ACellStepPointsAtTheVisibleCellAndKeepsTheHomeAction) {
    // This step supplies the home action that the cell step, which has no such parameter, is
    // expected to leave in place.
    presentSofa(manager_);
    const QColor defaultTint = TutorialMask().targetTintColor;
    // Were the two tints equal, the check further down could not tell the mask's default from the
    // cell's tint.
    ASSERT_NE(defaultTint, kCellTint);
    int cellTargetRuns = 0;
    // The number after the bot is the multiplier for the holder around the target, the flag after
    // the side asks for the close button, and the last two arguments are the target and bot
    // actions. The empty bot action is passed on purpose.
    manager_.presentTutorialOnCollectionCell(
        catalogue_, IndexPath{0, 5}, QStringLiteral("scene3d_select_sofa"), kHolderColor, true,
        CardType::Main, BotType::Play, 1.5, BotSide::Right, false, [&] { ++cellTargetRuns; }, {});
    settle();

    TutorialMask* mask = manager_.tutorial();
    ASSERT_TRUE(mask);
    ASSERT_TRUE(catalogue_->visibleCell(IndexPath{0, 5}));
    EXPECT_EQ(mask->targetView(), catalogue_->visibleCell(IndexPath{0, 5}));
    EXPECT_EQ(mask->targetTintColor, defaultTint);
    // The radius is not among the arguments: the manager sets it for a step on a cell, whatever
    // multiplier is passed.
    EXPECT_EQ(mask->targetHolderRadius, 65.0);
    EXPECT_EQ(mask->targetHolderMultiplier, 1.5);
    EXPECT_EQ(mask->targetHolderColor, kHolderColor);
    EXPECT_FALSE(mask->isWelcomeStep);
    EXPECT_FALSE(mask->isEndedStep);
    EXPECT_EQ(mask->botType, BotType::Play);
    EXPECT_EQ(mask->botSide, BotSide::Right);
    EXPECT_TRUE(mask->isTapRecognizerForTargetView);
    // The hole sits on the cell.
    QWidget* cell = mask->targetView();
    ASSERT_TRUE(mask->holeCircle());
    // Both sides are in window coordinates. Item 5 starts at 650 + 200 across and 100 + 100 down,
    // so with its side of 100 the centre is (900, 250).
    EXPECT_EQ(mask->holeCircle()->center(),
              QRectF(QPointF(cell->mapTo(window_, QPoint())), cell->size()).center());

    manager_.targetCompletion();
    // An empty action passed in replaces the earlier one, so the first step's bot action is gone.
    // Only what the call has no parameter for, the home action, is carried over.
    EXPECT_FALSE(manager_.botCompletion);
    manager_.homeCompletion();
    EXPECT_EQ(cellTargetRuns, 1);
    EXPECT_EQ(targetRuns_, 0);
    EXPECT_EQ(homeRuns_, 1);
}

TEST_F(TutorialManagerTest, ACellOffScreenGivesAMaskWithItsPiecesAndNoHole) {
    // Item 12 is in the fifth row, out of sight, so the catalogue has no cell to point at. The
    // step is presented all the same.
    manager_.presentTutorialOnCollectionCell(catalogue_, IndexPath{0, 12},
                                             QStringLiteral("scene3d_select_sofa"), Qt::white, false,
                                             CardType::Full, BotType::Normal, 2, BotSide::Left, true, {}, {});
    settle();
    TutorialMask* mask = manager_.tutorial();
    ASSERT_TRUE(mask);
    EXPECT_FALSE(catalogue_->visibleCell(IndexPath{0, 12}));
    // A mask without a target is a valid state. It has its bot, card and home button but no hole,
    // so code that uses targetView() has to allow for null.
    EXPECT_EQ(mask->targetView(), nullptr);
    EXPECT_TRUE(mask->botView());
    EXPECT_TRUE(mask->tutorialCard());
    EXPECT_TRUE(mask->homeButton());
    EXPECT_FALSE(mask->hasHole());
    EXPECT_TRUE(masks().contains(mask));
}

TEST_F(TutorialManagerTest, TheEndStepShowsTheHomeButtonAndKeepsThePreviousStepsActions) {
    presentSofa(manager_);
    int endHomeRuns = 0;
    // The end step takes a target, a key and a home action. The card type, bot, side, colour and
    // flags checked below are the manager's own choice.
    manager_.presentTutorialEndStep(target_, QStringLiteral("scene3d_end"), [&] { ++endHomeRuns; });
    settle();
    TutorialMask* mask = manager_.tutorial();
    ASSERT_TRUE(mask);
    EXPECT_EQ(manager_.reference(), QStringLiteral("scene3d_end"));
    EXPECT_EQ(mask->cardType, CardType::End);
    EXPECT_TRUE(mask->isTapRecognizerForTargetView);
    EXPECT_FALSE(mask->isShowingClose);
    EXPECT_FALSE(mask->closeButton());
    EXPECT_TRUE(mask->isEndedStep);
    EXPECT_FALSE(mask->isWelcomeStep);
    EXPECT_EQ(mask->botType, BotType::Normal);
    EXPECT_EQ(mask->botSide, BotSide::Left);
    EXPECT_EQ(mask->targetHolderColor, QColor(Qt::white));
    EXPECT_EQ(mask->primaryText, translated("TUTORIAL_SCENE3D_END_TITLE"));
    EXPECT_EQ(mask->secondaryText, translated("TUTORIAL_SCENE3D_END_DESCRIPTION"));
    toolkit::Button* home = mask->homeButton();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->size(), QSize(250, 60));
    EXPECT_EQ(home->titleFor(toolkit::Button::State::Normal), translated("TUTORIAL_SCENE3D_END_ACTION"));

    ::testing::internal::CaptureStdout();
    // The button's geometry is relative to the mask, which covers the window, so its centre can
    // serve as a point of the window.
    click(home->geometry().center());
    // The mask writes its own line first.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string(TutorialMask::kHomeLine) + "\nTutorial Card " +
                  translated("TUTORIAL_SCENE3D_END_TITLE").toStdString() + " will dismiss.\nAccueil\n");
    // The new home action replaced the first step's, which stays at 0. The home click does not
    // dismiss the mask either: taking it off is left to the action.
    EXPECT_EQ(endHomeRuns, 1);
    EXPECT_EQ(homeRuns_, 0);
    EXPECT_FALSE(mask->isDismissing());

    // The step before armed the target action; the end step did not replace it.
    mask->completeTutorialStepWithAnimated(true, false);
    settle();
    EXPECT_EQ(targetRuns_, 1);
    EXPECT_EQ(botRuns_, 0);
}

// --- Notices

TEST_F(TutorialManagerTest, AClickThatEndsTheStepPrintsItsLinesAndRunsItsActionOnce) {
    struct Case {
        const char* name;
        BotType bot;
        bool onBot;
        std::string ending;
        int target, bot_;
    };
    const Case cases[] = {
        {"target", BotType::Normal, false, " dismissed.", 1, 0},
        {"play bot", BotType::Play, true, " dismissed and show its gif.", 0, 1},
        {"info bot", BotType::Info, true, " dismissed and show its gif.", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        targetRuns_ = botRuns_ = homeRuns_ = 0;
        // The same manager serves all three rows, because each click leaves it without a mask.
        presentSofa(manager_, c.bot);
        TutorialMask* mask = manager_.tutorial();
        ASSERT_TRUE(mask);
        // The place of the click decides which action runs: on the bot it is the bot's, for Play
        // as for Info, and on the target it is the target's.
        const QPoint at = c.onBot ? mask->botView()->geometry().center() : kTargetCentre;
        ::testing::internal::CaptureStdout();
        click(at);
        const std::string text = translated("TUTORIAL_SCENE3D_SELECT_SOFA_TITLE").toStdString();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Tutorial Card " + text + " will dismiss.\nTutorial Card " + text + c.ending + "\n");
        EXPECT_EQ(targetRuns_, c.target);
        EXPECT_EQ(botRuns_, c.bot_);
        EXPECT_EQ(homeRuns_, 0);
        // The mask kept the click: the real button underneath never saw it.
        EXPECT_EQ(targetButtonClicks_, 0);
        // Both are gone after the settle inside click, since this test leaves the animations
        // unclocked.
        EXPECT_FALSE(manager_.tutorial());
        EXPECT_TRUE(masks().isEmpty());
    }
}

TEST_F(TutorialManagerTest, ARepeatedNoticeFromTheCurrentMaskRunsItsActionAgain) {
    presentSofa(manager_);
    TutorialMask* mask = manager_.tutorial();
    ASSERT_TRUE(mask);
    mask->completeTutorialStepWithAnimated(true, false);
    mask->completeTutorialStepWithAnimated(true, false);
    mask->completeTutorialStepForShowGifWithAnimated(true, false);
    mask->completeTutorialStepForShowGifWithAnimated(true, false);
    // The manager keeps its actions after running them and does not count notices, so two notices
    // give two runs. An action has to bear being run again while its mask is still the current
    // one.
    EXPECT_EQ(targetRuns_, 2);
    EXPECT_EQ(botRuns_, 2);
    settle();
}

TEST_F(TutorialManagerTest, ANoticeFromAnOlderMaskOnlyPrintsItsLine) {
    // Without the clock the older mask could be gone before its notices are sent.
    useClockedAnimations();
    int nextTargetRuns = 0, nextBotRuns = 0, nextHomeRuns = 0;
    manager_.presentTutorial(target_, QStringLiteral("scene3d_select_sofa"), Qt::white, false, CardType::Full,
                             BotType::Normal, BotSide::Left, false, true, false,
                             [&] {
                                 // The next step is presented from inside the first one's target
                                 // action. The manager's mask, key and actions change while the
                                 // notice of the old mask is still being handled.
                                 manager_.presentTutorial(
                                     target_, QStringLiteral("scene3d_end"), Qt::white, false, CardType::Full,
                                     BotType::Normal, BotSide::Left, false, true, false,
                                     [&] { ++nextTargetRuns; }, [&] { ++nextBotRuns; },
                                     [&] { ++nextHomeRuns; });
                             },
                             {}, {});
    advance(0.5);
    // Taken before the click, because afterwards the manager knows the new mask alone. A QPointer
    // turns null if the mask is destroyed, which the ASSERT below rules out.
    QPointer<TutorialMask> older = manager_.tutorial();
    click(kTargetCentre);
    ASSERT_TRUE(older);
    ASSERT_NE(manager_.tutorial(), older.data());
    ASSERT_TRUE(older->isDismissing());

    // The lines name the step of the mask that sends the notice, not the one now showing.
    const std::string text = translated("TUTORIAL_SCENE3D_SELECT_SOFA_TITLE").toStdString();
    struct Case {
        const char* name;
        std::function<void(TutorialMask&)> notice;
        std::string lines;
    };
    const Case cases[] = {
        {"dismissed", [](TutorialMask& m) { m.completeTutorialStepWithAnimated(true, true); },
         "Tutorial Card " + text + " will dismiss.\nTutorial Card " + text + " dismissed.\n"},
        {"bot", [](TutorialMask& m) { m.completeTutorialStepForShowGifWithAnimated(true, false); },
         "Tutorial Card " + text + " will dismiss.\nTutorial Card " + text +
             " dismissed and show its gif.\n"},
        {"home", [](TutorialMask& m) { m.endTutorialWithAnimated(true, false); },
         "Tutorial Card " + text + " will dismiss.\nAccueil\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        // The manager compares the sender with its current mask: a stranger's lines are printed
        // but no action runs. Otherwise a late notice from the fading mask would run the next
        // step's action.
        c.notice(*older);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.lines);
    }
    EXPECT_EQ(nextTargetRuns + nextBotRuns + nextHomeRuns, 0);
    EXPECT_EQ(manager_.reference(), QStringLiteral("scene3d_end"));
}

// --- One step after another

TEST_F(TutorialManagerTest, AStepPresentedFromTheDismissalLeavesOneInteractiveMaskOnceTheOldOneFaded) {
    useClockedAnimations();
    int nextTargetRuns = 0;
    presentSofa(manager_);
    // The action is swapped after the presentation and still runs, so the manager looks it up when
    // the notice arrives. It counts in targetRuns_ itself, since it takes the place of the
    // counting action.
    manager_.targetCompletion = [&] {
        ++targetRuns_;
        manager_.presentTutorial(target_, QStringLiteral("scene3d_end"), Qt::white, false, CardType::Full,
                                 BotType::Normal, BotSide::Left, false, true, false,
                                 [&] { ++nextTargetRuns; }, {}, {});
    };
    advance(0.5);
    QPointer<TutorialMask> first = manager_.tutorial();
    click(kTargetCentre);
    // The click has already presented the next step by the time it returns, with no time advanced
    // in between.
    QPointer<TutorialMask> second = manager_.tutorial();
    ASSERT_TRUE(second);
    ASSERT_NE(second.data(), first.data());
    EXPECT_EQ(targetRuns_, 1);
    // The first fades under the second, taking no clicks.
    EXPECT_EQ(masks(), (QList<QWidget*>{first.data(), second.data()}));
    EXPECT_TRUE(first->isDismissing());
    EXPECT_FALSE(second->isDismissing());

    advance(0.5);
    settle();
    // The fade is over within the half second, and the QPointer is null because the mask has been
    // destroyed, not just hidden.
    EXPECT_FALSE(first);
    EXPECT_EQ(masks(), QList<QWidget*>{second.data()});

    advance(0.5);
    click(kTargetCentre);
    // The second click runs the new step's action and not the first one's, which stays at 1.
    // Neither click reached the button under the masks.
    EXPECT_EQ(nextTargetRuns, 1);
    EXPECT_EQ(targetRuns_, 1);
    EXPECT_EQ(targetButtonClicks_, 0);
}

TEST_F(TutorialManagerTest, PresentingOverAMaskNeverDismissedTakesItOffSilently) {
    presentSofa(manager_);
    QPointer<TutorialMask> stale = manager_.tutorial();
    int nextTargetRuns = 0;
    ::testing::internal::CaptureStdout();
    manager_.presentTutorial(target_, QStringLiteral("scene3d_end"), Qt::white, false, CardType::Full,
                             BotType::Normal, BotSide::Left, false, true, false, [&] { ++nextTargetRuns; },
                             {}, {});
    settle();
    // The replaced mask goes without a notice, so there are no dismissal lines and none of its
    // actions runs. Code that must act when a step ends cannot count on hearing of it in this
    // case.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(stale);
    ASSERT_TRUE(manager_.tutorial());
    // There is one mask left, the new one. A stale mask underneath would go on taking clicks after
    // the new step had ended.
    EXPECT_EQ(masks(), QList<QWidget*>{manager_.tutorial()});

    // Once the new step goes, nothing is left over the editor.
    click(kTargetCentre);
    EXPECT_EQ(nextTargetRuns, 1);
    EXPECT_TRUE(masks().isEmpty());
    // The same point is clicked again. With no mask left the button itself gets the click, its
    // first.
    click(kTargetCentre);
    EXPECT_EQ(targetButtonClicks_, 1);
    EXPECT_EQ(targetRuns_ + botRuns_ + homeRuns_, 0);
}

TEST_F(TutorialManagerTest, TheSharedManagerIsOneObjectThatStartsEmpty) {
    TutorialManager& shared = TutorialManager::shared();
    EXPECT_EQ(&shared, &TutorialManager::shared());
    // This holds as long as nothing earlier in the same process has presented a step through the
    // shared manager, so tests have to use managers of their own.
    EXPECT_FALSE(shared.reference());
    EXPECT_FALSE(shared.tutorial());
    EXPECT_FALSE(shared.targetCompletion || shared.botCompletion || shared.homeCompletion);
}

} // namespace tutorial_manager_test
