/*
 * Keeps the bookkeeping of player state that backends share and chooses which backend create()
 * builds. A backend calls resetForLoad() for each new file, then either reportReady() or
 * setState(); the signals go out from those two, after the fields are updated, so a slot reads the
 * new values.
 */
#include "GUI/Toolkit/VideoPlayer.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Without a media backend: a black view, and every file reported as unplayable.
class UnavailableVideoPlayer : public VideoPlayer {
public:
    // The caller may have reparented the view, and that parent may have deleted it; the QPointer
    // is then null and the delete does nothing.
    ~UnavailableVideoPlayer() override { delete view_.data(); }

    QWidget* view() override {
        if (!view_) {
            view_ = new QWidget;
            view_->setObjectName(QStringLiteral("videoPlayerView"));
            view_->setAutoFillBackground(true);
            QPalette palette = view_->palette();
            palette.setColor(QPalette::Window, Qt::black);
            view_->setPalette(palette);
        }
        return view_;
    }
    void load(const QString&) override {
        VMR_LOG_WARNING("VideoPlayer: no media backend; the video is not played");
        // Back to NotStarted first, since setState() is silent on an equal state: a second load
        // would otherwise report nothing.
        resetForLoad();
        setState(State::Unknown);
    }
    void play() override {}
    void pause() override {}
    void stop() override {}

private:
    QPointer<QWidget> view_;
};

VideoPlayer::Factory& installedFactory() {
    static VideoPlayer::Factory factory;
    return factory;
}

} // namespace

void VideoPlayer::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<VideoPlayer> VideoPlayer::create() {
    // An empty std::function tests false, which leads to the fallback player.
    if (const Factory& factory = installedFactory()) return factory();
    return std::make_unique<UnavailableVideoPlayer>();
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::resetForLoad() {
    ready_ = false;
    state_ = State::NotStarted;
}

void VideoPlayer::reportReady() {
    if (ready_) return;
    ready_ = true;
    // Assigned directly, as setState() would also emit stateChanged.
    state_ = State::Cued;
    emit ready();
}

void VideoPlayer::setState(State state) {
    if (state == state_) return;
    state_ = state;
    emit stateChanged(state);
}

} // namespace toolkit
