// Many computed properties reading one shared stored property, the way every entity of a
// site reads the level, the edition mode or the site's light (a room's frame reads a
// dozen such): the per-reader cost of the graph work as the number of readers grows.
//
// - BM_SharedSourceChange: the shared property changes, then every reader is read: each
//   recomputes, reading the shared property and its own input again.
// - BM_ReaderChurn: a tenth of the readers are destroyed and made again (renderables of
//   rebuilt parts), then read once: their links to the shared property are removed and
//   made.
//
// Readers are allocated one by one, so that they lie apart in memory as entities do. Both
// report `per_reader`; the growth is the ratio of the per-reader times.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace property_shared_read_bench {

namespace {

struct Shared : utilities::PropertyOwner {
    utilities::BasicProperty<int, Shared, &Shared::emptySlot> level{this, 0};
    utilities::BasicProperty<int, Shared, &Shared::emptySlot> mode{this, 1};
};

struct Reader : utilities::PropertyOwner {
    explicit Reader(Shared* site, int at) : shared(site), own(this, at) {}
    int visibleBinding() { return shared->level.get() + shared->mode.get() + own.get(); }

    Shared* shared;
    utilities::BasicProperty<int, Reader, &Reader::emptySlot> own;
    utilities::Property<int, Reader, &Reader::visibleBinding, &Reader::emptySlot> visible{this};
};

void reportPerReader(benchmark::State& state, std::size_t readers) {
    state.counters["readers"] = static_cast<double>(readers);
    state.counters["per_reader"] =
        benchmark::Counter(static_cast<double>(readers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<std::unique_ptr<Reader>> makeReaders(Shared& shared, std::size_t count) {
    std::vector<std::unique_ptr<Reader>> readers;
    std::vector<std::unique_ptr<int[]>> spacers; // keeps the readers apart, like entities
    for (std::size_t i = 0; i < count; ++i) {
        readers.push_back(std::make_unique<Reader>(&shared, static_cast<int>(i)));
        spacers.push_back(std::make_unique<int[]>(64));
        benchmark::DoNotOptimize(readers.back()->visible.get());
    }
    return readers;
}

void BM_SharedSourceChange(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Shared shared;
    auto readers = makeReaders(shared, count);
    int level = 0;
    for (auto _ : state) {
        shared.level.set(++level);
        long sum = 0;
        for (const auto& reader : readers) sum += reader->visible.get();
        benchmark::DoNotOptimize(sum);
    }
    reportPerReader(state, count);
}

void BM_ReaderChurn(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Shared shared;
    auto readers = makeReaders(shared, count);
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count / 10; ++i) {
            next = (next + 7) % count;
            readers[next] = std::make_unique<Reader>(&shared, static_cast<int>(next));
            benchmark::DoNotOptimize(readers[next]->visible.get());
        }
    }
    reportPerReader(state, count / 10);
}

} // namespace

BENCHMARK(BM_SharedSourceChange)->Arg(120)->Arg(936)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderChurn)->Arg(120)->Arg(936)->Arg(8000)->Unit(benchmark::kMicrosecond);

} // namespace property_shared_read_bench
