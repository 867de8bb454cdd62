// The texture cache: one texture per path while someone holds it, loads that fail
// without a trace in the cache or the GL state stack, the compressed variant and the
// formats refused from it, the anisotropy only where the driver lists it, and the dump.
// Headless GL, with files in an isolated resource folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine3D/Render/DriverQuirks.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "GLTestSupport.h"
#include "Platform/CompressedFrame.h"
#include "Platform/LogCapture.h"
#include "TextureTestSupport.h"

namespace {

using engine3D::RenderDriver;
using engine3D::Texture;
using engine3D::TextureManager;
using engine3D::testing::Rgba8;

// The manager is one instance for the whole process and may already hold entries of other tests,
// so tests compare its size with a count taken at their start or empty it first.
class TextureManagerGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Neither a skip nor a failed ASSERT in the base SetUp stops this function, so both are
        // asked for.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
    }
    void TearDown() override {
        // The manager outlives the test, so a forced answer would carry over into the next one.
        // TearDown also runs after a failed ASSERT, which a reset at the end of a test body would
        // not.
        manager.setAnisotropyAvailable(std::nullopt);
        resources.reset();
        GLTest::TearDown();
    }

    // The colour of the texture's first pixel.
    static Rgba8 firstPixel(const Texture& texture) {
        // The test images are of one solid colour, so a single pixel tells which version of a file
        // the texture was made from.
        const std::vector<uint8_t> pixels = engine3D::testing::readTexture(texture.getGLName(), 1, 1);
        return {pixels[0], pixels[1], pixels[2], pixels[3]};
    }

    TextureManager& manager = TextureManager::getInstance();
    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

// Two colours that cannot be confused: a test writes one, then overwrites the file with the other
// to see whether it was read again.
const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};

TEST_F(TextureManagerGL, OnePathGivesOneTextureUntilTheLastHolderLetsGo) {
    resources->writeData("Textures/brick.png", engine3D::testing::solidPng(4, 4, kRed));
    // Taken before the first load, so the checks below count only what this test adds.
    const std::size_t entries = manager.size();
    std::shared_ptr<Texture> first = manager.getTexture("/Textures/brick.png", {}, 5, 1, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.size(), entries + 1);

    // The file changes; while the texture lives the file is not read again, and later
    // filters are not applied.
    resources->writeData("Textures/brick.png", engine3D::testing::solidPng(4, 4, kBlue));
    std::shared_ptr<Texture> second = manager.getTexture("/Textures/brick.png", {}, 0, 0, 1);
    // The name without the leading slash has to lead to the same entry as the path with it.
    std::shared_ptr<Texture> byName = manager.getTextureByName("Textures/brick.png", 0, 0, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(byName, first);
    EXPECT_EQ(firstPixel(*first), kRed);
    // glGetTexParameteriv reads the texture that is bound, so this one must be bound first.
    first->bind();
    GLint minFilter = 0, magFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    // These three values come from the 5, 1, 0 of the first call. The 0, 0, 1 of the two later
    // calls left no mark.
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    // Three pointers share the texture. Dropping two leaves the entry in place and dropping the
    // third removes it, which shows that the cache itself does not keep a texture alive.
    first.reset();
    second.reset();
    EXPECT_EQ(manager.size(), entries + 1);
    byName.reset();
    EXPECT_EQ(manager.size(), entries);

    // With the entry gone the path is loaded afresh, so the blue file written earlier is seen only
    // now.
    std::shared_ptr<Texture> reloaded = manager.getTexture("/Textures/brick.png", {}, 5, 0, 1);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(firstPixel(*reloaded), kBlue);
}

TEST_F(TextureManagerGL, EveryLoadGivesTheGLStateStackBack) {
    // An 8 × 8 ETC1 image takes 4 bits a pixel, 64 × 4 / 8 = 32 bytes. It is packed as a valid
    // frame, so the load gets past unpacking and fails on the format.
    std::string frame;
    ASSERT_TRUE(platform::CompressedFrame::encode(
        engine3D::testing::pvrFile(6, 8, 8, 1, std::string(32, '\0')), &frame));
    // The request is for "/Textures/etc", which has no plain file, so only this variant can answer
    // it.
    resources->writeData("Textures/etc.pvrtc1.lzham", frame);
    resources->writeData("Textures/garbage.png", "not an image at all");
    resources->writeData("Textures/good.png", engine3D::testing::solidPng(2, 2, kRed));
    struct Case {
        const char* name;
        std::string path;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"no file and no variant", "/Textures/missing.png", false},
        {"a file that is no image", "/Textures/garbage.png", false},
        {"a variant of a refused format", "/Textures/etc", false},
        {"an image", "/Textures/good.png", true},
    };
    // Each case runs once on an empty state stack and once inside a pushed state, so a load that
    // pops too much is caught as well as one that forgets to pop.
    for (const bool nested : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (nested ? " inside a pushed state" : ""));
            if (nested) RenderDriver::pushState();
            const std::size_t outerDepth = RenderDriver::getStateDepth();
            ASSERT_EQ(outerDepth == 0, !nested);
            // Taken anew for each case: the texture of the case before was released at the end of
            // its iteration, and its entry went with it.
            const std::size_t entries = manager.size();
            platform::ScopedLogCapture log;
            const std::shared_ptr<Texture> texture = manager.getTexture(c.path, {}, 5, 0, 1);
            EXPECT_EQ(static_cast<bool>(texture), c.loads);
            EXPECT_EQ(RenderDriver::getStateDepth(), outerDepth);
            // The one extra entry is there only because the local pointer still holds the texture
            // at this point.
            EXPECT_EQ(manager.size(), entries + (c.loads ? 1 : 0));
            if (!c.loads) {
                EXPECT_FALSE(log.at(platform::kLogError).empty());
            }
            // Matches the push at the top of the iteration, so that the next case starts at the
            // depth it expects.
            if (nested) RenderDriver::popState();
        }
    }
}

