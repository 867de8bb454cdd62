// The trophies screen: registered under its name, its instruction area (colour, white
// text, one inline play image per placeholder) over a hidden, always empty grid, the
// cells it would give, and a size transition that takes the tutorial's step off without
// running any of its actions; and the trophy screens' harness samples.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "GUI/Onboarding/TrophiesViewController.h"
#include "GUI/Onboarding/TrophyCell.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TutorialMask.h"

namespace trophies_screen_test {

using onboarding::TrophiesViewController;
using onboarding::TutorialManager;

class TrophiesScreenTest : public toolkit::testing::UiTestApp {
protected:
    // The screen on `manager`, as the root of a shown window.
    TrophiesViewController& shown(TutorialManager& manager) {
        auto* screen = new TrophiesViewController(manager);
        window_ = &window(QSize(1024, 768), screen);
        settle();
        return *screen;
    }

    TutorialManager manager_;
    toolkit::Window* window_ = nullptr;
};

TEST_F(TrophiesScreenTest, IsRegisteredUnderItsName) {
    std::unique_ptr<TrophiesViewController> made(
        toolkit::ScreenRegistry::instantiateAs<TrophiesViewController>(
            QStringLiteral("TrophiesViewController")));
    ASSERT_TRUE(made);
    EXPECT_EQ(QLatin1String(made->metaObject()->className()),
              QLatin1String("onboarding::TrophiesViewController"));
}

TEST_F(TrophiesScreenTest, ShowsTheInstructionInWhiteOnTheSecondColourOverAHiddenGrid) {
    TrophiesViewController& screen = shown(manager_);
    EXPECT_EQ(screen.testView()->backgroundColor(), toolkit::Palette::vmraSecondColor().toQColor());
    EXPECT_TRUE(screen.collectionView()->isHidden());
    EXPECT_TRUE(screen.alphaView()->isHidden());
    EXPECT_EQ(screen.imageLabel()->textColor(), QColor(Qt::white));
    // The English text has one placeholder: one inline image in its place.
    const QString english = toolkit::Texts::get(TrophiesViewController::kInstructionText);
    ASSERT_EQ(english.count(QLatin1String(TrophiesViewController::kPlayPlaceholder)), 1);
    EXPECT_EQ(screen.imageLabel()->inlineImageCount(), 1);
    QString expected = english;
    expected.replace(QLatin1String(TrophiesViewController::kPlayPlaceholder), QString(QChar(0xFFFC)));
    EXPECT_EQ(screen.imageLabel()->text(), expected);

    // Pixels: the instruction area's colour where no text is.
    const QImage image = toolkit::testing::picture(&screen);
    const QPoint corner = screen.testView()->mapTo(&screen, QPoint(4, 4));
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, corner),
                                            toolkit::Palette::vmraSecondColor().toQColor(), 2));
}

TEST_F(TrophiesScreenTest, EveryPlaceholderOfTheTranslationBecomesThePlayImage) {
    struct Case {
        QString text;
        int images;
    };
    for (const Case& c :
         {Case{QStringLiteral("Tap %1$@ or %1$@, then %1$@."), 3}, Case{QStringLiteral("No image."), 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        toolkit::Texts::setTranslator([text = c.text](const QString&) { return text; });
        TutorialManager manager;
        TrophiesViewController screen(manager);
        screen.loadViewIfNeeded();
        EXPECT_EQ(screen.imageLabel()->inlineImageCount(), c.images);
    }
}

TEST_F(TrophiesScreenTest, TheGridHasNoItemsAndGivesATrophyCellOrAPlainOne) {
    TrophiesViewController& screen = shown(manager_);
    toolkit::CollectionView& grid = *screen.collectionView();
    for (int section : {0, 1, 7}) EXPECT_EQ(screen.numberOfItems(grid, section), 0);
    EXPECT_EQ(grid.numberOfItems(0), 0);
    EXPECT_TRUE(grid.findChildren<onboarding::TrophyCell*>().isEmpty());

    toolkit::CollectionViewCell* cell = screen.cellForItem(grid, toolkit::IndexPath{0, 0});
    EXPECT_TRUE(qobject_cast<onboarding::TrophyCell*>(cell));
    // Something else registered under the identifier: a plain cell in its place.
    grid.registerCell(QString::fromLatin1(TrophiesViewController::kTrophyCellIdentifier),
                      [] { return new toolkit::CollectionViewCell; });
    toolkit::CollectionViewCell* plain = screen.cellForItem(grid, toolkit::IndexPath{0, 1});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(qobject_cast<onboarding::TrophyCell*>(plain));
    EXPECT_EQ(plain->indexPath().item, 1);
}

TEST_F(TrophiesScreenTest, ASizeTransitionCompletesTheHeldStepWithoutRunningItsActions) {
    TrophiesViewController& screen = shown(manager_);
    int targetRuns = 0, botRuns = 0, homeRuns = 0;
    manager_.presentTutorial(
        screen.imageLabel(), QStringLiteral("scene3d_select_sofa"), Qt::white, false,
        onboarding::CardType::Full, onboarding::BotType::Normal, onboarding::BotSide::Left, false, true,
        false, [&] { ++targetRuns; }, [&] { ++botRuns; }, [&] { ++homeRuns; });
    settle();
    const QPointer<tutorial::TutorialMask> mask = manager_.tutorial();
    ASSERT_TRUE(mask);

    window_->resize(800, 600);
    settle();
    EXPECT_FALSE(manager_.targetCompletion);
    EXPECT_FALSE(manager_.botCompletion);
    EXPECT_TRUE(manager_.homeCompletion); // the home action stays
    EXPECT_EQ(targetRuns + botRuns + homeRuns, 0);
    // The step is over: its mask left the screen.
    EXPECT_FALSE(mask);
    EXPECT_TRUE(window_->overlays().overlays(QLatin1String(toolkit::OverlayHost::kMask)).isEmpty());

    // Without a mask, a transition only empties the two actions.
    manager_.targetCompletion = [&] { ++targetRuns; };
    window_->resize(1024, 768);
    settle();
    EXPECT_FALSE(manager_.targetCompletion);
    EXPECT_EQ(targetRuns, 0);
}

TEST_F(TrophiesScreenTest, TheHarnessHasTheTrophySamples) {
    QStringList names;
    for (const auto& sample : toolkit::ScreenRegistry::samples()) names << sample.name;
    for (const char* name : {"TrophyGridSample", "TrophyPreviewSquareSample", "TrophyPreviewLandscapeSample",
                             "TrophiesScreenSample"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

} // namespace trophies_screen_test
