// The application's start-up and the operations around it: the render target's size, the
// render-settings receivers, the tracking answer, the catalogue (and the favourite objects
// read against it) and the new-project template.
#include <algorithm>
#include <optional>

#include "Architecture/Services/ModelServices.h"
#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/DeveloperModule.h"
#include "Core/Application/ModelUploadService.h"
#include "Core/Application/OnlineDatabase.h"
#include "Core/Application/Settings.h"
#include "Core/Application/SettingsRelay.h"
#include "Core/Application/ThumbnailManager.h"
#include "Core/Application/Trophies.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ObjectModelDimensions.h"
#include "Core/Entities/SiteEntityVisibility.h"
#include "Core/Export/SceneExporterService.h"
#include "Core/Localization.h"
#include "Core/Projects/PreviousGenerationImport.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Scene/ObjectBooleansService.h"
#include "Core/Scene/PlanEditorService.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SkinManager.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

constexpr int kMaxShadowMaps = 2;
constexpr int kFirstShadowMapLimit = 2048;
constexpr int kFurtherShadowMapSize = 1024;

// The function-local static is built at first use, so a factory can be registered before an
// Application exists. It starts empty; as long as it stays so, initialize() makes no uploader and
// modelUploadService() returns null.
std::function<std::unique_ptr<ModelUploadService>()>& uploaderFactory() {
    static std::function<std::unique_ptr<ModelUploadService>()> factory;
    return factory;
}

// Logged before the work it names, so when start-up stops, the last name in the log is the step
// that was running.
void step(const char* name) {
    VMR_LOG_DEBUG("start-up: %s", name);
}

} // namespace

// Declared in creation order, so that they go in the reverse order.
struct Application::Owned {
    std::unique_ptr<OnlineDatabase> onlineDatabase;
    std::unique_ptr<platform::ResourceLocator> resourceLocator;
    std::unique_ptr<engine3D::EngineResourceLoader> resourceLoader;
    std::unique_ptr<Localization> localization;
    // Declared before the settings because they hold a raw pointer to it, both as constructor
    // argument and as listener. In reverse order the settings go first and never outlive it.
    std::unique_ptr<SettingsRelay> settingsRelay;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<engine3D::RenderEngine> renderEngine;
    // Must outlive objectBooleans below, which is constructed with a reference to it.
    std::unique_ptr<ObjectBooleanManager> objectBooleanManager;
    // This and the three services after it, up to objectBooleans but without a count on them here,
    // stay null when someone else registered that service before preInitialize().
    std::unique_ptr<SiteEntityVisibility> entityVisibility;
    std::unique_ptr<ObjectModelDimensions> modelDimensions;
    std::unique_ptr<PlanEditorService> planEditor;
    std::unique_ptr<ObjectBooleansService> objectBooleans;
    std::unique_ptr<ProjectManager> projectManager;
    std::unique_ptr<SkinManager> skinManager;
    std::unique_ptr<engine3D::Viewport> viewport;
    std::unique_ptr<engine3D::PickLayer> pickLayer;
    std::unique_ptr<utilities::Profiler> profiler;
    std::unique_ptr<SceneManager> sceneManager;
    std::unique_ptr<DeveloperModule> developerModule;
    std::unique_ptr<ToolManager> toolManager;
    std::unique_ptr<ContextualMenuInterface> contextualMenu;
    // Null unless a factory was set before initialize() ran.
    std::unique_ptr<ModelUploadService> uploader;
    std::unique_ptr<GUIManager> guiManager;
    std::unique_ptr<Trophies> trophies;
    std::unique_ptr<ThumbnailManager> thumbnailManager;
    // The cloud mirror's view of the project manager; goes first, before the manager.
    std::unique_ptr<ProjectManagerCloudHost> cloudHost;
};

// Owned is complete only in this source file, so the delete has to be compiled here; a default
// deleter used where the type is merely declared would not know its destructor.
void Application::OwnedDeleter::operator()(Owned* owned) const {
    delete owned;
}

// Takes effect at the next initialize(), which calls the factory once; an uploader already made is
// left as it is. An empty function switches the uploader off for later start-ups.
void Application::setUploaderFactory(std::function<std::unique_ptr<ModelUploadService>()> factory) {
    uploaderFactory() = std::move(factory);
}

