// The copy's catalogue lookup, over the bridge's recording doubles on Qt's offscreen
// platform:
//
// - BM_CopyLookupWalk: the walk that finds the copied object's catalogue record, over a
//   generated catalogue of 5,000 objects spread across the 79 listed categories (joinery,
//   by room, by kind of furnishing), the object the last of the last category, so that
//   every category is asked for its objects and every record compared. Goal: 2 ms a walk,
//   well inside the 100 ms of a button's answer.
//
// The double answers from memory, so the time is the walk's own: every category's list
// copied out of the catalogue, and every identifier compared.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Onboarding/CatalogueCategoryIds.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace editor_copy_lookup_bench {

constexpr int kObjects = 5000;

// The recording application, its catalogue generated: the objects dealt out over the
// categories in the walk's order, the last one the copied object.
struct LookupBench {
    bindings::testing::CallLog log;
    bindings::testing::CatalogueRecords records;
    std::unique_ptr<bindings::testing::RecordingApplication> app;
    std::string lastId;
    size_t categories = 0;

    LookupBench() : app(std::make_unique<bindings::testing::RecordingApplication>(log)) {
        std::vector<std::string> order;
        for (const char* id : onboarding::joineryCategoryIds) order.emplace_back(id);
        for (const char* id : onboarding::roomCategoryIds) order.emplace_back(id);
        for (const char* id : onboarding::furnishingCategoryIds) order.emplace_back(id);
        categories = order.size();
        auto& catalogue = app->databaseManager.answers.objectsByCategory;
        for (int i = 0; i < kObjects; ++i) {
            const std::string& category = order[static_cast<size_t>(i) * order.size() / kObjects];
            const std::string id = "object_" + std::to_string(i);
            catalogue[category].push_back(records.object({id, "Object", category}));
            lastId = id;
        }
    }
};

LookupBench* gBench = nullptr;

void BM_CopyLookupWalk(benchmark::State& state) {
    LookupBench& bench = *gBench;
    std::optional<editor::BuildViewController::CatalogueMatch> match;
    for (auto _ : state) {
        bench::measuredStep(
            [&] { match = editor::BuildViewController::findInCatalogue(*bench.app, bench.lastId); });
        benchmark::DoNotOptimize(match);
        state.PauseTiming();
        bench.log.clear();
        state.ResumeTiming();
    }
    if (!match || match->objects.at(size_t(match->index)).getId() != bench.lastId)
        state.SkipWithError("the copied object was not found");
    state.counters["categories"] = static_cast<double>(bench.categories);
    state.counters["objects"] = kObjects;
}

} // namespace editor_copy_lookup_bench

BENCHMARK(editor_copy_lookup_bench::BM_CopyLookupWalk)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarksOnStage<QApplication>(argc, argv, editor_copy_lookup_bench::gBench);
}
