// The image operations the catalogue runs while it configures its cells: recolouring a
// material's thumbnail by luminance (colorized) and the black-and-white copy of a locked
// trophy (noir), each over 100 thumbnails of 256 × 256 with translucent edges. One
// iteration is the 100 thumbnails; "s_per_thumbnail" is the time of one. Offscreen.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <vector>

#include "GUI/Toolkit/ImageOps.h"
#include "OffscreenQtMain.h"

namespace {

constexpr int kThumbnails = 100;
constexpr int kSide = 256;

// Thumbnails of different shades: a radial gradient over a disc, transparent outside it.
const std::vector<QImage>& thumbnails() {
    static const std::vector<QImage> images = [] {
        std::vector<QImage> made;
        for (int i = 0; i < kThumbnails; ++i) {
            QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QRadialGradient gradient(kSide / 2.0, kSide / 2.0, kSide / 2.0);
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 80, 240));
            gradient.setColorAt(1, QColor::fromHsv((i * 53) % 360, 200, 40));
            painter.setBrush(gradient);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QRectF(4, 4, kSide - 8, kSide - 8));
            painter.end();
            made.push_back(image);
        }
        return made;
    }();
    return images;
}

void perThumbnail(benchmark::State& state) {
    state.counters["s_per_thumbnail"] = benchmark::Counter(
        kThumbnails, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void colorized(benchmark::State& state) {
    const std::vector<QImage>& images = thumbnails();
    const QColor overlay(60, 118, 232);
    for (auto _ : state) {
        for (const QImage& image : images) {
            QImage out = toolkit::ImageOps::colorized(image, overlay);
            benchmark::DoNotOptimize(out.constBits());
        }
    }
    perThumbnail(state);
}

void noir(benchmark::State& state) {
    const std::vector<QImage>& images = thumbnails();
    for (auto _ : state) {
        for (const QImage& image : images) {
            QImage out = toolkit::ImageOps::noir(image);
            benchmark::DoNotOptimize(out.constBits());
        }
    }
    perThumbnail(state);
}

} // namespace

BENCHMARK(colorized)->Unit(benchmark::kMillisecond);
BENCHMARK(noir)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
