/*
 * Plays sound files through effects cached by absolute path, so a repeat finds its file already
 * loaded.
 */
#include "GUI/Toolkit/Media/QtSystemSound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "Platform/Logger.h"

namespace toolkit {

void QtSystemSound::install() {
    SystemSound::setFactory([] { return std::make_unique<QtSystemSound>(); });
}

QtSystemSound::QtSystemSound() = default;

// Defined here because destroying the map needs the complete QSoundEffect, which the header only
// declares.
QtSystemSound::~QtSystemSound() = default;

bool QtSystemSound::playFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        VMR_LOG_WARNING("SystemSound: no sound file at the path given");
        return false;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return false;

    // A new path inserts an empty pointer, which the next test reads as not made yet.
    std::unique_ptr<QSoundEffect>& effect = effects_[file.absoluteFilePath()];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>(output);
        effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    } else if (effect->status() == QSoundEffect::Error) {
        return false;
    }
    effect->play();
    return true;
}

} // namespace toolkit
