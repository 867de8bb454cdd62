// The trophy cell: its looks once built, the progress as a bar and a percentage, and the
// picture by the trophy's state (faint and black and white while locked), state first,
// pixels second; and a grid filled from the trophies the bridge lists.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingTrophies.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Onboarding/Tests/TrophyTestImages.h"
#include "GUI/Onboarding/TrophyCell.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace trophy_cell_test {

using onboarding::TrophyCell;
using onboarding::testing::kMedalColour;
using onboarding::testing::TrophyTestImages;

// The id names the medal picture that the tests look up. The title, description and unlocked flag
// keep their defaults, so the result counts as locked whatever its count: `trophy(1, 1)` has
// reached its unlock value, yet the grid test still has to set `unlocked` by hand.
bindings::Trophy2 trophy(std::int32_t count, std::int32_t unlockValue) {
    bindings::Trophy2 made;
    made.id = "red_medal";
    made.count = count;
    made.unlockValue = unlockValue;
    return made;
}

// Holds one cell at its nominal item size inside a plain host widget, without a window controller,
// so that a test can call the cell's setters directly and read back both its state and its pixels.
class TrophyCellTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // The test pictures are in place before the cell is built, and they stay until the host
        // and its cell are gone.
        images_ = std::make_unique<TrophyTestImages>();
        host_ = std::make_unique<QWidget>();
        host_->resize(200, 200);
        // The host is the Qt parent and deletes the cell, which is why `cell_` is a raw pointer
        // that nothing here frees.
        cell_ = new TrophyCell(host_.get());
        cell_->setGeometry(0, 0, static_cast<int>(TrophyCell::kItemWidth),
                           static_cast<int>(TrophyCell::kItemHeight));
        host_->show();
        settle();
    }
    void TearDown() override {
        // This also destroys the cell, so `cell_` dangles from here on. The widgets go first,
        // while the pictures and the base environment are still up; the base is torn down last.
        host_.reset();
        images_.reset();
        UiTestApp::TearDown();
    }

    // The cell drawn on white, and the colour at the middle of its picture.
    QColor pictureMiddle() {
        // At a scale of 1 a point of the cell is a pixel of the image, so the picture's geometry
        // can be used for the lookup as it is. The white ground makes the alpha measurable: the
        // fainter the picture, the closer its colour comes to white.
        const QImage image = toolkit::testing::picture(cell_, 1.0, Qt::white);
        return toolkit::testing::colorAt(image, QRectF(cell_->imageView()->geometry()).center());
    }

    std::unique_ptr<TrophyTestImages> images_;
    std::unique_ptr<QWidget> host_;
    TrophyCell* cell_ = nullptr;
};

// No trophy has been given to the cell yet, so these are the values it has from construction
// alone: until it is told otherwise, it looks locked.
TEST_F(TrophyCellTest, IsBuiltWithItsOutletsInTheLockedLookAndARoundedDarkBar) {
    EXPECT_EQ(cell_->progressBar()->cornerRadius(toolkit::StyledView::TopLeft),
              TrophyCell::kProgressBarCornerRadius);
    EXPECT_EQ(cell_->progressView()->trackColor(), toolkit::Palette::darkGrey().toQColor());
    EXPECT_EQ(cell_->progressLabel()->textColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(cell_->imageView()), TrophyCell::kLockedAlpha);
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(cell_->titleLabel()), TrophyCell::kLockedAlpha);
    // The bar clips what it holds to its rounded shape, the progress view included.
    const QRect bar = cell_->progressBar()->geometry();
    // An empty bar would make the mask checks below meaningless, so the test stops here in that
    // case.
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_TRUE(cell_->progressBar()->maskPath().contains(QPointF(bar.width() / 2.0, bar.height() / 2.0)));
    // Half a point in from the corner lies outside the rounded outline, whereas a plain
    // rectangular mask would contain it.
    EXPECT_FALSE(cell_->progressBar()->maskPath().contains(QPointF(0.5, 0.5)));
    // The progress view's geometry is in the bar's own coordinates, hence the origin at zero
    // rather than at the bar's position in the cell.
    EXPECT_EQ(cell_->progressView()->geometry(), QRect(QPoint(), bar.size()));
    EXPECT_EQ(TrophyCell::kReuseIdentifier, QStringLiteral("TrophyCell"));
}

