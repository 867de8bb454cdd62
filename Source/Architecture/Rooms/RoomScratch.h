#pragma once
// A per-thread buffer that one evaluation of a room binding borrows: taken (emptied when
// it is a container, its capacity kept) when the evaluation starts and handed back when it ends, so that the
// bindings re-evaluated while the user drags a wall do not allocate their working
// values anew. A nested evaluation that asks for the same buffer while it is lent finds
// it taken and works on a fresh one, so re-entry is safe. `Tag` tells the buffers of one
// value type apart. Internal to the room's .cpp files.

#include <utility>

namespace arch {

template <typename T, int Tag> class RoomScratch {
public:
    RoomScratch() : value_(std::move(pool())) {
        if constexpr (requires { value_.clear(); }) value_.clear();
    }
    ~RoomScratch() { pool() = std::move(value_); }
    RoomScratch(const RoomScratch&) = delete;
    RoomScratch& operator=(const RoomScratch&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    static T& pool() {
        thread_local T value;
        return value;
    }

    T value_;
};

} // namespace arch