// Gives one edge length per shadow map, the first being the largest the driver allows up to 2048.
// With a texture limit of 4096 and two shadows the result is {2048, 1024}. Without support, or for
// a count of zero or less, the list is empty and the caller creates nothing.
std::vector<int> Application::shadowMapSizes(bool supported, int maxTextureSize, int maxShadows) {
    std::vector<int> sizes;
    if (!supported || maxShadows <= 0) return sizes;
    sizes.push_back(std::min(maxTextureSize, kFirstShadowMapLimit));
    for (int i = 1; i < maxShadows; ++i) sizes.push_back(kFurtherShadowMapSize);
    return sizes;
}

// First stage of start-up: builds what needs neither a window size nor a render target. The order
// matters, since later steps use pointers made by earlier ones. renderEngineInitialize() and
// initialize() continue from the objects kept in mOwned.
void Application::preInitialize() {
    if (mOwned == nullptr) mOwned.reset(new Owned());
    Owned& owned = *mOwned;
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Without a platform facade the language is empty, and the trophies and the localisation table
    // are loaded with that empty value.
    const std::string language = facade != nullptr ? facade->getLanguage() : std::string();

    step("online database");
    owned.onlineDatabase = std::make_unique<OnlineDatabase>(platform::NetworkManagerCurl::create());
    // The same isEnabled() test in initialize() decides who loads the catalogue: when it is true,
    // loading waits for updateInProgressChanged(false).
    if (owned.onlineDatabase->isEnabled()) owned.onlineDatabase->downloadHashFile();

    step("resource locator");
    owned.resourceLocator = std::make_unique<platform::ResourceLocator>();
    owned.resourceLoader = std::make_unique<engine3D::EngineResourceLoader>();
    // The locator gets a plain pointer; ownership stays with Owned.
    owned.resourceLocator->setResourceLoader(owned.resourceLoader.get());
    step("localisation");
    owned.localization = std::make_unique<Localization>();

    step("shadow limit");
    engine3D::LightRegistry::getInstance().setMaxShadowMaps(kMaxShadowMaps);

    step("settings");
    owned.settingsRelay = std::make_unique<SettingsRelay>(*this);
    owned.settings = std::make_unique<Settings>(owned.settingsRelay.get());
    // The relay listens before the defaults and the file's values are set, so those changes can
    // already reach it.
    owned.settings->addListener(owned.settingsRelay.get());
    // These defaults go in before loadFile(), so that a value read from the file replaces the
    // default and a missing file leaves usable settings.
    owned.settings->setCameraControl(SettingsSource::kCameraControlArrow);
    owned.settings->setSkin(Settings::kDefaultSkin);
    // Metric units are the default when no platform facade can tell.
    owned.settings->setInMeters(facade == nullptr || facade->usesMetricSystem());
    owned.settings->setRoomNameDisplayed(false);
    owned.settings->setWallCotationsDisplayed(true);
    owned.settings->setSnap(true);
    // The file name is appended directly to the backup path, or to "." without a facade. The
    // result is kept so that other code can tell a first run or an unreadable file from settings
    // that were read.
    settingsFileRead = owned.settings->loadFile(
        (facade != nullptr ? facade->getBackupPath() : std::string(".")) + Settings::kFileName);
    step("trophies");
    owned.trophies = std::make_unique<Trophies>();
    owned.trophies->load(language);
    DayTimeHost::setInstance(this);

    step("localisation table");
    // Needs the resource locator made above, which supplies the folder of the tables.
    owned.localization->load(owned.resourceLocator->getPath("", false), language);

    step("render engine");
    // Only constructed here; its initialize() is called later, by renderEngineInitialize().
    owned.renderEngine = std::make_unique<engine3D::RenderEngine>();

    step("object boolean manager");
    owned.objectBooleanManager = std::make_unique<ObjectBooleanManager>();
    engine3D::MeshRegistrar::setInstance(owned.objectBooleanManager.get());

    step("project manager");
    // What the layers below reach the application and the editor's services through.
    EditorHost::setInstance(this);
    // The context gets its host before the services below are constructed with it. Its scene stays
    // unset until initialize() has made the scene manager.
    mContext.setHost(this);
    arch::ModelServices::setApplication(&mModelHost);
    engine3D::EngineHost::setInstance(&mEngineHost);
    // A service registered earlier, for example by a test, is kept, and the owned pointer then
    // stays null. The three blocks that follow work the same way.
    if (arch::ModelServices::entityVisibility() == nullptr) {
        owned.entityVisibility = std::make_unique<SiteEntityVisibility>(mContext);
        arch::ModelServices::setEntityVisibility(owned.entityVisibility.get());
    }
    if (CatalogueModelDimensions::getInstance() == nullptr) {
        owned.modelDimensions = std::make_unique<ObjectModelDimensions>();
        CatalogueModelDimensions::setInstance(owned.modelDimensions.get());
    }
    if (arch::ModelServices::planEditor() == nullptr) {
        owned.planEditor = std::make_unique<PlanEditorService>(mContext);
        arch::ModelServices::setPlanEditor(owned.planEditor.get());
    }
    // The cuts objects make in roofs, floors and ceilings (a roof window, a stairwell).
    if (arch::ModelServices::objectBooleans() == nullptr) {
        owned.objectBooleans = std::make_unique<ObjectBooleansService>(*owned.objectBooleanManager, mContext);
        arch::ModelServices::setObjectBooleans(owned.objectBooleans.get());
    }
    owned.projectManager = std::make_unique<ProjectManager>();
    // The host is set before init() so that the manager can already reach the application while it
    // sets itself up. releaseStartupObjects() takes it away again before the manager goes.
    owned.projectManager->setHost(this);
    owned.projectManager->init();

    step("skin manager");
    owned.skinManager = std::make_unique<SkinManager>();

    step("application data");
    loadApplicationData();

    // The platform's pickers and device events reach the application from now on.
    mPlatformHooks.registerWithPlatform();
}

