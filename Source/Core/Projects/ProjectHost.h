#pragma once
// What the projects ask of the application core above them: whether a project may be
// saved, and the trophies that saving counts. The application implements it and sets it
// on the project manager (ProjectManager::setHost); tests set a recording fake. Not owned
// by the manager. Main thread only.

#include <cstdint>
#include <string>

namespace core {

class Project;

class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // False for no project and for a tutorial project; true otherwise.
    virtual bool canSaveProject(const Project* project) = 0;
    // Raises the trophy's count to `value`.
    virtual void setTrophyValue(const std::string& id, std::int32_t value) = 0;
};

} // namespace core
