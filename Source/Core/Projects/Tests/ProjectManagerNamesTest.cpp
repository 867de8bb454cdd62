// Project names: the forbidden characters, the repair of names from elsewhere and the
// first free name of a folder.
#include "Core/Projects/Tests/ProjectTestSupport.h"

namespace {

using core::ProjectManager;
using project_test::ProjectsWorld;

TEST(ProjectManager, TenCharactersAreForbiddenTheNulLast) {
    const std::string& forbidden = ProjectManager::forbiddenCharacters();
    // The length is given because the last of the characters is a NUL: read as a C string, the
    // list would end after nine.
    EXPECT_EQ(forbidden, std::string("\\/:*?<>|\"\0", 10));
    EXPECT_EQ(forbidden.size(), 10u);
}

// A name is forbidden if it holds one of the ten characters or a control character such as tab,
// escape or DEL, or if it consists of dots alone. The empty name passes, so callers that need a
// name must test for that themselves.
TEST(ProjectManager, NamesWithForbiddenOrControlCharactersOrOnlyDotsAreForbidden) {
    const struct {
        std::string name;
        bool forbidden;
    } cases[] = {
        {".", true},
        {"..", true},
        {"...", true},
        {"a/b", true},
        {"Vi?lla", true},
        {std::string("Mai\0son", 7), true},
        {"Mai\r\nson", true},
        {"Mai\nson", true},
        {"Tab\there", true},
        {"\x1b[31m", true},
        {"Del\x7f", true},
        // Near misses: dots among other characters, a leading dot, UTF-8 beyond ASCII, none.
        {"v1.2", false},
        {".Maison", false},
        {"..a", false},
        {"Maison...", false},
        {"\xC3\xA9t\xC3\xA9", false},
        {"Villa 2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ProjectManager::isForbiddenName(c.name), c.forbidden) << c.name;
}

// Forbidden and control characters each become an underscore. More than 200 bytes are cut to 150:
// 200 stay whole, 201 become 150. The cut does not split a character: after 149 letters the
// two-byte é would straddle it and is dropped, leaving 149 bytes. Names of dots alone are tested
// after the cut, so 150 dots followed by 60 letters end as 150 underscores.
TEST(ProjectManager, RepairedNamesLoseForbiddenCharactersAndExcessLength) {
    ProjectsWorld world;
    const std::string accent = "\xC3\xA9"; // é, two bytes
    const struct {
        const char* what;
        std::string name;
        std::string expected;
    } cases[] = {
        {"forbidden", "a/b:c", "a_b_c"},
        {"every forbidden", std::string("\\/:*?<>|\"\0x", 11), "__________x"},
        {"201 bytes", std::string(201, 'n'), std::string(150, 'n')},
        {"200 bytes", std::string(200, 'n'), std::string(200, 'n')},
        {"a character across the cut", std::string(149, 'n') + accent + std::string(60, 'n'),
         std::string(149, 'n')},
        {"a character before the cut", std::string(148, 'n') + accent + std::string(60, 'n'),
         std::string(148, 'n') + accent},
        {"empty", "", ""},
        {"line breaks", "Mai\r\nson", "Mai__son"},
        {"control characters", "\x1b[1mA\tB\x7f", "_[1mA_B_"},
        {"a dot", ".", "_"},
        {"dots only", "...", "___"},
        {"dots among others", "..a.", "..a."},
        {"dots left by the cut", std::string(150, '.') + std::string(60, 'x'), std::string(150, '_')},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        std::string path;
        // The name is repaired in place, and the path is built from the folder and the repaired
        // name.
        world.manager.makeValidProjectName("Kitchen", name, path);
        EXPECT_EQ(name, c.expected) << c.what;
        EXPECT_EQ(path, world.at("Kitchen/" + c.expected + ".vmra")) << c.what;
    }
}

TEST(ProjectManager, TheFirstFreeNameCountsFromTheRequestedOne) {
    ProjectsWorld world;
    const struct {
        const char* what;
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {"free", {}, "Maison"},
        {"taken twice", {"Maison", "Maison ( 1 )"}, "Maison ( 2 )"},
        {"only the second taken", {"Maison ( 1 )"}, "Maison"},
    };
    for (const auto& c : cases) {
        // A folder, facade and manager of its own for each case, so packages from an earlier case
        // do not occupy names.
        velmora_test::TempFolder folder;
        project_test::ProjectsFacade facade(folder.path());
        ProjectManager manager;
        // The packages are written straight to disk without being registered, so a file alone is
        // enough to make a name taken.
        for (const std::string& present : c.present)
            ASSERT_TRUE(project_test::writePackage(manager.packagePath("Kitchen", present),
                                                   project_test::minimalMeta(present)));
        std::string name = "Maison";
        std::string path;
        // The plain name is tried first and numbers follow from 1. With just "Maison ( 1 )"
        // present, "Maison" is free and stays unchanged.
        manager.makeUniqueProjectPath("Kitchen", name, path);
        EXPECT_EQ(name, c.expected) << c.what;
        EXPECT_EQ(path, folder.path() + "/projects/Kitchen/" + c.expected + ".vmra") << c.what;
    }
    // The root itself: no folder in the path.
    EXPECT_EQ(world.manager.packagePath("", "Maison"), world.at("Maison.vmra"));
}

} // namespace
