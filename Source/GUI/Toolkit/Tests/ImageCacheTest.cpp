/*
 * Drives the image cache step by step, with a fetcher that records requests and a work queue that
 * runs when drained. A load that misses memory queues a disk read; draining the queue leads to a
 * fetch, the test answers it with bytes, and another drain ends in the callback, which adds to the
 * delivered list. That is why load, runWork, answer and runWork follow one another in most tests.
 * The last test covers the fetcher that sits on the network layer, with a recording network
 * beneath it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/NetworkManager.h"

using toolkit::FakeWorkQueue;
using toolkit::ImageCache;
using toolkit::ImageFetcher;

namespace {

// Encodes a one-colour picture in memory, the buffer writing straight into the byte array. RGB32
// has no alpha, so the picture is opaque.
QByteArray png(QSize size, QColor color = Qt::red) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Records the requests and answers them when the test says so.
class FakeFetcher : public ImageFetcher {
public:
    // One request as the cache made it; the reply is kept so that the test can choose when, and in
    // which order, fetches end.
    struct Pending {
        QUrl url;
        int64_t maxBytes;
        Reply reply;
    };

    // Returns true for a request taken and does not reply from inside the call, which lets a test
    // add or cancel loads while the fetch is still open.
    bool fetch(const QUrl& url, int64_t maxBytes, Reply reply) override {
        requests.push_back({url, maxBytes, std::move(reply)});
        return true;
    }
    // The index is the order of the requests. An answered request stays in the list, so its size
    // counts the fetches made so far, and at() throws if the expected fetch was not made.
    void answer(size_t index, const QByteArray& body, const QString& error = {}) {
        requests.at(index).reply(body, error);
    }

    std::vector<Pending> requests;
};

// One call of a load's callback. Tests count these as well as reading them, so a callback made
// twice shows up.
struct Delivery {
    QImage image;
    QString error;
};

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCache::Callback record() {
        return [this](const QImage& image, const QString& error) { delivered.push_back({image, error}); };
    }
    void runWork() {
        // Drains again until nothing ran, because work that ends can queue more work.
        while (work.drain() > 0) {
        }
    }
    // Each call gives a cache with empty memory over the same folder, which is how a test tells a
    // disk hit from a memory hit.
    std::unique_ptr<ImageCache> makeCache() {
        return std::make_unique<ImageCache>(fetcher, work, folder.path());
    }

    // The ".." and the query are there on purpose: they would show up in the folder if the cache
    // built its file name from parts of the URL.
    const QUrl url{QStringLiteral("https://images.example.com/rooms/../thumbs/kitchen.png?size=large")};
    QTemporaryDir folder;
    // The fetcher and the queue outlive the caches, which are locals of the test bodies.
    FakeFetcher fetcher;
    FakeWorkQueue work; // completions run as each work ends, on this (the main) thread
    std::vector<Delivery> delivered;
};

} // namespace

TEST_F(ImageCacheTest, SecondLoadComesFromMemoryAndANewCacheFromTheDisk) {
    auto cache = makeCache();
    cache->load(url, QSizeF(64, 32), 2, {}, nullptr, record());
    runWork(); // the disk has nothing: a fetch
    ASSERT_EQ(fetcher.requests.size(), 1u);
    EXPECT_EQ(fetcher.requests[0].maxBytes, ImageCache::kMaxBodyBytes);
    fetcher.answer(0, png(QSize(400, 200)));
    runWork();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(delivered[0].error.isEmpty());
    EXPECT_EQ(delivered[0].image.size(), QSize(128, 64)); // 64 × 32 points at ratio 2
    EXPECT_EQ(delivered[0].image.devicePixelRatio(), 2.0);
    EXPECT_TRUE(cache->isInMemory(url));

    // The same URL at another size: the original in memory serves it, with no fetch.
    cache->load(url, QSizeF(50, 50), 1, {}, nullptr, record());
    EXPECT_EQ(work.pending(), 1u); // the scaling only, no disk read
    runWork();
    ASSERT_EQ(delivered.size(), 2u);
    // 400 × 200 fitted into 50 × 50 keeps its shape: the smaller factor is 50 / 400, so the height
    // is 200 / 8 = 25.
    EXPECT_EQ(delivered[1].image.size(), QSize(50, 25));
    EXPECT_EQ(fetcher.requests.size(), 1u);

    // On disk under the hash of the URL, and nothing else: no part of the URL is a path.
    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(files, QStringList{ImageCache::diskName(url)});
    EXPECT_EQ(ImageCache::diskName(url).size(), 64);

    // A new cache object finds it on the disk.
    cache = makeCache();
    // The image must come from the file the first cache wrote, since this cache's memory starts
    // empty; the fetch count below stays at 1. The transform mirrors the picture, which leaves its
    // size alone.
    cache->load(
        url, QSizeF(), 1, [](const QImage& image) { return image.mirrored(true, false); }, nullptr, record());
    runWork();
    EXPECT_EQ(fetcher.requests.size(), 1u);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[2].image.size(), QSize(400, 200)); // no size asked: the original's
}

TEST_F(ImageCacheTest, ConcurrentLoadsOfAURLShareOneFetch) {
    auto cache = makeCache();
    cache->load(url, QSizeF(10, 10), 1, {}, nullptr, record());
    cache->load(url, QSizeF(20, 20), 1, {}, nullptr, record());
    runWork();
    // The first two loads meet before the disk read has run, this one after it, when the request
    // is already out. All three have to join the same fetch.
    cache->load(url, QSizeF(30, 30), 1, {}, nullptr, record()); // while the fetch runs
    runWork();
    ASSERT_EQ(fetcher.requests.size(), 1u);
    fetcher.answer(0, png(QSize(100, 100)));
    runWork();
    ASSERT_EQ(delivered.size(), 3u);
    // One body serves three sizes, delivered in the order of the loads: widths 10, 20 and 30.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(delivered[i].image.width(), int(10 * (i + 1)));

    // A failed fetch tells every load waiting for it, once each.
    const QUrl other(QStringLiteral("https://images.example.com/missing.png"));
    cache->load(other, QSizeF(10, 10), 1, {}, nullptr, record());
    cache->load(other, QSizeF(10, 10), 1, {}, nullptr, record());
    runWork();
    ASSERT_EQ(fetcher.requests.size(), 2u);
    fetcher.answer(1, {}, QStringLiteral("HTTP 404"));
    runWork();
    // Three deliveries from before plus one for each of the two failed loads.
    ASSERT_EQ(delivered.size(), 5u);
    EXPECT_EQ(delivered[3].error, QStringLiteral("HTTP 404"));
    EXPECT_EQ(delivered[4].error, QStringLiteral("HTTP 404"));
}

TEST_F(ImageCacheTest, CancelledOrOrphanedLoadsNeverCallBack) {
    auto cache = makeCache();
    const auto cancelled = cache->load(url, QSizeF(10, 10), 1, {}, nullptr, record());
    auto owner = std::make_unique<QObject>();
    // This load is tied to an owner object, which is destroyed below before the queue runs.
    cache->load(url, QSizeF(10, 10), 1, {}, owner.get(), record());
    cache->load(url, QSizeF(10, 10), 1, {}, nullptr, record()); // the one that stays
    cache->cancel(cancelled);
    owner.reset();
    runWork();
    // Request 0 exists because the third load still wants the image; the two dropped loads do not
    // stop its fetch.
    fetcher.answer(0, png(QSize(10, 10)));
    runWork();
    EXPECT_EQ(delivered.size(), 1u);

    // Cancelled after the image is in memory but before its scaling ran.
    const auto late = cache->load(url, QSizeF(5, 5), 1, {}, nullptr, record());
    cache->cancel(late);
    runWork();
    EXPECT_EQ(delivered.size(), 1u);

    // A cache destroyed while its work runs drops the work's completions.
    cache->load(QUrl(QStringLiteral("https://images.example.com/b.png")), QSizeF(), 1, {}, nullptr, record());
    // The load's disk read is still queued here, so its completion arrives when the cache is gone
    // and must not touch it.
    cache.reset();
    runWork();
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ImageCacheTest, RefusesWhatIsNotHttps) {
    auto cache = makeCache();
    // The cases cover other schemes and also an https URL without a host, so a check of the scheme
    // alone would not pass.
    for (const char* refused :
         {"http://images.example.com/a.png", "file:///etc/passwd", "ftp://example.com/a.png",
          "https:///no-host.png", "data:image/png;base64,AAAA"}) {
        SCOPED_TRACE(refused);
        delivered.clear();
        // A refusal is told at once: load returns 0 and the callback has already run with an
        // error, before the queue is drained.
        EXPECT_EQ(cache->load(QUrl(QString::fromLatin1(refused)), QSizeF(), 1, {}, nullptr, record()), 0u);
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_FALSE(delivered[0].error.isEmpty());
    }
    runWork();
    // Draining the queue first makes sure that no refused load had left work behind that would
    // fetch.
    EXPECT_TRUE(fetcher.requests.empty());
    EXPECT_NE(cache->load(url, QSizeF(), 1, {}, nullptr, record()), 0u); // https is taken
}

TEST_F(ImageCacheTest, RefusesBodiesAndImagesAboveTheLimits) {
    auto cache = makeCache();
    struct Case {
        const char* name;
        QByteArray body;
        bool accepted;
    };
    QByteArray large = png(QSize(16, 16));
    // Zeros after a valid PNG bring the body to exactly 1 MiB above the cap. The picture at its
    // head is small and sound, so the refusal comes from the length.
    large.append(QByteArray(int(ImageCache::kMaxBodyBytes + (1 << 20) - large.size()), '\0')); // 11 MB
    // The dimension cases sit on both sides of the limit: kMaxDimension is taken, one pixel more
    // is not. The other side is 1 pixel to keep the images small.
    const Case cases[] = {
        {"an 11 MB body", large, false},
        {"wider than the limit", png(QSize(ImageCache::kMaxDimension + 1, 1)), false},
        {"taller than the limit", png(QSize(1, ImageCache::kMaxDimension + 1)), false},
        {"at the limit", png(QSize(ImageCache::kMaxDimension, 1)), true},
        {"not an image", QByteArray("<html>not found</html>"), false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A URL of its own for each case, so that none is served from what an earlier case stored.
        // The index also names the request to answer and moves on there.
        const QUrl each(QStringLiteral("https://images.example.com/%1.png").arg(index));
        delivered.clear();
        cache->load(each, QSizeF(8, 8), 1, {}, nullptr, record());
        runWork();
        fetcher.answer(size_t(index++), c.body);
        runWork();
        ASSERT_EQ(delivered.size(), 1u);
        // Accepted means an image, no error, and a copy both in memory and on disk; refused means
        // the opposite of all four, so a bad body is not kept.
        EXPECT_EQ(delivered[0].image.isNull(), !c.accepted);
        EXPECT_EQ(delivered[0].error.isEmpty(), c.accepted);
        EXPECT_EQ(cache->isInMemory(each), c.accepted);
        EXPECT_EQ(QFile::exists(folder.path() + QLatin1Char('/') + ImageCache::diskName(each)), c.accepted);
    }
}

TEST_F(ImageCacheTest, MemoryKeepsTheMostRecentlyUsedWithinItsBudget) {
    // Room for two 100 × 100 originals (40 000 bytes each), not three.
    ImageCache cache(fetcher, work, folder.path(), 90000);
    std::vector<QUrl> urls;
    for (int i = 0; i < 3; ++i)
        urls.push_back(QUrl(QStringLiteral("https://images.example.com/%1.png").arg(i)));
    for (size_t i = 0; i < 3; ++i) {
        cache.load(urls[i], QSizeF(), 1, {}, nullptr, record());
        runWork();
        // The loop index matches the request index because the extra load of the first image is
        // served from memory and makes no request.
        fetcher.answer(i, png(QSize(100, 100)));
        runWork();
        // Using the first image again leaves the second as the least recently used. The third
        // would bring the cost to 120 000 bytes, above 90 000, so the second goes and 80 000
        // remain.
        if (i == 1) {
            cache.load(urls[0], QSizeF(), 1, {}, nullptr, record()); // the first, used again
            runWork();
        }
    }
    EXPECT_TRUE(cache.isInMemory(urls[0]));
    EXPECT_FALSE(cache.isInMemory(urls[1]));
    EXPECT_TRUE(cache.isInMemory(urls[2]));
    EXPECT_LE(cache.memoryCost(), 90000);
}

namespace {

// Records the requests the fetcher makes, and the body cap each was made under.
class RecordingNetwork : public platform::NetworkManager {
public:
    struct Request {
        std::string url;
        uint64_t maxBodyBytes;
        platform::NetworkCallback callback;
    };
    bool get(const std::string& url, const platform::NetworkHeaders&,
             platform::NetworkCallback callback) override {
        // The cap is not an argument of get, so it is read from the network object at the moment
        // of the call.
        requests->push_back({url, maxBodyBytes(), std::move(callback)});
        return true;
    }
    bool post(const std::string&, const platform::NetworkHeaders&, const std::string&,
              platform::NetworkCallback) override {
        return false;
    }
    // Shared, because the test gives the network object away to the fetcher and still has to read
    // the list.
    std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();
};

} // namespace

TEST_F(ImageCacheTest, OverlayFadesTheShapeTowardsItsColourAndTheOriginalStaysForOtherLoads) {
    // A red square with a transparent pixel in its corner.
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(Qt::red);
    source.setPixelColor(0, 0, Qt::transparent);
    source.setDevicePixelRatio(2);
    const QImage faded = ImageCache::overlaid(source, Qt::white, 0.4);
    EXPECT_EQ(faded.devicePixelRatio(), 2.0);
    EXPECT_EQ(faded.pixelColor(0, 0).alpha(), 0) << "outside the shape stays transparent";
    const QColor inside = faded.pixelColor(2, 2);
    EXPECT_EQ(inside.alpha(), 255);
    EXPECT_NEAR(inside.red(), 255, 1);
    // Per channel the result is 0.4 × source + 0.6 × overlay colour, so green is 0.4 × 0 + 0.6 ×
    // 255 = 153.
    EXPECT_NEAR(inside.green(), 153, 2); // 0.4 of red's 0 over 0.6 of white's 255
    EXPECT_NEAR(inside.blue(), 153, 2);
    EXPECT_TRUE(ImageCache::overlaid(QImage(), Qt::white, 0.4).isNull());

    // Through the cache: the faded load does not replace the original that a plain load gets.
    auto cache = makeCache();
    cache->load(url, QSizeF(8, 8), 1, ImageCache::overlay(Qt::white, 0.4), nullptr, record());
    runWork();
    ASSERT_EQ(fetcher.requests.size(), 1u);
    fetcher.answer(0, png(QSize(8, 8), Qt::blue));
    runWork();
    cache->load(url, QSizeF(8, 8), 1, {}, nullptr, record());
    runWork();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(fetcher.requests.size(), 1u);
    // Blue has no red of its own; the fade gives it 0.6 × 255 = 153, and the bound of 140 leaves
    // room for rounding.
    EXPECT_GT(delivered[0].image.pixelColor(4, 4).red(), 140);
    EXPECT_EQ(delivered[1].image.pixelColor(4, 4), QColor(Qt::blue));
}

TEST(NetworkImageFetcher, AsksTheNetworkUnderTheBodyCapAndTellsFailuresApart) {
    auto network = std::make_unique<RecordingNetwork>();
    // Copied before the move below, after which the network pointer is null.
    auto requests = network->requests;
    toolkit::NetworkImageFetcher fetcher(std::move(network));
    std::vector<std::pair<QByteArray, QString>> replies;
    auto record = [&](const QByteArray& body, const QString& error) { replies.emplace_back(body, error); };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fetcher.fetch(QUrl(QStringLiteral("https://images.example.com/a b.png")),
                                  ImageCache::kMaxBodyBytes, record));
    ASSERT_EQ(requests->size(), 3u);
    // The space in the URL has to reach the network percent-encoded.
    EXPECT_EQ((*requests)[0].url, "https://images.example.com/a%20b.png");
    EXPECT_EQ((*requests)[0].maxBodyBytes, uint64_t(ImageCache::kMaxBodyBytes));
    (*requests)[0].callback(platform::NetworkStatusCode::Finished, "Finished", 200, "OK", "bytes");
    (*requests)[1].callback(platform::NetworkStatusCode::Finished, "Finished", 404, "Not Found", "<html>");
    (*requests)[2].callback(platform::NetworkStatusCode::OtherError, "OtherError", 0, "", "");
    // Three endings are told apart: finished with 200 gives the body, finished with 404 gives the
    // HTTP status as the error, and a request that did not finish gives the status text.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], std::make_pair(QByteArray("bytes"), QString()));
    EXPECT_TRUE(replies[1].first.isEmpty()); // an error page is not an image
    EXPECT_EQ(replies[1].second, QStringLiteral("HTTP 404"));
    EXPECT_EQ(replies[2].second, QStringLiteral("OtherError"));
}
