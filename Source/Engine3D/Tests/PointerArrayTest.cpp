/*
 * Exercises a growable array of raw pointers: growth, removal, spare slots, shrinking, moving and
 * checked access. The tests store the addresses of local ints and compare those addresses, so the
 * int values play no part, and the array must not free what it holds. Most results go through one
 * helper that copies the counted items in order, because removal changes the order and that order
 * is part of what is checked. The last two tests hold removal through an index to the result of a
 * plain scan, first over a long pseudo-random run and then over short hand-written sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine3D/SceneGraph/PointerArray.h"
#include "Platform/LogCapture.h"

using engine3D::PointerArray;

namespace {

// Copies the range from begin() to end(), which stops at the count, so spare slots between the
// count and the capacity do not show up here.
std::vector<int*> contents(const PointerArray<int>& array) {
    return {array.begin(), array.end()};
}

} // namespace

TEST(PointerArray, AppendGrowsByTheStepAndAtLeastOne) {
    struct Case {
        std::uint64_t step;
        std::uint64_t capacityAfterFirst;
    };
    // A step of 0 still has to make room for one item. Steps 0 and 1 both give capacity 1, so the
    // second append finds the block full and grows it to 2; steps 16 and 32 still have room.
    for (const Case c : {Case{32, 32}, Case{16, 16}, Case{1, 1}, Case{0, 1}}) {
        PointerArray<int> array;
        int a = 0, b = 0;
        array.append(&a, c.step);
        EXPECT_EQ(array.capacity(), c.capacityAfterFirst) << "step " << c.step;
        // The next growth happens only when the block is full.
        array.append(&b, c.step);
        EXPECT_EQ(array.capacity(), c.capacityAfterFirst == 1 ? 2u : c.capacityAfterFirst)
            << "step " << c.step;
        EXPECT_EQ(contents(array), (std::vector<int*>{&a, &b}));
    }
}

TEST(PointerArray, RemoveMovesTheLastItemIntoTheGap) {
    int a = 0, b = 0, c = 0, absent = 0;
    struct Case {
        const char* name;
        int* removed;
        std::vector<int*> expected;
    };
    const Case cases[] = {
        {"first", &a, {&c, &b}},
        {"middle", &b, {&a, &c}},
        {"last", &c, {&a, &b}},
        {"absent", &absent, {&a, &b, &c}},
    };
    for (const Case& t : cases) {
        PointerArray<int> array;
        for (int* p : {&a, &b, &c}) array.append(p, 32);
        array.remove(t.removed);
        // Order matters in this comparison: removing &a from {a, b, c} puts c in slot 0 and gives
        // {c, b}, not {b, c}.
        EXPECT_EQ(contents(array), t.expected) << t.name;
        EXPECT_EQ(array.capacity(), 32u) << t.name;
    }
    // Only the first occurrence goes.
    PointerArray<int> twice;
    for (int* p : {&a, &b, &a}) twice.append(p, 4);
    twice.remove(&a);
    // The last item, itself &a, moves into slot 0 and leaves {&a, &b}; removing both occurrences
    // would leave only &b.
    EXPECT_EQ(contents(twice), (std::vector<int*>{&a, &b}));
}

TEST(PointerArray, SpareSlotsSurviveGrowthOnlyWhenKept) {
    int items[4] = {};
    for (const bool keepSpare : {true, false}) {
        PointerArray<int> pool(keepSpare);
        // Four appends with a step of 4 fill the block exactly, so the later reserve(8) has to
        // grow it.
        for (int& item : items) pool.append(&item, 4);
        // Hand back the last two: they stay in their slots beyond the count.
        pool.setCount(2);
        pool.reserve(8);
        EXPECT_EQ(pool.count(), 2u);
        EXPECT_EQ(pool.capacity(), 8u);
        // slot() is bounded by the capacity and so can read beyond the count of 2, where the
        // handed-back items are.
        EXPECT_EQ(pool.slot(2), keepSpare ? &items[2] : nullptr) << keepSpare;
        EXPECT_EQ(pool.slot(3), keepSpare ? &items[3] : nullptr) << keepSpare;
        EXPECT_EQ(pool.slot(7), nullptr);
        // reserve never shrinks.
        pool.reserve(2);
        EXPECT_EQ(pool.capacity(), 8u);
    }
}

TEST(PointerArray, ShrinkToFit) {
    int a = 0, b = 0;
    PointerArray<int> array;
    array.append(&a, 32);
    array.append(&b, 32);
    array.shrinkToFit();
    EXPECT_EQ(array.capacity(), 2u);
    EXPECT_EQ(contents(array), (std::vector<int*>{&a, &b}));

    PointerArray<int> empty;
    empty.append(&a, 32);
    empty.remove(&a);
    empty.shrinkToFit();
    // With no items left the block itself goes, which is why data() is null and not just the
    // capacity zero.
    EXPECT_EQ(empty.capacity(), 0u);
    EXPECT_EQ(empty.data(), nullptr);
    // Still usable afterwards.
    empty.append(&b, 0);
    EXPECT_EQ(contents(empty), (std::vector<int*>{&b}));
}

TEST(PointerArray, MoveHandsOverTheBlock) {
    int a = 0;
    PointerArray<int> source(true);
    source.append(&a, 8);
    PointerArray<int> target(std::move(source));
    EXPECT_EQ(contents(target), (std::vector<int*>{&a}));
    EXPECT_TRUE(target.keepSpare());
    EXPECT_EQ(source.capacity(), 0u);
    EXPECT_EQ(source.data(), nullptr);
}

TEST(PointerArray, IndicesPastTheBlockAreRefusedInEveryBuild) {
    int a = 0, b = 0;
    PointerArray<int> array;
    array.append(&a, 2);
    platform::ScopedLogCapture log;

    // Each refused call adds one assertion to the log, in call order: this read is entry 0, the
    // write to slot 2 entry 1, the read of it entry 2 and setCount(3) entry 3.
    EXPECT_EQ(array[1], nullptr); // within the capacity, past the count
    array.slot(2) = &b;           // past the capacity: lands nowhere
    EXPECT_EQ(array.slot(2), nullptr);
    array.setCount(3);
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(contents(array), (std::vector<int*>{&a}));

    const auto asserts = log.at(platform::kLogAssert);
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(asserts.size(), 4u);
    EXPECT_EQ(asserts[0].text, "PointerArray: index 1 past the count 1 (assertion failed: i < mCount)");
    EXPECT_EQ(asserts[1].text, "PointerArray: slot 2 past the capacity 2 (assertion failed: i < mCapacity)");
    EXPECT_EQ(asserts[3].text,
              "PointerArray: count 3 past the capacity 2 (assertion failed: n <= mCapacity)");
    EXPECT_EQ(asserts[0].file, "PointerArray.h");
}

// The removal index of a long-lived list must leave exactly what the scan leaves, whatever
// came between: sorts in place, pools moving the count, items added back before they could
// be found again, items removed twice or never added, the same item held twice.
TEST(PointerArray, IndexedRemovalLeavesWhatTheScanLeaves) {
    std::vector<int> pool(64);
    std::vector<int*> reference; // the scan's rule: the last item moves into the gap
    const auto scanRemove = [&reference](int* item) {
        const auto it = std::find(reference.begin(), reference.end(), item);
        if (it == reference.end()) return;
        *it = reference.back();
        reference.pop_back();
    };
    PointerArray<int> array;
    array.setIndexed(true);
    std::uint32_t seed = 12345u;
    const auto next = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps modulo 2^32, so the fixed seed replays the same steps on each
        // run. The shift drops the low bits, which repeat after short periods in a generator of
        // this kind.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        int* item = &pool[next(static_cast<std::uint32_t>(pool.size()))];
        switch (next(10)) {
        case 0:
        case 1:
        case 2: // add; now and then one already held
            // A held item is added again about once in 50 tries; otherwise the break leaves the
            // switch, not the loop.
            if (std::find(reference.begin(), reference.end(), item) != reference.end() && next(50) != 0)
                break;
            array.append(item, 32);
            reference.push_back(item);
            break;
        case 3: // a frame's sort in place
            // Writing through data() reorders the slots without a call to the array's own methods,
            // so positions an index recorded earlier may no longer hold.
            std::sort(array.data(), array.data() + array.count(), std::greater<>());
            std::sort(reference.begin(), reference.end(), std::greater<>());
            break;
        case 4: // a pool taking back its count as it was
            array.setCount(array.count());
            break;
        default: // remove, often what is absent or was just removed
            array.remove(item);
            scanRemove(item);
            break;
        }
        // Stops at the first difference, since later steps would only repeat it.
        ASSERT_EQ(contents(array), reference) << "step " << step;
    }
}

TEST(PointerArray, IndexedRemovalTable) {
    std::vector<int> items(40);
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to this plain function pointer; each takes
        // its list as an argument and can run on both.
        void (*run)(PointerArray<int>&, std::vector<int>&);
    };
    // 40 items in order, then the case's steps, on an indexed list and on a scanned one.
    const Case cases[] = {
        {"remove then add back before the next sort",
         [](PointerArray<int>& a, std::vector<int>& v) {
             a.remove(&v[3]);
             a.append(&v[3], 32);
             // The re-added v[3] is now last, so it moves into slot 5, and the next removal must
             // find it there rather than in slot 3 or 39.
             a.remove(&v[5]);
             a.remove(&v[3]);
         }},
        {"remove twice",
         [](PointerArray<int>& a, std::vector<int>& v) {
             a.remove(&v[0]);
             a.remove(&v[0]);
         }},
        {"remove the last item", [](PointerArray<int>& a, std::vector<int>& v) { a.remove(&v[39]); }},
        {"sorted, then emptied from the front as a destructor does",
         [](PointerArray<int>& a, std::vector<int>&) {
             std::reverse(a.data(), a.data() + a.count());
             // After the reversal v[39] leaves first and v[0] takes slot 0, then v[1], and so on;
             // after 30 removals slot 0 holds v[29], followed by v[38] down to v[30].
             for (int i = 0; i < 30; ++i) a.remove(a[0]);
         }},
        {"an item held twice goes from its first slot",
         [](PointerArray<int>& a, std::vector<int>& v) {
             a.remove(&v[7]); // the index is built
             a.append(&v[2], 32);
             a.remove(&v[2]);
             a.remove(&v[9]);
         }},
        {"a null item, which the index cannot hold",
         [](PointerArray<int>& a, std::vector<int>& v) {
             a.remove(&v[3]); // the index is built
             a.append(nullptr, 32);
             // The null is last and moves into slot 8. The first remove(nullptr) must find it
             // there, and the second finds none and must change nothing.
             a.remove(&v[8]);
             a.remove(nullptr);
             a.remove(nullptr);
             a.remove(&v[12]);
         }},
        {"moved with its index",
         [](PointerArray<int>& a, std::vector<int>& v) {
             a.remove(&v[1]);
             PointerArray<int> moved(std::move(a));
             moved.remove(&v[4]);
             // The list goes out and back, with a removal at each stop, so positions must stay
             // right for whichever object holds the block.
             a = std::move(moved);
             a.remove(&v[6]);
         }},
    };
    for (const Case& c : cases) {
        PointerArray<int> indexed;
        indexed.setIndexed(true);
        PointerArray<int> scanned;
        for (int& item : items) {
            indexed.append(&item, 32);
            scanned.append(&item, 32);
        }
        c.run(indexed, items);
        c.run(scanned, items);
        EXPECT_EQ(contents(indexed), contents(scanned)) << c.name;
    }
}
