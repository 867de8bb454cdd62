// The storey node making objects and plan images: an object's box is the union of its
// model's solid meshes (roof booleans and plan symbols left out), a model without meshes
// gives the 0.2 m box and an ERROR line, a stored type name that is not a plain file name
// never reaches a file; a plan image spans its pixels, half of them on a dense screen.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/SkinManager.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLoader.h"

namespace {

using Box = math::AABB3<float>;

// The engine's model loading as the tests give it: the meshes of each model path, and
// every path asked for.
class FakeModelLoader : public platform::ResourceLoader {
public:
    bool loadModel(const std::string& /*group*/, const std::string& modelPath,
                   std::vector<engine3D::Mesh*>& meshes) override {
        asked.push_back(modelPath);
        const auto found = models.find(modelPath);
        if (found == models.end()) return false;
        for (const std::unique_ptr<engine3D::Mesh>& mesh : found->second) meshes.push_back(mesh.get());
        return true;
    }
    bool getMaterial(const std::string&, const std::shared_ptr<engine3D::Material>&) override {
        return false;
    }

    std::map<std::string, std::vector<std::unique_ptr<engine3D::Mesh>>> models;
    std::vector<std::string> asked;
};

// A mesh of one triangle spanning `box` (its first corner, its last, and one between).
std::unique_ptr<engine3D::Mesh> meshSpanning(const std::string& name, const Box& box) {
    auto mesh = std::make_unique<engine3D::Mesh>(name);
    const float vertices[] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y,
                              box.max.z, box.min.x, box.max.y, box.min.z};
    const uint16_t indices[] = {0, 1, 2};
    mesh->addSubMesh(std::make_unique<engine3D::SubMesh>(
        mesh.get(), "part", engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D), GL_TRIANGLES,
        3, vertices, 3, indices, nullptr));
    return mesh;
}

arch::ObjectSnapshot snapshotOf(const std::string& typeName) {
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = typeName;
    return snapshot;
}

const Box kTenthBox({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f});

// A storey node on a building's storey, the resource locator over an isolated data folder
// with the fake loader, and the GL context the meshes need.
class StoreyNodeCreationTest : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources.locator->setResourceLoader(&loader);
    }

    // The model file path of a type name in the isolated data folder.
    std::string pathOf(const std::string& typeName) const {
        return resources.data + "/Database/Models/" + typeName + ".mod";
    }
    void addModel(const std::string& typeName, const std::vector<std::pair<std::string, Box>>& meshes) {
        for (const auto& mesh : meshes)
            loader.models[pathOf(typeName)].push_back(meshSpanning(mesh.first, mesh.second));
    }

    engine3D::testing::ResourceEnvironment resources;
    FakeModelLoader loader;
    model_test::Building building;
    core::StoreyNode node{&building.storey(), nullptr};
};

using StoreyNodeCreateObject = StoreyNodeCreationTest;

TEST_F(StoreyNodeCreateObject, BoxesTheObjectByItsSolidMeshesAndMakesItsEntityAtOnce) {
    const Box chair({-0.4f, -0.3f, 0.0f}, {0.4f, 0.3f, 0.9f});
    const Box cushion({-0.5f, -0.2f, 0.5f}, {0.5f, 0.2f, 1.1f});
    addModel("chair", {{"chair", chair},
                       {"topview_chair", Box({-2, -2, 0}, {2, 2, 0})},
                       {"b_roof", Box({-5, -5, -5}, {5, 5, 5})},
                       {"baytopview", Box({-3, -3, 0}, {3, 3, 0})},
                       {"cushion", cushion}});
    for (const bool undoable : {false, true}) {
        SCOPED_TRACE(undoable);
        const std::size_t commands = building.architecture.commandGroup()->children().size();
        arch::Object* object = node.createObject(snapshotOf("chair"), undoable);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->modelBox(), Box({-0.5f, -0.3f, 0.0f}, {0.5f, 0.3f, 1.1f}));
        EXPECT_NE(core::ElementEntity::of(object), nullptr) << "made before createObject returned";
        EXPECT_EQ(building.architecture.commandGroup()->children().size(), commands + (undoable ? 1u : 0u));
    }
    EXPECT_EQ(loader.asked, (std::vector<std::string>{pathOf("chair"), pathOf("chair")}));
}

TEST_F(StoreyNodeCreateObject, AModelOfOnlyPlanSymbolsAndRoofBooleansKeepsTheEmptyBox) {
    addModel("roofing",
             {{"topview_roofing", Box({-2, -2, 0}, {2, 2, 0})}, {"b_roof_1", Box({-5, -5, 0}, {5, 5, 3})}});
    platform::ScopedLogCapture capture;
    arch::Object* object = node.createObject(snapshotOf("roofing"), false);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->modelBox().isEmpty());
    EXPECT_EQ(object->modelBox(), Box());
    EXPECT_TRUE(capture.at(platform::kLogError).empty());
}

TEST_F(StoreyNodeCreateObject, AModelWithoutMeshesGetsTheTenthOfAMetreBoxAndAnErrorLine) {
    platform::ScopedLogCapture capture;
    arch::Object* object = node.createObject(snapshotOf("nowhere"), false);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->modelBox(), kTenthBox);
    EXPECT_TRUE(capture.contains(platform::kLogError, "Object \"nowhere\" has 0 meshes"));
    EXPECT_NE(core::ElementEntity::of(object), nullptr);
}

