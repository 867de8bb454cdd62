/*
 * Turns the media library's separate signals into one player state: each playback, status or error
 * signal restarts a zero-length timer, whose timeout has update() read the settled values. The
 * first loaded or buffered status after a load() is reported as ready; until then play, pause and
 * stop are dropped, not queued, and stateFor() is not consulted. An error sets failed_, which
 * holds the state at Unknown until the next load().
 */
#include "GUI/Toolkit/Media/QtVideoPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QUrl>
#include <QVideoWidget>

#include "Platform/Logger.h"

namespace toolkit {

void QtVideoPlayer::prepareProcess() {
    // A variable that is set but empty counts as a choice too and is left alone.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void QtVideoPlayer::install() {
    VideoPlayer::setFactory([] { return std::make_unique<QtVideoPlayer>(); });
}

VideoPlayer::State QtVideoPlayer::stateFor(QMediaPlayer::PlaybackState playback,
                                           QMediaPlayer::MediaStatus status) {
    // The status is judged first because some values decide alone: at the end of the media the
    // answer is Ended even if the playback state still says playing.
    switch (status) {
    case QMediaPlayer::InvalidMedia:
        return State::Unknown;
    case QMediaPlayer::EndOfMedia:
        return State::Ended;
    case QMediaPlayer::NoMedia:
        return State::NotStarted;
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        // Only a playing video reads as buffering; a paused one that is filling its buffer goes on
        // to the second switch and reads as Paused.
        if (playback == QMediaPlayer::PlayingState) return State::Buffering;
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        break;
    }
    switch (playback) {
    case QMediaPlayer::PlayingState:
        return State::Playing;
    case QMediaPlayer::PausedState:
        return State::Paused;
    case QMediaPlayer::StoppedState:
        // Stopped while still loading has nothing to show yet; stopped with the media loaded is
        // Cued.
        return status == QMediaPlayer::LoadingMedia ? State::NotStarted : State::Cued;
    }
    return State::Unknown;
}

QtVideoPlayer::QtVideoPlayer() {
    audio_ = new QAudioOutput(this);
    player_.setAudioOutput(audio_);
    // The library reports a change of playback and of media status one after the other
    // (at the end: stopped, then end of media); the player reads them once both are in.
    settle_.setSingleShot(true);
    // A zero interval fires on the next pass of the event loop, and each signal before that
    // restarts it, so a burst of signals ends in one update().
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, &QtVideoPlayer::update);
    connect(&player_, &QMediaPlayer::playbackStateChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&player_, &QMediaPlayer::mediaStatusChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& why) {
        VMR_LOG_WARNING("VideoPlayer: %s", why.toStdString().c_str());
        failed_ = true;
        settle_.start();
    });
}

QtVideoPlayer::~QtVideoPlayer() {
    // The player is a member and outlives this body, so it must let go of the view before the view
    // is deleted.
    player_.setVideoOutput(nullptr);
    // Null when a parent widget already deleted the view; the delete then does nothing.
    delete view_.data();
}

QWidget* QtVideoPlayer::view() {
    // The pointer clears itself when a parent deletes the view, so the next call makes a new one
    // and attaches it again.
    if (!view_) {
        view_ = new QVideoWidget;
        view_->setObjectName(QStringLiteral("videoPlayerView"));
        player_.setVideoOutput(view_.data());
    }
    return view_;
}

void QtVideoPlayer::load(const QString& path) {
    player_.stop();
    // Stopping the old file may have started the timer; without this its late update() would be
    // read as news of the new file.
    settle_.stop();
    resetForLoad();
    failed_ = false;
    const QFileInfo file(path);
    if (!file.isFile()) {
        VMR_LOG_WARNING("VideoPlayer: no video file at the path given");
        player_.setSource(QUrl());
        // Set before the event loop runs again, so an update() caused by clearing the source still
        // ends in Unknown.
        failed_ = true;
        setState(State::Unknown);
        return;
    }
    player_.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void QtVideoPlayer::play() {
    if (isReady() && !failed_) player_.play();
}

void QtVideoPlayer::pause() {
    if (isReady() && !failed_) player_.pause();
}

void QtVideoPlayer::stop() {
    if (isReady() && !failed_) player_.stop();
}

void QtVideoPlayer::update() {
    if (failed_) {
        setState(State::Unknown);
        return;
    }
    const QMediaPlayer::MediaStatus status = player_.mediaStatus();
    if (!isReady()) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            reportReady();
        else if (status == QMediaPlayer::InvalidMedia)
            setState(State::Unknown);
        return;
    }
    setState(stateFor(player_.playbackState(), status));
}

} // namespace toolkit
