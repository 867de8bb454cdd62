/*
 * Routes the global new and delete through one malloc and free pair that keeps process-wide
 * counters. Allocating raises the count, the live bytes and, when exceeded, the peak; releasing
 * lowers only the live bytes. Relaxed order suffices because the counters guard no other data.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement new and delete below pair malloc with free; GCC cannot see through the
// replacement at inlined call sites and would flag every delete as mismatched.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<std::size_t> gAllocations{0};
std::atomic<std::size_t> gLiveBytes{0};
std::atomic<std::size_t> gPeakBytes{0};

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would be taken for exhaustion, so an empty request asks for
    // one byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t usable = malloc_usable_size(block);
    const std::size_t live = gLiveBytes.fetch_add(usable, std::memory_order_relaxed) + usable;
    std::size_t peak = gPeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this value is stored or another
    // thread's is at least as high.
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return block;
}

void release(void* block) {
    if (block == nullptr) return;
    // Read before the free, by the measure allocate() added, so the two cancel out.
    gLiveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace bench {

std::size_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

std::size_t liveBytes() {
    return gLiveBytes.load(std::memory_order_relaxed);
}

std::size_t peakBytes() {
    return gPeakBytes.load(std::memory_order_relaxed);
}

// With 300 bytes live and a peak of 900, the peak becomes 300, not zero.
void resetPeakBytes() {
    gPeakBytes.store(gLiveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace bench
