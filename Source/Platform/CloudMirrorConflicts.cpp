// The cloud mirror's answers to a conflict that waits for the user: the thumbnail of the
// cloud copy kept for it, taking that copy, and forgetting the conflict once it is settled.
#include "Platform/CloudMirror.h"

#include "Platform/CloudMirrorDigest.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/UserDefaults.h"

namespace platform {

std::optional<std::string> CloudMirror::iCloudGetCloudThumbnail(const std::string& uuid) {
    if (!host_ || uuid.empty() || !host_->projectByUUID(uuid)) return std::nullopt;
    const std::string copy = temporaryCopyPath(uuid);
    if (!FileHelper::exists(copy)) return std::nullopt;
    std::string thumbnail;
    if (!FileHelper::readFileFromArchive(copy, CloudMirrorDigest::kThumbnailEntry, thumbnail, true))
        return std::nullopt;
    const std::string path = options_.temporaryFolder + "/" + kThumbnailPrefix + uuid + kPackageExtension;
    if (!CloudMirrorFiles::writeTemporaryCopy(options_.temporaryFolder, path, thumbnail)) return std::nullopt;
    return path;
}

void CloudMirror::iCloudGetCloudVersion(const std::string& uuid) {
    if (!host_ || uuid.empty()) return;
    const std::optional<CloudProject> local = host_->projectByUUID(uuid);
    if (!local) return;
    const std::string copy = temporaryCopyPath(uuid);
    const std::optional<Date> cloudDate = defaults_.getDate(kConflictDateKey + uuid);
    // Without the copy or its date there is no conflict to resolve (it was taken already):
    // the synced date must not become a date that no record has.
    if (!cloudDate || !FileHelper::exists(copy)) {
        VMR_LOG_WARNING("iCloudGetCloudVersion '%s': no cloud copy is pending", uuid.c_str());
        return;
    }
    const std::string relativePath = defaults_.getString(kConflictSubDirKey + uuid).value_or(std::string());
    const std::optional<std::string> digest = CloudMirrorDigest::ofPackage(copy);
    const std::optional<CloudProject> placed = updateProjectFromArchive(copy, *local, relativePath);
    if (!placed) return; // the local package is as it was; the conflict stays pending
    setModificationDate(*cloudDate, *placed, digest);
    dropConflict(uuid);
    host_->notifyCloudDataChanged();
}

void CloudMirror::dropConflict(const std::string& uuid) {
    defaults_.remove(kConflictDateKey + uuid);
    defaults_.remove(kConflictSubDirKey + uuid);
    FileHelper::deleteFile(temporaryCopyPath(uuid));
}

} // namespace platform
