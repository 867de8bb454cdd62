// The image cache serving a grid of thumbnails: 100 JPEG thumbnails of 256 × 256 already
// in the disk cache, each loaded for a cell of 128 points at ratio 2, decoded and scaled
// on the work queue, delivered on the main-thread queue. Cold: a new cache object per
// iteration, so every image is read from the disk and decoded. Warm: one cache, every
// image from memory. Each on a serial queue (argument 1) and on a pool (0). One iteration is the 100 loads,
// until the last is delivered; "s_per_image" is the time of one. Offscreen; nothing is fetched.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "OffscreenQtMain.h"
#include "Platform/MainThreadQueue.h"

namespace {

constexpr int kImages = 100;
constexpr int kSide = 256;
const QSizeF kCell(128, 128);
constexpr qreal kRatio = 2;

// Answers nothing: every image must come from the disk or memory.
class NoFetcher : public toolkit::ImageFetcher {
public:
    bool fetch(const QUrl&, int64_t, Reply) override {
        ++calls;
        return false;
    }
    int calls = 0;
};

// The disk cache, filled once: thumbnails of different shades, as JPEG.
struct Thumbnails {
    Thumbnails() {
        for (int i = 0; i < kImages; ++i) {
            urls.push_back(QUrl(QStringLiteral("https://images.velmora.example/thumbs/%1.jpg").arg(i)));
            QImage image(kSide, kSide, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, kSide, kSide);
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 80, 240));
            gradient.setColorAt(1, QColor::fromHsv((i * 53) % 360, 200, 40));
            painter.fillRect(image.rect(), gradient);
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG", 85);
            QFile file(folder.path() + QLatin1Char('/') + toolkit::ImageCache::diskName(urls.back()));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
    }
    QTemporaryDir folder;
    std::vector<QUrl> urls;
};

const Thumbnails& thumbnails() {
    static const Thumbnails made;
    return made;
}

// Loads every thumbnail and pumps the main-thread queue until all are delivered.
bool loadAll(toolkit::ImageCache& cache, platform::MainThreadQueue& queue) {
    int delivered = 0;
    bool ok = true;
    for (const QUrl& url : thumbnails().urls)
        cache.load(url, kCell, kRatio, {}, nullptr, [&](const QImage& image, const QString&) {
            ok = ok && image.width() == int(kCell.width() * kRatio);
            ++delivered;
        });
    while (delivered < kImages) {
        queue.waitForWork(std::chrono::milliseconds(50));
        queue.pump();
    }
    return ok;
}

void perImage(benchmark::State& state) {
    state.counters["s_per_image"] = benchmark::Counter(
        kImages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The work queue of the benchmark's argument: 1, a serial queue; 0, a pool of the
// machine's ideal thread count.
std::unique_ptr<toolkit::ThreadWorkQueue> workQueue(platform::MainThreadQueue& queue, int64_t threads) {
    return std::make_unique<toolkit::ThreadWorkQueue>(
        queue, threads == 1 ? toolkit::ThreadWorkQueue::Mode::Serial : toolkit::ThreadWorkQueue::Mode::Pooled,
        int(threads));
}

void cold(benchmark::State& state) {
    platform::MainThreadQueue queue;
    auto workers = workQueue(queue, state.range(0));
    toolkit::ThreadWorkQueue& work = *workers;
    NoFetcher fetcher;
    for (auto _ : state) {
        toolkit::ImageCache cache(fetcher, work, thumbnails().folder.path());
        if (!loadAll(cache, queue)) state.SkipWithError("an image came back wrong");
    }
    if (fetcher.calls != 0) state.SkipWithError("an image was fetched");
    perImage(state);
}

void warm(benchmark::State& state) {
    platform::MainThreadQueue queue;
    auto workers = workQueue(queue, state.range(0));
    toolkit::ThreadWorkQueue& work = *workers;
    NoFetcher fetcher;
    toolkit::ImageCache cache(fetcher, work, thumbnails().folder.path());
    loadAll(cache, queue);
    for (auto _ : state)
        if (!loadAll(cache, queue)) state.SkipWithError("an image came back wrong");
    if (fetcher.calls != 0) state.SkipWithError("an image was fetched");
    perImage(state);
}

} // namespace

BENCHMARK(cold)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(warm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
