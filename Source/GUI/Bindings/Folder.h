#pragma once
// A folder of projects as the projects menu lists it: its name and the projects the
// screen puts in it. A plain value; ProjectManager::getFolders makes them with no projects.

#include <string>
#include <utility>
#include <vector>

#include "GUI/Bindings/Project.h"

namespace bindings {

class Folder {
public:
    explicit Folder(std::string title) : mTitle(std::move(title)) {}

    const std::string& title() const { return mTitle; }
    void setTitle(std::string title) { mTitle = std::move(title); }
    const std::vector<Project>& projects() const { return mProjects; }
    void setProjects(std::vector<Project> projects) { mProjects = std::move(projects); }

private:
    std::string mTitle;
    std::vector<Project> mProjects;
};

} // namespace bindings
