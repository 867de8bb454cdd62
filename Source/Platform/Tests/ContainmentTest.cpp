// The containment check that every name from outside passes before it becomes a path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Containment.h"
#include "Platform/Tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder as its root. The fixture shares its name with the function under
// test, so calls must be written platform::containedPath.
class containedPath : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path, root_ + "/inside" would name a folder at the top of the disk.
        ASSERT_FALSE(temp_.path().empty());
        root_ = temp_.path();
    }
    velmora_test::TempFolder temp_;
    std::string root_;
};

TEST_F(containedPath, RefusesNamesThatLeaveTheRoot) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero byte; as a plain literal the name would end there and be just
    // "a". "a/../b" is refused although it would stay below the root.
    const std::string_view refused[] = {
        "../x", "/etc/passwd", "a/../../b", "a/../b", "a\0b"sv, "..", "a/..", "", ".", "./", "//x",
    };
    for (std::string_view name : refused)
        EXPECT_FALSE(platform::containedPath(root_, name).has_value()) << "\"" << std::string(name) << "\"";
}

TEST_F(containedPath, AcceptsRelativeNamesBelowTheRoot) {
    struct Case {
        std::string_view name;
        std::string expected;
    };
    const Case cases[] = {
        {"Textures/wood.webp", "/Textures/wood.webp"},
        {"project.meta", "/project.meta"},
        {"a//./b", "/a/b"},
        {"dir/", "/dir"},
        {"..hidden/x..", "/..hidden/x.."}, // dots inside a name are no parent step
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::containedPath(root_, c.name), root_ + c.expected) << std::string(c.name);
    EXPECT_EQ(platform::containedPath(root_ + "/", "x"), root_ + "/x");
}

TEST_F(containedPath, FollowsLinksAlreadyOnDisk) {
    fs::create_directory(root_ + "/inside");
    fs::create_directory_symlink("/etc", root_ + "/escape");
    fs::create_directory_symlink("inside", root_ + "/alias");
    EXPECT_FALSE(platform::containedPath(root_, "escape/passwd").has_value());
    // The answer keeps the link's name instead of the folder it resolves to, and the file need not
    // exist.
    EXPECT_EQ(platform::containedPath(root_, "alias/file"), root_ + "/alias/file");
}

TEST_F(containedPath, RootThatIsAPrefixOfASiblingIsNotConfused) {
    // root "/tmp/x" must not accept a link to "/tmp/xy/...".
    fs::create_directory(root_ + "/x");
    fs::create_directory(root_ + "/xy");
    fs::create_directory_symlink(root_ + "/xy", root_ + "/x/link");
    // The link's target begins with the root's own text, so comparing plain prefixes would accept
    // it.
    EXPECT_FALSE(platform::containedPath(root_ + "/x", "link/f").has_value());
}

TEST_F(containedPath, EmptyRootIsTheWorkingFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(root_);
    fs::create_directory("existing");
    // Names that do not exist yet are as good as those that do.
    EXPECT_EQ(platform::containedPath("", "new.png"), "new.png");
    EXPECT_EQ(platform::containedPath("", "existing/new.png"), "existing/new.png");
    EXPECT_EQ(platform::containedPath("", "existing"), "existing");
    EXPECT_FALSE(platform::containedPath("", "../new.png").has_value());
    // The working folder belongs to the whole process, so it is put back before later tests run
    // and before the fixture's folder goes away. A failed EXPECT above does not skip this.
    fs::current_path(previous);
}

} // namespace
