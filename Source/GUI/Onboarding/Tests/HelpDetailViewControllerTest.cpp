// The help page of a topic: one page per picture with the parts the topic has, the
// indicator, the rebuild at a new window size, and the topic's video through the fake
// player.
#include <gtest/gtest.h>

#include <QList>
#include <algorithm>

#include "GUI/Onboarding/HelpDetailViewController.h"
#include "GUI/Onboarding/RoundLabel.h"
#include "GUI/Onboarding/Tests/HelpPagesFixture.h"
#include "GUI/Onboarding/TipElement.h"
#include "GUI/Onboarding/TipList.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FakeVideoPlayer.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TipView.h"

using onboarding::HelpDetailViewController;
using toolkit::FakeVideoPlayer;
using State = toolkit::VideoPlayer::State;

namespace {

// The width matters to the rebuild test below, which narrows the window to 360 and needs the pages
// to get narrower with it.
constexpr QSize kWindow(375, 667);

// Opens a help page in a window over a temporary picture folder and the installed fake players.
// The folder starts empty, so a page has a picture only if the test adds one under the name its
// tip gives.
class HelpDetailTest : public toolkit::testing::UiTestApp {
protected:
    // Title, tip and image store are set before the window takes the page, because its first
    // appearance builds the pages from them. A later call makes a new page and window and points
    // host() at the new one.
    HelpDetailViewController& show(const QString& title, std::optional<tutorial::Tip> tip) {
        auto* page = toolkit::ScreenRegistry::instantiateAs<HelpDetailViewController>(
            QString::fromLatin1(HelpDetailViewController::kScreenName));
        // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, so it cannot
        // stand in a function that returns a reference.
        EXPECT_NE(page, nullptr);
        page->setTitleString(title);
        page->setTip(std::move(tip));
        page->setImageStore(&pictures.store());
        host_ = &window(kWindow, page);
        settle();
        return *page;
    }
    // The help tables are keyed by the localised title, not by the key. The title is therefore
    // resolved once and used both for the page and for gathering its tip.
    HelpDetailViewController& showTopic(const char* titleKey) {
        const QString title = toolkit::Texts::get(QString::fromLatin1(titleKey));
        return show(title, onboarding::testing::helpTipOf(title));
    }

