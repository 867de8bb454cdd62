// The undo history under a realistic load: 50 gestures of 100 commands each.
#include <benchmark/benchmark.h>

#include <memory>

#include "Utilities/UndoCommandGroup.h"

namespace undo_bench {

namespace {

struct Increment : utilities::UndoCommand {
    // Bound by reference, so the counted int has to outlive every stack holding these commands;
    // each benchmark declares `value` before its stack for that reason.
    int& target;
    explicit Increment(int& t) : target(t) {}
    void redo() override { ++target; }
    void undo() override { --target; }
};

constexpr int kGroups = 50;
constexpr int kCommandsPerGroup = 100;

void fill(utilities::UndoStack& stack, int& value) {
    for (int g = 0; g < kGroups; ++g) {
        auto owned = std::make_unique<utilities::UndoCommandGroup>();
        // Taken before the move, which leaves `owned` null. The commands are added through this
        // pointer after the push, so the group must stay alive inside the stack.
        utilities::UndoCommandGroup* group = owned.get();
        stack.push(std::move(owned));
        for (int c = 0; c < kCommandsPerGroup; ++c) group->push(std::make_unique<Increment>(value));
    }
}

void BM_UndoPush50x100(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        // A new stack per iteration keeps the history from growing; its destruction falls within
        // the timed loop too.
        utilities::UndoStack stack;
        fill(stack, value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kCommandsPerGroup);
}
BENCHMARK(BM_UndoPush50x100);

void BM_UndoUndoAllRedoAll50x100(benchmark::State& state) {
    int value = 0;
    utilities::UndoStack stack;
    fill(stack, value);
    for (auto _ : state) {
        stack.goTo(-1);
        // Groups count from 0, so 49 is the last one, and each iteration ends where it began.
        stack.goTo(kGroups - 1);
        benchmark::DoNotOptimize(value);
    }
    // Every command counts twice, once undone and once redone: 2 × 50 × 100 = 10,000 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * 2 * kGroups * kCommandsPerGroup);
}
BENCHMARK(BM_UndoUndoAllRedoAll50x100);

void BM_UndoStepByStep50x100(benchmark::State& state) {
    int value = 0;
    utilities::UndoStack stack;
    fill(stack, value);
    for (auto _ : state) {
        while (stack.canUndo()) stack.undo();
        while (stack.canRedo()) stack.redo();
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kGroups * kCommandsPerGroup);
}
BENCHMARK(BM_UndoStepByStep50x100);

} // namespace

} // namespace undo_bench
