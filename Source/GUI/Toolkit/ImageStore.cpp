/*
 * Turns an image name into a file through a replaceable resolver and draws that file at the size
 * and ratio asked for. Each lookup goes through find(), which tries the extensions and remembers
 * the names already reported missing; render() then decodes the path it found. Images are decoded
 * anew on each call: only the default resolver caches, and it keeps paths, not pixels.
 */
#include "GUI/Toolkit/ImageStore.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

#include "GUI/Toolkit/Resources.h"
#include "Platform/Containment.h"
#include "Platform/Logger.h"

namespace toolkit {

// An empty resolver is replaced by the default one, here and in setResolver(), because find()
// calls it without a check.
ImageStore::ImageStore(Resolver resolver) : resolver_(resolver ? std::move(resolver) : defaultResolver()) {}

ImageStore& ImageStore::shared() {
    static ImageStore store;
    return store;
}

ImageStore::Resolver ImageStore::defaultResolver(const QString& resourceRoot) {
    // Buttons and segmented controls look their images up at every paint: a file found
    // once under a root is remembered (the bundled resources do not change while the
    // application runs); a miss is looked for again, so a file added later is found.
    auto found = std::make_shared<QHash<QString, QString>>();
    // The table sits behind a shared pointer, so copies of this resolver fill and use the same
    // one. The root is asked for at each call, so a change of the resources' root takes effect
    // without a new resolver.
    return [resourceRoot, found](const QString& fileName) -> QString {
        const QString root = resourceRoot.isEmpty() ? Resources::root() : resourceRoot;
        if (root.isEmpty()) return {};
        // The null character keeps root and name apart: "a" with "bc" and "ab" with "c" would
        // otherwise share a key.
        const QString key = root + QChar(0) + fileName;
        if (const auto known = found->constFind(key); known != found->constEnd()) return *known;
        for (const char* skin : {"GUI/TervaneDefault", "GUI/Common"}) {
            const std::optional<std::string> path = platform::containedPath(
                (root + QLatin1Char('/') + QLatin1String(skin)).toStdString(), fileName.toStdString());
            if (path && QFileInfo(QString::fromStdString(*path)).isFile()) {
                const QString located = QString::fromStdString(*path);
                found->insert(key, located);
                return located;
            }
        }
        return {};
    };
}

void ImageStore::setResolver(Resolver resolver) {
    resolver_ = resolver ? std::move(resolver) : defaultResolver();
    // A name the previous resolver lacked may be logged once more under the new one.
    reportedMissing_.clear();
}

QSize ImageStore::pixelSize(const QSizeF& points, double dpr) {
    // 10.5 points at ratio 1.5 are 15.75 and give 15 pixels; 0.3 points at ratio 1 give 1, so the
    // image to draw on is not empty.
    return QSize(std::max(1, static_cast<int>(points.width() * dpr)),
                 std::max(1, static_cast<int>(points.height() * dpr)));
}

// An SVG wins over a PNG of the same stem. Symbols arrive with their "Symbols/" prefix, so a
// missing symbol and a missing image of the same name are reported separately.
QString ImageStore::find(const QString& stem, bool logMissing) const {
    if (!stem.isEmpty())
        for (const char* extension : {".svg", ".png"}) {
            const QString path = resolver_(stem + QLatin1String(extension));
            if (!path.isEmpty()) return path;
        }
    if (logMissing && !reportedMissing_.contains(stem)) {
        reportedMissing_.insert(stem);
        VMR_LOG_WARNING("no image named %s", qPrintable(stem));
    }
    return {};
}

bool ImageStore::hasImage(const QString& name) const {
    return !find(name, true).isEmpty();
}

QString ImageStore::pathOf(const QString& name) const {
    return find(name, true);
}

bool ImageStore::hasSymbol(const QString& name) const {
    return !find(QStringLiteral("Symbols/") + name, true).isEmpty();
}

QImage ImageStore::image(const QString& name, double dpr) const {
    return image(name, QSizeF(), dpr);
}

QImage ImageStore::image(const QString& name, const QSizeF& points, double dpr) const {
    const QString path = find(name, true);
    return path.isEmpty() ? QImage() : render(path, points, dpr);
}

QImage ImageStore::symbol(const QString& name, double points, double dpr) const {
    const QString path = find(QStringLiteral("Symbols/") + name, true);
    return path.isEmpty() ? QImage() : render(path, QSizeF(points, points), dpr);
}

QImage ImageStore::render(const QString& path, const QSizeF& points, double dpr) const {
    QImage image;
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        if (!svg.isValid()) {
            VMR_LOG_ERROR("image not readable: %s", qPrintable(path));
            return {};
        }
        const QSizeF size = points.isEmpty() ? QSizeF(svg.defaultSize()) : points;
        image = QImage(pixelSize(size, dpr), QImage::Format_ARGB32_Premultiplied);
        // The new image's pixels are undefined, and an SVG need not paint all of them.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The ratio is still 1 here, so the rectangle is in pixels. Were it already 2, a 24-pixel
        // rectangle would cover 48 pixels and only a quarter of the drawing would fit.
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    } else {
        QImageReader reader(path);
        // Has to be set before read(), which scales while decoding. Without a size the file keeps
        // its own pixels: 48 of them at ratio 2 count as 24 points.
        if (!points.isEmpty()) reader.setScaledSize(pixelSize(points, dpr));
        image = reader.read();
        if (image.isNull()) {
            VMR_LOG_ERROR("image not readable: %s: %s", qPrintable(path), qPrintable(reader.errorString()));
            return {};
        }
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace toolkit
