#pragma once
// The world of the previous-generation import tests: a projects world whose facade
// records the analytics events and answers a caches folder of the test's choosing, the
// new-project template in place, the shipped localisation, and builders of old
// collections (gzip or zlib framed, whole or damaged).

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Projects/PreviousGenerationImport.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/projectV2.pb.h"
#include "Platform/DefaultsValue.h"
#include "Platform/Tests/DeflateTestSupport.h"
#include "Platform/UserDefaults.h"

namespace previous_generation_test {

// The facade of the tests: events as "name count=N" (" timed" when timed), and the
// caches folder that the test sets ("" for a platform without one).
class ImportFacade : public project_test::ProjectsFacade {
public:
    using ProjectsFacade::analyticsLogEvent;
    using ProjectsFacade::ProjectsFacade;
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters& parameters,
                           bool timed) override {
        std::string line = name;
        for (const auto& [key, value] : parameters) {
            const std::string* text = std::any_cast<std::string>(&value);
            line += " " + key + "=" + (text != nullptr ? *text : std::string("?"));
        }
        events.push_back(line + (timed ? " timed" : ""));
    }
    std::string getCachesPath() override { return caches; }

    std::vector<std::string> events;
    std::string caches;
};

struct ImportWorld {
    ImportWorld() : facade(folder.path()) {
        manager.setHost(&host);
        manager.setListener(&listener);
        platform::FileHelper::mkPath(root());
        localization.load(VELMORA_DATA_DIR, "en");
    }
    ~ImportWorld() {
        manager.setListener(nullptr);
        manager.setHost(nullptr);
    }
    bool writeTemplate() {
        return project_test::writePackage(manager.getTemplatePath(), project_test::minimalMeta(""));
    }
    std::string root() const { return manager.getProjectsPath(); }
    platform::UserDefaults& defaults() { return facade.getUserDefaults(); }
    // The names of the registered projects, in path order.
    std::vector<std::string> projectNames() const {
        std::vector<std::string> names;
        for (core::Project* project : manager.getProjects()) names.push_back(project->name.get());
        return names;
    }
    std::string text(const char* key) const { return localization.localize(key); }

    velmora_test::TempFolder folder;
    ImportFacade facade;
    core::ProjectManager manager;
    project_test::RecordingHost host;
    project_test::RecordingListener listener;
    core::Localization localization;
};

// An old project with the required fields and a square of four control points.
inline archi_pb::Project oldProject(const std::string& name, bool named = true) {
    archi_pb::Project project;
    project.mutable_camera_2d()->mutable_position()->set_x(1.0f);
    project.mutable_camera_2d()->mutable_position()->set_y(2.0f);
    project.mutable_camera_2d()->set_zoom(10.0f);
    project.mutable_camera_3d();
    if (named) project.set_name(name);
    const float corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (int i = 0; i < 4; ++i) {
        archi_pb::CtrlPoint* point = project.add_ctrl_points();
        point->set_id(i);
        point->mutable_point()->set_x(corners[i][0]);
        point->mutable_point()->set_y(corners[i][1]);
    }
    return project;
}

using velmora_test::deflated;
using velmora_test::deflatedRepeats;

inline std::string collectionOf(const std::vector<archi_pb::Project>& projects) {
    archi_pb::VelmoraBackup backup;
    for (const archi_pb::Project& project : projects) *backup.add_saved_projects_collection() = project;
    return backup.SerializePartialAsString();
}

inline platform::DefaultsValue::Bytes bytesOf(const std::string& text) {
    return platform::DefaultsValue::Bytes(text.begin(), text.end());
}

// The user-defaults array of the previous generation: two values of its own, then the data.
inline platform::DefaultsValue::Array collectionArray(const std::string& data) {
    return {platform::DefaultsValue("version"), platform::DefaultsValue(int64_t{3}),
            platform::DefaultsValue(bytesOf(data))};
}

} // namespace previous_generation_test
