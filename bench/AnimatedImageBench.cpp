// Decoding an animated GIF into the entries an image view plays: 60 frames of 320 × 240
// (diagonal stripes in four colours that move a step each frame), delays of 0.1 and 0.2 s
// in turn, decoded from memory with every frame read once and each repeated by its delay.
// One iteration is one whole GIF; "s_per_gif" quotes it. Offscreen.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <utility>
#include <vector>

#include "GUI/AppShell/AnimatedImage.h"
#include "GUI/Toolkit/Tests/GifFixture.h"
#include "OffscreenQtMain.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 60;

QByteArray makeGif() {
    const toolkit::testing::GifFixture::Palette palette = {20, 20, 20, 230, 60, 60, 60, 200, 90, 60, 90, 230};
    std::vector<toolkit::testing::GifPixels> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        std::vector<int> pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels[size_t(y) * kWidth + x] = ((x + y) / 24 + frame) % 4;
        frames.push_back({std::move(pixels), frame % 2 == 0 ? 10 : 20});
    }
    return toolkit::testing::GifFixture::encode(kWidth, kHeight, palette, frames);
}

void decodeGif(benchmark::State& state) {
    const QByteArray gif = makeGif();
    qsizetype entries = 0;
    for (auto _ : state) {
        const std::optional<shell::AnimatedImage> animated = shell::AnimatedImage::gifFromData(gif);
        if (!animated) return state.SkipWithError("the GIF did not decode");
        entries = animated->images.size();
        benchmark::DoNotOptimize(animated->images.constData());
    }
    state.counters["entries"] = double(entries);
    state.counters["gif_kb"] = double(gif.size()) / 1024.0;
    state.counters["s_per_gif"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(decodeGif)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
