// Catalogue drags into the editor: an object or the copied objects created inside one
// command group and moved by the selection tool, kept as one undo step by a valid drop
// (recent lists, trophies, tutorial results, analytics) and taken back by an invalid drop
// or by leaving the view; materials loaded by their variant's name and dropped on what
// lies under the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/DayTimeHostFakes.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/MaterialTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"

namespace {

using Strings = std::vector<std::string>;

class GUIInteractionComponentDrops : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        catalogue = std::make_unique<core::DatabaseManager>();
        catalogue->init(std::string(VELMORA_DATA_DIR) + "/Database", "en");
        if (platform::Analytics* analytics = resources->facade->getAnalytics())
            analyticsPath = analytics->path();
        std::error_code error;
        const auto size = std::filesystem::file_size(analyticsPath, error);
        analyticsStart = error ? 0 : static_cast<std::streamoff>(size);
        toolManager->requestTool(1);
        frame();
    }
    void TearDown() override {
        catalogue.reset();
        EditingHarness::TearDown();
    }

    core::GUIInteractionComponent& component() { return *guiManager().interactionComponent(); }
    const core::ObjectInformation& record(const std::string& id) {
        const core::ObjectInformation* found = catalogue->getObjectInformation(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    engine3D::GUIDragAndDropEvent event(const std::string& payload, const void* data,
                                        const math::Vector2<float>& at) {
        const math::Vector2<int> pixel = pixelOf(at);
        return engine3D::GUIDragAndDropEvent(engine3D::eEventDragMoved, payload, const_cast<void*>(data),
                                             pixel);
    }
    // An object dragged in at `from`, moved to `to` and dropped there.
    arch::Object* dragAndDrop(const std::string& id, const math::Vector2<float>& from,
                              const math::Vector2<float>& to) {
        const core::ObjectInformation& dragged = record(id);
        engine3D::GUIDragAndDropEvent in = event("Object", &dragged, from);
        component().dragEntered(&in);
        arch::Object* made = draggedObject();
        for (int i = 1; i <= 3; ++i) {
            const float t = static_cast<float>(i) / 3.0f;
            engine3D::GUIDragAndDropEvent moved =
                event("Object", &dragged, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            component().dragMoved(&moved);
            frame();
        }
        engine3D::GUIDragAndDropEvent dropped = event("Object", &dragged, to);
        component().drop(&dropped);
        frame();
        return made;
    }
    arch::Object* draggedObject() {
        core::ObjectEntity* entity = component().draggedObjectEntity;
        return entity != nullptr ? entity->object() : nullptr;
    }
    std::string storeyText() {
        storey().walls();
        proto::arch::Storey message;
        storey().save(&message);
        return message.SerializeAsString();
    }
    // The analytics events sent since the set-up, each as its JSON line.
    Strings events() const {
        Strings lines;
        std::ifstream in(analyticsPath);
        in.seekg(analyticsStart);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    static std::string eventName(const std::string& line) {
        std::smatch match;
        return std::regex_search(line, match, std::regex("\"event\":\"([^\"]*)\"")) ? std::string(match[1])
                                                                                    : "";
    }
    Strings eventNames() const {
        Strings names;
        for (const std::string& line : events()) names.push_back(eventName(line));
        return names;
    }

    std::unique_ptr<core::DatabaseManager> catalogue;
    core::testing::FakeDayTimeHost trophies;
    velmora_test::FakeEditorProjects projects;
    std::string analyticsPath;
    std::streamoff analyticsStart = 0;
};

const Strings kObjectTrophies{
    "amateur_dobjets",   "cest_un_appartement_luxueux", "collectionneur",
    "maitre_decorateur", "premiere_pierre_a_ledifice",  "super_decorateur_dinterieur"};

// ---- Objects ----

TEST_F(GUIInteractionComponentDrops, AnObjectDraggedInAndOutLeavesNothing) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    const std::string before = storeyText();
    const int history = host->history.index();
    const core::ObjectInformation& sofa = record("canape_001");

    engine3D::GUIDragAndDropEvent in = event("Object", &sofa, {2.0f, 1.5f});
    component().dragEntered(&in);
    ASSERT_NE(draggedObject(), nullptr);
    EXPECT_EQ(storey().objects().size(), 1u);
    ASSERT_FALSE(host->openGroups().empty());
    EXPECT_EQ(host->openGroups().front(), component().dragCommandGroup)
        << "the selection tool's drag nests in it";
    EXPECT_EQ(selection->getElementEntitySelections().size(), 1u);
    engine3D::GUIDragAndDropEvent moved = event("Object", &sofa, {2.5f, 1.5f});
    component().dragMoved(&moved);
    frame();
    component().dragExited(&moved);
    frame();

    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(host->history.index(), history);
    EXPECT_EQ(storeyText(), before);
    EXPECT_EQ(component().draggedObjectEntity, nullptr);
    EXPECT_EQ(component().gripSubEntity, nullptr);
}

TEST_F(GUIInteractionComponentDrops, AValidDropIsOneUndoStepWithTrophiesRecentsAndAnEvent) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    const int history = host->history.index();
    arch::Object* sofa = dragAndDrop("canape_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(host->history.index(), history + 1);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_TRUE(selection->getSelections().empty()) << "no multi-selection";
    EXPECT_EQ(scene().getRecentObjects().front(), "canape_001");
    EXPECT_EQ(trophies.trophies, kObjectTrophies);
    const Strings lines = events();
    ASSERT_EQ(eventNames(), Strings{"Object_Drop"});
    EXPECT_NE(lines.front().find("\"id\":\"canape_001\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"categoryId\":\"Salon\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"furnitureId\":\"Canapes\""), std::string::npos) << lines.front();

    host->history.undo();
    EXPECT_TRUE(storey().objects().empty());

    // A joinery goes to the recent joineries and counts no object trophy.
    trophies.trophies.clear();
    dragAndDrop("porte_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    EXPECT_EQ(scene().getRecentJoineries().front(), "porte_001");
    EXPECT_TRUE(trophies.trophies.empty());
}

TEST_F(GUIInteractionComponentDrops, AnObjectTheCatalogueDoesNotKnowSkipsCollectionsTutorialAndEvent) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropDoor;
    core::ObjectInformation unknown;
    unknown.id = "no_such_model";
    unknown.categoryId = "Portes";
    engine3D::GUIDragAndDropEvent in = event("Object", &unknown, {2.0f, 1.5f});
    component().dragEntered(&in);
    ASSERT_NE(draggedObject(), nullptr);
    component().drop(&in);
    EXPECT_EQ(storey().objects().size(), 1u) << "kept";
    EXPECT_EQ(trophies.trophies, kObjectTrophies);
    EXPECT_TRUE(trophies.increments.empty()) << "no collection";
    EXPECT_TRUE(host->finishedSteps.empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(GUIInteractionComponentDrops, WithMultiSelectionTheDroppedObjectStaysSelected) {
    toolManager->selectionTool()->multiSelection = true;
    arch::Object* sofa = dragAndDrop("canape_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    ASSERT_NE(sofa, nullptr);
    ASSERT_EQ(selection->getElementEntitySelections().size(), 1u);
    EXPECT_EQ(selection->getElementEntitySelections().front(), site().elementEntityOf(sofa));
}

TEST_F(GUIInteractionComponentDrops, AnInvalidDropRemovesTheObjectAndCountsNothing) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropCouch;
    const int history = host->history.index();
    const core::ObjectInformation& sofa = record("canape_001");
    engine3D::GUIDragAndDropEvent in = event("Object", &sofa, {2.0f, 1.5f});
    component().dragEntered(&in);
    arch::Object* made = draggedObject();
    ASSERT_NE(made, nullptr);
    made->setValidity(arch::eInvalidUnknown);
    component().drop(&in);
    frame();
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_EQ(host->history.index(), history);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{core::eInvalidUnknown}));
    EXPECT_TRUE(trophies.trophies.empty());
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(scene().getRecentObjects().empty());
}

TEST_F(GUIInteractionComponentDrops, WithoutAMoveGripNothingIsCreated) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropDoor;
    core::TranslateGrip* grip = scene().objectGrips()->moveGrip();
    ASSERT_NE(grip, nullptr);
    std::vector<core::SubEntity*> parts;
    for (const auto& entry : grip->subEntities()) parts.push_back(entry.second);
    for (core::SubEntity* part : parts) grip->destroySubEntity(part);
    const int history = host->history.index();

    const core::ObjectInformation& door = record("porte_001");
    engine3D::GUIDragAndDropEvent in = event("Object", &door, {2.0f, 1.5f});
    component().dragEntered(&in);
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(component().dragCommandGroup, nullptr);
    EXPECT_EQ(component().draggedObjectEntity, nullptr);
    component().drop(&in);
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_EQ(host->history.index(), history);
    EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{core::eAborted}));
    EXPECT_TRUE(events().empty());
}

