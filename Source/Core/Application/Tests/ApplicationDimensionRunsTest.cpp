// Typed lengths along runs of walls and between crossings, on the plan of the wall
// dimension edit's tests: the ends each side of the edited wall collect and move, and what
// a length typed where the runs go on through crossings leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Tests/ApplicationDimensionEditTestSupport.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/DimensionTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Math/Segment2.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using namespace dimension_test;
using dimension_edit_test::ApplicationDimensionEdit;

// The room's right side is a straight run of three walls, (4, 0) to (4, 3) through (4, 1)
// and (4, 2), and a free wall leaves the run's joint at (4, 1) towards (5, 1).
class ApplicationDimensionRuns : public ApplicationDimensionEdit {
protected:
    void buildPlan() override {
        contour = path({{0, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {0, 3}}, true);
        std::vector<arch::Node*> nodes;
        contour->appendNodes(nodes);
        arch::ControlPoint* joint = nullptr;
        for (arch::Node* node : nodes)
            if (node->position() == Vec2{4.0f, 1.0f}) joint = node->controlPoint();
        ASSERT_NE(joint, nullptr);
        app->beginCommandGroup("spur", false);
        spur = storey().createNodeList();
        for (const Vec2& p : {Vec2{4.0f, 1.0f}, Vec2{5.0f, 1.0f}}) {
            arch::NodeSnapshot snapshot;
            snapshot.position = p;
            if (p.x == 4.0f) snapshot.controlPointId = joint->id();
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            spur->addNode(storey().createNode(snapshot));
        }
        app->endCommandGroup();
        storey().walls();
        freeWallId = spur->id();
    }
    arch::NodeList* contour = nullptr;
    arch::NodeList* spur = nullptr;
};

// Each end of the bottom wall's line collects the control points of the run it moves;
// the line starts at (4, 0).
TEST_F(ApplicationDimensionRuns, EachEndCollectsTheStraightRunItMovesAndSkipsWallsOffTheSideList) {
    struct Case {
        const char* name;
        arch::EWallSide side;
        std::vector<Vec2> first;
    };
    const Case cases[] = {
        {"inside, the right side runs straight to (4, 3): all of it moves",
         arch::eWallSideRight,
         {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
        {"outside, the free wall breaks the run at (4, 1): only its first wall moves",
         arch::eWallSideLeft,
         {{4, 0}, {4, 1}}},
    };
    arch::Wall* spurWall = nullptr;
    for (arch::Wall* piece : storey().walls())
        if (!piece->isSlab() && piece->liesOnNodeList(spur)) spurWall = piece;
    ASSERT_NE(spurWall, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::WallCotationEntity* line = dimensionAt({4, 0}, c.side);
        ASSERT_NE(line, nullptr);
        platform::ScopedLogCapture capture;
        open(line);
        EXPECT_EQ(pointsOf(app->editedWallCotationFirstIds.get()), c.first);
        EXPECT_EQ(pointsOf(app->editedWallCotationSecondIds.get()), (std::vector<Vec2>{{0, 0}, {0, 3}}));
        // The free wall was not followed: the ends still move along the room's contour.
        EXPECT_EQ(app->editedCotationFirstNodeLists, std::vector<arch::Id>{contour->id()});
        EXPECT_EQ(app->editedCotationSecondNodeLists, std::vector<arch::Id>{contour->id()});
        ASSERT_FALSE(capture.entries.empty());
        EXPECT_EQ(capture.entries.front().text,
                  "wall2 " + line->endWallEntity()->wall()->toString() + " wallSide2 " +
                      (c.side == arch::eWallSideLeft ? "eWallSideLeft" : "eWallSideRight"));
        if (c.side == arch::eWallSideLeft) {
            EXPECT_TRUE(capture.contains(platform::kLogInfo, "neighbourWall " + spurWall->toString()));
        }
        app->finishWallCotationEdition();
    }
}

// The bottom wall's line from (4, 0), on the inside: its right end moves the whole right side
// of the room, which shares the joint at (4, 1) with the free wall that stays, so the edit
// unhooks the run there. However many lengths were typed before in the same edit, each must
// leave the plan, the outcome and the attempts that an edit typing it alone leaves.
TEST_F(ApplicationDimensionRuns, EveryTypedLengthEndsAsAnEditTypingItAlone) {
    // The first takes a second attempt (its central move leaves the plan invalid); the
    // others are valid at once, down to the ends 0.4 m apart and far out.
    const std::vector<float> values = {4.5f, 3.0f, 0.2f, 6.0f, 4.2f};
    struct Typed {
        std::vector<std::string> plan;
        int outcome;
        std::vector<std::string> attempts;
    };
    const std::vector<std::string> before = velmora_test::planShape(storey());
    // One edit typing the values in turn, then closed without keeping anything.
    const auto type = [&](const std::vector<float>& typed) {
        std::vector<Typed> out;
        core::WallCotationEntity* line = dimensionAt({4, 0}, arch::eWallSideRight);
        EXPECT_NE(line, nullptr);
        if (line == nullptr) return out;
        open(line);
        for (float value : typed) {
            platform::ScopedLogCapture capture;
            app->editWallCotation(value);
            out.push_back(
                {velmora_test::planShape(storey()), app->wallCotationEditionValidity, attempts(capture)});
        }
        app->cancelCommandGroup();
        app->editWallCotation(nullptr, 0.0f, 0.0f, Vec3{0.0f, 0.0f, 0.0f}, false);
        frame();
        EXPECT_EQ(velmora_test::planShape(storey()), before) << "closed without keeping anything";
        return out;
    };
    const std::vector<Typed> inTurn = type(values);
    ASSERT_EQ(inTurn.size(), values.size());
    EXPECT_NE(inTurn.front().plan, before) << "the first length moved the run";
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i]);
        const std::vector<Typed> alone = type({values[i]});
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(inTurn[i].plan, alone[0].plan);
        EXPECT_EQ(inTurn[i].outcome, alone[0].outcome);
        EXPECT_EQ(inTurn[i].attempts, alone[0].attempts);
    }
}

