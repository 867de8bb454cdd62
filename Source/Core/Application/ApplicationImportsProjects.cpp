// The application's small document operations between the user interface or the platform
// and the project manager: importing a project file (opened from elsewhere, picked, or
// downloaded from the community), the printable plan image, and the platform's calls up
// into the core (the picked file, screen recording, contacts, low memory).
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/ThumbnailManager.h"
#include "Core/Localization.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

constexpr const char* kImportTrophy = "importateur";
// The share sheet's kind for the printable plan.
constexpr int32_t kShareKindPrintablePlan = 2;

} // namespace

// ---- Importing a project file ----

void Application::importProject(const std::string& path, bool addImportedSuffix, bool open) {
    importProjectFile(path, addImportedSuffix, open, nullptr);
}

void Application::importDownloadedProject(const std::string& path, bool addImportedSuffix, bool open,
                                          const std::string& userId) {
    importProjectFile(path, addImportedSuffix, open, &userId);
}

void Application::importPickedProject(const std::string& path, bool addImportedSuffix) {
    importProject(path, addImportedSuffix, true);
}

void Application::importProjectFile(const std::string& path, bool addImportedSuffix, bool open,
                                    const std::string* userId) {
    if (path.empty()) return;
    VMR_LOG_INFO("import project: %s", path.c_str());
    if (!isInitialized()) return;

    // The file is outside data: the project manager checks it against the archive limits
    // and copies it whole, extracting nothing.
    if (ProjectManager* projects = getProjectManager()) {
        const int index = userId != nullptr
                              ? projects->importCompressedProject(path, addImportedSuffix, *userId)
                              : projects->importCompressedProject(path, addImportedSuffix);
        if (index >= 0) {
            if (Project* project = projects->getProjectByIndex(index)) {
                if (platform::PlatformSpecifications* facade =
                        platform::PlatformSpecifications::getInstance())
                    facade->iCloudUploadProject(project->getUuid(), false);
                if (open) projects->setCurrentProjectByIndex(index);
            }
        }
    }
    incrementTrophyIfEnabled(kImportTrophy);
}

// ---- The printable plan ----

void Application::savePrintImage() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    ThumbnailManager* thumbnails = ThumbnailManager::getInstance();
    if (facade == nullptr || thumbnails == nullptr) return;
    const std::string path = facade->getTempPath() + "/" + kPrintImageName;
    if (!thumbnails->savePlanImage(path)) return;
    facade->shareFiles({path}, kShareKindPrintablePlan);
}

// ---- Relays ----

void Application::notifyFilePicked(const std::string& path) {
    VMR_LOG_INFO("picked file: %s", path.c_str());
    broadcast([path](ApplicationListener& listener) { listener.filePicked(path); });
}

void Application::notifyScreenRecordingChanged(bool recording) {
    broadcast([recording](ApplicationListener& listener) { listener.screenRecordingChanged(recording); });
}

} // namespace core
