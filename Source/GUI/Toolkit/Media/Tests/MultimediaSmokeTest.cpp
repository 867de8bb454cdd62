// The video player on the real media library, with a one-second video written by the
// test (uncompressed YUV frames), and the table from the library's states to the
// player's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "GUI/Toolkit/Media/QtVideoPlayer.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace {

using State = toolkit::VideoPlayer::State;
using toolkit::QtVideoPlayer;

// Runs the event loop until the condition holds or the time is up. The condition is tested before
// the first pass, so one already true returns at once, and again at the end, so the result tells
// success from a timeout.
template <typename Done> bool processUntil(Done done, int milliseconds = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A YUV4MPEG2 video of `frames` grey 16 × 16 frames at 10 frames a second.
bool writeVideo(const QString& path, int frames) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The header gives width, height and rate, with 4:2:0 chroma: the colour planes have half the
    // width and half the height. At 10 frames a second, 10 frames last one second.
    file.write("YUV4MPEG2 W16 H16 F10:1 Ip A1:1 C420jpeg\n");
    for (int i = 0; i < frames; ++i) {
        file.write("FRAME\n");
        // The brightness plane, one byte a pixel, 256 in all. Each frame is 15 brighter than the
        // last: frame 0 has 40, frame 9 has 175. Up to 15 frames fit in a byte (the last has 250);
        // a sixteenth would need 265.
        file.write(QByteArray(16 * 16, static_cast<char>(40 + i * 15)));
        // The two colour planes, 64 bytes each. 128 is the neutral value, which leaves the picture
        // grey.
        file.write(QByteArray(2 * 8 * 8, static_cast<char>(128)));
    }
    return file.error() == QFile::NoError;
}

// What a screen hears from its player.
struct Reports {
    // Make it before load(), since a report sent earlier is not recorded. The connections hold
    // this object's address, so it must stay in place, neither copied nor moved, while the player
    // can still report.
    explicit Reports(toolkit::VideoPlayer& player) {
        QObject::connect(&player, &toolkit::VideoPlayer::ready, &player, [this] { log.push_back("ready"); });
        QObject::connect(&player, &toolkit::VideoPlayer::stateChanged, &player,
                         [this](State state) { states.push_back(state); });
    }
    std::vector<const char*> log;
    std::vector<State> states;
};

class MultimediaSmoke : public toolkit::testing::UiTestApp {};

// Follows one file through the whole path: load, ready, play from within the ready report, end.
// What counts is which states were reported and the last one, not the full sequence, because
// buffering may or may not show up in between.
TEST_F(MultimediaSmoke, AVideoBecomesReadyPlaysAndEnds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("clip.y4m");
    ASSERT_TRUE(writeVideo(path, 10));

    QtVideoPlayer player;
    player.view()->resize(160, 160);
    player.view()->show();
    Reports reports(player);
    // As the help page does: play once the player is ready.
    QObject::connect(&player, &toolkit::VideoPlayer::ready, &player, [&player] { player.play(); });
    player.load(path);
    // Unknown ends the wait as well, so a file that fails to play is caught below at once rather
    // than after the 15 second limit.
    ASSERT_TRUE(
        processUntil([&] { return player.state() == State::Ended || player.state() == State::Unknown; }));

    // Ready is reported once for a load, though the status may pass through loaded and buffered
    // several times.
    ASSERT_EQ(reports.log.size(), 1u);
    ASSERT_FALSE(reports.states.empty());
    EXPECT_EQ(reports.states.back(), State::Ended);
    // Searched for anywhere in the list, as its place depends on how the library buffers.
    EXPECT_NE(std::find(reports.states.begin(), reports.states.end(), State::Playing), reports.states.end());
    // Nothing before the ready report: a screen removes its player on cued or not started.
    for (State state : reports.states) {
        EXPECT_NE(state, State::Cued);
        EXPECT_NE(state, State::NotStarted);
    }
}

// The two paths fail at different points: the text file exists and is refused by the library
// through the event loop, while the missing one is refused inside load() itself. A screen must see
// the same in both cases.
TEST_F(MultimediaSmoke, AFileThatIsNoVideoIsReportedUnknownAndNeverReady) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile text(folder.filePath("notes.y4m"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not frames");
    text.close();

    for (const QString& path : {text.fileName(), folder.filePath("missing.y4m")}) {
        SCOPED_TRACE(path.toStdString());
        QtVideoPlayer player;
        Reports reports(player);
        player.load(path);
        EXPECT_TRUE(processUntil([&] { return player.state() == State::Unknown; }));
        // Play after a failure has to be ignored; the pass of the event loop after it gives any
        // unwanted report time to arrive.
        player.play();
        QCoreApplication::processEvents();
        EXPECT_TRUE(reports.log.empty());
        // Exactly one entry: a player that sets Unknown again, from load() and then from update(),
        // must not report it twice.
        EXPECT_EQ(reports.states, std::vector<State>{State::Unknown});
    }
}

TEST(MultimediaStateTable, TheLibrarysStatesReadAsThePlayers) {
    struct Case {
        QMediaPlayer::PlaybackState playback;
        QMediaPlayer::MediaStatus status;
        State expected;
    };
    // The rows that show the order of the rules are those where the two values disagree: playing
    // at the end of the media is Ended, playing with invalid media is Unknown, and paused while
    // buffering stays Paused.
    const Case cases[] = {
        {QMediaPlayer::StoppedState, QMediaPlayer::NoMedia, State::NotStarted},
        {QMediaPlayer::StoppedState, QMediaPlayer::LoadingMedia, State::NotStarted},
        {QMediaPlayer::StoppedState, QMediaPlayer::LoadedMedia, State::Cued},
        {QMediaPlayer::PlayingState, QMediaPlayer::LoadingMedia, State::Buffering},
        {QMediaPlayer::PlayingState, QMediaPlayer::BufferingMedia, State::Buffering},
        {QMediaPlayer::PlayingState, QMediaPlayer::StalledMedia, State::Buffering},
        {QMediaPlayer::PlayingState, QMediaPlayer::BufferedMedia, State::Playing},
        {QMediaPlayer::PausedState, QMediaPlayer::BufferingMedia, State::Paused},
        {QMediaPlayer::PausedState, QMediaPlayer::BufferedMedia, State::Paused},
        {QMediaPlayer::StoppedState, QMediaPlayer::EndOfMedia, State::Ended},
        {QMediaPlayer::PlayingState, QMediaPlayer::EndOfMedia, State::Ended},
        {QMediaPlayer::PlayingState, QMediaPlayer::InvalidMedia, State::Unknown},
        {QMediaPlayer::StoppedState, QMediaPlayer::InvalidMedia, State::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "playback " << c.playback << ", status " << c.status);
        EXPECT_EQ(QtVideoPlayer::stateFor(c.playback, c.status), c.expected);
    }
}

} // namespace
