// The description's text for small storeys, compared byte for byte with golden files, and
// its failures: no site, a path that cannot be written.
#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Export/SceneExporterService.h"
#include "Core/Export/Tests/SceneExporterVRTestSupport.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace vr_export_test {
namespace {

// Every anchor side of the list's nodes `height` high.
void setHeight(arch::NodeList& list, float height) {
    std::vector<arch::Node*> nodes;
    list.appendNodes(nodes);
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setHeightWithoutCommand(height);
}

class SceneExporterVR : public SceneExporterVRFrame {
protected:
    // A 4 m × 3 m room with the name and materials given.
    arch::Room* room(const std::string& name, const std::string& floor, const std::string& ceiling,
                     bool ceilingVisible = true) {
        arch::Room* made = buildRoom({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}, {0.0f, 3.0f}});
        made->setNameWithoutCommand(name);
        made->setFloorMaterialWithoutCommand(floor);
        made->setCeilingMaterialWithoutCommand(ceiling);
        made->setCeilingVisibleWithoutCommand(ceilingVisible);
        setHeight(*made->contour(), 2.5f);
        frame();
        return made;
    }
    // An open run of four nodes along y = 6, 2.7 m high, whose first segment has its right
    // side hidden and 3 m high, and its left side 2.4 m high in brick; the last segment has
    // a material on its right side only.
    arch::NodeList* openRun() {
        arch::NodeList* list = buildWall({{0.0f, 6.0f}, {2.0f, 6.0f}, {2.0f, 8.0f}, {5.5f, 8.0f}});
        setHeight(*list, 2.7f);
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        arch::NodeAnchorSide* left = nodes[0]->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft);
        arch::NodeAnchorSide* right = nodes[0]->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideRight);
        right->setVisibleWithoutCommand(false);
        right->setHeightWithoutCommand(3.0f);
        left->setHeightWithoutCommand(2.4f);
        left->setMaterialWithoutCommand("brique");
        nodes[2]
            ->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideRight)
            ->setMaterialWithoutCommand("crepi");
        frame();
        return list;
    }
    // A shipped sofa in the room with three part materials, one of them empty.
    arch::Object* sofa() {
        arch::Object* made = place("canape_001", {2.0f, 1.5f, 0.0f});
        made->setMaterialsWithoutCommand({{"assise", "tissu_gris"}, {"coussin", ""}, {"pieds", "chene"}});
        frame();
        return made;
    }
};