TEST_F(TrophyCellTest, ProgressIsTheCappedRatioShownAtOnceAndItsTruncatedPercentage) {
    // Animations on the clock: a progress set with animation would not be there yet.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    struct Case {
        std::int32_t count, unlockValue;
        double shown;
        const char* label;
    };
    // 15 of 10 is capped at 1, and an unlock value of 0 gives 0 instead of a division by zero,
    // even with a count of 5. 2 of 3 is 66.67 percent and must read 66, not 67. The thirds are
    // float quotients because the comparison allows just a few units in the last place of a
    // double, which the double 1.0 / 3.0 would miss.
    for (const Case& c :
         {Case{5, 10, 0.5, "50 %"}, Case{0, 0, 0, "0 %"}, Case{5, 0, 0, "0 %"}, Case{15, 10, 1, "100 %"},
          Case{1, 3, 1.0f / 3.0f, "33 %"}, Case{2, 3, 2.0f / 3.0f, "66 %"}, Case{10, 10, 1, "100 %"}}) {
        SCOPED_TRACE(::testing::Message() << c.count << " of " << c.unlockValue);
        // One cell serves all the cases, so the progress also has to go back down, as from 15 of
        // 10 to 1 of 3.
        cell_->updateProgress(trophy(c.count, c.unlockValue));
        EXPECT_DOUBLE_EQ(cell_->progressView()->progress(), c.shown);
        EXPECT_EQ(cell_->progressLabel()->text(), QString::fromLatin1(c.label));
    }
}

// The order of the cases matters. Unlocking again after the locked case shows that the grey
// version did not replace the coloured one for good, and the missing picture comes after a present
// one, so a stale image left in the view would be caught.
TEST_F(TrophyCellTest, ALockedPictureIsFaintAndGreyAnUnlockedOneInColourAMissingOneEmpty) {
    struct Case {
        const char* name;
        bool unlocked;
        const char* image;
        double alpha;
        bool hasImage;
        bool grey;
    };
    // Each case on the cell of the case before, as a reused cell is.
    for (const Case& c :
         {Case{"unlocked", true, "red_medal", TrophyCell::kUnlockedAlpha, true, false},
          Case{"locked", false, "red_medal", TrophyCell::kLockedAlpha, true, true},
          Case{"unlocked again", true, "red_medal", TrophyCell::kUnlockedAlpha, true, false},
          Case{"locked without picture", false, "no_such_medal", TrophyCell::kLockedAlpha, false, false},
          Case{"unlocked without picture", true, "no_such_medal", TrophyCell::kUnlockedAlpha, false,
               false}}) {
        SCOPED_TRACE(c.name);
        cell_->setTrophyImage(c.unlocked, QString::fromLatin1(c.image));
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(cell_->imageView()), c.alpha);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(cell_->titleLabel()), c.alpha);
        const QImage shown = cell_->imageView()->image();
        // An assertion rather than an expectation, because the pixel reads below need an image
        // that is not null.
        ASSERT_EQ(!shown.isNull(), c.hasImage);
        if (!c.hasImage) continue;
        // This pixel comes from the image the view holds, before any alpha is applied. It tells
        // whether the image itself was turned grey, apart from how faintly it is painted.
        const QColor source = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(TrophyTestImages::isGrey(source), c.grey);
        const QColor painted = pictureMiddle();
        if (c.grey) {
            EXPECT_TRUE(TrophyTestImages::isGrey(painted)) << painted.name().toStdString();
            // Faint: mostly the white under it.
            EXPECT_GT(painted.red(), 200);
        } else {
            // An unlocked picture must come out in the medal's own colour, give or take 2, so any
            // visible fading would fail here.
            EXPECT_TRUE(toolkit::testing::colorNear(painted, kMedalColour, 2));
        }
    }
    // Nothing painted where no picture is: the white under the cell.
    EXPECT_TRUE(toolkit::testing::colorNear(pictureMiddle(), Qt::white, 0));
}

// The community user page's grid of the user's own trophies, from the bridge's list.
class OwnTrophies : public toolkit::CollectionViewDataSource {
public:
    explicit OwnTrophies(std::vector<bindings::Trophy2> trophies) : trophies_(std::move(trophies)) {}
    // The section is ignored: the same list would answer for any of them.
    int numberOfItems(toolkit::CollectionView&, int) override { return static_cast<int>(trophies_.size()); }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        // The identifier must be the one registered on the view. A dequeued cell may still carry
        // another trophy's look, so the picture, the title and the progress are all set again
        // below, with nothing left out for a locked or an empty trophy.
        auto* cell = view.dequeueCell<TrophyCell>(QString::fromLatin1(TrophyCell::kReuseIdentifier), path);
        const bindings::Trophy2& shown = trophies_[static_cast<size_t>(path.item)];
        // The trophy's id doubles as the name of its picture.
        cell->setTrophyImage(shown.unlocked, QString::fromStdString(shown.id));
        cell->titleLabel()->setText(QString::fromStdString(shown.title));
        cell->updateProgress(shown);
        return cell;
    }

