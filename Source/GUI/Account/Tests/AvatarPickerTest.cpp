// The avatar picker against the community service's stand-in: what it asks for, the rows
// it shows, the marks and the fading of its tiles, what a click on a tile does, and how
// it leaves its loading state whatever the answer.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "GUI/Account/Tests/AvatarPickerFixture.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/RoundedImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace account::testing {

namespace {

using Ids = std::vector<std::vector<std::string>>;

// Samples the centre pixel alone and gives its HSL lightness, from 0 (black) to 1 (white). The
// image must not be null, since a null image has no pixel to read, so the caller asserts that
// before it compares.
double lightness(const QImage& image) {
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    return centre.lightnessF();
}

} // namespace

// The member's stored avatar, "robot_blue_01", is deliberately missing from the empty list. The
// one tile left is the default picture with the empty id, which differs from the stored id, so the
// tile must carry no mark although a member is signed in.
TEST_F(AvatarPickerTest, AnEmptyListShowsTheSpecialRowAloneAndItsDefaultPictureIsChosenByName) {
    signIn(kToken, "robot_blue_01");
    serveAvatars("[]");
    openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(avatarRequests(), 1u);
    // The request must carry the stored session's token as a bearer header, here "Bearer
    // session-token-1".
    EXPECT_EQ(server->requests().back().headers["authorization"], std::string("Bearer ") + kToken);
    EXPECT_EQ(rowIds(), Ids{{""}});
    EXPECT_EQ(rowTitles(), std::vector<QString>{text("AVATAR_SERIE_SPECIAL")});
    EXPECT_TRUE(picker->loadingView()->isHidden());
    EXPECT_FALSE(picker->activityIndicator()->isAnimating());
    EXPECT_TRUE(picker->tableView()->isVisible());
    EXPECT_EQ(picker->title(), text(AvatarPickerViewController::kTitle));
    EXPECT_EQ(row(0)->titleLabel()->text(), text("AVATAR_SERIE_SPECIAL"));

    AvatarCell* defaultTile = tile(0, 0);
    ASSERT_NE(defaultTile, nullptr);
    EXPECT_FALSE(defaultTile->isLoading());
    // The expected picture is drawn at the tile's own side length and device pixel ratio, because
    // QImage equality compares dimensions and pixels: another scale would give an unequal image
    // even for the same artwork.
    const QImage expected =
        toolkit::ImageStore::shared().image(QString::fromLatin1(AvatarCell::kDefaultImage),
                                            QSizeF(AvatarCell::kImageSide, AvatarCell::kImageSide),
                                            defaultTile->imageView()->devicePixelRatioF());
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(defaultTile->imageView()->image(), expected) << "avatar_default at once";
    EXPECT_TRUE(defaultTile->selectedIndicator()->isHidden());
    EXPECT_TRUE(defaultTile->lockedView()->isHidden());

    click(defaultTile);
    ASSERT_EQ(delegate.chosen.size(), 1u);
    EXPECT_EQ(delegate.chosen[0].id, "");
    EXPECT_TRUE(alerts().alerts().isEmpty());
    // The closing is animated, so Home still counts as presenting until the clock has moved by the
    // transition's duration.
    advance(toolkit::Presenter::kTransitionDuration);
    EXPECT_EQ(home->presentedViewController(), nullptr) << "the picker closes after a choice";
}

