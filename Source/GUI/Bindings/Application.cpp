/*
 * Gives the screens one object through which they reach the core application. It owns the core,
 * passes simple calls straight on, and hands out wrappers for the core's parts, each made when
 * first asked for and then kept. Start-up goes through preInitialize, renderEngineInitialize and
 * initialize; the last of these also puts a listener on the core, its camera manager and its
 * settings, which relays their events to the delegate. The destructor undoes this in reverse:
 * listener off the lists, wrappers gone, core last.
 */
#include "GUI/Bindings/Application.h"

#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Application/OnlineDatabase.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Trophies.h"
#include "Core/Export/SketchFabUploadService.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SkinManager.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderTarget.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/CameraManager.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Internal/Existing.h"
#include "GUI/Bindings/Internal/GlobalListener.h"
#include "GUI/Bindings/Localizer.h"
#include "GUI/Bindings/OnlineDatabase.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Bindings/Trophies.h"
#include "Platform/Assert.h"
#include "Platform/PlatformSpecifications.h"

namespace bindings {

namespace {

// Turns the core's pointer into a reference. Throughout this file existing() marks a part that the
// call cannot do without, while a plain null test marks one whose absence has a fallback.
core::Settings& coreSettings(core::Application& application) {
    return existing(application.getSettings());
}

} // namespace

Application::Application() : mCore(std::make_unique<core::Application>()) {
    // The start-up (initialize) makes the model-service uploader through this factory.
    utilities::SketchFabUploadService::registerFactory();
}

// Makes no core. The methods that forward to mCore use it without a test, so they must not be
// called on such an object; the destructor does test it.
Application::Application(NoCore) {}

Application::~Application() {
    // The listener exists only once initialize has run, so an object destroyed earlier has nothing
    // to take off. The core's lists were given its raw pointer, so it must leave them before it is
    // released.
    if (mListener && mCore) {
        mCore->removeListener(mListener.get());
        if (core::CameraManager* camera = mCore->getCameraManager())
            camera->removeListener(static_cast<core::CameraManagerListener*>(mListener.get()));
        if (core::Settings* settings = mCore->getSettings()) settings->removeListener(mListener.get());
    }
    // The relays of the project manager and the contextual menu leave the core's lists
    // before the core goes.
    mContextualMenu.reset();
    // The wrappers were built on references and pointers into the core, so all of them are
    // released while it is still alive. The project manager's wrapper goes before the platform
    // specifications, whose core object it was given.
    mDatabaseManager.reset();
    mGUILayer.reset();
    mArchitectureScene.reset();
    mProjectManager.reset();
    mTrophies.reset();
    mOnlineDatabase.reset();
    mPlatformSpecifications.reset();
    mArchitecture.reset();
    mDayTimeManager.reset();
    mCameraManager.reset();
    mSettings.reset();
    mListener.reset();
    // The localizer's table is shared by the whole program and belongs to a core. It is cleared
    // only if it is still this core's, so a table installed since by another one stays in use.
    if (mCore && Localizer::table() == mCore->getLocalization()) Localizer::useTable(nullptr);
    mCore.reset();
}

// Compares the calling thread with the one kept in mThread. The life-cycle calls and setDelegate
// that need the check make it themselves; the short forwarding methods go straight to the core
// without it.
void Application::assertMainThread() const {
    VMR_ASSERT_VOID(std::this_thread::get_id() == mThread, "the bridge is used from the main thread only");
}

DelegateRegistration Application::setDelegate(ApplicationDelegate* delegate) {
    assertMainThread();
    return mDelegate.set(delegate);
}

// ---- Life cycle ----

void Application::preInitialize() {
    assertMainThread();
    mCore->preInitialize();
    // Set after the core's own step, and the table stays the core's property, which is why the
    // destructor has to withdraw it.
    Localizer::useTable(mCore->getLocalization());
}

void Application::renderEngineInitialize() {
    // The engine draws into the screens' views, each with a GL context of its own that
    // shares buffers, textures and programs with the one current here; vertex array
    // objects are not shared between contexts, so one made here would not exist where it
    // is drawn. The engine keeps none.
    engine3D::RenderDriver::setCapabilityOverride(engine3D::RenderDriver::eVertexArrayObject, false);
    // Comes after the override above, so the engine starts with vertex array objects already
    // switched off.
    mCore->renderEngineInitialize();
}

void Application::initialize() {
    assertMainThread();
    // Filled in by getScreenSize through references; the core gets the size of the whole screen
    // here, and that of the render window separately through setRenderWindowSize.
    std::int32_t width = 0;
    std::int32_t height = 0;
    existing(platform::PlatformSpecifications::getInstance()).getScreenSize(width, height);
    mCore->initialize(width, height);
    // Last in the application's list, so the screens hear of an event after the core.
    mListener = std::make_unique<GlobalListener>(mDelegate);
    mCore->addListener(mListener.get());
    // The cast picks the listener's camera base explicitly; the destructor uses the same cast, so
    // that the pointer removed is the one that was added. A missing camera manager is passed over,
    // whereas the settings must exist.
    if (core::CameraManager* camera = mCore->getCameraManager())
        camera->addListener(static_cast<core::CameraManagerListener*>(mListener.get()));
    coreSettings(*mCore).addListener(mListener.get());
}

void Application::setRenderWindowSize(std::int32_t width, std::int32_t height) {
    mCore->setRenderWindowSize(width, height);
}

void Application::update(float elapsed) {
    assertMainThread();
    mCore->update(elapsed);
}

void Application::onFrameSwapped() {
    mCore->onFrameSwapped();
}
void Application::applicationDidBecomeActive() {
    mCore->setApplicationDeviceState(3);
}
void Application::applicationWillResignActive() {
    mCore->setApplicationDeviceState(2);
}
void Application::applicationDidEnterBackground() {
    mCore->setApplicationDeviceState(0);
}
void Application::saveImmediately(bool flag) {
    mCore->saveProject(false, flag);
}
void Application::saveSettings() {
    mCore->saveSettings();
}

// ---- The other wrappers ----

Settings& Application::getSettings() {
    // Like the getters below, makes its wrapper on the first call and returns the same one
    // afterwards, so a reference stays good until the destructor runs. The core's part must exist
    // by that first call.
    if (!mSettings) mSettings = std::make_unique<Settings>(coreSettings(*mCore));
    return *mSettings;
}

CameraManager& Application::getCameraManager() {
    if (!mCameraManager)
        mCameraManager = std::make_unique<CameraManager>(existing(mCore->getCameraManager()));
    return *mCameraManager;
}

DayTimeManager& Application::getDayTimeManager() {
    if (!mDayTimeManager)
        mDayTimeManager = std::make_unique<DayTimeManager>(existing(mCore->getDayTimeManager()));
    return *mDayTimeManager;
}

Architecture& Application::getArchitecture() {
    // Takes the core itself and not one of its parts, so there is no part to look up first.
    if (!mArchitecture) mArchitecture = std::make_unique<Architecture>(mCore.get());
    return *mArchitecture;
}

PlatformSpecifications& Application::getPlatformSpecifications() {
    // Does not touch the core, so unlike its neighbours this getter does not depend on how far the
    // start-up has come.
    if (!mPlatformSpecifications) mPlatformSpecifications = std::make_unique<PlatformSpecifications>();
    return *mPlatformSpecifications;
}

OnlineDatabase& Application::getOnlineDatabase() {
    if (!mOnlineDatabase)
        mOnlineDatabase = std::make_unique<OnlineDatabase>(existing(mCore->getOnlineDatabase()));
    return *mOnlineDatabase;
}

ProjectManager& Application::getProjectManager() {
    // The first call can make two wrappers: the platform specifications are fetched through their
    // own getter because the project manager needs the core object behind them.
    if (!mProjectManager)
        mProjectManager = std::make_unique<ProjectManager>(
            existing(mCore->getProjectManager()),
            existing(CoreAccess::getCppObject(getPlatformSpecifications())), &mCore->editorContext());
    return *mProjectManager;
}

Trophies& Application::getTrophies() {
    if (!mTrophies) mTrophies = std::make_unique<Trophies>(existing(mCore->getTrophies()));
    return *mTrophies;
}

ArchitectureScene& Application::getArchitectureScene() {
    if (!mArchitectureScene) {
        // Looked up first because it is used twice: for its viewport 0 and as an argument of its
        // own. Scene, target and viewport must all exist, so the first call has to wait until the
        // core has made them.
        engine3D::RenderTarget& target = existing(mCore->getRenderTarget());
        mArchitectureScene = std::make_unique<ArchitectureScene>(existing(mCore->getArchitectureScene()),
                                                                 existing(target.getViewport(0)), target);
    }
    return *mArchitectureScene;
}

GUILayer& Application::getGUILayer() {
    if (!mGUILayer) {
        // The start-up's one GUI manager, which keeps its layer and component to the end.
        core::GUIManager& gui = existing(core::GUIManager::instance());
        mGUILayer = std::make_unique<GUILayer>(existing(gui.layer()), existing(gui.interactionComponent()));
    }
    return *mGUILayer;
}

ContextualMenuInterface& Application::getContextualMenuInterface() {
    // This wrapper puts a relay on the core's list, so its first call also starts the listening;
    // the destructor releases it before the other wrappers.
    if (!mContextualMenu)
        mContextualMenu =
            std::make_unique<ContextualMenuInterface>(existing(mCore->getContextualMenuInterface()));
    return *mContextualMenu;
}

DatabaseManager& Application::getDatabaseManager() {
    // Takes the whole core by reference, so the wrapper must not outlive it.
    if (!mDatabaseManager) mDatabaseManager = std::make_unique<DatabaseManager>(*mCore);
    return *mDatabaseManager;
}

std::string Application::getProductName() {
    return kProductName;
}

// ---- Edition mode, storeys, tools, history and selection ----

void Application::activateEditionMode2D() {
    mCore->activateEditionMode2D(false);
}
void Application::activateEditionMode3D() {
    mCore->activateEditionMode3D(false);
}

EditionModeState Application::getEditionModeState() {
    // Converted by number, not by name: a core value of 1 becomes the enumerator whose value is 1.
    // The two sets must keep the same numbers, or the screens would see the wrong mode.
    return static_cast<EditionModeState>(mCore->editionModeState.get());
}

void Application::setInVisitorMode(bool visitor) {
    mCore->isInVisitorModeProperty.set(visitor);
}
bool Application::getInVisitorMode() {
    return mCore->isInVisitorModeProperty.get();
}
bool Application::changeCurrentStoreyUpper() {
    return mCore->changeCurrentStoreyUpper();
}
void Application::changeCurrentStoreyLower() {
    mCore->changeCurrentStoreyLower();
}
std::int32_t Application::currentStoreyIndex() {
    return mCore->currentStoreyIndex.get();
}
std::int32_t Application::storeyCount() {
    return mCore->storeyCount.get();
}

std::int32_t Application::getCurrentTool() {
    core::ToolManager* tools = mCore->getToolManager();
    // Without a tool manager the answer is kToolStopped, so a caller can ask at any stage once the
    // core is there.
    return tools ? tools->currentToolIndex() : kToolStopped;
}

void Application::switchCurrentTool(std::int32_t tool) {
    mCore->switchCurrentTool(tool);
}
void Application::switchCurrentBrowser(std::int32_t browser) {
    mCore->switchCurrentBrowser(browser);
}
void Application::undo() {
    mCore->undo();
}
void Application::redo() {
    mCore->redo();
}
bool Application::isUndoable() {
    return mCore->isUndoable();
}
bool Application::isRedoable() {
    return mCore->isRedoable();
}
bool Application::hasCommandGroup() {
    return mCore->hasCommandGroup();
}

void Application::clearSelection() {
    core::ToolManager* tools = mCore->getToolManager();
    // Either the manager or its selection tool may be absent; then there is nothing to clear and
    // the call does nothing.
    if (core::SelectionTool* selection = tools ? tools->selectionTool() : nullptr)
        selection->clearSelection();
}

std::int32_t Application::selectedElementsCount() {
    core::ContextualMenuInterface* menu = mCore->getContextualMenuInterface();
    // The core's count is converted to the 32-bit type the screens use. No menu reads as nothing
    // selected.
    return menu ? static_cast<std::int32_t>(menu->selectedElementsCount()) : 0;
}

void Application::beginTutorialStep(std::int32_t step) {
    mCore->beginTutorialStep(step);
}

// ---- Camera and view measures ----

PerspectiveCameraState Application::getPerspectiveCameraState() {
    // Another conversion by number, reversed by the setter below, so both directions rely on the
    // same values on the two sides.
    return static_cast<PerspectiveCameraState>(
        existing(mCore->getCameraManager()).getPerspectiveCameraState());
}

void Application::setPerspectiveCameraState(PerspectiveCameraState state) {
    existing(mCore->getCameraManager()).setPerspectiveCameraState(static_cast<std::int32_t>(state));
}

float Application::getCompassCameraOrientation() {
    return mCore->compassCameraOrientation;
}

float Application::getCompassPlanOrientation() {
    core::DayTimeManager* dayTime = mCore->getDayTimeManager();
    // Without a day-time manager the plan counts as not turned: 0.
    return dayTime ? dayTime->getCompassPlanOrientation() : 0.0f;
}

void Application::setPlanOrientation(float orientation) {
    mCore->setPlanOrientation(orientation);
}

float Application::getPixelsPerUnit() {
    // There is no fallback here: a made-up scale would give wrong measures, so the scene manager
    // must exist.
    return existing(mCore->getSceneManager()).pixelsPerUnit();
}

float Application::devicePixelRatio() {
    core::SkinManager* skin = mCore->getSkinManager();
    // Before there is a skin manager the ratio is 1, so sizes multiplied by it stay as they are:
    // 100 remains 100.
    return skin ? static_cast<float>(skin->getPointScale()) : 1.0f;
}

void Application::directionalPadPressed() {
    // The pad's three calls, pressed, moved and released, go straight to the core's camera manager
    // without making the wrapper of getCameraManager.
    existing(mCore->getCameraManager()).directionalPadPressed();
}
void Application::directionalPadReleased() {
    existing(mCore->getCameraManager()).directionalPadReleased();
}

void Application::directionalPadMovedTo(PointF point) {
    existing(mCore->getCameraManager())
        .directionalPadMovedTo(static_cast<float>(point.x), static_cast<float>(point.y));
}

float Application::getIndoorAreaSize() {
    return mCore->indoorAreaSize.get();
}

// ---- Settings shortcuts ----

bool Application::getSnap() {
    // These shortcuts read and write the core's settings directly and do not make the wrapper of
    // getSettings. That wrapper is built on the same core object, so there is one place where the
    // values live.
    return coreSettings(*mCore).getSnap();
}
void Application::setSnap(bool snap) {
    // The settings object written here is the one that initialize put the listener on, so the
    // shortcuts do not go round it.
    coreSettings(*mCore).setSnap(snap);
}
bool Application::getWallCotationsDisplayed() {
    return coreSettings(*mCore).getWallCotationsDisplayed();
}
void Application::setWallCotationsDisplayed(bool displayed) {
    coreSettings(*mCore).setWallCotationsDisplayed(displayed);
}
bool Application::getMultiSelection() {
    return coreSettings(*mCore).getMultiSelection();
}
void Application::setMultiSelection(bool multiSelection) {
    coreSettings(*mCore).setMultiSelection(multiSelection);
}

} // namespace bindings
