#pragma once
// A small table-driven state machine whose handlers are member functions of its owner.
//
// Each state has an enter handler (told the previous state, -1 when the machine starts), an
// update handler (which the machine never calls) and an exit handler (told the next state,
// -1 when the machine stops); a missing handler does nothing. Transitions are cells
// {from, to, next}: a request for `to` from the current state moves to the cell's `next`.
// Looking up a pair never set appends the cell {from, to, from}, so such a request stays.
//
// Stopped when made and after stop; a stopped machine's state reads -1. Owned by its owner.
// Main thread only.

#include <cstddef>
#include <vector>

namespace core {

template <typename Owner> class StateMachine {
public:
    using Handler = void (Owner::*)(int other);

    struct Handlers {
        Handler enter = nullptr;
        Handler update = nullptr;
        Handler exit = nullptr;
    };
    struct Cell {
        int from;
        int to;
        int next;
    };

    explicit StateMachine(std::size_t stateCount) : mHandlers(stateCount) {}

    void setHandlers(int state, Handler enter, Handler update, Handler exit) {
        mHandlers[static_cast<std::size_t>(state)] = {enter, update, exit};
    }
    // Sets the cell of (from, to), or appends it when there is none.
    void setTransition(int from, int to, int next) { transitionCell(from, to).next = next; }

    // The first cell of (from, to); a stay cell appended when there is none.
    Cell& transitionCell(int from, int to) {
        for (Cell& cell : mCells)
            if (cell.from == from && cell.to == to) return cell;
        mCells.push_back({from, to, from});
        return mCells.back();
    }
    const std::vector<Cell>& cells() const { return mCells; }

    // Runs with `owner`, entering `state` (its enter handler told -1).
    void start(Owner* owner, int state) {
        mOwner = owner;
        mState = state;
        mRunning = true;
        call(mHandlers[static_cast<std::size_t>(state)].enter, -1);
    }
    // The current state's exit handler told -1, then stopped, without owner.
    void stop() {
        if (!mRunning) return;
        call(mHandlers[static_cast<std::size_t>(mState)].exit, -1);
        mOwner = nullptr;
        mRunning = false;
    }
    bool isRunning() const { return mRunning; }
    // The current state, -1 while stopped.
    int state() const { return mRunning ? mState : -1; }

    // Moves to the cell's next state for a request of `to`; nothing when that is the current
    // state (or the machine is stopped).
    void request(int to) { transition(to); }
    void transition(int to) {
        if (!mRunning) return;
        const int next = transitionCell(mState, to).next;
        if (next != mState) changeState(next);
    }
    // The current state's exit handler told `next`, then `next` entered, told the previous.
    void changeState(int next) {
        const int previous = mState;
        call(mHandlers[static_cast<std::size_t>(previous)].exit, next);
        mState = next;
        call(mHandlers[static_cast<std::size_t>(next)].enter, previous);
    }

private:
    void call(Handler handler, int other) {
        if (handler != nullptr && mOwner != nullptr) (mOwner->*handler)(other);
    }

    Owner* mOwner = nullptr;
    bool mRunning = false;
    int mState = 0;
    std::vector<Handlers> mHandlers;
    std::vector<Cell> mCells;
};

} // namespace core
