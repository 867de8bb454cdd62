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
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Render/RenderTarget.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr float kTolerance = 1e-3f;

// Metric units and the wall dimension lines shown, so that the wall entities make them.
class ShownDimensions : public core::SettingsSource {
public:
    ShownDimensions() { core::SettingsSource::setInstance(this); }
    ~ShownDimensions() override { core::SettingsSource::setInstance(nullptr); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    bool getWallCotationsDisplayed() override { return true; }
};

// Slot 26 as it is heard: whether the wall editor shows.
class WallEditorListener : public core::ApplicationListener {
public:
    void editWallCotationChanged(core::Application*, const Vec2&, bool editing, bool, float, float) override {
        shown.push_back(editing);
    }
    std::vector<bool> shown;
};

class ApplicationDimensionOpening : public application_test::ApplicationFixture {
protected:
    void SetUp() override {
        settings = std::make_unique<ShownDimensions>();
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto renderTarget = std::make_unique<engine3D::RenderTarget>();
        renderTarget->resize(kSize, kSize);
        app->setRenderTarget(std::move(renderTarget));
        app->addListener(&heard);
        setMode(arch::eEditionModePlan);
        path({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
        freeWall = path({{0.6f, 1.5f}, {1.6f, 1.5f}}, false);
        frame();
    }
    void TearDown() override {
        if (app) app->removeListener(&heard);
        ApplicationFixture::TearDown();
        settings.reset();
    }

    // A wall path 2.5 m high, 0.1 m from the axis to each face, as one closed group; a
    // closed path carries a room.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed) {
        app->beginCommandGroup("path", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            arch::NodeSnapshot snapshot;
            snapshot.position = p;
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) {
            list->close();
            arch::RoomSnapshot room;
            room.contourId = list->id();
            storey().createRoom(room);
        }
        app->endCommandGroup();
        storey().walls();
        return list;
    }

    arch::Wall* freeWallPiece() {
        for (arch::Wall* piece : storey().walls())
            if (!piece->isSlab() && piece->liesOnNodeList(freeWall)) return piece;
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
    // The plan positions of the free wall's nodes, from left to right.
    std::vector<Vec2> freeWallEnds() {
        std::vector<arch::Node*> nodes;
        freeWall->appendNodes(nodes);
        std::vector<Vec2> out;
        for (arch::Node* node : nodes) out.push_back(node->position());
        std::sort(out.begin(), out.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
        return out;
    }
    void expectFreeWallAt(const std::vector<Vec2>& expected, const std::string& what) {
        const std::vector<Vec2> ends = freeWallEnds();
        ASSERT_EQ(ends.size(), expected.size()) << what;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            EXPECT_NEAR(ends[i].x, expected[i].x, kTolerance) << what << " point " << i;
            EXPECT_NEAR(ends[i].y, expected[i].y, kTolerance) << what << " point " << i;
        }
    }

    std::unique_ptr<ShownDimensions> settings;
    WallEditorListener heard;
    arch::NodeList* freeWall = nullptr;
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
    auto* line = new core::WallCotationEntity(entity, 0, arch::eWallSideLeft, entity, 0, arch::eWallSideLeft);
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