// Two walls each way crossing in a square of 4 m, each a straight list of three walls
// through two crossings: (-4, 0) to (8, 0) and (-4, 4) to (8, 4) across (0, -4) to (0, 8)
// and (4, -4) to (4, 8). The wall from (0, 0) to (4, 0) lies between two crossings.
class ApplicationDimensionCrossings : public ApplicationDimensionEdit {
protected:
    void buildPlan() override {
        const float at[] = {-4, 0, 4, 8};
        app->beginCommandGroup("crossings", false);
        std::vector<arch::Id> points;
        for (int i = 0; i < 16; ++i) points.push_back(storey().createControlPoint()->id());
        for (int direction = 0; direction < 2; ++direction) {
            for (int line = 1; line < 3; ++line) {
                arch::NodeList* list = storey().createNodeList();
                for (int i = 0; i < 4; ++i) {
                    const int x = direction == 0 ? i : line;
                    const int y = direction == 0 ? line : i;
                    arch::NodeSnapshot snapshot = arch_test::wallNode({at[x], at[y]});
                    snapshot.controlPointId = points[static_cast<std::size_t>(y * 4 + x)];
                    list->addNode(storey().createNode(snapshot));
                }
            }
        }
        app->endCommandGroup();
        storey().walls();
    }
    // A dimension line of the wall between the crossings at (0, 0) and (4, 0).
    core::WallCotationEntity* lineBetweenCrossings() {
        for (arch::Wall* piece : storey().walls()) {
            const math::Segment2<float> axis = piece->segment();
            const float low = std::min(axis.start.x, axis.end.x);
            const float high = std::max(axis.start.x, axis.end.x);
            if (std::abs(axis.start.y) > kTolerance || std::abs(axis.end.y) > kTolerance ||
                std::abs(low) > kTolerance || std::abs(high - 4.0f) > kTolerance)
                continue;
            core::WallEntity* entity = site().wallEntityOf(piece);
            if (entity == nullptr) continue;
            if (entity->leftDimensionEntity() != nullptr) return entity->leftDimensionEntity();
            if (entity->rightDimensionEntity() != nullptr) return entity->rightDimensionEntity();
        }
        return nullptr;
    }
};

// Each end moves the straight run it lies on, which goes on through the crossing: the walls
// crossing there stay, so the merge joins the run to them again where they cross it and
// takes out the moved ends, left in the middle of a straight wall. No move can give the
// wall another length; the edit says so and leaves the plan as it found it.
TEST_F(ApplicationDimensionCrossings, ALengthTypedBetweenTwoCrossingsIsInexactAndMovesNothing) {
    const std::vector<std::string> before = velmora_test::planShape(storey());
    for (float change : {0.5f, -0.5f}) {
        SCOPED_TRACE(change);
        const int history = app->undoStack().index();
        core::WallCotationEntity* line = lineBetweenCrossings();
        ASSERT_NE(line, nullptr);
        open(line);
        EXPECT_EQ(pointsOf(app->editedWallCotationFirstIds.get()).size(), 2u)
            << "a crossing and the run beyond";
        EXPECT_EQ(pointsOf(app->editedWallCotationSecondIds.get()).size(), 2u);
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(app->editWallCotation(line->length() + change));
        EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionInexactMove);
        EXPECT_EQ(attempts(capture),
                  (std::vector<std::string>{"central move", "one side move", "other side move", "return"}));
        EXPECT_EQ(velmora_test::planShape(storey()), before) << "before closing";
        app->finishWallCotationEdition();
        frame();
        EXPECT_EQ(app->undoStack().index(), history);
        EXPECT_EQ(velmora_test::planShape(storey()), before) << "after closing";
    }
}

} // namespace
