#pragma once
// The project manager as the scene tests need it: an open project a test sets (its path
// and tutorial flag), fixed imported folders, and an importer that records the message and
// the target of every conversion and answers what the test sets. Registered while it
// lives. Main thread only.

#include <string>
#include <vector>

#include "Core/Services/EditorProjects.h"
#include "Core/projectV2.pb.h"

namespace velmora_test {

class FakeEditorProjects : public core::EditorProjects {
public:
    FakeEditorProjects() { core::EditorProjects::setInstance(this); }

    core::Project* currentProject() override { return project; }
    std::string currentProjectPath() override { return project != nullptr ? projectPath : std::string(); }
    bool isTutorialProject() override { return tutorial; }
    std::string importedTexturesPath() override { return importedTextures; }
    std::string importedMaterialsPath() override { return importedMaterials; }
    bool importPreviousGeneration(const archi_pb::Project& message, core::Project* target) override {
        imports.push_back({message, target});
        return importResult;
    }

    struct Import {
        archi_pb::Project message;
        core::Project* target = nullptr;
    };

    core::Project* project = nullptr;
    std::string projectPath;
    bool tutorial = false;
    bool importResult = true;
    std::vector<Import> imports;
    // The imported folders, fixed unless a test sets them.
    std::string importedTextures = "ImportedTextures";
    std::string importedMaterials = "ImportedTextures/Materials";
};

} // namespace velmora_test
