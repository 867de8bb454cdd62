// Opening a project into the scene, and the switches between the plan and the 3D view that
// the load ends with (the user interface calls them too).
//
// The package may come from elsewhere (an import, a download, a cloud copy): its archive
// limits are checked before anything is read, entries are read into memory only, what the
// scene's parse would build is counted before it is parsed, and a package that breaks a
// limit, or whose building the model refuses, is refused like one that cannot be opened:
// nothing of it is loaded, so nothing empty can be saved over it.
#include <sstream>
#include <string>

#include "Core/Application/Application.h"
#include "Core/Application/Settings.h"
#include "Core/Localization.h"
#include "Core/Projects/ParseBudget.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

using platform::FileHelper;

namespace {

constexpr const char* kSceneEntry = "project.proto";
// The browser that the plan view does not keep open.
constexpr int kBrowserClosedIn2D = 4;

std::string localize(const char* key) {
    const Localization* localization = Localization::getInstance();
    return localization != nullptr ? localization->localize(key) : std::string(key);
}

void showError(int line, const std::string& title, const std::string& message) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, line, title, message);
}

void logEvent(const std::string& name, const platform::AnalyticsParameters& parameters, bool timed) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->analyticsLogEvent(name, parameters, timed);
}

// The render driver's state saved for the length of a load, whatever its outcome.
class DriverStateScope {
public:
    DriverStateScope() { engine3D::RenderDriver::pushState(); }
    ~DriverStateScope() { engine3D::RenderDriver::popState(); }
    DriverStateScope(const DriverStateScope&) = delete;
    DriverStateScope& operator=(const DriverStateScope&) = delete;
};

// The scene state of the package; false (logged) when the package breaks an archive limit
// or has no readable scene entry.
bool readSceneEntry(const std::string& archive, std::string& bytes) {
    const FileHelper::ArchiveLimitCheck limits = FileHelper::checkArchiveLimits(archive);
    if (!limits.withinLimits() && limits.exceeded != FileHelper::ArchiveLimit::kUnreadable) {
        VMR_LOG_ERROR("Package \"%s\" refused: %s", archive.c_str(), limits.description.c_str());
        return false;
    }
    return FileHelper::readFileFromArchive(archive, kSceneEntry, bytes, true);
}

} // namespace

bool Application::loadProject(Project& project) {
    const std::string name = project.name.get();
    logEvent("Load_project_Start", {{"Name", name}}, false);
    isLoadingProject = true;
    unloadProject(true);
    if (currentCommandGroup.get() != nullptr) rollbackCommandGroup();
    const std::string archive = project.getPath();
    VMR_LOG_INFO("Loading project package \"%s\"", archive.c_str());
    if (Settings* settings = getSettings()) settings->setMultiSelection(false);
    const DriverStateScope driverState;

    std::string bytes;
    if (!readSceneEntry(archive, bytes)) {
        showError(__LINE__, localize("TEXT_ERROR"), localize("LOADING_PROJECT_ERROR"));
        VMR_LOG_ERROR("Can't open project.");
        return false;
    }

    // Bytes that are not a scene at all are left to the parse, which reports them.
    if (ParseBudget::count(bytes, proto::core::SceneManager::descriptor(), SceneManager::kMaxStoredElements)
            .outcome == ParseBudget::Outcome::kOverBudget) {
        showError(__LINE__, localize("TEXT_ERROR"), localize("LOADING_PROJECT_ERROR"));
        VMR_LOG_ERROR("Can't open project: its scene holds more than %zu elements.",
                      SceneManager::kMaxStoredElements);
        return false;
    }

    upgradeProjectPackage(project);

    proto::core::SceneManager message;
    {
        std::istringstream stream(bytes);
        bytes.clear();
        if (!message.ParseFromIstream(&stream)) {
            showError(__LINE__, "Error", "Can't parse project.");
            VMR_LOG_ERROR("Can't parse project.");
            return false;
        }
    }

    SceneManager* scene = SceneManager::instance();
    const SceneManager::LoadResult loaded =
        scene != nullptr ? scene->load(message) : SceneManager::LoadResult{};
    if (scene == nullptr || loaded.refusal == SceneManager::LoadResult::Refusal::kNewerVersion) {
        VMR_LOG_INFO("Can't load project, created with a newer version");
        return false;
    }
    if (!loaded) {
        // The model refused a building of the scene (and logged why). Going on would open
        // an empty project, and its first save would write it over the package.
        showError(__LINE__, localize("TEXT_ERROR"), localize("LOADING_PROJECT_ERROR"));
        VMR_LOG_ERROR("Can't open project.");
        return false;
    }

    cleanLoadedProject(project);
    isLoadingProject = false;
    broadcast([](ApplicationListener& listener) { listener.projectLoaded(); });

    if (project.getIsTutoProject() || project.getCameraMode() != "2D")
        activateEditionMode3D(true);
    else
        activateEditionMode2D(true);

    logEvent("Load_project_Complete", {{"Name", name}}, false);
    const bool allowed = canSaveCurrentProject();
    broadcast([&](ApplicationListener& listener) { listener.projectSavingAllowedChanged(this, allowed); });
    return true;
}

void Application::activateEditionMode3D(bool force) {
    const EEditionModeState mode = editionModeState.get();
    if (mode == arch::eEditionModeSwitchingTo3D || (mode == arch::eEditionMode3D && !force)) return;
    editionModeState.set(arch::eEditionModeSwitchingTo3D);
    logEvent("Switch_to_3D_view", {}, true);
}

void Application::activateEditionMode2D(bool force) {
    const EEditionModeState mode = editionModeState.get();
    if (mode == arch::eEditionModeSwitchingToPlan || (mode == arch::eEditionModePlan && !force)) return;
    ToolManager* tools = ToolManager::instance();
    if (tools != nullptr && tools->currentBrowserIndex() == kBrowserClosedIn2D) {
        tools->requestBrowser(0);
        tools->requestBrowser(0);
    }
    editionModeState.set(arch::eEditionModeSwitchingToPlan);
    logEvent("Switch_to_2D_view", {}, true);
}

} // namespace core
