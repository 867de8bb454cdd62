/*
 * Sets up and tears down the application object, keeps its listener list and looks up the current
 * site and building through the process-wide managers. Construction publishes the instance, then
 * makes the logger and the undo stack, which reports back here; destruction takes them down in the
 * opposite order, after the start-up objects. Removing a listener only blanks its entry, and the
 * outermost broadcast compacts the list when it ends.
 */
#include "Core/Application/Application.h"

#include <algorithm>

#include "Architecture/Architecture.h"
#include "Architecture/Services/ModelServices.h"
#include "Core/Application/VRCheckObjects.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

Application::Application() {
    sInstance = this;
    mLogger = std::make_unique<platform::Logger>("Tervane");
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance()) {
        VMR_LOG_INFO("Version %s-%s", facade->getVersionName().c_str(), facade->getVersionCode().c_str());
        VMR_LOG_INFO("Platform : \"%s\"", facade->getPlatformName().c_str());
        VMR_LOG_INFO("User path : \"%s\"", facade->getUserPath().c_str());
        VMR_LOG_INFO("Backup path : \"%s\"", facade->getBackupPath().c_str());
        VMR_LOG_INFO("Temp path : \"%s\"", facade->getTempPath().c_str());
        VMR_LOG_INFO("Platform type : %s", facade->getDeviceTypeName().c_str());
    }
    mUndoStack = std::make_unique<utilities::UndoStack>();
    mUndoStack->setListener(this);
}

Application::~Application() {
    // The managers the start-up made leave first, while the hosts and the history they
    // close their scene through still exist.
    releaseStartupObjects();
    // Each host is unregistered only while it is still the registered one, so a host set by
    // someone else stays in place.
    if (arch::ModelServices::application() == &mModelHost) arch::ModelServices::setApplication(nullptr);
    if (engine3D::EngineHost::getInstance() == &mEngineHost) engine3D::EngineHost::setInstance(nullptr);
    // The open groups belong to the history, which goes now: the building must not keep one.
    if (currentCommandGroup.mutableValue() != nullptr)
        if (arch::Architecture* building = getCurrentArchitecture()) building->setCommandGroup(nullptr);
    mUndoStack.reset();
    mLogger.reset();
    if (sInstance == this) sInstance = nullptr;
}

// ---- Listeners ----

void Application::addListener(ApplicationListener* listener) {
    mListeners.push_back(listener);
}

void Application::removeListener(ApplicationListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    // Erasing here could make a running broadcast skip a listener: with A, B, C, if A removes
    // itself while being called, B would move to index 0 as the walk goes on to index 1. An
    // unknown listener is ignored.
    if (found != mListeners.end()) *found = nullptr;
}

void Application::endBroadcast() {
    // A nested broadcast brings the depth from 2 to 1 and leaves the nulls, because the outer walk
    // still relies on its index.
    if (--mBroadcastDepth == 0) std::erase(mListeners, nullptr);
}

// ---- Accessors ----

ProjectManager* Application::getProjectManager() const {
    return ProjectManager::getInstance();
}

ContextualMenuInterface* Application::getContextualMenuInterface() const {
    return ContextualMenuInterface::getInstance();
}

DayTimeManager* Application::getDayTimeManager() const {
    SceneManager* scene = SceneManager::instance();
    return scene != nullptr ? scene->dayTimeManager() : nullptr;
}

// Every link is checked because the destructor can ask for the building after the start-up objects
// are released.
ArchitectureSite* Application::currentSite() const {
    SceneManager* scene = SceneManager::instance();
    ArchitectureSiteManager* sites = scene != nullptr ? scene->architectureSiteManager() : nullptr;
    return sites != nullptr ? sites->site.get() : nullptr;
}

arch::Architecture* Application::getCurrentArchitecture() const {
    ArchitectureSite* site = currentSite();
    return site != nullptr ? site->architecture() : nullptr;
}

void Application::requestRepaint() {
    broadcast([](ApplicationListener& listener) { listener.repaintRequested(0); });
}

} // namespace core
