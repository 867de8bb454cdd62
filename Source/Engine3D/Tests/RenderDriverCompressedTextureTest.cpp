// Loading GPU-compressed texture files: synthetic PVR version 3 containers, plain
// (".pvrtc1") and in the compressed framing (".pvrtc1.lzham", zlib inside), found through
// the resource locator. No GL context is needed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine3D/Render/PVRTextureFile.h"
#include "Engine3D/Render/RenderDriver.h"
#include "GLTestSupport.h"
#include "Platform/CompressedFrame.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::CompressedTextureDescription;
using engine3D::RenderDriver;

// Stores the value least significant byte first, whatever the host's byte order: 1000 (0x3E8)
// becomes E8 03 00 00. It overwrites bytes in place and checks no bounds, so the string must
// already hold offset + 4 bytes.
void put32(std::string& bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PVR version 3 file: the header, `metadata` bytes of metadata, then `data`.
std::string pvrFile(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t mipmaps,
                    const std::string& metadata, const std::string& data) {
    // Starting from zeros leaves the header fields not set below at 0.
    std::string bytes(engine3D::PVRTextureFile::kHeaderSize, '\0');
    put32(bytes, 0, engine3D::PVRTextureFile::kMagic);
    // The 64-bit format goes out as two 32-bit halves, low half first, so 0x0000000808080861 is
    // stored as 0x08080861 and then 8.
    put32(bytes, 8, static_cast<uint32_t>(pixelFormat));
    put32(bytes, 12, static_cast<uint32_t>(pixelFormat >> 32));
    // Height comes before width in the header, the reverse of this function's parameter order.
    put32(bytes, 24, height);
    put32(bytes, 28, width);
    put32(bytes, 36, 1);
    put32(bytes, 40, 1);
    put32(bytes, 44, mipmaps);
    // The size is taken from the string itself, so a test that wants a false one must patch offset
    // 48 afterwards.
    put32(bytes, 48, static_cast<uint32_t>(metadata.size()));
    return bytes + metadata + data;
}

// `text` followed by dots up to `size` bytes.
std::string pad(const std::string& text, std::size_t size) {
    // The size must be at least the length of the text: the subtraction is unsigned, and a wrapped
    // count makes the string constructor throw.
    return text + std::string(size - text.size(), '.');
}

class RenderDriverCompressedTexture : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each test gets an environment of
    // its own.
    engine3D::testing::ResourceEnvironment resources;
};

TEST_F(RenderDriverCompressedTexture, TheFormatTableGivesTheEngineFormatAndAlpha) {
    struct Case {
        uint64_t pixelFormat;
        bool hasAlpha;
        int32_t format;
    };
    // The first seven rows expect values from the table. The last two expect true and -1, which
    // are the values the loop presets, and so show that nothing was written. The last format also
    // has a non-zero high half.
    const std::vector<Case> cases = {
        {0, false, 6},
        {1, true, 7},
        {2, false, 8},
        {3, true, 9},
        {6, false, 12},
        {7, false, 13},
        {11, true, 17},
        // PVRTC-II (4) and formats beyond the table leave the caller's values.
        {4, true, -1},
        {0x0000000808080861ull, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelFormat);
        // 64 bytes: enough for two levels of 8 × 4 in every format of the table.
        resources.writeData("Textures/wood.pvrtc1",
                            pvrFile(c.pixelFormat, 8, 4, 2, "", std::string(64, 'L')));
        CompressedTextureDescription description;
        // These presets must match the expectations of the rows that leave the caller's values
        // alone; changing one means changing the other.
        description.hasAlpha = true;
        description.format = -1;
        ASSERT_TRUE(RenderDriver::loadCompressedTexture("/Textures/wood", description));
        EXPECT_EQ(description.hasAlpha, c.hasAlpha);
        EXPECT_EQ(description.format, c.format);
        EXPECT_EQ(description.width, 8u);
        EXPECT_EQ(description.height, 4u);
        EXPECT_EQ(description.mipmapCount, 2u);
    }
}

