// Catalogue materials dragged into the editor: each loaded by its variant's name and
// dropped on what lies under the finger, imported ones taking their files into the open
// project's package, and nothing counted for a material that does not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Architecture/Rooms/Room.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/Tests/GUIInteractionDropsTestSupport.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/MaterialTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"

namespace drops_test {
namespace {

// ---- Materials ----

TEST_F(GUIInteractionComponentDrops, EachMaterialVariantLoadsTheNameOfItsColour) {
    // Deliberately different from the material's own colour, so a name built from the host's
    // overlay would not match any expected one.
    host->overlay = {10.0f, 20.0f, 30.0f};
    struct Case {
        const char* name;
        const char* payload;
        bool coloured;
        bool imported;
        const char* loaded;
    };
    // The colour goes into the name as hexadecimal and the two indexes as two digits each. The
    // application overlay keeps the colour but has both indexes at zero. The last row expects the
    // same name as the second, so neither its payload kind nor the imported flag changes it.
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
            // Fractions are cut off, not rounded: 128, 64.9 and 32 become 80, 40 and 20 in
            // hexadecimal, while rounding 64.9 to 65 would give 41. The indexes 3 and 12 become 03
            // and 12.
            material.overlayColor = {128.0f, 64.9f, 32.0f};
            material.overlayColorIndexes = {3.0f, 12.0f};
        }
        engine3D::GUIDragAndDropEvent in = event(c.payload, &material, {2.0f, 1.5f});
        component().dragEntered(&in);
        const std::string& loaded = component().dragMaterial->getName();
        // What follows the last ".mat" is cut off before comparing; a name without it is compared
        // whole.
        EXPECT_EQ(loaded.substr(0, loaded.rfind(".mat")), c.loaded);
        component().dragExited(&in);
        // Leaving the view empties the drag material but keeps the object itself, so it can still
        // be asked for its name.
        EXPECT_TRUE(component().dragMaterial->getName().empty());
    }
}

// The same material is dropped twice, first beside the room and then on it, so the target alone
// makes the difference to trophies and events.
TEST_F(GUIInteractionComponentDrops, AMaterialDroppedOnARoomCountsAndOutsideNothing) {
    arch::Room* kitchen = buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    core::MaterialInformation white;
    white.id = "blanc_001";
    white.categoryId = "Peintures";
    // Outside anything: no target, nothing counted.
    engine3D::GUIDragAndDropEvent outside = event("Material", &white, {-8.0f, -8.0f});
    // The point (-8, -8) is far outside the 4 by 3 m room, so the move finds nothing to take the
    // material.
    component().dragEntered(&outside);
    component().dragMoved(&outside);
    EXPECT_EQ(component().materialTarget, nullptr);
    component().drop(&outside);
    EXPECT_TRUE(trophies.trophies.empty());
    EXPECT_TRUE(events().empty());

    // In the 3D view, where a room's faces take materials.
    setMode(arch::eEditionMode3D);
    // The camera stands 6 m up and looks down at the middle of the room, the same point the event
    // below is aimed at.
    lookAt({2.0f, -2.0f, 6.0f}, {2.0f, 1.5f, 0.0f});
    frame();
    engine3D::GUIDragAndDropEvent on = event("Material", &white, {2.0f, 1.5f});
    component().dragEntered(&on);
    component().dragMoved(&on);
    // Checked before the drop, because the drop clears the target again.
    ASSERT_NE(component().materialTarget, nullptr);
    component().drop(&on);
    EXPECT_EQ(component().materialTarget, nullptr);
    // Which face lies under the finger depends on the view, so the materials of all these faces
    // are joined and the name may turn up in any of them.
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
        // The node hangs under the scene's root and carries this entity, so the quad takes part in
        // picking like the scene's other content.
        node->attachMovableObject(this);
        part = createSubEntity("b_cut");
        auto quad = velmora_test::newQuadRenderable({1.0f, 1.0f, 3.0f, 2.0f, 0.5f});
        // Render layers are a bit mask, so the layer's number is turned into a single set bit.
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(std::move(quad));
        part->setPickable(true);
    }
    // It would take any material: only the pick keeps it from being the target.
    bool acceptsDrop(core::SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {
        return true;
    }
    engine3D::SceneNode* node = nullptr;
    core::SubEntity* part = nullptr;
};

