#pragma once
// Counts of every operator new in the process, for benchmarks that show a steady path
// allocates nothing or that measure what a step keeps and what it needs at its peak. A
// benchmark that calls one of these links the counting operator new and delete (malloc and
// free underneath) in place of the library's, for the whole executable; blocks that grow
// with malloc directly are not seen.

#include <cstddef>

namespace bench {

// operator new calls so far.
std::size_t allocationCount();
// Bytes held by live operator new blocks (their usable sizes).
std::size_t liveBytes();
// The highest liveBytes() since the last resetPeakBytes().
std::size_t peakBytes();
// Starts a new peak at the bytes live now.
void resetPeakBytes();

} // namespace bench
