// Names that are no plain names: ".", "..", names made only of dots, names holding a '/',
// a NUL, a line break or another control character. The user cannot give them to a project
// or a folder; a name from elsewhere is repaired; and a project that has one all the same (a
// package on disk named "...vmra") never leads a screenshot operation to the image-library
// root or above it: the other projects, the settings, the textures and the reports stay.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"

namespace {

using core::Project;
using platform::FileHelper;
using project_test::OperationsWorld;

namespace fs = std::filesystem;

// The application's side writing each screenshot it is asked for.
class NamedScreenshotHost : public project_test::RecordingHost {
public:
    bool takeScreenshot(const std::string& path) override {
        screenshots.push_back(path);
        return FileHelper::saveFile(path, std::string("jpeg"));
    }
    std::vector<std::string> screenshots;
};

class ProjectManagerHostileNames : public OperationsWorld {
protected:
    void SetUp() override {
        OperationsWorld::SetUp();
        ASSERT_TRUE(writeTemplate());
        world.manager.setHost(&host);
        other = add("Other.vmra");
        maison = add("Kitchen/Maison.vmra");
        ASSERT_NE(other, nullptr);
        ASSERT_NE(maison, nullptr);
        for (const char* file : {"application.data", "ImportedTextures/wood.webp",
                                 "Reports/crash_reporter.jsonl", "ImageLibrary/Other/Screenshot_000000.jpg",
                                 "ImageLibrary/Kitchen/Maison/Screenshot_000000.jpg"})
            velmora_test::writeFile(world.folder / file, "kept");
        forget();
    }

    // Every file below the support folder, relative to it.
    std::set<std::string> supportFiles() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(world.folder.path()))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), world.folder.path()).string());
        return files;
    }
    std::set<std::string> rootEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(world.root()))
            names.insert(fs::relative(entry.path(), world.root()).string());
        return names;
    }
    static bool includes(const std::set<std::string>& all, const std::set<std::string>& part) {
        return std::includes(all.begin(), all.end(), part.begin(), part.end());
    }

    NamedScreenshotHost host;
    Project* other = nullptr;
    Project* maison = nullptr;
};

TEST_F(ProjectManagerHostileNames, AreRefusedAsProjectAndFolderNames) {
    const struct {
        const char* label;
        std::string name;
        bool isPath; // a move target takes a path: "a/b" is two folders there
    } cases[] = {
        {"one dot", ".", false},
        {"two dots", "..", false},
        {"three dots", "...", false},
        {"a slash", "a/b", true},
        {"a line break", "Mai\r\nson", false},
        {"a line feed", "Mai\nson", false},
        {"a NUL", std::string("Mai\0son", 7), false},
        {"a tab", "Mai\tson", false},
        {"an escape", "\x1b[2J", false},
    };
    const std::string wrong = text("PROJECTS_MENU_ERROR_WRONG_NAME");
    const std::set<std::string> before = rootEntries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        forget();
        EXPECT_EQ(world.manager.createNewProject(c.name, "", true, true), -1);
        EXPECT_EQ(world.manager.createNewProject(c.name, "Kitchen", true, false), -1);
        EXPECT_FALSE(world.manager.renameProject(other, c.name, false));
        EXPECT_FALSE(world.manager.moveDirectory("Kitchen", c.name));
        std::vector<std::string> expected = {wrong, wrong, wrong, wrong};
        if (!c.isPath) {
            EXPECT_FALSE(world.manager.moveProject(other, c.name, false));
            expected.push_back(wrong);
        }
        EXPECT_EQ(world.facade.popupMessages(), expected);
        forget();
        EXPECT_FALSE(world.manager.createNewDirectory(c.name, ""));
        EXPECT_FALSE(world.manager.createNewDirectory(c.name, "Kitchen"));
        EXPECT_EQ(world.facade.popupMessages(),
                  std::vector<std::string>(2, text("NEW_DIRECTORY_ERROR_WRONG_NAME")));

        EXPECT_EQ(rootEntries(), before);
        EXPECT_EQ(other->name.get(), "Other");
        EXPECT_EQ(world.manager.getProjects(), (std::vector<Project*>{maison, other}));
        EXPECT_EQ(world.manager.getFolders(), std::set<std::string>{"Kitchen"});
    }

    // Near misses: dots among other characters are a name.
    forget();
    EXPECT_GE(world.manager.createNewProject("..a", "", true, false), 0);
    EXPECT_TRUE(world.manager.renameProject(other, "v1.2", false));
    EXPECT_TRUE(world.manager.createNewDirectory(".Attic", ""));
    EXPECT_TRUE(world.manager.moveProject(other, "Kitchen/Coin...", false));
    EXPECT_TRUE(world.facade.popups.empty());
}