// Second stage, between preInitialize() and initialize(). Called too early it finds no engine and
// no settings, skips both and only logs the performance type.
void Application::renderEngineInitialize() {
    step("render engine initialisation");
    if (mOwned != nullptr && mOwned->renderEngine != nullptr) mOwned->renderEngine->initialize();
    // The renderer's name is asked for only after the engine's initialisation, when the driver has
    // been given the chance to start.
    if (Settings* settings = getSettings())
        settings->setRendererName(engine3D::RenderDriver::getRendererName());
    VMR_LOG_INFO("DevicePerformanceType = %s",
                 Settings::performanceTypeName(Settings::getDevicePerformanceType()));
}

// Last stage: builds the render target of the given size, the scene, the tools and the interface,
// connects them, then loads the project data. Each manager is made after those it is handed, and
// mInitialized is set only once everything above it has run.
void Application::initialize(int width, int height) {
    if (mOwned == nullptr) mOwned.reset(new Owned());
    Owned& owned = *mOwned;

    step("render target");
    mRenderTarget = std::make_unique<engine3D::RenderTarget>();
    mRenderTarget->resize(width, height);
    owned.viewport = std::make_unique<engine3D::Viewport>();
    mRenderTarget->addViewport(owned.viewport.get());
    owned.viewport->setFitToRenderTarget(true);
    // Holds the viewport's raw pointer, which is why the release drops the pick layer before the
    // viewport.
    owned.pickLayer = std::make_unique<engine3D::PickLayer>(owned.viewport.get());

    step("push driver state");
    // Paired with popState() after the wiring: driver state changed while the shadow maps and
    // managers are built is put back there. A return added in between would leave the pushed state
    // on the stack.
    engine3D::RenderDriver::pushState();

    step("shadow maps");
    engine3D::LightRegistry& lights = engine3D::LightRegistry::getInstance();
    engine3D::RenderEngine* engine = engine3D::RenderEngine::getInstance();
    // Shadows need both an engine and its feature flag; a missing engine counts as no shadows.
    const bool shadows =
        engine != nullptr && (engine->getFeatureFlags() & engine3D::RenderEngine::eFeatureShadows) != 0;
    if (shadows) {
        // The count is read back after being set, and the sizes follow what the registry reports
        // instead of what was asked for. With a count of 2 and a texture limit of 4096, the loop
        // creates a 2048 by 2048 and a 1024 by 1024 map.
        lights.setShadowMapCount(lights.getMaxShadowMaps());
        if (lights.getShadowMapCount() != 0)
            for (int size : shadowMapSizes(true, engine3D::RenderDriver::getMaxTextureSize(),
                                           lights.getShadowMapCount()))
                lights.createShadowMap(size, size);
    } else {
        // Set explicitly, so that a count from an earlier start-up does not survive in the shared
        // registry.
        lights.setShadowMapCount(0);
    }

    step("profiler");
    owned.profiler = std::make_unique<utilities::Profiler>();
    step("scene manager");
    // Has to come before the scene manager, whose camera manager is made through this factory. A
    // factory that is already set is respected.
    if (!EditorCameraFactory::isSet()) CameraManager::registerFactory();
    owned.sceneManager = std::make_unique<SceneManager>();
    // Set before the tool manager, the contextual menu and the GUI manager, all of which are
    // constructed with the context.
    mContext.setScene(owned.sceneManager.get(), owned.sceneManager.get());
    step("developer options");
    owned.developerModule = std::make_unique<DeveloperModule>();
    step("tool manager");
    owned.toolManager = std::make_unique<ToolManager>(mContext);
    step("contextual menu");
    owned.contextualMenu = std::make_unique<ContextualMenuInterface>(mContext);
    step("model-service uploader");
    // The first pair of parentheses fetches the stored function, the second runs it.
    if (uploaderFactory()) owned.uploader = uploaderFactory()();
    // The scene exporter, unless a stand-in is registered.
    if (SceneExportService::registered() == nullptr)
        SceneExportService::registerService(&SceneExporterService::shared());
    step("GUI manager");
    owned.guiManager = std::make_unique<GUIManager>(mContext);
    step("thumbnail manager");
    owned.thumbnailManager = std::make_unique<ThumbnailManager>();

    step("wiring");
    // Done only now because the interface needs the pick layer, and the tools it works with have
    // been made by this point.
    owned.guiManager->setup(owned.pickLayer.get());
    if (EditorCamera* camera = owned.sceneManager->cameraManager())
        if (engine3D::Camera* current = camera->getCamera()) owned.viewport->setCamera(current);
    step("camera wiring");
    if (auto* cameras = dynamic_cast<CameraManager*>(owned.sceneManager->cameraManager())) {
        owned.viewport->addListener(cameras);
        cameras->addListener(static_cast<CameraManagerListener*>(this));
    }

    step("listeners");
    // The lists hold raw pointers: releaseStartupObjects() removes both listeners before their
    // objects are destroyed.
    addListener(owned.guiManager.get());
    addListener(static_cast<ApplicationListener*>(owned.sceneManager.get()));

    step("pop driver state");
    engine3D::RenderDriver::popState();

    step("catalogue");
    // With the online database enabled the catalogue is not read here: updateInProgressChanged()
    // does it when the update ends, so it is not loaded once now and again afterwards.
    if (!owned.onlineDatabase || !owned.onlineDatabase->isEnabled()) initializeDatabase();

    step("template");
    if (owned.projectManager != nullptr) owned.projectManager->createEmptyProjectTemplate();

    // Before the previous generation's projects come in, so that their uploads find them.
    step("cloud host");
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
        facade != nullptr && owned.projectManager != nullptr) {
        // Keeps a reference to the project manager, and the facade keeps a plain pointer to this
        // object; the release therefore unhooks the facade first and destroys this host before the
        // manager.
        owned.cloudHost = std::make_unique<ProjectManagerCloudHost>(*owned.projectManager);
        facade->setCloudProjectHost(owned.cloudHost.get());
    }

    step("tracking answer");
    // Runs after the listeners were added, so that the GUI manager and the scene manager receive
    // the broadcast.
    setAppTrackingTransparencyResponded();

    step("what's new");
    loadWhatsNew();

    step("previous generation");
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance()) {
        // The core's importer serves these two calls only, and goes with them.
        std::optional<PreviousGenerationImport> importer;
        // Built only when there is a project manager to import into; the facade's import calls
        // below run either way.
        if (owned.projectManager != nullptr) importer.emplace(*facade, *owned.projectManager);
        if (importer) facade->setPreviousGenerationImporter(&*importer);
        facade->importV2Projects();
        facade->importV2UserTextures();
        // Cleared while the importer is still alive, since it ends with this block and the facade
        // would otherwise keep a dangling pointer.
        if (importer) facade->setPreviousGenerationImporter(nullptr);
    }

    step("previous generation's favourites");
    importV2Favorites();

    step("initialised");
    mInitialized = true;
}

