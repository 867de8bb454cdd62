/*
 * Checks an in-memory store of project thumbnails against plain coloured squares, so no package
 * file is read. Some tests insert entries directly and look at the byte budget, the eviction order
 * and which stored sizes satisfy a request. The loading tests call load, which only queues a read,
 * and then drain the queue to run it and collect the answers. Where a main-thread queue is
 * involved, the answers also wait for that queue to be pumped, so the order of drain and pump is
 * part of what is tested.
 */
#include "GUI/Projects/ProjectThumbnailCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/MainThreadQueue.h"

namespace projects {
namespace {

using Thumbnail = ProjectThumbnailCache::Thumbnail;

constexpr int kSide = 355; // a package's thumbnail side

QImage squareOf(int side, QColor colour = Qt::red) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

std::string pathOf(int i) {
    return "/projects/p" + std::to_string(i) + ".vmra";
}

// The cache over a fake pool whose reader counts and answers a thumbnail-sized square.
class ThumbnailCacheTest : public ::testing::Test {
protected:
    // Declared before the cache, which is built on it: members are destroyed in reverse order, so
    // the queue outlives the cache.
    toolkit::FakeWorkQueue queue;
    ProjectThumbnailCache cache{queue, [](const std::string&) { return squareOf(kSide); }};
    std::vector<std::string> answered;

