// The application's project import entry points, the print image and the platform's hooks,
// on a whole start, which they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationImportsTestSupport.h"
#include "Core/Application/Tests/CloudFacadeFake.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Application/ThumbnailManager.h"
#include "Core/Application/Trophies.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Services/ApplicationListener.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using imports_test::decode;
using imports_test::Decoded;

// The facade's share sheet, kept beside the cloud calls ("share <kind> <path>...").
class ImportFacade : public velmora_test::CloudFacadeFake {
public:
    // Joins the kind as a decimal number and the paths with single spaces, so kind 2 with one path
    // gives "share 2 <path>". The line goes into the same list as the cloud calls, which keeps
    // their order relative to each other.
    void shareFiles(const std::vector<std::string>& entries, int32_t kind) override {
        std::string line = "share " + std::to_string(kind);
        for (const std::string& entry : entries) line += " " + entry;
        calls.push_back(line);
    }
};

// The relays the platform's hooks end in: "27 <path>", "33 true", "32", "34 key=value...".
class RelayListener : public core::ApplicationListener {
public:
    void filePicked(const std::string& path) override { lines.push_back("27 " + path); }
    void screenRecordingChanged(bool recording) override {
        lines.push_back(std::string("33 ") + (recording ? "true" : "false"));
    }
    void memoryWarningReceived() override { lines.push_back("32"); }
    void contactSelected(const std::map<std::string, std::string>& fields) override {
        // A map is walked in key order, so the line does not depend on how the caller filled it:
        // Email comes before Lastname.
        std::string line = "34";
        for (const auto& [key, value] : fields) line += " " + key + "=" + value;
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// Works on a fully launched application. Tests find what an import did by comparing state taken
// before and after it: the project list, the recorded calls and the trophy count.
class ApplicationImportEntryPoints : public application_test::LaunchedApplication<ImportFacade> {
protected:
    void SetUp() override {
        LaunchedApplication::SetUp();
        // A skip or fatal failure in the base only leaves the base's own SetUp, so it has to be
        // checked here before anything is launched.
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
        ASSERT_TRUE(app->isInitialized());
        // The application is given the address of a fixture member, so the listener has to be
        // removed before the fixture goes; TearDown does that.
        app->addListener(&relays);
        projects = app->getProjectManager();
        ASSERT_NE(projects, nullptr);
        core::Trophies* trophies = core::Trophies::getInstance();
        ASSERT_NE(trophies, nullptr);
        trophies->sync("https://community.invalid/", 3, "token");
    }
    void TearDown() override {
        // The fault is static and would outlast the test. Clearing it here covers a test that ends
        // between setting and clearing it.
        core::ThumbnailManager::setFileFault({});
        // The application is null when a test has already reset it. Otherwise the listener must go
        // first: relays belongs to this class and is destroyed before the inherited members.
        if (app) app->removeListener(&relays);
        LaunchedApplication::TearDown();
    }

    // A package outside the projects folder, with the gallery identity given.
    std::string writePackage(const std::string& name, const std::string& galleryId = "",
                             const std::string& creator = "") {
        // A local project that is not added to the manager by this function, so madeSince() finds
        // only what the import made.
        core::Project source;
        source.galleryId.set(galleryId);
        source.setGalleryCreatorId(creator);
        const std::string path = isolated.root / ("Downloads/" + name);
        fs::create_directories(fs::path(path).parent_path());
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(source.savePackage(path));
        return path;
    }
    // The projects made since `before` was taken.
    std::vector<core::Project*> madeSince(const std::vector<core::Project*>& before) const {
        // Projects are compared by address, so `before` must be taken just ahead of the import
        // under test. The result keeps the manager's order.
        std::vector<core::Project*> made;
        for (core::Project* project : projects->getProjects())
            if (std::find(before.begin(), before.end(), project) == before.end()) made.push_back(project);
        return made;
    }
    std::vector<std::string> uploads() const {
        std::vector<std::string> lines;
        for (const std::string& call : facade->calls)
            if (call.rfind("upload ", 0) == 0) lines.push_back(call);
        return lines;
    }
    int imports() const { return core::Trophies::getInstance()->getTrophyCount("importateur"); }

    core::ProjectManager* projects = nullptr;
    RelayListener relays;
};

TEST_F(ApplicationImportEntryPoints, ANewProjectIsUploadedAndOpenedOnlyWhenAsked) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        // Taken afresh in each round, since the project imported in the closed round is still
        // there in the open one.
        const std::vector<core::Project*> before = projects->getProjects();
        core::Project* current = projects->getCurrentProject();
        const int counted = imports();
        app->importProject("file://" + writePackage("Cabin.vmra"), false, open);

        const std::vector<core::Project*> made = madeSince(before);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(uploads().back(), "upload " + made[0]->getUuid());
        // The closed round must leave the current project as it was, even if there was none; the
        // open round must switch to the new one.
        EXPECT_EQ(projects->getCurrentProject(), open ? made[0] : current);
        EXPECT_EQ(imports(), counted + 1);
    }
}