// The compressed-file loader also recognises ETC1 and DXT containers; they are refused
// with an ERROR instead of being uploaded as single-channel pixels, and the plain image,
// when there is one, is used.
TEST_F(TextureManagerGL, CompressedFormatsWithoutAnUploadPathAreRefused) {
    // The container and the engine number their formats differently: ETC1 is 6 in the file and 12
    // in the message. levelBytes is the size of one 8 × 8 level, 32 bytes at 4 bits a pixel and 64
    // at 8 bits for DXT5.
    struct Case {
        const char* name;
        uint64_t pvrFormat;
        int32_t engineFormat;
        std::size_t levelBytes;
        bool imageBeside;
    };
    const std::vector<Case> cases = {
        {"ETC1 alone", 6, 12, 32, false},
        {"DXT1 alone", 7, 13, 32, false},
        {"DXT5 alone", 11, 17, 64, false},
        {"ETC1 beside an image", 6, 12, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases without an image share one file name. That works because a refused load leaves
        // no entry behind, so each case reads its own container.
        const std::string file = std::string("Textures/") + (c.imageBeside ? "beside" : "alone") + ".png";
        resources->writeData(file + ".pvrtc1", engine3D::testing::pvrFile(c.pvrFormat, 8, 8, 1,
                                                                          std::string(c.levelBytes, '\x11')));
        if (c.imageBeside) resources->writeData(file, engine3D::testing::solidPng(2, 2, kBlue));

        // Static because the replacement below is a lambda without captures, which can still reach
        // a static. It outlives the iteration, so it is cleared for each case.
        static std::vector<GLenum> sFormats;
        sFormats.clear();
        engine3D::GLEntryPointsScope scope;
        engine3D::GLEntryPoints::get().texImage2D = [](GLenum target, GLint level, GLint internalFormat,
                                                       GLsizei width, GLsizei height, GLint border,
                                                       GLenum format, GLenum type, const void* pixels) {
            sFormats.push_back(format);
            // Passes the call on to GL, so the plain image is really uploaded and its pixel can be
            // read back below.
            glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        };
        platform::ScopedLogCapture log;
        const std::shared_ptr<Texture> texture = manager.getTexture("/" + file, {}, 0, 0, 1);
        // Expected in the case with an image too: the variant is tried and refused first, and only
        // then is the image used.
        EXPECT_TRUE(log.contains(platform::kLogError, "Texture \"/" + file + "\": format " +
                                                          std::to_string(c.engineFormat) +
                                                          " has no upload path; refused."));
        // GL_ALPHA is the single-channel format that refused data must not be uploaded as.
        EXPECT_EQ(std::count(sFormats.begin(), sFormats.end(), static_cast<GLenum>(GL_ALPHA)), 0);
        if (c.imageBeside) {
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->getFormat(), Texture::eFormatRGBA);
            EXPECT_EQ(firstPixel(*texture), kBlue);
        } else {
            EXPECT_FALSE(texture);
        }
    }
}

