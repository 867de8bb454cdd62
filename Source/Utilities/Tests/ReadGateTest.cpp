// The read gate: a block of property reads skipped while nothing it read changed, run again
// in the same order as plain reads when something did, including a change the block itself
// makes to something it has already read; the count of gates made or unsettled moves with
// every gate that stops being settled.

#include "Utilities/ReadGate.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using utilities::BasicProperty;
using utilities::Property;
using utilities::PropertyOwner;
using utilities::ReadGate;

// S -> A = S / 10 -> D (a side-effect counter over A); T -> B = T. The block reads D then
// B; the log records each binding run. `markAfterReading` makes the block set S after
// it read D, once; `nested` makes it read B inside a second scope on the same gate.
struct Frame : PropertyOwner {
    // The integer division hides small changes: S going from 0 to 5 reruns this binding but leaves
    // A at 0, so D has no reason to run.
    int aBinding() { return log += 'A', s.get() / 10; }
    // The comma operator logs before A is read, so a first evaluation gives "DA". On a later check
    // A is brought up to date first, and D follows only if A changed, giving "AD".
    std::uint32_t dBinding() { return log += 'D', a.get(), d.nextCount(); }
    int bBinding() { return log += 'B', t.get(); }

    void update() {
        const ReadGate::Scope scope(gate);
        if (!scope.runs()) return;
        ++runs;
        d.get();
        // The exchange zeroes the field before S is set, so the rerun this change causes does not
        // mark S again and the gate can settle.
        if (markAfterReading != 0) s.set(std::exchange(markAfterReading, 0));
        if (nested) {
            const ReadGate::Scope inner(gate);
            innerRan = inner.runs();
            b.get();
        } else {
            b.get();
        }
    }

    std::string log;
    int runs = 0;
    int markAfterReading = 0;
    bool nested = false;
    bool innerRan = false;
    BasicProperty<int, Frame, &Frame::emptySlot> s{this, 0};
    BasicProperty<int, Frame, &Frame::emptySlot> t{this, 0};
    Property<int, Frame, &Frame::aBinding, &Frame::emptySlot> a{this};
    Property<std::uint32_t, Frame, &Frame::dBinding, &Frame::emptySlot> d{this};
    Property<int, Frame, &Frame::bBinding, &Frame::emptySlot> b{this};
    // Declared last, so it is destroyed before the properties above that it has read.
    ReadGate gate;
};

