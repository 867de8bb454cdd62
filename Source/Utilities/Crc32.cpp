/*
 * Computes a checksum one byte at a time through a 256-entry table built at compile time.
 */
#include "Utilities/Crc32.h"

#include <array>

namespace utilities {

namespace {

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Shifts out the eight bits of i, lowest first: 128 becomes 1 after seven steps, then
        // 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

} // namespace

uint32_t crc32(uint32_t previous, const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Undoes the final inversion of the previous call, so split data gives the one-call value;
    // zero length returns `previous`.
    uint32_t c = ~previous;
    for (size_t i = 0; i < length; ++i) c = kTable[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}

} // namespace utilities
