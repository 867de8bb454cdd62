// The ground entity: its two parts and the frame it builds at once, the material it takes
// from the environment or the skin, which part shows in which state, the frame's layer, and
// the material drag with its command group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Environment.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "PlanViewTestSupport.h"
#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using core::GroundEntity;
using core::SubEntity;
using plan_view_test::positionsOf;
using plan_view_test::texCoordOf;
using Vec3 = math::Vector3<float>;

// The site's ground, over the shipped skin, with no building in it.
class GroundEntityFrame : public plan_view_test::PlanViewFrame {
protected:
    GroundEntity& ground() { return *site->groundEntity(); }
    arch::Environment& environment() { return *building().environment(); }
    void frame(core::EEditionModeState mode) {
        host->mode.set(mode);
        ground().updateApplicationEditionModeState(mode, 0.0f, 0.0f);
    }
    static std::string texturePath(const SubEntity& part) {
        const auto& texture = part.material()->getDiffuseTexture();
        return texture != nullptr ? texture->getPath() : std::string();
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(GroundEntityFrame, MakesItsPartsAndTheFrameAtOnceAndTheGroundOnlyOutsideThePlan) {
    GroundEntity& entity = ground();
    EXPECT_EQ(entity.kind, static_cast<std::uint32_t>(core::Entity::eTypeGround));
    SubEntity* mesh = entity.mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "groundMesh");
    EXPECT_NE(mesh->flags.get() & SubEntity::ePropertyPickable, 0u);
    EXPECT_FLOAT_EQ(mesh->shadowCosTheta(), -0.1f);
    EXPECT_TRUE(mesh->renderables().empty());
    SubEntity* limit = entity.limit();
    EXPECT_EQ(limit->name(), "groundLimit");
    EXPECT_EQ(limit->flags.get() & SubEntity::ePropertyPickable, 0u);
    EXPECT_EQ(limit->material()->getDiffuseColor(), (math::Vector4<float>{1.0f, 0.0f, 0.0f, 0.5f}));

    // The frame: four quads half a metre wide around the square of ±50 m, 0.06 m up.
    engine3D::Renderable* frameRenderable = limit->renderable(0);
    ASSERT_NE(frameRenderable, nullptr);
    EXPECT_EQ(frameRenderable->getName(), std::optional<std::string>("GroundLimit"));
    EXPECT_EQ(frameRenderable->getScene(), scene.get());
    EXPECT_EQ(frameRenderable->getRenderLayers(), 8u);
    const engine3D::VertexData& data = *frameRenderable->getVertexData();
    const std::vector<Vec3> corners = positionsOf(data);
    ASSERT_EQ(corners.size(), 24u);
    double area = 0.0;
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        area += (corners[i + 1] - corners[i]).cross(corners[i + 2] - corners[i]).z / 2.0;
        for (std::size_t j = i; j < i + 3; ++j) {
            SCOPED_TRACE(j);
            EXPECT_FLOAT_EQ(corners[j].z, 0.06f);
            const float extent = std::max(std::fabs(corners[j].x), std::fabs(corners[j].y));
            EXPECT_TRUE(extent == 50.0f || extent == 50.5f) << corners[j].x << ", " << corners[j].y;
        }
    }
    EXPECT_NEAR(area, 4 * 0.5 * (100.0 + 101.0) / 2.0, 1e-3) << "every quad faces up";
    // Planar coordinates in metres: along a side, the texture moves as far as the corner.
    const float along = (corners[2] - corners[1]).length();
    EXPECT_NEAR((texCoordOf(data, 2) - texCoordOf(data, 1)).length(), along, 1e-3f);

    // Opened in the plan: no ground until the view leaves the settled plan.
    frame(arch::eEditionModePlan);
    frame(arch::eEditionModePlan);
    EXPECT_TRUE(mesh->renderables().empty());
    frame(arch::eEditionModeSwitchingTo3D);
    engine3D::Renderable* groundRenderable = mesh->renderable(0);
    ASSERT_NE(groundRenderable, nullptr);
    EXPECT_EQ(groundRenderable->getName(), std::optional<std::string>("Ground"));
    EXPECT_EQ(groundRenderable->getScene(), scene.get());
    EXPECT_EQ(groundRenderable->getRenderLayers(), 2u);
    EXPECT_EQ(groundRenderable->getVertexData()->getVertexCount(), 6u) << "the whole square";
    EXPECT_EQ(entity.meshVertexCount(), 6u);
}

