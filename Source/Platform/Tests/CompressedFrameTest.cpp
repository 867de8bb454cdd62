/*
 * Checks how CompressedFrame packs payloads, unpacks them from memory or a file, and refuses bad
 * frames. A frame here is two sizes, uncompressed then compressed, low byte first, followed by a
 * zlib stream. Tests take a good frame from encode and damage it, or put a header of their own
 * before a stream, then look at the result, the emptied output and the log lines caught by
 * ScopedLogCapture. The tests about lying or large sizes also run the call inside a
 * LargestAllocation, which reads counters fed by the program's replaced operator new.
 */
#include "Platform/CompressedFrame.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "Math/Tests/ProtoDescriptorTable.h"
#include "Platform/LogCapture.h"
#include "Platform/platform.pb.h"

// The largest single allocation made while a LargestAllocation lives, to show that a
// lying header is refused before its sizes are allocated. AddressSanitizer brings its
// own allocator, so the sanitizer build does not track.
#if defined(__SANITIZE_ADDRESS__)
#define FRAME_TEST_TRACKS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRAME_TEST_TRACKS_ALLOCATIONS 0
#endif
#endif
#ifndef FRAME_TEST_TRACKS_ALLOCATIONS
// Also reached by a Clang build without the sanitizer: the inner #if above then leaves the macro
// unset.
#define FRAME_TEST_TRACKS_ALLOCATIONS 1
#endif

namespace {
// Both are atomic because operator new can run on any thread while a test is tracking.
std::atomic<bool> gTracking{false};
std::atomic<std::size_t> gLargest{0};
} // namespace

#if FRAME_TEST_TRACKS_ALLOCATIONS
// The replacements pair malloc with free themselves.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the allocator of the whole test program, so allocations inside the code under test
// count too. Nothing in here may allocate with new, or it would call itself.
void* operator new(std::size_t size) {
    if (gTracking.load(std::memory_order_relaxed)) {
        std::size_t seen = gLargest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like running out of memory; asking for one byte
    // avoids that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Compilers may call this sized form instead of the one above; free has no use for the size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using platform::CompressedFrame;
using platform::kLogError;
using platform::ScopedLogCapture;

// Only one may live at a time, as the counters are global: a second one would reset the first
// one's maximum, and its end would stop the tracking for both.
class LargestAllocation {
public:
    LargestAllocation() {
        // Reset before tracking starts, so that no allocation already counted is wiped.
        gLargest = 0;
        gTracking = true;
    }
    ~LargestAllocation() { gTracking = false; }
    std::size_t bytes() const { return gLargest; }
};

// Builds the value from the highest byte down: 10 27 00 00 in hex gives 0x2710, which is 10000.
// Without the unsigned char cast, a byte such as 0xF0 could be sign-extended and set all the bits
// above it.
std::uint32_t readU32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Overwrites four bytes in place, so the string must already reach at + 4.
void writeU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

std::string header(std::uint32_t uncompressed, std::uint32_t compressed) {
    std::string h(CompressedFrame::kHeaderSize, '\0');
    writeU32(h, 0, uncompressed);
    writeU32(h, 4, compressed);
    return h;
}

std::string tempPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / ("CompressedFrame_" + name)).string();
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before a
// test reads it. Binary mode and the explicit length keep newlines and zeros as they are.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Repeats a 15-byte phrase, so deflate shrinks it to a small fraction of its size.
std::string compressible(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>("plan wall room "[i % 15]);
    return s;
}

// Fixed start value, so every run gets the same bytes. The top byte of the state is used because
// the low bits of such a generator repeat after short periods.
std::string noise(std::size_t size) {
    std::string s(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : s) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return s;
}

TEST(CompressedFrame, PayloadsReadBackFromMemoryAndFromFiles) {
    const struct {
        const char* name;
        std::string payload;
    } cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"bytes with zeros", std::string("\0\1\0\2\0", 5)},
        {"repetitive", compressible(200000)},
        {"incompressible", noise(70000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string frame;
        ASSERT_TRUE(CompressedFrame::encode(c.payload, &frame));
        // Holds for the empty payload too, since a zlib stream has a header and a checksum even
        // with no data.
        ASSERT_GT(frame.size(), CompressedFrame::kHeaderSize);
        EXPECT_EQ(readU32(frame, 0), c.payload.size());
        EXPECT_EQ(readU32(frame, 4), frame.size() - CompressedFrame::kHeaderSize);
        // A zlib stream naming deflate, with valid header check bits.
        const auto cmf = static_cast<unsigned char>(frame[8]);
        const auto flg = static_cast<unsigned char>(frame[9]);
        EXPECT_EQ(cmf & 0x0f, CompressedFrame::kMethodDeflate);
        // The two bytes read as one big-endian number must divide by 31: 0x78 0x9C, for example,
        // is 30876, or 31 * 996.
        EXPECT_EQ((cmf * 256 + flg) % 31, 0);

        // Old content shows that decode replaces the output rather than appending to it.
        std::string decoded = "stale";
        ASSERT_TRUE(CompressedFrame::decode(frame, "memory", &decoded));
        EXPECT_EQ(decoded, c.payload);

        const std::string path = tempPath("roundtrip.mod");
        // Bytes beyond the compressed size in the header must be ignored. The same bytes counted
        // inside that size are an error, as a later test shows.
        writeFile(path, frame + "trailing bytes are not part of the stream");
        std::string read;
        ASSERT_TRUE(CompressedFrame::readFile(path, &read));
        EXPECT_EQ(read, c.payload);
        std::filesystem::remove(path);
    }
}

TEST(CompressedFrame, RefusesLzhamStreamsNamingTheFile) {
    // A zlib-style header naming method 14 with a 2^15 window (0x7E) and check bits that
    // make it valid, then LZHAM data that zlib would call corrupt.
    const std::string stream = std::string("\x7e\x0f", 2) + noise(30);
    // Both sizes are plausible, and the compressed one is exactly the 32 bytes present, so only
    // the method can be the ground for refusal.
    const std::string frame = header(1000, static_cast<std::uint32_t>(stream.size())) + stream;
    const std::string path = tempPath("lzham.pvrtc1.lzham");
    writeFile(path, frame);

    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        ScopedLogCapture capture;
        std::string payload;
        EXPECT_FALSE(fromFile ? CompressedFrame::readFile(path, &payload)
                              : CompressedFrame::decode(frame, path, &payload));
        EXPECT_TRUE(payload.empty());
        ASSERT_EQ(capture.entries.size(), 1u);
        EXPECT_EQ(capture.entries[0].level, kLogError);
        EXPECT_NE(capture.entries[0].text.find("\"" + path + "\""), std::string::npos)
            << capture.entries[0].text;
        EXPECT_NE(capture.entries[0].text.find("LZHAM"), std::string::npos) << capture.entries[0].text;
    }
    std::filesystem::remove(path);
}

