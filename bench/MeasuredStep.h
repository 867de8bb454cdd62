#pragma once
// The timed part of a benchmark's iteration, run out of line under one name, so that
// callgrind can collect it alone, the set-up and the paused parts left out:
//
//     valgrind --tool=callgrind --cache-sim=yes --toggle-collect='*measuredStep*' ...
//
// The step itself runs in a second call (measuredBody), whose call count callgrind records
// inside the collected part: the number of iterations the figures divide by.

namespace bench {

template <typename Step> [[gnu::noinline]] void measuredBody(Step& step) {
    step();
    // Keeps the call a call, out of reach of the optimiser's inlining and tail calls.
    asm volatile("" ::: "memory");
}

template <typename Step> [[gnu::noinline]] void measuredStep(Step&& step) {
    measuredBody(step);
    asm volatile("" ::: "memory");
}

} // namespace bench
