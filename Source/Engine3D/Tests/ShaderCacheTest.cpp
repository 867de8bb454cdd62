// The shader cache file: what a load keeps or empties, and what each successful link
// appends. Binaries come from a fake source, so the file is exercised whether or not the
// driver offers a binary format; one test reads the real driver's binary where it has one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderCache.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/engine3D.pb.h"
#include "GLTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::RenderDriver;
using engine3D::ShaderCache;
using engine3D::ShaderProgram;

// Hands out "binary-1", "binary-2", ... in format 7.
bool fakeBinary(GLuint program, int32_t& format, std::string& binary) {
    // Counts on across all tests in the process, so the number a test sees depends on what ran
    // before. Tests therefore compare only the "binary-" prefix.
    static int count = 0;
    format = 7;
    binary = "binary-" + std::to_string(++count);
    return true;
}

// Stands for a program that links but whose binary cannot be had.
bool noBinary(GLuint, int32_t&, std::string&) {
    return false;
}

// The defaults are read from the driver when the struct is made, so {} means "this driver". Make
// it inside the GL tests, where a context exists.
struct DriverStrings {
    std::string vendor = RenderDriver::getVendor();
    std::string renderer = RenderDriver::getRenderer();
    std::string version = RenderDriver::getVersion();
};

// A cache message of `entries` entries ("old-0", ...) written by the given driver.
proto::engine3D::ShaderProgramCache cacheMessage(int entries, const DriverStrings& driver) {
    proto::engine3D::ShaderProgramCache message;
    message.set_vendor(driver.vendor);
    message.set_renderer(driver.renderer);
    message.set_version(driver.version);
    for (int i = 0; i < entries; ++i) {
        proto::engine3D::CompiledProgram* entry = message.add_binaries();
        entry->set_vertex_source("old vertex " + std::to_string(i));
        entry->set_fragment_source("old fragment " + std::to_string(i));
        // Format 3 and the "old-" texts differ from the fake source's 7 and "binary-", so entries
        // from the file can be told from newly linked ones.
        entry->set_format(3);
        entry->set_binary("old-" + std::to_string(i));
    }
    return message;
}

// A valid one-entry cache of this driver whose file is exactly `size` bytes.
std::string cacheOfSize(std::size_t size) {
    proto::engine3D::ShaderProgramCache message = cacheMessage(1, DriverStrings{});
    // The binary's length prefix grows with it: adjust until the whole is right.
    std::string padding;
    // The first round ends 5 bytes short, because the size was measured with "old-0" still in
    // place, and the next adds them. A length prefix that gains a byte, as from 127 to 128,
    // overshoots and is corrected the same way, hence the signed difference. The size must be
    // larger than the small message. The limit of 8 ends the loop if no length fits, so callers
    // check the result.
    for (int attempt = 0; attempt < 8 && message.ByteSizeLong() != size; ++attempt) {
        const long difference = static_cast<long>(size) - static_cast<long>(message.ByteSizeLong());
        padding.resize(static_cast<std::size_t>(static_cast<long>(padding.size()) + difference));
        message.mutable_binaries(0)->set_binary(padding);
    }
    return message.SerializeAsString();
}

// A program from two texts that differ from every other test's by `tag`.
std::unique_ptr<ShaderProgram> linkProgram(const std::string& tag, bool valid = true) {
    // The tag goes into a GLSL comment, which makes the source text unique without changing what
    // the shader does.
    const std::string vertex = "#version 300 es\n// " + tag +
                               "\nin vec3 in_position3D;\n"
                               "void main() { gl_Position = vec4(in_position3D, 1.0); }\n";
    // The invalid variant assigns an undeclared name, so the fragment stage fails to compile and
    // the program cannot link.
    const std::string fragment =
        "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { " +
        std::string(valid ? "color = vec4(1.0);" : "color = undefined;") + " }\n";
    return std::make_unique<ShaderProgram>(vertex, fragment, false, tag);
}

proto::engine3D::ShaderProgramCache readCache(const std::string& path) {
    proto::engine3D::ShaderProgramCache message;
    // An EXPECT, because gtest's fatal ASSERT needs a function returning void. After a failure the
    // caller gets whatever was parsed.
    EXPECT_TRUE(message.ParseFromString(velmora_test::readFile(path))) << path;
    return message;
}

class ShaderCacheGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip in the base SetUp does not end this function, so it has to be asked for before
        // going on.
        if (IsSkipped()) return;
        path = folder / "shader.cache";
        // Set again for each test, since some of them put another source in its place.
        ShaderCache::setBinarySource(fakeBinary);
    }

    velmora_test::TempFolder folder;
    std::string path;
};

TEST_F(ShaderCacheGL, AFileAtTheSizeLimitIsEmptied) {
    struct Case {
        std::size_t size;
        int entriesKept;
    };
    // The limit itself is already too large, and one byte less is kept. Both files are otherwise
    // valid caches of this driver, so only the size can decide.
    for (const Case& c : {Case{ShaderCache::kSizeLimit, 0}, Case{ShaderCache::kSizeLimit - 1, 1}}) {
        SCOPED_TRACE(c.size);
        const std::string bytes = cacheOfSize(c.size);
        ASSERT_EQ(bytes.size(), c.size);
        velmora_test::writeFile(path, bytes);
        platform::ScopedLogCapture log;
        ShaderProgram::loadCache(path);
        EXPECT_EQ(ShaderCache::getInstance().getEntryCount(), c.entriesKept);
        EXPECT_TRUE(log.contains(platform::kLogDebug, "cache file size " + std::to_string(c.size)));
    }
}

