/*
 * Answers a request for a picture by one of three routes: from the cache, by decoding on the spot
 * when there is no queue, or by decoding on the queue and delivering later. Callers must therefore
 * be ready for the delivery to run before load() returns. The key built from path and size ties
 * the routes together, as both decoding routes store their result under it.
 */
#include "GUI/Projects/ScreenshotImageLoader.h"

#include <QImageReader>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/WorkQueue.h"

namespace projects {

ScreenshotImageLoader::ScreenshotImageLoader(toolkit::WorkQueue* queue)
    : queue_(queue), cache_(std::make_shared<Cache>(kCacheBytes)) {}

QString ScreenshotImageLoader::keyOf(const QString& path, const QSize& pixels) {
    return QStringLiteral("%1@%2x%3").arg(path).arg(pixels.width()).arg(pixels.height());
}

QImage ScreenshotImageLoader::decode(const QString& path, const QSize& pixels) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // Without a size to fit, a bounded one: a full-size picture must never reach a cell.
    const QSize target = pixels.isValid() && !pixels.isEmpty() ? pixels : QSize(kFallbackSide, kFallbackSide);
    if (natural.isValid()) {
        // The smallest size that still covers the cell, never larger than the file.
        const double factor =
            std::min(1.0, std::max(static_cast<double>(target.width()) / natural.width(),
                                   static_cast<double>(target.height()) / natural.height()));
        if (factor < 1.0)
            reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::ceil(natural.width() * factor))),
                                       std::max(1, static_cast<int>(std::ceil(natural.height() * factor)))));
    }
    QImage image = reader.read();
    return image;
}

void ScreenshotImageLoader::load(const QString& path, const QSize& pixels, QObject* receiver,
                                 std::function<void(QImage)> deliver) {
    const QString key = keyOf(path, pixels);
    if (const QImage* cached = cache_->object(key)) {
        deliver(*cached);
        return;
    }
    if (!queue_) {
        QImage image = decode(path, pixels);
        // The cache owns the new QImage and deletes it at once if its cost exceeds the whole
        // budget, so the delivery uses the local one. A null image is not stored, and the next
        // request tries the file again.
        if (!image.isNull())
            cache_->insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
        deliver(image);
        return;
    }
    QPointer<QObject> guard(receiver);
    std::weak_ptr<Cache> cache = cache_;
    // The decoding captures values and calls a static function, so it touches neither the loader
    // nor the receiver.
    queue_->submitValue<QImage>([path, pixels] { return decode(path, pixels); },
                                [cache, key, guard, deliver = std::move(deliver)](QImage image) {
                                    const std::shared_ptr<Cache> kept = cache.lock();
                                    if (!kept) return;
                                    if (!image.isNull())
                                        kept->insert(key, new QImage(image),
                                                     std::max<qsizetype>(1, image.sizeInBytes()));
                                    // The image is stored before this check, so work done for a
                                    // receiver that has gone still serves the next request. A null
                                    // receiver gets no delivery on this route.
                                    if (guard) deliver(image);
                                });
}

} // namespace projects
