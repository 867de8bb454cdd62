// The desktop's help video player: the address of a video (the setting's https pattern,
// or our local page in the texts' language), the browser opened on play, the reports a
// help screen waits for, and the local pages themselves.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <optional>

#include "GUI/Onboarding/DesktopVideoPlayer.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"

using onboarding::DesktopVideoPlayer;
using State = toolkit::VideoPlayer::State;

namespace {

// Sets the video address setting for one test, and puts back what was there.
class ScopedPattern {
public:
    // The members are initialised before the body runs, so the old value is read before the
    // setting is overwritten. A nullopt unsets the variable, while an engaged but empty QByteArray
    // goes through qputenv, so a test can ask for either case.
    explicit ScopedPattern(const std::optional<QByteArray>& value)
        : wasSet_(qEnvironmentVariableIsSet(DesktopVideoPlayer::kUrlVariable)),
          previous_(qgetenv(DesktopVideoPlayer::kUrlVariable)) {
        if (value)
            qputenv(DesktopVideoPlayer::kUrlVariable, *value);
        else
            qunsetenv(DesktopVideoPlayer::kUrlVariable);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
    // test's setting does not reach the next.
    ~ScopedPattern() {
        if (wasSet_)
            qputenv(DesktopVideoPlayer::kUrlVariable, previous_);
        else
            qunsetenv(DesktopVideoPlayer::kUrlVariable);
    }

private:
    // qgetenv gives an empty array both for an unset variable and for an empty one. This flag
    // tells the two apart, so the destructor knows whether to put a value back or to unset.
    bool wasSet_;
    QByteArray previous_;
};

// The fixture takes the place of the browser: player() hands the video player a callback that only
// writes to `opened`. GoogleTest builds a new fixture object for each test, so the list starts
// empty every time.
class DesktopVideoPlayerTest : public toolkit::testing::UiTestApp {
protected:
    // A player whose browser records what it is asked to open and answers `opens`.
    std::unique_ptr<DesktopVideoPlayer> player(bool opens = true) {
        // The callback captures `this`, so a player must not outlive the fixture; the tests keep
        // it in a local unique_ptr. `opens` is captured by value because the parameter is gone by
        // the time play() calls back.
        return std::make_unique<DesktopVideoPlayer>([this, opens](const QUrl& address) {
            opened.append(address);
            return opens;
        });
    }
    // Builds the expected address on its own, without asking the player: the language picks the
    // file and the id becomes the fragment, so "en" and "HELPVIDEO05" give
    // videos_en.html#HELPVIDEO05.
    static QUrl localPage(const char* language, const char* id) {
        QUrl page = QUrl::fromLocalFile(
            toolkit::Resources::path(QStringLiteral("GUI/Help/videos_%1.html").arg(QLatin1String(language))));
        // The fragment is set separately because fromLocalFile() would take a '#' in its argument
        // as part of the file name.
        page.setFragment(QString::fromLatin1(id));
        return page;
    }

