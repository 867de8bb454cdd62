#pragma once
// The grid house of the package benchmarks as the current project of a started application:
// "Grid.vmra" registered in the projects root (when the folder did not bring it) and made
// current, then the house loaded into the current site and saved. Shared by the benchmarks
// that open, capture or export that house.

#include <cstddef>
#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"

namespace bench {

// "Grid.vmra" of the projects root, registered when missing, made current.
inline core::Project* makeGridProjectCurrent(core::Application& application) {
    core::ProjectManager* projects = application.getProjectManager();
    platform::FileHelper::mkPath(projects->getProjectsPath());
    const std::string path = projects->getProjectsPath() + "/Grid.vmra";
    if (projects->getProjectByPath(path) == nullptr) {
        auto record = std::make_unique<core::Project>();
        record->name.set("Grid");
        projects->registerProject(path, std::move(record));
    }
    core::Project* project = projects->getProjectByPath(path);
    projects->currentProject.set(project);
    return project;
}

// The grid house of n × n cells on `levels` storeys loaded into the current site (the start
// leaves the new-project template's site open; one is made without it), then the project
// saved. The number of walls.
inline std::size_t loadGridHouse(core::Application& application, int n, int levels) {
    velmora_test::GridHouse house(n, levels);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    core::ArchitectureSiteManager* sites = core::SceneManager::instance()->architectureSiteManager();
    core::ArchitectureSite* site = sites->site.get() != nullptr ? sites->site.get() : sites->createSite();
    site->load(message, arch::Architecture::kCurrentProtoVersion);
    application.saveProject(true, false);
    return house.walls;
}

} // namespace bench
