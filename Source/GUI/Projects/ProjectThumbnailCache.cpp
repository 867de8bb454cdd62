/*
 * Keeps project thumbnails in memory within a byte budget, dropping the least recently used, and
 * reads packages on a work queue. load() gives each caller a ticket and lets callers of the same
 * path share one read; submit() queues that read and finish() answers whoever has not cancelled. A
 * loaded thumbnail is only delivered: it enters the cache when somebody calls insertThumbnail().
 * All of it lives in a shared State that queued work refers to weakly, so a result arriving after
 * the cache is gone is dropped.
 */
#include "GUI/Projects/ProjectThumbnailCache.h"

#include <atomic>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects {

namespace {

// One read of a package, shared by the askers of its path. `wanted` and the size are read
// by the worker when the read starts; the askers are the main thread's.
struct Load {
    std::atomic<bool> wanted{true};
    std::atomic<int> width{0};
    std::atomic<int> height{0};
};

// `read` tells a skipped read from one that ran and gave a null image; finish() repeats only the
// former.
struct Result {
    bool read = false;
    ProjectThumbnailCache::Thumbnail thumbnail;
};

} // namespace

// The queue is held by reference, so it must outlive the cache.
struct ProjectThumbnailCache::State : std::enable_shared_from_this<State> {
    class Asker : public Ticket {
    public:
        Asker(std::weak_ptr<State> state, std::string path, Delivery done)
            : state_(std::move(state)), path_(std::move(path)), done_(std::move(done)) {}

        void cancel() override {
            if (cancelled_) return;
            // Set before askerLeft(), which counts this asker as gone by reading the flag.
            // Clearing the callback frees what it captured at once.
            cancelled_ = true;
            done_ = {};
            if (auto state = state_.lock()) state->askerLeft(path_);
        }
        bool isCancelled() const override { return cancelled_; }

        // Answers once; a cancelled asker is not answered.
        void answer(const Thumbnail& thumbnail) {
            if (cancelled_) return;
            // Marked and emptied before the call, so a callback that cancels its own ticket does
            // nothing and doesn't destroy the function while it runs. After an answer
            // isCancelled() is true as well.
            cancelled_ = true;
            Delivery done = std::move(done_);
            done_ = {};
            if (done) done(thumbnail);
        }

    private:
        std::weak_ptr<State> state_;
        std::string path_;
        Delivery done_;
        bool cancelled_ = false;
    };

    struct Pending {
        std::shared_ptr<Load> load;
        std::vector<std::shared_ptr<Asker>> askers;
    };

    struct Entry {
        Thumbnail thumbnail;
        qint64 cost = 0;
        // The entry's node in `order`. List iterators survive moves and other erasures, so an
        // entry is moved or removed without a search.
        std::list<std::string>::iterator position;
    };

    State(toolkit::WorkQueue& queue, Reader reader, qint64 budget)
        : queue(queue), reader(std::move(reader)), budget(budget) {}

    bool anyoneWaiting(const Pending& pending) const {
        for (const auto& asker : pending.askers)
            if (!asker->isCancelled()) return true;
        return false;
    }

    // Only lowers the flag. The pending entry stays until finish(), so a later load() of the path
    // can join it and raise the flag again.
    void askerLeft(const std::string& path) {
        auto it = pending.find(path);
        if (it == pending.end()) return;
        if (!anyoneWaiting(it->second)) it->second.load->wanted = false;
    }

    void submit(const std::string& path, const std::shared_ptr<Load>& load) {
        auto result = std::make_shared<Result>();
        // The worker's part captures copies and shared pointers, not the State, so it can run on
        // while the cache is destroyed.
        queue.submit(
            [load, path, result, read = reader, counter = reads] {
                // Every asker went away before the read started: nothing to read.
                if (!load->wanted) return;
                const QImage image = read(path);
                counter->fetch_add(1);
                // The size is fetched after the read, so an asker who joined during it with a
                // larger size is still counted.
                result->thumbnail = fit(image, QSize(load->width, load->height));
                result->read = true;
            },
            [weak = weak_from_this(), load, path, result] {
                if (auto state = weak.lock()) state->finish(path, load, *result);
            });
    }

    void finish(const std::string& path, const std::shared_ptr<Load>& load, const Result& result) {
        auto it = pending.find(path);
        if (it == pending.end() || it->second.load != load) return;
        // The askers are moved out and the entry erased before any callback runs; a callback may
        // then call load() for the same path without disturbing this loop.
        std::vector<std::shared_ptr<Asker>> askers = std::move(it->second.askers);
        pending.erase(it);
        std::erase_if(askers, [](const auto& asker) { return asker->isCancelled(); });
        if (askers.empty()) return;
        if (!result.read) {
            // Skipped, yet someone asked again after the check: read for them now.
            auto retry = std::make_shared<Load>();
            retry->width = load->width.load();
            retry->height = load->height.load();
            pending[path] = Pending{retry, std::move(askers)};
            submit(path, retry);
            return;
        }
        for (const auto& asker : askers) asker->answer(result.thumbnail);
    }

    // trim() passes the string stored in `order` itself, and erasing the node destroys it. So
    // `path` must not be used after that line, and the map entry is erased through its iterator.
    void remove(const std::string& path) {
        auto it = entries.find(path);
        if (it == entries.end()) return;
        cost -= it->second.cost;
        order.erase(it->second.position);
        entries.erase(it);
    }

    void trim() {
        while (cost > budget && !order.empty()) remove(order.back());
    }

    toolkit::WorkQueue& queue;
    Reader reader;
    qint64 budget;
    qint64 cost = 0;
    // Shared with the worker's closure, which may still count a read after the State is gone.
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    std::list<std::string> order; // most recently used first
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, toolkit::IndexPath> indexPaths;
    std::unordered_map<std::string, Pending> pending;
};