    // Addresses in the order they were asked for. An address is recorded even when the callback
    // then answers false.
    QList<QUrl> opened;
};

// Each row compares the whole address, so a refused pattern must give exactly the local page with
// the id still in its fragment, not merely something other than the pattern.
TEST_F(DesktopVideoPlayerTest, TheAddressComesFromAnHttpsPatternOrElseFromOurLocalPage) {
    struct Case {
        const char* name;
        std::optional<QByteArray> pattern;
        const char* id;
        QUrl expected;
    };
    // The encoding row shows that an id stays one path segment: in "A B/../#x" the space becomes
    // %20, both slashes %2F and the hash %23, while the dots stay. Unescaped, the slashes would
    // change the path and the hash would start a fragment.
    const Case cases[] = {
        {"pattern", QByteArray("https://videos.example.org/watch/{id}"), "HELPVIDEO05",
         QUrl(QStringLiteral("https://videos.example.org/watch/HELPVIDEO05"))},
        {"pattern, id in the query", QByteArray("https://videos.example.org/watch?v={id}&list=help"),
         "HELPVIDEO12", QUrl(QStringLiteral("https://videos.example.org/watch?v=HELPVIDEO12&list=help"))},
        {"id percent-encoded", QByteArray("https://videos.example.org/{id}"), "A B/../#x",
         QUrl(QStringLiteral("https://videos.example.org/A%20B%2F..%2F%23x"))},
        {"no setting", std::nullopt, "HELPVIDEO05", localPage("en", "HELPVIDEO05")},
        {"empty setting", QByteArray(""), "HELPVIDEO05", localPage("en", "HELPVIDEO05")},
        {"http refused", QByteArray("http://videos.example.org/{id}"), "HELPVIDEO05",
         localPage("en", "HELPVIDEO05")},
        {"file refused", QByteArray("file:///tmp/{id}"), "HELPVIDEO05", localPage("en", "HELPVIDEO05")},
        {"no {id} refused", QByteArray("https://videos.example.org/watch"), "HELPVIDEO05",
         localPage("en", "HELPVIDEO05")},
        {"two {id} refused", QByteArray("https://videos.example.org/{id}/{id}"), "HELPVIDEO05",
         localPage("en", "HELPVIDEO05")},
        {"no host refused", QByteArray("https:///{id}"), "HELPVIDEO05", localPage("en", "HELPVIDEO05")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row and destroyed at the end of the iteration, so the setting of one
        // row is gone before the next is applied.
        const ScopedPattern pattern(c.pattern);
        EXPECT_EQ(DesktopVideoPlayer::addressFor(QString::fromLatin1(c.id)), c.expected);
    }
}

TEST_F(DesktopVideoPlayerTest, TheLocalPageFollowsTheLanguageOfTheTexts) {
    // Unset here because a valid pattern in the environment of the test run would win over the
    // local page.
    const ScopedPattern pattern(std::nullopt);
    struct Case {
        const char* languageId;
        const char* page;
    };
    // The last row is the fallback: German expects the English page.
    for (const Case& c : {Case{"fr", "fr"}, Case{"en", "en"}, Case{"de", "en"}}) {
        SCOPED_TRACE(c.languageId);
        // Only the language key gets an answer; any other key gets a null string, so the row's
        // language id is the only text this translator supplies.
        toolkit::Texts::setTranslator([&c](const QString& key) {
            return key == QLatin1String(DesktopVideoPlayer::kLanguageKey) ? QString::fromLatin1(c.languageId)
                                                                          : QString();
        });
        const QUrl address = DesktopVideoPlayer::addressFor(QStringLiteral("HELPVIDEO03"));
        EXPECT_EQ(address, localPage(c.page, "HELPVIDEO03"));
        EXPECT_TRUE(address.isLocalFile());
        // toLocalFile() leaves the fragment out, so this looks for the file itself. The comparison
        // above would also hold for a page that does not exist.
        EXPECT_TRUE(QFile::exists(address.toLocalFile()));
    }
}

TEST_F(DesktopVideoPlayerTest, PlayingOpensTheAddressInTheBrowserAndEndsAtOnce) {
    const ScopedPattern pattern(QByteArray("https://videos.example.org/watch/{id}"));
    auto video = player();
    // The spies are connected before load() because the test runs no event loop: both signals are
    // expected during the calls themselves.
    QSignalSpy ready(video.get(), &toolkit::VideoPlayer::ready);
    QSignalSpy states(video.get(), &toolkit::VideoPlayer::stateChanged);
    video->play(); // before a load: nothing
    EXPECT_TRUE(opened.isEmpty());

    video->load(QStringLiteral("HELPVIDEO05"));
    EXPECT_EQ(ready.count(), 1);
    EXPECT_TRUE(video->isReady());
    // Loading only makes the player ready; the browser is not asked before play().
    EXPECT_TRUE(opened.isEmpty());

    video->play();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://videos.example.org/watch/HELPVIDEO05"))});
    // An ASSERT, because first() below needs an entry. The count of one also means that the state
    // goes straight to Ended, with no playing state reported in between.
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.first().first().value<State>(), State::Ended);
}

TEST_F(DesktopVideoPlayerTest, NothingToOpenOrABrowserThatFailsReportsUnknown) {
    {
        SCOPED_TRACE("empty id");
        auto video = player();
        QSignalSpy ready(video.get(), &toolkit::VideoPlayer::ready);
        video->load(QString());
        video->play();
        // An empty id never becomes ready, and the play() after it opens nothing but still leaves
        // the state at Unknown.
        EXPECT_EQ(ready.count(), 0);
        EXPECT_EQ(video->state(), State::Unknown);
        EXPECT_TRUE(opened.isEmpty());
    }
    {
        SCOPED_TRACE("the browser fails");
        const ScopedPattern pattern(std::nullopt);
        auto video = player(false);
        video->load(QStringLiteral("HELPVIDEO01"));
        ASSERT_TRUE(video->isReady());
        video->play();
        // The block above shares this fixture but left the list empty, so the single entry is this
        // block's: the browser was asked once, and its refusal gave the state below.
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(video->state(), State::Unknown);
    }
}

TEST_F(DesktopVideoPlayerTest, InstalledItIsThePlayerTheScreensGet) {
    DesktopVideoPlayer::install();
    const std::unique_ptr<toolkit::VideoPlayer> made = toolkit::VideoPlayer::create();
    // The factory is cleared after the player is made but before the check, so a failure here
    // cannot leave the desktop player installed for later tests.
    toolkit::VideoPlayer::setFactory({});
    EXPECT_NE(qobject_cast<DesktopVideoPlayer*>(made.get()), nullptr);
}

// Every video id of the help tables has its section in both local pages, and the pages
// run nothing.
TEST_F(DesktopVideoPlayerTest, BothLocalPagesHaveASectionForEachVideoAndNoScript) {
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        QFile file(
            toolkit::Resources::path(QStringLiteral("GUI/Help/videos_%1.html").arg(QLatin1String(language))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        for (int n = 1; n <= 17; ++n) {
            // The number is padded to two digits: 5 gives HELPVIDEO05 and 17 gives HELPVIDEO17.
            const QString id = QStringLiteral("HELPVIDEO%1").arg(n, 2, 10, QLatin1Char('0'));
            // Exactly one, since the address jumps to this id as its fragment: none would leave
            // the link without a target and two would make it ambiguous.
            EXPECT_EQ(page.count(QStringLiteral("<section id=\"%1\">").arg(id)), 1) << id.toStdString();
        }
        EXPECT_FALSE(page.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_FALSE(page.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive));
        // Matches inline event attributes: white space, "on", lower-case letters, then an equals
        // sign with or without space before it, as in " onclick =".
        EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\son[a-z]+\\s*="))));
    }
}

} // namespace