private:
    std::vector<bindings::Trophy2> trophies_;
};

TEST_F(TrophyCellTest, AGridFilledFromTheTrophyListShowsEachTrophysStateAndProgress) {
    // Declared before the trophies that write to it, so it outlives them.
    bindings::testing::CallLog log;
    bindings::testing::RecordingTrophies trophies(log);
    bindings::Trophy2 locked = trophy(2, 4);
    locked.title = "Four Seasons";
    bindings::Trophy2 unlocked = trophy(1, 1);
    unlocked.title = "The Adventure Begins";
    unlocked.unlocked = true;
    // The canned list that `getTrophies()` hands back on the next line. Its order decides the item
    // numbers: the locked trophy is item 0, the unlocked one item 1.
    trophies.answers.trophies = {locked, unlocked};
    OwnTrophies source(trophies.getTrophies());

    auto* screen = new toolkit::ViewController;
    window(QSize(375, 667), screen);
    auto* grid = new toolkit::CollectionView(screen);
    grid->collectionLayout().setItemSize(QSizeF(TrophyCell::kItemWidth, TrophyCell::kItemHeight));
    // The cell type is registered before the data source is set, so that the first request for a
    // cell already finds a maker for the identifier.
    grid->registerCell(QString::fromLatin1(TrophyCell::kReuseIdentifier), [] { return new TrophyCell; });
    grid->setDataSource(&source);
    grid->setGeometry(0, 0, 375, 667);
    grid->show();
    // Lets the pending layout run; the cells are looked up as children of the grid right after.
    settle();

    const QList<TrophyCell*> cells = grid->findChildren<TrophyCell*>();
    ASSERT_EQ(cells.size(), 2);
    for (TrophyCell* cell : cells) {
        // The order in which the children are found is not relied on; each cell is matched to its
        // trophy by its index path. Item 0 is 2 of 4, hence 50 percent, and item 1 is 1 of 1,
        // hence 100.
        const bool isUnlocked = cell->indexPath().item == 1;
        SCOPED_TRACE(cell->titleLabel()->text().toStdString());
        EXPECT_EQ(cell->titleLabel()->text(),
                  isUnlocked ? QStringLiteral("The Adventure Begins") : QStringLiteral("Four Seasons"));
        EXPECT_EQ(cell->progressLabel()->text(),
                  isUnlocked ? QStringLiteral("100 %") : QStringLiteral("50 %"));
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(cell->imageView()),
                         isUnlocked ? TrophyCell::kUnlockedAlpha : TrophyCell::kLockedAlpha);
    }
    EXPECT_TRUE(log.lines().empty()); // listing the trophies changes nothing in the core
}

// The pictures the build draws for the trophy table, as a cell shows them.
TEST_F(TrophyCellTest, EveryShippedTrophyHasAColouredPictureThatALockedCellShowsGrey) {
    images_.reset(); // the skin's own images
    QFile table(toolkit::Resources::path(QStringLiteral("Database/trophies.csv")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QStringList ids;
    const QStringList lines = QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 to skip the header line, and keeps the text before the first semicolon as the
    // id. The empty piece after a final line break was already dropped by the split.
    for (qsizetype i = 1; i < lines.size(); ++i) ids << lines[i].section(QLatin1Char(';'), 0, 0);
    // Adding a trophy to the table or removing one means changing this count.
    ASSERT_EQ(ids.size(), 50);
    // An id with a letter outside ASCII, which is found only if the table was decoded as UTF-8.
    EXPECT_TRUE(ids.contains(QString::fromUtf8("chef_d\u0153uvre")));
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        cell_->setTrophyImage(true, id);
        const QImage colour = cell_->imageView()->image();
        ASSERT_FALSE(colour.isNull());
        // The medal's rim, at the top of the picture's middle column.
        const QPoint rim(colour.width() / 2, colour.height() / 16);
        EXPECT_FALSE(TrophyTestImages::isGrey(colour.pixelColor(rim)));
        cell_->setTrophyImage(false, id);
        // The point was worked out from the coloured picture, so this counts on the grey one
        // having the same size.
        EXPECT_TRUE(TrophyTestImages::isGrey(cell_->imageView()->image().pixelColor(rim)));
    }
}

} // namespace trophy_cell_test
