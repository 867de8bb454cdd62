// The object boolean manager: which mesh names mark boolean volumes and what they cut,
// the instance and the mesh registrar it leaves behind, and, through the engine's mesh
// manager on headless GL, the entry of a model filled in place when the model loads, and
// the volumes of every shipped catalogue model.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Scene/ObjectBooleanManager.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Engine3D/Tests/MeshTestSupport.h"
#include "Platform/LogCapture.h"
#include "Utilities/CSV.h"

namespace {

using core::EBooleanType;
using core::ObjectBooleanManager;
using Vec3 = math::Vector3<float>;
using engine3D::testing::storedTriangles;

const std::string kData = VELMORA_DATA_DIR;

TEST(ObjectBooleanManager, ClassifiesMeshNamesByTheFirstRuleTheyPass) {
    struct Case {
        const char* name;
        std::optional<EBooleanType> type;
    };
    // The order of the rules matters: "b_rooftop_a" also passes a test for "b_roof", so rooftops
    // must be asked for first. What is marked boolean but fits no other kind cuts walls, as
    // "b_door" does. Text before a colon does not choose the kind: "roof:b_chimney" is a wall cut.
    // A bare "b" counts, words that merely begin with b do not, and capitals never match.
    const Case cases[] = {
        {"b_o", core::eBooleanTypeWall},
        {"b_i", core::eBooleanTypeWall},
        {"b_ceiling2", core::eBooleanTypeCeiling},
        {"tremie:b_ceiling", core::eBooleanTypeCeiling},
        {"pool_b_piscine", core::eBooleanTypeFloor},
        {"b_floor_1", core::eBooleanTypeFloor},
        {"b_rooftop_a", core::eBooleanTypeRooftop}, // not a roof, although it holds "b_roof"
        {"b_roofA", core::eBooleanTypeRoof},
        {"b_roof_2", core::eBooleanTypeRoof},
        {"b_o2", core::eBooleanTypeWall},
        {"b_door", core::eBooleanTypeWall},
        {"roof:b_chimney", core::eBooleanTypeWall},
        {"b", core::eBooleanTypeWall},
        {"x:b", core::eBooleanTypeWall},
        {"bed", std::nullopt},
        {"bath", std::nullopt},
        {"B_o", std::nullopt},
        {"B_FLOOR", std::nullopt},
        {"topview_chair", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectBooleanManager::booleanTypeOfMesh(c.name), c.type) << c.name;
}

TEST(ObjectBooleanManager, IsTheInstanceWhileItLivesAndLeavesNoRegistrarBehind) {
    EXPECT_EQ(ObjectBooleanManager::instance(), nullptr);
    {
        ObjectBooleanManager manager;
        EXPECT_EQ(ObjectBooleanManager::instance(), &manager);
        // The registrar is a second global pointer beside the instance, so the destructor has two
        // to clear.
        engine3D::MeshRegistrar::setInstance(&manager);
        // Asking for an unknown model gives an empty list and is no error.
        EXPECT_TRUE(manager.booleansForModel("never/loaded.mod").empty());
    }
    EXPECT_EQ(ObjectBooleanManager::instance(), nullptr);
    EXPECT_EQ(engine3D::MeshRegistrar::getInstance(), nullptr) << "no registrar left dangling";

    // Another registrar stays registered when a manager goes.
    engine3D::testing::RecordingMeshRegistrar other;
    { ObjectBooleanManager manager; }
    // The recording registrar puts itself in place when constructed. A manager may therefore clear
    // the registrar only when it is the one registered, or it would cut off somebody else's.
    EXPECT_EQ(engine3D::MeshRegistrar::getInstance(), &other);
}

// A render engine over the shipped data, whose mesh manager hands every mesh it loads to
// the object boolean manager.
class ObjectBooleanManagerGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The return of a skipped or failed base SetUp leaves only that function, so it has to be
        // checked here before an engine is built without a GL context.
        if (IsSkipped() || HasFatalFailure()) return;
        // The resource environment comes before the engine, and the registrar is set before a test
        // loads its first model: meshes loaded earlier would not reach the manager.
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(kData);
        engine = std::make_unique<engine3D::RenderEngine>();
        booleans = std::make_unique<ObjectBooleanManager>();
        engine3D::MeshRegistrar::setInstance(booleans.get());
    }
    // Takes down in reverse order, with the base class last so that the engine goes while the GL
    // fixture still stands. After an early return from SetUp the pointers are null and the resets
    // do nothing.
    void TearDown() override {
        booleans.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    engine3D::MeshManager& meshes() { return engine->getMeshManager(); }
    // Loads a model for its effect on the manager only; the list of meshes is dropped and just the
    // success is returned.
    bool load(const std::string& path) {
        std::vector<engine3D::Mesh*> loaded;
        return meshes().loadModel("default", path, loaded);
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::RenderEngine> engine;
    std::unique_ptr<ObjectBooleanManager> booleans;
};

TEST_F(ObjectBooleanManagerGL, LoadFillsTheEntryItsReadersAlreadyHold) {
    const std::string folder = resources->isolated.root / "Models";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/window.mod";
    // The pane is a 1 m square upright in the plane y = 0, from z = 1 to z = 2, in two triangles.
    // The transom is a single triangle standing on its upper edge.
    const std::vector<Vec3> pane = {{0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {1, 0, 2}, {0, 0, 2}, {0, 0, 1}};
    const std::vector<Vec3> transom = {{0, 0, 2}, {1, 0, 2}, {0.5f, 0, 2.5f}};
    // Four meshes, two of them boolean: "b_o" gives two volumes and "b_floor" one, which makes the
    // 3 expected below. "frame" and "topview_window" have triangles too but must add nothing.
    engine3D::testing::writeModel(
        path, engine3D::testing::storedModel(
                  {engine3D::testing::storedMesh(
                       "frame", {engine3D::testing::storedBox("wood", "oak", {0, 0, 0}, {1, 0.1f, 2.5f})}),
                   engine3D::testing::storedMesh(
                       "b_o", {storedTriangles("pane", pane), storedTriangles("transom", transom)}),
                   engine3D::testing::storedMesh("b_floor", {storedTriangles("nothing", {})}),
                   engine3D::testing::storedMesh("topview_window", {storedTriangles("symbol", transom)})}));

    // Must be a reference: the test watches this very list fill up during the load, and a copy
    // would stay empty.
    const std::vector<core::Boolean3D>& entry = booleans->booleansForModel(path);
    EXPECT_TRUE(entry.empty()) << "a path never loaded";
    // A plain copy of the number, so that it keeps its value from before the load.
    const std::uint32_t revision = booleans->volumesRevision();

    ASSERT_TRUE(load(path));
    EXPECT_EQ(&booleans->booleansForModel(path), &entry) << "the same entry";
    ASSERT_EQ(entry.size(), 3u) << "one volume per sub-mesh of the boolean meshes";
    EXPECT_EQ(entry[0].name(), "b_o");
    EXPECT_EQ(entry[0].type(), core::eBooleanTypeWall);
    EXPECT_EQ(entry[0].triangles(), pane);
    // The two triangles of the pane share an edge and merge into one outline.
    EXPECT_EQ(entry[0].polygons2D().size(), 1u);
    EXPECT_EQ(entry[1].name(), "b_o");
    EXPECT_EQ(entry[1].triangles(), transom);
    EXPECT_EQ(entry[2].name(), "b_floor");
    EXPECT_EQ(entry[2].type(), core::eBooleanTypeFloor);
    EXPECT_TRUE(entry[2].triangles().empty()) << "a sub-mesh without triangles still gives a volume";
    EXPECT_TRUE(entry[2].polygons2D().empty());
    // Readers may rely only on the number being different, not on how far it moved.
    EXPECT_NE(booleans->volumesRevision(), revision) << "readers are told";

    // A second request is answered from the mesh manager's cache: nothing is added twice.
    ASSERT_TRUE(load(path));
    EXPECT_EQ(entry.size(), 3u);
}

// Every shipped catalogue model, loaded as the application loads it: doors and windows
// cut walls, roofs carry roof pans and rooftops, only meshes marked boolean give volumes,
// and preview models none.
TEST_F(ObjectBooleanManagerGL, ShippedModelsGiveTheVolumesOfTheirObjectType) {
    utilities::CSVTable rows;
    ASSERT_TRUE(utilities::readCSV(kData + "/Database/objects.csv", rows));
    ASSERT_GT(rows.size(), 1u);
    const utilities::CSVRow& header = rows.front();
    const auto column = [&header](const std::string& name) {
        // A name that is missing gives header.size(), one past the last column, which the
        // assertion after the three lookups catches before a row is indexed with it.
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t idColumn = column("id"), typeColumn = column("constraintType"),
                      categoryColumn = column("tervaneCategoryId");
    ASSERT_LT(std::max({idColumn, typeColumn, categoryColumn}), header.size());

    const std::set<std::string> bays = {"Portes", "Fenetres", "Ouvertures"};
    int doorsAndWindows = 0, roofs = 0;
    // Starts at 1 because row 0 is the header.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::string& id = rows[r][idColumn];
        SCOPED_TRACE(id);
        const std::string path = resources->locator->getPath("Database/Models/" + id + ".mod", false);
        std::vector<engine3D::Mesh*> loaded;
        ASSERT_TRUE(meshes().loadModel("default", path, loaded));
        const std::vector<core::Boolean3D>& volumes = booleans->booleansForModel(path);

        // The expected number of volumes is counted from the loaded meshes through the engine's
        // own reading of their names, independently of the manager. A mesh with 3 sub-meshes that
        // is marked boolean must account for exactly 3 volumes.
        std::size_t booleanSubMeshes = 0;
        for (const engine3D::Mesh* mesh : loaded) {
            const bool marked = engine3D::isBooleanMeshKind(engine3D::meshKindFromName(mesh->getName()));
            // Volumes carry the name of the mesh they come from, which is how a volume wrongly
            // made from a visible mesh is found.
            const bool named = std::any_of(volumes.begin(), volumes.end(), [mesh](const core::Boolean3D& v) {
                return v.name() == mesh->getName();
            });
            if (marked)
                booleanSubMeshes += mesh->getSubMeshes().size();
            else
                EXPECT_FALSE(named) << "visible mesh " << mesh->getName();
        }
        EXPECT_EQ(volumes.size(), booleanSubMeshes);

        // Only volumes with an outline are counted, since a sub-mesh without triangles gives a
        // volume too and would otherwise satisfy the checks below. Looking up a type that is
        // absent yields 0, so those checks then fail as they should.
        std::map<int, int> byType;
        for (const core::Boolean3D& volume : volumes)
            if (!volume.polygons2D().empty()) ++byType[volume.type()];
        const int constraintType = std::stoi(rows[r][typeColumn]);
        // The constraint type alone does not select the doors and windows; the category must be
        // one of the bays as well.
        if (constraintType == 2 && bays.count(rows[r][categoryColumn])) {
            ++doorsAndWindows;
            EXPECT_GE(byType[core::eBooleanTypeWall], 1) << "a wall opening with an outline";
        }
        // A roof needs both kinds at once: a pan and a rooftop, each with an outline.
        if (constraintType == 5) {
            ++roofs;
            EXPECT_GE(byType[core::eBooleanTypeRoof], 1) << "a roof pan with an outline";
            EXPECT_GE(byType[core::eBooleanTypeRooftop], 1) << "a rooftop with an outline";
        }

        const std::string preview =
            resources->locator->getPath("Database/Models/" + id + "_preview.mod", false);
        ASSERT_TRUE(meshes().loadModel("default", preview, loaded));
        EXPECT_TRUE(booleans->booleansForModel(preview).empty()) << "the preview model cuts nothing";
    }
    // Guards the loop itself: if no row matched a condition, its expectations would never run and
    // the test would pass without having checked a door or a roof.
    EXPECT_GT(doorsAndWindows, 0);
    EXPECT_GT(roofs, 0);
}

} // namespace