TEST_F(ProjectManagerHostileNames, ScreenshotsOfSuchAProjectNeverReachBeyondItsOwnFolder) {
    // Packages whose file names make such names: the record's name follows the file name.
    const struct {
        const char* package;
        const char* folder;
        const char* name;
    } cases[] = {
        {"..vmra", "", "."},
        {"...vmra", "", ".."},
        {".vmra", "", ""},
        {"Kitchen/..vmra", "Kitchen", "."},
        {"Kitchen/...vmra", "Kitchen", ".."},
        {"Kitchen/.vmra", "Kitchen", ""},
    };
    const std::string library = world.manager.getImageLibraryPath();
    const std::set<std::string> kept = supportFiles();
    int renamed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        Project* project = add(c.package);
        ASSERT_NE(project, nullptr);
        ASSERT_EQ(project->name.get(), c.name);

        // A screenshot where the name, joined as it is, would put it.
        const std::string joined =
            library + (std::string(c.folder).empty() ? "" : "/" + std::string(c.folder)) + "/" + c.name;
        const std::string stray = joined + "/Screenshot_000042.jpg";
        velmora_test::writeFile(stray, "jpeg");
        EXPECT_TRUE(world.manager.imageLibraryDeleteImage(project, stray));
        EXPECT_TRUE(world.manager.imageLibraryDeleteProject(project));

        // No screenshot is taken for it: there is no folder of its own to put it in.
        ASSERT_TRUE(world.manager.setCurrentProject(project));
        host.screenshots.clear();
        EXPECT_EQ(world.manager.takeScreenshotForImageLibrary(), "");
        EXPECT_TRUE(host.screenshots.empty());
        world.manager.closeCurrentProject();

        // Renamed and moved, it carries no folder along.
        ASSERT_TRUE(world.manager.renameProject(project, "Safe " + std::to_string(++renamed), false));
        ASSERT_TRUE(
            world.manager.moveProject(project, std::string(c.folder).empty() ? "Elsewhere" : "", false));

        const std::set<std::string> now = supportFiles();
        EXPECT_TRUE(includes(now, kept));
        EXPECT_TRUE(FileHelper::isDirectory(world.root()));
    }
    // Each screenshot is still listed under its own project.
    std::set<std::pair<Project*, std::string>> listed;
    for (const auto& [project, path] : world.manager.getImageLibraryPaths())
        listed.insert({project, path.substr(library.size() + 1)});
    EXPECT_EQ(listed, (std::set<std::pair<Project*, std::string>>{
                          {other, "Other/Screenshot_000000.jpg"},
                          {maison, "Kitchen/Maison/Screenshot_000000.jpg"},
                      }));
}

TEST_F(ProjectManagerHostileNames, AreRepairedWhenACloudCopyRenamesAProject) {
    core::ProjectManagerCloudHost cloud(world.manager);
    const struct {
        const char* label;
        std::string cloudName;
        std::string file;
    } cases[] = {
        {"line breaks", "Vil\r\nla", "Vil__la.vmra"},
        {"control characters", "\x1b[1mVilla", "_[1mVilla.vmra"},
        {"two dots", "..", "__.vmra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = world.manager.getProjectPath(other);
        ASSERT_TRUE(project_test::writePackage(path, project_test::minimalMeta(c.cloudName)));
        const std::optional<std::string> renamed = cloud.renameProject(path, c.cloudName);
        ASSERT_TRUE(renamed);
        EXPECT_EQ(*renamed, world.at(c.file));
        EXPECT_EQ(world.manager.getProjectByPath(*renamed), other);
        EXPECT_EQ(project_test::storedMeta(*renamed).name(), c.file.substr(0, c.file.size() - 5));
    }
}

} // namespace
