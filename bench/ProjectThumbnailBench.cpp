// The projects grid's thumbnails: 200 real project packages, each with a 355 × 355 PNG
// thumbnail entry, loaded for cells of 158 points at ratio 2 through the thumbnail cache.
//
// - BM_ColdThumbnails: a new cache per iteration, so every package is opened, its entry
//   decoded and scaled on a pool of 4 workers; the main thread asks for the 200, then pumps
//   the main-thread queue and Qt's events until the last one was delivered and cached.
//   "max_stall_ms" is the longest stretch of main-thread work between two checks (the
//   asking included): what a frame would wait for. Goal: ≤ 16 ms. "asking_ms" is the
//   asking alone.
// - BM_CachedThumbnails: the 200 served from the cache, as when scrolling back.
// One iteration is the 200; "s_per_thumbnail" is the time of one. Offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "GUI/Projects/ProjectThumbnailCache.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "OffscreenQtMain.h"
#include "Platform/FileHelper.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/MainThreadQueue.h"

namespace project_thumbnail_bench {

constexpr int kPackages = 200;
constexpr int kSide = 355;
constexpr int kCellPixels = 316; // 158 points at ratio 2
constexpr int kWorkers = 4;

using Clock = std::chrono::steady_clock;

// A picture with some detail, so the PNG decodes like a rendered house, not a flat fill.
std::string thumbnailPng(int seed) {
    platform::Image picture(kSide, kSide, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
    std::uint8_t* data = picture.data();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = data + (std::size_t(y) * kSide + x) * 4;
            p[0] = std::uint8_t((x * 3 + seed * 17) & 0xFF);
            p[1] = std::uint8_t((y * 5 + (x ^ y)) & 0xFF);
            p[2] = std::uint8_t(((x * y) >> 5) + seed);
            p[3] = 0xFF;
        }
    std::vector<std::uint8_t> bytes;
    platform::ImageEncoder::encodePng(picture, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The packages, made once for the whole run.
const std::vector<std::string>& packages() {
    static QTemporaryDir folder;
    static std::vector<std::string> paths;
    if (!paths.empty()) return paths;
    for (int i = 0; i < kPackages; ++i) {
        const std::string path = folder.filePath(QStringLiteral("project%1.vmra").arg(i)).toStdString();
        platform::FileHelper::writeFileInArchive(path, "mimetype", std::string("application/vmra"), false,
                                                 false);
        platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", thumbnailPng(i), true, false);
        paths.push_back(path);
    }
    return paths;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Stalls {
    double asking = 0;  // ms to ask for the 200
    double longest = 0; // ms, the asking included; negative when a thumbnail came back wrong
};

// Asks for every package and pumps until all were delivered.
Stalls loadAll(projects::ProjectThumbnailCache& cache, platform::MainThreadQueue& mainQueue) {
    const QSize cell(kCellPixels, kCellPixels);
    int delivered = 0;
    bool wrong = false;
    Clock::time_point start = Clock::now();
    std::vector<std::shared_ptr<projects::ProjectThumbnailCache::Ticket>> tickets;
    tickets.reserve(kPackages);
    for (const std::string& path : packages())
        tickets.push_back(
            cache.load(path, cell, [&, path](const projects::ProjectThumbnailCache::Thumbnail& t) {
                if (t.image.width() != kCellPixels) wrong = true;
                cache.insertThumbnail(path, t);
                ++delivered;
            }));
    Stalls stalls;
    stalls.asking = milliseconds(Clock::now() - start);
    stalls.longest = stalls.asking;
    while (delivered < kPackages) {
        mainQueue.waitForWork(std::chrono::milliseconds(5));
        start = Clock::now();
        mainQueue.pump();
        QCoreApplication::processEvents();
        stalls.longest = std::max(stalls.longest, milliseconds(Clock::now() - start));
    }
    if (wrong) stalls.longest = -1;
    return stalls;
}

void perThumbnail(benchmark::State& state) {
    state.counters["s_per_thumbnail"] = benchmark::Counter(
        double(state.iterations()) * kPackages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ColdThumbnails(benchmark::State& state) {
    packages();
    platform::MainThreadQueue mainQueue;
    toolkit::ThreadWorkQueue pool(mainQueue, toolkit::ThreadWorkQueue::Mode::Pooled, kWorkers);
    double worst = 0;
    double asking = 0;
    for (auto _ : state) {
        projects::ProjectThumbnailCache cache(pool);
        const Stalls stalls = loadAll(cache, mainQueue);
        if (stalls.longest < 0) {
            state.SkipWithError("a thumbnail came back wrong");
            return;
        }
        worst = std::max(worst, stalls.longest);
        asking = std::max(asking, stalls.asking);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["asking_ms"] = asking;
    perThumbnail(state);
}

void BM_CachedThumbnails(benchmark::State& state) {
    platform::MainThreadQueue mainQueue;
    toolkit::ThreadWorkQueue pool(mainQueue, toolkit::ThreadWorkQueue::Mode::Pooled, kWorkers);
    projects::ProjectThumbnailCache cache(pool);
    if (loadAll(cache, mainQueue).longest < 0) {
        state.SkipWithError("a thumbnail came back wrong");
        return;
    }
    const QSize cell(kCellPixels, kCellPixels);
    int misses = 0;
    for (auto _ : state)
        for (const std::string& path : packages()) {
            const QImage image = cache.thumbnail(path, cell);
            if (image.isNull()) ++misses;
            benchmark::DoNotOptimize(image.constBits());
        }
    if (misses > 0) state.SkipWithError("a thumbnail was not served from the cache");
    perThumbnail(state);
}

} // namespace project_thumbnail_bench

BENCHMARK(project_thumbnail_bench::BM_ColdThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(project_thumbnail_bench::BM_CachedThumbnails)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
