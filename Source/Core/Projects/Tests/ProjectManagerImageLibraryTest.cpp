// The image library: screenshots numbered after the last one of the project's folder,
// listed under the project whose folder and name match, deleted one by one with the folder
// going along with the last one.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using platform::FileHelper;
using project_test::OperationsWorld;

// The application's side writing each screenshot it is asked for.
class ScreenshotHost : public project_test::RecordingHost {
public:
    // The file is really written because the manager numbers the next screenshot from what is on
    // disk; a host that only recorded the path would get the same number again and again.
    bool takeScreenshot(const std::string& path) override {
        screenshots.push_back(path);
        return FileHelper::saveFile(path, std::string("jpeg"));
    }
    std::vector<std::string> screenshots;
};

// Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole text comes back. An empty
// path, the manager's answer when it takes no screenshot, therefore gives an empty name.
std::string fileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Two paths naming the same file ("projects/../ImageLibrary" and "ImageLibrary" alike).
bool sameFile(const std::string& a, const std::string& b) {
    // weakly_canonical also accepts a path whose last parts do not exist, so a missing file makes
    // the comparison false or true by its name instead of throwing.
    return std::filesystem::weakly_canonical(a) == std::filesystem::weakly_canonical(b);
}

// Two projects are named "Maison", one in the root and one in "Kitchen", so matching screenshots
// by project name alone, without the folder, would mix them up. "Kitchen/Other" is the project
// that never gets a screenshot.
class ProjectManagerImageLibrary : public OperationsWorld {
protected:
    void SetUp() override {
        OperationsWorld::SetUp();
        // From here on the manager asks this host for screenshots, and the tests read the paths it
        // was given from `screenshots`.
        world.manager.setHost(&host);
        for (const char* relative : {"Maison.vmra", "Kitchen/Maison.vmra", "Kitchen/Other.vmra"})
            ASSERT_NE(add(relative), nullptr) << relative;
        forget();
    }
    Project* at(const std::string& relative) { return world.manager.getProjectByPath(world.at(relative)); }
    // Used only to wipe the folder. Expectations on text go through getImageLibraryPath() instead,
    // as the manager may spell the same folder differently.
    std::string library() const { return world.folder.path() + "/ImageLibrary"; }
    // Puts a file in the library behind the manager's back; `relative` starts below the library,
    // so "Kitchen/Maison/x.jpg" belongs to the project Kitchen/Maison.
    void screenshot(const std::string& relative) { velmora_test::writeFile(imageFolder(relative), "jpeg"); }

    ScreenshotHost host;
};