// Three different failures must end alike: loading state gone, table visible, list empty, and one
// parsing alert. A status 500 with a well-formed JSON body gets the same text as a body that
// cannot be parsed.
TEST_F(AvatarPickerTest, AnAnswerItCannotUseEndsTheLoadingWithTheParsingAlertOnce) {
    struct Case {
        const char* name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"an entry without an id",
         Answer::json(200, R"([{"url":"https://a.example/x.png","special":true}])")},
        {"a status 500", Answer::json(500, R"({"code":500,"message":"Internal"})")},
        {"a body that is no JSON", Answer::malformedJson()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert record outlasts a round, so it is emptied here; otherwise the count of exactly
        // one below would include the previous case's alert.
        alerts().clear();
        signIn(kToken);
        server->script("GET", kAvatarsPath, c.answer);
        openPicker();
        ASSERT_TRUE(picker);
        EXPECT_FALSE(picker->isLoading());
        EXPECT_TRUE(picker->loadingView()->isHidden());
        EXPECT_TRUE(picker->tableView()->isVisible());
        EXPECT_TRUE(picker->avatarDatabase().empty());
        advance(toolkit::Presenter::kAlertDuration);
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
        EXPECT_EQ(alerts().last()->message, text("COMMUNITY_ERROR_JSON_PARSING"));
        ASSERT_EQ(alerts().last()->actions.size(), 1);
        EXPECT_EQ(alerts().last()->actions[0].title, text("PROJECT_MENU_DONE_BUTTON"));
        EXPECT_TRUE(alerts().press(text("PROJECT_MENU_DONE_BUTTON")));
        // The alert needs its own duration to go away after the press. Home then drops the picker
        // without animation, so that the next round can present a new one.
        advance(toolkit::Presenter::kAlertDuration);
        home->dismiss(false);
        settle();
    }
}

// Covers two ways to end with an empty list and no alert: signed out, where no request is sent,
// and signed in with a connection that is refused.
TEST_F(AvatarPickerTest, WithoutATokenNothingIsAskedAndATransportFailureIsSilent) {
    signIn(std::nullopt);
    openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(avatarRequests(), 0u);
    EXPECT_TRUE(picker->avatarDatabase().empty());
    EXPECT_FALSE(picker->isLoading());
    EXPECT_TRUE(picker->loadingView()->isHidden());
    home->dismiss(false);
    settle();

    // A refused connection: the loading state goes, nothing is said, the list stays empty.
    community::testing::RefusingAddress refusing;
    community::testing::TestServices test;
    test.baseAddress = refusing.baseAddress();
    test.authorityFile = server->authorityFile();
    // The replacement services share the fixture's counter, so the requests made through them
    // still count as under way when the test waits for quiet.
    test.requests = inFlight;
    // The old services are destroyed before the new ones are built. With the assignment alone,
    // make_unique would construct the new object first and the old one's destructor would run
    // after it, so the two would overlap.
    services.reset();
    services = std::make_unique<community::testing::ScopedClientServices>(queue, std::move(test));
    // The first half ran signed out, so a token is stored now; without one the picker would ask
    // for nothing and the refused connection would not be tried.
    signIn(kToken);
    openPicker();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isLoading());
    EXPECT_TRUE(picker->loadingView()->isHidden());
    EXPECT_TRUE(picker->tableView()->isVisible());
    EXPECT_TRUE(picker->avatarDatabase().empty());
    // Gives an alert the time it would need to appear, so that the empty record means none was
    // raised rather than that it was looked at too early.
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

TEST_F(AvatarPickerTest, TheListIsShownWhileItLoadsOnlyAfterItsAnswer) {
    signIn(kToken);
    // The answer is held until the loading state has been looked at.
    community::testing::FakeCommunityServer::Gate looked;
    server->script(
        "GET", kAvatarsPath,
        Answer::json(
            200,
            "[" + entry("robot_a_01", R"("special":false,"serie":"robot","rank":1,"available":true)") + "]")
            .heldBy(looked));
    // The screens are put together by hand because openPicker() returns only after the list has
    // answered, and this answer is held back until the gate opens further down.
    home = new toolkit::ViewController;
    window(QSize(414, 900), home);
    picker = new AvatarPickerViewController;
    home->present(new toolkit::NavigationController(picker), toolkit::PresentationStyle::FullScreen,
                  toolkit::Transition::None, false);
    settle();
    EXPECT_TRUE(picker->isLoading());
    EXPECT_TRUE(picker->loadingView()->isVisible());
    EXPECT_TRUE(picker->activityIndicator()->isAnimating());
    EXPECT_TRUE(picker->tableView()->isHidden());
    // The light layer lies behind the bar's own views; the close button is there.
    ASSERT_NE(picker->barBlurView(), nullptr);
    EXPECT_EQ(picker->barBlurView()->parentWidget(), picker->navigationController()->navigationBar());
    // Qt keeps child widgets in stacking order, lowest first. Being the first child therefore
    // means that the layer is painted beneath the bar's other views and does not cover its title
    // or buttons.
    EXPECT_EQ(picker->barBlurView()->parentWidget()->children().first(), picker->barBlurView());
    // Passes when at least one side of the bar has an item; which side the close button takes is
    // checked in the test that taps it.
    EXPECT_FALSE(picker->navigationItem().leftItems().isEmpty() &&
                 picker->navigationItem().rightItems().isEmpty());
    looked.open();
    // The answer arrives over a real loopback connection, so the queue has to run until the picker
    // takes it in. The result is not checked here: a wait that runs out shows in the row
    // comparison that follows.
    pumpUntil([this] { return !picker->isLoading(); });
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    EXPECT_EQ(rowIds(), (Ids{{""}, {"robot_a_01"}}));
    EXPECT_TRUE(picker->tableView()->isVisible());
}

// Nine entries go in and seven are shown: "orphan_x_01" has no series and "unflagged_x_01" has no
// special flag, so neither gets a tile. With the default picture added, the four rows hold 3 + 1 +
// 3 + 1 = 8 tiles.
TEST_F(AvatarPickerTest, TheCatalogueIsGroupedAsTheServiceDescribesIt) {
    signIn(kToken);
    serveAvatars("[" + entry("robot_a_02", R"("special":false,"serie":"robot","rank":2,"available":true)") +
                 "," + entry("Robot_b_01", R"("special":false,"serie":"Robot","available":true)") + "," +
                 entry("robot_a_00", R"("special":false,"serie":"robot","available":true)") + "," +
                 entry("robot_a_01", R"("special":false,"serie":"robot","rank":1,"available":true)") + "," +
                 entry("orphan_x_01", R"("special":false,"rank":1,"available":true)") + "," +
                 entry("unflagged_x_01", R"("serie":"robot","available":true)") + "," +
                 entry("zz_special_50", R"("special":true,"trophies_percent":50,"available":false)") + "," +
                 entry("aa_special_00", R"("special":true,"available":true)") + "," +
                 entry("animal_a_01", R"("special":false,"serie":"animal","rank":1,"available":true)") + "]");
    openPicker();
    ASSERT_TRUE(picker);
    const Ids ids = rowIds();
    ASSERT_EQ(ids.size(), 4u);
    // Specials are ordered by trophy percentage, not by their place in the answer. "aa_special_00"
    // has none, which counts as 0 and puts it before the default picture; "zz_special_50" was sent
    // earlier but needs 50, so it comes last.
    EXPECT_EQ(ids[0], (std::vector<std::string>{"aa_special_00", "", "zz_special_50"}));
    EXPECT_EQ(ids[1], (std::vector<std::string>{"animal_a_01"}));
    // Two rows titled alike, one per exact key, in either order.
    const std::vector<std::string> lower{"robot_a_00", "robot_a_01", "robot_a_02"};
    const std::vector<std::string> upper{"Robot_b_01"};
    // Both rows have the same title, so sorting by title leaves their order open. Inside the
    // lower-case row the order is fixed: the missing rank counts as 0, then come 1 and 2.
    EXPECT_TRUE((ids[2] == lower && ids[3] == upper) || (ids[2] == upper && ids[3] == lower));
    EXPECT_EQ(rowTitles(), (std::vector<QString>{text("AVATAR_SERIE_SPECIAL"), text("AVATAR_SERIE_ANIMAL"),
                                                 text("AVATAR_SERIE_ROBOT"), text("AVATAR_SERIE_ROBOT")}));
    // row() reaches rows that are on screen, so this loop relies on the default window, 1100 high,
    // showing four rows at once.
    for (int r = 0; r < 4; ++r) {
        ASSERT_NE(row(r), nullptr) << r;
        EXPECT_EQ(row(r)->titleLabel()->text(), rowTitles()[size_t(r)]);
    }
}

TEST_F(AvatarPickerTest, ALockedTileTellsWhatUnlocksItAndChoosesNothing) {
    signIn(kToken);
    serveAvatars("[" + entry("special_25", R"("special":true,"trophies_percent":25,"available":false)") +
                 "," + entry("special_none", R"("special":true,"available":false)") + "," +
                 entry("robot_norank", R"("special":false,"serie":"robot","available":false)") + "," +
                 entry("robot_rank3", R"("special":false,"serie":"robot","rank":3,"available":false)") + "]");
    openPicker();
    ASSERT_TRUE(picker);
    // Fixes the positions that the cases below address. In the special row, item 1 is the unlocked
    // default picture, so the locked tiles are items 0 and 2; in the robot row the missing rank
    // sorts as 0, ahead of rank 3.
    ASSERT_EQ(rowIds(), (Ids{{"special_none", "", "special_25"}, {"robot_norank", "robot_rank3"}}));
    const QString trophy = text("AVATAR_UNLOCK_TROPHY");
    const QString rank = text("AVATAR_UNLOCK_RANK");
    // Without a placeholder in the text, replace() would change nothing and the expected messages
    // would match without showing any value.
    ASSERT_TRUE(trophy.contains(QStringLiteral("%@")));
    ASSERT_TRUE(rank.contains(QStringLiteral("%@")));
    struct Case {
        int row;
        int item;
        QString message;
    };
    // A missing requirement reads as zero: "special_none" announces "0%", and "robot_norank" names
    // the first rank. Rank titles are lower-cased because they stand inside a sentence.
    const std::vector<Case> cases = {
        {0, 2, QString(trophy).replace(QStringLiteral("%@"), QStringLiteral("25%"))},
        {0, 0, QString(trophy).replace(QStringLiteral("%@"), QStringLiteral("0%"))},
        {1, 0, QString(rank).replace(QStringLiteral("%@"), text("FIRST_RANK_APPRENTI_TITLE").toLower())},
        {1, 1, QString(rank).replace(QStringLiteral("%@"), text("THIRD_RANK_CONTREMAITRE_TITLE").toLower())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        alerts().clear();
        AvatarCell* locked = tile(c.row, c.item);
        ASSERT_NE(locked, nullptr);
        EXPECT_TRUE(locked->lockedView()->isVisible());
        click(locked);
        advance(toolkit::Presenter::kAlertDuration);
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().last()->title, text("AVATAR_UNLOCK_ERROR"));
        EXPECT_EQ(alerts().last()->message, c.message);
        ASSERT_EQ(alerts().last()->actions.size(), 1);
        EXPECT_EQ(alerts().last()->actions[0].title, text("OK"));
        EXPECT_TRUE(alerts().press(text("OK")));
        advance(toolkit::Presenter::kAlertDuration);
        EXPECT_TRUE(delegate.chosen.empty());
        // Home presents the navigation controller that wraps the picker, so the comparison is with
        // that controller and not with the picker itself.
        EXPECT_EQ(home->presentedViewController(), picker->navigationController()) << "the picker stays";
    }
}

TEST_F(AvatarPickerTest, UnlockTextsTakeTheirValueAsTextNeverAsAFormat) {
    community::Avatar avatar;
    avatar.isSpecial = true;
    avatar.trophyUnlockPercent = 7;
    const QString message = AvatarPickerViewController::unlockMessage(avatar);
    EXPECT_TRUE(message.contains(QStringLiteral("7%")));
    EXPECT_FALSE(message.contains(QStringLiteral("%@")));
    // The percentage of 7 stays set on purpose: once the special flag is gone, the message must
    // come from the rank value 5 and ignore the percentage.
    avatar.isSpecial.reset(); // neither special nor a series: the rank's text
    avatar.rankUnlockValue = 5;
    EXPECT_TRUE(AvatarPickerViewController::unlockMessage(avatar).contains(
        QString::fromStdString(community::CommunityUser::rankTitle(5)).toLower()));
}

// Availability has three states: true can be chosen, false shows the lock, and absent shows a
// faded picture without a lock. A click on the absent state is still refused, with the alert title
// that locked tiles use.
TEST_F(AvatarPickerTest, AnAvatarWithoutAvailabilityIsFadedWithoutALockAndCannotBeChosen) {
    signIn(kToken);
    // One picture for both, so that only the fading tells them apart.
    const std::string url = pictureAddress("shared_picture");
    // The JSON is written out because entry() takes no picture address, and these two entries must
    // share one.
    serveAvatars(R"([{"id":"open","url":")" + url +
                 R"(","special":false,"serie":"robot","rank":1,"available":true},)" +
                 R"({"id":"unknown","url":")" + url + R"(","special":false,"serie":"robot","rank":2}])");
    openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitForPictures());
    AvatarCell* open = tile(1, 0);
    AvatarCell* unknown = tile(1, 1);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(unknown, nullptr);
    ASSERT_FALSE(open->imageView()->image().isNull());
    ASSERT_FALSE(unknown->imageView()->image().isNull());
    // Fading moves the picture towards white, so the centre must be more than 0.1 lighter: a
    // centre of 0.40 has to come out above 0.50. The shared picture's own centre must therefore be
    // darker than 0.9.
    EXPECT_GT(lightness(unknown->imageView()->image()), lightness(open->imageView()->image()) + 0.1);
    EXPECT_TRUE(open->lockedView()->isHidden());
    EXPECT_TRUE(unknown->lockedView()->isHidden());

    click(unknown);
    advance(toolkit::Presenter::kAlertDuration);
    ASSERT_EQ(alerts().alerts().size(), 1);
    EXPECT_EQ(alerts().last()->title, text("AVATAR_UNLOCK_ERROR"));
    EXPECT_TRUE(delegate.chosen.empty());
    EXPECT_TRUE(alerts().press(text("OK")));
    advance(toolkit::Presenter::kAlertDuration);

    click(open);
    ASSERT_EQ(delegate.chosen.size(), 1u);
    EXPECT_EQ(delegate.chosen[0].id, "open");
}