// An empty reader is replaced by readPackageThumbnail().
ProjectThumbnailCache::ProjectThumbnailCache(toolkit::WorkQueue& queue, Reader reader, qint64 budgetBytes)
    : state_(std::make_shared<State>(queue, reader ? std::move(reader) : Reader(&readPackageThumbnail),
                                     budgetBytes)) {}

ProjectThumbnailCache::~ProjectThumbnailCache() {
    // Reads still queued have nobody to answer.
    for (auto& [path, pending] : state_->pending) pending.load->wanted = false;
}

QImage ProjectThumbnailCache::thumbnail(const std::string& path, QSize pixelSize) {
    auto it = state_->entries.find(path);
    if (it == state_->entries.end()) return {};
    const Thumbnail& kept = it->second.thumbnail;
    // Scaled to fit, so a large enough image reaches the asked size on one side at least.
    const bool covers = kept.fullSize || pixelSize.isEmpty() || kept.image.width() >= pixelSize.width() ||
                        kept.image.height() >= pixelSize.height();
    if (!covers) return {};
    // A hit moves the entry to the front; a miss on size leaves its place unchanged.
    state_->order.splice(state_->order.begin(), state_->order, it->second.position);
    return kept.image;
}

// True even for an image too small for the size somebody needs, and it doesn't count as a use.
bool ProjectThumbnailCache::containsThumbnail(const std::string& path) const {
    return state_->entries.count(path) > 0;
}

void ProjectThumbnailCache::insertThumbnail(const std::string& path, const Thumbnail& thumbnail) {
    // Removing first keeps the old cost from being counted twice. It also means that a null image,
    // or one larger than the whole budget, leaves the path without an entry.
    state_->remove(path);
    const qint64 cost = thumbnail.image.sizeInBytes();
    if (thumbnail.image.isNull() || cost > state_->budget) return;
    state_->order.push_front(path);
    state_->entries[path] = State::Entry{thumbnail, cost, state_->order.begin()};
    state_->cost += cost;
    // With a budget of 100 holding an older 20 and a newer 70, inserting 30 makes 120; dropping
    // the 20 leaves 100, which fits. The new entry is at the front and within the budget, so it
    // survives.
    state_->trim();
}

void ProjectThumbnailCache::removeThumbnail(const std::string& path) {
    state_->remove(path);
}

// Index paths and pending loads are left alone.
void ProjectThumbnailCache::removeAllThumbnails() {
    state_->entries.clear();
    state_->order.clear();
    state_->cost = 0;
}

int ProjectThumbnailCache::thumbnailCount() const {
    return int(state_->entries.size());
}

qint64 ProjectThumbnailCache::costBytes() const {
    return state_->cost;
}

qint64 ProjectThumbnailCache::budgetBytes() const {
    return state_->budget;
}

void ProjectThumbnailCache::setBudgetBytes(qint64 bytes) {
    state_->budget = bytes;
    state_->trim();
}

void ProjectThumbnailCache::recordIndexPath(const std::string& path, const toolkit::IndexPath& indexPath) {
    state_->indexPaths[path] = indexPath;
}

std::optional<toolkit::IndexPath> ProjectThumbnailCache::indexPath(const std::string& path) const {
    auto it = state_->indexPaths.find(path);
    if (it == state_->indexPaths.end()) return std::nullopt;
    return it->second;
}

void ProjectThumbnailCache::removeAllIndexPaths() {
    state_->indexPaths.clear();
}

std::shared_ptr<ProjectThumbnailCache::Ticket> ProjectThumbnailCache::load(const std::string& path,
                                                                           QSize pixelSize, Delivery done) {
    auto asker = std::make_shared<State::Asker>(state_, path, std::move(done));
    auto it = state_->pending.find(path);
    if (it != state_->pending.end()) {
        const std::shared_ptr<Load>& load = it->second.load;
        // Earlier askers may all have cancelled while the read was still queued; this revives it.
        load->wanted = true;
        // Each side grows on its own: 200 by 100 joined by 100 by 300 becomes 200 by 300.
        load->width = std::max(load->width.load(), pixelSize.width());
        load->height = std::max(load->height.load(), pixelSize.height());
        it->second.askers.push_back(asker);
        return asker;
    }
    auto load = std::make_shared<Load>();
    // A default QSize is -1 by -1; it becomes 0 by 0, which fit() takes as no limit.
    load->width = std::max(0, pixelSize.width());
    load->height = std::max(0, pixelSize.height());
    // Registered before submitting, because finish() ignores a result whose path has no pending
    // entry.
    state_->pending[path] = State::Pending{load, {asker}};
    state_->submit(path, load);
    return asker;
}

// Counts paths, not askers, and includes loads whose askers have all cancelled until finish()
// clears them.
int ProjectThumbnailCache::pendingLoads() const {
    return int(state_->pending.size());
}

int ProjectThumbnailCache::readCount() const {
    return state_->reads->load();
}

QImage ProjectThumbnailCache::readPackageThumbnail(const std::string& path) {
    return toolkit::ImageOps::toQImage(bindings::Project::getThumbnailImage(path));
}

// Only ever shrinks: 1000 by 500 into 200 by 200 gives 200 by 100, while 100 by 80 stays as it is.
// The flag is true when nothing was scaled away, and thumbnail() then accepts the image for any
// size.
ProjectThumbnailCache::Thumbnail ProjectThumbnailCache::fit(const QImage& image, QSize pixelSize) {
    if (image.isNull() || pixelSize.isEmpty() ||
        (image.width() <= pixelSize.width() && image.height() <= pixelSize.height()))
        return {image, true};
    return {image.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation), false};
}

} // namespace projects
