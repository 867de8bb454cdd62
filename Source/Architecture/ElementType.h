#pragma once
// The kinds of model element and the type mask built from them.
//
// A type mask is a 32-bit set in which bit n stands for kind n. Every element starts
// with bit 0 (Element); each class of its chain of classes adds its own bit, so a wall
// holds Element | Structure | Wall (13). The control point keeps the mask at 1.

#include <cstdint>

namespace arch {

enum EElementType : std::int32_t {
    eElementTypeElement = 0,
    eElementTypeControlPoint = 1,
    eElementTypeStructure = 2,
    eElementTypeWall = 3,
    eElementTypeRoom = 4,
    eElementTypeObject = 5,
    eElementTypeNodeList = 6,
    eElementTypeNode = 7,
    eElementTypePlan = 8,
    eElementTypeWire = 9,
    eElementTypeComment = 10,
};

// The bit of `type` in a type mask; 0 for a value outside 0..31.
constexpr std::uint32_t typeMaskBit(EElementType type) {
    return type >= 0 && type < 32 ? std::uint32_t{1} << static_cast<std::uint32_t>(type) : 0u;
}

// True when `mask` holds the bit of `type`.
constexpr bool typeMaskHas(std::uint32_t mask, EElementType type) {
    return (mask & typeMaskBit(type)) != 0;
}

// The kind's name as the system spells it ("eElementTypeNode"); "" for an unknown value.
const char* elementTypeName(EElementType type);

} // namespace arch