// The empty stored avatar is the delicate case: the default tile's id is empty too, so a plain
// comparison of ids would mark it, yet no mark is expected.
TEST_F(AvatarPickerTest, OnlyTheMembersCurrentAvatarCarriesTheMark) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<std::string> marked;
    };
    const std::vector<Case> cases = {
        {"robot_a_02", {"robot_a_02"}},
        {"", {}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        signIn(kToken, c.stored);
        serveAvatars(
            "[" + entry("robot_a_01", R"("special":false,"serie":"robot","rank":1,"available":true)") + "," +
            entry("robot_a_02", R"("special":false,"serie":"robot","rank":2,"available":true)") + "]");
        openPicker();
        ASSERT_TRUE(picker);
        std::vector<std::string> marked;
        // Looks at a two by two grid although the special row holds one tile; the check on the
        // pointer skips the place that has none.
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < 2; ++i)
                if (AvatarCell* shown = tile(r, i); shown && shown->selectedIndicator()->isVisible())
                    marked.push_back(shown->avatar().id);
        EXPECT_EQ(marked, c.marked);
        home->dismiss(false);
        settle();
    }
}

// The first avatar carries both the mark and the lock, so anything left behind on its tile would
// show once that tile is handed to an avatar that has neither.
TEST_F(AvatarPickerTest, AReusedTileShowsNothingOfItsPreviousAvatar) {
    // The member's avatar, locked, first; then unlocked ones without availability marks.
    signIn(kToken, "robot_a_00");
    std::string list =
        "[" + entry("robot_a_00", R"("special":false,"serie":"robot","rank":0,"available":false)");
    // Ranks 1 to 29 keep these behind "robot_a_00" with rank 0, in the order they are built:
    // "robot_a_101" to "robot_a_129".
    for (int i = 1; i < 30; ++i)
        list += "," + entry("robot_a_" + std::to_string(100 + i),
                            R"("special":false,"serie":"robot","rank":)" + std::to_string(i));
    serveAvatars(list + "]");
    openPicker(QSize(414, 700));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitForPictures());
    AvatarSerieTableViewCell* strip = row(1);
    ASSERT_NE(strip, nullptr);
    AvatarCell* first = tile(1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->selectedIndicator()->isVisible());
    EXPECT_TRUE(first->lockedView()->isVisible());

    // Moves the strip by its whole content width, far enough for the first avatar to leave the
    // screen and its tile to become free for another.
    strip->avatarCollectionView()->setContentOffset(
        QPointF(strip->avatarCollectionView()->contentSize().width(), 0));
    settle();
    const QList<toolkit::CollectionViewCell*> shown = strip->avatarCollectionView()->visibleCells();
    ASSERT_FALSE(shown.isEmpty());
    // Remembers whether the very same tile object came back, by pointer. If the strip had shown
    // other tiles only, the checks in the loop would prove nothing about reuse.
    bool reused = false;
    for (toolkit::CollectionViewCell* cell : shown) {
        auto* avatarTile = qobject_cast<AvatarCell*>(cell);
        ASSERT_NE(avatarTile, nullptr);
        reused = reused || avatarTile == first;
        SCOPED_TRACE(avatarTile->avatar().id);
        EXPECT_NE(avatarTile->avatar().id, "robot_a_00");
        EXPECT_TRUE(avatarTile->selectedIndicator()->isHidden());
        EXPECT_TRUE(avatarTile->lockedView()->isHidden());
        EXPECT_TRUE(avatarTile->isLoading()) << "a new picture is on its way";
        EXPECT_TRUE(avatarTile->imageView()->image().isNull());
    }
    EXPECT_TRUE(reused) << "the first tile came back for another avatar";
    // The wait comes after the loop because the loop looks at the tiles while their new pictures
    // are still loading, when the old picture must already be gone.
    ASSERT_TRUE(waitForPictures());
    for (toolkit::CollectionViewCell* cell : strip->avatarCollectionView()->visibleCells())
        EXPECT_FALSE(qobject_cast<AvatarCell*>(cell)->imageView()->image().isNull());
}