TEST(ReadGate, RunsTheBlockOnlyWhenSomethingItReadChanged) {
    struct Case {
        const char* name;
        int s;
        int t;
        bool nested;
        const char* expectedLog;
        int expectedRuns;
    };
    const Case cases[] = {
        {"nothing changed", 0, 0, false, "", 0},
        {"an upstream value recomputes to the same", 5, 0, false, "A", 0},
        {"an upstream value changes", 10, 0, false, "AD", 1},
        {"a direct dependency changes", 0, 3, false, "B", 1},
        {"both change: checked in the block's read order", 10, 3, false, "ADB", 1},
        {"a read of an inner scope is the outer block's", 0, 3, true, "B", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Frame frame;
        frame.nested = test.nested;
        frame.update();
        // D logs itself, then pulls in A; B comes last, as in the block.
        EXPECT_EQ(frame.log, "DAB");
        EXPECT_EQ(frame.runs, 1);
        EXPECT_EQ(frame.innerRan, test.nested) << "an inner scope runs as part of the outer block";
        frame.update();
        EXPECT_EQ(frame.runs, 1) << "a second opening with nothing changed skips";
        // Clearing here leaves only the work caused by the two sets below in the log and the run
        // count.
        frame.log.clear();
        frame.runs = 0;

        frame.s.set(test.s);
        frame.t.set(test.t);
        frame.update();
        EXPECT_EQ(frame.log, test.expectedLog);
        EXPECT_EQ(frame.runs, test.expectedRuns);
        // Holds even when the block was skipped: with S at 5, the check recomputes A to 0 and
        // settles D without running its binding.
        EXPECT_EQ(frame.d.state(), utilities::PropertyDirty::State::Clean);
        EXPECT_EQ(frame.b.state(), utilities::PropertyDirty::State::Clean);
        EXPECT_EQ(frame.b.cachedValue(), test.t);
        frame.update();
        EXPECT_EQ(frame.runs, test.expectedRuns) << "one run settles the gate";
    }
}

TEST(ReadGate, AChangeTheBlockMakesToWhatItAlreadyReadRunsItAgain) {
    Frame frame;
    frame.markAfterReading = 10;
    frame.update();
    // S went from 0 to 10 after D had pulled A in, and nothing in that run read A again.
    EXPECT_EQ(frame.a.state(), utilities::PropertyDirty::State::Dirty);
    frame.log.clear();

    frame.update();
    EXPECT_EQ(frame.runs, 2) << "the mark made while the block ran was kept";
    // T did not change, so B is not recomputed although the block reads it again.
    EXPECT_EQ(frame.log, "AD");
    EXPECT_EQ(frame.a.cachedValue(), 1);

    frame.update();
    EXPECT_EQ(frame.runs, 2);
}

TEST(ReadGate, ADependencyDestroyedLeavesTheGateToRunAgain) {
    Frame frame;
    // Held outside the frame's members so that it can be destroyed while the gate that read it is
    // still alive.
    auto extra = std::make_unique<BasicProperty<int, Frame, &Frame::emptySlot>>(&frame, 1);
    {
        // The inner braces end this scope before the property is destroyed, so the block is
        // complete by then.
        const ReadGate::Scope scope(frame.gate);
        ASSERT_TRUE(scope.runs());
        extra->get();
    }
    extra.reset();
    const ReadGate::Scope scope(frame.gate);
    EXPECT_TRUE(scope.runs()) << "whatever the block read through it may have changed";
}

TEST(ReadGate, CountsEveryGateThatIsMadeOrLeavesClean) {
    struct Case {
        const char* name;
        // Done on a settled frame.
        std::function<void(Frame&, std::unique_ptr<BasicProperty<int, Frame, &Frame::emptySlot>>&)> step;
        // How far the step moves the count. Two changes before an opening give 1, because the
        // second finds the gate already unsettled.
        std::uint64_t counted;
        // Concerns the frame's own gate only: making another gate moves the count but leaves this
        // one settled.
        bool unsettled;
    };
    const Case cases[] = {
        {"nothing", [](Frame&, auto&) {}, 0, false},
        {"an opening that skips", [](Frame& f, auto&) { f.update(); }, 0, false},
        {"a direct dependency changes", [](Frame& f, auto&) { f.t.set(1); }, 1, true},
        {"a transitive dependency changes", [](Frame& f, auto&) { f.s.set(5); }, 1, true},
        {"two changes before the next opening", [](Frame& f, auto&) { f.s.set(10), f.t.set(2); }, 1, true},
        {"a dependency destroyed", [](Frame&, auto& extra) { extra.reset(); }, 1, true},
        {"another gate made", [](Frame&, auto&) { ReadGate another; }, 1, false},
        {"a block that changes what it already read",
         [](Frame& f, auto&) {
             // Unsettles the gate, the first count. The update then reruns the block because A
             // goes from 0 to 2, and setting S to 30 after D was read gives the second.
             f.s.set(20);
             f.markAfterReading = 30;
             f.update();
         },
         2, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Frame frame;
        auto extra = std::make_unique<BasicProperty<int, Frame, &Frame::emptySlot>>(&frame, 1);
        {
            // The block is written out instead of calling update() so that the extra property is
            // read under the same gate.
            const ReadGate::Scope scope(frame.gate);
            frame.d.get();
            frame.b.get();
            extra->get();
        }
        ASSERT_TRUE(frame.gate.settled());
        // The count is shared by all gates, including those of earlier cases, so only the
        // difference across the step is meaningful.
        const std::uint64_t before = ReadGate::unsettledCount();
        test.step(frame, extra);
        EXPECT_EQ(ReadGate::unsettledCount() - before, test.counted);
        EXPECT_EQ(frame.gate.settled(), !test.unsettled);
    }
}

} // namespace
