// Opens fuzzed project packages with the started application (headless GL, the shipped
// data, storage roots in a scratch folder), as a package copied from elsewhere is opened.
//
// Input starting with "PK" is the package file itself. Any other input is cut at each
// "\n--\n" into the contents of, in order, "project.proto", "Materials/wood.mat",
// "wood.png", "plan.jpg", "loose.webp" and "Materials/loose.mat", written as a package, so
// that the upgrade and the tidy see well-formed archives with fuzzed entries.
//
// The default projects the build writes under Data/Projects make good seeds, as they are
// and with their "project.proto" as the first part of the split form.
//
// Whatever the bytes hold, the load ends with the render state popped and, when it
// fails, with saving still refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Core/Application/Application.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"

namespace {

class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
    void showErrorPopup(const std::string&, int32_t, const std::string&, const std::string&) override {}
};

struct World {
    std::string root;
    std::unique_ptr<platform::HeadlessGLContext> context;
    std::unique_ptr<QuietFacade> facade;
    std::unique_ptr<core::Application> application;
    core::Project* project = nullptr;
    std::string folder; // the entries of a package before it is written
};

// The application started once for the process and kept to its end.
World* setUp() {
    auto world = std::make_unique<World>();
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-load-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return nullptr;
    world->root = pattern;
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string path = world->root + "/" + name;
        std::filesystem::create_directories(path);
        ::setenv(name, path.c_str(), 1);
    }
    ::setenv("VELMORA_TEMP_PATH", (world->root + "/temp").c_str(), 1);
    std::filesystem::create_directories(world->root + "/temp");
    if (std::getenv("VELMORA_DATA_PATH") == nullptr) {
        // The repository's shipped data, five folders above this file.
        const std::filesystem::path data =
            std::filesystem::path(__FILE__).parent_path() / "../../../../../Data";
        ::setenv("VELMORA_DATA_PATH", std::filesystem::weakly_canonical(data).c_str(), 1);
    }
    std::string whyNot;
    world->context = platform::HeadlessGLContext::create(256, 256, &whyNot);
    if (!world->context) return nullptr;
    world->facade = std::make_unique<QuietFacade>();
    world->application = std::make_unique<core::Application>();
    world->application->preInitialize();
    world->application->renderEngineInitialize();
    world->application->initialize(256, 256);
    core::ProjectManager* projects = world->application->getProjectManager();
    if (projects == nullptr) return nullptr;
    platform::FileHelper::mkPath(projects->getProjectsPath());
    const std::string path = projects->getProjectsPath() + "/Fuzzed.vmra";
    projects->registerProject(path, std::make_unique<core::Project>());
    world->project = projects->getProjectByPath(path);
    if (world->project == nullptr) return nullptr;
    world->project->name.set("Fuzzed");
    projects->currentProject.set(world->project);
    world->folder = world->root + "/entries";
    return world.release();
}

void writePackage(const World& world, std::string_view input) {
    const std::string path = world.project->getPath();
    platform::FileHelper::deleteFile(path);
    if (input.substr(0, 2) == "PK") {
        platform::FileHelper::saveFile(path, std::string(input));
        return;
    }
    static const char* const kEntries[] = {"project.proto", "Materials/wood.mat", "wood.png",
                                           "plan.jpg",      "loose.webp",         "Materials/loose.mat"};
    platform::FileHelper::deletePath(world.folder);
    constexpr std::string_view kSeparator = "\n--\n";
    for (const char* entry : kEntries) {
        const std::size_t end = input.find(kSeparator);
        platform::FileHelper::saveFile(world.folder + "/" + entry, std::string(input.substr(0, end)));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + kSeparator.size());
    }
    platform::FileHelper::createPackage(path, world.folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::ScopedLogCapture quiet;
    static World* world = setUp();
    if (world == nullptr) __builtin_trap();
    writePackage(*world, std::string_view(reinterpret_cast<const char*>(data), size));
    core::Application& application = *world->application;
    application.isLoadingProject = false;
    const bool loaded = application.loadProject(*world->project);
    if (engine3D::RenderDriver::getStateDepth() != 0) __builtin_trap();
    if (!loaded && !application.isLoadingProject) __builtin_trap();
    return 0;
}