TEST_F(ShaderCacheGL, AnotherDriversCacheIsEmptied) {
    struct Case {
        const char* name;
        DriverStrings driver;
        int entriesKept;
    };
    std::vector<Case> cases = {{"this driver", {}, 2},
                               {"another vendor", {}, 0},
                               {"another renderer", {}, 0},
                               {"a version with a trailing blank", {}, 0}};
    // Each of these cases changes a single string, so one mismatch must be enough to empty the
    // cache. The trailing blank shows that the strings are compared exactly, without trimming.
    cases[1].driver.vendor = "Another Vendor";
    cases[2].driver.renderer += " (older)";
    cases[3].driver.version += " ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::writeFile(path, cacheMessage(2, c.driver).SerializeAsString());
        // Loads into the same cache object each time. The expected counts hold only if a load
        // replaces the entries of the case before it.
        ShaderProgram::loadCache(path);
        EXPECT_EQ(ShaderCache::getInstance().getEntryCount(), c.entriesKept);
    }
}

TEST_F(ShaderCacheGL, EachLinkAppendsToTheEntriesOfEarlierRuns) {
    velmora_test::writeFile(path, cacheMessage(2, DriverStrings{}).SerializeAsString());
    ShaderProgram::loadCache(path);
    std::vector<std::unique_ptr<ShaderProgram>> programs;
    for (const char* tag : {"first", "second", "third"}) {
        programs.push_back(linkProgram(tag));
        ASSERT_TRUE(programs.back()->isLinked());
    }

    // Nothing here asks for a save: the file can hold the new entries only if the links wrote it.
    // Two old entries and three links make 5.
    const proto::engine3D::ShaderProgramCache file = readCache(path);
    ASSERT_EQ(file.binaries_size(), 5);
    EXPECT_EQ(file.binaries(0).binary(), "old-0");
    EXPECT_EQ(file.binaries(1).binary(), "old-1");
    const char* tags[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        // Skips the two old entries, which stay in front; new ones follow in link order.
        const proto::engine3D::CompiledProgram& entry = file.binaries(2 + i);
        // The sources as compiled, define line included.
        EXPECT_EQ(entry.vertex_source().rfind(
                      std::string("#version 300 es\n#define VMR_OPENGLES\n// ") + tags[i], 0),
                  0u)
            << entry.vertex_source();
        EXPECT_NE(entry.fragment_source().find("#define VMR_OPENGLES\n"), std::string::npos);
        EXPECT_EQ(entry.format(), 7);
        EXPECT_EQ(entry.binary().rfind("binary-", 0), 0u);
    }
    EXPECT_EQ(file.vendor(), RenderDriver::getVendor());
    EXPECT_EQ(file.renderer(), RenderDriver::getRenderer());
    EXPECT_EQ(file.version(), RenderDriver::getVersion());
}

TEST_F(ShaderCacheGL, NothingIsRecordedWithoutABinary) {
    // No file exists at this path yet. Loading it must leave an empty cache and must not create
    // the file.
    ShaderProgram::loadCache(path);
    // The fake source would supply a binary here, so it is the failed link that keeps the entry
    // out.
    EXPECT_FALSE(linkProgram("does not link", false)->isLinked());
    ShaderCache::setBinarySource(noBinary);
    EXPECT_TRUE(linkProgram("no binary")->isLinked());
    EXPECT_EQ(ShaderCache::getInstance().getEntryCount(), 0);
    EXPECT_FALSE(platform::FileHelper::exists(path));
}

TEST_F(ShaderCacheGL, AnUnparsableFileIsReportedAndReplaced) {
    // Each of these bytes has its continuation bit set, so the first protobuf field tag never ends
    // and parsing fails.
    velmora_test::writeFile(path, std::string("\xff\xff\xff\xff", 4));
    platform::ScopedLogCapture log;
    ShaderProgram::loadCache(path);
    EXPECT_TRUE(log.contains(platform::kLogError, "Can't parse shader cache."));
    EXPECT_EQ(ShaderCache::getInstance().getEntryCount(), 0);
    ASSERT_TRUE(linkProgram("after a broken file")->isLinked());
    // The next successful link overwrites the unreadable bytes with a valid file holding just its
    // own entry.
    EXPECT_EQ(readCache(path).binaries_size(), 1);
}

TEST_F(ShaderCacheGL, AFailedWriteKeepsTheEntryForTheNextSave) {
    // The cache's folder is a file: nothing can be written below it.
    velmora_test::writeFile(folder / "blocked", "a file");
    const std::string blocked = folder / "blocked/shader.cache";
    ShaderProgram::loadCache(blocked);
    platform::ScopedLogCapture log;
    // A failed save must not fail the link: the program stays usable and the entry stays in
    // memory.
    ASSERT_TRUE(linkProgram("unwritable")->isLinked());
    EXPECT_TRUE(log.contains(platform::kLogError, "Can't save file : \"" + blocked + "\""));
    EXPECT_EQ(ShaderCache::getInstance().getEntryCount(), 1);
}

TEST_F(ShaderCacheGL, TheRealDriverBinaryIsRecordedWhereTheDriverHasOne) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "This driver offers no program binary format.";
    // A null source replaces the fake with the driver's own binary, whose content is unknown, so
    // the test only asks that it is not empty.
    ShaderCache::setBinarySource(nullptr);
    ShaderProgram::loadCache(path);
    ASSERT_TRUE(linkProgram("real binary")->isLinked());
    const proto::engine3D::ShaderProgramCache file = readCache(path);
    ASSERT_EQ(file.binaries_size(), 1);
    EXPECT_FALSE(file.binaries(0).binary().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
