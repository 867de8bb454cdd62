// Decoding an animated GIF into the entries an image view plays: 60 frames of 320 × 240
// (diagonal stripes in four colours that move a step each frame), delays of 0.1 and 0.2 s
// in turn, decoded from memory with every frame read once and each repeated by its delay.
// One iteration is one whole GIF; "s_per_gif" quotes it. Offscreen.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <vector>

#include "GUI/AppShell/AnimatedImage.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 60;

void word(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// LZW data of 2-bit pixels with 3-bit codes only: a clear code before every two literals
// keeps the code table from growing.
QByteArray lzw(const std::vector<int>& pixels) {
    QByteArray bytes;
    uint32_t buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            bytes.append(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0) put(4);
        put(pixels[i]);
    }
    put(5);
    if (bits > 0) bytes.append(char(buffer & 0xff));
    return bytes;
}

QByteArray makeGif() {
    QByteArray out("GIF89a");
    word(out, kWidth);
    word(out, kHeight);
    out.append(char(0x91)); // global colour table of 4 entries
    out.append(char(0));
    out.append(char(0));
    const uint8_t palette[12] = {20, 20, 20, 230, 60, 60, 60, 200, 90, 60, 90, 230};
    out.append(reinterpret_cast<const char*>(palette), 12);
    std::vector<int> pixels(size_t(kWidth) * kHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels[size_t(y) * kWidth + x] = ((x + y) / 24 + frame) % 4;
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x04));
        word(out, frame % 2 == 0 ? 10 : 20);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        word(out, 0);
        word(out, 0);
        word(out, kWidth);
        word(out, kHeight);
        out.append(char(0));
        out.append(char(2));
        const QByteArray data = lzw(pixels);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