TEST(CompressedFrame, RefusesLyingSizesBeforeAllocatingThem) {
    std::string good;
    ASSERT_TRUE(CompressedFrame::encode(compressible(1000), &good));
    const std::string stream = good.substr(CompressedFrame::kHeaderSize);
    const auto m = static_cast<std::uint32_t>(stream.size());

    // Each case breaks one limit and keeps the rest valid. The first leaves 5 bytes, fewer than
    // the header needs; m + 1 is the smallest overrun of the data present.
    const struct {
        const char* name;
        std::string frame;
    } cases[] = {
        {"header cut short", good.substr(0, 5)},
        {"compressed size far beyond the file", header(1000, 0xfffffff0u) + stream},
        {"compressed size one byte beyond the file", header(1000, m + 1) + stream},
        {"uncompressed size one above the cap",
         header(CompressedFrame::kMaxUncompressedSize + 1, m) + stream},
        {"uncompressed size of 4 GiB", header(0xffffffffu, m) + stream},
    };
    for (const auto& c : cases) {
        const std::string path = tempPath("lying.mod");
        writeFile(path, c.frame);
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromFile ? " (file)" : " (memory)"));
            ScopedLogCapture capture;
            std::string payload;
            bool ok;
            std::size_t largest;
            {
                // The inner scope ends tracking before the checks below, whose messages allocate
                // strings of their own.
                LargestAllocation tracked;
                ok = fromFile ? CompressedFrame::readFile(path, &payload)
                              : CompressedFrame::decode(c.frame, path, &payload);
                largest = tracked.bytes();
            }
            EXPECT_FALSE(ok);
            EXPECT_TRUE(payload.empty());
            // Without tracking, largest stays 0 and the check would pass without showing anything.
            if (FRAME_TEST_TRACKS_ALLOCATIONS) {
                EXPECT_LT(largest, 64u * 1024u);
            }
            const auto errors = capture.at(kLogError);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].text.find("\"" + path + "\""), std::string::npos) << errors[0].text;
        }
        std::filesystem::remove(path);
    }
}

