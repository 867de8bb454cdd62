#pragma once
// The project thumbnails the projects grid shows, read from the packages off the main
// thread and kept for scrolling back.
//
// Two maps by package path: the thumbnails (cachedThumbnails) and the index path of the
// cell that last asked for each (pathToImages). The thumbnails are kept scaled to the
// pixel size the cells asked for, within a budget of bytes: once past it, the least
// recently used go first. An entry smaller than a cell now needs counts as missing, unless
// it is the package's picture at its full size. Clearing is the owner's (on leaving the
// screen and on memory warnings).
//
// Loads go to a work queue (a pool, normally): one read per path at a time, however many
// cells ask for it; each asker gets a Ticket, and a cancelled ticket is never answered. A
// load whose askers all cancelled before it started does not read the package. The answer
// comes on the main thread; the cache does not store it by itself (the asker decides
// whether its cell still wants it, then inserts it).
//
// The queue is not owned and must outlive the cache; tickets and answers outlive it
// safely. Main thread, except the reader, which runs on the queue's workers.

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GUI/Toolkit/IndexPath.h"

namespace toolkit {
class WorkQueue;
}

namespace projects {

class ProjectThumbnailCache {
public:
    static constexpr qint64 kDefaultBudgetBytes = qint64(96) * 1024 * 1024;

    // A thumbnail and whether it is the package's picture at full size (not scaled down).
    struct Thumbnail {
        QImage image;
        bool fullSize = false;
    };

    // Reads a package's thumbnail; called on a worker, so it must be thread-safe.
    using Reader = std::function<QImage(const std::string& path)>;
    using Delivery = std::function<void(const Thumbnail&)>;

    // One asker's claim on a load. cancel() (idempotent) means its answer is not wanted.
    class Ticket {
    public:
        virtual ~Ticket() = default;
        virtual void cancel() = 0;
        virtual bool isCancelled() const = 0;
    };

    // `reader` empty: the package's own thumbnail entry.
    explicit ProjectThumbnailCache(toolkit::WorkQueue& queue, Reader reader = {},
                                   qint64 budgetBytes = kDefaultBudgetBytes);
    ~ProjectThumbnailCache();
    ProjectThumbnailCache(const ProjectThumbnailCache&) = delete;
    ProjectThumbnailCache& operator=(const ProjectThumbnailCache&) = delete;

    // --- cachedThumbnails

    // The thumbnail of `path` when it covers `pixelSize` (or is the full picture), marked
    // as used now; a null image otherwise.
    QImage thumbnail(const std::string& path, QSize pixelSize = {});
    bool containsThumbnail(const std::string& path) const;
    // Keeps it (replacing the previous one), then drops the least recently used until the
    // budget holds; an image larger than the whole budget is not kept.
    void insertThumbnail(const std::string& path, const Thumbnail& thumbnail);
    void removeThumbnail(const std::string& path);
    void removeAllThumbnails();
    int thumbnailCount() const;
    qint64 costBytes() const;
    qint64 budgetBytes() const;
    void setBudgetBytes(qint64 bytes);

    // --- pathToImages

    void recordIndexPath(const std::string& path, const toolkit::IndexPath& indexPath);
    std::optional<toolkit::IndexPath> indexPath(const std::string& path) const;
    void removeAllIndexPaths();

    // --- Loading

    // Reads `path`'s thumbnail, scaled down to fit `pixelSize` (not scaled when empty), and
    // hands it to `done` on the main thread, unless the ticket was cancelled first.
    std::shared_ptr<Ticket> load(const std::string& path, QSize pixelSize, Delivery done);
    // Loads asked for whose answer has not come back.
    int pendingLoads() const;
    // Package reads made so far (skipped loads do not count).
    int readCount() const;

    // The default reader: the package's thumbnail entry (a blank square when it has none).
    static QImage readPackageThumbnail(const std::string& path);
    // The image scaled down to fit `pixelSize`, keeping its shape; as it is when it fits.
    static Thumbnail fit(const QImage& image, QSize pixelSize);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace projects
