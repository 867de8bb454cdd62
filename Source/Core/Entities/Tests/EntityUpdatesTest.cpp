// The frame loop over an entity list: a settled entity is not called, and a list whose
// owner keeps what the last frame found is not looked at while no gate became unsettled
// since; any change an update would have to follow brings the loop back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Core/Entities/EntityUpdates.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/ReadGate.h"

namespace {

using utilities::ReadGate;

// An entity of the loop's shape: its update opens its gate and reads `input` (or, when
// `gated` is false, runs every time without one), and the loop's looks at its gate are
// counted. `afterRead` runs inside the update, after the read.
struct Probe : utilities::PropertyOwner {
    bool updateSettled() const {
        ++looks;
        return gate.settled();
    }
    void prefetchUpdateState() const {}
    void updateApplicationEditionModeState(core::EEditionModeState, float, float) {
        if (!gated) {
            ++runs;
            return;
        }
        const ReadGate::Scope scope(gate);
        if (!scope.runs()) return;
        ++runs;
        seen = input.get();
        if (afterRead) std::exchange(afterRead, nullptr)();
    }

    bool gated = true;
    int runs = 0;
    int seen = 0;
    mutable int looks = 0;
    std::function<void()> afterRead;
    utilities::BasicProperty<int, Probe, &Probe::emptySlot> input{this, 0};
    ReadGate gate;
};

struct Lists {
    std::vector<std::unique_ptr<Probe>> owned;
    std::vector<Probe*> list;
    core::SettledEntities settled;

    Probe& add() {
        owned.push_back(std::make_unique<Probe>());
        list.push_back(owned.back().get());
        return *owned.back();
    }
    void frame() { core::updateEntities(list, settled, arch::eEditionModePlan, 0.0f, 0.0f); }
    void resetCounts() {
        for (const auto& probe : owned) probe->runs = probe->looks = 0;
    }
};

TEST(EntityUpdates, AnIdleListIsNotLookedAtAndEveryChangeBringsTheLoopBack) {
    struct Case {
        const char* name;
        // The change, made on a settled list of two probes (a, b).
        std::function<void(Lists&)> change;
        // Runs of a and b in the frame after the change, and whether that frame looked at
        // the gates at all.
        int runsA;
        int runsB;
        bool looked;
        // What a and b read last once the frame after that one ran, and whether it ran any.
        int seenA;
        int seenB;
        bool runsAgain;
    };
    Probe elsewhere;
    const Case cases[] = {
        {"nothing changed", [](Lists&) {}, 0, 0, false, 0, 0, false},
        {"an input read by an update", [](Lists& l) { l.list[1]->input.set(4); }, 0, 1, true, 0, 4, false},
        {"a gate of another list",
         [&](Lists&) {
             elsewhere.updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
             elsewhere.input.set(elsewhere.input.get() + 1);
         },
         0, 0, true, 0, 0, false},
        {"a new entity", [](Lists& l) { l.add().input.set(3); }, 0, 0, true, 0, 0, false},
        {"an update that marks an entity the loop passed",
         [](Lists& l) {
             Probe* a = l.list[0];
             l.list[1]->afterRead = [a] { a->input.set(7); };
             l.list[1]->input.set(1);
         },
         0, 1, true, 7, 1, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Lists lists;
        lists.add();
        lists.add();
        lists.frame();
        lists.frame();
        lists.resetCounts();
        lists.frame();
        EXPECT_EQ(lists.list[0]->looks + lists.list[1]->looks, 0) << "a settled list is skipped whole";

        test.change(lists);
        lists.resetCounts();
        lists.frame();
        EXPECT_EQ(lists.list[0]->runs, test.runsA);
        EXPECT_EQ(lists.list[1]->runs, test.runsB);
        EXPECT_EQ(lists.list[0]->looks > 0, test.looked);
        if (lists.list.size() > 2) {
            EXPECT_EQ(lists.list[2]->runs, 1) << "the new entity's update ran";
            EXPECT_EQ(lists.list[2]->seen, 3);
        }

        lists.resetCounts();
        lists.frame();
        EXPECT_EQ(lists.list[0]->seen, test.seenA);
        EXPECT_EQ(lists.list[1]->seen, test.seenB);
        EXPECT_EQ(lists.list[0]->runs + lists.list[1]->runs > 0, test.runsAgain)
            << "an entity left unsettled runs in the next frame, and only then";

        lists.frame();
        lists.resetCounts();
        lists.frame();
        EXPECT_EQ(lists.list[0]->looks, 0) << "settled again";
    }
}

TEST(EntityUpdates, AnEntityTakenFromElsewhereRunsOnceItsNewOwnerForgets) {
    Lists lists;
    lists.add();
    Probe moved; // made, never updated: unsettled
    lists.frame();
    lists.frame();
    lists.list.push_back(&moved);
    lists.settled.forget();
    lists.frame();
    EXPECT_EQ(moved.runs, 1);
    EXPECT_TRUE(moved.gate.settled());
}

TEST(EntityUpdates, AnEntityWithoutAGateRunsEveryFrameAndKeepsItsListLookedAt) {
    Lists lists;
    lists.add();
    lists.add().gated = false;
    lists.frame();
    lists.frame();
    lists.resetCounts();
    lists.frame();
    EXPECT_EQ(lists.list[1]->runs, 1);
    EXPECT_EQ(lists.list[0]->runs, 0);
    EXPECT_EQ(lists.list[0]->looks, 1);
    EXPECT_FALSE(lists.settled.holds());
}

} // namespace