    // Returns the ticket so that a test can cancel this one request. The callback notes only who
    // was answered, so the vector shows both the order of the answers and any that are missing.
    // The default size is an invalid QSize, which asks for no particular size.
    std::shared_ptr<ProjectThumbnailCache::Ticket> ask(const std::string& path, const std::string& who,
                                                       QSize pixels = {}) {
        return cache.load(path, pixels, [this, who](const Thumbnail&) { answered.push_back(who); });
    }
};

// ---- The budget

TEST_F(ThumbnailCacheTest, AThousandThumbnailsStayWithinTheBudgetDroppingTheOldestFirst) {
    const qint64 each = squareOf(kSide).sizeInBytes();
    // At four bytes a pixel one square takes 355 × 355 × 4 = 504,100 bytes, and the division
    // rounds down to whole squares. The test needs a default budget that holds no more than 1000
    // of them, or nothing would be evicted.
    const int fits = int(ProjectThumbnailCache::kDefaultBudgetBytes / each);
    for (int i = 0; i < 1000; ++i) cache.insertThumbnail(pathOf(i), {squareOf(kSide), true});
    EXPECT_LE(cache.costBytes(), ProjectThumbnailCache::kDefaultBudgetBytes);
    EXPECT_EQ(cache.thumbnailCount(), fits);
    // The survivors are the last ones inserted, from 1000 - fits to 999. If 100 fitted, package
    // 899 would be the newest one dropped and 900 the oldest one kept.
    EXPECT_FALSE(cache.containsThumbnail(pathOf(999 - fits)));
    EXPECT_TRUE(cache.containsThumbnail(pathOf(1000 - fits)));
    EXPECT_TRUE(cache.containsThumbnail(pathOf(999)));
}

TEST_F(ThumbnailCacheTest, ReadingAThumbnailKeepsItOverOlderOnes) {
    const qint64 each = squareOf(kSide).sizeInBytes();
    // Room for exactly three squares: a total equal to the budget still fits, so nothing is
    // dropped until the fourth insertion.
    cache.setBudgetBytes(3 * each);
    for (int i = 0; i < 3; ++i) cache.insertThumbnail(pathOf(i), {squareOf(kSide), true});
    ASSERT_FALSE(cache.thumbnail(pathOf(0)).isNull()); // now the most recently used
    cache.insertThumbnail(pathOf(3), {squareOf(kSide), true});
    // Reading 0 makes the order of use 1, 2, 0, so adding 3 pushes out 1 rather than the first
    // inserted.
    EXPECT_TRUE(cache.containsThumbnail(pathOf(0)));
    EXPECT_FALSE(cache.containsThumbnail(pathOf(1)));
    EXPECT_TRUE(cache.containsThumbnail(pathOf(2)));
    EXPECT_TRUE(cache.containsThumbnail(pathOf(3)));
    // Shrinking the budget drops at once, oldest first.
    cache.setBudgetBytes(each);
    EXPECT_EQ(cache.thumbnailCount(), 1);
    EXPECT_TRUE(cache.containsThumbnail(pathOf(3)));
}

TEST_F(ThumbnailCacheTest, ReplacingAnEntryCountsItsBytesOnce) {
    cache.insertThumbnail(pathOf(0), {squareOf(100), false});
    cache.insertThumbnail(pathOf(0), {squareOf(200), false});
    EXPECT_EQ(cache.thumbnailCount(), 1);
    // 200 × 200 × 4 = 160,000 bytes. Without subtracting the replaced 100-pixel image the total
    // would be 200,000 and would drift upwards with each replacement.
    EXPECT_EQ(cache.costBytes(), squareOf(200).sizeInBytes());
    cache.removeAllThumbnails();
    EXPECT_EQ(cache.costBytes(), 0);
}

TEST_F(ThumbnailCacheTest, AnImageLargerThanTheWholeBudgetIsNotKept) {
    // One byte short of a single square, so even an empty cache has no room for it.
    cache.setBudgetBytes(squareOf(kSide).sizeInBytes() - 1);
    cache.insertThumbnail(pathOf(0), {squareOf(kSide), true});
    EXPECT_FALSE(cache.containsThumbnail(pathOf(0)));
    EXPECT_EQ(cache.costBytes(), 0);
}

TEST_F(ThumbnailCacheTest, AnEntrySmallerThanTheCellNeedsIsReadAgainUnlessItIsTheFullPicture) {
    struct Case {
        const char* name;
        int side;
        bool fullSize;
        QSize asked;
        bool served;
    };
    // A scaled 200-pixel entry can serve 200 or 100 but not 300, since the package may hold more
    // detail. The same entry marked as the full picture serves 600 too, because reading again
    // would bring no more pixels.
    const Case cases[] = {
        {"scaled, asked the same", 200, false, QSize(200, 200), true},
        {"scaled, asked smaller", 200, false, QSize(100, 100), true},
        {"scaled, asked larger", 200, false, QSize(300, 300), false},
        {"full picture, asked larger", 200, true, QSize(600, 600), true},
        {"scaled, any size", 200, false, QSize(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.insertThumbnail(pathOf(0), {squareOf(c.side), c.fullSize});
        // A null image is how the cache reports that the entry must be read again. Each case
        // replaces the entry of the same path, so none depends on the one before.
        EXPECT_EQ(!cache.thumbnail(pathOf(0), c.asked).isNull(), c.served);
    }
}

TEST(ThumbnailFit, ScalesDownToTheCellKeepingTheShapeAndNeverUp) {
    struct Case {
        const char* name;
        QSize image;
        QSize cell;
        QSize result;
        bool fullSize;
    };
    // The tighter side sets the scale: 400 × 200 into 100 × 100 gives the smaller of 0.25 and 0.5,
    // hence 100 × 50. An image that needs no shrinking keeps its size and is flagged as the full
    // picture.
    const Case cases[] = {
        {"square into a smaller cell", QSize(355, 355), QSize(158, 158), QSize(158, 158), false},
        {"wide into a square cell", QSize(400, 200), QSize(100, 100), QSize(100, 50), false},
        {"smaller than the cell", QSize(355, 355), QSize(400, 400), QSize(355, 355), true},
        {"no cell size", QSize(355, 355), QSize(), QSize(355, 355), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.image, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        const Thumbnail fitted = ProjectThumbnailCache::fit(image, c.cell);
        EXPECT_EQ(fitted.image.size(), c.result);
        EXPECT_EQ(fitted.fullSize, c.fullSize);
    }
}

TEST_F(ThumbnailCacheTest, IndexPathsAreRecordedPerPackage) {
    EXPECT_FALSE(cache.indexPath(pathOf(0)));
    cache.recordIndexPath(pathOf(0), {0, 3});
    cache.recordIndexPath(pathOf(0), {0, 5});
    EXPECT_EQ(cache.indexPath(pathOf(0)), (toolkit::IndexPath{0, 5}));
    cache.removeAllIndexPaths();
    EXPECT_FALSE(cache.indexPath(pathOf(0)));
}

// ---- Loading

TEST_F(ThumbnailCacheTest, OneReadPerPathAnswersEveryAsker) {
    auto first = ask(pathOf(0), "first", QSize(100, 100));
    auto second = ask(pathOf(0), "second", QSize(100, 100));
    auto other = ask(pathOf(1), "other");
    // Three requests but two paths: the second asker joins the load already pending for the first
    // path.
    EXPECT_EQ(cache.pendingLoads(), 2);
    queue.drain();
    EXPECT_EQ(cache.readCount(), 2);
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second", "other"}));
    EXPECT_EQ(cache.pendingLoads(), 0);
    // The answer is the asker's to keep.
    EXPECT_FALSE(cache.containsThumbnail(pathOf(0)));
}

TEST_F(ThumbnailCacheTest, ALoadEveryoneCancelledBeforeItStartedReadsNothing) {
    auto ticket = ask(pathOf(0), "gone");
    ticket->cancel();
    // Cancelling twice must count as one withdrawal.
    ticket->cancel();
    queue.drain();
    EXPECT_EQ(cache.readCount(), 0);
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(cache.pendingLoads(), 0);
}

TEST_F(ThumbnailCacheTest, ACancelledAskerIsNotAnsweredWhileTheOthersAre) {
    auto gone = ask(pathOf(0), "gone");
    auto stays = ask(pathOf(0), "stays");
    gone->cancel();
    queue.drain();
    EXPECT_EQ(cache.readCount(), 1);
    EXPECT_EQ(answered, std::vector<std::string>{"stays"});
}

TEST_F(ThumbnailCacheTest, TheReadIsScaledToTheLargestSizeAsked) {
    QSize got;
    // The reader gives 355 pixels and the one shared read is scaled to 200, so this asker gets
    // more than the 100 it wanted. The returned tickets are dropped at once and the answer still
    // comes: letting go of a ticket does not cancel.
    cache.load(pathOf(0), QSize(100, 100), [&](const Thumbnail& t) { got = t.image.size(); });
    cache.load(pathOf(0), QSize(200, 200), [](const Thumbnail&) {});
    queue.drain();
    EXPECT_EQ(got, QSize(200, 200));
}

TEST(ThumbnailCacheLoads, AnAskerArrivingAfterASkippedReadIsReadForAgain) {
    // Completions go to the main-thread queue, as with the real pool, so an asker can
    // come between the skipped read and its completion.
    platform::MainThreadQueue mainQueue;
    toolkit::FakeWorkQueue queue(&mainQueue);
    int reads = 0;
    ProjectThumbnailCache cache(queue, [&](const std::string&) {
        ++reads;
        return squareOf(10);
    });
    int answers = 0;
    cache.load(pathOf(0), {}, [&](const Thumbnail&) { ++answers; })->cancel();
    queue.drain(); // skipped: nobody wanted it
    // The path still counts as loading because the skipped read's completion waits in the main
    // queue. This asker joins that load, and would never be answered if the completion simply
    // closed it.
    auto late = cache.load(pathOf(0), {}, [&](const Thumbnail&) { ++answers; });
    mainQueue.pump(); // the skipped load's completion sends the read again
    queue.drain();
    mainQueue.pump();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(answers, 1);
}

TEST(ThumbnailCacheLoads, ACacheGoneBeforeItsLoadsEndAnswersNobody) {
    toolkit::FakeWorkQueue queue;
    int reads = 0;
    int answers = 0;
    // Lives outside the inner scope so that it can be cancelled after the cache has been
    // destroyed.
    std::shared_ptr<ProjectThumbnailCache::Ticket> ticket;
    {
        ProjectThumbnailCache cache(queue, [&](const std::string&) {
            ++reads;
            return squareOf(10);
        });
        ticket = cache.load(pathOf(0), {}, [&](const Thumbnail&) { ++answers; });
    }
    // The work queued by the cache is still here and runs now, so it has to notice that its owner
    // is gone before it reads.
    queue.drain();
    ticket->cancel(); // harmless once the cache is gone
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(answers, 0);
}

TEST(ThumbnailCacheLoads, ThePoolReadsOffTheMainThreadAndAnswersOnIt) {
    platform::MainThreadQueue mainQueue;
    toolkit::ThreadWorkQueue pool(mainQueue, toolkit::ThreadWorkQueue::Mode::Pooled, 4);
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because up to four pool threads run the reader at once.
    std::atomic<int> offMain{0};
    ProjectThumbnailCache cache(pool, [&](const std::string&) {
        if (std::this_thread::get_id() != mainThread) ++offMain;
        return squareOf(20);
    });
    int answeredOnMain = 0;
    for (int i = 0; i < 20; ++i)
        cache.load(pathOf(i), QSize(10, 10), [&](const Thumbnail& t) {
            if (std::this_thread::get_id() == mainThread && t.image.size() == QSize(10, 10)) ++answeredOnMain;
        });
    // The order matters: the reads must have finished and posted their completions before the
    // pump, or some answers would be left in the queue.
    pool.waitForWork();
    mainQueue.pump();
    EXPECT_EQ(offMain.load(), 20);
    EXPECT_EQ(answeredOnMain, 20);
}

} // namespace
} // namespace projects
