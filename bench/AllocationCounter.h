#pragma once
// A count of every operator new call in the process, for benchmarks that show a steady
// path allocates nothing. A benchmark that calls allocationCount() links the counting
// operator new and delete (malloc and free underneath) in place of the library's, for the
// whole executable; blocks that grow with malloc directly are not seen.

#include <cstddef>

namespace bench {

std::size_t allocationCount();

} // namespace bench
