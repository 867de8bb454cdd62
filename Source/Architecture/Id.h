#pragma once
// The identifier of a model element: one unsigned 32-bit value. All bits set
// (4294967295, the default) means "no element"; ids compare as unsigned numbers, so
// the no-id value orders after every real id and ids can key ordered maps and sets.
// Stored projects and undo commands refer to elements by id only. A plain value type.

#include <cstdint>
#include <functional>

namespace proto::arch {
class Id;
}

namespace arch {

class Id {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    constexpr Id() = default;
    constexpr explicit Id(std::uint32_t value) : value_(value) {}
    // The message's `value`.
    explicit Id(const proto::arch::Id& message);

    constexpr std::uint32_t value() const { return value_; }
    // False for the no-id value.
    constexpr bool isValid() const { return value_ != kNone; }
    void save(proto::arch::Id* message) const;

    friend constexpr bool operator==(Id a, Id b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(Id a, Id b) { return a.value_ != b.value_; }
    friend constexpr bool operator<(Id a, Id b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(Id a, Id b) { return a.value_ > b.value_; }

private:
    std::uint32_t value_ = kNone;
};

} // namespace arch

template <> struct std::hash<arch::Id> {
    std::size_t operator()(arch::Id id) const noexcept { return std::hash<std::uint32_t>()(id.value()); }
};