TEST_F(StoreyNodeCreateObject, AStoredNameThatIsNoPlainFileNameReadsNothing) {
    // A model that lies where the name would lead, were it joined as it is.
    addModel("../../etc/passwd", {{"solid", Box({-1, -1, -1}, {1, 1, 1})}});
    platform::ScopedLogCapture capture;
    arch::Object* object = node.createObject(snapshotOf("../../etc/passwd"), false);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(loader.asked.empty()) << loader.asked[0];
    EXPECT_EQ(object->modelBox(), kTenthBox);
    ASSERT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    EXPECT_NE(capture.at(platform::kLogWarning)[0].text.find("\"../../etc/passwd\""), std::string::npos);
    EXPECT_TRUE(capture.contains(platform::kLogError, "Object \"../../etc/passwd\" has 0 meshes"));
}

// ---- The model path of a stored name (no GL) ----

TEST(ObjectEntityModelPath, OnlyAPlainNameBecomesAPathInTheModelsFolder) {
    engine3D::testing::ResourceEnvironment resources;
    const std::string models = resources.data + "/Database/Models";
    std::filesystem::create_directories(models);
    // A link already in the folder that leads out of it.
    std::filesystem::create_symlink("/etc/hostname", models + "/escape.mod");

    EXPECT_EQ(core::ObjectEntity::modelPath("porte_001"), models + "/porte_001.mod");
    const std::vector<std::string> refused = {
        "", "../../etc/passwd", "..", "a/b", "/etc/passwd", "a\\b", "a..b", std::string("a\0b", 3), "escape",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        platform::ScopedLogCapture capture;
        EXPECT_EQ(core::ObjectEntity::modelPath(name), "");
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    }
}

TEST(ObjectEntityModelPath, ALinkMadeAfterOtherNamesWereFoundIsStillLookedThrough) {
    engine3D::testing::ResourceEnvironment resources;
    const std::string models = resources.data + "/Database/Models";
    std::filesystem::create_directories(models);
    resources.writeData("Database/Models/porte_001.mod", "");
    // Plain names found first, the folder's own among them: later answers must not lean
    // on them for a file that has become a link since.
    EXPECT_EQ(core::ObjectEntity::modelPath("porte_001"), models + "/porte_001.mod");
    EXPECT_EQ(core::ObjectEntity::modelPath("late"), models + "/late.mod");
    std::filesystem::create_symlink("/etc/hostname", models + "/late.mod");
    std::filesystem::create_symlink(models + "/porte_001.mod", models + "/alias.mod");
    std::filesystem::create_directories(resources.data + "/Elsewhere");
    std::filesystem::create_directory_symlink(resources.data + "/Elsewhere", models + "/folder.mod");

    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"late", false},     // leads out of the data folder
        {"folder", false},   // a folder beside the models one
        {"alias", true},     // a link that stays in the folder
        {"porte_001", true}, // no link
        {"missing", true},   // nothing there yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture capture;
        EXPECT_EQ(core::ObjectEntity::modelPath(c.name),
                  c.inside ? models + "/" + c.name + ".mod" : std::string());
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), c.inside ? 0u : 1u);
    }
}

TEST(ObjectEntityModelPath, IsTheRelativePathWithoutAResourceLocator) {
    ASSERT_EQ(platform::ResourceLocator::getInstance(), nullptr);
    EXPECT_EQ(core::ObjectEntity::modelPath("canape_001"), "Database/Models/canape_001.mod");
    platform::ScopedLogCapture capture;
    EXPECT_EQ(core::ObjectEntity::modelPath("../canape_001"), "");
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
}

// ---- Plans ----

TEST(StoreyNodeCreatePlan, SpansTheImagesPixelsOrHalfOfThemOnADenseScreen) {
    engine3D::testing::ResourceEnvironment resources(VELMORA_DATA_DIR);
    model_test::Building building;
    core::StoreyNode node{&building.storey(), nullptr};
    arch::PlanSnapshot snapshot;
    snapshot.echelle = {1024.0f, 512.0f};

    // Without a skin manager the images are standard ones.
    arch::Plan* plain = node.createPlan(snapshot, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->localAABB(), Box({-512, -256, 0}, {512, 256, 0}));
    EXPECT_NE(core::ElementEntity::of(plain), nullptr);

    const core::SkinManager skin;
    struct Case {
        double screenScale;
        bool dense;
        Box box;
    };
    for (const Case& c : {Case{1000.0, true, Box({-256, -128, 0}, {256, 128, 0})},
                          Case{0.0001, false, Box({-512, -256, 0}, {512, 256, 0})}}) {
        SCOPED_TRACE(c.screenScale);
        resources.facade->setScreen(1920, 1080, c.screenScale);
        ASSERT_EQ(skin.useRetinaImages(), c.dense);
        for (const bool undoable : {false, true}) {
            arch::Plan* made = node.createPlan(snapshot, undoable);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->localAABB(), c.box);
            EXPECT_EQ(building.storey().plan(), made) << "the earlier plan went";
        }
    }
}

} // namespace
