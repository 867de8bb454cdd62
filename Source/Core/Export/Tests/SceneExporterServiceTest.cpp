// The exporter behind the application's export seam: the option sets the application's
// exports build give the exporter configurations of the augmented-reality, brick and
// 3D-printing exports, and the registered service writes a file Assimp reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "Core/Application/SceneExportService.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Export/SceneExporterService.h"
#include "Core/Export/Tests/SceneExporterTestSupport.h"
#include "Core/Tests/Support/FakeSceneExportService.h"

namespace export_test {
namespace {

class SceneExporterServiceTest : public ExporterFixture {};

// The root transform's effect on the point (1, 2, 3).
aiVector3D rootOf(const core::SceneExporter& exporter) {
    return exporter.rootNode->mTransformation * aiVector3D(1, 2, 3);
}

TEST_F(SceneExporterServiceTest, TheApplicationsOptionSetsGiveTheExportConfigurations) {
    buildRoom({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    std::vector<core::SceneExportOptions> asked;
    {
        // The options are copied into `asked` inside this block because `recorder` and its
        // `objExports` end with it.
        velmora_test::FakeSceneExportService recorder;
        app->export3DSceneForAR();
        app->exportLegoObj();
        app->exportPrint3dObj(true);
        for (const auto& exported : recorder.objExports) asked.push_back(exported.options);
    }
    // Stops here on a wrong count, since the loop below reads `asked[i]` for each of the three
    // rows.
    ASSERT_EQ(asked.size(), 3u);

    struct Expected {
        const char* name;
        bool objects;
        bool hiddenCeilingRooms;
        bool flip;
        std::vector<std::string> excluded;
        aiVector3D root;
    };
    // Rows stand in the order of the three calls above, as they are paired by index. The last
    // column is where the root sends (1, 2, 3): unchanged, turned a quarter about x so that y
    // becomes 3 and z becomes -2, or multiplied by 10.
    const std::vector<Expected> expected = {
        {"augmented reality", true, true, true, {}, {1, 2, 3}},
        {"bricks", false, false, false, {"Vegetations"}, {1, 3, -2}},
        {"printing", true, true, false, {"Vegetations"}, {10, 20, 30}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        // A fresh exporter for each row, so that nothing set for the previous row can satisfy this
        // one.
        core::SceneExporter exporter;
        core::SceneExporterService::configure(exporter, asked[i]);
        EXPECT_EQ(exporter.exportObjects, expected[i].objects);
        EXPECT_EQ(exporter.exportHiddenCeilingRooms, expected[i].hiddenCeilingRooms);
        EXPECT_EQ(exporter.flipTextureV, expected[i].flip);
        EXPECT_EQ(exporter.excludedFurnishings, expected[i].excluded);
        EXPECT_FALSE(exporter.tagWallMaterials);
        EXPECT_FALSE(exporter.tagRoomMaterials);
        const aiVector3D root = rootOf(exporter);
        // Compared with a tolerance, as a quarter turn from a float angle is not exact.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(root[axis], expected[i].root[axis], 1e-5f) << axis;
    }
}

TEST_F(SceneExporterServiceTest, TheRegisteredServiceWritesTheCurrentStorey) {
    buildRoom({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // The test leaves no service registered when it ends, so it first makes sure there was none to
    // lose.
    ASSERT_EQ(core::SceneExportService::registered(), nullptr);
    core::SceneExportService::registerService(&core::SceneExporterService::shared());
    const std::string written = app->exportPrint3dObj(false);
    // Unregistered before the first check on the result: a failed ASSERT returns at once and would
    // otherwise leave the service registered for later tests.
    core::SceneExportService::registerService(nullptr);
    ASSERT_FALSE(written.empty());
    const Reopened reopened(written);
    ASSERT_NE(reopened.scene, nullptr);
    EXPECT_GT(reopened.scene->mNumMeshes, 0u);
    // At scale 10 the 4 m room spans 40 units.
    float maxX = 0.0f;
    // The vertices are read without applying any node transform, so the scale must already be in
    // the written coordinates: the corners at x = 4 come out near 40. The tolerance of 2 units is
    // 0.2 m in the model.
    for (unsigned m = 0; m < reopened.scene->mNumMeshes; ++m)
        for (unsigned v = 0; v < reopened.scene->mMeshes[m]->mNumVertices; ++v)
            maxX = std::max(maxX, reopened.scene->mMeshes[m]->mVertices[v].x);
    EXPECT_NEAR(maxX, 40.0f, 2.0f);
}

} // namespace
} // namespace export_test
