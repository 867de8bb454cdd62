#pragma once
// What the materials need to know of the user's projects: where the pictures and
// materials the user imported are kept, and the package file of the open project. The
// projects live above the engine, so the engine declares this narrow interface and the
// application core registers its implementation at start-up; tests register a fake.
// Without a registration there are no imported folders and no open project.
//
// Not owned; the registered object must outlive its registration. Main thread.

#include <optional>
#include <string>

namespace engine3D {

class ProjectFolders {
public:
    virtual ~ProjectFolders() = default;

    // The folder of the pictures the user imported as materials; empty when unknown.
    virtual std::string getImportedTexturesPath() const = 0;
    // The folder of the materials made from those pictures; empty when unknown.
    virtual std::string getImportedMaterialsPath() const = 0;
    // The package file of the open project, or nothing when no project is open.
    virtual std::optional<std::string> getCurrentPackagePath() const = 0;

    // The registered implementation, or null. Null unregisters.
    static ProjectFolders* getInstance();
    static void setInstance(ProjectFolders* folders);
};

} // namespace engine3D