// The refusal has to come from the pick, since the entity itself accepts whatever is dropped. A
// boolean cut must not be painted even when it lies in front of the room.
TEST_F(GUIInteractionComponentDrops, ABooleanCutVolumeNeverTakesAMaterial) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    CutVolume cut(host->scene);
    frame();
    // A precondition: if something else were picked here, the checks below would pass without
    // testing the cut at all.
    ASSERT_EQ(scene().pickSubEntity(pixelOf({2.0f, 1.5f}).x, pixelOf({2.0f, 1.5f}).y, nullptr), cut.part)
        << "the cut lies in front";
    core::MaterialInformation white;
    white.id = "blanc_001";
    engine3D::GUIDragAndDropEvent over = event("Material", &white, {2.0f, 1.5f});
    component().dragEntered(&over);
    component().dragMoved(&over);
    // Not compared with null, because the move may go on to something else under the finger; the
    // one thing ruled out is the cut's own part.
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
        // The folders are given to both fakes, the one for the material manager and the one for
        // the projects, and must agree, or a material would be looked up in one place and copied
        // from another.
        folders.importedTextures = projects.importedTextures = (root / "ImportedTextures").string();
        folders.importedMaterials = projects.importedMaterials = (root / "ImportedMaterials").string();
        package = (root / "project.vmra").string();
        // From here on a project is open, with its path naming the package file that the tests
        // read back.
        projects.project = &project;
        projects.projectPath = package;
        folders.package = package;
    }
    // A material file `id`.mat in the imported materials made from a picture at `picture`.
    void importedMaterial(const std::string& id, const std::filesystem::path& picture) {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete when the material is made from it below.
        std::ofstream(picture, std::ios::binary)
            << engine3D::testing::webpFile(4, 4, 200, 100, 50, std::nullopt);
        std::shared_ptr<engine3D::Material> made =
            engine3D::MaterialManager::instance().createMaterialFromTexture(picture.string(), id);
        made->save((root / "ImportedMaterials" / (id + ".mat")).string());
    }
    Strings entries() const {
        Strings names;
        platform::FileHelper::listFilesInArchive(package, names);
        // Sorted, so that the comparisons don't depend on the order of entries in the archive.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string entry(const std::string& name) const {
        std::string bytes;
        platform::FileHelper::readFileFromArchive(package, name, bytes, false);
        return bytes;
    }
    // Enters and leaves without a drop. What the tests find in the package was therefore put there
    // by the drag alone, before any object took the material.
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
    // The picture lies directly in the imported textures folder, which is the condition for its
    // being copied along with the material.
    importedMaterial("mine_001", root / "ImportedTextures" / "mine_001.webp");
    core::MaterialInformation mine;
    mine.id = "mine_001";
    mine.categoryId = "ImportedMaterials";
    mine.imported = true;
    dragIn(mine, "Material");
    EXPECT_EQ(entries(), (Strings{"Materials/mine_001.mat", "Textures/mine_001.webp"}));
    std::string picture;
    platform::FileHelper::loadFile((root / "ImportedTextures" / "mine_001.webp").string(), picture);
    // The texture must arrive byte for byte. The material is only required to parse as a message,
    // so its bytes may differ from the file on disk.
    EXPECT_EQ(entry("Textures/mine_001.webp"), picture);
    proto::engine3D::Material message;
    EXPECT_TRUE(message.ParseFromString(entry("Materials/mine_001.mat")));
}

