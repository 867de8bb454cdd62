#pragma once
// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, inverted before and after),
// the value zlib's crc32 gives. Continue a running checksum by passing the previous
// value; start with 0. Stateless; safe on any thread.

#include <cstddef>
#include <cstdint>

namespace utilities {

uint32_t crc32(uint32_t previous, const void* bytes, size_t length);

} // namespace utilities
