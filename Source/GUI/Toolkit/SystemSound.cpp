#include "GUI/Toolkit/SystemSound.h"

#include "GUI/Toolkit/Resources.h"

namespace toolkit {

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
