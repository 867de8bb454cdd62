#pragma once
// What the scene manager and the editing tools ask of the project manager above them: the
// open project (its package file, whether it is the guided tutorial's), the global folders
// imported textures and materials are copied to, and the conversion of a project of the
// previous generation into a project of this one.
//
// The project manager implements it and registers it with setInstance at start-up,
// clearing it at shutdown; tests register a fake. Not owned here. While none is registered
// there is no open project and nothing is converted. Main thread only.

#include <string>

namespace archi_pb {
class Project;
}

namespace core {

class Project;

class EditorProjects {
public:
    EditorProjects() = default;
    // Unregisters the projects when they are the registered ones.
    virtual ~EditorProjects() {
        if (sInstance == this) sInstance = nullptr;
    }
    EditorProjects(const EditorProjects&) = delete;
    EditorProjects& operator=(const EditorProjects&) = delete;

    // The open project, or null; read with dependency recording.
    virtual Project* currentProject() = 0;
    // The path of the open project's package file; empty when none is open.
    virtual std::string currentProjectPath() = 0;
    // True when the open project is the guided tutorial's.
    virtual bool isTutorialProject() = 0;
    // The global folders of imported textures and of imported material files.
    virtual std::string importedTexturesPath() = 0;
    virtual std::string importedMaterialsPath() = 0;
    // Converts a previous-generation project into the scene state of `target` and writes it
    // into the target's package. False when the package could not be written.
    virtual bool importPreviousGeneration(const archi_pb::Project& message, Project* target) = 0;

    static EditorProjects* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EditorProjects* projects) { sInstance = projects; }

private:
    static inline EditorProjects* sInstance = nullptr;
};

} // namespace core