// The mesh is lit by the sun alone, from outside, each time it is built.
TEST_F(GroundEntityFrame, TheGroundIsLitByTheSunFromOutside) {
    engine3D::Light sun;
    entityScene->sun.set(&sun);
    frame(arch::eEditionMode3D);
    SubEntity* mesh = ground().mesh();
    EXPECT_EQ(mesh->lights(), std::vector<engine3D::Light*>{&sun});
    EXPECT_TRUE(mesh->lightLinks().empty());
    const std::uint32_t flags = mesh->flags.get();
    EXPECT_NE(flags & SubEntity::ePropertyOutdoorMark, 0u);
    EXPECT_NE(flags & SubEntity::ePropertySceneAmbient, 0u);
    EXPECT_EQ(flags & SubEntity::ePropertyAuxiliaryRenderFlag, 0u);
    EXPECT_FLOAT_EQ(mesh->sunLightAmbientRatio(), 0.7f);
    entityScene->sun.set(nullptr);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(mesh->lights().empty());
}

// The shipped skin's ground is a material file that ships: the ground of a new project
// shows it without an error.
TEST_F(GroundEntityFrame, TheShippedSkinNamesAGroundMaterialThatShips) {
    const std::string value = skin->groundMaterial.get();
    ASSERT_GT(value.size(), 4u);
    EXPECT_EQ(value.substr(value.size() - 4), ".mat");
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(VELMORA_DATA_DIR) / "Materials" / value))
        << value;
    platform::ScopedLogCapture capture;
    frame(arch::eEditionModePlan);
    EXPECT_TRUE(capture.at(platform::kLogError).empty()) << capture.at(platform::kLogError)[0].text;
    EXPECT_TRUE(contains(texturePath(*ground().mesh()), value.substr(0, value.size() - 4)))
        << texturePath(*ground().mesh());
}

