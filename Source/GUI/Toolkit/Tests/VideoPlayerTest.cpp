// The video player's reports, through the fake a screen test uses: the ready report once
// per file, then each change of state once, nothing before it is ready.
#include <gtest/gtest.h>

#include <QStringList>

#include "GUI/Toolkit/FakeVideoPlayer.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace {

using State = toolkit::VideoPlayer::State;
using toolkit::FakeVideoPlayer;
using toolkit::VideoPlayer;

QString nameOf(State state) {
    switch (state) {
    case State::NotStarted:
        return QStringLiteral("not-started");
    case State::Playing:
        return QStringLiteral("playing");
    case State::Paused:
        return QStringLiteral("paused");
    case State::Buffering:
        return QStringLiteral("buffering");
    case State::Cued:
        return QStringLiteral("cued");
    case State::Ended:
        return QStringLiteral("ended");
    case State::Unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

class VideoPlayerTest : public toolkit::testing::UiTestApp {};

TEST_F(VideoPlayerTest, TheFakeReportsWhatAScreenWaitsFor) {
    // Steps: load, ready (the file can play), play, pause, stop, and the library's own
    // reports: buffering, ended, unknown.
    struct Case {
        const char* steps;
        const char* heard;
        State finalState;
    };
    const Case cases[] = {
        {"load ready play buffering play pause play ended",
         "ready playing buffering playing paused playing ended", State::Ended},
        // Nothing moves before the ready report.
        {"play load play pause stop", "", State::NotStarted},
        {"ready load", "", State::NotStarted},
        // One ready per file; a state is reported once however often it is reached.
        {"load ready ready play play", "ready playing", State::Playing},
        // Stop goes back to the start, loaded: cued.
        {"load ready play stop", "ready playing cued", State::Cued},
        // A new file starts over: not ready, not started, nothing reported until ready.
        {"load ready play load play ready play", "ready playing ready playing", State::Playing},
        {"load unknown", "unknown", State::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        FakeVideoPlayer player;
        QStringList heard;
        QObject::connect(&player, &VideoPlayer::ready, &player,
                         [&heard] { heard.append(QStringLiteral("ready")); });
        QObject::connect(&player, &VideoPlayer::stateChanged, &player,
                         [&heard](State state) { heard.append(nameOf(state)); });
        int files = 0;
        for (const QString& step : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
            if (step == QLatin1String("load"))
                player.load(QStringLiteral("/videos/clip%1.mp4").arg(++files));
            else if (step == QLatin1String("ready"))
                player.becomeReady();
            else if (step == QLatin1String("play"))
                player.play();
            else if (step == QLatin1String("pause"))
                player.pause();
            else if (step == QLatin1String("stop"))
                player.stop();
            else if (step == QLatin1String("buffering"))
                player.report(State::Buffering);
            else if (step == QLatin1String("ended"))
                player.report(State::Ended);
            else if (step == QLatin1String("unknown"))
                player.report(State::Unknown);
            else
                FAIL() << "unknown step " << step.toStdString();
        }
        EXPECT_EQ(heard.join(QLatin1Char(' ')), QString::fromLatin1(c.heard));
        EXPECT_EQ(player.state(), c.finalState);
        EXPECT_EQ(player.loaded().size(), files);
    }
}

TEST_F(VideoPlayerTest, CreateGivesTheInstalledBackendAndOtherwiseAPlayerThatPlaysNothing) {
    {
        FakeVideoPlayer::Installation fakes;
        std::unique_ptr<VideoPlayer> player = VideoPlayer::create();
        ASSERT_EQ(player.get(), fakes.last());
        player->load(QStringLiteral("/videos/tour.mp4"));
        EXPECT_EQ(fakes.last()->loaded(), QStringList{QStringLiteral("/videos/tour.mp4")});
    }
    // Without a backend every file is unplayable: an Unknown report, never ready.
    std::unique_ptr<VideoPlayer> player = VideoPlayer::create();
    ASSERT_EQ(qobject_cast<FakeVideoPlayer*>(player.get()), nullptr);
    QStringList heard;
    QObject::connect(player.get(), &VideoPlayer::ready, player.get(), [&heard] { heard.append("ready"); });
    QObject::connect(player.get(), &VideoPlayer::stateChanged, player.get(),
                     [&heard](State state) { heard.append(nameOf(state)); });
    player->load(QStringLiteral("/videos/tour.mp4"));
    player->play();
    EXPECT_EQ(heard, QStringList{QStringLiteral("unknown")});
    EXPECT_FALSE(player->isReady());
    EXPECT_NE(player->view(), nullptr);
}

} // namespace