TEST_F(GUIInteractionComponentPackageDrops, ATextureOutsideTheImportedFolderStaysOut) {
    // A picture found outside the imported folder (here in the package itself, as a
    // material picked in a downloaded project finds it) is not copied.
    importedMaterial("evil_001", root / "Elsewhere" / "secret.webp");
    // A 2 by 2 picture, unlike the 4 by 4 one on disk under the same file name, so an overwritten
    // entry would show in its bytes.
    const std::string picture = engine3D::testing::webpFile(2, 2, 1, 2, 3, std::nullopt);
    platform::FileHelper::writeFileInArchive(package, "Textures/secret.webp", picture, true, false);
    core::MaterialInformation evil;
    evil.id = "evil_001";
    evil.imported = true;
    platform::ScopedLogCapture capture;
    dragIn(evil, "Material");
    EXPECT_EQ(entries(), (Strings{"Materials/evil_001.mat", "Textures/secret.webp"}));
    EXPECT_EQ(entry("Textures/secret.webp"), picture);
    // Asserted before front() is used on the list below.
    ASSERT_FALSE(capture.at(platform::kLogWarning).empty());
    EXPECT_NE(capture.at(platform::kLogWarning).front().text.find("outside the imported textures"),
              std::string::npos);

    // Ids that are no plain file name copy nothing.
    for (const char* id : {"../x", "a/b"}) {
        SCOPED_TRACE(id);
        core::MaterialInformation named;
        named.id = id;
        named.imported = true;
        // A new capture for each id, so the warning found has to come from this drag and not from
        // an earlier one.
        platform::ScopedLogCapture refused;
        dragIn(named, "Material");
        EXPECT_EQ(entries(), (Strings{"Materials/evil_001.mat", "Textures/secret.webp"}));
        EXPECT_FALSE(refused.at(platform::kLogWarning).empty());
    }
}

// Two ways into the package: the overlay variant is stored as a message under its suffixed name,
// while a catalogue material with a file of the user's under the plain id is stored as that file.
TEST_F(GUIInteractionComponentPackageDrops, ColouredMaterialsKeepTheUsersFileOrTheirOverlayName) {
    host->overlay = {128.0f, 64.0f, 32.0f};
    core::MaterialInformation white;
    white.id = "blanc_001";
    white.categoryId = "Peintures";
    white.overlayColor = {128.0f, 64.0f, 32.0f};
    white.overlayColorIndexes = {3.0f, 12.0f};

    // The application's overlay: the message under the suffixed name.
    dragIn(white, "MaterialOverlay");
    // The colour 128, 64, 32 gives 804020. The indexes are 00 although the material has 3 and 12,
    // because the application's overlay doesn't use them.
    EXPECT_EQ(entries(), Strings{"Materials/blanc_001_ovcol804020colpic00contpic00.mat"});

    // Coloured from the catalogue, with the user's own file of that id: that file is kept.
    const std::string own = "the user's own material file";
    // Plain text that is no material message, so finding it unchanged in the package shows that
    // the file was copied and not written anew from the loaded material.
    std::ofstream(root / "ImportedMaterials" / "blanc_001.mat", std::ios::binary) << own;
    dragIn(white, "Material");
    // The entry from the first drag is still there, as the package gathers what each drag brings
    // in.
    EXPECT_EQ(entries(),
              (Strings{"Materials/blanc_001.mat", "Materials/blanc_001_ovcol804020colpic00contpic00.mat"}));
    EXPECT_EQ(entry("Materials/blanc_001.mat"), own);
}

// The room lies under the finger, so the missing target can only be due to the material, not to
// the place.
TEST_F(GUIInteractionComponentDrops, AMaterialThatDoesNotLoadCountsNothing) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    core::MaterialInformation missing;
    missing.id = "no_such_material";
    missing.categoryId = "Peintures";
    engine3D::GUIDragAndDropEvent in = event("Material", &missing, {2.0f, 1.5f});
    component().dragEntered(&in);
    EXPECT_TRUE(component().dragMaterial->getName().empty());
    // The move and the drop arrive even though loading failed, and they must pass over the empty
    // material without setting a target.
    component().dragMoved(&in);
    component().drop(&in);
    EXPECT_TRUE(trophies.trophies.empty());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(component().materialTarget, nullptr);
}

} // namespace
} // namespace drops_test