TEST_F(GUIInteractionComponentDrops, ACollectionTrophyFollowsTheCountOnTheStoreyOneStepPerDrop) {
    for (float x : {-6.0f, -5.0f, -4.0f}) {
        arch::ObjectSnapshot chair;
        chair.typeName = "chaise_001";
        chair.transform.position = {x, -6.0f, 0.0f};
        site().currentStoreyNode()->createObject(chair, false);
    }
    trophies.trophyValues["famille_nombreuse"] = 2;
    dragAndDrop("chaise_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    EXPECT_EQ(trophies.trophyValues["famille_nombreuse"], 3) << "four chairs now, one step per drop";
    dragAndDrop("chaise_001", {1.0f, 3.0f}, {2.0f, 3.5f});
    EXPECT_EQ(trophies.trophyValues["famille_nombreuse"], 4);
    trophies.trophyValues["famille_nombreuse"] = 9;
    dragAndDrop("chaise_001", {3.0f, 3.0f}, {3.0f, 4.0f});
    EXPECT_EQ(trophies.trophyValues["famille_nombreuse"], 9) << "never above the count";
}

TEST_F(GUIInteractionComponentDrops, TheTutorialHearsWhatEachDropStepWaitsFor) {
    projects.tutorial = true;
    struct Case {
        core::ETutorialStep step;
        const char* id;
        core::ETutorialStepResult result;
    };
    const Case cases[] = {
        {core::eDropDoor, "porte_001", core::eSuccess},
        {core::eDropDoor, "canape_001", core::eOtherAction},
        {core::eDropCouch, "canape_001", core::eSuccess},
        {core::eDropCouch, "chaise_001", core::eOtherAction},
        {core::eDropRoof, "toit_deux_pans_001", core::eRoofNotOnSlab},
        {core::eDropRoof, "Velux_002", core::eOtherAction},
        {core::eDropVelux, "Velux_002", core::eSuccess},
        {core::eDropVelux, "toit_deux_pans_001", core::eOtherAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host->tutorialStep = c.step;
        host->finishedSteps.clear();
        dragAndDrop(c.id, {1.0f, 1.0f}, {2.0f, 1.5f});
        EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{c.result}));
        for (arch::Object* object : std::vector<arch::Object*>(storey().objects())) {
            host->beginCommandGroup("clear", false);
            storey().destroyObject(object);
            host->endCommandGroup();
        }
        frame();
    }
    // Outside a drop step nothing is told.
    host->tutorialStep = core::eTraceRoom;
    host->finishedSteps.clear();
    dragAndDrop("porte_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    EXPECT_TRUE(host->finishedSteps.empty());
}

TEST_F(GUIInteractionComponentDrops, InTheThreeDViewTheObjectEntersTurnedByQuarterTurns) {
    setMode(arch::eEditionMode3D);
    lookAt({2.0f, -8.0f, 8.0f}, {2.0f, 1.5f, 0.0f});
    frame();
    cameraManager->yaw = static_cast<float>(100.0 * M_PI / 180.0);
    const core::ObjectInformation& sofa = record("canape_001");
    engine3D::GUIDragAndDropEvent in = event("Object", &sofa, {2.0f, 1.5f});
    component().dragEntered(&in);
    arch::Object* made = draggedObject();
    ASSERT_NE(made, nullptr);
    const math::Quaternion<float> turned = made->transform().orientation;
    EXPECT_NEAR(turned.w, std::cos(M_PI / 4.0), 1e-5);
    EXPECT_NEAR(turned.z, std::sin(M_PI / 4.0), 1e-5);
    EXPECT_NEAR(turned.x, 0.0, 1e-6);
    EXPECT_NEAR(turned.y, 0.0, 1e-6);

    // The camera moving by itself takes the object along, under the finger.
    const math::Vector3<float> offset =
        cameraManager->getCameraTransform().position - made->transform().position;
    component().cameraOffset = offset;
    math::Transform3<float> placement = cameraNode->transform.get();
    placement.position = placement.position + math::Vector3<float>{1.5f, 0.5f, 0.0f};
    cameraNode->transform.set(placement);
    component().cameraTransformChanged();
    const math::Vector3<float> expected = cameraManager->getCameraTransform().position - offset;
    EXPECT_NEAR(made->transform().position.x, expected.x, 1e-4f);
    EXPECT_NEAR(made->transform().position.y, expected.y, 1e-4f);
    component().dragExited(&in);
}

TEST_F(GUIInteractionComponentDrops, CopiesComeWithTheirMaterialsAndMoveWithTheSelectionTool) {
    core::ContextualMenuInterface menu;
    arch::ObjectSnapshot values;
    values.typeName = "canape_001";
    values.transform.position = {-6.0f, -6.0f, 0.0f};
    arch::Object* first = site().currentStoreyNode()->createObject(values, false);
    values.transform.position = {-4.0f, -6.0f, 0.0f};
    arch::Object* second = site().currentStoreyNode()->createObject(values, false);
    std::map<std::string, std::string> painted = first->materials();
    painted["fabric"] = "tissu_rouge";
    first->setMaterialsWithoutCommand(painted);
    frame();
    selection->select(site().elementEntityOf(first), true);
    selection->select(site().elementEntityOf(second), false);
    menu.copyObject();
    ASSERT_EQ(menu.copiedObjects().size(), 2u);
    selection->clearSelection();
    // A tracer current: the selection tool moves the copies all the same.
    toolManager->requestTool(4);
    frame();

    engine3D::GUIDragAndDropEvent in = event("ObjectCopy", nullptr, {-5.0f, -6.0f});
    component().dragEntered(&in);
    ASSERT_EQ(storey().objects().size(), 4u);
    ASSERT_EQ(selection->getElementEntitySelections().size(), 2u);
    arch::Object* copyOfFirst = storey().objects()[2];
    EXPECT_EQ(copyOfFirst->materials().at("fabric"), "tissu_rouge");
    const math::Vector3<float> start = copyOfFirst->transform().position;
    for (float x : {-4.0f, -3.0f, -2.0f}) {
        engine3D::GUIDragAndDropEvent moved = event("ObjectCopy", nullptr, {x, -6.0f});
        component().dragMoved(&moved);
        frame();
    }
    engine3D::GUIDragAndDropEvent dropped = event("ObjectCopy", nullptr, {-2.0f, -6.0f});
    component().drop(&dropped);
    frame();
    EXPECT_GT(copyOfFirst->transform().position.x, start.x + 1.0f) << "moved with the finger";
    EXPECT_EQ(toolManager->selectionTool()->pressedSubEntity.get(), nullptr)
        << "the selection tool was released";
    EXPECT_EQ(storey().objects().size(), 4u);
    EXPECT_EQ(menu.copiedObjects().size(), 2u) << "the buffer stays for the next paste";
    EXPECT_TRUE(host->openGroups().empty());
}

// ---- Materials ----

TEST_F(GUIInteractionComponentDrops, EachMaterialVariantLoadsTheNameOfItsColour) {
    host->overlay = {10.0f, 20.0f, 30.0f};
    struct Case {
        const char* name;
        const char* payload;
        bool coloured;
        bool imported;
        const char* loaded;
    };
    const Case cases[] = {
        {"plain", "Material", false, false, "blanc_001"},
        {"coloured", "Material", true, false, "blanc_001_ovcol804020colpic03contpic12"},
        {"application overlay", "MaterialOverlay", true, false, "blanc_001_ovcol804020colpic00contpic00"},
        {"other, coloured", "MaterialOther", true, true, "blanc_001_ovcol804020colpic03contpic12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::MaterialInformation material;
        material.id = "blanc_001";
        material.categoryId = "Peintures";
        material.imported = c.imported;
        if (c.coloured) {
            material.overlayColor = {128.0f, 64.9f, 32.0f};
            material.overlayColorIndexes = {3.0f, 12.0f};
        }
        engine3D::GUIDragAndDropEvent in = event(c.payload, &material, {2.0f, 1.5f});
        component().dragEntered(&in);
        const std::string& loaded = component().dragMaterial->getName();
        EXPECT_EQ(loaded.substr(0, loaded.rfind(".mat")), c.loaded);
        component().dragExited(&in);
        EXPECT_TRUE(component().dragMaterial->getName().empty());
    }
}

TEST_F(GUIInteractionComponentDrops, AMaterialDroppedOnARoomCountsAndOutsideNothing) {
    arch::Room* kitchen = buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    core::MaterialInformation white;
    white.id = "blanc_001";
    white.categoryId = "Peintures";
    // Outside anything: no target, nothing counted.
    engine3D::GUIDragAndDropEvent outside = event("Material", &white, {-8.0f, -8.0f});
    component().dragEntered(&outside);
    component().dragMoved(&outside);
    EXPECT_EQ(component().materialTarget, nullptr);
    component().drop(&outside);
    EXPECT_TRUE(trophies.trophies.empty());
    EXPECT_TRUE(events().empty());

    // In the 3D view, where a room's faces take materials.
    setMode(arch::eEditionMode3D);
    lookAt({2.0f, -2.0f, 6.0f}, {2.0f, 1.5f, 0.0f});
    frame();
    engine3D::GUIDragAndDropEvent on = event("Material", &white, {2.0f, 1.5f});
    component().dragEntered(&on);
    component().dragMoved(&on);
    ASSERT_NE(component().materialTarget, nullptr);
    component().drop(&on);
    EXPECT_EQ(component().materialTarget, nullptr);
    const std::string applied = kitchen->floorMaterial() + kitchen->ceilingMaterial() +
                                kitchen->sideMaterial() + kitchen->topSlabTopMaterial() +
                                kitchen->bottomSlabBottomMaterial();
    EXPECT_NE(applied.find("blanc_001"), std::string::npos) << "applied to the room";
    EXPECT_EQ(trophies.trophies, (Strings{"artiste_experimente", "artiste_operationnelle", "decorateur_doue",
                                          "designer_debutant", "designer_implique", "doigt_en_or"}));
    EXPECT_EQ(eventNames(), Strings{"Material_Drop"});
    EXPECT_TRUE(component().dragMaterial->getName().empty());
}

// A boolean cut volume's piece: a pickable quad over (1, 1)-(3, 2) at 0.5 m in the plan
// layer, named as a cut volume's mesh is.
class CutVolume : public core::Entity {
public:
    explicit CutVolume(engine3D::ArchitectureScene* scene) : core::Entity(core::Entity::eTypeCotation) {
        node = new engine3D::SceneNode("cut");
        node->setParent(scene->getRootNode());
        node->attachMovableObject(this);
        part = createSubEntity("b_cut");
        engine3D::Renderable* quad = velmora_test::newQuadRenderable({1.0f, 1.0f, 3.0f, 2.0f, 0.5f});
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(quad);
        part->setPickable(true);
    }
    // It would take any material: only the pick keeps it from being the target.
    bool acceptsDrop(core::SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {
        return true;
    }
    engine3D::SceneNode* node = nullptr;
    core::SubEntity* part = nullptr;
};

TEST_F(GUIInteractionComponentDrops, ABooleanCutVolumeNeverTakesAMaterial) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    CutVolume cut(host->scene);
    frame();
    ASSERT_EQ(scene().pickSubEntity(pixelOf({2.0f, 1.5f}).x, pixelOf({2.0f, 1.5f}).y, nullptr), cut.part)
        << "the cut lies in front";
    core::MaterialInformation white;
    white.id = "blanc_001";
    engine3D::GUIDragAndDropEvent over = event("Material", &white, {2.0f, 1.5f});
    component().dragEntered(&over);
    component().dragMoved(&over);
    EXPECT_NE(component().materialTarget, cut.part);
    component().drop(&over);
    EXPECT_TRUE(trophies.trophies.empty());
}

// The imported folders and an open project's package in a folder of the test's own; the
// material manager finds imported materials there too.
class GUIInteractionComponentPackageDrops : public GUIInteractionComponentDrops {
protected:
    void SetUp() override {
        GUIInteractionComponentDrops::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        root = std::filesystem::path(resources->tempPath()) / "drops";
        std::filesystem::create_directories(root / "ImportedTextures");
        std::filesystem::create_directories(root / "ImportedMaterials");
        std::filesystem::create_directories(root / "Elsewhere");
        folders.importedTextures = projects.importedTextures = (root / "ImportedTextures").string();
        folders.importedMaterials = projects.importedMaterials = (root / "ImportedMaterials").string();
        package = (root / "project.vmra").string();
        projects.project = &project;
        projects.projectPath = package;
        folders.package = package;
    }
    // A material file `id`.mat in the imported materials made from a picture at `picture`.
    void importedMaterial(const std::string& id, const std::filesystem::path& picture) {
        std::ofstream(picture, std::ios::binary)
            << engine3D::testing::webpFile(4, 4, 200, 100, 50, std::nullopt);
        std::shared_ptr<engine3D::Material> made =
            engine3D::MaterialManager::instance().createMaterialFromTexture(picture.string(), id);
        made->save((root / "ImportedMaterials" / (id + ".mat")).string());
    }
    Strings entries() const {
        Strings names;
        platform::FileHelper::listFilesInArchive(package, names);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string entry(const std::string& name) const {
        std::string bytes;
        platform::FileHelper::readFileFromArchive(package, name, bytes, false);
        return bytes;
    }
    void dragIn(const core::MaterialInformation& material, const std::string& payload) {
        engine3D::GUIDragAndDropEvent in = event(payload, &material, {2.0f, 1.5f});
        component().dragEntered(&in);
        component().dragExited(&in);
    }

    engine3D::testing::FakeProjectFolders folders;
    core::Project project;
    std::filesystem::path root;
    std::string package;
};

TEST_F(GUIInteractionComponentPackageDrops, AnImportedMaterialTakesItsTextureAndMessageIntoThePackage) {
    importedMaterial("mine_001", root / "ImportedTextures" / "mine_001.webp");
    core::MaterialInformation mine;
    mine.id = "mine_001";
    mine.categoryId = "ImportedMaterials";
    mine.imported = true;
    dragIn(mine, "Material");
    EXPECT_EQ(entries(), (Strings{"Materials/mine_001.mat", "Textures/mine_001.webp"}));
    std::string picture;
    platform::FileHelper::loadFile((root / "ImportedTextures" / "mine_001.webp").string(), picture);
    EXPECT_EQ(entry("Textures/mine_001.webp"), picture);
    proto::engine3D::Material message;
    EXPECT_TRUE(message.ParseFromString(entry("Materials/mine_001.mat")));
}

TEST_F(GUIInteractionComponentPackageDrops, ATextureOutsideTheImportedFolderStaysOut) {
    // A picture found outside the imported folder (here in the package itself, as a
    // material picked in a downloaded project finds it) is not copied.
    importedMaterial("evil_001", root / "Elsewhere" / "secret.webp");
    const std::string picture = engine3D::testing::webpFile(2, 2, 1, 2, 3, std::nullopt);
    platform::FileHelper::writeFileInArchive(package, "Textures/secret.webp", picture, true, false);
    core::MaterialInformation evil;
    evil.id = "evil_001";
    evil.imported = true;
    platform::ScopedLogCapture capture;
    dragIn(evil, "Material");
    EXPECT_EQ(entries(), (Strings{"Materials/evil_001.mat", "Textures/secret.webp"}));
    EXPECT_EQ(entry("Textures/secret.webp"), picture);
    ASSERT_FALSE(capture.at(platform::kLogWarning).empty());
    EXPECT_NE(capture.at(platform::kLogWarning).front().text.find("outside the imported textures"),
              std::string::npos);

    // Ids that are no plain file name copy nothing.
    for (const char* id : {"../x", "a/b"}) {
        SCOPED_TRACE(id);
        core::MaterialInformation named;
        named.id = id;
        named.imported = true;
        platform::ScopedLogCapture refused;
        dragIn(named, "Material");
        EXPECT_EQ(entries(), (Strings{"Materials/evil_001.mat", "Textures/secret.webp"}));
        EXPECT_FALSE(refused.at(platform::kLogWarning).empty());
    }
}

TEST_F(GUIInteractionComponentPackageDrops, ColouredMaterialsKeepTheUsersFileOrTheirOverlayName) {
    host->overlay = {128.0f, 64.0f, 32.0f};
    core::MaterialInformation white;
    white.id = "blanc_001";
    white.categoryId = "Peintures";
    white.overlayColor = {128.0f, 64.0f, 32.0f};
    white.overlayColorIndexes = {3.0f, 12.0f};

    // The application's overlay: the message under the suffixed name.
    dragIn(white, "MaterialOverlay");
    EXPECT_EQ(entries(), Strings{"Materials/blanc_001_ovcol804020colpic00contpic00.mat"});

    // Coloured from the catalogue, with the user's own file of that id: that file is kept.
    const std::string own = "the user's own material file";
    std::ofstream(root / "ImportedMaterials" / "blanc_001.mat", std::ios::binary) << own;
    dragIn(white, "Material");
    EXPECT_EQ(entries(),
              (Strings{"Materials/blanc_001.mat", "Materials/blanc_001_ovcol804020colpic00contpic00.mat"}));
    EXPECT_EQ(entry("Materials/blanc_001.mat"), own);
}

TEST_F(GUIInteractionComponentDrops, AMaterialThatDoesNotLoadCountsNothing) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    core::MaterialInformation missing;
    missing.id = "no_such_material";
    missing.categoryId = "Peintures";
    engine3D::GUIDragAndDropEvent in = event("Material", &missing, {2.0f, 1.5f});
    component().dragEntered(&in);
    EXPECT_TRUE(component().dragMaterial->getName().empty());
    component().dragMoved(&in);
    component().drop(&in);
    EXPECT_TRUE(trophies.trophies.empty());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(component().materialTarget, nullptr);
}

TEST_F(GUIInteractionComponentDrops, ARoofDroppedOntoARoomsTopSlabIsATutorialSuccess) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropRoof;
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    arch::Object* roof = dragAndDrop("toit_deux_pans_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    ASSERT_NE(roof, nullptr);
    const arch::ObjectConstraint2* primary = roof->primaryConstraint2();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->surfaceId, arch::ConstraintSurface::kTopSlabTop);
    EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{core::eSuccess}));
}

} // namespace
