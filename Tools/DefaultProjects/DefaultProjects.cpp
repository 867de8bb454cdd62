#include "DefaultProjects/DefaultProjects.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/SceneManager.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"

namespace tools {

namespace {

using platform::FileHelper;

constexpr float kThickness = 0.2f;
constexpr float kHeight = 2.5f;

// A piece of furniture standing on the floor at (x, y) of a room.
struct Furniture {
    const char* typeName;
    float x, y;
};

// A room: its contour in metres, counter-clockwise, with a corner wherever another room's
// wall meets it (so that rooms share their walls), and what stands in it.
struct RoomPlan {
    std::vector<math::Vector2<float>> contour;
    std::vector<Furniture> furniture;
};

struct HousePlan {
    std::vector<RoomPlan> rooms;
};

// The control point at `position`, made the first time it is asked for, so that rooms
// that meet share their corners and walls.
arch::ControlPoint* pointAt(arch::Architecture& architecture, arch::Storey& storey,
                            std::vector<std::pair<math::Vector2<float>, arch::ControlPoint*>>& points,
                            math::Vector2<float> position) {
    for (const auto& [at, point] : points)
        if (at.x == position.x && at.y == position.y) return point;
    arch::ControlPoint* point = storey.createControlPointWithoutCommand(architecture.newId());
    points.push_back({position, point});
    return point;
}

void build(arch::Architecture& architecture, const HousePlan& plan) {
    architecture.createStorey();
    arch::Storey& storey = *architecture.currentStorey();
    std::vector<std::pair<math::Vector2<float>, arch::ControlPoint*>> points;
    for (const RoomPlan& room : plan.rooms) {
        arch::NodeList* contour = storey.createNodeListWithoutCommand(
            arch::NodeListSnapshot({architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
        for (const math::Vector2<float>& corner : room.contour) {
            arch::NodeSnapshot snapshot;
            snapshot.element.id = architecture.newId();
            snapshot.position = corner;
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side] = {kThickness, kHeight, true, false, ""};
                snapshot.previousSides[side] = {kThickness, kHeight, true, false, ""};
            }
            arch::Node* node = storey.createNodeWithoutCommand(snapshot);
            pointAt(architecture, storey, points, corner)->addNode(node);
            contour->addNodeAfterWithoutCommand(node, contour->lastNode());
        }
        contour->closeWithoutCommand();
        storey.createRoomWithoutCommand(
            arch::RoomSnapshot({architecture.newId(), arch::eElementTypeRoom, &storey}, contour->id()));
        for (const Furniture& piece : room.furniture) {
            arch::ObjectSnapshot snapshot;
            snapshot.typeName = piece.typeName;
            snapshot.constraintType = arch::eObjectConstraintTypeFloor;
            snapshot.transform.position = {piece.x, piece.y, 0.0f};
            // The box is not stored: the application boxes the object by its model when
            // it loads the scene. A centred stand-in keeps the model's centring check quiet.
            snapshot.modelBox = math::AABB3<float>({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
            storey.createObjectWithoutCommand(snapshot);
        }
    }
}

// The plans, by project name; the tutorial's is empty.
HousePlan planOf(const DefaultProject& project) {
    if (project.name == "Maison Tilleul") {
        return {
            {{{{0.0f, 0.0f}, {5.0f, 0.0f}, {5.0f, 4.0f}, {0.0f, 4.0f}},
              {{"canape_001", 2.5f, 1.2f}, {"table_manger_001", 2.5f, 2.8f}}},
             {{{5.0f, 0.0f}, {8.5f, 0.0f}, {8.5f, 4.0f}, {5.0f, 4.0f}}, {{"lit_double_001", 6.75f, 2.0f}}},
             {{{0.0f, 4.0f}, {5.0f, 4.0f}, {8.5f, 4.0f}, {8.5f, 7.0f}, {0.0f, 7.0f}},
              {{"table_manger_001", 4.25f, 5.5f}}}}};
    }
    if (project.name == "Studio Ardoise")
        return {{{{{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 4.5f}, {0.0f, 4.5f}},
                  {{"canape_002", 1.5f, 1.0f}, {"lit_double_001", 4.5f, 3.0f}}}}};
    return {};
}

// The scene state of a freshly built plan: the one site and a camera looking at it.
proto::core::SceneManager sceneOf(arch::Architecture& architecture) {
    proto::core::SceneManager scene;
    architecture.save(
        scene.mutable_architecture_site_manager()->add_architecture_sites()->mutable_architecture());
    scene.mutable_architecture_site_manager()->set_active_architecture_site_index(0);
    proto::core::CameraManager* camera = scene.mutable_camera_manager();
    camera->set_perspective_camera_state(0);
    camera->set_ortho_zoom(20.0f);
    camera->set_perspective_yaw(0.785f);
    camera->set_orbit_pitch(0.6f);
    camera->set_orbit_distance(18.0f);
    camera->set_fps_pitch(0.0f);
    scene.set_protoversion(core::SceneManager::kProtoVersion);
    scene.set_creationprotoversion(core::SceneManager::kProtoVersion);
    return scene;
}

// Puts `partial` in the place of `path` in one rename, whether or not a package of an
// earlier build stands there.
bool replace(const std::string& partial, const std::string& path) {
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

bool writePackage(const std::string& path, const DefaultProject& project) {
    const HousePlan plan = planOf(project);
    arch::Architecture architecture(arch::Architecture::kCurrentProtoVersion);
    build(architecture, plan);
    std::string scene;
    if (!sceneOf(architecture).SerializeToString(&scene)) return false;

    core::Project record;
    record.name.set(project.name);
    record.setUuid(project.uuid);
    record.setIsTutoProject(project.tutorial);
    record.setCameraMode("3D");
    // The floor area inside the walls, as the application stores it on save.
    record.setAreaSize(architecture.indoorAreaSize());
    record.setRoomsNumber(static_cast<std::int32_t>(plan.rooms.size()));
    std::string meta;
    std::ostringstream stream;
    if (!record.serializeMetaData(stream)) return false;
    meta = stream.str();

    const std::string partial = path + ".part";
    FileHelper::deleteFile(partial);
    const bool written =
        FileHelper::writeFileInArchive(partial, core::Project::kMimetypeEntry,
                                       std::string(core::Project::kMimetype), false, true) &&
        FileHelper::writeFileInArchive(partial, core::Project::kMetaEntry, meta, true, true) &&
        FileHelper::writeFileInArchive(partial, core::Project::kSceneEntry, scene, true, true) &&
        replace(partial, path);
    if (!written) FileHelper::deleteFile(partial);
    return written;
}

} // namespace

const std::vector<DefaultProject>& defaultProjects() {
    static const std::vector<DefaultProject> projects = {
        {"Maison Tilleul", "6f1c2a7e-3b8d-4c52-9e61-0d4a7b2f9c11", false},
        {"Studio Ardoise", "a4d90e35-7c1b-4f86-b2e3-58c6f1a0d742", false},
        {"Tutoriel", "c2b7f418-95ae-4d30-8f1c-e6a3d5b09f27", true},
    };
    return projects;
}

bool writeDefaultProjects(const std::string& folder) {
    if (!FileHelper::exists(folder) && !FileHelper::mkPath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", folder.c_str());
        return false;
    }
    for (const DefaultProject& project : defaultProjects()) {
        const std::string path = folder + "/" + project.name + ".vmra";
        if (!writePackage(path, project)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace tools
