#pragma once
// A growable array of raw pointers for per-frame lists (render queues, draw lists, light
// queues, batch pools) that must not reallocate once warm. It never owns the pointees.
//
// Removal swaps the last item into the gap, so order is not kept. With keepSpare set, the
// slots between the count and the capacity keep their pointers across reserve, so that a
// pool can hand out objects that stay alive beyond the count (batch storages and batch
// renderables); the user reads them with slot() and takes them back with setCount().
// Slots that never held a pointer are null. An index or count beyond the block is a
// programming error: it logs an ASSERT line (in every build) and reads as null or changes
// nothing. Main thread only; not copyable.
//
// A long-lived list that loses items one by one (a scene's render queues, a light's
// renderable lists) turns on setIndexed: remove() then finds the item through a map from
// pointer to slot instead of scanning, so that emptying a list of N items costs O(N), not
// O(N²). The map is built lazily, on the first removal after anything that may have moved
// items behind its back (data(), slot(), setCount(): a sort, a pool), and then kept up to
// date by append and remove. It is one open-addressed block (SlotIndex) that keeps its
// size when emptied, so that keeping it up to date allocates nothing once warm. Removal still swaps the last
// item into the gap, so the items and their order are exactly those of the scan. A list holding one pointer
// twice falls back to the scan, which removes the first occurrence.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Platform/Assert.h"

