// The profile list's header panel: its avatar (the stored user's picture through the
// avatar cache, else the default one), the looks of the avatar, its change button and
// the provider's logo by profile type, and what a click on either button tells the host.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Account/EditView.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace account {
namespace {

// Handed to the client hooks in SetUp as the last field. The address the first test expects starts
// with it, so what follows (Robot/blue/robot_blue_03.png) is what Avatar::imageURL makes out of
// the name robot_blue_03.
constexpr const char* kAvatarBase = "https://avatars.example/VMRA_avatars/";

// Holds every fetch until the test answers it.
class HeldImageFetcher : public toolkit::ImageFetcher {
public:
    // Keeps the reply without calling it, so a picture arrives only when a test invokes
    // replies[i]. One address and one reply are added per fetch.
    bool fetch(const QUrl& url, int64_t, Reply reply) override {
        urls.push_back(url);
        replies.push_back(std::move(reply));
        return true;
    }
    std::vector<QUrl> urls;
    std::vector<Reply> replies;
};

// Encodes in memory: QBuffer writes into bytes and has to be open for writing before save. The
// fill matters because a new QImage has undefined pixels.
QByteArray png(const QColor& color) {
    QImage image(QSize(64, 64), QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A host of the panel that notes the avatar taps and their sender.
class RecordingHost : public QObject, public ProfileDelegate {
public:
    // Notes the pointer only, for comparison with the panel's buttons.
    void didTapChangeAvatarButton(QWidget* sender) override { senders.push_back(sender); }
    std::vector<QWidget*> senders;
};

class EditViewTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        session = std::make_shared<community::StoredSession>(environment().userDefaults(),
                                                             environment().secureStore());
        // install hands back the session that was there before. TearDown puts it back, so the
        // test's user doesn't leak into other tests.
        previousSession = community::StoredSession::install(session);
        hooks = std::make_unique<community::testing::ScopedClientHooks>(
            community::testing::ClientHooks{{}, {}, {}, kAvatarBase});
        // Built over the held fetcher, the fake work queue and a temporary folder, so nothing
        // loads or is decoded until the test lets it.
        cache = std::make_unique<toolkit::ImageCache>(fetcher, work, folder.path());
        shell::setAvatarImageCache(cache.get());
        root = new toolkit::ViewController();
        window(QSize(400, 300), root);
    }
    void TearDown() override {
        // The shared pointer is cleared while the cache still exists, so it never dangles. The
        // cache itself goes only after the base's teardown.
        shell::setAvatarImageCache(nullptr);
        UiTestApp::TearDown();
        cache.reset();
        hooks.reset();
        community::StoredSession::install(std::move(previousSession));
    }

    // Replaces the stored user. Only the avatar and the profile type vary between tests; nullopt
    // stands for a user with no avatar stored. Call it before panel(), which builds the view from
    // this state.
    void signIn(int64_t type, std::optional<std::string> avatar) {
        community::CommunityUser user;
        user.id = 12;
        user.token = std::string("session");
        user.avatar = std::move(avatar);
        session->setCurrentUser(user);
        session->setProfileType(type);
    }
    // A panel built now, shown in the window.
    EditView& panel() {
        // Each call adds a new panel to the same root at the same place, and earlier ones stay
        // below it. Tests that loop over cases must use the returned reference.
        auto* view = new EditView(root);
        view->setGeometry(0, 20, 400, static_cast<int>(EditView::kPreferredHeight));
        view->show();
        settle();
        return *view;
    }
    void runWork() {
        // One pass isn't enough when a job queues another, so it repeats until a drain reports
        // zero.
        while (work.drain() > 0) {
        }
    }
    static QImage logo(const char* name) {
        // Asks for the logo at the panel's own size and at the device's scale, so that it can be
        // compared pixel for pixel with the image the panel shows.
        return toolkit::ImageStore::shared().image(QString::fromLatin1(name),
                                                   QSizeF(EditView::kLogoSide, EditView::kLogoSide),
                                                   toolkit::DeviceProfile::current().scale());
    }

    std::shared_ptr<community::StoredSession> session;
    std::shared_ptr<community::StoredSession> previousSession;
    std::unique_ptr<community::testing::ScopedClientHooks> hooks;
    QTemporaryDir folder;
    HeldImageFetcher fetcher;
    toolkit::FakeWorkQueue work;
    // Declared after folder, fetcher and work, so it would be destroyed before them even without
    // the reset in TearDown.
    std::unique_ptr<toolkit::ImageCache> cache;
    toolkit::ViewController* root = nullptr;
};

TEST_F(EditViewTest, TheAvatarIsTheStoredUsersPictureOrTheDefaultOne) {
    struct Case {
        const char* name;
        std::optional<std::string> avatar;
        bool loads;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"empty", std::string(), false},
        {"a name that gives no address", std::string("robot"), false},
        {"a named avatar", std::string("robot_blue_03"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts only its own fetches. The replies are not cleared, and replies[0] below
        // fits because a single row loads.
        fetcher.urls.clear();
        signIn(1, c.avatar);
        EditView& view = panel();
        runWork();
        toolkit::Button* button = view.avatarButton();
        // No avatar, an empty one and a name that can't be turned into an address all end the same
        // way: the default image and no fetch at all.
        if (!c.loads) {
            EXPECT_EQ(button->imageNameFor(toolkit::Button::State::Normal), EditView::kDefaultAvatarImage);
            EXPECT_TRUE(fetcher.urls.empty());
            continue;
        }
        // Dereferencing is allowed here because the row with loads set carries a name.
        const std::optional<community::Address> address = community::Avatar::imageURL(*c.avatar);
        ASSERT_TRUE(address);
        ASSERT_EQ(fetcher.urls.size(), 1u);
        EXPECT_EQ(fetcher.urls[0], QUrl(QString::fromStdString(address->text())));
        // Spelled out as well, since the check above takes its expected value from the same
        // imageURL.
        EXPECT_EQ(fetcher.urls[0].toString(),
                  "https://avatars.example/VMRA_avatars/Robot/blue/robot_blue_03.png");
        // No placeholder while it loads; the picture once it came.
        EXPECT_EQ(button->imageNameFor(toolkit::Button::State::Normal), QString());
        EXPECT_TRUE(button->pictureFor(toolkit::Button::State::Normal).isNull());
        // Answers the held fetch. The work queued by the reply has to run first, then settle lets
        // the button take the picture.
        fetcher.replies[0](png(Qt::green), {});
        runWork();
        settle();
        EXPECT_FALSE(button->pictureFor(toolkit::Button::State::Normal).isNull());
    }
}

TEST_F(EditViewTest, TheAvatarAndItsChangeButtonAreRoundWithTheAlternateBorderAndTheShadow) {
    signIn(1, std::nullopt);
    EditView& view = panel();
    // Looked up by the panel's own color name, so the test follows a change of the named color.
    const QColor border = toolkit::NamedColors::named(EditView::kBorderColor);

    // The shadow belongs to the container, because the button inside clips to its bounds.
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(view.avatarContainer());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, QColor(Qt::black));
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
    EXPECT_DOUBLE_EQ(shadow->radius, 3);

    toolkit::Button* avatar = view.avatarButton();
    EXPECT_TRUE(avatar->clipsToBounds());
    // Half the width makes a circle: a container 80 wide would need a radius of 40.
    EXPECT_DOUBLE_EQ(avatar->cornerRadius(), view.avatarContainer()->width() / 2.0);
    EXPECT_EQ(avatar->borderColor(), border);
    EXPECT_DOUBLE_EQ(avatar->borderWidth(), 2);

    toolkit::Button* change = view.changeButton();
    EXPECT_DOUBLE_EQ(change->cornerRadius(), change->height() / 2.0);
    EXPECT_EQ(change->borderColor(), border);
    EXPECT_DOUBLE_EQ(change->borderWidth(), 2);
    EXPECT_TRUE(change->isVisible());
    EXPECT_FALSE(view.loading()->isVisible());
    EXPECT_FALSE(view.label()->isVisible());
}

TEST_F(EditViewTest, TheProvidersLogoShowsByProfileType) {
    struct Case {
        const char* name;
        int64_t type;
        bool shown;
        // The expected image is given for the hidden case too, because the panel picks its logo
        // whether or not it is shown.
        const char* image;
    };
    const Case cases[] = {
        {"community account", 1, false, EditView::kLayoutLogo},
        {"platform account", 2, true, EditView::kLayoutLogo},
        {"social network", 3, true, EditView::kSocialNetworkLogo},
    };
    // Guards the comparisons below: if both logos were the same picture, or both failed to load
    // (two null images are equal), the image check would pass for either type.
    ASSERT_NE(logo(EditView::kLayoutLogo), logo(EditView::kSocialNetworkLogo));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.type, std::nullopt);
        EditView& view = panel();
        EXPECT_FALSE(view.logoContainer()->isVisible()) << "hidden until the list asks";
        // The profile list shows the logo for the outside sign-ins alone.
        if (c.type == 2 || c.type == 3) view.setupThirdPartyLogo();
        settle();
        EXPECT_EQ(view.logoContainer()->isVisible(), c.shown);
        EXPECT_EQ(view.thirdPartyImageView()->image(), logo(c.image));
        if (!c.shown) continue;
        // Taken from the image view's height, while the radius is read from the container around
        // it.
        const double radius = view.thirdPartyImageView()->height() / 2.0;
        EXPECT_DOUBLE_EQ(view.logoContainer()->cornerRadius(toolkit::StyledView::TopLeft), radius);
        EXPECT_TRUE(view.logoContainer()->maskPath().isEmpty()) << "unclipped, so its shadow shows";
        const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(view.logoContainer());
        ASSERT_TRUE(shadow);
        EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
        // The shadow is drawn by a view of its own. The container began hidden, so this checks
        // that the shadow came into view along with it.
        EXPECT_TRUE(toolkit::shadowViewOf(view.logoContainer())->isVisible());
    }
}

TEST_F(EditViewTest, EitherButtonAsksTheHostWithTheAvatarButton) {
    signIn(1, std::nullopt);
    EditView& view = panel();
    // No host: a click does nothing.
    toolkit::testing::tap(view.changeButton());

    auto host = std::make_unique<RecordingHost>();
    view.setDelegate(host.get());
    toolkit::testing::tap(view.changeButton());
    toolkit::testing::tap(view.avatarButton());
    // Two entries for three taps: the first tap came before a host was set. The change button also
    // names the avatar button as sender, not itself.
    EXPECT_EQ(host->senders, (std::vector<QWidget*>{view.avatarButton(), view.avatarButton()}));

    // A host gone is forgotten.
    host.reset();
    // The host was destroyed while still set as delegate. The panel must have dropped the pointer
    // by itself, or the tap that follows would call into a deleted object.
    EXPECT_EQ(view.delegate(), nullptr);
    toolkit::testing::tap(view.changeButton());
}

} // namespace
} // namespace account
