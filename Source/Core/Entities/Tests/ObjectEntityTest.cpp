// The object entity and its model: one part per sub-mesh, sorted by the kind its mesh's
// name gives (solids, boolean volumes, plan symbols); the material map completed without
// an undo step; the boolean volumes of an object set into a wall moved to the wall's
// middle plane; private mesh copies for roofs, chimneys and dormers only, freed with the
// entity while the shared meshes stay; the object followed at once, and another one once
// rebound; lights for the material parts only; a model naming two parts alike; the
// model's size text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/ObjectModelDimensions.h"
#include "Core/Entities/Tests/ObjectEntityTestSupport.h"
#include "Core/Localization.h"
#include "Core/Scene/Boolean3D.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/LogCapture.h"

namespace {

using core::ObjectEntity;
using core::SubEntity;
using object_test::flatMaterial;
using object_test::storedBox;
using object_test::storedMaterial;
using object_test::storedMesh;
using Transform = math::Transform3<float>;
using V3 = math::Vector3<float>;

// A sub-mesh of line segments over the edges of the box's faces.
proto::engine3D::SubMesh storedLines(const std::string& name, const std::string& material) {
    proto::engine3D::SubMesh lines = storedBox(name, material, {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.0f});
    lines.mutable_vertexdata()->set_gl_vertex_mode(GL_LINES);
    return lines;
}

class ObjectEntityModel : public object_test::ObjectWorld {
protected:
    // A chair: solid parts wood and fabric, a plan symbol of lines, and a wall opening
    // whose first corner lies at y = 0.2.
    void writeChair(const std::string& typeName) const {
        writeModel(
            typeName,
            {storedMesh("chair", {storedBox("wood", "Wood", {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.45f}),
                                  storedBox("fabric", "Fabric", {-0.3f, -0.3f, 0.45f}, {0.3f, 0.3f, 0.5f})}),
             storedMesh("topview_chair", {storedLines("lines", "Ink")}),
             storedMesh("b_o", {storedBox("box", "", {-0.4f, 0.2f, 0.0f}, {0.4f, 0.3f, 1.0f})})},
            {flatMaterial("Wood", 0.6f, 0.4f, 0.2f), flatMaterial("Fabric", 0.2f, 0.3f, 0.8f),
             storedMaterial("Ink")});
    }
};

TEST_F(ObjectEntityModel, SortsTheModelsPartsByTheKindOfTheirMesh) {
    writeChair("test_chair");
    arch::Object* chair = place("test_chair", 0);
    ASSERT_NE(chair, nullptr);
    ObjectEntity* entity = entityOf(chair);
    ASSERT_NE(entity, nullptr);

    EXPECT_EQ(namesOf(entity->modelSubEntities()),
              (std::vector<std::string>{"chair_wood", "chair_fabric", "topview_chair_lines", "b_o_box"}));
    EXPECT_EQ(namesOf(entity->solidMeshSubEntities()),
              (std::vector<std::string>{"chair_wood", "chair_fabric", "b_o_box"}));
    EXPECT_EQ(namesOf(entity->materialSubEntities()),
              (std::vector<std::string>{"chair_wood", "chair_fabric", "topview_chair_lines"}));
    EXPECT_EQ(namesOf(entity->topViewSubEntities()), (std::vector<std::string>{"topview_chair_lines"}));
    EXPECT_EQ(namesOf(entity->booleanSubEntities()), (std::vector<std::string>{"b_o_box"}));
    EXPECT_TRUE(entity->bayTopViewSubEntities().empty());
    EXPECT_EQ(entity->bayViewSubEntity(), nullptr);
    EXPECT_EQ(entity->meshes(), entity->loadedMeshes());

    // Solids: drawn in the 3D layers, with a copy of the model's material of their own.
    SubEntity* wood = part(*entity, "chair_wood");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(wood->renderable(0), nullptr);
    EXPECT_EQ(wood->renderable(0)->getScene(), scene.get());
    EXPECT_EQ(wood->renderable(0)->getRenderLayers(), 32);
    EXPECT_TRUE(wood->renderable(0)->isEnabled());
    EXPECT_TRUE(wood->renderable(0)->isPickable());
    EXPECT_EQ(wood->renderable(0)->getVertexData(), entity->meshes()[0]->getSubMeshes()[0]->getVertexData());
    EXPECT_EQ(wood->material()->getName(), "test_chair___Wood");
    EXPECT_NE(wood->material(), entity->meshes()[0]->getSubMeshes()[0]->getMaterial());
    ASSERT_NE(wood->alternateMaterial(), nullptr);
    EXPECT_EQ(wood->alternateMaterial()->getName(), "test_chair___Wood");
    EXPECT_TRUE(wood->flags.get() & SubEntity::ePropertyOutdoorMark);
    EXPECT_TRUE(wood->flags.get() & SubEntity::ePropertyPickMark);

    // The plan symbol keeps a placement of its own, in the plan layers, drawn flat.
    SubEntity* symbol = part(*entity, "topview_chair_lines");
    ASSERT_NE(symbol, nullptr);
    EXPECT_FALSE(symbol->renderable(0)->inheritTransform.get());
    EXPECT_EQ(symbol->renderable(0)->getRenderLayers(), 64);
    EXPECT_TRUE(symbol->renderable(0)->isPickable());
    engine3D::Material flat;
    flat.setShaderProgram("DiffuseColor");
    EXPECT_EQ(symbol->material()->getShaderProgram(), flat.getShaderProgram());

    // The opening: pickable but never drawn on its own, both faces in the object-id pass,
    // and not moved for an object that stands free.
    SubEntity* opening = part(*entity, "b_o_box");
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->renderable(0)->isEnabled());
    EXPECT_EQ(opening->renderable(0)->getRenderLayers(), 32);
    EXPECT_FALSE(opening->renderable(0)->cullFaceEnabled);
    EXPECT_TRUE(opening->renderable(0)->isPickable());
    EXPECT_EQ(opening->transform.get(), Transform{});
    EXPECT_EQ(opening->alternateMaterial(), nullptr);
    ASSERT_EQ(entity->modelBooleans().size(), 1u);
    EXPECT_EQ(entity->modelBooleans()[0].type(), core::eBooleanTypeWall);

