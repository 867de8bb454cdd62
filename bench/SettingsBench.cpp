// One preference changed through its setter, the whole settings file rewritten with it
// (serialised, written to a temporary, flushed to the disk and renamed over the file),
// with 0 and 5,000 catalogue "new" marks in the file. The goal is one frame (16 ms) at
// 5,000 marks. The disk's flush dominates: on a loaded machine the figures are noisy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "Core/Application/Settings.h"
#include "Core/Application/SettingsHost.h"

namespace settings_bench {

namespace {

class StartedHost : public core::SettingsHost {
public:
    bool isInitialized() override { return true; }
    void requestRepaint() override {}
    bool isCelShadingLevelAccepted(int level) override { return level <= 1; }
    void setTrophyValue(const std::string&, std::int32_t) override {}
    void incrementTrophyIfEnabled(const std::string&) override {}
};

void BM_SettingsSetterWithSave(benchmark::State& state) {
    const auto marks = static_cast<int>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-settings-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    StartedHost host;
    auto settings = std::make_unique<core::Settings>(&host);
    settings->loadFile((folder / "settings.proto").string());
    core::Settings::StatusMap statuses;
    for (int i = 0; i < marks; ++i) statuses["catalogue_object_" + std::to_string(i)] = i % 3 == 0;
    settings->setObjectsNewStatus(statuses);
    if (!settings->save()) state.SkipWithError("the settings file could not be written");

    bool snap = true;
    for (auto _ : state) {
        snap = !snap;
        settings->setSnap(snap);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "settings.proto"));
    settings.reset();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SettingsSetterWithSave)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace settings_bench