    // The pages from left to right.
    static QList<tutorial::TipView*> pagesOf(HelpDetailViewController& page) {
        // findChildren gives the children in the order the parent holds them, which need not be
        // their order on screen. Sorting by x lets the tests use a list index as the page number.
        QList<tutorial::TipView*> pages =
            page.scrollView()->contentView()->findChildren<tutorial::TipView*>(Qt::FindDirectChildrenOnly);
        std::sort(pages.begin(), pages.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return pages;
    }
    // Counts direct children only, so a player's view counts as one however many widgets it holds
    // itself.
    static int mediaViews(HelpDetailViewController& page) {
        return static_cast<int>(page.mediaView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    }
    // Asks for the video and lets the fake player start it.
    FakeVideoPlayer& startVideo(HelpDetailViewController& page) {
        // Works only for a title with a video entry. Without one the page makes no player, and
        // last() would give the player of an earlier request or none. After becomeReady() the fake
        // is in the Playing state.
        page.tutorialButtonTouched();
        FakeVideoPlayer* player = players.last();
        EXPECT_NE(player, nullptr);
        player->becomeReady();
        return *player;
    }

    toolkit::Window& host() { return *host_; }

    onboarding::testing::PictureFolder pictures;
    FakeVideoPlayer::Installation players;

private:
    // Null until show() has run, so a test that builds its own window must not call host().
    toolkit::Window* host_ = nullptr;
};

TEST_F(HelpDetailTest, OnePictureMakesOnePageFillingTheStripAndNoIndicator) {
    // add() appends ".png" and stores the file under this name. It has to match the name in the
    // topic's image entry, or the page's image would be null.
    pictures.add(QStringLiteral("help_tips_snap_image"), QSize(40, 30));
    HelpDetailViewController& page = showTopic("HELP_07_SNAP_TITLE");

    const QList<tutorial::TipView*> pages = pagesOf(page);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0]->geometry(), QRect(QPoint(0, 0), page.scrollView()->size()));
    EXPECT_EQ(page.scrollView()->contentSize().width(), page.scrollView()->width());
    EXPECT_FALSE(pages[0]->imageView()->image().isNull());
    // isVisibleTo() asks whether the part would show if the page did, so the answer does not
    // depend on the window or on the strip around the page.
    EXPECT_TRUE(pages[0]->subtitleContainer()->isVisibleTo(pages[0]));
    EXPECT_EQ(pages[0]->subtitleLabel()->text(), page.titleString());
    EXPECT_EQ(page.pageControl()->numberOfPages(), 1);
    // The count is set to 1 even though the indicator is hidden: a single page leaves nothing to
    // choose from.
    EXPECT_TRUE(page.pageControl()->isHidden());
    EXPECT_EQ(page.title(), page.titleString());
    EXPECT_FALSE(page.loading()->isAnimating());
}

TEST_F(HelpDetailTest, EditRoomTopicHasThreePagesSideBySideWithDescriptionsAndNoSubtitles) {
    HelpDetailViewController& page = showTopic("HELP_TABLE_EDIT_ROOM");
    const int width = page.scrollView()->width();
    // With a width of 0 the three pages would share x = 0, and the comparisons with multiples of
    // the width would prove nothing.
    ASSERT_GT(width, 0);

    const QList<tutorial::TipView*> pages = pagesOf(page);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        // Page i starts i strip widths from the left. In a strip 300 wide the pages would start at
        // 0, 300 and 600, with a content width of 900.
        EXPECT_EQ(pages[i]->geometry(), QRect(QPoint(i * width, 0), page.scrollView()->size()));
        EXPECT_FALSE(pages[i]->subtitleContainer()->isVisibleTo(pages[i]));
        EXPECT_TRUE(pages[i]->descriptionContainer()->isVisibleTo(pages[i]));
        EXPECT_FALSE(pages[i]->tipList()->isVisibleTo(pages[i]));
        EXPECT_FALSE(pages[i]->tutorialContainer()->isVisibleTo(pages[i]));
        // The picture the bundle lacks leaves the page without one.
        EXPECT_TRUE(pages[i]->imageView()->image().isNull());
    }
    EXPECT_EQ(pages[1]->descriptionLabel()->text(), pages[2]->descriptionLabel()->text());
    EXPECT_EQ(page.scrollView()->contentSize().width(), 3 * width);
    EXPECT_FALSE(page.pageControl()->isHidden());
    EXPECT_EQ(page.pageControl()->numberOfPages(), 3);
    EXPECT_EQ(page.pageControl()->currentPageIndicatorTintColor(),
              toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(page.pageControl()->pageIndicatorTintColor(), toolkit::Palette::homeGrey().toQColor());
}

// An entry's index in each list is its page number, and std::nullopt holds the place of a missing
// one. The tip is built by hand because helpTipOf() appends only texts that exist. If gaps closed
// up, "Third" would land on the second page.
TEST_F(HelpDetailTest, AnAbsentEntryHidesOnlyThatPagesPart) {
    tutorial::Tip tip;
    tip.titleId = QStringLiteral("Topic");
    tip.images = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    tip.subtitles = {QStringLiteral("First"), std::nullopt, QStringLiteral("Third")};
    tip.descriptions = {std::nullopt, QStringLiteral("Second text"), std::nullopt};
    HelpDetailViewController& page = show(tip.titleId, tip);

    const QList<tutorial::TipView*> pages = pagesOf(page);
    ASSERT_EQ(pages.size(), 3);
    struct Expected {
        bool subtitle;
        bool description;
    };
    // Read off the two lists above. Page 0 has the subtitle "First" and no description, which
    // gives {true, false}; page 1 has just the reverse.
    const Expected expected[] = {{true, false}, {false, true}, {true, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i]->subtitleContainer()->isVisibleTo(pages[i]), expected[i].subtitle);
        EXPECT_EQ(pages[i]->descriptionContainer()->isVisibleTo(pages[i]), expected[i].description);
    }
    EXPECT_EQ(pages[0]->subtitleLabel()->text(), QStringLiteral("First"));
    EXPECT_EQ(pages[2]->subtitleLabel()->text(), QStringLiteral("Third"));
    EXPECT_EQ(pages[1]->descriptionLabel()->text(), QStringLiteral("Second text"));
}

