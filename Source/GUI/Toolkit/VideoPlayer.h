#pragma once
// A video inside a screen: a view to lay out, a local video file to load, and the
// reports a screen waits for. After load() the player reports ready() once it can play
// (its state is then Cued, not reported on its own); from then on every change of state
// is reported once (stateChanged). A file that cannot be played reports Unknown instead
// of ready.
//
// The backend is chosen at start-up (setFactory): the application installs the media
// player when the media library is there; without one, create() gives a player that
// reports Unknown for every file. Tests install FakeVideoPlayer. Main thread.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace toolkit {

class VideoPlayer : public QObject {
    Q_OBJECT

public:
    enum class State { NotStarted, Playing, Paused, Buffering, Cued, Ended, Unknown };

    using Factory = std::function<std::unique_ptr<VideoPlayer>()>;
    // Installs the backend create() uses; an empty factory returns to the player that
    // plays nothing.
    static void setFactory(Factory factory);
    static std::unique_ptr<VideoPlayer> create();

    ~VideoPlayer() override;

    // The widget that shows the video. The caller lays it out (and so reparents it), but
    // the player owns it: it goes with the player.
    virtual QWidget* view() = 0;
    // Loads the video file at `path` (a local file; nothing is fetched) and stops what
    // played before.
    virtual void load(const QString& path) = 0;
    // Each does nothing before the ready report.
    virtual void play() = 0;
    virtual void pause() = 0;
    // Back to the start, loaded: Cued.
    virtual void stop() = 0;

    State state() const { return state_; }
    bool isReady() const { return ready_; }

signals:
    void ready();
    void stateChanged(toolkit::VideoPlayer::State state);

protected:
    // For backends. A new file: not ready, NotStarted, nothing reported.
    void resetForLoad();
    // The file can play: Cued without a report of its own, then ready(). Once per load.
    void reportReady();
    // Reports `state` when it differs from the current one.
    void setState(State state);

private:
    State state_ = State::NotStarted;
    bool ready_ = false;
};

} // namespace toolkit
