#pragma once
// Reads the screenshot files for the grids: each file decoded on a work queue, already
// reduced to the pixels it is shown at (the JPEG decoder scales while it reads), so that
// scrolling a large library never decodes on the main thread. The images made are kept in
// a cache (by path and size) up to a number of bytes; a cached one is answered at once.
//
// A request names a receiver: its delivery is dropped once the receiver has gone. The
// queue is not owned. Main thread.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace toolkit {
class WorkQueue;
}

namespace projects {

class ScreenshotImageLoader {
public:
    // About two hundred cells of a large grid at ratio 2.
    static constexpr qsizetype kCacheBytes = 64 * 1024 * 1024;
    // The side decoded to when the cell has no size yet.
    static constexpr int kFallbackSide = 512;

    // Without a queue the files are read at once, on the caller's thread.
    explicit ScreenshotImageLoader(toolkit::WorkQueue* queue);

    // The file at `path`, scaled to cover `pixels` (keeping its shape); a null image when
    // it cannot be read. `deliver` runs on the main thread, at once when cached.
    void load(const QString& path, const QSize& pixels, QObject* receiver,
              std::function<void(QImage)> deliver);
    // The decoding itself; any thread.
    static QImage decode(const QString& path, const QSize& pixels);

    // Forgets the images of files that may have changed (after a deletion).
    void clear() { cache_->clear(); }
    int cachedCount() const { return static_cast<int>(cache_->count()); }

private:
    static QString keyOf(const QString& path, const QSize& pixels);

    toolkit::WorkQueue* queue_;
    using Cache = QCache<QString, QImage>;
    // Shared with the deliveries still on their way, which find it gone with the loader.
    std::shared_ptr<Cache> cache_;
};

} // namespace projects