// Takes start-up apart by hand where mere reverse destruction is not enough: registrations
// elsewhere must be undone while both sides still exist. It works after preInitialize() alone, as
// each later object is tested for null, and a second call returns at once.
void Application::releaseStartupObjects() {
    if (mOwned == nullptr) return;
    Owned& owned = *mOwned;
    // Either pointer is null when initialize() never ran, hence the test inside the loop. Erasing
    // comes first so that no broadcast reaches a half-destroyed listener.
    for (ApplicationListener* listener : {static_cast<ApplicationListener*>(owned.guiManager.get()),
                                          static_cast<ApplicationListener*>(owned.sceneManager.get())})
        if (listener != nullptr) std::erase(mListeners, listener);
    // The catalogue is not part of Owned: initializeDatabase() creates it with new, and it is
    // freed through its instance pointer. Deleting null does nothing.
    delete DatabaseManager::getInstance();
    if (owned.sceneManager != nullptr && owned.viewport != nullptr)
        if (auto* cameras = dynamic_cast<CameraManager*>(owned.sceneManager->cameraManager()))
            owned.viewport->removeListener(cameras);
    // Users go before what they use: the interface, the menu and the tools were built on the
    // context and must not outlive the scene manager it points to.
    owned.guiManager.reset();
    owned.uploader.reset();
    owned.contextualMenu.reset();
    owned.toolManager.reset();
    owned.developerModule.reset();
    // Nothing reaches the scene manager through the context while it goes.
    mContext.setScene(nullptr);
    owned.sceneManager.reset();
    owned.profiler.reset();
    owned.pickLayer.reset();
    owned.viewport.reset();
    mRenderTarget.reset();
    // Done while the render engine still exists, as mOwned is reset only further down.
    if (owned.renderEngine != nullptr) engine3D::LightRegistry::getInstance().destroyShadowMaps();
    if (owned.projectManager != nullptr) owned.projectManager->setHost(nullptr);
    if (owned.cloudHost != nullptr)
        if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
            facade->setCloudProjectHost(nullptr);
    // Cleared only when the registered instance is the one owned here; one that somebody else
    // registered stays in place.
    if (CatalogueModelDimensions::getInstance() == owned.modelDimensions.get())
        CatalogueModelDimensions::setInstance(nullptr);
    // Destroys what is left, in reverse order of declaration. The context keeps its host until
    // this is finished, so destructors can still reach the application through it.
    mOwned.reset();
    mContext.setHost(nullptr);
    // Another application may have registered itself since, so the instance is cleared only if it
    // is still this one.
    if (EditorHost::getInstance() == this) EditorHost::setInstance(nullptr);
    if (DayTimeHost::getInstance() == this) DayTimeHost::setInstance(nullptr);
}

