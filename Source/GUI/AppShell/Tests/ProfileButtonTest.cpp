// The profile button and where it leads: the user page with the stored user or the
// sign-in screen; its size in each size class, tag and shadow; and its faces, seen as
// drawn: the white icon signed out, the round default avatar, the downloaded avatar
// rounded in place of the default one, and the border around a signed-in face.
#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/Tests/CommunityShellFixture.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace shell::testing {
namespace {

using toolkit::testing::colorAt;

// Avatars are followed from the stored user to the pixels of the button without a network or a
// real work queue. The fake fetcher holds each request until a test answers it; draining the fake
// queue and settling then bring the result to the button. The cache between them is installed for
// the whole shell in SetUp() and taken out again in TearDown(). Tests sign in or out first, then
// open the home screen and make the button, since its face depends on the stored user. Other tests
// follow the button to the page it presents or measure it in each size class.
class FakeFetcher : public toolkit::ImageFetcher {
public:
    bool fetch(const QUrl& url, int64_t, Reply reply) override {
        requests.push_back({url, std::move(reply)});
        return true;
    }
    struct Pending {
        QUrl url;
        Reply reply;
    };
    std::vector<Pending> requests;
};

// Encodes a square of one colour as a real PNG, so the bytes go through the same decoding as a
// downloaded picture.
QByteArray pngOf(const QColor& color, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Alpha counts like the other channels, so a faint white is not white: an alpha of 240 against 255
// differs by 15 and fails the default tolerance of 12.
bool near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

class ProfileButtonTest : public CommunityShellTest {
protected:
    void SetUp() override {
        CommunityShellTest::SetUp();
        // The base class has to be set up first, as the cache keeps its files under the fixture's
        // folder.
        cache = std::make_unique<toolkit::ImageCache>(fetcher, work,
                                                      QString::fromStdString(folder.path() + "/images"));
        setAvatarImageCache(cache.get());
    }
    void TearDown() override {
        // The shared pointer is cleared before the cache goes, or the next user of it would reach
        // a destroyed object. The cache itself lasts until the base class has been torn down.
        setAvatarImageCache(nullptr);
        CommunityShellTest::TearDown();
        cache.reset();
    }

    // The profile button on the home screen's bar, drawn.
    toolkit::Button* barButton() {
        openHome();
        toolkit::BarButtonItem* item = addProfileBarButton(*home);
        work.drain(); // the disk's answer: nothing there
        settle();
        // The cast gives null if the item's view is not a button, so callers assert before using
        // it.
        return qobject_cast<toolkit::Button*>(item->customView());
    }
    static QImage drawn(toolkit::Button* button) { return toolkit::testing::picture(button); }

    // The cache is built on the fetcher and the queue, so both are declared before it and are
    // destroyed after it.
    FakeFetcher fetcher;
    toolkit::FakeWorkQueue work;
    std::unique_ptr<toolkit::ImageCache> cache;
};

TEST_F(ProfileButtonTest, ATokenOpensTheUserPageWithTheStoredUserElseTheSignInScreen) {
    signOutStored();
    openHome();
    openProfile(*home);
    finish();
    auto* stack = qobject_cast<toolkit::NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->rootViewController()->objectName(), QStringLiteral("Sign"));
    // Closes the sign-in round, so that what is presented next can only come from the signed-in
    // one.
    clearWindows();

    const community::CommunityUser stored = signIn("robot_Blue_03");
    openHome();
    // This round enters through the button's handler, the first through openProfile(), so both
    // ways in are covered.
    profileButtonTouched(*home);
    finish();
    stack = qobject_cast<toolkit::NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    const QStringList presented = log(QStringLiteral("present"));
    ASSERT_EQ(presented.size(), 1);
    // The end of the log entry fixes the style, the transition and the animation together.
    EXPECT_TRUE(presented.first().endsWith(QStringLiteral("fullScreen crossDissolve animated")))
        << presented.first().toStdString();
    toolkit::ViewController* page = stack->rootViewController();
    ASSERT_TRUE(isOfClass(page, kUserScreen.className));
    // The user travels to the page as a property holding a QVariant. The conversion is checked
    // first because value() on a wrong type would quietly give a default user.
    const QVariant user = page->property(kUserProperty);
    ASSERT_TRUE(user.canConvert<community::CommunityUser>());
    EXPECT_EQ(user.value<community::CommunityUser>(), stored);
}

TEST_F(ProfileButtonTest, AClickOnTheBarButtonOpensTheProfile) {
    signIn();
    toolkit::Button* button = barButton();
    ASSERT_NE(button, nullptr);
    button->click();
    finish();
    auto* stack = qobject_cast<toolkit::NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->rootViewController()->objectName(), QStringLiteral("User"));
}

