/*
 * Keeps a list of the paths it was given and changes state on command. play(), pause() and stop()
 * do nothing while isReady() is false, so a caller runs load() and then becomeReady() first.
 */
#include "GUI/Toolkit/FakeVideoPlayer.h"

#include <QFileInfo>
#include <QLabel>

namespace toolkit {

FakeVideoPlayer::FakeVideoPlayer() = default;

FakeVideoPlayer::~FakeVideoPlayer() {
    // A parent widget may have deleted the label already; the QPointer is null then and the delete
    // does nothing.
    delete label_.data();
}

QWidget* FakeVideoPlayer::view() {
    if (!label_) {
        label_ = new QLabel;
        label_->setObjectName(QStringLiteral("fakeVideoPlayerView"));
        label_->setAlignment(Qt::AlignCenter);
        label_->setStyleSheet(QStringLiteral("background: #202020; color: #f0f0f0;"));
        // The label is made on first use, so it catches up with a file loaded earlier.
        if (!loaded_.isEmpty()) label_->setText(QFileInfo(loaded_.last()).fileName());
    }
    return label_;
}

void FakeVideoPlayer::load(const QString& path) {
    loaded_.append(path);
    resetForLoad();
    if (label_) label_->setText(QFileInfo(path).fileName());
}

void FakeVideoPlayer::play() {
    if (isReady()) setState(State::Playing);
}

void FakeVideoPlayer::pause() {
    if (isReady()) setState(State::Paused);
}

void FakeVideoPlayer::stop() {
    if (isReady()) setState(State::Cued);
}

void FakeVideoPlayer::becomeReady() {
    if (!loaded_.isEmpty()) reportReady();
}

void FakeVideoPlayer::report(State state) {
    setState(state);
}

} // namespace toolkit
