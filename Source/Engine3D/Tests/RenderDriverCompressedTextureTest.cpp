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

void put32(std::string& bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PVR version 3 file: the header, `metadata` bytes of metadata, then `data`.
std::string pvrFile(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t mipmaps,
                    const std::string& metadata, const std::string& data) {
    std::string bytes(engine3D::PVRTextureFile::kHeaderSize, '\0');
    put32(bytes, 0, engine3D::PVRTextureFile::kMagic);
    put32(bytes, 8, static_cast<uint32_t>(pixelFormat));
    put32(bytes, 12, static_cast<uint32_t>(pixelFormat >> 32));
    put32(bytes, 24, height);
    put32(bytes, 28, width);
    put32(bytes, 36, 1);
    put32(bytes, 40, 1);
    put32(bytes, 44, mipmaps);
    put32(bytes, 48, static_cast<uint32_t>(metadata.size()));
    return bytes + metadata + data;
}

class RenderDriverCompressedTexture : public ::testing::Test {
protected:
    engine3D::testing::ResourceEnvironment resources;
};

TEST_F(RenderDriverCompressedTexture, TheFormatTableGivesTheEngineFormatAndAlpha) {
    struct Case {
        uint64_t pixelFormat;
        bool hasAlpha;
        int32_t format;
    };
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
        resources.writeData("Textures/wood.pvrtc1", pvrFile(c.pixelFormat, 8, 4, 2, "", "levels"));
        CompressedTextureDescription description;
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
    const std::string data = "\x01\x02\x03\x04\x05\x06\x07\x08";
    resources.writeData("Textures/tiles.pvrtc1", pvrFile(2, 4, 4, 1, "META-SKIPPED", data));
    CompressedTextureDescription description;
    ASSERT_TRUE(RenderDriver::loadCompressedTexture("/Textures/tiles", description));
    ASSERT_EQ(description.dataSize, data.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(description.data.get()), description.dataSize), data);
}

TEST_F(RenderDriverCompressedTexture, TheCompressedFileComesFirst) {
    resources.writeData("Textures/stone.pvrtc1", pvrFile(0, 2, 2, 1, "", "plain"));
    std::string frame;
    ASSERT_TRUE(platform::CompressedFrame::encode(pvrFile(3, 16, 16, 5, "m", "compressed"), &frame));
    resources.writeData("Textures/stone.pvrtc1.lzham", frame);
    CompressedTextureDescription description;
    ASSERT_TRUE(RenderDriver::loadCompressedTexture("/Textures/stone", description));
    EXPECT_EQ(description.width, 16u);
    EXPECT_EQ(description.format, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(description.data.get()), description.dataSize),
              "compressed");
}

TEST_F(RenderDriverCompressedTexture, FilesThatAreNotTexturesAreRefused) {
    std::string understated;
    ASSERT_TRUE(
        platform::CompressedFrame::encode(pvrFile(3, 16, 16, 5, "", std::string(200, 'x')), &understated));
    put32(understated, 0, 100); // fewer bytes than the stream inflates to
    const std::string valid = pvrFile(3, 16, 16, 5, "", "data");
    std::string badMagic = valid;
    badMagic[0] = 'X';
    std::string metadataPastTheEnd = valid;
    put32(metadataPastTheEnd, 48, 1000);

    struct Case {
        const char* name;
        std::string file;
        std::string content;
        std::string error;
    };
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
        std::filesystem::remove_all(resources.data + "/Textures", ignored);
        if (!c.file.empty()) resources.writeData("Textures/" + c.file, c.content);
        platform::ScopedLogCapture log;
        CompressedTextureDescription description;
        EXPECT_FALSE(RenderDriver::loadCompressedTexture("/Textures/bad", description));
        EXPECT_EQ(description.data, nullptr);
        if (c.error.empty())
            EXPECT_TRUE(log.entries.empty());
        else
            EXPECT_TRUE(log.contains(platform::kLogError, c.error))
                << (log.entries.empty() ? "" : log.entries[0].text);
    }
}

} // namespace
