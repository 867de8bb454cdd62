/*
 * Takes each load through memory, then disk, then the network, and ends in deliver() or fail(),
 * which settle the request by its token. The maps are touched only in the main-thread methods and
 * completions, while the worker tasks capture copies and never the cache itself. loading_ gathers
 * the tokens waiting for one URL and requests_ holds what each token asked for, so a token without
 * a request is simply skipped.
 */
#include "GUI/Toolkit/ImageCache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"

namespace toolkit {

namespace {

// One spelling of the URL serves as the memory key, the key of the waiting list and the input of
// the file name, and fetch() builds the URL to request back from it, so it has to stay a complete,
// encoded URL.
QString keyOf(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QString hashOf(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool isAllowed(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// The original scaled down to fit the pixels asked for; never enlarged.
QImage scaledToFit(const QImage& original, const QSizeF& points, qreal ratio) {
    // A width or height of zero or less counts as empty. Otherwise 100 × 50 points at ratio 2
    // allow 200 × 100 pixels: a 400 × 400 original becomes 100 × 100, and a 150 × 80 one is
    // returned as it is. Rounding up keeps a fractional size from losing its last pixel.
    if (points.isEmpty()) return original;
    const QSize pixels(int(std::ceil(points.width() * ratio)), int(std::ceil(points.height() * ratio)));
    if (original.width() <= pixels.width() && original.height() <= pixels.height()) return original;
    return original.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ImageCache::ImageCache(ImageFetcher& fetcher, WorkQueue& work, const QString& diskFolder, int64_t memoryBytes)
    : fetcher_(fetcher), work_(work), folder_(diskFolder), memory_(qsizetype(memoryBytes)) {
    // A folder that cannot be prepared switches the disk level off: with folder_ empty, diskPath()
    // gives an empty path, readDisk() finds nothing and fetch() writes nothing.
    if (!folder_.isEmpty() && !platform::PrivateFolder::ensure(folder_.toStdString())) folder_.clear();
}

// Releasing life_ expires the weak pointers held by unfinished work, whose completions then return
// before touching the cache.
ImageCache::~ImageCache() = default;

QString ImageCache::defaultDiskFolder() {
    const std::string root = platform::LinuxStorageRoots::cachesPath();
    return root.empty() ? QString() : QString::fromStdString(root) + QStringLiteral("/images");
}

QString ImageCache::diskName(const QUrl& url) {
    return hashOf(keyOf(url));
}

QImage ImageCache::decode(const QByteArray& bytes, QString* error) {
    auto failed = [error](const QString& reason) {
        if (error) *error = reason;
        return QImage();
    };
    if (bytes.size() > kMaxBodyBytes)
        return failed(QStringLiteral("image body larger than %1 bytes").arg(kMaxBodyBytes));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size from the header, checked before a pixel is allocated.
    const QSize size = reader.size();
    // The size is also invalid when the format's reader cannot tell it from the header, so such an
    // image is refused too.
    if (!size.isValid()) return failed(QStringLiteral("not an image"));
    if (size.width() > kMaxDimension || size.height() > kMaxDimension)
        return failed(
            QStringLiteral("image of %1 × %2 pixels is too large").arg(size.width()).arg(size.height()));
    QImage image = reader.read();
    if (image.isNull()) return failed(reader.errorString());
    return image;
}

QString ImageCache::diskPath(const QString& key) const {
    return folder_.isEmpty() ? QString() : folder_ + QLatin1Char('/') + hashOf(key);
}

ImageCache::Token ImageCache::load(const QUrl& url, const QSizeF& points, qreal ratio,
                                   PostProcess postProcess, QObject* owner, Callback callback) {
    if (!isAllowed(url)) {
        VMR_LOG_WARNING("Image cache: refused %s (https only)", url.scheme().toUtf8().constData());
        // Runs before load() returns, so the caller has no token yet at this point.
        if (callback) callback(QImage(), QStringLiteral("only https images are loaded"));
        return 0;
    }
    const Token token = ++lastToken_;
    Request& request = requests_[token];
    request.points = points;
    request.ratio = ratio > 0 ? ratio : 1;
    request.postProcess = std::move(postProcess);
    request.owner = owner;
    // A QPointer is null both when no owner was given and when the owner has died; this flag tells
    // the two apart.
    request.owned = owner != nullptr;
    request.callback = std::move(callback);

    const QString key = keyOf(url);
    if (const QImage* original = memory_.object(key)) {
        // A memory hit still goes through the work queue, because scaling and post-processing are
        // done per request.
        deliver(token, *original);
        return token;
    }
    auto waiting = loading_.find(key);
    if (waiting != loading_.end()) {
        waiting->second.push_back(token); // one fetch for every load of the URL
        return token;
    }
    // The list must exist before the read starts, since stored() and fail() do nothing for a key
    // without one. Its presence also makes later loads of the URL join instead of reading again.
    loading_[key].push_back(token);
    readDisk(key);
    return token;
}

void ImageCache::cancel(Token token) {
    // Only the request goes. Its token stays in the waiting list and a running download continues,
    // so the image still reaches the memory and disk levels for later loads.
    requests_.erase(token);
}

bool ImageCache::isInMemory(const QUrl& url) const {
    return memory_.contains(keyOf(url));
}

void ImageCache::readDisk(const QString& key) {
    const QString path = diskPath(key);
    std::weak_ptr<char> life = life_;
    work_.submitValue<Decoded>(
        [path] {
            Decoded decoded;
            QFile file(path);
            if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return decoded;
            // Checked before reading, so an oversized file is never pulled into memory.
            if (file.size() > kMaxBodyBytes) return decoded;
            decoded.image = decode(file.readAll(), &decoded.error);
            return decoded;
        },
        [this, life, key](Decoded decoded) {
            if (life.expired()) return;
            // A missing, oversized or undecodable file all give a null image and lead to the
            // network; a good download then overwrites the file.
            if (!decoded.image.isNull())
                stored(key, decoded.image);
            else
                fetch(key);
        });
}

void ImageCache::fetch(const QString& key) {
    std::weak_ptr<char> life = life_;
    const QString path = diskPath(key);
    const bool started = fetcher_.fetch(
        QUrl(key), kMaxBodyBytes, [this, life, key, path](const QByteArray& body, const QString& error) {
            if (life.expired()) return;
            if (!error.isEmpty()) return fail(key, error);
            // Checked again here although the limit was passed to the fetcher, before the body is
            // handed to a worker.
            if (body.size() > kMaxBodyBytes) {
                VMR_LOG_WARNING("Image cache: an answer of %lld bytes was refused",
                                static_cast<long long>(body.size()));
                return fail(key, QStringLiteral("image body larger than %1 bytes").arg(kMaxBodyBytes));
            }
            work_.submitValue<Decoded>(
                [body, path] {
                    Decoded decoded;
                    decoded.image = decode(body, &decoded.error);
                    // Only what decoded within the limits is kept for the next run.
                    if (!decoded.image.isNull() && !path.isEmpty())
                        platform::AtomicFileWriter::write(
                            path.toStdString(), std::string_view(body.constData(), size_t(body.size())));
                    return decoded;
                },
                [this, life, key](Decoded decoded) {
                    if (life.expired()) return;
                    if (decoded.image.isNull())
                        fail(key, decoded.error);
                    else
                        stored(key, decoded.image);
                });
        });
    // When the fetcher declines to start, the waiting loads are settled here.
    if (!started) fail(key, QStringLiteral("the image could not be requested"));
}

QImage ImageCache::overlaid(const QImage& image, const QColor& color, double fraction) {
    if (image.isNull()) return image;
    const double opacity = std::clamp(fraction, 0.0, 1.0);
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    // With both ratios at 1 the painter works pixel for pixel; the original ratio is put back at
    // the end.
    result.setDevicePixelRatio(1);
    result.fill(Qt::transparent);
    QImage source = image;
    source.setDevicePixelRatio(1);
    QPainter painter(&result);
    painter.drawImage(0, 0, source);
    // Keeps the shape, takes the colour: the silhouette under the faded image.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(opacity);
    // With fraction 0.3 and an opaque colour, an opaque pixel ends as 30% image and 70% colour; 0
    // leaves the flat silhouette and 1 the image unchanged.
    painter.drawImage(0, 0, source);
    painter.end();
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

ImageCache::PostProcess ImageCache::overlay(const QColor& color, double fraction) {
    return [color, fraction](const QImage& image) { return overlaid(image, color, fraction); };
}

// Delivers from its own parameter and not from the cache entry: QCache owns the inserted object
// and may delete it at once.
void ImageCache::stored(const QString& key, const QImage& image) {
    // An image above the whole budget is not kept; it is still delivered.
    memory_.insert(key, new QImage(image), qsizetype(image.sizeInBytes()));
    auto waiting = loading_.find(key);
    if (waiting == loading_.end()) return;
    const std::vector<Token> tokens = std::move(waiting->second);
    loading_.erase(waiting);
    for (Token token : tokens) deliver(token, image);
}

void ImageCache::fail(const QString& key, const QString& error) {
    auto waiting = loading_.find(key);
    if (waiting == loading_.end()) return;
    // The list is taken out and erased before any callback runs, so a callback that loads the same
    // URL again starts a new attempt instead of joining the finished one. Failures are not
    // remembered.
    const std::vector<Token> tokens = std::move(waiting->second);
    loading_.erase(waiting);
    for (Token token : tokens) {
        auto it = requests_.find(token);
        if (it == requests_.end()) continue;
        // Moved out and erased first, so the callback can call load() or cancel() without
        // disturbing the request in use.
        Request request = std::move(it->second);
        requests_.erase(it);
        if (request.owned && !request.owner) continue;
        if (request.callback) request.callback(QImage(), error);
    }
}

// Copies what the worker needs but leaves the request in the map, so that cancel() still works
// while the image is being scaled. The completion looks the token up again for that reason.
void ImageCache::deliver(Token token, const QImage& original) {
    auto it = requests_.find(token);
    if (it == requests_.end()) return;
    const QSizeF points = it->second.points;
    const qreal ratio = it->second.ratio;
    PostProcess postProcess = it->second.postProcess;
    std::weak_ptr<char> life = life_;
    work_.submitValue<QImage>(
        [original, points, ratio, postProcess] {
            QImage image = scaledToFit(original, points, ratio);
            return postProcess ? postProcess(image) : image;
        },
        [this, life, token, ratio](QImage image) {
            if (life.expired()) return;
            auto found = requests_.find(token);
            if (found == requests_.end()) return; // cancelled
            Request request = std::move(found->second);
            requests_.erase(found);
            if (request.owned && !request.owner) return;
            // Set last, so it holds whatever the post-process returned. An image 200 pixels wide
            // at ratio 2 then draws 100 points wide.
            image.setDevicePixelRatio(ratio);
            if (request.callback) request.callback(image, {});
        });
}

} // namespace toolkit
