// Reactive properties against Qt 6 QProperty bindings on the same two graphs.
//
// Chain: a stored source S, then 10,000 computed values; the first is S / 2, each
// next one is the previous plus one. Fan-out: a stored source S, a computed hub
// H = S / 2, and 1,000 computed dependants H + i.
//
// Each iteration changes S once and then reads the end of the chain (or every
// dependant):
//   Propagate: S alternates between 0 and 2, so the first computed value changes
//              and everything below it recomputes.
//   CutOff:    S alternates between 0 and 1, so the first computed value stays 0
//              and nothing below it runs again.
// Graphs are built and read once before timing; only the change + read cycle is
// measured.

#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

#include <QtCore/QProperty>
#include <benchmark/benchmark.h>

#include <memory>

namespace properties_vs_qt {

namespace {

constexpr int kChainLength = 10000;
constexpr int kFanOut = 1000;

// --- Velmora ---------------------------------------------------------------------

struct Source : utilities::PropertyOwner {
    utilities::BasicProperty<int, Source, &Source::emptySlot> value{this, 0};
};

struct ChainNode : utilities::PropertyOwner {
    int valueBinding() { return previous ? previous->value.get() + 1 : source->value.get() / 2; }

    Source* source = nullptr;
    ChainNode* previous = nullptr;
    utilities::Property<int, ChainNode, &ChainNode::valueBinding, &ChainNode::emptySlot> value{this};
};

struct Hub : utilities::PropertyOwner {
    int valueBinding() { return source->value.get() / 2; }

    Source* source = nullptr;
    utilities::Property<int, Hub, &Hub::valueBinding, &Hub::emptySlot> value{this};
};

struct Dependant : utilities::PropertyOwner {
    int valueBinding() { return hub->value.get() + offset; }

    Hub* hub = nullptr;
    int offset = 0;
    utilities::Property<int, Dependant, &Dependant::valueBinding, &Dependant::emptySlot> value{this};
};

void velmoraChain(benchmark::State& state, int step) {
    Source source;
    auto nodes = std::make_unique<ChainNode[]>(kChainLength);
    for (int i = 0; i < kChainLength; ++i) {
        nodes[i].source = &source;
        nodes[i].previous = i == 0 ? nullptr : &nodes[i - 1];
    }
    ChainNode& last = nodes[kChainLength - 1];
    benchmark::DoNotOptimize(last.value.get());
    int next = step;
    for (auto _ : state) {
        source.value.set(next);
        next = step - next;
        benchmark::DoNotOptimize(last.value.get());
    }
}

void velmoraFanOut(benchmark::State& state, int step) {
    Source source;
    Hub hub;
    hub.source = &source;
    auto dependants = std::make_unique<Dependant[]>(kFanOut);
    for (int i = 0; i < kFanOut; ++i) {
        dependants[i].hub = &hub;
        dependants[i].offset = i;
    }
    auto readAll = [&] {
        long sum = 0;
        for (int i = 0; i < kFanOut; ++i) sum += dependants[i].value.get();
        return sum;
    };
    benchmark::DoNotOptimize(readAll());
    int next = step;
    for (auto _ : state) {
        source.value.set(next);
        next = step - next;
        benchmark::DoNotOptimize(readAll());
    }
}

// --- Qt 6 QProperty ----------------------------------------------------------------

void qtChain(benchmark::State& state, int step) {
    QProperty<int> source(0);
    auto nodes = std::make_unique<QProperty<int>[]>(kChainLength);
    nodes[0].setBinding([&source] { return source.value() / 2; });
    for (int i = 1; i < kChainLength; ++i) {
        nodes[i].setBinding([previous = &nodes[i - 1]] { return previous->value() + 1; });
    }
    QProperty<int>& last = nodes[kChainLength - 1];
    benchmark::DoNotOptimize(last.value());
    int next = step;
    for (auto _ : state) {
        source.setValue(next);
        next = step - next;
        benchmark::DoNotOptimize(last.value());
    }
}

void qtFanOut(benchmark::State& state, int step) {
    QProperty<int> source(0);
    QProperty<int> hub;
    hub.setBinding([&source] { return source.value() / 2; });
    auto dependants = std::make_unique<QProperty<int>[]>(kFanOut);
    for (int i = 0; i < kFanOut; ++i) {
        dependants[i].setBinding([&hub, i] { return hub.value() + i; });
    }
    auto readAll = [&] {
        long sum = 0;
        for (int i = 0; i < kFanOut; ++i) sum += dependants[i].value();
        return sum;
    };
    benchmark::DoNotOptimize(readAll());
    int next = step;
    for (auto _ : state) {
        source.setValue(next);
        next = step - next;
        benchmark::DoNotOptimize(readAll());
    }
}

constexpr int kPropagate = 2; // S / 2 alternates between 0 and 1
constexpr int kCutOff = 1;    // S / 2 stays 0

BENCHMARK_CAPTURE(velmoraChain, Propagate, kPropagate);
BENCHMARK_CAPTURE(qtChain, Propagate, kPropagate);
BENCHMARK_CAPTURE(velmoraChain, CutOff, kCutOff);
BENCHMARK_CAPTURE(qtChain, CutOff, kCutOff);
BENCHMARK_CAPTURE(velmoraFanOut, Propagate, kPropagate);
BENCHMARK_CAPTURE(qtFanOut, Propagate, kPropagate);
BENCHMARK_CAPTURE(velmoraFanOut, CutOff, kCutOff);
BENCHMARK_CAPTURE(qtFanOut, CutOff, kCutOff);

} // namespace

} // namespace properties_vs_qt
