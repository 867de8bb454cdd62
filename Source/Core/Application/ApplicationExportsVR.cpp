// The virtual-reality check of the current project and its export: the rules a project
// must meet before the viewer may take it, and the description stored in its package.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Application.h"
#include "Core/Application/ApplicationExportsFiles.h"
#include "Core/Application/SceneExportService.h"
#include "Core/Application/VRCheckObjects.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace core {

namespace {

constexpr const char* kPackageEntry = "exportVR.xml";
constexpr const char* kDescriptionFile = "/exportVR.xml";
constexpr const char* kObjectsToSkip = "OBJECTS_TO_SKIP";

// Whether the catalogue knows each type name of the kept list without a virtual-reality
// model, asked once per name during one check (the catalogue looks a name up by walking
// its records; it does not change while a check runs).
class TypesWithoutVR {
public:
    TypesWithoutVR(const DatabaseManager* catalogue, const std::vector<std::string>& types)
        : mCatalogue(catalogue), mTypes(types), mAnswers(types.size(), kUnknown) {}

    bool operator()(std::uint32_t type) {
        if (mAnswers[type] == kUnknown) {
            const ObjectInformation* record =
                mCatalogue != nullptr ? mCatalogue->getObjectInformation(mTypes[type]) : nullptr;
            mAnswers[type] = record != nullptr && !record->hasVRMapping ? kWithout : kWith;
        }
        return mAnswers[type] == kWithout;
    }

private:
    static constexpr std::int8_t kUnknown = -1;
    static constexpr std::int8_t kWith = 0;
    static constexpr std::int8_t kWithout = 1;
    const DatabaseManager* mCatalogue;
    const std::vector<std::string>& mTypes;
    std::vector<std::int8_t> mAnswers;
};

// The storeys that count as built: those whose highest wall among the node lists standing
// at their altitude is above the minimum.
int builtStoreyCount(arch::Architecture& building) {
    int count = 0;
    for (arch::StoreyDesc* storey : building.storeyDescs()) {
        // One list above the minimum decides: the rest of the level need not be walked.
        const std::vector<arch::NodeList*>& lists = storey->nodeListsAtAltitude.get();
        if (std::any_of(lists.begin(), lists.end(), [](arch::NodeList* list) {
                return list->maximumHeight() > Application::kExportVRStoreyMinimumHeight;
            }))
            ++count;
    }
    return count;
}

bool hasBigRoom(arch::Architecture& building) {
    arch::Storey* storey = building.currentStorey();
    if (storey == nullptr) return false;
    return std::any_of(storey->rooms().begin(), storey->rooms().end(), [](arch::Room* room) {
        return room->isCeilingVisible() && room->indoorAreaSize() >= Application::kExportVRBigRoomArea &&
               room->height() >= Application::kExportVRBigRoomHeight;
    });
}

} // namespace

std::vector<Application::ExportVRCheckEntry> Application::validateExportVR() {
    saveCurrentProject(false);
    std::vector<ExportVRCheckEntry> entries;
    ProjectManager* projects = getProjectManager();
    if (projects == nullptr || projects->getCurrentProject() == nullptr) {
        VMR_LOG_INFO("exportVRDatas error : no project opened");
        entries.push_back({"NO_PROJECT_OPENED"});
        entries.push_back({kObjectsToSkip});
        return entries;
    }
    ArchitectureSite* site = currentSite();
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    if (building == nullptr) {
        entries.push_back({"NO_ARCHITECTURE"});
        entries.push_back({kObjectsToSkip});
        return entries;
    }

    const float area = building->indoorAreaSize();
    if (static_cast<int>(area) > static_cast<int>(kExportVRMaximumArea))
        entries.push_back({"PROJECT_TOO_BIG", area, kExportVRMaximumArea});

    // The current storey's objects that have an entity, in the storey's order (as
    // currentStoreyObjectEntities lists them), read from the kept list: an object is left
    // out when hidden, on the ground, under a hidden ceiling, or when the catalogue knows
    // its type without a virtual-reality model.
    ExportVRCheckEntry skipped{kObjectsToSkip};
    int visible = 0;
    if (StoreyNode* node = site->currentStoreyNode()) {
        if (!mVRCheckObjects) mVRCheckObjects = std::make_unique<VRCheckObjects>();
        const VRCheckObjects::List& list = mVRCheckObjects->of(*node->storey());
        TypesWithoutVR withoutVR(DatabaseManager::getInstance(), list.types);
        for (const VRCheckObjects::Record& record : list.records) {
            if (!record.leftOut && !withoutVR(record.type))
                ++visible;
            else if (record.entity != nullptr)
                skipped.objects.push_back(record.entity);
        }
    }
    if (visible > kExportVRMaximumVisibleObjects)
        entries.push_back({"TOO_MANY_VISIBLE_OBJECTS", static_cast<float>(visible),
                           static_cast<float>(kExportVRMaximumVisibleObjects)});

    const int storeys = builtStoreyCount(*building);
    if (storeys > kExportVRMaximumStoreys)
        entries.push_back(
            {"TOO_MANY_STORIES", static_cast<float>(storeys), static_cast<float>(kExportVRMaximumStoreys)});

    if (!hasBigRoom(*building)) entries.push_back({"NO_BIG_ROOM"});

    skipped.current = static_cast<float>(skipped.objects.size());
    entries.push_back(std::move(skipped));
    return entries;
}

bool Application::exportVRDatas() {
    ProjectManager* projects = getProjectManager();
    Project* project = projects != nullptr ? projects->getCurrentProject() : nullptr;
    if (project == nullptr) return false;
    const std::string package = project->getPath();
    platform::FileHelper::removeFileFromArchive(package, kPackageEntry);

    const std::vector<ExportVRCheckEntry> entries = validateExportVR();
    if (entries.size() > 1) {
        std::string codes;
        for (const ExportVRCheckEntry& entry : entries) codes += (codes.empty() ? "" : ",") + entry.code;
        VMR_LOG_INFO("Error Export VR - Codes : %s", codes.c_str());
        return false;
    }

    const std::string temporary = exports::temporaryFolder();
    if (temporary.empty()) return false;
    const std::string path = temporary + kDescriptionFile;
    // A description left by an earlier export must never reach this package when the
    // exporter writes nothing.
    platform::FileHelper::deleteFile(path);
    if (SceneExportService* service = SceneExportService::registered())
        service->exportVR(entries.back().objects, path);
    std::string bytes;
    if (!exports::readBounded(path, bytes)) {
        VMR_LOG_ERROR("Cant open file '%s' for export vr datas", path.c_str());
        return false;
    }
    // The previous entry is gone already: a project whose description could not be stored
    // is not ready for the viewer.
    if (!platform::FileHelper::writeFileInArchive(package, kPackageEntry, bytes, true, true)) {
        VMR_LOG_INFO("Cant write xml for VR");
        return false;
    }
    VMR_LOG_INFO("VRPath : %s", path.c_str());
    return true;
}

} // namespace core
