// What the project manager answers for the layers beside it: the scene and the tools ask
// for the open project and the imported folders (EditorProjects), the catalogue for the
// imported textures' folder (CatalogueImportedTextures).
#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/EditorProjects.h"

namespace core {

namespace {

class ManagerEditorProjects : public EditorProjects {
public:
    explicit ManagerEditorProjects(ProjectManager& manager) : mManager(manager) {}

    Project* currentProject() override { return mManager.getCurrentProject(); }
    std::string currentProjectPath() override {
        Project* project = mManager.getCurrentProject();
        return project != nullptr ? mManager.getProjectPath(project) : std::string();
    }
    bool isTutorialProject() override {
        Project* project = mManager.getCurrentProject();
        return project != nullptr && project->getIsTutoProject();
    }
    std::string importedTexturesPath() override { return mManager.getImportedTexturesPath(); }
    std::string importedMaterialsPath() override { return mManager.getImportedMaterialsPath(); }
    // The conversion of previous-generation projects is not part of the manager yet:
    // nothing is converted.
    bool importPreviousGeneration(const archi_pb::Project&, Project*) override { return false; }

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

} // namespace

void ProjectManager::registerServices() {
    mEditorProjects = std::make_unique<ManagerEditorProjects>(*this);
    EditorProjects::setInstance(mEditorProjects.get());
    mImportedTextures = std::make_unique<ManagerImportedTextures>(*this);
    CatalogueImportedTextures::setInstance(mImportedTextures.get());
}

} // namespace core
