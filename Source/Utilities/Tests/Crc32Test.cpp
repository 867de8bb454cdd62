/*
 * Checks the project's CRC-32 against zlib's on seeded random buffers, both whole and continued
 * from an earlier result, and against the published check value for the digits 1 to 9.
 */
#include "Utilities/Crc32.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>
#include <zlib.h>

namespace {

TEST(Crc32, EqualsZlibOnRandomBuffers) {
    std::mt19937 random(20240611);
    // Length 1 splits into 0 and 1 bytes, so continuing after an empty first piece is covered too.
    for (size_t length : {0u, 1u, 3u, 255u, 256u, 1000u, 65537u}) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        const uint32_t expected = static_cast<uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(length)));
        EXPECT_EQ(utilities::crc32(0, bytes.data(), length), expected) << length;
        // Continued over two pieces, the same value.
        const size_t half = length / 2;
        const uint32_t first = utilities::crc32(0, bytes.data(), half);
        EXPECT_EQ(utilities::crc32(first, bytes.data() + half, length - half), expected) << length;
    }
}

TEST(Crc32, CheckValue) {
    EXPECT_EQ(utilities::crc32(0, "123456789", 9), 0xCBF43926u);
}

} // namespace
