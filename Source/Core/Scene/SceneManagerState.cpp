// The scene state of a project: what the scene manager writes into "project.proto" and
// reads back, with the rules for files of other versions.
#include <string>
#include <vector>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Localization.h"
#include "Core/Projects/SceneVersion.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/core.pb.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

// Without a platform facade the code is an empty string, so saving and logging still work. A saved
// empty code is not a missing one, which load() turns into "0".
std::string runningVersionCode() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade != nullptr ? facade->getVersionCode() : std::string();
}

// Shows the localised pop-up that a project of a newer version can't be opened.
void showNewerProjectPopup() {
    // Without a localization the keys themselves serve as title and text; the message key holds no
    // %PRODUCT%, so the replacement below then changes nothing.
    Localization* localization = Localization::getInstance();
    const std::string title = localization != nullptr
                                  ? localization->localize("PROJECT_NOT_READABLE_TITLE_WARNING")
                                  : "PROJECT_NOT_READABLE_TITLE_WARNING";
    const std::string message = localization != nullptr
                                    ? localization->localize("PROJECT_NOT_READABLE_WARNING")
                                    : "PROJECT_NOT_READABLE_WARNING";
    EditorHost* host = EditorHost::getInstance();
    const std::string product = host != nullptr ? host->getProductName() : std::string();
    // With no facade nothing is shown, but load() still logs the error and refuses the file.
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, __LINE__, title,
                               utilities::StringHelper::replaceAll(message, "%PRODUCT%", product));
}

// Projects converted from the previous generation put objects a few centimetres above
// the floor: those are put down on it, without an undo step.
void putLowObjectsDown(ArchitectureSite& site) {
    std::vector<ObjectEntity*> entities;
    site.currentStoreyObjectEntities(entities);
    for (ObjectEntity* entity : entities) entity->snapToFloorOnLoad();
}

} // namespace

void SceneManager::save(proto::core::SceneManager& message) {
    // The mutable call creates the camera section even when there is no camera manager to fill it.
    proto::core::CameraManager* camera = message.mutable_camera_manager();
    if (mCameraManager) mCameraManager->save(*camera);
    mArchitectureSiteManager->save(*message.mutable_architecture_site_manager());
    mDayTimeManager->save(*message.mutable_day_time_manager());
    // Stamps the version of this build, not the member protoVersion, which load() takes from the
    // file: a project read at an older version is written back at kProtoVersion.
    message.set_protoversion(kProtoVersion);
    message.set_versioncode(runningVersionCode());
    // The creation pair goes out as load() found it, so saving again doesn't change which version
    // the project was created with.
    message.set_creationprotoversion(creationProtoVersion);
    message.set_creationversioncode(creationVersionCode);
}

SceneManager::LoadResult SceneManager::load(const proto::core::SceneManager& message) {
    // Comes before any assignment, so a file refused here leaves the scene as it was. A file with
    // no version number passes and counts as version 0.
    if (message.has_protoversion() && !SceneVersion::isReadable(message.protoversion())) {
        showNewerProjectPopup();
        VMR_LOG_ERROR("Can't parse project created with a newer version.");
        return {LoadResult::Refusal::kNewerVersion};
    }
    // The version members are overwritten before the building is read, which can still fail; these
    // copies let that path put them back.
    const std::uint32_t previousProtoVersion = protoVersion;
    const std::string previousVersionCode = versionCode;
    const std::uint32_t previousCreationProtoVersion = creationProtoVersion;
    const std::string previousCreationVersionCode = creationVersionCode;
    protoVersion = message.has_protoversion() ? message.protoversion() : 0;
    versionCode = message.has_versioncode() ? message.versioncode() : "0";
    creationProtoVersion = message.has_creationprotoversion() ? message.creationprotoversion() : 0;
    creationVersionCode = message.has_creationversioncode() ? message.creationversioncode() : "0";
    // The version strings come from the file: arguments only, never the format.
    VMR_LOG_INFO("Loading project with protoVersion %d, versionCode %s, creationProtoVersion %d, "
                 "creationVersionCode %s",
                 static_cast<int>(protoVersion), versionCode.c_str(), static_cast<int>(creationProtoVersion),
                 creationVersionCode.c_str());
    VMR_LOG_INFO("Current protoVersion %d versionCode %s", static_cast<int>(kProtoVersion),
                 runningVersionCode().c_str());

    if (mCameraManager) mCameraManager->load(message.camera_manager());
    // The building is read by the version of the file, not kProtoVersion. If it is refused,
    // neither the floor adjustment nor the day time load runs.
    if (!mArchitectureSiteManager->load(message.architecture_site_manager(), protoVersion)) {
        protoVersion = previousProtoVersion;
        versionCode = previousVersionCode;
        creationProtoVersion = previousCreationProtoVersion;
        creationVersionCode = previousCreationVersionCode;
        return {LoadResult::Refusal::kBuilding};
    }
    // Presence is passed beside the number, because protoversion() returns a default when the
    // field is absent. The step must follow the building load, which can also leave no site.
    if (SceneVersion::needsOldProjectUpgrade(message.has_protoversion(), message.protoversion()))
        if (ArchitectureSite* site = mArchitectureSiteManager->site.get()) putLowObjectsDown(*site);
    // A file without this section leaves the day time manager as it is.
    if (message.has_day_time_manager()) mDayTimeManager->load(message.day_time_manager());
    return {};
}

} // namespace core