TEST_F(ApplicationImportEntryPoints, AFileThatIsNoProjectStillCountsTheImport) {
    const std::string path = isolated.root / "Downloads/notes.txt";
    // "PK" is how a ZIP archive begins, but nothing after it forms one, so the content has to be
    // rejected by more than its first two letters.
    velmora_test::writeFile(path, "PK not a project");
    const std::size_t known = projects->getProjects().size();
    app->importProject(path, true, true);
    // An absolute count, not a difference: it relies on the trophy count being zero when the test
    // starts.
    EXPECT_EQ(imports(), 1);
    EXPECT_EQ(projects->getProjects().size(), known);
    EXPECT_TRUE(uploads().empty());
}

TEST_F(ApplicationImportEntryPoints, TheDownloadedFormPassesTheUserToTheImport) {
    // The package carries gallery identity g7 and creator 42. User 42 matches and keeps g7; user 5
    // does not, and the identity ends empty. The opened case passes no user and also ends empty.
    const struct {
        const char* name;
        bool downloaded;
        std::string user;
        std::string galleryId;
    } cases[] = {
        {"by its creator", true, "42", "g7"}, {"by another user", true, "5", ""}, {"opened", false, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<core::Project*> before = projects->getProjects();
        const std::string path = writePackage("Shared.vmra", "g7", "42");
        if (c.downloaded)
            app->importDownloadedProject(path, false, false, c.user);
        else
            app->importProject(path, false, false);
        const std::vector<core::Project*> made = madeSince(before);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->galleryId.get(), c.galleryId);
    }
}

TEST_F(ApplicationImportEntryPoints, ThePrintImageIsWrittenToTheTemporaryFolderAndShared) {
    app->importProject(writePackage("Plan.vmra"), false, true);
    ASSERT_NE(projects->getCurrentProject(), nullptr);
    const std::string path = facade->getTempPath() + "/VMRAPrint.jpg";
    // Drops what the import recorded, such as its upload, so the list compared below holds the
    // share alone.
    facade->calls.clear();

    // Returning true for any step and path makes the file work fail, and a failed write must not
    // reach the share sheet.
    core::ThumbnailManager::setFileFault(
        [](core::ThumbnailManager::FileStep, const std::string&) { return true; });
    app->savePrintImage();
    EXPECT_TRUE(facade->calls.empty());

    core::ThumbnailManager::setFileFault({});
    app->savePrintImage();
    EXPECT_EQ(facade->calls, std::vector<std::string>{"share 2 " + path});
    const Decoded image = decode(path, {}, {});
    EXPECT_GT(image.width, 0);
}

TEST_F(ApplicationImportEntryPoints, ThePlatformsHooksReachTheRelaysAndTheImport) {
    platform::DeviceServices* services = facade->getDeviceServices();
    ASSERT_NE(services, nullptr);
    platform::ApplicationHooks& hooks = services->getApplicationHooks();
    // Compares addresses: the services must hand out the application's own hooks, not a copy.
    EXPECT_EQ(&hooks, &app->platformHooks());

    platform::ScopedLogCapture capture;
    hooks.filePicked("/tmp/picked.png");
    // A cancelled pick reaches the listener as an empty path, hence the "27 " with nothing after
    // it.
    services->imagePickCancelled();
    hooks.screenRecordingChanged(true);
    hooks.memoryWarning();
    hooks.contactSelected({{"Email", "a@b.c"}, {"Lastname", "Doe"}});
    EXPECT_EQ(relays.lines, (std::vector<std::string>{"27 /tmp/picked.png", "27 ", "33 true", "32",
                                                      "34 Email=a@b.c Lastname=Doe"}));
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "picked file: /tmp/picked.png"));
    EXPECT_EQ(hooks.productName(), "Velmora 3D");
    EXPECT_EQ(hooks.localize("TEXT_ERROR"), "Error");

    const std::vector<core::Project*> before = projects->getProjects();
    // The hook takes no open flag; the picked project is expected to become the current one.
    hooks.importPickedProject(writePackage("Picked.vmra"));
    const std::vector<core::Project*> made = madeSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(projects->getCurrentProject(), made[0]);
    EXPECT_NE(fs::path(made[0]->getPath()).filename().string(), "Picked.vmra"); // the imported suffix

    // Gone with the application: the services fall back to their headless hooks.
    app->removeListener(&relays);
    // The `hooks` reference belongs to the application and dangles from here on, so the services
    // are asked again. TearDown sees the null pointer and leaves the listener alone.
    app.reset();
    EXPECT_NE(dynamic_cast<platform::HeadlessApplicationHooks*>(&services->getApplicationHooks()), nullptr);
}

} // namespace
