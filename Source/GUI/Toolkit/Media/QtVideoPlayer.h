#pragma once
// The video player on the media library: a QMediaPlayer showing local files in a
// QVideoWidget, its states read as VideoPlayer's (stateFor). Audio goes to the default
// output. Call prepareProcess() before the application object is made. Main thread.

#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>

#include "GUI/Toolkit/VideoPlayer.h"

class QAudioOutput;
class QVideoWidget;

namespace toolkit {

class QtVideoPlayer : public VideoPlayer {
    Q_OBJECT

public:
    // Chooses the media library's FFmpeg backend, which plays without further plugins,
    // unless the environment already chose one (QT_MEDIA_BACKEND).
    static void prepareProcess();
    // Puts QtVideoPlayer behind VideoPlayer::create.
    static void install();

    // The player's state for what the media library reports.
    static State stateFor(QMediaPlayer::PlaybackState playback, QMediaPlayer::MediaStatus status);

    QtVideoPlayer();
    ~QtVideoPlayer() override;

    QWidget* view() override;
    void load(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;

private:
    void update();

    QMediaPlayer player_;
    QAudioOutput* audio_ = nullptr;
    QPointer<QVideoWidget> view_;
    QTimer settle_;
    // An error of the current file: Unknown until the next load.
    bool failed_ = false;
};

} // namespace toolkit
