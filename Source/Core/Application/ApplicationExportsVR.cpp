// The virtual-reality check of the current project and its export: the rules a project
// must meet before the viewer may take it, and the description stored in its package.
#include <algorithm>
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
constexpr const char* kSurfaceGround = "Ground";
constexpr const char* kObjectsToSkip = "OBJECTS_TO_SKIP";
constexpr std::size_t kPrefetchDistance = 8;

// The room a surface constraint's element stands for: the room itself, or the room whose
// contour the node list (or the node's node list) is; null for anything else.
arch::Room* constrainingRoom(arch::Element* element) {
    if (element == nullptr) return nullptr;
    if (auto* room = dynamic_cast<arch::Room*>(element)) return room;
    arch::NodeList* list = dynamic_cast<arch::NodeList*>(element);
    if (list == nullptr)
        if (auto* node = dynamic_cast<arch::Node*>(element)) list = node->nodeList();
    return list != nullptr ? list->room() : nullptr;
}

// The catalogue's answer per object type during one check. The catalogue looks a type up
// by walking its records, and a house repeats a few types many times; the catalogue does
// not change while a check runs.
class ObjectTypes {
public:
    explicit ObjectTypes(const DatabaseManager* catalogue) : mCatalogue(catalogue) {}

    const ObjectInformation* of(const std::string& typeName) {
        if (mCatalogue == nullptr) return nullptr;
        for (const Known& known : mKnown)
            if (known.typeName == typeName) return known.record;
        const ObjectInformation* record = mCatalogue->getObjectInformation(typeName);
        mKnown.push_back({typeName, record});
        return record;
    }

private:
    struct Known {
        std::string typeName;
        const ObjectInformation* record;
    };
    const DatabaseManager* mCatalogue;
    std::vector<Known> mKnown;
};

// Whether the viewer leaves the object out: hidden, standing on the ground, resting on a
// room whose ceiling is hidden, or known to the catalogue without a virtual-reality model.
bool leftOutOfVR(arch::Object& object, ObjectTypes& catalogue) {
    if (!object.isVisible()) return true;
    const std::vector<arch::ObjectConstraint2>& constraints = object.constraints2();
    if (!constraints.empty() && constraints.front().surfaceId == kSurfaceGround) return true;
    for (const arch::ObjectConstraint2& constraint : constraints) {
        arch::Room* room = constrainingRoom(constraint.element);
        if (room != nullptr && !room->isCeilingVisible()) return true;
    }
    const ObjectInformation* record = catalogue.of(object.typeName());
    return record != nullptr && !record->hasVRMapping;
}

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
    // currentStoreyObjectEntities lists them), walked from the objects: an entity is only
    // looked up for those left out.
    ObjectTypes catalogue(DatabaseManager::getInstance());
    ExportVRCheckEntry skipped{kObjectsToSkip};
    int visible = 0;
    if (StoreyNode* node = site->currentStoreyNode()) {
        const std::vector<arch::Object*>& objects = node->storey()->objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // The objects of a large house lie far apart in memory and the walk reads a few
            // fields of each: ask for the ones a few objects ahead while this one is checked.
            if (i + kPrefetchDistance < objects.size()) {
                const arch::Object* ahead = objects[i + kPrefetchDistance];
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->typeName());
            }
            arch::Object* object = objects[i];
            if (ElementEntity::of(object) == nullptr) continue;
            if (!leftOutOfVR(*object, catalogue))
                ++visible;
            else if (ObjectEntity* entity = site->objectEntityOf(object))
                skipped.objects.push_back(entity);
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