TEST(CompressedFrame, StreamsThatDoNotInflateLogTheEngineLine) {
    const std::string payload = compressible(5000) + noise(3000);
    std::string good;
    ASSERT_TRUE(CompressedFrame::encode(payload, &good));
    const auto size = static_cast<std::uint32_t>(payload.size());
    const auto m = static_cast<std::uint32_t>(good.size() - CompressedFrame::kHeaderSize);

    std::string tooSmall = good;
    writeU32(tooSmall, 0, size - 1);
    std::string corrupt = good;
    // Offsets count from the start of the frame, so the damage lies inside the stream, past the
    // header. The 3000 noise bytes hardly compress, which keeps the frame well over 60 bytes long.
    for (std::size_t i = 40; i < 60; ++i) corrupt[i] = static_cast<char>(~corrupt[i]);
    std::string cutShort = good.substr(0, good.size() - 20);
    // The header is lowered along with the data; otherwise the frame would fail the size check
    // before its stream was inflated.
    writeU32(cutShort, 4, m - 20);
    // 0x5555 is 21845, which leaves 21 when divided by 31, so the stream already fails at its
    // header bytes.
    std::string notZlib = header(size, 16) + std::string(16, '\x55');

    const struct {
        const char* name;
        const std::string& frame;
        int status;
    } cases[] = {
        {"declared size one byte short of the payload", tooSmall, -5 /* Z_BUF_ERROR */},
        {"corrupted stream", corrupt, -3 /* Z_DATA_ERROR */},
        {"stream cut short", cutShort, -3},
        {"bytes that are no zlib stream", notZlib, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture capture;
        std::string out = "stale";
        EXPECT_FALSE(CompressedFrame::decode(c.frame, "Database/Models/chair.mod", &out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(
            capture.contains(kLogError, "lzham uncompress failed! on file \"Database/Models/chair.mod\" "
                                        "with error " +
                                            std::to_string(c.status)));
        EXPECT_EQ(capture.entries.size(), 1u);
    }
}

// The declared size may be wrong and still pass the limit: the first case states exactly the cap,
// so the mismatch shows only once the stream has ended at 12000 bytes.
TEST(CompressedFrame, TheStreamMustFillTheDeclaredSizeExactly) {
    const std::string payload = compressible(12000);
    std::string good;
    ASSERT_TRUE(CompressedFrame::encode(payload, &good));
    const std::string stream = good.substr(CompressedFrame::kHeaderSize);
    const auto m = static_cast<std::uint32_t>(stream.size());

    const struct {
        const char* name;
        std::string frame;
        std::string error;
    } cases[] = {
        {"256 MiB declared, 12,000 bytes inside", header(CompressedFrame::kMaxUncompressedSize, m) + stream,
         "Compressed file \"x.mod\" declares 268435456 uncompressed bytes but its stream holds 12000."},
        {"one byte more declared", header(12001, m) + stream,
         "Compressed file \"x.mod\" declares 12001 uncompressed bytes but its stream holds 12000."},
        {"bytes after the stream inside the frame", header(12000, m + 3) + stream + "abc",
         "Compressed file \"x.mod\" has 3 compressed bytes after the end of its stream."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture capture;
        std::string out = "stale";
        std::size_t largest;
        bool ok;
        {
            LargestAllocation tracked;
            ok = CompressedFrame::decode(c.frame, "x.mod", &out);
            largest = tracked.bytes();
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(out.empty());
        if (FRAME_TEST_TRACKS_ALLOCATIONS) {
            // With 256 MiB declared, this holds only if the output grows with what the stream
            // yields instead of being allocated at the declared size.
            EXPECT_LT(largest, 256u * 1024u);
        }
        EXPECT_TRUE(capture.contains(kLogError, c.error))
            << (capture.entries.empty() ? "nothing logged" : capture.entries[0].text);
        EXPECT_EQ(capture.entries.size(), 1u);
    }
}

TEST(CompressedFrame, AGenuineLargePayloadGrowsOnlyToItsOwnSize) {
    // 5 MB: past several doublings of the output, ending between two powers of two.
    const std::string payload = compressible(5'000'000);
    std::string frame;
    ASSERT_TRUE(CompressedFrame::encode(payload, &frame));
    std::string out;
    std::size_t largest;
    {
        LargestAllocation tracked;
        ASSERT_TRUE(CompressedFrame::decode(frame, "big.mod", &out));
        largest = tracked.bytes();
    }
    // Compared by hand because a failing EXPECT_EQ would print both 5 MB strings.
    EXPECT_TRUE(out == payload);
    if (FRAME_TEST_TRACKS_ALLOCATIONS) {
        // 5,000,000 lies between 4,194,304 and 8,388,608, so a buffer doubled once too often would
        // exceed this limit.
        EXPECT_LE(largest, payload.size() + 1); // the final block, with its terminator
    }
}

// An absent file returns false with an empty log, unlike a damaged one, which logs an error.
TEST(CompressedFrame, MissingFileIsLeftToTheCallerToReport) {
    ScopedLogCapture capture;
    std::string payload;
    EXPECT_FALSE(CompressedFrame::readFile(tempPath("does-not-exist.mod"), &payload));
    EXPECT_TRUE(capture.entries.empty());
}

TEST(PlatformProto, RegistersAnEmptyFile) {
    // Taking the address of the file's table links it in; it declares no message to name.
    const void* volatile linked = &descriptor_table_Platform_2fplatform_2eproto;
    ASSERT_NE(linked, nullptr);
    schema_table::expectFileMatches(
        google::protobuf::DescriptorPool::generated_pool()->FindFileByName("Platform/platform.proto"),
        {"Platform/platform.proto", "proto.platform", {}, {}});
}

} // namespace