TEST_F(RenderDriverCompressedTexture, TheLevelDataFollowsTheMetadata) {
    // One PVRTC level of 4 × 4 is read as 32 bytes.
    std::string data;
    // The bytes run from 1 to 32, all different and none zero, so data read from a wrong offset
    // cannot compare equal. The metadata before them is 12 bytes long.
    for (int i = 0; i < 32; ++i) data.push_back(static_cast<char>(i + 1));
    resources.writeData("Textures/tiles.pvrtc1", pvrFile(2, 4, 4, 1, "META-SKIPPED", data));
    CompressedTextureDescription description;
    ASSERT_TRUE(RenderDriver::loadCompressedTexture("/Textures/tiles", description));
    // This has to stop the test on failure, because the next line reads dataSize bytes through the
    // pointer.
    ASSERT_EQ(description.dataSize, data.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(description.data.get()), description.dataSize), data);
}

TEST_F(RenderDriverCompressedTexture, TheCompressedFileComesFirst) {
    // The two files differ in size and format (2 × 2 with format 0, 16 × 16 with format 3), so the
    // width of 16 and the engine format 9 checked below can come from the compressed one alone.
    resources.writeData("Textures/stone.pvrtc1", pvrFile(0, 2, 2, 1, "", pad("plain", 32)));
    std::string frame;
    // Five PVRTC 4 bpp levels from 16 × 16: 128 + 4 × 32 bytes.
    ASSERT_TRUE(
        platform::CompressedFrame::encode(pvrFile(3, 16, 16, 5, "m", pad("compressed", 256)), &frame));
    resources.writeData("Textures/stone.pvrtc1.lzham", frame);
    CompressedTextureDescription description;
    ASSERT_TRUE(RenderDriver::loadCompressedTexture("/Textures/stone", description));
    EXPECT_EQ(description.width, 16u);
    EXPECT_EQ(description.format, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(description.data.get()), description.dataSize),
              pad("compressed", 256));
}