TEST_F(GroundEntityFrame, TakesTheEnvironmentsMaterialElseTheSkinsFileOrTiledPicture) {
    // A picture of 8 × 8 pixels, for a skin that names an image.
    engine3D::testing::Picture picture{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)};
    const std::string picturePath = resources->tempPath() + "/ground_test.png";
    ASSERT_TRUE(picture.save(picturePath));

    struct Case {
        const char* name;
        const char* environment;
        std::string skinValue;
        // What the diffuse texture's path holds, and whether it is the tiled picture.
        std::string texture;
        bool tiledPicture;
    };
    const Case cases[] = {
        {"the environment's material file", "parquet_022", "ground_herbe_2.mat", "parquet_022", false},
        {"the skin's material file", "", "ground_herbe_2.mat", "ground_herbe_2", false},
        {"the skin's picture", "", picturePath, picturePath, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment().setMaterialWithoutCommand(c.environment);
        skin->groundMaterial.set(c.skinValue);
        GroundEntity entity(site.get());
        // Painted over, to see that the first frame sets the material.
        paintFlat(*entity.mesh()->material(), {0.0f, 0.0f, 1.0f, 0.3f});
        platform::ScopedLogCapture capture;
        entity.updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
        EXPECT_TRUE(capture.at(platform::kLogError).empty());
        const engine3D::Material& material = *entity.mesh()->material();
        EXPECT_TRUE(contains(texturePath(*entity.mesh()), c.texture)) << texturePath(*entity.mesh());
        if (!c.tiledPicture) continue;
        EXPECT_EQ(material.getShaderProgramAutoSelectionMask(), 30) << "the automatic program";
        EXPECT_EQ(material.getDiffuseColor(), (math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_FALSE(material.hasOverlayColor());
        const engine3D::Texture& texture = *material.getDiffuseTexture();
        // Repeated (wrap index 1) and trilinear (minification index 5).
        EXPECT_EQ(texture.getWrapS(), 1);
        EXPECT_EQ(texture.getWrapT(), 1);
        EXPECT_EQ(texture.getMinFilter(), 5);
    }
    environment().setMaterialWithoutCommand("");
}

// The name comes from the project file: one that is not a plain file name never reaches
// the file system.
TEST_F(GroundEntityFrame, AMaterialNameLeadingOutOfTheMaterialsIsRefused) {
    environment().setMaterialWithoutCommand("../../Database/materials");
    platform::ScopedLogCapture capture;
    frame(arch::eEditionModePlan);
    ASSERT_EQ(capture.at(platform::kLogError).size(), 1u);
    EXPECT_TRUE(contains(capture.at(platform::kLogError)[0].text, "Can't load material"));
    EXPECT_FALSE(ground().mesh()->material()->hasTexture(0));
}

TEST_F(GroundEntityFrame, ShowsTheGroundInThe3DStatesAndTheFrameOutsideVisitsAndCaptures) {
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        bool visitor;
        core::ECapturingMode capturing;
        std::int32_t cameraState;
        bool ground;
        bool frame;
    };
    const core::ECapturingMode none = core::eCapturingNone;
    const Case cases[] = {
        {"plan", arch::eEditionModePlan, false, none, 1, false, true},
        {"3D", arch::eEditionMode3D, false, none, 1, true, true},
        {"second 3D", arch::eEditionModeSecond3D, false, none, 1, false, false},
        {"to 3D", arch::eEditionModeSwitchingTo3D, false, none, 1, true, true},
        {"to plan", arch::eEditionModeSwitchingToPlan, false, none, 1, true, true},
        {"to second 3D", arch::eEditionModeSwitchingToSecond3D, false, none, 1, false, false},
        {"other", arch::eEditionModeOther, false, none, 1, false, false},
        {"second 3D to plan", arch::eEditionModeSwitchingToPlanFromSecond3D, false, none, 1, true, true},
        {"3D, visit camera", arch::eEditionMode3D, false, none, 2, true, false},
        {"plan, visit camera", arch::eEditionModePlan, false, none, 2, false, true},
        {"3D, visitor", arch::eEditionMode3D, true, none, 1, true, false},
        {"plan, visitor", arch::eEditionModePlan, true, none, 1, false, false},
        {"3D, capturing 3D", arch::eEditionMode3D, false, core::eCapturing3D, 1, true, false},
        {"plan, capturing plan", arch::eEditionModePlan, false, core::eCapturingPlan, 1, false, false},
    };
    frame(arch::eEditionMode3D);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->visitorMode.set(c.visitor);
        host->capturing.set(c.capturing);
        editorCamera->perspectiveCameraState.set(c.cameraState);
        frame(c.mode);
        EXPECT_EQ(ground().mesh()->isVisible(), c.ground);
        EXPECT_EQ(ground().mesh()->renderable(0)->isEnabled(), c.ground);
        EXPECT_EQ(ground().limit()->isVisible(), c.frame);
        EXPECT_EQ(ground().limit()->renderable(0)->isEnabled(), c.frame);
    }
}

// The frame is drawn over the plan's fills in the plan, among the elements elsewhere.
TEST_F(GroundEntityFrame, TheFrameChangesLayerBetweenThePlanAndTheOtherStates) {
    engine3D::Renderable& frameRenderable = *ground().limit()->renderable(0);
    for (const core::EEditionModeState mode : {arch::eEditionModePlan, arch::eEditionMode3D,
                                               arch::eEditionModeSwitchingToPlan, arch::eEditionModePlan}) {
        SCOPED_TRACE(mode);
        frame(mode);
        const bool plan = mode == arch::eEditionModePlan;
        EXPECT_EQ(frameRenderable.getRenderLayers(), plan ? 8u : 32u);
        EXPECT_EQ(frameRenderable.sortOrder, plan ? 3u : 0u);
    }
}

// ---- Dragging a material onto the ground ----

