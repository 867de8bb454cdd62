// The table-driven state machine alone, with an owner that records its handlers' calls:
// start and stop tell -1, a change exits then enters, an unset pair stays (and its stay cell
// is appended), and a stopped machine reads -1.
#include "Core/Tools/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each transition handler receives the state at the other end of the move: enter gets the one
// left, exit the one to come, and -1 stands for none when the machine starts or stops.
struct Recorder {
    void enter(int other) { calls.push_back("enter " + std::to_string(other)); }
    void exit(int other) { calls.push_back("exit " + std::to_string(other)); }
    void update(int other) { calls.push_back("update " + std::to_string(other)); }
    std::vector<std::string> calls;
};

using Machine = core::StateMachine<Recorder>;
using Calls = std::vector<std::string>;

TEST(StateMachine, StartsStopsAndMovesThroughItsCells) {
    Recorder owner;
    Machine machine(3);
    for (int state = 0; state < 3; ++state)
        machine.setHandlers(state, &Recorder::enter, &Recorder::update, &Recorder::exit);
    // The arguments are the current state, the requested one and the state to go to: in 0, a
    // request for 1 leads to 2.
    machine.setTransition(0, 1, 2);
    machine.setTransition(2, 2, 0);
    EXPECT_EQ(machine.state(), -1) << "stopped when made";

    machine.start(&owner, 0);
    EXPECT_EQ(owner.calls, Calls{"enter -1"});
    EXPECT_EQ(machine.state(), 0);

    owner.calls.clear();
    machine.request(1);
    EXPECT_EQ(machine.state(), 2) << "the cell's next state, not the requested one";
    EXPECT_EQ(owner.calls, (Calls{"exit 2", "enter 0"}));

    owner.calls.clear();
    const std::size_t cells = machine.cells().size();
    machine.request(1);
    EXPECT_EQ(machine.state(), 2) << "a pair never set stays";
    EXPECT_TRUE(owner.calls.empty());
    // The failed lookup adds the cell (2, 1, 2), which makes the pair an explicit stay.
    ASSERT_EQ(machine.cells().size(), cells + 1);
    EXPECT_EQ(machine.cells().back().from, 2);
    EXPECT_EQ(machine.cells().back().to, 1);
    EXPECT_EQ(machine.cells().back().next, 2);

    // A request for the current state is looked up like the others, and the cell (2, 2, 0) moves
    // the machine to 0.
    machine.request(2);
    EXPECT_EQ(machine.state(), 0);
    owner.calls.clear();
    machine.stop();
    EXPECT_EQ(owner.calls, Calls{"exit -1"});
    EXPECT_EQ(machine.state(), -1);
    machine.request(1);
    EXPECT_EQ(machine.state(), -1) << "a stopped machine does not move";
    EXPECT_EQ(owner.calls, Calls{"exit -1"});
}

TEST(StateMachine, StatesWithoutHandlersChangeQuietly) {
    Recorder owner;
    Machine machine(2);
    // Only entering state 1 has a handler; null handlers are skipped. So of the start in 0, the
    // moves 0 to 1 and 1 to 0 and the stop, just the first move is logged, with 0 as the state
    // left.
    machine.setHandlers(1, &Recorder::enter, nullptr, nullptr);
    machine.setTransition(0, 1, 1);
    machine.setTransition(1, 0, 0);
    machine.start(&owner, 0);
    machine.request(1);
    machine.request(0);
    machine.stop();
    EXPECT_EQ(owner.calls, Calls{"enter 0"});
}

} // namespace
