#pragma once
// The system sounds on the media library: each file played by a QSoundEffect on the
// default audio output, kept loaded for the next time. Nothing plays without an audio
// output or without the file. Main thread.

#include <QString>
#include <map>
#include <memory>

#include "GUI/Toolkit/SystemSound.h"

class QSoundEffect;

namespace toolkit {

class QtSystemSound : public SystemSound {
public:
    // Puts QtSystemSound behind SystemSound::create.
    static void install();

    QtSystemSound();
    ~QtSystemSound() override;

protected:
    // Starts the file (once loaded, when it is not yet); false without an output or a file.
    bool playFile(const QString& path) override;

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace toolkit
