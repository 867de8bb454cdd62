// The view the quantity reports measure in, on the real application: a report runs between
// two updates, the first in the 3D visit view, and leaves the edition mode, the 3D camera's
// perspective state and the visitor mode as they were.
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/CameraManager.h"
#include "Core/Application/CameraState.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Projects/DataRecord.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Tests/Support/FakeEditorCamera.h"

namespace application_test {
namespace {

using core::PerspectiveCameraState;

class ApplicationQuantityView : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cameras = std::make_unique<core::CameraManager>();
    }
    void TearDown() override {
        cameras.reset();
        // The scene manager's camera fake is the registered camera again.
        core::EditorCamera::setInstance(cameraManager);
        ApplicationFixture::TearDown();
    }
    // The update lines of the log from `from` on.
    std::vector<std::string> updatesSince(std::size_t from) const {
        std::vector<std::string> updates;
        for (const std::string& line : logSince(from))
            if (line.find(" update ") != std::string::npos) updates.push_back(line);
        return updates;
    }

    std::unique_ptr<core::CameraManager> cameras;
};

TEST_F(ApplicationQuantityView, AReportRunsBetweenTwoUpdatesAndPutsTheViewBack) {
    buildRoom({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    app->isInVisitorModeProperty.set(true);
    cameras->setPerspectiveCameraState(static_cast<std::int32_t>(PerspectiveCameraState::Aerial));
    app->update(0.5f);

    for (int report = 0; report < 2; ++report) {
        SCOPED_TRACE(report);
        const std::size_t from = log.size();
        const std::vector<core::DataRecord> result =
            report == 0 ? projects->getCurrentProjectRoomsSurfaces(app->editorContext())
                        : projects->getCurrentProjectMaterialsSurfaces(app->editorContext());
        // Measured in 3D, then the plan again, each with no time passing.
        EXPECT_EQ(updatesSince(from).size(), 2u);
        if (updatesSince(from).size() == 2u) {
            EXPECT_NE(updatesSince(from)[0].find("update 1 0"), std::string::npos) << updatesSince(from)[0];
            EXPECT_NE(updatesSince(from)[1].find("update 0 0"), std::string::npos) << updatesSince(from)[1];
        }
        EXPECT_EQ(app->editionModeState.get(), arch::eEditionModePlan);
        EXPECT_EQ(cameras->perspectiveCameraState.get(), PerspectiveCameraState::Aerial);
        EXPECT_TRUE(app->isInVisitorModeProperty.get());
        ASSERT_FALSE(result.empty());
        // The room's walls were measured on their 3D meshes although the plan was shown.
        if (report == 0) {
            EXPECT_GT(result.front().getFloat("wallSurface"), 0.0f);
        }
    }

    // The 3D view and the visit camera already set: nothing changes, still two updates.
    app->editionModeState.set(arch::eEditionMode3D);
    cameras->setPerspectiveCameraState(static_cast<std::int32_t>(PerspectiveCameraState::Visit));
    const std::size_t from = log.size();
    projects->getCurrentProjectMaterialsSurfaces(app->editorContext());
    EXPECT_EQ(updatesSince(from).size(), 2u);
    EXPECT_EQ(app->editionModeState.get(), arch::eEditionMode3D);
    EXPECT_EQ(cameras->perspectiveCameraState.get(), PerspectiveCameraState::Visit);
}

} // namespace
} // namespace application_test