TEST_F(RenderDriverCompressedTexture, FilesThatAreNotTexturesAreRefused) {
    std::string understated;
    ASSERT_TRUE(
        platform::CompressedFrame::encode(pvrFile(3, 16, 16, 5, "", std::string(200, 'x')), &understated));
    // The first four bytes of the frame hold the uncompressed size. The real content is the PVR
    // header plus 200 bytes, so a buffer of 100 runs out while inflating; the expected -5 is
    // zlib's Z_BUF_ERROR.
    put32(understated, 0, 100); // fewer bytes than the stream inflates to
    // The four bytes of "data" are the 4 that the metadata message below counts after the header.
    const std::string valid = pvrFile(3, 16, 16, 5, "", "data");
    std::string badMagic = valid;
    badMagic[0] = 'X';
    std::string metadataPastTheEnd = valid;
    put32(metadataPastTheEnd, 48, 1000);

    // An empty file name means that nothing is written for the case, and an empty error means that
    // the refusal must be silent.
    struct Case {
        const char* name;
        std::string file;
        std::string content;
        std::string error;
    };
    // The doubled slash is part of the expected text: the messages quote the path with the
    // requested name's own leading slash kept.
    const std::string folder = resources.data + "//Textures/";
    const std::vector<Case> cases = {
        {"missing", "", "", ""},
        {"understated size", "bad.pvrtc1.lzham", understated,
         "lzham uncompress failed! on file \"" + folder + "bad.pvrtc1.lzham\" with error -5"},
        {"wrong magic", "bad.pvrtc1", badMagic, ""},
        {"header cut short", "bad.pvrtc1", valid.substr(0, 30),
         "PVR file \"" + folder + "bad.pvrtc1\" is too short for its header (30 bytes)."},
        {"metadata past the end", "bad.pvrtc1", metadataPastTheEnd,
         "PVR file \"" + folder +
             "bad.pvrtc1\" declares 1000 bytes of metadata but holds only 4 after its header."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Each case starts without the previous one's files. Otherwise the bad.pvrtc1.lzham of the
        // second case would be found ahead of the plain files of the later ones.
        std::filesystem::remove_all(resources.data + "/Textures", ignored);
        if (!c.file.empty()) resources.writeData("Textures/" + c.file, c.content);
        platform::ScopedLogCapture log;
        CompressedTextureDescription description;
        EXPECT_FALSE(RenderDriver::loadCompressedTexture("/Textures/bad", description));
        EXPECT_EQ(description.data, nullptr);
        // A missing file and a wrong magic are refused without a log line, while damaged content
        // must be reported.
        if (c.error.empty())
            EXPECT_TRUE(log.entries.empty());
        else
            EXPECT_TRUE(log.contains(platform::kLogError, c.error))
                << (log.entries.empty() ? "" : log.entries[0].text);
    }
}

TEST(PVRTextureFile, RefusesSidesAndLevelsTheDataCannotHold) {
    // The largest 32-bit value makes careless size arithmetic wrap around to a small number that
    // would seem to fit.
    constexpr uint32_t kHuge = 4'294'967'295u;
    struct Case {
        const char* name;
        uint64_t pixelFormat;
        uint32_t width, height, mipmaps;
        std::size_t dataBytes;
        bool accepted;
    };
    // The ETC1 row has 5 × 5 pixels, so 2 × 2 blocks of 8 bytes, 32 in all. With both sides at
    // 4,294,967,295, DXT5 needs 2^30 × 2^30 blocks of 16 bytes, which is 2^64 and wraps to 0 even
    // in 64 bits, so the size check must not rely on the plain product. In the row with
    // 4,294,967,295 levels, 4096 bytes hold 128 + 124 × 32, just 125 levels.
    const Case cases[] = {
        // PVRTC: bits per pixel × width × height / 8, at least 32 bytes a level.
        {"PVRTC 4 bpp, exact", 3, 16, 16, 1, 128, true},
        {"PVRTC 4 bpp, one byte short", 3, 16, 16, 1, 127, false},
        {"PVRTC 2 bpp, five levels exact", 1, 32, 16, 5, 128 + 4 * 32, true},
        {"PVRTC 2 bpp, five levels one byte short", 1, 32, 16, 5, 128 + 4 * 32 - 1, false},
        {"zero levels count as one", 2, 8, 8, 0, 32, true},
        {"ETC1 rounds up to whole blocks", 6, 5, 5, 1, 4 * 8, true},
        {"DXT5 one block short", 11, 8, 8, 1, 3 * 16, false},
        {"width of 4,294,967,295", 3, kHuge, 16, 1, 4096, false},
        {"both sides of 4,294,967,295", 11, kHuge, kHuge, 1, 4096, false},
        {"4,294,967,295 levels", 3, 16, 16, kHuge, 4096, false},
        {"width 0", 3, 0, 16, 1, 4096, false},
        {"height 0", 3, 16, 0, 1, 4096, false},
        {"height 0 in a format of no known size", 4, 16, 0, 1, 4096, false},
        {"a format of no known size keeps its data", 4, 16, 16, 1, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture log;
        CompressedTextureDescription description;
        const bool accepted = engine3D::PVRTextureFile::parse(
            pvrFile(c.pixelFormat, c.width, c.height, c.mipmaps, "", std::string(c.dataBytes, 'd')),
            "t.pvrtc1", description);
        EXPECT_EQ(accepted, c.accepted);
        // A refusal must leave the data pointer null, so callers can't pick up a half-filled
        // texture.
        EXPECT_EQ(description.data != nullptr, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(description.dataSize, c.dataBytes);
            EXPECT_TRUE(log.entries.empty());
        } else {
            // Exactly one error line per refusal; stopping here also protects the [0] on the next
            // line.
            ASSERT_EQ(log.at(platform::kLogError).size(), 1u);
            // rfind with position 0 tests for a prefix: the message must open with the name passed
            // to parse.
            EXPECT_EQ(log.at(platform::kLogError)[0].text.rfind("PVR file \"t.pvrtc1\"", 0), 0u);
        }
    }
}

TEST(PVRTextureFile, ErrorLinesSayWhatIsWrong) {
    platform::ScopedLogCapture log;
    CompressedTextureDescription description;
    // Width 0 beside height 16 shows in the message that the width is printed first, although the
    // header stores it second.
    EXPECT_FALSE(engine3D::PVRTextureFile::parse(pvrFile(3, 0, 16, 1, "", std::string(64, 'd')), "a.pvrtc1",
                                                 description));
    // Two levels at 4 bits per pixel need 128 + 32 = 160 bytes, and the file holds 64.
    EXPECT_FALSE(engine3D::PVRTextureFile::parse(pvrFile(3, 16, 16, 2, "", std::string(64, 'd')), "b.pvrtc1",
                                                 description));
    EXPECT_TRUE(
        log.contains(platform::kLogError, "PVR file \"a.pvrtc1\" declares a texture of 0 x 16 pixels."));
    EXPECT_TRUE(log.contains(platform::kLogError,
                             "PVR file \"b.pvrtc1\": 2 level(s) of 16 x 16 pixels need more "
                             "than the 64 bytes of texture data it holds."));
}

} // namespace