TEST_F(HelpDetailTest, AListPageShowsItsNumberedRows) {
    HelpDetailViewController& page = showTopic("HELP_TABLE_HELP_PROJECTS");
    const QList<tutorial::TipView*> pages = pagesOf(page);
    const onboarding::HelpListGroups& groups = onboarding::projectsHelpList();
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(groups.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i]->tipList()->isVisibleTo(pages[i]));
        // Group i of the table belongs to page i, and its rows are direct children of that page's
        // stack view.
        const QList<onboarding::TipElement*> rows =
            pages[i]->stackView()->findChildren<onboarding::TipElement*>(Qt::FindDirectChildrenOnly);
        // Fatal, because the loop below uses the row index to read from the group as well.
        ASSERT_EQ(rows.size(), groups[i].size());
        for (int n = 0; n < rows.size(); ++n) {
            // Numbering starts again at 1 on each page, so the first row of the second group also
            // reads "1".
            EXPECT_EQ(rows[n]->number()->text(), QString::number(n + 1));
            EXPECT_EQ(rows[n]->text()->text(), groups[i][n]);
        }
    }
}

TEST_F(HelpDetailTest, TheVideoButtonStaysHiddenAfterEveryLayoutAndCarriesItsTitle) {
    HelpDetailViewController& page = showTopic("HELP_07_SNAP_TITLE");
    EXPECT_TRUE(page.tutorialContainer()->isHidden());
    // Shown by force, so that the final check proves the layout hides it again and not merely that
    // it was hidden at the start. The 40 extra points of height are there to cause that layout.
    page.tutorialContainer()->show();
    host().resize(kWindow + QSize(0, 40));
    settle();
    EXPECT_TRUE(page.tutorialContainer()->isHidden());
    EXPECT_EQ(page.tutorialButton()->titleFor(toolkit::Button::State::Normal),
              toolkit::Texts::get(HelpDetailViewController::kVideoButtonTitle));
}

TEST_F(HelpDetailTest, ThePageUnderTheOffsetIsCurrentOnceTheStripSettles) {
    HelpDetailViewController& page = showTopic("HELP_TABLE_EDIT_ROOM");
    toolkit::PagingScrollView& strip = *page.scrollView();
    const int width = strip.width();
    // A drag of most of a page to the left settles on the next page.
    const QPoint middle(width / 2, strip.height() / 2);
    // Two thirds of a page is past the halfway point, so the strip moves on instead of falling
    // back. In a strip 300 wide the pointer goes from x = 150 to x = -50, ending outside the
    // strip.
    toolkit::testing::drag(&strip, middle, middle - QPoint(width * 2 / 3, 0));
    // The strip glides to the page edge over this time. The offset equals one whole page width
    // only once the clock has passed it.
    advance(toolkit::PagingScrollView::kSettleDuration);
    settle();
    EXPECT_EQ(strip.contentOffset().x(), width);
    EXPECT_EQ(page.pageControl()->currentPage(), 1);
}