class GroundEntityDrag : public GroundEntityFrame {
protected:
    void SetUp() override {
        GroundEntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        frame(arch::eEditionMode3D);
    }
    bool enter(bool quiet = false) { return ground().dragEntered(ground().mesh(), kPoint, dragged, quiet); }
    void exit(bool quiet = false) { ground().dragExited(ground().mesh(), kPoint, dragged, quiet); }
    void drop(bool quiet = false) { ground().dropped(ground().mesh(), kPoint, dragged, quiet); }
    std::string shownTexture() {
        frame(arch::eEditionMode3D);
        return texturePath(*ground().mesh());
    }

    // A catalogue material, named as the material manager names what it loads.
    static std::shared_ptr<engine3D::Material> catalogueMaterial(const std::string& name) {
        auto material = std::make_shared<engine3D::Material>();
        material->setName(name);
        return material;
    }

    const Vec3 kPoint{3.0f, 4.0f, 0.0f};
    std::shared_ptr<engine3D::Material> dragged = catalogueMaterial("parquet_022");
};

TEST_F(GroundEntityDrag, LeavingTheGroundRestoresItsMaterialAndLeavesNothingToUndo) {
    const std::string before = shownTexture();
    EXPECT_TRUE(enter());
    EXPECT_EQ(host->openGroups().size(), 1u);
    EXPECT_EQ(ground().openCommandGroup(), host->openGroups().front());
    EXPECT_EQ(environment().material(), "parquet_022");
    EXPECT_TRUE(contains(shownTexture(), "parquet_022")) << "the preview";
    exit();
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(ground().openCommandGroup(), nullptr);
    EXPECT_EQ(environment().material(), "");
    EXPECT_EQ(shownTexture(), before);
    EXPECT_FALSE(host->history.canUndo());
    EXPECT_TRUE(entityScene->recentMaterials.empty());
}

TEST_F(GroundEntityDrag, ADropIsOneUndoStepAndTheMaterialIsRecent) {
    enter();
    drop();
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(ground().openCommandGroup(), nullptr);
    EXPECT_EQ(host->history.index(), 0);
    EXPECT_EQ(entityScene->recentMaterials, std::vector<std::string>{"parquet_022"});
    EXPECT_TRUE(contains(shownTexture(), "parquet_022"));
    host->history.undo();
    EXPECT_EQ(environment().material(), "");
    EXPECT_TRUE(contains(shownTexture(), "ground_herbe_2"));
    host->history.redo();
    EXPECT_EQ(environment().material(), "parquet_022");
}

// Dropping the material the ground has already pushes no command: the group still
// closes, as a step that changes nothing.
TEST_F(GroundEntityDrag, DroppingTheCurrentMaterialPushesNoCommand) {
    environment().setMaterialWithoutCommand("parquet_022");
    enter();
    drop();
    ASSERT_EQ(host->history.children().size(), 1u);
    const auto* group = dynamic_cast<const utilities::UndoCommandGroup*>(host->history.children()[0].get());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->children().empty());
}

TEST_F(GroundEntityDrag, AQuietDragDoesNothing) {
    EXPECT_TRUE(enter(true));
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(environment().material(), "");
    drop(true);
    exit(true);
    EXPECT_TRUE(host->history.children().empty());
    EXPECT_TRUE(entityScene->recentMaterials.empty());

    // A quiet exit or drop leaves a real drag's group alone.
    enter();
    exit(true);
    drop(true);
    EXPECT_EQ(host->openGroups().size(), 1u);
    exit();
    EXPECT_TRUE(host->openGroups().empty());
}

// The drag's group is not nested: a group left open is ended first, and stays an undo
// step of its own.
TEST_F(GroundEntityDrag, AGroupLeftOpenIsEndedBeforeTheDragsGroup) {
    host->beginCommandGroup("left open", false);
    platform::ScopedLogCapture capture;
    enter();
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    EXPECT_EQ(host->openGroups().size(), 1u);
    drop();
    EXPECT_EQ(host->history.children().size(), 2u);
    EXPECT_EQ(environment().material(), "parquet_022");
}

} // namespace
