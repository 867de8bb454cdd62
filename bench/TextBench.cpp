// Labels drawn with a font: 200 labels of 20 characters built into dynamic storages,
// cold (a new font: every distinct glyph is rasterised and the whole atlas re-sent to GL
// after each) and warm (the glyphs are in the atlas: layout and quads only). Counters:
// atlas uploads and glyphs rasterised per run of 200 labels. Headless GL on Mesa.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Text/FontLinux.h"
#include "Platform/Linux/HeadlessGLContext.h"

namespace text_bench {

namespace {

constexpr int kLabels = 200;
constexpr int kCharacters = 20;

// The process's context, made at first use; null without an EGL device.
platform::HeadlessGLContext* context() {
    static std::unique_ptr<platform::HeadlessGLContext> made = [] {
        std::string whyNot;
        std::unique_ptr<platform::HeadlessGLContext> c = platform::HeadlessGLContext::create(64, 64, &whyNot);
        if (c) engine3D::RenderDriver::initialize();
        return c;
    }();
    return made.get();
}

// Plan labels: room names, areas and lengths, 20 code points each, from a fixed seed.
std::vector<std::string> labels() {
    const std::vector<std::string> pieces = {"Bedroom", "Kitchen", "Bath", "Hall",  "Study", "Salle",
                                             "Étage",   "Garage",  "Loft", "Porch", "Ώρα",   "Кухня"};
    const std::vector<std::string> tail = {"0", "1", "2", "3", "4", "5", "6", "7",
                                           "8", "9", ".", " ", "m", "²", "x"};
    std::mt19937 random(7);
    std::vector<std::string> out;
    for (int i = 0; i < kLabels; ++i) {
        std::string text = pieces[random() % pieces.size()] + " ";
        // Count code points, not bytes.
        auto length = [](const std::string& s) {
            int n = 0;
            for (unsigned char c : s) n += (c & 0xC0) != 0x80;
            return n;
        };
        while (length(text) < kCharacters) text += tail[random() % tail.size()];
        out.push_back(text);
    }
    return out;
}

void buildAll(engine3D::FontLinux& font, const std::vector<std::string>& texts,
              std::vector<engine3D::DynamicStorage>& storages) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (storages[i].isInitialized()) storages[i].setVertexCount(0);
        float width = 0, height = 0;
        font.buildText(texts[i], storages[i], 0, 0, &width, &height);
        benchmark::DoNotOptimize(width);
    }
}

void BM_LabelsCold(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    const std::vector<std::string> texts = labels();
    std::vector<engine3D::DynamicStorage> storages(texts.size());
    double uploads = 0, rasterised = 0;
    for (auto _ : state) {
        engine3D::FontLinux font("HelveticaNeue-Medium", 12, 2);
        buildAll(font, texts, storages);
        uploads += font.getAtlas().getUploadCount() - 1; // the atlas's first, empty upload aside
        rasterised += font.getRasterisedCount();
    }
    state.counters["atlas_uploads"] = benchmark::Counter(uploads, benchmark::Counter::kAvgIterations);
    state.counters["glyphs_rasterised"] = benchmark::Counter(rasterised, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LabelsCold)->Unit(benchmark::kMillisecond);

void BM_LabelsWarm(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    const std::vector<std::string> texts = labels();
    std::vector<engine3D::DynamicStorage> storages(texts.size());
    engine3D::FontLinux font("HelveticaNeue-Medium", 12, 2);
    buildAll(font, texts, storages);
    const int32_t uploadsBefore = font.getAtlas().getUploadCount();
    const int32_t rasterisedBefore = font.getRasterisedCount();
    for (auto _ : state) buildAll(font, texts, storages);
    state.counters["atlas_uploads"] = benchmark::Counter(font.getAtlas().getUploadCount() - uploadsBefore,
                                                         benchmark::Counter::kAvgIterations);
    state.counters["glyphs_rasterised"] =
        benchmark::Counter(font.getRasterisedCount() - rasterisedBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LabelsWarm)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace text_bench
