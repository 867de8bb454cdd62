#pragma once
// The video player of tests and samples: no media library. It records the files it was
// given and lets the test play the media library's part: the file becomes ready, or the
// player reports a state of its own (buffering, ended, unknown). play(), pause() and
// stop() move it as the real player does once ready. Its view is a dark label with the
// file's name.
//
// An Installation puts it behind VideoPlayer::create while it lives and keeps the players
// it made. Main thread.

#include <QPointer>
#include <QStringList>
#include <vector>

#include "GUI/Toolkit/FakeInstallation.h"
#include "GUI/Toolkit/VideoPlayer.h"

class QLabel;

namespace toolkit {

class FakeVideoPlayer : public VideoPlayer {
    Q_OBJECT

public:
    FakeVideoPlayer();
    ~FakeVideoPlayer() override;

    QWidget* view() override;
    void load(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;

    // Every file given to load(), in order.
    const QStringList& loaded() const { return loaded_; }

    // ---- The media library's part ----
    // The loaded file can play (nothing before a load, once per load).
    void becomeReady();
    void report(State state);

    using Installation = FakeInstallation<FakeVideoPlayer, VideoPlayer>;

private:
    QPointer<QLabel> label_;
    QStringList loaded_;
};

} // namespace toolkit
