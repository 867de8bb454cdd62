// The application's start-up and the operations around it: the render target's size, the
// render-settings receivers, the tracking answer, the catalogue and the new-project
// template.
#include <algorithm>

#include "Core/Application/Application.h"
#include "Core/Application/OnlineDatabase.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ResourceLocator.h"

namespace core {

void Application::setRenderWindowSize(int width, int height) {
    if (mRenderTarget != nullptr) mRenderTarget->resize(width, height);
}

void Application::setAppTrackingTransparencyResponded() {
    VMR_LOG_INFO("Application::setAppTrackingTransparencyResponded");
    if (appTrackingTransparencyResponded) return;
    appTrackingTransparencyResponded = true;
    requestRepaint();
    broadcast(
        [this](ApplicationListener& listener) { listener.appTrackingTransparencyResponded(this, true); });
}

// ---- Render-settings receivers ----

void Application::addRenderSettingsReceiver(engine3D::Scene* receiver) {
    mRenderSettingsReceivers.push_back(receiver);
}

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
    if (!inProgress) initializeDatabase();
}

void Application::initializeDatabase() {
    delete DatabaseManager::getInstance();
    auto* database = new DatabaseManager();
    platform::ResourceLocator* resources = platform::ResourceLocator::getInstance();
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string folder =
        resources != nullptr ? resources->getPath("/Database", true) : std::string("Database");
    database->init(folder, facade != nullptr ? facade->getLanguage() : std::string());
}

// ---- New-project template ----

std::string Application::emptyProjectTemplatePath() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return (facade != nullptr ? facade->getBackupPath() : std::string(".")) + "/empty_project.vmra";
}

// The template is written complete under a second name beside it and only then moved over
// the old one: a failed write keeps the previous template, so new projects still start.
bool Application::createEmptyProjectTemplate() {
    const std::string path = emptyProjectTemplatePath();
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = path.substr(0, slash);
    const std::string fresh = folder + "/.empty_project_new.vmra";

    Project record;
    if (SceneManager* scene = SceneManager::instance()) {
        ArchitectureSiteManager* sites = scene->architectureSiteManager();
        sites->closeSite();
        sites->createSite();
    }
    platform::FileHelper::deleteFile(fresh);
    bool written = record.savePackage(fresh);
    if (written) {
        written = platform::FileHelper::moveFile(fresh, path);
        if (written) platform::FileHelper::syncFolder(folder);
    }
    if (!written) {
        platform::FileHelper::deleteFile(fresh);
        VMR_LOG_ERROR("Application::createEmptyProjectTemplate: could not write '%s'", path.c_str());
    }
    return written;
}

} // namespace core