TEST_F(AvatarPickerTest, OutsideANavigationStackNoLayerIsAddedAndTheListStillLoads) {
    signIn(kToken);
    serveAvatars("[]");
    // Here the picker is the window's root screen and has no navigation bar to put a layer into,
    // so barBlurView() has to stay null without holding up the loading.
    picker = new AvatarPickerViewController;
    window(QSize(414, 600), picker);
    settle();
    pumpUntil([this] { return !picker->isLoading(); });
    EXPECT_EQ(picker->barBlurView(), nullptr);
    EXPECT_EQ(rowIds(), Ids{{""}});
}

TEST_F(AvatarPickerTest, TheCloseButtonAndDoneCloseThePicker) {
    // Signed out, the picker sends no request, so closing it is tested without an answer to
    // script.
    signIn(std::nullopt);
    for (const bool useDone : {false, true}) {
        SCOPED_TRACE(useDone ? "done" : "the close button");
        openPicker();
        ASSERT_TRUE(picker);
        if (useDone) {
            picker->doneButtonTouched();
        } else {
            toolkit::BarButtonItem* close = picker->navigationItem().leftItem();
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->imageName(), "xmark");
            EXPECT_EQ(close->tint(), toolkit::Palette::homeBlue().toQColor());
            toolkit::testing::tap(close->view());
        }
        advance(toolkit::Presenter::kTransitionDuration);
        settle();
        EXPECT_EQ(home->presentedViewController(), nullptr);
    }
    // Neither way of closing may report a choice; the record covers both rounds, as it is not
    // emptied between them.
    EXPECT_TRUE(delegate.chosen.empty());
}

} // namespace account::testing