TEST_F(ProfileButtonTest, TheBarButtonIsSmallerWhenTheHeightIsCompact) {
    using Case = toolkit::SizeClass;
    // The second value, the height, alone decides: compact gives 24 and regular 28, whatever the
    // width is.
    const struct {
        Case sizeClass;
        int side;
    } cases[] = {
        {{Case::Regular, Case::Regular}, 28},
        {{Case::Compact, Case::Regular}, 28},
        {{Case::Compact, Case::Compact}, 24},
        {{Case::Regular, Case::Compact}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        openHome();
        // Set on the home screen before the button is added, so the size class already holds when
        // the button gets its size.
        toolkit::SizeClass::setOverride(home, c.sizeClass);
        toolkit::BarButtonItem* item = addProfileBarButton(*home);
        settle();
        EXPECT_EQ(home->navigationItem().leftItem(), item);
        auto* button = qobject_cast<toolkit::Button*>(item->customView());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(c.side, c.side));
        EXPECT_EQ(button->property(kTagProperty).toInt(), 1);
        const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(button);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->color, QColor(Qt::black));
        EXPECT_EQ(shadow->offset, QPointF(0, 1));
        EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
        EXPECT_DOUBLE_EQ(shadow->radius, 3);
        clearWindows();
    }
}

TEST_F(ProfileButtonTest, SignedOutTheFaceIsTheWhiteIconOnNothing) {
    signOutStored();
    toolkit::Button* button = barButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->tint(), QColor(Qt::white));
    const QImage image = drawn(button);
    // The points used in the drawing tests assume the 28-point button, whose centre is at 14, 14.
    EXPECT_TRUE(near(colorAt(image, QPointF(14, 9.5)), Qt::white)) << "the head";
    EXPECT_EQ(colorAt(image, QPointF(2, 2)).alpha(), 0) << "no background";
    // Signed out there is no avatar to ask for, so not even a request may go out.
    EXPECT_TRUE(fetcher.requests.empty());
}

TEST_F(ProfileButtonTest, WithoutAUsableAvatarTheFaceIsTheRoundDefaultInsideTheBorder) {
    // No avatar, an empty one, and names that give no address.
    for (std::optional<std::string> avatar : std::vector<std::optional<std::string>>{
             std::nullopt, std::string(), std::string("robot_Blue"), std::string("a_b_c_d")}) {
        SCOPED_TRACE(avatar.value_or("(none)"));
        signIn(avatar);
        toolkit::Button* button = barButton();
        ASSERT_NE(button, nullptr);
        const QImage image = drawn(button);
        EXPECT_TRUE(near(colorAt(image, QPointF(14, 4)), QColor(0xD6, 0xE4, 0xF0))) << "the default's sky";
        // The corner point is 12.5 off the centre both ways, about 17.7 away and outside the
        // radius of 14. The border point is 13.5 away, just inside it, where a smoothed edge calls
        // for the wider tolerance.
        EXPECT_LT(colorAt(image, QPointF(1.5, 1.5)).alpha(), 40) << "the corner is cut away";
        EXPECT_TRUE(near(colorAt(image, QPointF(0.5, 14)), Qt::white, 20)) << "the border";
        EXPECT_TRUE(fetcher.requests.empty());
        clearWindows();
    }
}

TEST_F(ProfileButtonTest, AnAvatarLoadsOverHttpsInPlaceOfTheDefaultAndComesRound) {
    signIn("robot_Blue_03");
    toolkit::Button* button = barButton();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(fetcher.requests.size(), 1u);
    // The name supplies the path: its first part capitalised, its second in lower case, then the
    // whole name unchanged. robot_Blue_03 becomes Robot/blue/robot_Blue_03.png.
    EXPECT_EQ(fetcher.requests[0].url,
              QUrl(QString::fromLatin1(kAvatarBase) + "Robot/blue/robot_Blue_03.png"));
    EXPECT_TRUE(near(colorAt(drawn(button), QPointF(14, 4)), QColor(0xD6, 0xE4, 0xF0)))
        << "the default meanwhile";

    // Bytes with an empty error text mean success. The 200-pixel square is far larger than the
    // button, so it also has to be scaled down and rounded.
    fetcher.requests[0].reply(pngOf(Qt::red, 200), {});
    // The reply only hands over the bytes; the queued work has to run, and the events after it,
    // before the button shows the picture.
    work.drain();
    settle();
    const QImage image = drawn(button);
    EXPECT_TRUE(near(colorAt(image, QPointF(14, 14)), Qt::red)) << "the avatar";
    EXPECT_LT(colorAt(image, QPointF(1.5, 1.5)).alpha(), 40) << "the corner is cut away";
    EXPECT_TRUE(near(colorAt(image, QPointF(0.5, 14)), Qt::white, 20)) << "the border";
    // The cache keeps the picture under its address, separate from the rounded face that the
    // button draws.
    EXPECT_TRUE(cache->isInMemory(fetcher.requests[0].url)) << "the original is kept";
}

TEST_F(ProfileButtonTest, AFailedDownloadLeavesTheDefault) {
    signIn("robot_Blue_03");
    toolkit::Button* button = barButton();
    ASSERT_EQ(fetcher.requests.size(), 1u);
    // No bytes and an error text stand for a failed download. The same drain and settle follow, so
    // the default is seen after the failure was handled, not before.
    fetcher.requests[0].reply({}, QStringLiteral("certificate refused"));
    work.drain();
    settle();
    EXPECT_TRUE(near(colorAt(drawn(button), QPointF(14, 4)), QColor(0xD6, 0xE4, 0xF0)));
}

} // namespace
} // namespace shell::testing

namespace shell::testing {
namespace {

// The line names the sample, its three profiles and its variant, and has to match as a whole.
TEST(ProfileBarSample, TheHarnessListsTheProfileBarAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ProfileBar phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}

} // namespace
} // namespace shell::testing
