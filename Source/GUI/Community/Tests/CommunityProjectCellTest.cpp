/*
 * Checks what a project cell shows and reports after configure(), by reading its labels, buttons
 * and poster and by tapping it. Most tests configure one cell several times, so that anything left
 * over from the previous project shows up as a failure. Posters come through the fixture's cache,
 * which gets no bytes until a test calls answer(); this lets a test look at the cell before,
 * between and after the replies. Favourites live in a loader shared by the whole process, so the
 * fixture saves them before each test and puts them back after it.
 */
#include "GUI/Community/CommunityProjectCell.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include "GUI/Community/CommunityBannerView.h"
#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/CommunityLoadingCell.h"
#include "GUI/Community/CommunityMarkLabel.h"
#include "GUI/Community/Tests/CommunityCellFixture.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Texts.h"

namespace community {
namespace {

using testing::address;
using testing::pngOf;
using toolkit::testing::colorAt;
using toolkit::testing::picture;
using toolkit::testing::rowLightness;

constexpr QSize kCellSize(200, 256); // a poster of 200 × 200 points

const QString kSlider = QStringLiteral("https://images.example.com/p/slider.png");
const QString kOriginal = QStringLiteral("https://images.example.com/p/original.png");

// Without the third argument the anonymous flag stays unset, which is a different input from an
// explicit false.
CommunityUser user(int64_t id, const char* login, std::optional<bool> anonymous = std::nullopt) {
    CommunityUser made;
    made.id = id;
    made.login = std::string(login);
    made.thirdPartyAnonymous = anonymous;
    return made;
}

// A project with only id, title and owner filled in; each test adds the one field it is about, so
// tags, likes and poster are otherwise left at their defaults.
CommunityProject project(int64_t id) {
    CommunityProject made;
    made.id = id;
    made.title = "Loft " + std::to_string(id);
    made.owner = user(7, "marie");
    return made;
}

// A size passed as nullopt leaves its address unset, which is how the tests make a poster with one
// address or none. The text must be a valid address, since address() dereferences the parsed
// result unchecked.
CommunityImage poster(std::optional<QString> slider, std::optional<QString> original) {
    CommunityImage image;
    if (slider) image.urls.sliderSize = address(slider->toStdString());
    if (original) image.urls.originalSize = address(original->toStdString());
    return image;
}

// The like count as the label shows it: the text, a blank, the heart.
QString withSymbol(const QString& text) {
    // U+FFFC is Unicode's object replacement character: it holds the place in the text where the
    // symbol is drawn. With an empty text, as for the download mark, the result is the blank and
    // this character alone.
    return text + QLatin1Char(' ') + QChar(0xFFFC);
}

// Keeps copies of the users it is given, so they can be checked after the cell has been configured
// with another project. It is a QObject as well, which lets a test delete it and see the cell's
// delegate turn null.
class RecordingDelegate : public QObject, public CommunityProjectCellDelegate {
public:
    void projectCellDidTouchAuthor(const CommunityUser& touched) override { users.push_back(touched); }
    std::vector<CommunityUser> users;
};

class ProjectCellTest : public testing::CommunityCellTest {
protected:
    void SetUp() override {
        CommunityCellTest::SetUp();
        // Taken before the test body runs, because a test may overwrite the list and later tests
        // in the same process would see the change.
        savedFavorites = CommunityDatasLoader::shared().userFavoritesProjects;
        // The root view exists only after the base SetUp(), so the cell can't be made earlier.
        cell = new CommunityProjectCell(root->view());
        cell->setGeometry(QRect(QPoint(20, 20), kCellSize));
        // Needed for the isVisible() checks: Qt reports a child as visible only when it and its
        // ancestors are shown.
        cell->show();
    }
    void TearDown() override {
        CommunityDatasLoader::shared().userFavoritesProjects = savedFavorites;
        CommunityCellTest::TearDown();
    }