    // The map gains every material part, with the model's own material, and no undo step.
    EXPECT_EQ(chair->materials(),
              (std::map<std::string, std::string>{
                  {"chair_fabric", ""}, {"chair_wood", ""}, {"topview_chair_lines", ""}}));
    EXPECT_TRUE(host->history.children().empty());
    EXPECT_FALSE(host->history.canUndo());
}

TEST_F(ObjectEntityModel, MovesTheVolumesOfAnObjectSetInAWallToTheWallsMiddlePlane) {
    writeChair("test_window");
    struct Case {
        int constraintType;
        float shift;
        bool bayView;
    };
    for (const Case& c : {Case{0, 0.0f, false}, Case{2, -0.2f, true}, Case{7, 0.0f, false}}) {
        SCOPED_TRACE(c.constraintType);
        ObjectEntity* entity = entityOf(place("test_window", c.constraintType));
        ASSERT_NE(entity, nullptr);
        SubEntity* opening = part(*entity, "b_o_box");
        ASSERT_NE(opening, nullptr);
        EXPECT_EQ(opening->transform.get().position, (V3{0.0f, c.shift, 0.0f}));
        EXPECT_EQ(opening->transform.get().scale, (V3{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(entity->bayViewSubEntity() != nullptr, c.bayView);
        if (c.bayView) {
            // Not part of any list; shown with the plan symbols in the plan.
            EXPECT_EQ(entity->bayViewSubEntity()->name(), "bayView");
            EXPECT_TRUE(entity->bayViewSubEntity()->isVisible());
            EXPECT_TRUE(entity->bayViewSubEntity()->flags.get() & SubEntity::ePropertyPickable);
            EXPECT_EQ(entity->bayViewSubEntity()->material()->getDiffuseColor(),
                      (math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f}));
            EXPECT_EQ(entity->materialSubEntities().size(), 3u);
        }
    }
}

TEST_F(ObjectEntityModel, DrawsPrivateCopiesForRoofsChimneysAndDormersOnly) {
    writeChair("test_roof");
    std::vector<engine3D::Mesh*> shared;
    ASSERT_TRUE(engine->getMeshManager().loadModel("default", modelsFolder() + "/test_roof.mod", shared));
    platform::ScopedLogCapture capture;
    for (int type : {0, 2, 5, 7, 9, 10}) {
        SCOPED_TRACE(type);
        arch::Object* object = place("test_roof", type);
        ObjectEntity* entity = entityOf(object);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->loadedMeshes(), shared);
        const bool copies = type == 5 || type == 9 || type == 10;
        ASSERT_EQ(entity->meshes().size(), shared.size());
        for (std::size_t m = 0; m < shared.size(); ++m) {
            const engine3D::Mesh& drawn = *entity->meshes()[m];
            EXPECT_EQ(&drawn != shared[m], copies);
            EXPECT_EQ(drawn.getName(), shared[m]->getName());
            ASSERT_EQ(drawn.getSubMeshes().size(), shared[m]->getSubMeshes().size());
            for (std::size_t s = 0; s < drawn.getSubMeshes().size(); ++s) {
                const engine3D::SubMesh& copy = *drawn.getSubMeshes()[s];
                const engine3D::SubMesh& model = *shared[m]->getSubMeshes()[s];
                EXPECT_EQ(copy.getName(), model.getName());
                EXPECT_EQ(copy.getMaterial(), model.getMaterial());
                EXPECT_EQ(copy.getVertexData() != model.getVertexData(), copies);
                EXPECT_EQ(copy.getVertexData()->getPrimitiveMode(),
                          model.getVertexData()->getPrimitiveMode());
                EXPECT_EQ(copy.getVertexData()->getLayout().getAttributeMask(),
                          model.getVertexData()->getLayout().getAttributeMask());
                EXPECT_EQ(copy.getVertexData()->getPositions(), model.getVertexData()->getPositions());
                EXPECT_EQ(copy.getVertexData()->getIndices(), model.getVertexData()->getIndices());
            }
        }
        // The parts draw what the entity draws.
        EXPECT_EQ(part(*entity, "chair_wood")->renderable(0)->getVertexData(),
                  entity->meshes()[0]->getSubMeshes()[0]->getVertexData());
        // The entity goes with its object; the copies with it, the shared meshes stay.
        building->currentStorey()->destroyObjectWithoutCommand(object, false);
        EXPECT_TRUE(node->entities().empty());
        std::vector<engine3D::Mesh*> again;
        ASSERT_TRUE(engine->getMeshManager().loadModel("default", modelsFolder() + "/test_roof.mod", again));
        EXPECT_EQ(again, shared);
        EXPECT_EQ(shared[0]->getSubMeshes()[0]->getVertexData()->getPositions().size(), 24u);
    }
    // Registration with the storey node and the object was undone in order.
    EXPECT_TRUE(capture.at(platform::kLogAssert).empty());
}

TEST_F(ObjectEntityModel, FollowsItsObjectAtOnceAndAnotherOnceRebound) {
    writeChair("test_stool");
    arch::Object* first = place("test_stool", 0, {1.0f, 2.0f, 0.0f});
    arch::Object* second = place("test_stool", 0, {-3.0f, 0.0f, 0.0f});
    ObjectEntity* entity = entityOf(first);
    ObjectEntity* secondEntity = entityOf(second);
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(secondEntity, nullptr);
    engine3D::SceneNode* entityNode = entity->sceneNode.get();
    ASSERT_NE(entityNode, nullptr);
    EXPECT_EQ(entityNode->transform.get().position, (V3{1.0f, 2.0f, 0.0f}));

    // Moved: the node follows before any frame.
    Transform moved = first->transform();
    moved.position = {4.0f, 5.0f, 0.0f};
    first->setTransformClamped(moved, true);
    EXPECT_EQ(entityNode->transform.get().position, (V3{4.0f, 5.0f, 0.0f}));

    // Rebound: the new object's map is completed and it is the one followed.
    second->setMaterialsWithoutCommand({{"chair_wood", "oak"}});
    entity->setElement(second);
    EXPECT_EQ(second->materials(),
              (std::map<std::string, std::string>{
                  {"chair_fabric", ""}, {"chair_wood", "oak"}, {"topview_chair_lines", ""}}));
    moved.position = {7.0f, 7.0f, 0.0f};
    first->setTransformClamped(moved, true);
    EXPECT_NE(entityNode->transform.get().position, (V3{7.0f, 7.0f, 0.0f}));
    moved.position = {-1.0f, -1.0f, 0.0f};
    second->setTransformClamped(moved, true);
    EXPECT_EQ(entityNode->transform.get().position, (V3{-1.0f, -1.0f, 0.0f}));
    EXPECT_EQ(entity->modelBooleans().size(), 1u);
    // Each back to its own object; the storey node then deletes both as their objects go.
    entity->setElement(first);
    secondEntity->setElement(second);
    building->currentStorey()->destroyObjectWithoutCommand(second, false);
    building->currentStorey()->destroyObjectWithoutCommand(first, false);
    EXPECT_TRUE(node->entities().empty());
}

TEST_F(ObjectEntityModel, LightsReachTheMaterialPartsOnly) {
    writeChair("test_lamp");
    ObjectEntity* entity = entityOf(place("test_lamp", 0));
    ASSERT_NE(entity, nullptr);
    engine3D::Light light;
    entity->addLight(&light);
    entity->addLightLink(&light);
    for (SubEntity* lit : entity->materialSubEntities()) {
        EXPECT_EQ(lit->lights(), std::vector<engine3D::Light*>{&light}) << lit->name();
        EXPECT_EQ(lit->lightLinks(), std::vector<engine3D::Light*>{&light}) << lit->name();
    }
    EXPECT_TRUE(part(*entity, "b_o_box")->lights().empty());
    EXPECT_TRUE(part(*entity, "b_o_box")->lightLinks().empty());
    entity->removeLight(&light);
    entity->removeLightLink(&light);
    for (SubEntity* lit : entity->materialSubEntities()) {
        EXPECT_TRUE(lit->lights().empty()) << lit->name();
        EXPECT_TRUE(lit->lightLinks().empty()) << lit->name();
    }
}

TEST_F(ObjectEntityModel, AModelThatCannotBeReadGivesAnEntityWithoutParts) {
    platform::ScopedLogCapture capture;
    arch::Object* object = place("test_absent", 0, {1.0f, 0.0f, 0.0f});
    ObjectEntity* entity = entityOf(object);
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->subEntities().empty());
    EXPECT_TRUE(entity->meshes().empty());
    EXPECT_TRUE(entity->modelBooleans().empty());
    EXPECT_TRUE(object->materials().empty());
    frame();
    EXPECT_EQ(entity->sceneNode.get()->transform.get().position, (V3{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(entity->materialNames().empty());
}

TEST_F(ObjectEntityModel, AModelNamingTwoPartsAlikeShowsTheFirst) {
    // Parts are told apart by name (the material map names them): a second "chair_wood"
    // would stand twice in the lists and be a second part of one name.
    writeModel("test_twice",
               {storedMesh("chair", {storedBox("wood", "", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                                     storedBox("wood", "", {2.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 1.0f})})});
    platform::ScopedLogCapture capture;
    ObjectEntity* entity = entityOf(place("test_twice", 0));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(namesOf(entity->materialSubEntities()), std::vector<std::string>{"chair_wood"});
    ASSERT_EQ(part(*entity, "chair_wood")->renderables().size(), 1u);
    EXPECT_EQ(part(*entity, "chair_wood")->renderable(0)->getVertexData(),
              entity->meshes()[0]->getSubMeshes()[0]->getVertexData());
    EXPECT_TRUE(capture.at(platform::kLogAssert).empty());
    EXPECT_TRUE(capture.contains(platform::kLogWarning, "Model \"" + modelsFolder() +
                                                            "/test_twice.mod\" has a second part named "
                                                            "\"chair_wood\"; it is not shown"));
}

class ObjectModelDimensions : public object_test::ObjectWorld {};

TEST_F(ObjectModelDimensions, IsTheSizeTextOfTheModelsBoxAndEmptyWithoutMeshes) {
    core::Localization localization;
    writeModel("test_table",
               {storedMesh("table", {storedBox("top", "", {-1.0f, -0.5f, 0.7f}, {1.0f, 0.5f, 0.8f}),
                                     storedBox("leg", "", {-0.9f, -0.4f, 0.0f}, {-0.8f, -0.3f, 0.7f})})});
    writeModel("test_empty", {});
    core::ObjectModelDimensions dimensions;
    core::CatalogueModelDimensions::setInstance(&dimensions);
    EXPECT_EQ(core::CatalogueModelDimensions::getInstance()->modelDimensionsText("test_table"),
              localization.localizeSizes({2.0f, 1.0f, 0.8f}, localization.isInMeters()));
    EXPECT_FALSE(dimensions.modelDimensionsText("test_table").empty());
    // Nothing to measure gives no text, not the extent of an empty box.
    EXPECT_EQ(dimensions.modelDimensionsText("test_empty"), "");
    EXPECT_EQ(dimensions.modelDimensionsText("test_absent"), "");
}

} // namespace