namespace engine3D {

// The index of an indexed PointerArray: pointer to slot, open-addressed with linear probing
// in a block of a power of two entries at most half full; removal shifts the entries that
// follow back into the gap, so that no tombstone slows later look-ups. Null is the empty
// key and is never stored.
template <typename T> class PointerSlotIndex {
public:
    static constexpr std::uint64_t kAbsent = ~std::uint64_t{0};

    PointerSlotIndex() = default;
    PointerSlotIndex(PointerSlotIndex&& o) noexcept
        : mEntries(std::move(o.mEntries)), mMask(std::exchange(o.mMask, 0)),
          mSize(std::exchange(o.mSize, 0)) {
        o.mEntries.clear();
    }
    PointerSlotIndex& operator=(PointerSlotIndex&& o) noexcept {
        if (this != &o) {
            mEntries = std::move(o.mEntries);
            o.mEntries.clear();
            mMask = std::exchange(o.mMask, 0);
            mSize = std::exchange(o.mSize, 0);
        }
        return *this;
    }
    PointerSlotIndex(const PointerSlotIndex&) = delete;
    PointerSlotIndex& operator=(const PointerSlotIndex&) = delete;

    // The slot of `key`, or kAbsent.
    std::uint64_t find(const T* key) const {
        if (mSize == 0 || key == nullptr) return kAbsent;
        for (std::uint64_t i = home(key);; i = (i + 1) & mMask) {
            if (mEntries[i].key == key) return mEntries[i].slot;
            if (mEntries[i].key == nullptr) return kAbsent;
        }
    }
    // Adds `key` at `slot`; false (and nothing changed) when the key is already present.
    bool insert(const T* key, std::uint64_t slot) {
        if ((mSize + 1) * 2 > mEntries.size()) grow();
        std::uint64_t i = home(key);
        for (; mEntries[i].key != nullptr; i = (i + 1) & mMask)
            if (mEntries[i].key == key) return false;
        mEntries[i] = {key, slot};
        ++mSize;
        return true;
    }
    // Points the present `key` at `slot`.
    void update(const T* key, std::uint64_t slot) {
        for (std::uint64_t i = home(key);; i = (i + 1) & mMask) {
            if (mEntries[i].key == key) {
                mEntries[i].slot = slot;
                return;
            }
        }
    }
    // Removes `key` when present.
    void erase(const T* key) {
        if (mSize == 0 || key == nullptr) return;
        std::uint64_t i = home(key);
        for (; mEntries[i].key != key; i = (i + 1) & mMask)
            if (mEntries[i].key == nullptr) return;
        // Backward shift: an entry after the gap moves into it unless its home lies
        // cyclically after the gap and at or before the entry.
        for (std::uint64_t j = (i + 1) & mMask; mEntries[j].key != nullptr; j = (j + 1) & mMask) {
            const std::uint64_t h = home(mEntries[j].key);
            if (((j - h) & mMask) >= ((j - i) & mMask)) {
                mEntries[i] = mEntries[j];
                i = j;
            }
        }
        mEntries[i] = {};
        --mSize;
    }
    // Empties the index; the block is kept.
    void clear() {
        if (mSize == 0) return;
        std::fill(mEntries.begin(), mEntries.end(), Entry{});
        mSize = 0;
    }
    // Makes room for n keys without growing again.
    void reserve(std::uint64_t n) {
        if (n * 2 > mEntries.size()) rehash(n * 2);
    }

private:
    struct Entry {
        const T* key = nullptr;
        std::uint64_t slot = 0;
    };

    std::uint64_t home(const T* key) const {
        // Fibonacci hashing of the address; its low bits are alignment.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return ((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mMask;
    }
    void grow() { rehash(std::max<std::uint64_t>(16, mEntries.size() * 2)); }
    void rehash(std::uint64_t atLeast) {
        std::uint64_t n = 16;
        while (n < atLeast) n *= 2;
        std::vector<Entry> old(n);
        old.swap(mEntries);
        mMask = n - 1;
        mSize = 0;
        for (const Entry& entry : old)
            if (entry.key != nullptr) insert(entry.key, entry.slot);
    }

    std::vector<Entry> mEntries;
    std::uint64_t mMask = 0;
    std::uint64_t mSize = 0;
};

template <typename T> class PointerArray {
public:
    PointerArray() = default;
    explicit PointerArray(bool keepSpare) : mKeepSpare(keepSpare) {}
    ~PointerArray() { std::free(mItems); }

    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;
    PointerArray(PointerArray&& o) noexcept
        : mItems(std::exchange(o.mItems, nullptr)), mCapacity(std::exchange(o.mCapacity, 0)),
          mCount(std::exchange(o.mCount, 0)), mKeepSpare(o.mKeepSpare), mIndexed(o.mIndexed),
          mSlots(std::move(o.mSlots)), mSlotsValid(std::exchange(o.mSlotsValid, false)),
          mHasDuplicates(std::exchange(o.mHasDuplicates, false)) {
        o.mSlots.clear();
    }
    PointerArray& operator=(PointerArray&& o) noexcept {
        if (this != &o) {
            std::free(mItems);
            mItems = std::exchange(o.mItems, nullptr);
            mCapacity = std::exchange(o.mCapacity, 0);
            mCount = std::exchange(o.mCount, 0);
            mKeepSpare = o.mKeepSpare;
            mIndexed = o.mIndexed;
            mSlots = std::move(o.mSlots);
            o.mSlots.clear();
            mSlotsValid = std::exchange(o.mSlotsValid, false);
            mHasDuplicates = std::exchange(o.mHasDuplicates, false);
        }
        return *this;
    }

    // Grows the block to n slots when it is smaller; keeps the first count items (every
    // slot with keepSpare). Never shrinks. False only when the allocation failed, in which
    // case the array is unchanged.
    bool reserve(std::uint64_t n) {
        if (mCapacity >= n) return true;
        T** items = static_cast<T**>(std::malloc(n * sizeof(T*)));
        if (items == nullptr) return false;
        const std::uint64_t kept = mKeepSpare ? mCapacity : mCount;
        if (kept > 0) std::memcpy(items, mItems, kept * sizeof(T*));
        std::fill(items + kept, items + n, nullptr);
        std::free(mItems);
        mItems = items;
        mCapacity = n;
        return true;
    }

    // Appends the pointer, growing by max(step, 1) slots when full. False only when the
    // growth failed (the pointer is then not stored).
    bool append(T* item, std::uint64_t step) {
        if (mCapacity < mCount + 1 && !reserve(mCount + std::max<std::uint64_t>(step, 1))) return false;
        mItems[mCount] = item;
        if (mSlotsValid && (item == nullptr || !mSlots.insert(item, mCount))) mHasDuplicates = true;
        ++mCount;
        return true;
    }

    // Removes the first occurrence by moving the last item into its slot; nothing when the
    // pointer is absent. The vacated last slot keeps its pointer (a spare when keepSpare).
    void remove(const T* item) {
        if (mIndexed && mCount > kScanLimit) {
            if (!mSlotsValid) buildSlots();
            if (!mHasDuplicates) {
                const std::uint64_t i = mSlots.find(item);
                if (i == PointerSlotIndex<T>::kAbsent) return;
                mSlots.erase(item);
                removeAt(i);
                if (i < mCount) mSlots.update(mItems[i], i);
                return;
            }
        }
        for (std::uint64_t i = 0; i < mCount; ++i) {
            if (mItems[i] == item) {
                removeAt(i);
                dropSlots();
                return;
            }
        }
    }

    // Reallocates to exactly count slots; an empty array releases its block.
    void shrinkToFit() {
        if (mCount == mCapacity) return;
        if (mCount == 0) {
            std::free(mItems);
            mItems = nullptr;
            mCapacity = 0;
            return;
        }
        T** items = static_cast<T**>(std::malloc(mCount * sizeof(T*)));
        if (items == nullptr) return; // keep the larger block; nothing is lost
        std::memcpy(items, mItems, mCount * sizeof(T*));
        std::free(mItems);
        mItems = items;
        mCapacity = mCount;
    }

    std::uint64_t count() const { return mCount; }
    std::uint64_t capacity() const { return mCapacity; }
    bool empty() const { return mCount == 0; }
    bool keepSpare() const { return mKeepSpare; }
    void setKeepSpare(bool keep) { mKeepSpare = keep; }
    bool indexed() const { return mIndexed; }
    void setIndexed(bool on) {
        mIndexed = on;
        dropSlots();
    }

    // The item at i; null past the count.
    T* operator[](std::uint64_t i) const {
        VMR_ASSERT(i < mCount, nullptr, "PointerArray: index %llu past the count %llu",
                   static_cast<unsigned long long>(i), static_cast<unsigned long long>(mCount));
        return mItems[i];
    }
    // Any slot below the capacity, including the spares beyond the count. Past the
    // capacity: a detached null slot, so that a stray write lands nowhere.
    T*& slot(std::uint64_t i) {
        mOutOfRange = nullptr;
        dropSlots();
        VMR_ASSERT(i < mCapacity, mOutOfRange, "PointerArray: slot %llu past the capacity %llu",
                   static_cast<unsigned long long>(i), static_cast<unsigned long long>(mCapacity));
        return mItems[i];
    }
    // Moves the count within the capacity (a pool taking back or releasing spare slots); a
    // count past the capacity is refused.
    void setCount(std::uint64_t n) {
        VMR_ASSERT_VOID(n <= mCapacity, "PointerArray: count %llu past the capacity %llu",
                        static_cast<unsigned long long>(n), static_cast<unsigned long long>(mCapacity));
        mCount = n;
        dropSlots();
    }

    T* const* begin() const { return mItems; }
    T* const* end() const { return mItems + mCount; }
    // Writable items (a sort in place): the removal index is rebuilt on the next removal.
    T** data() {
        dropSlots();
        return mItems;
    }

private:
    // Below this count a scan is as quick as a map look-up and needs no index.
    static constexpr std::uint64_t kScanLimit = 16;

    void removeAt(std::uint64_t i) {
        mItems[i] = mItems[mCount - 1];
        --mCount;
    }
    void buildSlots() {
        mSlots.clear();
        mSlots.reserve(mCount);
        mHasDuplicates = false;
        for (std::uint64_t i = 0; i < mCount; ++i)
            if (mItems[i] == nullptr || !mSlots.insert(mItems[i], i)) mHasDuplicates = true;
        mSlotsValid = true;
    }
    void dropSlots() {
        if (!mSlotsValid) return;
        mSlots.clear();
        mSlotsValid = false;
        mHasDuplicates = false;
    }

    T** mItems = nullptr;
    std::uint64_t mCapacity = 0;
    std::uint64_t mCount = 0;
    bool mKeepSpare = false;
    T* mOutOfRange = nullptr; // what slot() hands out for an index past the capacity
    bool mIndexed = false;
    PointerSlotIndex<T> mSlots; // item -> slot, while mSlotsValid
    bool mSlotsValid = false;
    bool mHasDuplicates = false; // some item is in two slots: removal scans
};

} // namespace engine3D
