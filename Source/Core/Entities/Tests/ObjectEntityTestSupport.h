#pragma once
// The world of the object entity tests: the entity frame (headless GL, the engine, the
// application fake, the architecture scene) over a resource folder of the test's own that
// sees the shipped data, except that its model folder holds only the models a test writes
// or copies there and its material folder also holds the test's materials. Around it: the
// engine's resource loader, the object boolean manager as the mesh registrar, the camera
// fake, and a building with one storey whose storey node makes the objects and their
// entities.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/ShippedDataOverlay.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Tests/MaterialTestSupport.h"
#include "Engine3D/Tests/MeshTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace object_test {

namespace fs = std::filesystem;
using engine3D::testing::storedBox;
using engine3D::testing::storedMaterial;
using engine3D::testing::storedMesh;
using engine3D::testing::storedModel;

// A stored material of one flat colour, drawn without lighting.
inline proto::engine3D::Material flatMaterial(const std::string& name, float r, float g, float b) {
    proto::engine3D::Material message = storedMaterial(name);
    engine3D::testing::setDiffuse(message, r, g, b);
    proto::engine3D::MaterialUniforms& uniforms = *message.mutable_uniforms(0);
    uniforms.set_shader_program_auto_selection_mask(0);
    uniforms.mutable_shader_program()->set_vertex_shader_path("Shader/DiffuseColor.vsh");
    uniforms.mutable_shader_program()->set_fragment_shader_path("Shader/DiffuseColor.fsh");
    return message;
}

class ObjectWorld : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A data folder of the test's own in place of the shipped one.
        resources.reset();
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        velmora_test::overlayShippedData(resources->data, true);
        resources->locator->setResourceLoader(&loader);
        engine3D::MeshRegistrar::setInstance(&booleans);
        cameraFake = std::make_unique<velmora_test::FakeEditorCamera>(*camera, kSize, kSize);
        building = std::make_unique<arch::Architecture>(arch::Architecture::kCurrentProtoVersion);
        building->createStorey();
        node = std::make_unique<core::StoreyNode>(building->currentStorey(), nullptr);
    }

    void TearDown() override {
        // The entities go with the node, before the engine that holds the shared meshes.
        node.reset();
        building.reset();
        cameraFake.reset();
        engine3D::MeshRegistrar::setInstance(nullptr);
        EntityFrame::TearDown();
    }

    std::string modelsFolder() const { return resources->data + "/Database/Models"; }
    std::string materialsFolder() const { return resources->data + "/Materials"; }

    // Writes the model `typeName` and the library of its materials.
    void writeModel(const std::string& typeName, const std::vector<proto::engine3D::Mesh>& meshes,
                    const std::vector<proto::engine3D::Material>& materials = {}) const {
        engine3D::testing::writeModel(modelsFolder() + "/" + typeName + ".mod", storedModel(meshes));
        engine3D::testing::writeLibrary(modelsFolder() + "/" + typeName + ".matl", typeName, materials);
    }
    // Copies a shipped model (and its library) into the test's model folder.
    void copyShippedModel(const std::string& typeName) const {
        for (const char* extension : {".mod", ".matl"})
            fs::copy_file(fs::path(VELMORA_DATA_DIR) / "Database/Models" / (typeName + extension),
                          fs::path(modelsFolder()) / (typeName + extension));
    }
    void writeMaterial(const proto::engine3D::Material& material) const {
        engine3D::testing::writeMaterial(materialsFolder() + "/" + material.name() + ".mat", material);
    }

    // An object of the model made through the storey node, which makes its entity; the
    // entity's node hangs under the scene's root, where a site would hang it.
    arch::Object* place(const std::string& typeName, int constraintType,
                        const math::Vector3<float>& position = {0.0f, 0.0f, 0.0f}) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform.position = position;
        arch::Object* made = node->createObject(snapshot, false);
        if (core::ObjectEntity* entity = entityOf(made))
            entity->sceneNode.get()->setParent(scene->getRootNode());
        return made;
    }
    static core::ObjectEntity* entityOf(arch::Object* object) {
        core::ElementEntity* entity = core::ElementEntity::of(object);
        return entity != nullptr ? entity->asObjectEntity() : nullptr;
    }
    // One frame of every entity of the node.
    void frame() {
        for (core::ElementEntity* entity : node->entities())
            entity->updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f);
    }

    // Names of parts, in order.
    static std::vector<std::string> namesOf(const std::vector<core::SubEntity*>& parts) {
        std::vector<std::string> names;
        for (const core::SubEntity* part : parts) names.push_back(part->name());
        return names;
    }
    static core::SubEntity* part(core::ObjectEntity& entity, const std::string& name) {
        const auto found = entity.subEntities().find(name);
        return found != entity.subEntities().end() ? found->second : nullptr;
    }

    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
    std::unique_ptr<velmora_test::FakeEditorCamera> cameraFake;
    std::unique_ptr<arch::Architecture> building;
    std::unique_ptr<core::StoreyNode> node;
};

} // namespace object_test
