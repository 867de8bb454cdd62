// The model-service uploader made by the start-up once its factory is registered, and the
// application's two relays reaching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Export/ModelServiceSettings.h"
#include "Core/Export/SketchFabUploadService.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

// Launches a running application with the uploader's factory registered, then checks the two
// relays and a whole upload. The upload goes through real curl network managers to a loopback
// server, whose handler keeps a copy of the archive under a mutex while the test pumps the
// main-thread queue until the callback arrives. Order matters: the environment is prepared before
// the base sets up, the factory is registered before the launch that uses it, and the application
// is destroyed before the factory is withdrawn.
class ApplicationModelUploader : public application_test::LaunchedApplication<> {
protected:
    ApplicationModelUploader() : LaunchedApplication(320, 240) {}
    void SetUp() override {
        isolated.env.set("VELMORA_TEMP_PATH", isolated.root / "tmp");
        // Values set in the shell that runs the tests would otherwise reach the uploader; the
        // first test expects an empty base address.
        for (const char* name : {utilities::ModelServiceSettings::kApiUrlVariable,
                                 utilities::ModelServiceSettings::kTokenVariable,
                                 utilities::ModelServiceSettings::kPrintableTexturesVariable})
            isolated.env.clear(name);
        LaunchedApplication::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The start-up makes the uploader from the registered factory, so registering after
        // launch() would leave the application without one.
        utilities::SketchFabUploadService::registerFactory();
        launch();
    }
    void TearDown() override {
        if (app)
            if (core::ProjectManager* projects = app->getProjectManager())
                projects->currentProject.set(nullptr);
        // The current project was unset first, while the project manager still existed; the
        // manager pointer must not be used after this.
        app.reset();
        // The factory is static and outlives the application; an empty one keeps it from reaching
        // tests that run later in the same process.
        core::Application::setUploaderFactory({});
        LaunchedApplication::TearDown();
    }
};

TEST_F(ApplicationModelUploader, TheStartMakesTheUploaderAndTheRelaysReachIt) {
    // The cast gives null for a missing service as well as for one of another type, and the
    // assertion below catches both.
    auto* service = dynamic_cast<utilities::SketchFabUploadService*>(app->modelUploadService());
    ASSERT_NE(service, nullptr);
    utilities::SketchFabUploader& uploader = service->uploader();
    EXPECT_EQ(uploader.settings.apiBaseUrl, "");

    std::vector<std::string> ends;
    app->setSketchfabUploadCallback(
        [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + "|" + uri); });
    ASSERT_TRUE(uploader.uploadCallback);
    // Calls the uploader's callback by hand, which shows that the application handed it on to the
    // uploader without any network traffic.
    uploader.uploadCallback("u1", "https://m.example/u1");
    EXPECT_EQ(ends, (std::vector<std::string>{"u1|https://m.example/u1"}));

    // Without a configured service nothing is exported and the callback is not called.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(app->uploadCurrentProjectToSketchfab());
    EXPECT_TRUE(log.contains(platform::kLogError, "model service not configured"));
    // Still the one entry from the call by hand, so the refused upload did not report an end.
    EXPECT_EQ(ends.size(), 1u);
}

