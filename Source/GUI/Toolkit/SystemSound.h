#pragma once
// The system's short sounds by number, as the screens name them (1108: the camera
// shutter), played from Data/GUI/Sounds/<name>.wav. The shutter is ours: a tenth of a
// second of two decaying noise bursts. A number without a name or a file plays nothing;
// a backend without an audio output plays nothing either. The sound-effect backend lives
// with the multimedia code and is installed at start-up (setFactory); SilentSystemSound is
// the one without audio, which create() gives when nothing was installed. Main thread.

#include <QString>
#include <functional>
#include <memory>

namespace toolkit {

class SystemSound {
public:
    static constexpr int kShutter = 1108;

    using Factory = std::function<std::unique_ptr<SystemSound>()>;
    // Installs the backend create() uses; an empty factory returns to SilentSystemSound.
    static void setFactory(Factory factory);
    static std::unique_ptr<SystemSound> create();

    virtual ~SystemSound() = default;

    // "shutter" for 1108; "" for a number without a sound.
    static QString nameOf(int sound);
    // The sound's file in the Data folder, or "" when there is none.
    static QString fileOf(int sound);

    // True when the sound started.
    bool play(int sound);

protected:
    // Plays the file; false without an audio output.
    virtual bool playFile(const QString& path) = 0;
};

class SilentSystemSound : public SystemSound {
protected:
    bool playFile(const QString&) override { return false; }
};

} // namespace toolkit