TEST_F(ProjectManagerImageLibrary, NumbersEachScreenshotAfterTheLastOne) {
    ASSERT_TRUE(world.manager.setCurrentProject(at("Kitchen/Maison.vmra")));
    struct Case {
        std::vector<std::string> present;
        std::string next;
    };
    // The number follows the last .jpg in name order, and gaps are not filled: 0 and 7 give 8. A
    // .png or .txt does not count, so 3 beside a .png numbered 9 gives 4. With 999999, 1000000 and
    // 1000001 present, 999999 sorts last ('9' after '1'); 1000000 and 1000001 are taken, which
    // leaves 1000002. "Screenshot_12b" sorts after "Screenshot_000000" but holds no number, so the
    // count starts at 0, finds it taken and ends at 1.
    const std::vector<Case> cases = {
        {{}, "Screenshot_000000.jpg"},
        {{"Screenshot_000000.jpg", "Screenshot_000007.jpg"}, "Screenshot_000008.jpg"},
        {{"Screenshot_000003.jpg", "Screenshot_000009.png", "notes.txt"}, "Screenshot_000004.jpg"},
        // Past six digits the name sorts before the others: the existence test moves on.
        {{"Screenshot_999999.jpg"}, "Screenshot_1000000.jpg"},
        {{"Screenshot_999999.jpg", "Screenshot_1000000.jpg", "Screenshot_1000001.jpg"},
         "Screenshot_1000002.jpg"},
        // A last name without a number starts the count at 0.
        {{"holiday.jpg"}, "Screenshot_000000.jpg"},
        {{"Screenshot_000000.jpg", "Screenshot_12b.jpg"}, "Screenshot_000001.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // Files of the previous case would change the number, so each case starts without a
        // library folder; the manager has to make it again when the case puts nothing there.
        FileHelper::deletePath(library());
        for (const std::string& name : c.present) screenshot("Kitchen/Maison/" + name);
        host.screenshots.clear();
        const std::string path = world.manager.takeScreenshotForImageLibrary();
        EXPECT_TRUE(sameFile(path, imageFolder("Kitchen/Maison/" + c.next))) << path;
        // The text handed to the host and the text returned must be identical, whereas the
        // comparison with the expected file above allows another spelling.
        EXPECT_EQ(host.screenshots, (std::vector<std::string>{path}));
    }

    // Taken one after the other, from an empty library.
    FileHelper::deletePath(library());
    // Nothing is wiped between these calls, so each number comes from the file the host wrote for
    // the call before.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(fileName(world.manager.takeScreenshotForImageLibrary()));
    EXPECT_EQ(names, (std::vector<std::string>{"Screenshot_000000.jpg", "Screenshot_000001.jpg",
                                               "Screenshot_000002.jpg"}));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000002.jpg")));
}

TEST_F(ProjectManagerImageLibrary, TakesNoScreenshotWithoutAnOpenProjectOrAFolder) {
    // No project is open yet: the answer is an empty path and the host is not asked.
    EXPECT_EQ(world.manager.takeScreenshotForImageLibrary(), "");
    EXPECT_TRUE(host.screenshots.empty());

    ASSERT_TRUE(world.manager.setCurrentProject(at("Kitchen/Maison.vmra")));
    struct Case {
        const char* blocker; // a file where a folder must be made
        std::string line;
    };
    // Each case blocks one of the two levels. An empty blocker puts a file in place of the library
    // itself; "Kitchen" lets the library exist but stops "Kitchen/Maison" from being made below
    // it. The log line names the folder that failed.
    const Case cases[] = {
        {"", "Can't create image library directory : '" + world.manager.getImageLibraryPath() + "'"},
        {"Kitchen", "Can't create project image library directory : '" + world.manager.getImageLibraryPath() +
                        "/Kitchen/Maison'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        // Also removes the blocker of the previous round; left there, the library would still be a
        // file and the second case would fail at the first level.
        FileHelper::deletePath(library());
        const std::string blocker =
            std::string(c.blocker).empty() ? world.folder.path() + "/ImageLibrary" : imageFolder(c.blocker);
        velmora_test::writeFile(blocker, "not a folder");
        platform::ScopedLogCapture log;
        EXPECT_EQ(world.manager.takeScreenshotForImageLibrary(), "");
        // The failure is logged at the info level, so a search among the errors would not find it.
        EXPECT_TRUE(log.contains(platform::kLogInfo, c.line));
        // The list is not cleared in this test, so an empty one covers the calls of earlier rounds
        // as well.
        EXPECT_TRUE(host.screenshots.empty());
    }
}

TEST_F(ProjectManagerImageLibrary, ListsEachScreenshotUnderTheProjectOfItsFolder) {
    // No library folder has been made at this point; listing it gives nothing rather than failing.
    EXPECT_TRUE(world.manager.getImageLibraryPaths().empty());

    // Three of these must stay unlisted: notes.txt is no screenshot, "Removed" has no project, and
    // "Kitchen/Screenshot_000000.jpg" would need a project named "Kitchen" in the root. Number 1
    // is written before number 0, so the ascending order expected below does not come from the
    // order of creation.
    for (const char* relative :
         {"Kitchen/Maison/Screenshot_000001.jpg", "Kitchen/Maison/Screenshot_000000.jpg",
          "Maison/Screenshot_000005.jpg", "Kitchen/Other/notes.txt", "Removed/Screenshot_000000.jpg",
          "Kitchen/Screenshot_000000.jpg"})
        screenshot(relative);
    std::map<Project*, std::vector<std::string>> listed;
    // Grouping by project leaves the order between projects open while the order within one is
    // still compared. The + 1 drops the '/' after the library path, leaving
    // "Maison/Screenshot_000005.jpg", for example.
    for (const auto& [project, path] : world.manager.getImageLibraryPaths())
        listed[project].push_back(path.substr(world.manager.getImageLibraryPath().size() + 1));
    EXPECT_EQ(listed, (std::map<Project*, std::vector<std::string>>{
                          {at("Kitchen/Maison.vmra"),
                           {"Kitchen/Maison/Screenshot_000000.jpg", "Kitchen/Maison/Screenshot_000001.jpg"}},
                          {at("Maison.vmra"), {"Maison/Screenshot_000005.jpg"}},
                      }));
}

TEST_F(ProjectManagerImageLibrary, DeletingTheLastScreenshotRemovesTheProjectsFolder) {
    Project* maison = at("Kitchen/Maison.vmra");
    for (const char* name : {"Screenshot_000000.jpg", "Screenshot_000001.jpg"})
        screenshot("Kitchen/Maison/" + std::string(name));
    screenshot("Maison/Screenshot_000000.jpg");

    // One screenshot remains after this call, so the folder must stay; the second deletion empties
    // it and takes it away.
    EXPECT_TRUE(
        world.manager.imageLibraryDeleteImage(maison, imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000001.jpg")));

    EXPECT_TRUE(
        world.manager.imageLibraryDeleteImage(maison, imageFolder("Kitchen/Maison/Screenshot_000001.jpg")));
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen/Maison")));
    // The project of the same name in the root keeps its screenshot.
    EXPECT_TRUE(FileHelper::exists(imageFolder("Maison/Screenshot_000000.jpg")));
    // What remains listed is the screenshot of the "Maison" in the root.
    EXPECT_EQ(world.manager.getImageLibraryPaths().size(), 1u);

    // A project without screenshots has nothing to delete.
    EXPECT_TRUE(world.manager.imageLibraryDeleteProject(at("Kitchen/Other.vmra")));
    // Nothing to delete counts as success, no project at all does not.
    EXPECT_FALSE(world.manager.imageLibraryDeleteProject(nullptr));
}

TEST_F(ProjectManagerImageLibrary, AProjectNamedLikeAFolderDeletesOnlyItsOwnScreenshots) {
    // The project "Kitchen" of the root and the folder "Kitchen" share an image folder.
    Project* kitchen = add("Kitchen.vmra");
    ASSERT_NE(kitchen, nullptr);
    screenshot("Kitchen/Screenshot_000000.jpg");
    screenshot("Kitchen/Maison/Screenshot_000000.jpg");

    // The image folder of "Kitchen" still holds the sub-folder "Maison" after this, so it may not
    // be removed, let alone with its contents.
    EXPECT_TRUE(world.manager.imageLibraryDeleteImage(kitchen, imageFolder("Kitchen/Screenshot_000000.jpg")));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
    const auto listed = world.manager.getImageLibraryPaths();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.begin()->first, at("Kitchen/Maison.vmra"));

    // Once nothing else is in it, the folder goes with the project's screenshots.
    EXPECT_TRUE(world.manager.imageLibraryDeleteImage(at("Kitchen/Maison.vmra"),
                                                      imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen/Maison")));
    // By now "Kitchen" has no screenshot left, but the call still succeeds, and the emptied folder
    // must be gone afterwards.
    EXPECT_TRUE(world.manager.imageLibraryDeleteProject(kitchen));
    EXPECT_FALSE(FileHelper::exists(imageFolder("Kitchen")));
}

TEST_F(ProjectManagerImageLibrary, AFailedDeletionChangesNothing) {
    Project* maison = at("Kitchen/Maison.vmra");
    // What cannot be deleted as one file: a folder that holds something.
    screenshot("Kitchen/Maison/Screenshot_000000.jpg/inside");
    // An ordinary neighbour, which must survive both failures below.
    screenshot("Kitchen/Maison/Screenshot_000001.jpg");
    // The path ends like a screenshot but is a folder with a file inside; a deletion that worked
    // recursively would succeed and lose that file.
    EXPECT_FALSE(
        world.manager.imageLibraryDeleteImage(maison, imageFolder("Kitchen/Maison/Screenshot_000000.jpg")));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000000.jpg/inside")));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000001.jpg")));
    // The image exists and could be deleted; the missing project alone is the reason to refuse.
    EXPECT_FALSE(
        world.manager.imageLibraryDeleteImage(nullptr, imageFolder("Kitchen/Maison/Screenshot_000001.jpg")));
    EXPECT_TRUE(FileHelper::exists(imageFolder("Kitchen/Maison/Screenshot_000001.jpg")));
}

} // namespace
