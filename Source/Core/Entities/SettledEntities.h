#pragma once
// What the owner of an entity list keeps from one frame to the next, so that the frame's
// loop over the list (updateEntities) can return without looking at any entity: the gates'
// count (utilities::ReadGate::unsettledCount) at which a frame last found every update of
// the list settled. While the count holds still no gate can have become unsettled, so every
// entity of the list is settled still.
//
// An entity made since counts by itself (a new gate moves the count); an owner that puts on
// the list an entity made earlier (one taken from another list) calls `forget`, since that
// entity may have been unsettled all along. A removal needs nothing. Main thread only.

#include <cstdint>

#include "Utilities/ReadGate.h"

namespace core {

class SettledEntities {
public:
    // Whether the last frame found every update settled, and no gate became unsettled since.
    bool holds() const { return mAt == utilities::ReadGate::unsettledCount(); }
    // A frame that began at gate count `count` left every update of the list settled (should
    // a gate have become unsettled meanwhile, the count is past `count` already).
    void settledAt(std::uint64_t count) { mAt = count; }
    // The next frame looks at every entity again.
    void forget() { mAt = kNever; }

private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    std::uint64_t mAt = kNever;
};

} // namespace core