// A resize that arrives before initialize() is dropped, since initialize() receives the size
// itself.
void Application::setRenderWindowSize(int width, int height) {
    if (mRenderTarget != nullptr) mRenderTarget->resize(width, height);
}

void Application::setAppTrackingTransparencyResponded() {
    VMR_LOG_INFO("Application::setAppTrackingTransparencyResponded");
    if (appTrackingTransparencyResponded) return;
    // Set before the broadcast, so a listener that calls back in here returns at the check above
    // and the event is sent just once.
    appTrackingTransparencyResponded = true;
    requestRepaint();
    broadcast(
        [this](ApplicationListener& listener) { listener.appTrackingTransparencyResponded(this, true); });
}

// ---- Render-settings receivers ----

void Application::addRenderSettingsReceiver(engine3D::Scene* receiver) {
    // Nothing filters duplicates: a scene added twice is listed twice and has to be removed twice.
    mRenderSettingsReceivers.push_back(receiver);
    // Replays the current settings so that a scene added late does not wait for the next change.
    // Non-null settings imply that mOwned and the relay exist, because preInitialize() makes the
    // relay first.
    if (Settings* settings = getSettings()) mOwned->settingsRelay->replay(*settings);
}

// Removes the first matching entry only; a receiver that is not listed is ignored.
void Application::removeRenderSettingsReceiver(engine3D::Scene* receiver) {
    const auto found = std::find(mRenderSettingsReceivers.begin(), mRenderSettingsReceivers.end(), receiver);
    if (found != mRenderSettingsReceivers.end()) mRenderSettingsReceivers.erase(found);
}

void Application::addScene(engine3D::ArchitectureScene* scene) {
    addRenderSettingsReceiver(scene);
}

void Application::removeScene(engine3D::ArchitectureScene* scene) {
    removeRenderSettingsReceiver(scene);
}

// ---- Catalogue ----

void Application::updateInProgressChanged(bool inProgress) {
    // The start of an update is ignored. Its end replaces the catalogue, and is also the first
    // load when the online database is enabled.
    if (!inProgress) initializeDatabase();
}

