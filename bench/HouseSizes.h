#pragma once
// The two generated houses every entity benchmark runs on (about 100 and 1,000 wall
// pieces), in microseconds: `BENCHMARK(BM_X)->Apply(bench::atHouseSizes);`. The growth of
// an entity's cost is read as the per-wall time of the larger house over the smaller's.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Core/Tests/Support/GeneratedHouse.h"

namespace bench {

inline void atHouseSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(velmora_test::GeneratedHouse::kAbout100Walls)
        ->Arg(velmora_test::GeneratedHouse::kAbout1000Walls)
        ->Unit(benchmark::kMicrosecond);
}

// Reports the house's wall pieces and `per_wall`, the time of one iteration per wall piece.
inline void reportPerWall(benchmark::State& state, std::size_t walls) {
    state.counters["walls"] = static_cast<double>(walls);
    state.counters["per_wall"] =
        benchmark::Counter(static_cast<double>(walls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The wall entities load the shipped plaster: without the materials the build generates,
// every wall would time a failed search of the material folders and its error line. False,
// with the benchmark skipped, when they are missing.
inline bool haveShippedMaterials(benchmark::State& state) {
    const char* data = std::getenv("VELMORA_DATA_PATH");
    if (data != nullptr && std::filesystem::exists(std::string(data) + "/Materials/enduit_004.mat"))
        return true;
    state.SkipWithError("no shipped materials: build the velmora_shipped_data target first");
    return false;
}

} // namespace bench
