/*
 * Finds shipped files under one data folder, looked up afresh on each call, and reports failure as
 * an empty string.
 */
#include "GUI/Toolkit/Resources.h"

#include <QFileInfo>

#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/PlatformSpecifications.h"

namespace toolkit {

QString Resources::root() {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        return QString::fromStdString(facade->getResourcePath());
    return QString::fromStdString(platform::LinuxStorageRoots::resourcePath());
}

QString Resources::path(const QString& relative) {
    const QString base = root();
    // Without this check an empty base would give "/" + relative, a path at the filesystem root.
    if (base.isEmpty()) return {};
    const QString full = base + QLatin1Char('/') + relative;
    // A directory of that name also gives "".
    return QFileInfo(full).isFile() ? full : QString();
}

} // namespace toolkit