// The window changes size while the third page shows: the pages are made again at the new
// width and the indicator follows the page under the offset; a playing video survives,
// an idle one goes.
TEST_F(HelpDetailTest, ANewWindowSizeRebuildsThePagesAndKeepsOnlyAPlayingVideo) {
    struct Case {
        const char* name;
        bool playing;
        int mediaViewsAfter;
    };
    // The cases differ only in whether the player became ready before the resize. That alone
    // decides whether its view is still there afterwards.
    const Case cases[] = {{"playing", true, 1}, {"idle", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpDetailViewController& page = showTopic("HELP_TABLE_EDIT_ROOM");
        const int oldWidth = page.scrollView()->width();
        // The third page starts at twice the page width, so this puts it under the offset before
        // the size changes.
        page.scrollView()->setContentOffset(QPointF(2 * oldWidth, 0));
        if (c.playing) {
            startVideo(page);
        } else {
            page.tutorialButtonTouched(); // loading, never ready
        }
        ASSERT_EQ(page.videoIsPlaying(), c.playing);
        // Both cases start with one view in place, so a count of 0 later can only come from the
        // resize.
        ASSERT_EQ(mediaViews(page), 1);

        // The rebuild does not happen inside the resize. The spinner already runs when resize()
        // returns, and the clock and event loop have to be driven, if only by 0, before the new
        // pages are there.
        host().resize(QSize(360, 667));
        EXPECT_TRUE(page.loading()->isAnimating());
        advance(0);
        settle();

        const int width = page.scrollView()->width();
        // Makes sure the strip really narrowed; otherwise pages left over from the old width would
        // pass the geometry check.
        ASSERT_LT(width, oldWidth);
        const QList<tutorial::TipView*> pages = pagesOf(page);
        ASSERT_EQ(pages.size(), 3);
        // For a strip as wide as the window, the third page would move from 2 × 375 = 750 to 2 ×
        // 360 = 720.
        EXPECT_EQ(pages[2]->geometry(), QRect(QPoint(2 * width, 0), page.scrollView()->size()));
        EXPECT_EQ(page.pageControl()->currentPage(), 2);
        EXPECT_FALSE(page.loading()->isAnimating());
        EXPECT_EQ(mediaViews(page), c.mediaViewsAfter);
        // The next case opens another window and host() then refers to that one, so this one has
        // to be closed first.
        host().close();
    }
}

TEST_F(HelpDetailTest, EachStateOfThePlayerKeepsOrRemovesTheVideo) {
    struct Case {
        const char* name;
        State state;
        bool playingAfter;
        bool kept;
    };
    // Of the states reported here only Buffering counts as still playing. The others take the
    // video's view off the page, and a pause is no exception.
    const Case cases[] = {
        {"buffering", State::Buffering, true, true}, {"paused", State::Paused, false, false},
        {"ended", State::Ended, false, false},       {"unknown", State::Unknown, false, false},
        {"cued", State::Cued, false, false},         {"not started", State::NotStarted, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpDetailViewController& page = showTopic("HELP_07_SNAP_TITLE");
        FakeVideoPlayer& player = startVideo(page);
        EXPECT_EQ(player.loaded(), QStringList{onboarding::helpVideoIds().value(page.titleString())});
        EXPECT_EQ(player.state(), State::Playing);
        EXPECT_TRUE(page.videoIsPlaying());
        EXPECT_EQ(page.videoPlayer(), &player);
        EXPECT_EQ(mediaViews(page), 1);
        EXPECT_EQ(player.view()->parentWidget(), page.mediaView());
        EXPECT_EQ(player.view()->geometry(), page.mediaView()->rect());
        // Mouse events pass the video by and reach what lies beneath it.
        EXPECT_TRUE(player.view()->testAttribute(Qt::WA_TransparentForMouseEvents));

        player.report(c.state);
        EXPECT_EQ(page.videoIsPlaying(), c.playingAfter);
        EXPECT_EQ(mediaViews(page), c.kept ? 1 : 0);
        // The last player that became ready stays known until the next.
        EXPECT_EQ(page.videoPlayer(), &player);
        host().close();
        settle();
    }
}

TEST_F(HelpDetailTest, ThePlayerThatBecomesReadyNextReplacesTheKeptOne) {
    HelpDetailViewController& page = showTopic("HELP_07_SNAP_TITLE");
    FakeVideoPlayer& first = startVideo(page);
    first.report(State::Ended);
    // Becomes null when the player is deleted, so it can be asked about a player that may be gone.
    // The plain reference cannot.
    QPointer<FakeVideoPlayer> firstKept(&first);
    // Lets pending deletions run. The player outlives them although its video has ended and its
    // view is gone.
    settle();
    ASSERT_TRUE(firstKept);
    EXPECT_EQ(page.videoPlayer(), &first);

    // Once the second player is ready the page lets go of the first, which is deleted when the
    // event loop next runs. From here on only firstKept may be used to ask about it.
    FakeVideoPlayer& second = startVideo(page);
    EXPECT_EQ(page.videoPlayer(), &second);
    settle();
    EXPECT_FALSE(firstKept) << "the player let go is deleted";
    EXPECT_EQ(mediaViews(page), 1);
}

// The three blocks share one list of players, so the expected counts add up: 1 after the first, 2
// after the second, and still 2 after the third, where no player is made.
TEST_F(HelpDetailTest, TheVideoIsAskedForByThePageButtonOrAPagesButtonAndOnlyForATopicWithAnEntry) {
    {
        SCOPED_TRACE("a page's video button");
        HelpDetailViewController& page = showTopic("HELP_07_SNAP_TITLE");
        // Pressed on the tip page itself, which has to pass the request on to the controller
        // around it.
        pagesOf(page).first()->tutorialButtonTouched();
        ASSERT_EQ(players.made().size(), 1u);
        EXPECT_EQ(players.last()->loaded(), QStringList{QStringLiteral("HELPVIDEO05")});
        host().close();
    }
    {
        // The empty id of a topic without a video goes to the player as it stands.
        SCOPED_TRACE("a topic with an empty id");
        HelpDetailViewController& page = showTopic("HELP_TABLE_HELP_PROJECTS");
        page.didTapWatchTutorialButton(page.tutorialButton());
        ASSERT_EQ(players.made().size(), 2u);
        EXPECT_EQ(players.last()->loaded(), QStringList{QString()});
        host().close();
    }
    {
        SCOPED_TRACE("a title without an entry");
        tutorial::Tip tip;
        tip.images = {QStringLiteral("a")};
        HelpDetailViewController& page = show(QStringLiteral("No such topic"), tip);
        page.tutorialButtonTouched();
        EXPECT_EQ(players.made().size(), 2u);
        EXPECT_EQ(mediaViews(page), 0);
    }
}

TEST_F(HelpDetailTest, WithoutATipThereAreNoPagesAndTheIndicatorIsLeftAsItWas) {
    HelpDetailViewController& page = show(QStringLiteral("Topic"), std::nullopt);
    EXPECT_TRUE(pagesOf(page).isEmpty());
    // The count a fresh indicator has: without a tip nothing sets it.
    EXPECT_EQ(page.pageControl()->numberOfPages(), 0);
    EXPECT_FALSE(page.loading()->isAnimating());
}

TEST_F(HelpDetailTest, ASecondAppearanceDoesNotStackASecondSetOfPages) {
    HelpDetailViewController& page = showTopic("HELP_TABLE_EDIT_ROOM");
    // Hiding and showing the window makes the page appear again. If each appearance added its own
    // pages, there would be 6 instead of 3.
    host().hide();
    settle();
    host().show();
    settle();
    EXPECT_EQ(pagesOf(page).size(), 3);
}

} // namespace

namespace {

TEST_F(HelpDetailTest, InANavigationStackThePagesTakeTheStripsSize) {
    // Built directly rather than through show(), because the window's root has to be the
    // navigation controller and not the page.
    auto* page = new HelpDetailViewController();
    const QString title = toolkit::Texts::get(QStringLiteral("HELP_TABLE_HELP_PROJECTS"));
    page->setTitleString(title);
    page->setTip(onboarding::testing::helpTipOf(title));
    window(kWindow, new toolkit::NavigationController(page));
    settle();
    const QList<tutorial::TipView*> pages = pagesOf(*page);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_GT(page->scrollView()->width(), 0);
    EXPECT_EQ(pages[1]->geometry(),
              QRect(QPoint(page->scrollView()->width(), 0), page->scrollView()->size()));
    EXPECT_TRUE(pages[0]->isVisible());
    // The strip's content holds the pages whole: nothing of them is cut away.
    EXPECT_EQ(page->scrollView()->contentView()->size(),
              QSize(2 * page->scrollView()->width(), page->scrollView()->height()));
    // The video's place lies over the pages' picture.
    const QRect strip = page->scrollView()->geometry();
    // The margin comes off twice in the width, once for each side, while the height is the fixed
    // picture height and does not follow the strip.
    EXPECT_EQ(page->mediaView()->geometry(),
              QRect(strip.x() + tutorial::TipView::kMargin, strip.y() + tutorial::TipView::kMargin,
                    strip.width() - 2 * tutorial::TipView::kMargin, tutorial::TipView::kPictureHeight));
}

} // namespace
