// The wall-dimension editor's edges, on the real application over the editing harness: a
// rectangular room of 4 × 3 m and a free wall of 1 m inside it from (0.6, 1.5) to
// (1.6, 1.5), built through the storey's commands; switching the view while an edit is
// open, and a dimension whose two ends stand on one control point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/DimensionTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Render/RenderTarget.h"

namespace {

using namespace dimension_test;

// Slot 26 as it is heard: whether the wall editor shows.
class WallEditorListener : public core::ApplicationListener {
public:
    void editWallCotationChanged(core::Application*, const Vec2&, bool editing, bool, float, float) override {
        shown.push_back(editing);
    }
    std::vector<bool> shown;
};

class ApplicationDimensionOpening : public DimensionPlanFixture {
protected:
    void SetUp() override {
        DimensionPlanFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app->addListener(&heard);
        path({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
        freeWallId = path({{0.6f, 1.5f}, {1.6f, 1.5f}}, false)->id();
        frame();
    }
    void TearDown() override {
        if (app) app->removeListener(&heard);
        DimensionPlanFixture::TearDown();
    }

    arch::Wall* freeWallPiece() {
        for (arch::Wall* piece : storey().walls())
            if (!piece->isSlab() && piece->liesOnNodeList(freeWall())) return piece;
        return nullptr;
    }
    // The dimension line the free wall's entity shows on one of its sides.
    core::WallCotationEntity* freeWallDimension() {
        arch::Wall* piece = freeWallPiece();
        core::WallEntity* entity = piece != nullptr ? site().wallEntityOf(piece) : nullptr;
        if (entity == nullptr) return nullptr;
        return entity->leftDimensionEntity() != nullptr ? entity->leftDimensionEntity()
                                                        : entity->rightDimensionEntity();
    }
    // The free wall's list, found by its id each time (the solver and undo may replace it).
    arch::NodeList* freeWall() { return listOf(freeWallId); }
    std::vector<Vec2> freeWallEnds() { return positions(freeWall()); }
    void expectFreeWallAt(const std::vector<Vec2>& expected, const std::string& what) {
        expectNear(freeWallEnds(), expected, what);
    }

    WallEditorListener heard;
    arch::Id freeWallId;
};

// Leaving the plan for the 3D view closes the wall editor: what was typed is kept when it
// left the plan valid, and taken back otherwise.
TEST_F(ApplicationDimensionOpening, LeavingThePlanClosesAnOpenWallDimensionEdit) {
    struct Case {
        const char* name;
        float value;
        int steps;
        std::vector<Vec2> ends;
    };
    const Case cases[] = {
        {"a valid length stays, as one undo step", 1.4f, 1, {{0.4f, 1.5f}, {1.8f, 1.5f}}},
        {"a length crossing the room's wall is taken back", 4.3f, 0, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::WallCotationEntity* line = freeWallDimension();
        ASSERT_NE(line, nullptr);
        const int history = app->undoStack().index();
        app->editWallCotation(line, line->length(), 10.0f, Vec3{0.0f, 0.0f, 0.0f}, true);
        app->editWallCotation(c.value);
        ASSERT_TRUE(app->editedWallCotationVisible());
        heard.shown.clear();

        app->editionModeState.set(arch::eEditionModePlan);
        app->toggleEditionMode();
        EXPECT_EQ(app->editionModeState.get(), arch::eEditionModeSwitchingTo3D);
        EXPECT_FALSE(app->editedWallCotationVisible());
        EXPECT_TRUE(app->editedWallCotationFirstIds.get().empty());
        EXPECT_FALSE(app->hasCommandGroup());
        EXPECT_EQ(heard.shown, std::vector<bool>{false}) << "the editor is told to hide";
        EXPECT_EQ(app->undoStack().index(), history + c.steps);
        expectFreeWallAt(c.ends, "after switching");

        if (c.steps > 0) {
            app->undo();
            app->undoStack().discardNewest();
        }
        app->editionModeState.set(arch::eEditionModePlan);
        frame();
    }
}

// A dimension whose ends stand on one control point gives no direction to move along:
// opening it keeps the direction at (0, 0), and a typed length then moves nothing (the
// plan's dimension lines always join two distinct points, so the line is made by hand on
// the free wall's entity, where it replaces that side's line).
TEST_F(ApplicationDimensionOpening, EndsOnOneControlPointGiveNoDirectionAndMoveNothing) {
    arch::Wall* piece = freeWallPiece();
    ASSERT_NE(piece, nullptr);
    core::WallEntity* entity = site().wallEntityOf(piece);
    ASSERT_NE(entity, nullptr);
    core::WallCotationEntity* line =
        core::WallCotationEntity::make(entity, 0, arch::eWallSideLeft, entity, 0, arch::eWallSideLeft).get();
    ASSERT_EQ(entity->leftDimensionEntity(), line);

    app->editWallCotation(line, line->length(), 10.0f, Vec3{0.0f, 0.0f, 0.0f}, true);
    ASSERT_FALSE(app->editedWallCotationFirstIds.get().empty());
    ASSERT_FALSE(app->editedWallCotationSecondIds.get().empty());
    EXPECT_EQ(app->editedWallCotationFirstIds.get().front(), app->editedWallCotationSecondIds.get().front());
    EXPECT_EQ(app->editedCotationDirection[0], 0.0f);
    EXPECT_EQ(app->editedCotationDirection[1], 0.0f);

    app->editWallCotation(2.0f);
    for (const auto& [id, point] : storey().controlPoints()) {
        EXPECT_TRUE(std::isfinite(point->position().x) && std::isfinite(point->position().y))
            << "a control point left the plan";
    }
    expectFreeWallAt({{0.6f, 1.5f}, {1.6f, 1.5f}}, "after typing");

    app->finishWallCotationEdition();
    EXPECT_FALSE(app->hasCommandGroup());
    expectFreeWallAt({{0.6f, 1.5f}, {1.6f, 1.5f}}, "after closing");
    line->destroy();
}

} // namespace
