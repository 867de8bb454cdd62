// What the project manager answers for the layers beside it: the scene and the tools ask
// for the open project and the imported folders (EditorProjects), the catalogue for the
// imported textures' folder (CatalogueImportedTextures), the engine's materials for the
// imported folders and the open package (ProjectFolders).
#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/Services/EditorProjects.h"
#include "Engine3D/Materials/ProjectFolders.h"

namespace core {

namespace {

// Three small adapters let other layers ask about the open project and the imported folders
// without knowing the project manager. Each holds a reference to the manager and keeps no copy of
// its answers, so a project opened or closed later shows in the next call. registerServices
// creates them and publishes them as the instances those layers look up.
class ManagerEditorProjects : public EditorProjects {
public:
    explicit ManagerEditorProjects(ProjectManager& manager) : mManager(manager) {}

    Project* currentProject() override { return mManager.getCurrentProject(); }
    std::string currentProjectPath() override {
        Project* project = mManager.getCurrentProject();
        // With no open project the path is an empty string, so callers need no null check.
        return project != nullptr ? mManager.getProjectPath(project) : std::string();
    }
    bool isTutorialProject() override {
        Project* project = mManager.getCurrentProject();
        return project != nullptr && project->getIsTutoProject();
    }
    std::string importedTexturesPath() override { return mManager.getImportedTexturesPath(); }
    std::string importedMaterialsPath() override { return mManager.getImportedMaterialsPath(); }
    // Works on the target the caller passes, which need not be the current project; the manager
    // takes no part.
    bool importPreviousGeneration(const archi_pb::Project& message, Project* target) override {
        return V2ProjectImporter::import(message, target);
    }

private:
    ProjectManager& mManager;
};

class ManagerImportedTextures : public CatalogueImportedTextures {
public:
    explicit ManagerImportedTextures(ProjectManager& manager) : mManager(manager) {}
    std::string getImportedTexturesPath() override { return mManager.getImportedTexturesPath(); }

private:
    ProjectManager& mManager;
};

class ManagerProjectFolders : public engine3D::ProjectFolders {
public:
    explicit ManagerProjectFolders(ProjectManager& manager) : mManager(manager) {}
    ~ManagerProjectFolders() override {
        // Clears the instance only while it is still this object, so destroying a replaced adapter
        // leaves its successor registered.
        if (ProjectFolders::getInstance() == this) ProjectFolders::setInstance(nullptr);
    }

    std::string getImportedTexturesPath() const override { return mManager.getImportedTexturesPath(); }
    std::string getImportedMaterialsPath() const override { return mManager.getImportedMaterialsPath(); }
    std::optional<std::string> getCurrentPackagePath() const override {
        Project* project = mManager.getCurrentProject();
        // No open project gives nullopt, where currentProjectPath gives an empty string.
        if (project == nullptr) return std::nullopt;
        return mManager.getProjectPath(project);
    }

private:
    ProjectManager& mManager;
};

} // namespace

// The manager's members own the adapters and setInstance gets the bare pointer, so each adapter is
// stored before it is published.
void ProjectManager::registerServices() {
    mEditorProjects = std::make_unique<ManagerEditorProjects>(*this);
    EditorProjects::setInstance(mEditorProjects.get());
    mImportedTextures = std::make_unique<ManagerImportedTextures>(*this);
    CatalogueImportedTextures::setInstance(mImportedTextures.get());
    mProjectFolders = std::make_unique<ManagerProjectFolders>(*this);
    engine3D::ProjectFolders::setInstance(mProjectFolders.get());
}

} // namespace core
