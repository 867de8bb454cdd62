/*
 * Collects the picture names that the help and tutorial tables refer to, turns a name into a file
 * path, and tests the files in a folder against limits. The check takes its names from the caller
 * and does not read the tables itself. Stills and GIFs pass the same test of presence and size
 * first, and only those that pass are decoded. The sizes add up along the way, so the limit on the
 * whole is tested last.
 */
#include "HelpMediaCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <optional>

#include "GUI/AppShell/AnimatedImage.h"
#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"

namespace helpmedia {

namespace {

// The tables are read with their keys for titles: only their picture names matter here.
QString asKey(const QString& key) {
    return key;
}

void addValues(QStringList& names, const onboarding::HelpTextTable& table) {
    for (const QString& name : table) names.push_back(name);
}

QStringList sortedUnique(QStringList names) {
    // QString() compares equal to any empty string, so blank names go too and no path is made of
    // an extension alone.
    names.removeAll(QString());
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace

QStringList helpPictureNames() {
    QStringList names;
    for (const QStringList& pages : onboarding::makeHelpPageImages(asKey)) names += pages;
    addValues(names, onboarding::makeHelpTipImages(asKey));
    addValues(names, onboarding::makeVideoImages(asKey));
    return sortedUnique(names);
}

QStringList tutorialGifNames() {
    QStringList names;
    const tutorial::TutorialContentTable& steps = tutorial::scene3dTutorialContents();
    // The key's ending selects the step, but the name collected is the step's image. The keys come
    // from the table itself, so find() has an entry to return.
    for (const QString& key : steps.keys())
        if (key.endsWith(QLatin1String("_gif"))) names.push_back(steps.find(key)->image);
    return sortedUnique(names);
}

QString stillPath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QLatin1String(".png"));
}

QString gifPath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QLatin1String(".gif"));
}

// A file adds at most one fault, the first that applies, and the check then goes on to the next
// file.
QStringList checkHelpMedia(const QString& folder, const QStringList& stills, const QStringList& gifs,
                           const MediaLimits& limits) {
    QStringList faults;
    qint64 total = 0;
    // The file's size when it exists and is within `limit`, else none with the fault noted.
    const auto sized = [&](const QString& path, qint64 limit) -> std::optional<qint64> {
        const QFileInfo info(path);
        if (!info.isFile()) {
            faults.push_back(QStringLiteral("%1: missing").arg(info.fileName()));
            return std::nullopt;
        }
        // Added before the limit is tested, so an oversized file still counts towards the total; a
        // missing one adds nothing.
        total += info.size();
        if (info.size() > limit) {
            faults.push_back(
                QStringLiteral("%1: %2 bytes, over %3").arg(info.fileName()).arg(info.size()).arg(limit));
            return std::nullopt;
        }
        return info.size();
    };

    for (const QString& name : stills) {
        const QString path = stillPath(folder, name);
        // This asks whether there is a value, not whether it is zero: an empty file passes here
        // and is reported as one that does not decode.
        if (!sized(path, limits.stillBytes)) continue;
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull())
            faults.push_back(QStringLiteral("%1: does not decode (%2)")
                                 .arg(QFileInfo(path).fileName(), reader.errorString()));
        else if (image.size() != limits.stillSize)
            faults.push_back(QStringLiteral("%1: %2 × %3, not %4 × %5")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(image.width())
                                 .arg(image.height())
                                 .arg(limits.stillSize.width())
                                 .arg(limits.stillSize.height()));
    }
    for (const QString& name : gifs) {
        const QString path = gifPath(folder, name);
        if (!sized(path, limits.gifBytes)) continue;
        QFile file(path);
        // Stays empty both when the file cannot be opened and when the loader rejects its data, so
        // the two share one fault.
        std::optional<shell::AnimatedImage> animation;
        if (file.open(QIODevice::ReadOnly)) animation = shell::AnimatedImage::gifFromData(file.readAll());
        if (!animation)
            faults.push_back(
                QStringLiteral("%1: the GIF loader cannot read it").arg(QFileInfo(path).fileName()));
        else if (animation->duration > limits.gifSeconds)
            faults.push_back(QStringLiteral("%1: runs %2 s, over %3 s")
                                 .arg(QFileInfo(path).fileName())
                                 .arg(animation->duration)
                                 .arg(limits.gifSeconds));
    }
    // Exactly the limit is allowed: by default 25 GIFs of 400,000 bytes reach 10,000,000 and pass,
    // and one byte more is a fault.
    if (total > limits.allBytes)
        faults.push_back(QStringLiteral("all the files: %1 bytes, over %2").arg(total).arg(limits.allBytes));
    return faults;
}

} // namespace helpmedia