    CommunityProjectCell* cell = nullptr;
    std::vector<std::string> savedFavorites;
};

// ---- What configure() shows ----

TEST_F(ProjectCellTest, BadgeAndDownloadMarkFollowTheProjectOnTheSameCell) {
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        std::optional<int64_t> hasVMRAFile;
        bool badge;
        bool download;
    };
    // The tag must match as a whole but in any letter case, and one match among several tags is
    // enough. For the file count, 1 and 2 show the download mark, while 0 and an unset value both
    // hide it.
    const Case cases[] = {
        {"lower-case badge tag", {"bestoftheweek"}, 1, true, true},
        {"longer tag is not the badge", {"BestOfTheWeekly"}, 0, false, false},
        {"badge among other tags", {"Loft", "BESTOFTHEWEEK"}, std::nullopt, true, false},
        {"no tags", {}, 2, false, false},
        {"exact tag", {"BestOfTheWeek"}, 1, true, true},
    };
    // One cell for every case: each configure() overwrites what the previous one showed.
    for (const Case& c : cases) {
        CommunityProject shown = project(1);
        shown.tags = c.tags;
        shown.hasVMRAFile = c.hasVMRAFile;
        cell->configure(shown, false);
        EXPECT_EQ(cell->bannerView()->isVisible(), c.badge) << c.name;
        EXPECT_EQ(cell->downloadIndicatorLabel()->isVisible(), c.download) << c.name;
        // The text is checked in every case, so it must be right even while the label is hidden.
        EXPECT_EQ(cell->downloadIndicatorLabel()->text(), withSymbol(QString())) << c.name;
        EXPECT_EQ(cell->downloadIndicatorLabel()->symbol(), CommunityProjectCell::kDownloadSymbol) << c.name;
    }
}

TEST_F(ProjectCellTest, LikeCountIsCompactWithAHeart) {
    struct Case {
        std::optional<int64_t> likes;
        const char* shown;
    };
    // A missing count reads as 0. From 1000 on the count is divided and given a unit: 1500 / 1000
    // is 1.5, hence "1.5k". 999999 would round to 1000k, so it has to move up to the next unit and
    // read "1M".
    const Case cases[] = {{std::nullopt, "0"}, {0, "0"},        {999, "999"},   {1000, "1k"},
                          {1500, "1.5k"},      {3000000, "3M"}, {999999, "1M"}, {1000000, "1M"}};
    for (const Case& c : cases) {
        CommunityProject shown = project(2);
        shown.likesCount = c.likes;
        cell->configure(shown, false);
        EXPECT_EQ(cell->likeIndicatorLabel()->text(), withSymbol(QString::fromLatin1(c.shown)))
            << c.likes.value_or(-1);
        EXPECT_EQ(cell->likeIndicatorLabel()->symbol(), CommunityProjectCell::kLikeSymbol);
    }
    // The heart is drawn at the right end of the label, the count to its left.
    const QImage drawn = picture(cell->likeIndicatorLabel());
    // A square as wide as the label is high, at its right end: in a picture 60 wide and 20 high it
    // starts at x = 40. The label still shows the last case, "1M", so both this square and the
    // rest to its left must contain some drawing.
    const QRect heart(drawn.width() - drawn.height(), 0, drawn.height(), drawn.height());
    EXPECT_FALSE(toolkit::testing::isUniform(drawn, 0, heart));
    EXPECT_FALSE(toolkit::testing::isUniform(drawn, 0, QRect(0, 0, heart.x(), drawn.height())));
}

TEST_F(ProjectCellTest, TitleAndAuthorAreShownAsPlainText) {
    CommunityProject shown = project(3);
    // QLabel guesses the format by default and would render this as rich text. Its text() gives
    // the string back unchanged in either format, so the format is checked too.
    shown.title = "<b>Loft</b> <img src=\"https://tracker.example.com/a.png\">";
    shown.owner = user(9, "<i>eve</i>");
    cell->configure(shown, false);
    EXPECT_EQ(cell->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->titleLabel()->text(), QString::fromStdString(*shown.title));
    EXPECT_EQ(cell->authorButton()->titleFor(toolkit::Button::State::Normal), "<i>eve</i>");

    // The cell still holds the title from above; a project without one must clear it.
    shown.title.reset();
    cell->configure(shown, false);
    EXPECT_EQ(cell->titleLabel()->text(), QString());
}

// ---- The author ----

TEST_F(ProjectCellTest, TouchingTheAuthorGivesTheOwnerToTheDelegate) {
    RecordingDelegate delegate;
    cell->setDelegate(&delegate);

    // An anonymous owner shows the generic name, yet the click still opens that owner.
    CommunityProject anonymous = project(4);
    anonymous.owner = user(42, "hidden-login", true);
    cell->configure(anonymous, false);
    EXPECT_EQ(cell->authorButton()->titleFor(toolkit::Button::State::Normal),
              toolkit::Texts::get(QString::fromLatin1(CommunityProjectCell::kGenericUserNameKey)));
    toolkit::testing::tap(cell->authorButton());
    // A fatal check, because the next line indexes the list and would read past its end if no tap
    // had arrived.
    ASSERT_EQ(delegate.users.size(), 1u);
    EXPECT_EQ(delegate.users[0].id, 42);

    // A named owner shows the login.
    CommunityProject named = project(5);
    named.owner = user(43, "paul", false);
    cell->configure(named, false);
    EXPECT_EQ(cell->authorButton()->titleFor(toolkit::Button::State::Normal), "paul");
    toolkit::testing::tap(cell->authorButton());
    ASSERT_EQ(delegate.users.size(), 2u);
    EXPECT_EQ(delegate.users[1].id, 43);

    // No owner: no name, and a click does nothing.
    CommunityProject orphan = project(6);
    orphan.owner.reset();
    cell->configure(orphan, false);
    EXPECT_EQ(cell->authorButton()->titleFor(toolkit::Button::State::Normal), QString());
    // Were the cell to keep the owner of the previous project, this tap would report paul again
    // and the count would be 3.
    toolkit::testing::tap(cell->authorButton());
    EXPECT_EQ(delegate.users.size(), 2u);
}

TEST_F(ProjectCellTest, WithoutALiveDelegateTouchingTheAuthorDoesNothing) {
    cell->configure(project(7), false);
    toolkit::testing::tap(cell->authorButton()); // never had one

    // On the heap, so that it can be deleted while the cell still refers to it.
    auto* delegate = new RecordingDelegate();
    cell->setDelegate(delegate);
    delete delegate; // the host went first
    EXPECT_EQ(cell->delegate(), nullptr);
    // Nothing is left to compare after this tap; the test passes if it doesn't crash.
    toolkit::testing::tap(cell->authorButton());
}

// ---- The bookmark ----

TEST_F(ProjectCellTest, BookmarkShowsOnlyWhenAskedAndIsSelectedForFavourites) {
    // Favourites are stored as text while project ids are numbers. The list is chosen to catch
    // partial matches: 12 is the beginning of "120" and 1 the beginning of "11", yet neither is a
    // favourite.
    CommunityDatasLoader::shared().userFavoritesProjects = {"11", "120"};
    struct Case {
        int64_t id;
        bool showBookmark;
        bool visible;
        bool selected;
    };
    const Case cases[] = {{11, false, false, false},
                          {11, true, true, true},
                          {12, true, true, false},
                          {120, true, true, true},
                          {1, true, true, false}};
    for (const Case& c : cases) {
        cell->configure(project(c.id), c.showBookmark);
        EXPECT_EQ(cell->bookmarkButton()->isVisible(), c.visible) << c.id;
        // The selected state counts only while the button can be seen; for the hidden first case
        // the table's value isn't compared, although 11 is a favourite.
        if (c.visible) {
            EXPECT_EQ(cell->bookmarkButton()->isSelected(), c.selected) << c.id;
        }
    }
    // Touching it changes nothing: the project page keeps the favourites.
    RecordingDelegate delegate;
    cell->setDelegate(&delegate);
    // The loop ended on project 1, which is no favourite, so a selected one is put back before the
    // tap.
    cell->configure(project(11), true);
    toolkit::testing::tap(cell->bookmarkButton());
    EXPECT_TRUE(cell->bookmarkButton()->isSelected());
    EXPECT_EQ(CommunityDatasLoader::shared().userFavoritesProjects, (std::vector<std::string>{"11", "120"}));
    EXPECT_TRUE(delegate.users.empty());
}

// ---- The poster ----

TEST_F(ProjectCellTest, PosterPrefersTheSliderSizeAndLoadsAtTheViewSize) {
    struct Case {
        const char* name;
        std::optional<CommunityImage> poster;
        QStringList fetched;
    };
    const Case cases[] = {
        {"both", poster(kSlider, kOriginal), {kSlider}},
        {"original only", poster(std::nullopt, kOriginal), {kOriginal}},
        {"no address", poster(std::nullopt, std::nullopt), {}},
        {"no poster", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Requests pile up in the fake fetcher; without this each case would also list the
        // addresses of the cases before it.
        fetcher.requests.clear();
        CommunityProject shown = project(8);
        shown.poster = c.poster;
        cell->configure(shown, false);
        // fetchedUrls() first drains the work queue, so the cache has got as far as asking the
        // fetcher before the list is read. The spinner and the empty image are then checked with
        // that request still unanswered.
        EXPECT_EQ(fetchedUrls(), c.fetched) << c.name;
        EXPECT_EQ(cell->thumbnailActivityIndicator()->isVisible(), !c.fetched.isEmpty()) << c.name;
        EXPECT_TRUE(cell->thumbnailImageView()->image().isNull()) << c.name;
    }

    // A fresh address (the ones above are still being fetched).
    const QString big = QStringLiteral("https://images.example.com/p/big.png");
    CommunityProject shown = project(9);
    shown.poster = poster(big, kOriginal);
    cell->configure(shown, false);
    answer(big, pngOf(QSize(1000, 1000), Qt::red));
    const QImage loaded = cell->thumbnailImageView()->image();
    const double ratio = cell->thumbnailImageView()->devicePixelRatioF();
    // The image is scaled to device pixels, not points: a view of 200 × 200 points at ratio 2
    // holds 400 × 400 pixels. The ratio must also be set on the image, or Qt would draw it twice
    // as large.
    EXPECT_EQ(loaded.size(), cell->thumbnailImageView()->size() * ratio);
    EXPECT_EQ(loaded.devicePixelRatio(), ratio);
    EXPECT_FALSE(cell->thumbnailActivityIndicator()->isVisible());
    // The original stays in memory for other sizes.
    EXPECT_TRUE(cache->isInMemory(QUrl(big)));
}

TEST_F(ProjectCellTest, AReusedCellNeverShowsThePreviousPoster) {
    const QString first = QStringLiteral("https://images.example.com/first.png");
    const QString second = QStringLiteral("https://images.example.com/second.png");
    CommunityProject a = project(10);
    a.poster = poster(first, std::nullopt);
    CommunityProject b = project(11);
    b.poster = poster(second, std::nullopt);

    // The first poster arrives after the cell moved on: dropped.
    cell->configure(a, false);
    cell->beginReuse();
    cell->configure(b, false);
    answer(first, pngOf(QSize(50, 50), Qt::red));
    EXPECT_TRUE(cell->thumbnailImageView()->image().isNull());
    // The spinner belongs to the second poster, which is still awaited; the late first reply must
    // not stop it.
    EXPECT_TRUE(cell->thumbnailActivityIndicator()->isVisible());
    answer(second, pngOf(QSize(50, 50), Qt::blue));
    ASSERT_FALSE(cell->thumbnailImageView()->image().isNull());
    // The picture has a single colour, so which pixel is read doesn't matter.
    EXPECT_EQ(QColor(cell->thumbnailImageView()->image().pixel(5, 5)), QColor(Qt::blue));

    // Back to a project without a poster: the previous image goes at once.
    CommunityProject none = project(12);
    // No beginReuse() this time: configure() alone has to remove the blue image.
    cell->configure(none, false);
    EXPECT_TRUE(cell->thumbnailImageView()->image().isNull());
}

// ---- The card's look, both cells ----

TEST_F(ProjectCellTest, CardsAreRoundedAndCastAShadowBelow) {
    auto* loading = new CommunityLoadingCell(root->view());
    // The first cell ends at x = 220 and this one starts at 300, which keeps their shadows apart
    // when the whole scene is measured.
    loading->setGeometry(QRect(QPoint(300, 20), kCellSize));
    loading->show();
    CommunityProject shown = project(13);
    shown.poster = poster(kSlider, std::nullopt);
    cell->configure(shown, false);
    answer(kSlider, pngOf(QSize(400, 400), Qt::red));

    // The casts to the common base give the list a single element type, so both classes can share
    // the loop.
    for (toolkit::CollectionViewCell* card : {static_cast<toolkit::CollectionViewCell*>(cell),
                                              static_cast<toolkit::CollectionViewCell*>(loading)}) {
        const QString name = card->metaObject()->className();
        const QImage alone = picture(card);
        EXPECT_EQ(colorAt(alone, QPointF(0.5, 0.5)).alpha(), 0) << name.toStdString();
        EXPECT_EQ(colorAt(alone, QPointF(kCellSize.width() - 0.5, 0.5)).alpha(), 0) << name.toStdString();
        // Proves that the card does paint along its top edge, so the transparent corners above
        // come from rounding and not from an empty picture.
        EXPECT_GT(colorAt(alone, QPointF(kCellSize.width() / 2.0, 0.5)).alpha(), 0) << name.toStdString();
        ASSERT_TRUE(toolkit::shadowOf(card).has_value()) << name.toStdString();
        EXPECT_DOUBLE_EQ(toolkit::shadowOf(card)->radius, 8);
        EXPECT_DOUBLE_EQ(toolkit::shadowOf(card)->opacity, 0.1);
        EXPECT_EQ(toolkit::shadowOf(card)->offset, QPointF(0, 5));

        // Drawn at scale 1 on white, so the cards' positions in the root view can be used directly
        // as picture coordinates.
        const QImage scene = picture(root->view(), 1.0, Qt::white);
        const double x0 = card->x() + 20;
        const double x1 = card->x() + card->width() - 20;
        // Both cards end at y = 276. Row 279 lies inside a shadow moved down by 5 with radius 8,
        // row 316 well beyond it, so the first must be darker. The 20 points cut off at either
        // side keep the rounded corners out of the average.
        const double below = rowLightness(scene, card->y() + card->height() + 3, x0, x1);
        const double clear = rowLightness(scene, card->y() + card->height() + 40, x0, x1);
        EXPECT_LT(below, clear) << name.toStdString();
    }
}

} // namespace
} // namespace community