// The current project "My House", a grid house of 2 × 2 cells saved in its package, goes
// up as the scene exporter writes it in the service's configuration: walls tagged, and
// the file's y axis up (the model's z becomes y, its y becomes -z).
TEST_F(ApplicationModelUploader, UploadsTheCurrentProjectAsTheSceneExporterWritesIt) {
    core::ProjectManager* projects = app->getProjectManager();
    platform::FileHelper::mkPath(projects->getProjectsPath());
    const std::string path = projects->getProjectsPath() + "/My House.vmra";
    auto record = std::make_unique<core::Project>();
    record->name.set("My House");
    projects->registerProject(path, std::move(record));
    // The record was moved into the manager, so the project has to be fetched from it by path.
    core::Project* project = projects->getProjectByPath(path);
    ASSERT_NE(project, nullptr);
    projects->currentProject.set(project);
    velmora_test::GridHouse house(2, 1);
    proto::core::ArchitectureSite message;
    // The house reaches the scene through its saved message, the same form a project file is
    // loaded from, so no object is shared between the two.
    house.architecture.save(message.mutable_architecture());
    core::ArchitectureSiteManager* sites = core::SceneManager::instance()->architectureSiteManager();
    // Uses the site the scene already has and creates one only if there is none.
    core::ArchitectureSite* site = sites->site.get() != nullptr ? sites->site.get() : sites->createSite();
    site->load(message, arch::Architecture::kCurrentProtoVersion);
    // Saved and then loaded again, so what goes up is the house as its package holds it, not just
    // the state built in memory.
    app->saveProject(true, false);
    ASSERT_TRUE(app->loadProject(*project));

    std::mutex mutex;
    std::string archive;
    utilities::SketchFabUploader& uploader =
        dynamic_cast<utilities::SketchFabUploadService&>(*app->modelUploadService()).uploader();
    // A copy of the path, which the server's handler below captures by reference and reads while
    // it answers.
    const std::string zipPath = uploader.zipPath;
    velmora_test::LoopbackHttpServer server(
        [&](const velmora_test::LoopbackHttpServer::Request& request) -> std::optional<std::string> {
            if (request.method != "POST")
                return velmora_test::LoopbackHttpServer::response(404, "Not Found", "");
            std::lock_guard<std::mutex> lock(mutex);
            // Read while the request is still being answered, so the copy is the file of this
            // upload; taking it from disk also spares cutting it out of the multipart body.
            archive = velmora_test::readFile(zipPath);
            // The two values of this reply must come back through the callback as m1|u.
            return velmora_test::LoopbackHttpServer::response(201, "Created", R"({"uid":"m1","uri":"u"})");
        });
    ASSERT_TRUE(server.running());
    platform::NetworkManagerCurlOptions options;
    // Answers the connectivity question with yes, so the test does not depend on the machine being
    // online; the loopback address is enough.
    options.hasNetwork = [] { return true; };
    platform::MainThreadQueue& queue = facade->getMainThreadQueue();
    // Uploads and downloads each get their own manager, but both deliver on the one queue that the
    // test pumps.
    uploader.networkManager = std::make_unique<platform::NetworkManagerCurl>(queue, options);
    uploader.downloadManager.networkManager = std::make_unique<platform::NetworkManagerCurl>(queue, options);
    uploader.settings = utilities::ModelServiceSettings::make(
        server.url(""), "0123456789abcdef0123456789abcdef", server.url("/"));
    std::vector<std::string> ends;
    app->setSketchfabUploadCallback(
        [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + "|" + uri); });

    ASSERT_TRUE(app->uploadCurrentProjectToSketchfab());
    // Replies are delivered through the main-thread queue, so nothing arrives unless it is pumped;
    // a plain wait here would never end well.
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [&ends] { return !ends.empty(); }));
    EXPECT_EQ(ends, (std::vector<std::string>{"m1|u"}));

    const std::vector<velmora_test::LoopbackHttpServer::Request> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    const velmora_test::LoopbackHttpServer::Request& post = requests.back();
    EXPECT_EQ(post.target, "/v3/models");
    // In a multipart body an empty line separates a part's headers from its value, hence the two
    // line ends before the name and one after it.
    EXPECT_NE(post.body.find("name=\"name\";\r\n\r\nMy House\r\n"), std::string::npos);
    EXPECT_NE(post.body.find("filename=My House.zip;"), std::string::npos);

    std::string obj;
    std::string mtl;
    {
        // The lock covers the copy filled by the handler; it is written to a file because the
        // archive reader takes a path.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(archive.empty());
        velmora_test::writeFile(isolated.root / "received.zip", archive);
    }
    const std::string received = isolated.root / "received.zip";
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(received, "export.obj", obj, true));
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(received, "export.mtl", mtl, true));
    EXPECT_NE(mtl.find("_Wall_Entity_Material"), std::string::npos);
    // The file's y is the model's height (0 to the walls' 2.5 m); the 8 m of the grid's
    // depth lie along z.
    std::istringstream lines(obj);
    std::string line;
    int vertices = 0;
    // The extremes start the wrong way round, so the first vertex replaces all four.
    float lowestY = 1e9f, highestY = -1e9f, lowestZ = 1e9f, highestZ = -1e9f;
    while (std::getline(lines, line)) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        // Only lines with a lone v and three numbers count. For a normal such as "vn 0 0 1" the v
        // matches, but the n is no number, so nothing is read and the line is passed over.
        if (std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z) != 3) continue;
        ++vertices;
        lowestY = std::min(lowestY, y);
        highestY = std::max(highestY, y);
        lowestZ = std::min(lowestZ, z);
        highestZ = std::max(highestZ, z);
    }
    EXPECT_GT(vertices, 0);
    EXPECT_NEAR(lowestY, 0.0f, 0.01f);
    EXPECT_NEAR(highestY, velmora_test::GridHouse::kHeight, 0.01f);
    // With the axes left unturned, z would span only the 2.5 m of the walls' height, far less than
    // two cells, so this check tells the two orientations apart.
    EXPECT_GT(highestZ - lowestZ, 2 * velmora_test::GridHouse::kCell);
}

} // namespace
