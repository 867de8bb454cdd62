// The scene: files handed over at start and while running, the companion's links to the
// shared folder, the tracking question answered once, and the activity forwarded to the
// core (and nothing while there is none).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SceneDelegate.h"
#include "GUI/AppShell/SocialHandoff.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Testing/FakeTrackingAuthorization.h"
#include "LaunchFixture.h"
#include "Platform/LogCapture.h"

namespace {

using shell::AppGlobals;
using shell::SceneDelegate;
using Calls = std::vector<std::string>;

// Writes calls down as text in the order they arrive, so one comparison checks both which links
// were handed over and in what order.
class RecordingSocialHandoff : public shell::SocialHandoff {
public:
    void applicationDidFinishLaunching() override { calls.push_back("launch"); }
    void openUrl(const QUrl& url) override { calls.push_back("open " + url.toString().toStdString()); }
    Calls calls;
};

// Builds a scene delegate over a lifecycle, a tracking question and a social handoff that the test
// drives itself. Results show in three places: the parked file in the globals, the announcements
// collected here, and the recorded handoff calls.
class Scene : public shell::testing::LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        ASSERT_TRUE(shared_.isValid());
        // The shared folder is a temporary one named through the environment. The variable counts
        // when a link is handled, not just at construction: a later test changes it under a living
        // scene and sees the effect.
        qputenv(SceneDelegate::kSharedFolderVariable, shared_.path().toUtf8());
        scene_ = std::make_unique<SceneDelegate>(lifecycle_, tracking_, social_);
        toolkit::NotificationCenter::defaultCenter().observe(
            QStringLiteral("didProjectImported"), &observer_,
            [this](const QVariantMap& info) { imported_.push_back(info.value("url").toUrl()); });
        toolkit::NotificationCenter::defaultCenter().observe(QStringLiteral("didIDFAResponded"), &observer_,
                                                             [this](const QVariantMap&) { ++answered_; });
    }
    void TearDown() override {
        // The scene goes first, while the lifecycle, tracking and handoff objects it was built
        // from still exist.
        scene_.reset();
        qunsetenv(SceneDelegate::kSharedFolderVariable);
        LaunchTest::TearDown();
    }
    QUrl sharedFile(const QString& name) {
        return QUrl::fromLocalFile(shared_.path() + QLatin1Char('/') + name);
    }
    // Leaves an empty file, as its existence is what the tests need. A failed assertion in here
    // ends this helper but not the calling test.
    void writeShared(const QString& name) {
        QFile file(shared_.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir shared_;
    toolkit::AppLifecycle lifecycle_;
    toolkit::testing::FakeTrackingAuthorization tracking_;
    RecordingSocialHandoff social_;
    std::unique_ptr<SceneDelegate> scene_;
    QObject observer_;
    std::vector<QUrl> imported_;
    int answered_ = 0;
};

TEST_F(Scene, CommandLineArgumentsBecomeUrls) {
    // An absolute path becomes a local file address, while an argument that already has a scheme
    // is taken as the address it is.
    EXPECT_EQ(SceneDelegate::urlOfArgument("/p/x.vmra"), QUrl::fromLocalFile("/p/x.vmra"));
    EXPECT_EQ(SceneDelegate::urlOfArgument("file:///p/x.vmra"), QUrl("file:///p/x.vmra"));
    EXPECT_EQ(SceneDelegate::urlOfArgument("velmora:open?FileName=a.vmra"),
              QUrl("velmora:open?FileName=a.vmra"));
}

TEST_F(Scene, AtStartAProjectPackageIsParkedAndNothingIsAnnounced) {
    struct Case {
        const char* url;
        bool parked;
    };
    // A package is a local file whose name ends in .vmra, with case mattering: X.VMRA is not one.
    // A file address naming another host is turned away as well, whatever its ending.
    const Case cases[] = {
        {"file:///p/x.vmra", true},           {"file:///p/X.VMRA", false},
        {"file:///p/x.vmra.zip", false},      {"https://example.org/x.vmra", false},
        {"file://otherhost/p/x.vmra", false}, {"mailto:someone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The globals outlive a connectScene call, so without this reset a file parked by one case
        // would make the next look parked too.
        AppGlobals::shared().reset();
        scene_->connectScene({QUrl(c.url)});
        EXPECT_EQ(AppGlobals::shared().hasPendingOpenedFile, c.parked);
        EXPECT_EQ(AppGlobals::shared().pendingOpenedFileURL, c.parked ? QUrl(c.url) : QUrl());
    }
    EXPECT_TRUE(imported_.empty());
    EXPECT_TRUE(social_.calls.empty());
    // A later file replaces the parked one; only the first of a start counts.
    scene_->connectScene({QUrl("file:///p/b.vmra"), QUrl("file:///p/c.vmra")});
    EXPECT_EQ(AppGlobals::shared().pendingOpenedFileURL, QUrl("file:///p/b.vmra"));
}

TEST_F(Scene, WhileRunningAPackageIsAnnouncedOnceAndOtherLinksGoToTheSocialHandoff) {
    scene_->beginHandOvers();
    // Two packages in one delivery give one announcement, for the first. Nothing is parked,
    // because a running application hears of the file at once.
    scene_->openUrlContexts({QUrl("file:///p/x.vmra"), QUrl("file:///p/y.vmra")});
    EXPECT_EQ(imported_, std::vector<QUrl>{QUrl("file:///p/x.vmra")});
    EXPECT_FALSE(AppGlobals::shared().hasPendingOpenedFile);
    // The upper-case ending makes this no package, so it takes the same way as a web link and
    // reaches the handoff.
    scene_->openUrlContexts({QUrl("file:///p/X.VMRA")});
    scene_->openUrlContexts({QUrl("https://example.org/login")});
    EXPECT_EQ(imported_.size(), 1u);
    EXPECT_EQ(social_.calls, (Calls{"open file:///p/X.VMRA", "open https://example.org/login"}));
}

TEST_F(Scene, HandOversWaitForTheLaunchScreen) {
    // A file opened before beginHandOvers is held back, not lost: the announcement comes as soon
    // as the hand-overs begin.
    lifecycle_.fileOpened(QStringLiteral("/p/a.vmra"));
    EXPECT_TRUE(imported_.empty());
    scene_->beginHandOvers();
    EXPECT_EQ(imported_, std::vector<QUrl>{QUrl::fromLocalFile("/p/a.vmra")});
}

TEST_F(Scene, CompanionLinksNameAPlainFileOfTheSharedFolder) {
    writeShared("plan.vmra");
    struct Case {
        QString link;
        QUrl delivered; // empty: nothing
        const char* line;
    };
    // A file that does not exist is still delivered and merely logged as absent. The first
    // FileName counts and the key is case-sensitive. Names are judged after percent-decoding, so
    // a%2Fb is refused as a/b and a%5Cb for its backslash. A null line means that non-delivery
    // alone is checked.
    const Case cases[] = {
        {"velmora:open?FileName=plan.vmra", sharedFile("plan.vmra"), "File Exist: true"},
        {"velmora:open?FileName=gone.vmra", sharedFile("gone.vmra"), "File Exist: false"},
        {"velmora:open?Other=1&FileName=plan.vmra&FileName=x", sharedFile("plan.vmra"), "File Exist: true"},
        {"velmora:open?filename=plan.vmra", {}, "File Name missing"},
        {"velmora:open?FileName=", {}, "File Name missing"},
        {"velmora:open", {}, "Invalid URL or components missing"},
        {"velmora:open?FileName=../secret", {}, "shared file name refused: ../secret"},
        {"velmora:open?FileName=a%2Fb", {}, "shared file name refused: a/b"},
        {"velmora:open?FileName=a%5Cb", {}, "shared file name refused: a\\b"},
        {"velmora:open?FileName=..", {}, "shared file name refused: .."},
        {"velmora:open?FileName=a%00b", {}, nullptr},
    };
    scene_->beginHandOvers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        imported_.clear();
        platform::ScopedLogCapture capture;
        scene_->openUrlContexts({QUrl(c.link)});
        if (c.delivered.isEmpty()) {
            EXPECT_TRUE(imported_.empty());
        } else {
            EXPECT_EQ(imported_, std::vector<QUrl>{c.delivered});
        }
        bool seen = false;
        // The log may hold other entries too, so the whole capture is searched for one whose text
        // equals the expected line exactly.
        for (const platform::LogEntry& entry : capture.entries)
            seen = seen || (c.line && entry.text == c.line);
        if (c.line) {
            EXPECT_TRUE(seen);
        }
    }
    // Even refused or incomplete companion links stay with the scene; none falls through to the
    // social handoff as an ordinary link would.
    EXPECT_TRUE(social_.calls.empty());
}

TEST_F(Scene, ACompanionLinkAtStartIsParkedAndNeedsTheFolder) {
    scene_->connectScene({QUrl("velmora:open?FileName=plan.vmra")});
    EXPECT_TRUE(AppGlobals::shared().hasPendingOpenedFile);
    EXPECT_EQ(AppGlobals::shared().pendingOpenedFileURL, sharedFile("plan.vmra"));

    AppGlobals::shared().reset();
    // The folder now leads nowhere, and the earlier parked file was cleared by the reset, so a
    // flag set below could come from this second start alone.
    qputenv(SceneDelegate::kSharedFolderVariable, QByteArray("/nonexistent/velmora-shared"));
    platform::ScopedLogCapture capture;
    scene_->connectScene({QUrl("velmora:open?FileName=plan.vmra")});
    EXPECT_FALSE(AppGlobals::shared().hasPendingOpenedFile);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Could not locate sharedContainer"));
}

TEST_F(Scene, TheTrackingQuestionIsAskedAfterEachActivationAndAnsweredOnce) {
    platform::ScopedLogCapture capture;
    lifecycle_.applyState(Qt::ApplicationActive);
    // Activation by itself asks nothing; the request follows once the tracking delay has passed.
    EXPECT_EQ(tracking_.requestCount(), 0);
    advance(SceneDelegate::kTrackingDelay);
    EXPECT_EQ(tracking_.requestCount(), 1);
    lifecycle_.applyState(Qt::ApplicationInactive);
    // Leaving and returning counts as a new activation, and as the first question is still
    // unanswered a second request goes out.
    lifecycle_.applyState(Qt::ApplicationActive);
    advance(SceneDelegate::kTrackingDelay);
    EXPECT_EQ(tracking_.requestCount(), 2);
    tracking_.answer(toolkit::TrackingAuthorization::kRestricted);
    settle();
    // Two requests were made, yet the answer is announced once.
    EXPECT_EQ(answered_, 1);
    EXPECT_TRUE(AppGlobals::shared().didRespondToTrackingFlag);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Status: 1 Restricted"));
    // The identifier logged is never the machine's.
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "IDFA number: 00000000-0000-0000-0000-000000000000"));
    lifecycle_.applyState(Qt::ApplicationInactive);
    lifecycle_.applyState(Qt::ApplicationActive);
    advance(SceneDelegate::kTrackingDelay);
    tracking_.answer(toolkit::TrackingAuthorization::kAuthorized);
    settle();
    // A further activation and a different answer change nothing: the count stays at 1 after the
    // first response has been recorded.
    EXPECT_EQ(answered_, 1);
}