TEST_F(TextureManagerGL, ExistsFindsTheFileOrItsCompressedVariant) {
    // One byte is enough, since exists looks only for the file and never decodes it.
    resources->writeData("Textures/plain.webp", "x");
    resources->writeData("Textures/packed.webp.pvrtc1.lzham", "x");
    resources->writeData("Textures/uncompressed.webp.pvrtc1", "x");
    struct Case {
        const char* path;
        bool exists;
    };
    // A variant counts only with the full ".pvrtc1.lzham" ending: "uncompressed.webp" has just a
    // ".pvrtc1" beside it and is reported as absent.
    for (const Case& c : {Case{"/Textures/plain.webp", true}, Case{"/Textures/packed.webp", true},
                          Case{"/Textures/uncompressed.webp", false}, Case{"/Textures/none.webp", false}})
        EXPECT_EQ(manager.exists(c.path), c.exists) << c.path;
}

// GL_TEXTURE_MAX_ANISOTROPY_EXT on a driver without the extension leaves GL_INVALID_ENUM
// pending, which the driver's format detection would take for its own failure.
TEST_F(TextureManagerGL, TheAnisotropyIsSetOnlyWhereTheDriverListsIt) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(std::strstr(extensions, "GL_EXT_texture_filter_anisotropic"), nullptr)
        << "llvmpipe lists the extension; the first case needs it";
    resources->writeData("Textures/a.png", engine3D::testing::solidPng(2, 2, kRed));
    struct Case {
        const char* name;
        // Empty lets the manager ask the driver; false stands for a driver without the extension,
        // which the driver used here cannot show by itself.
        std::optional<bool> available;
        bool set;
    };
    for (const Case& c :
         {Case{"the driver's answer", std::nullopt, true}, Case{"a driver without it", false, false}}) {
        SCOPED_TRACE(c.name);
        manager.setAnisotropyAvailable(c.available);
        // Static for the same reason as the format list above: the hook cannot capture, so the
        // calls are gathered here and cleared for each case.
        static std::vector<std::pair<GLenum, GLfloat>> sCalls;
        sCalls.clear();
        engine3D::GLEntryPointsScope scope;
        engine3D::GLEntryPoints::get().texParameterf = [](GLenum target, GLenum name, GLfloat value) {
            sCalls.emplace_back(name, value);
            glTexParameterf(target, name, value);
        };
        // glGetError hands back one pending error at a time, so it is called until none is left.
        // The check at the end then speaks for this load alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        // The returned pointer is dropped at the end of the statement, so the texture leaves the
        // cache and the second case loads it again instead of finding it there.
        ASSERT_TRUE(manager.getTexture("/Textures/a.png", {}, 5, 0, 1));
        if (c.set) {
            ASSERT_EQ(sCalls.size(), 1u);
            EXPECT_EQ(sCalls[0].first, engine3D::quirks::kTextureMaxAnisotropy);
            EXPECT_EQ(sCalls[0].second, 1.0f);
        } else {
            EXPECT_TRUE(sCalls.empty());
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A path taken over by another texture (addTexture) keeps its entry when the texture that
// had it before goes away.
TEST_F(TextureManagerGL, APathTakenOverKeepsItsNewTexture) {
    resources->writeData("Textures/shared.png", engine3D::testing::solidPng(2, 2, kRed));
    std::shared_ptr<Texture> loaded = manager.getTexture("/Textures/shared.png", {}, 0, 0, 1);
    ASSERT_TRUE(loaded);
    // Made by hand under a path that is already cached; the entry changes hands only with
    // addTexture.
    auto added = std::make_shared<Texture>();
    ASSERT_TRUE(added->create("/Textures/shared.png", 2, 2, true, Texture::eFormatRGBA, 0, {}, false));
    manager.addTexture(added);

    // Both ways of losing the old texture are tried, the explicit removal and the release of its
    // last holder. Neither may take away the entry that now belongs to the new one.
    manager.removeTexture(loaded);
    loaded.reset();
    EXPECT_EQ(manager.getTexture("/Textures/shared.png", {}, 0, 0, 1), added);

    // Removal works although the test still holds the texture, so the next request goes back to
    // the file.
    manager.removeTexture(added);
    resources->writeData("Textures/shared.png", engine3D::testing::solidPng(2, 2, kBlue));
    const std::shared_ptr<Texture> fresh = manager.getTexture("/Textures/shared.png", {}, 0, 0, 1);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, added);
    // removePath drops the entry whoever owns it. As "fresh" is still alive, its address cannot be
    // used again, so a different pointer proves a new load.
    manager.removePath("/Textures/shared.png");
    EXPECT_NE(manager.getTexture("/Textures/shared.png", {}, 0, 0, 1), fresh);
}

TEST_F(TextureManagerGL, TheDumpListsEachTextureWithItsOtherHolders) {
    // Fonts of the font cache keep their atlases registered to the end of the process;
    // the dump starts from an empty cache.
    {
        platform::ScopedLogCapture log;
        manager.dumpTextures();
        for (const platform::LogEntry& entry : log.at(platform::kLogInfo)) {
            // A dump line is a tab, the path, the size and the count. substr drops the tab and the
            // two rfind calls step back over the last two spaces, so "/Textures/a b.png 1x5
            // refCount:2" gives "/Textures/a b.png" with its own space kept.
            const std::string line = entry.text.substr(1);
            manager.removePath(line.substr(0, line.rfind(' ', line.rfind(' ') - 1)));
        }
    }
    // The dumps below are compared with absolute counts, so anything left in the cache would make
    // them fail.
    ASSERT_EQ(manager.size(), 0u);
    const std::string top = "================ TextureManager::dumpTextures =======================";
    {
        platform::ScopedLogCapture log;
        manager.dumpTextures();
        ASSERT_EQ(log.entries.size(), 2u);
        EXPECT_EQ(log.entries[0].level, platform::kLogDump);
        EXPECT_EQ(log.entries[0].text, top);
        EXPECT_EQ(log.entries[1].level, platform::kLogDump);
        EXPECT_EQ(log.entries[1].text, "================= Count: 0 =======================");
    }

    resources->writeData("Textures/b.png", engine3D::testing::solidPng(3, 2, kRed));
    // The space in the name shows that paths are printed as they are. The file is loaded second
    // but expected first in the dump.
    resources->writeData("Textures/a b.png", engine3D::testing::solidPng(1, 5, kRed));
    const std::shared_ptr<Texture> b = manager.getTexture("/Textures/b.png", {}, 0, 0, 1);
    const std::shared_ptr<Texture> a = manager.getTexture("/Textures/a b.png", {}, 0, 0, 1);
    const std::shared_ptr<Texture> aAgain = a;
    // Started after the loads, so that nothing they log is counted among the four entries.
    platform::ScopedLogCapture log;
    manager.dumpTextures();
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0].text, top);
    EXPECT_EQ(log.entries[1].level, platform::kLogInfo);
    // The two holders are "a" and "aAgain"; a reference that the manager takes while dumping must
    // not be counted.
    EXPECT_EQ(log.entries[1].text, "\t/Textures/a b.png 1x5 refCount:2");
    EXPECT_EQ(log.entries[2].text, "\t/Textures/b.png 3x2 refCount:1");
    EXPECT_EQ(log.entries[3].text, "================= Count: 2 =======================");
}

} // namespace
