#pragma once
// Images from the web for cells and pages: load(url, size, postProcess, callback) gives a
// token and, later, the image decoded, scaled to the size asked for (points × the device
// pixel ratio) and passed through the caller's post-processing, on the main thread.
//
// Two levels: memory (a QCache costed in bytes, least recently used out first, holding the
// originals so that one download serves every size) and a disk folder (the caches root's
// "images", each file named by the SHA-256 of its URL, so that no part of a URL ever
// becomes a path). What is on neither is fetched once, however many loads ask for it
// meanwhile. Reading, decoding, scaling and post-processing run on the WorkQueue.
//
// Outside bytes are held to limits: https only (the fetcher checks certificates), bodies
// of at most kMaxBodyBytes, decoded images of at most kMaxDimension pixels a side.
//
// cancel(token) (a cell being reused) or the owner's end drops a load: its callback never
// runs. Whoever makes the cache owns it; work still running when it ends is dropped. Main
// thread.

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace toolkit {

class ImageFetcher;
class WorkQueue;

class ImageCache {
public:
    using Token = uint64_t; // 0 is never a load
    // Runs on a worker with the scaled image; answers the image to deliver.
    using PostProcess = std::function<QImage(const QImage&)>;
    // A null image and the reason when the load failed.
    using Callback = std::function<void(const QImage& image, const QString& error)>;

    static constexpr int64_t kMaxBodyBytes = int64_t(10) << 20;
    static constexpr int kMaxDimension = 8192;
    static constexpr int64_t kDefaultMemoryBytes = int64_t(64) << 20;

    // Neither the fetcher nor the work queue is owned; both outlive the cache.
    ImageCache(ImageFetcher& fetcher, WorkQueue& work, const QString& diskFolder,
               int64_t memoryBytes = kDefaultMemoryBytes);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The caches root's "images" folder.
    static QString defaultDiskFolder();
    // The file name of a URL in the disk folder: its SHA-256 in hexadecimal.
    static QString diskName(const QUrl& url);
    // Decodes `bytes` within the limits; a null image and the reason otherwise. Any thread.
    static QImage decode(const QByteArray& bytes, QString* error);

    // A post-process that fades an image towards `color`: the image's shape (its alpha) is
    // filled with `color`, then the image is drawn over it at `fraction` opacity (0..1,
    // clamped). Transparent pixels stay transparent; the ratio is kept. A null image
    // stays null. Any thread.
    static QImage overlaid(const QImage& image, const QColor& color, double fraction);
    static PostProcess overlay(const QColor& color, double fraction);

    // Loads `url` scaled to fit `points` × `ratio` pixels (never enlarged; an empty size
    // keeps the original's) and post-processed (may be empty); the image carries `ratio`.
    // `owner` (may be null) ends the load with it. A refused URL answers 0 and calls the
    // callback at once with the reason.
    Token load(const QUrl& url, const QSizeF& points, qreal ratio, PostProcess postProcess, QObject* owner,
               Callback callback);
    void cancel(Token token);

    bool isInMemory(const QUrl& url) const;
    int64_t memoryCost() const { return memory_.totalCost(); }
    const QString& diskFolder() const { return folder_; }

private:
    struct Request {
        QSizeF points;
        qreal ratio = 1;
        PostProcess postProcess;
        QPointer<QObject> owner;
        bool owned = false;
        Callback callback;
    };
    struct Decoded {
        QImage image;
        QString error;
    };

    void readDisk(const QString& key);
    void fetch(const QString& key);
    void stored(const QString& key, const QImage& image);
    void fail(const QString& key, const QString& error);
    void deliver(Token token, const QImage& original);
    QString diskPath(const QString& key) const;

    ImageFetcher& fetcher_;
    WorkQueue& work_;
    QString folder_;
    QCache<QString, QImage> memory_;
    std::map<Token, Request> requests_;
    std::map<QString, std::vector<Token>> loading_; // URL → the loads waiting for it
    Token lastToken_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>(); // completions check it is still here
};

} // namespace toolkit