// Without a core, state changes are dropped and not saved up: none of the three made before launch
// reaches it afterwards.
TEST_F(Scene, ActivityReachesTheCoreOnlyOnceItExistsAndQuitResignsThenGoesToTheBackground) {
    lifecycle_.applyState(Qt::ApplicationActive);
    lifecycle_.applyState(Qt::ApplicationInactive);
    lifecycle_.applyState(Qt::ApplicationHidden);
    EXPECT_TRUE(calls().empty());

    launch();
    // Showing the window may have made the application active already.
    lifecycle_.applyState(Qt::ApplicationHidden);
    // Reading the calls also empties the record, so this discards what launching and hiding
    // produced and the next comparison starts from nothing.
    calls();
    lifecycle_.applyState(Qt::ApplicationActive);
    lifecycle_.applyState(Qt::ApplicationInactive);
    lifecycle_.applyState(Qt::ApplicationHidden);
    EXPECT_EQ(calls(), (Calls{"applicationDidBecomeActive", "applicationWillResignActive",
                              "applicationDidEnterBackground"}));
    lifecycle_.applyState(Qt::ApplicationActive);
    calls();
    // Quitting while active must pass through both steps in this order, resigning first and then
    // entering the background, just as if the window had been left.
    lifecycle_.quitting();
    EXPECT_EQ(calls(), (Calls{"applicationWillResignActive", "applicationDidEnterBackground"}));
    AppGlobals::shared().releaseCore();
    EXPECT_EQ(AppGlobals::shared().app(), nullptr);
}

} // namespace
