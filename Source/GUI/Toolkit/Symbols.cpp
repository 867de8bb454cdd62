/*
 * Draws symbols and images through one cache of rendered pictures that draw(), drawImage() and
 * icon() share. The pixel ratio comes from the painter, or is 1 and 2 for an icon, and is part of
 * the cache key, so each ratio gets its own rendering. A tint is applied once, before the picture
 * is stored.
 */
#include "GUI/Toolkit/Symbols.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"

namespace toolkit {

namespace {

double ratioOf(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    // A painter scaled up (the harness draws at 2×) needs as many more pixels.
    const double scale = painter.worldTransform().m11();
    // A device ratio of 2 under a painter scaled by 1.5 gives 3. A scale of zero or less, as under
    // a quarter turn or a mirroring, counts as 1.
    return ratio * (scale > 0 ? scale : 1.0);
}

// Rendered pictures by name, size, ratio and tint; symbols are few and small.
QImage cached(const QString& name, bool symbol, const QSizeF& points, double dpr, const QColor& tint) {
    static QHash<QString, QImage> cache;
    // The symbol flag keeps a symbol and an image of the same name apart, and an untinted picture
    // has its own entry.
    const QString key = QStringLiteral("%1|%2|%3x%4|%5|%6")
                            .arg(name)
                            .arg(symbol)
                            .arg(points.width())
                            .arg(points.height())
                            .arg(dpr)
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString());
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QImage image = symbol ? ImageStore::shared().symbol(name, std::max(points.width(), points.height()), dpr)
                          : ImageStore::shared().image(name, points, dpr);
    if (!image.isNull() && tint.isValid()) {
        image = ImageOps::tinted(image, tint);
        image.setDevicePixelRatio(dpr);
    }
    // Sizes and tints can vary without end, so a full cache is emptied as a whole rather than
    // growing on. Null pictures are stored too, so a name that gave nothing is not asked for again
    // until then.
    if (cache.size() > 512) cache.clear();
    cache.insert(key, image);
    return image;
}

} // namespace

bool Symbols::draw(QPainter& painter, const QString& name, const QRectF& rect, const QColor& tint) {
    if (name.isEmpty() || rect.isEmpty()) return false;
    const QImage image = cached(name, true, rect.size(), ratioOf(painter), tint);
    if (image.isNull()) return false;
    painter.drawImage(rect, image);
    return true;
}

bool Symbols::drawImage(QPainter& painter, const QString& name, const QRectF& rect, const QColor& tint) {
    if (name.isEmpty() || rect.isEmpty()) return false;
    const QImage image = cached(name, false, rect.size(), ratioOf(painter), tint);
    if (image.isNull()) return false;
    painter.drawImage(rect, image);
    return true;
}

QIcon Symbols::icon(const QString& name, double points, const QColor& tint) {
    QIcon icon;
    for (double dpr : {1.0, 2.0}) {
        const QImage image = cached(name, true, QSizeF(points, points), dpr, tint);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

bool Symbols::exists(const QString& name) {
    return ImageStore::shared().hasSymbol(name);
}

} // namespace toolkit
