/*
 * Turns a sound number into a name, the name into a file path, and hands that path to the
 * backend's playFile(). create() asks the installed factory for the backend and falls back to the
 * silent one.
 */
#include "GUI/Toolkit/SystemSound.h"

#include "GUI/Toolkit/Resources.h"

namespace toolkit {

namespace {

SystemSound::Factory& installedSoundFactory() {
    // Built on first use, so a factory can be installed even while other static objects are being
    // set up.
    static SystemSound::Factory factory;
    return factory;
}

} // namespace

void SystemSound::setFactory(Factory factory) {
    installedSoundFactory() = std::move(factory);
}

std::unique_ptr<SystemSound> SystemSound::create() {
    if (const Factory& factory = installedSoundFactory()) return factory();
    return std::make_unique<SilentSystemSound>();
}

QString SystemSound::nameOf(int sound) {
    switch (sound) {
    case kShutter:
        return QStringLiteral("shutter");
    default:
        return {};
    }
}

QString SystemSound::fileOf(int sound) {
    const QString name = nameOf(sound);
    return name.isEmpty() ? QString() : Resources::path(QStringLiteral("GUI/Sounds/%1.wav").arg(name));
}

bool SystemSound::play(int sound) {
    const QString path = fileOf(sound);
    return !path.isEmpty() && playFile(path);
}

} // namespace toolkit