TEST_F(SceneExporterVR, WritesSmallStoreysAsTheGoldenFilesHoldThem) {
    struct Case {
        const char* golden;
        std::function<void()> build;
    };
    const std::vector<Case> cases = {
        // Every section present and empty; the empty box written in full.
        {"exportVR_empty_storey.xml", [] {}},
        // A closed contour of four nodes: four walls, the last back to the first node; the
        // name escaped; a light for the room showing its ceiling.
        {"exportVR_named_room.xml", [this] { room("Tom & Jerry's <den>", "parquet_chene", "platre"); }},
        // No name, no materials, the ceiling hidden: only ceiling-visible, and no light.
        {"exportVR_bare_room.xml", [this] { room("", "", "", false); }},
        // Three walls for four nodes; the first one with its right side hidden.
        {"exportVR_open_walls.xml", [this] { openRun(); }},
        // The object with its transform, model box and non-empty part materials.
        {"exportVR_object.xml",
         [this] {
             room("Salon", "parquet_chene", "platre");
             sofa();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        c.build();
        expectGolden(exportText(), c.golden);
        // The next case starts from an empty storey.
        while (app->isUndoable()) app->undo();
        for (arch::Object* object : std::vector<arch::Object*>(storey().objects()))
            storey().destroyObject(object);
        frame();
        ASSERT_TRUE(storey().nodeLists().empty());
    }
}

TEST_F(SceneExporterVR, AnObjectWithANotANumberInItsTransformKeepsItsOtherLines) {
    room("Salon", "parquet_chene", "platre");
    arch::Object* made = sofa();
    engine3D::SceneNode* node = entityOf(made)->sceneNode.get();
    ASSERT_NE(node, nullptr);
    math::Transform3<float> broken = node->transform.get();
    broken.orientation.z = std::numeric_limits<float>::quiet_NaN();
    node->transform.set(broken);
    expectGolden(exportText(), "exportVR_object_without_transform.xml");
}

TEST_F(SceneExporterVR, ASkippedObjectLeavesNoTraceAndItsRoomStays) {
    room("Salon", "parquet_chene", "platre");
    const std::string withoutObject = exportText();
    arch::Object* made = sofa();
    arch::Object* other = place("canape_001", {3.0f, 1.0f, 0.0f});
    const std::string all = exportText();
    const std::string skipped = exportText({entityOf(made), entityOf(other)});
    EXPECT_EQ(skipped, withoutObject);
    EXPECT_NE(all.find("<object name=\"canape_001\">"), std::string::npos);
    // Skipping one keeps the other.
    const std::string one = exportText({entityOf(made)});
    EXPECT_EQ(one.find("tissu_gris"), std::string::npos);
    EXPECT_NE(one.find("<object name=\"canape_001\">"), std::string::npos);
}

// The export seam runs a fresh exporter each time, leaving out the objects listed.
TEST_F(SceneExporterVR, TheServiceWritesTheDescriptionWithoutTheListedObjects) {
    room("Salon", "parquet_chene", "platre");
    arch::Object* made = sofa();
    const std::string expected = exportText({entityOf(made)});
    const std::string path = folder / "service.xml";
    core::SceneExporterService::shared().exportVR({entityOf(made)}, path);
    EXPECT_EQ(velmora_test::readFile(path), expected);
    core::SceneExporterService::shared().exportVR({}, path);
    EXPECT_EQ(velmora_test::readFile(path), exportText());
}

// The application's export through the registered exporter: the description of a
// project that passes the check lands in its package, with the objects the check leaves
// out (here the one standing on the ground) left out of it.
TEST_F(SceneExporterVR, TheApplicationStoresTheDescriptionInThePackage) {
    // Walls 0.2 m thick make a room big enough to stand in.
    arch::Room* salon = room("Salon", "parquet_chene", "platre");
    std::vector<arch::Node*> nodes;
    salon->contour()->appendNodes(nodes);
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setThicknessWithoutCommand(0.2f);
    frame();
    arch::Object* outdoor = sofa();
    outdoor->setConstraints2Value({{nullptr, "Ground", {}}});
    const std::string expected = exportText({entityOf(outdoor)});
    core::SceneExportService::registerService(&core::SceneExporterService::shared());
    const bool exported = app->exportVRDatas();
    core::SceneExportService::registerService(nullptr);
    ASSERT_TRUE(exported);
    std::string stored;
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(project->getPath(), "exportVR.xml", stored, false));
    EXPECT_EQ(stored, expected);
}

TEST_F(SceneExporterVR, TheSameBytesComeOutUnderADecimalCommaLocale) {
    room("Tom & Jerry's <den>", "parquet_chene", "platre");
    openRun();
    sofa();
    const std::string inC = exportText();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is not installed";
    const std::string underFrench = exportText();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(underFrench, inC);
}

TEST_F(SceneExporterVR, FailsWithoutASiteOrWhereTheFileCannotBeWritten) {
    room("Salon", "", "");
    core::SceneExporter exporter;
    // A folder in place of the file.
    EXPECT_FALSE(exporter.exportVR(folder.path()));
    // A file in place of the folder.
    velmora_test::writeFile(folder / "plain", "x");
    EXPECT_FALSE(exporter.exportVR(folder / "plain/exportVR.xml"));

    scene().architectureSiteManager()->closeSite();
    const std::string path = folder / "exportVR.xml";
    EXPECT_FALSE(exporter.exportVR(path));
    EXPECT_FALSE(platform::FileHelper::exists(path));
}

} // namespace
} // namespace vr_export_test
