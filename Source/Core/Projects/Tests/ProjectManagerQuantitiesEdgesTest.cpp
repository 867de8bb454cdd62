// The rooms report at its edges, over real plans and their wall and room entities (headless
// GL): a room with nothing to count, and contour pieces that are slabs alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Core/Projects/DataRecord.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Services/ProjectHost.h"
#include "Core/Tests/Support/SiteFrame.h"

namespace {

using core::DataRecord;
using Vec2 = math::Vector2<float>;

// The view host: the next frame is drawn in the edition mode and the perspective state it
// is given.
class FramingHost : public project_test::RecordingHost {
public:
    explicit FramingHost(std::function<void(const QuantityViewState&)> frame) : mFrame(std::move(frame)) {}
    QuantityViewState quantityViewState() override { return state; }
    void setQuantityViewState(const QuantityViewState& next) override { state = next; }
    void updateQuantityView() override { mFrame(state); }

    QuantityViewState state;

private:
    std::function<void(const QuantityViewState&)> mFrame;
};

class QuantityReportEdges : public wall_faces_test::WallFacesFrame {
protected:
    void SetUp() override {
        WallFacesFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        manager = std::make_unique<core::ProjectManager>();
        viewHost = std::make_unique<FramingHost>([this](const core::ProjectHost::QuantityViewState& view) {
            editorCamera->perspectiveCameraState.set(view.perspectiveCameraState);
            frame(static_cast<core::EEditionModeState>(view.editionMode));
        });
        manager->setHost(viewHost.get());
    }
    void TearDown() override {
        manager.reset();
        viewHost.reset();
        WallFacesFrame::TearDown();
    }

    // A room on a closed contour through the corners, every anchor side `height` high.
    arch::Room* roomThrough(const std::vector<Vec2>& corners, float height) {
        return model_test::roomOn(storey(), *plan, 0.0f, height, corners);
    }
    void build() {
        storey().walls();
        frame(arch::eEditionModePlan);
    }

    std::unique_ptr<core::ProjectManager> manager;
    std::unique_ptr<FramingHost> viewHost;
};

// The records as "name surface wallSurface", for the failure messages.
std::string describe(const std::vector<DataRecord>& report) {
    std::string text;
    for (const DataRecord& record : report)
        text += record.getString("name") + " " + std::to_string(record.getFloat("surface")) + " " +
                std::to_string(record.getFloat("wallSurface")) + "\n";
    return text;
}

// A room whose contour runs out and back along one line has no floor. With its walls
// hidden and no slab (no bottom slab, the ceiling hidden) nothing of it can be counted,
// and it is left out; the same room with its walls shown is listed by their faces.
TEST_F(QuantityReportEdges, ARoomWithoutAreaIsListedOnlyWhenItsWallsCount) {
    arch::Room* hidden = roomThrough({{0, 0}, {2, 0}, {4, 0}}, 2.5f);
    arch::Room* shown = roomThrough({{0, 10}, {2, 10}, {4, 10}}, 2.5f);
    hidden->setNameWithoutCommand("hidden");
    shown->setNameWithoutCommand("shown");
    for (arch::Room* room : {hidden, shown}) {
        room->setBottomSlabThicknessWithoutCommand(0.0f);
        room->setCeilingVisibleWithoutCommand(false);
    }
    model_test::hide(hidden->contour());
    build();
    ASSERT_EQ(hidden->indoorAreaExcludingBooleansSize(), 0.0f);
    ASSERT_EQ(shown->indoorAreaExcludingBooleansSize(), 0.0f);

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describe(report));
    ASSERT_GE(report.size(), 1u);
    EXPECT_EQ(report[0].getString("name"), "shown");
    EXPECT_EQ(report[0].getFloat("surface"), 0.0f);
    EXPECT_GT(report[0].getFloat("wallSurface"), 0.0f);
    for (const DataRecord& record : report) EXPECT_NE(record.getString("name"), "hidden");
}

// A room drawn with walls of no height (a terrace) has slab pieces alone on its contour:
// nothing above or below them decides their sides, so each decides on itself. The face
// turned to the room counts for the room, the other one outside; the faces are 4 m long
// and 0.25 m high.
TEST_F(QuantityReportEdges, SlabPiecesWithNoWallAboveOrBelowDecideTheirSidesThemselves) {
    arch::Room* terrace = roomThrough({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0.0f);
    terrace->setNameWithoutCommand("terrace");
    build();
    std::vector<arch::Wall*> contour;
    terrace->walls(contour, true);
    ASSERT_FALSE(contour.empty());
    for (arch::Wall* piece : contour) {
        ASSERT_TRUE(piece->isSlab());
        ASSERT_EQ(piece->firstBelow(false), nullptr);
        ASSERT_EQ(piece->firstAbove(false), nullptr);
    }

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describe(report));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].getString("name"), "terrace");
    EXPECT_NEAR(report[0].getFloat("surface"), 16.0f, 1e-3f);
    EXPECT_NEAR(report[0].getFloat("wallSurface"), 4 * 4.0f * 0.25f, 1e-3f);
    EXPECT_EQ(report[1].getString("name"), "Outside");
    EXPECT_NEAR(report[1].getFloat("wallSurface"), 4 * 4.0f * 0.25f, 1e-3f);
}

} // namespace
