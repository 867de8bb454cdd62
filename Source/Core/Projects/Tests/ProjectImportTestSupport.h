#pragma once
// What the tests of importing project files share: files laid out beside the projects root
// as a download leaves them, the scene of a saved project with no building, an old project
// of the previous generation, and the fixture over a project manager with its template.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Architecture/architecture.pb.h"
#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"
#include "Core/projectV2.pb.h"
#include "Platform/LogCapture.h"

namespace project_import_test {

inline constexpr std::uint32_t kMiB = 1024 * 1024;

inline std::vector<std::string> errorTexts(const platform::ScopedLogCapture& log) {
    std::vector<std::string> texts;
    for (const platform::LogEntry& entry : log.at(platform::kLogError)) texts.push_back(entry.text);
    return texts;
}

// The previous generation's file: a little-endian length, then the message's bytes.
inline std::string framed(const std::string& message, std::uint32_t length) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(length >> (8 * i));
    return bytes + message;
}

// The scene of a saved project with no building yet: every required field set.
inline proto::core::SceneManager emptySceneMessage() {
    proto::core::SceneManager scene;
    scene.mutable_architecture_site_manager();
    proto::core::CameraManager* camera = scene.mutable_camera_manager();
    camera->set_perspective_camera_state(1);
    camera->set_ortho_zoom(20.0f);
    camera->set_perspective_yaw(0.0f);
    camera->set_orbit_pitch(0.5f);
    camera->set_orbit_distance(12.0f);
    camera->set_fps_pitch(0.0f);
    return scene;
}
inline std::string emptyScene() {
    return emptySceneMessage().SerializeAsString();
}

// An old project with four control points at the corners of a 4 × 3 rectangle.
inline archi_pb::Project oldSquare() {
    archi_pb::Project project;
    project.mutable_camera_2d()->mutable_position()->set_x(3.0f);
    project.mutable_camera_2d()->mutable_position()->set_y(4.0f);
    project.mutable_camera_2d()->set_zoom(17.5f);
    project.mutable_camera_3d();
    project.set_name("Old name");
    const float corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (int i = 0; i < 4; ++i) {
        archi_pb::CtrlPoint* point = project.add_ctrl_points();
        point->set_id(i);
        point->mutable_point()->set_x(corners[i][0]);
        point->mutable_point()->set_y(corners[i][1]);
    }
    return project;
}

class ProjectManagerImport : public project_test::OperationsWorld {
protected:
    void SetUp() override {
        project_test::OperationsWorld::SetUp();
        ASSERT_TRUE(writeTemplate());
    }

    // A file in a folder beside the projects root, as a download or another application
    // leaves it.
    std::string outside(const std::string& name) const { return world.folder.path() + "/Downloads/" + name; }
    std::string writeOutside(const std::string& name, const std::string& bytes) const {
        const std::string path = outside(name);
        std::filesystem::create_directories(world.folder.path() + "/Downloads");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A package as the application saves it: its meta data and a scene.
    std::string outsidePackage(const std::string& name, const proto::core::ProjectMetaData& meta) const {
        const std::string path = outside(name);
        return project_test::writePackage(path, meta) &&
                       platform::FileHelper::writeFileInArchive(path, core::Project::kSceneEntry,
                                                                emptyScene(), true, false)
                   ? path
                   : std::string();
    }

    // Every name in the projects root, hidden files and folders included.
    std::set<std::string> rootEntries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(world.root()))
            names.insert(entry.path().filename().string());
        return names;
    }

    core::Project* imported(int index) const { return world.manager.getProjectByIndex(index); }
    std::string pathOf(int index) const { return world.manager.getProjectPath(imported(index)); }
};

} // namespace project_import_test