// Replaces the whole catalogue. Pointers into the old one are invalid afterwards, so callers must
// fetch the instance again.
void Application::initializeDatabase() {
    // The old catalogue goes first, because constructing the new one makes it the instance.
    delete DatabaseManager::getInstance();
    auto* database = new DatabaseManager(); // the instance, until the next catalogue update
    platform::ResourceLocator* resources = platform::ResourceLocator::getInstance();
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string folder =
        resources != nullptr ? resources->getPath("/Database", true) : std::string("Database");
    database->init(folder, facade != nullptr ? facade->getLanguage() : std::string());
    // Comes after init() because the favourites are looked up in the catalogue, and is repeated
    // for every new one.
    loadFavoriteObjects();
}

// ---- New-project template ----

std::string Application::emptyProjectTemplatePath() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Without a facade the result is "./empty_project.vmra", relative to the working directory.
    return (facade != nullptr ? facade->getBackupPath() : std::string(".")) + "/empty_project.vmra";
}

// The template is written complete under a second name beside it and only then moved over
// the old one: a failed write keeps the previous template, so new projects still start.
bool Application::createEmptyProjectTemplate() {
    const std::string path = emptyProjectTemplatePath();
    // A slash is always found, since emptyProjectTemplatePath() puts one before the file name. For
    // "./empty_project.vmra" the folder is ".".
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = path.substr(0, slash);
    // Kept in the same folder so that the move stays within one file system and can be a plain
    // rename.
    const std::string fresh = folder + "/.empty_project_new.vmra";

    Project record;
    if (SceneManager* scene = SceneManager::instance()) {
        ArchitectureSiteManager* sites = scene->architectureSiteManager();
        // Whatever site is open gets closed and replaced by a new one, so this must not be called
        // while the user's site is still needed.
        sites->closeSite();
        sites->createSite();
    }
    // Removes what an interrupted earlier attempt may have left under this name.
    platform::FileHelper::deleteFile(fresh);
    bool written = record.savePackage(fresh);
    if (written) {
        // From here on the result stands for both steps: a package that was written but could not
        // be moved counts as a failure and is deleted below.
        written = platform::FileHelper::moveFile(fresh, path);
        // Syncing the folder makes the rename itself durable, not just the file's content.
        if (written) platform::FileHelper::syncFolder(folder);
    }
    if (!written) {
        platform::FileHelper::deleteFile(fresh);
        VMR_LOG_ERROR("Application::createEmptyProjectTemplate: could not write '%s'", path.c_str());
    }
    return written;
}

// ---- Settings ----

Settings* Application::getSettings() const {
    // Null before preInitialize() and after the release; the other getters guard mOwned in the
    // same way, so callers have to test their result.
    return mOwned != nullptr ? mOwned->settings.get() : nullptr;
}

// Stays null between preInitialize() and initialize(), since the tools are made in the second of
// them.
ToolManager* Application::getToolManager() const {
    return mOwned != nullptr ? mOwned->toolManager.get() : nullptr;
}

SceneManager* Application::getSceneManager() const {
    return mOwned != nullptr ? mOwned->sceneManager.get() : nullptr;
}

CameraManager* Application::getCameraManager() const {
    // The scene manager's camera manager, made through the camera factory: a stand-in a test
    // registered is not one.
    SceneManager* scene = getSceneManager();
    return scene != nullptr ? dynamic_cast<CameraManager*>(scene->cameraManager()) : nullptr;
}

OnlineDatabase* Application::getOnlineDatabase() const {
    return mOwned != nullptr ? mOwned->onlineDatabase.get() : nullptr;
}

SkinManager* Application::getSkinManager() const {
    return mOwned != nullptr ? mOwned->skinManager.get() : nullptr;
}

const Localization* Application::getLocalization() const {
    return mOwned != nullptr ? mOwned->localization.get() : nullptr;
}

Trophies* Application::getTrophies() const {
    return mOwned != nullptr ? mOwned->trophies.get() : nullptr;
}

// Level 0 is accepted everywhere and level 1 only where the day-time manager's effect reports
// support. Any other level is refused, and so is level 1 while there is no day-time manager.
bool Application::isCelShadingLevelAccepted(int level) const {
    if (level == 0) return true;
    if (level != 1) return false;
    DayTimeManager* dayTime = getDayTimeManager();
    return dayTime != nullptr && dayTime->getCELShading().isSupported();
}

ModelUploadService* Application::modelUploadService() const {
    return mOwned != nullptr ? mOwned->uploader.get() : nullptr;
}

} // namespace core
