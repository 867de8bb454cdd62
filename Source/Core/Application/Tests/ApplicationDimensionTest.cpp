// Editing a length by typing it, on the real application over the editing harness: a
// rectangular room of 4 × 3 m with a free wall of 1 m inside it, between (0.6, 1.5) and
// (1.6, 1.5) (its dimension line runs from the left end to the right one, so the "second
// end" is the right one), built through the storey's commands; the dimension lines the
// wall entities make in the plan, the application's own merge solver and the storey's
// validity.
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
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/DimensionTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/EditorCamera.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Math/Segment2.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using namespace dimension_test;

// Slots 24, 26 and 45 as they are heard.
class DimensionListener : public core::ApplicationListener {
public:
    struct ObjectEdit {
        core::Entity* entity;
        Vec2 position;
        bool visible;
        float value;
        float maximum;
    };
    void editCotationChanged(core::Entity* entity, const Vec2& position, bool visible, float value,
                             float maximum) override {
        objectEdits.push_back({entity, position, visible, value, maximum});
    }
    std::vector<ObjectEdit> objectEdits;

    struct WallEdit {
        Vec2 offset;
        bool editing;
        bool invalid;
        float value;
        float second;
    };
    void editWallCotationChanged(core::Application*, const Vec2& offset, bool editing, bool invalid,
                                 float value, float second) override {
        wallEdits.push_back({offset, editing, invalid, value, second});
    }
    void roomCotationEdited(int validity) override { roomCotationEdits.push_back(validity); }

    std::vector<WallEdit> wallEdits;
    std::vector<int> roomCotationEdits;
};

class ApplicationDimensionEdit : public DimensionPlanFixture {
protected:
    void SetUp() override {
        DimensionPlanFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app->addListener(&heard);
        buildPlan();
        frame();
    }
    void TearDown() override {
        if (app) app->removeListener(&heard);
        DimensionPlanFixture::TearDown();
    }

    virtual void buildPlan() {
        path({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
        freeWallId = path({{1.6f, 1.5f}, {0.6f, 1.5f}}, false)->id();
    }

    // The dimension line of the run whose start is a wall of `list` from `from` (plan
    // point of its start end), on side `side`; null when none. Lines are made again as the
    // plan changes, so a test looks one up after each frame.
    core::WallCotationEntity* dimensionAt(const Vec2& from, arch::EWallSide side) {
        for (arch::Wall* piece : storey().walls()) {
            core::WallEntity* entity = site().wallEntityOf(piece);
            if (entity == nullptr) continue;
            for (core::WallCotationEntity* line :
                 {entity->leftDimensionEntity(), entity->rightDimensionEntity()}) {
                if (line == nullptr || line->startSide() != side) continue;
                arch::Wall* start = line->startWallEntity()->wall();
                const Vec3 p = start->controlPoint(static_cast<int>(line->startControlPoint()))->position();
                if (std::abs(p.x - from.x) < kTolerance && std::abs(p.y - from.y) < kTolerance) return line;
            }
        }
        return nullptr;
    }
    // The free wall's line on its left side.
    core::WallCotationEntity* freeWallDimension() {
        core::WallCotationEntity* line = dimensionAt({0.6f, 1.5f}, arch::eWallSideLeft);
        return line != nullptr ? line : dimensionAt({1.6f, 1.5f}, arch::eWallSideLeft);
    }

    void open(core::WallCotationEntity* line) {
        ASSERT_NE(line, nullptr);
        app->editWallCotation(line, line->length(), 10.0f, Vec3{0.0f, 0.0f, 0.0f}, true);
    }
    // The labels of the attempts evaluated, in order, from the captured log.
    static std::vector<std::string> attempts(const platform::ScopedLogCapture& capture) {
        std::vector<std::string> labels;
        for (const platform::LogEntry& entry : capture.entries) {
            const std::size_t at = entry.text.find(" validity ");
            if (at != std::string::npos && entry.text.find("newDistanceBetweenCp") != std::string::npos)
                labels.push_back(entry.text.substr(0, at));
        }
        return labels;
    }
    // The plan positions of the control points with those ids.
    std::vector<Vec2> pointsOf(const std::vector<arch::Id>& ids) {
        std::vector<Vec2> out;
        for (const arch::Id& id : ids) {
            arch::ControlPoint* point = storey().findControlPoint(id);
            out.push_back(point != nullptr ? Vec2{point->position().x, point->position().y}
                                           : Vec2{-99.0f, -99.0f});
        }
        std::sort(out.begin(), out.end(),
                  [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        return out;
    }

    DimensionListener heard;
    // The free wall's list, found by its id each time: the merge solver and undo may
    // replace the list object while keeping its id.
    arch::Id freeWallId;
    arch::NodeList* freeWallList() { return listOf(freeWallId); }
};

// ---- Typed lengths ----

TEST_F(ApplicationDimensionEdit, TypingTheStartingLengthMovesNothingAndClosingLeavesNoHistory) {
    app->toBeSaved = false;
    const int history = app->undoStack().index();
    open(freeWallDimension());
    ASSERT_TRUE(app->hasCommandGroup());
    EXPECT_FALSE(app->editWallCotation(1.0f));
    EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionNoMove);
    expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "the free wall");

    app->finishWallCotationEdition();
    EXPECT_FALSE(app->hasCommandGroup());
    EXPECT_EQ(app->undoStack().index(), history);
    EXPECT_FALSE(app->undoStack().canRedo());
    EXPECT_FALSE(app->toBeSaved);
    EXPECT_FALSE(app->editedWallCotationVisible());
}

// Each case types one length on the free wall's dimension (1 m) and closes the edit.
TEST_F(ApplicationDimensionEdit, ATypedLengthKeepsTheFirstAttemptThatLeavesThePlanValidAndExact) {
    struct Case {
        const char* name;
        float value;
        int outcome;
        std::vector<std::string> attempts;
        // Where the free wall's ends stand before the edit closes.
        std::vector<Vec2> ends;
    };
    const Case cases[] = {
        {"a valid central move: each end by half the difference",
         1.4f,
         arch::eValid,
         {"central move", "return"},
         {{0.4f, 1.5f}, {1.8f, 1.5f}}},
        {"the central move crosses the room's wall: the second end alone by the whole difference",
         3.0f,
         arch::eValid,
         {"central move", "one side move", "return"},
         {{0.6f, 1.5f}, {3.6f, 1.5f}}},
        {"ends within 0.4 of each other: left where they were, the result inexact",
         0.1f,
         arch::eCotationEditionInexactMove,
         {"central move", "one side move", "other side move", "return"},
         {{0.6f, 1.5f}, {1.6f, 1.5f}}},
        {"no valid move: the last resort's central move stays, with the storey's reason",
         4.3f,
         arch::eInvalidUnknown,
         {"central move", "one side move", "other side move", "return"},
         {{-1.05f, 1.5f}, {3.25f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(freeWallDimension());
        platform::ScopedLogCapture capture;
        EXPECT_EQ(app->editWallCotation(c.value), c.outcome == arch::eValid);
        EXPECT_EQ(app->wallCotationEditionValidity, c.outcome);
        EXPECT_EQ(attempts(capture), c.attempts);
        expectNear(positions(freeWallList()), c.ends, "before closing");
        // Closed without keeping anything, so that every case starts from the same plan.
        app->cancelCommandGroup();
        app->editWallCotation(nullptr, 0.0f, 0.0f, Vec3{0.0f, 0.0f, 0.0f}, false);
        expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "after cancelling");
        frame();
    }
}

TEST_F(ApplicationDimensionEdit, EveryTypedLengthTakesThePreviousAttemptBackFirst) {
    open(freeWallDimension());
    struct Step {
        float value;
        std::vector<Vec2> ends;
    };
    const Step steps[] = {
        {1.4f, {{0.4f, 1.5f}, {1.8f, 1.5f}}},    {1.6f, {{0.3f, 1.5f}, {1.9f, 1.5f}}},
        {4.3f, {{-1.05f, 1.5f}, {3.25f, 1.5f}}}, {1.2f, {{0.5f, 1.5f}, {1.7f, 1.5f}}},
        {1.0f, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
    };
    for (const Step& step : steps) {
        app->editWallCotation(step.value);
        expectNear(positions(freeWallList()), step.ends, "after typing " + std::to_string(step.value));
        EXPECT_EQ(storey().controlPoints().size(), 6u) << "after typing " << step.value;
    }
}

TEST_F(ApplicationDimensionEdit, ClosingKeepsAValidEditAsOneUndoStepAndCancelsAnyOther) {
    struct Case {
        const char* name;
        float value;
        int steps;
        bool marked;
        std::vector<Vec2> ends;
    };
    const Case cases[] = {
        {"valid", 1.4f, 1, true, {{0.4f, 1.5f}, {1.8f, 1.5f}}},
        {"invalid", 4.3f, 0, false, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
        {"inexact", 0.1f, 0, false, {{0.6f, 1.5f}, {1.6f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->toBeSaved = false;
        const int history = app->undoStack().index();
        open(freeWallDimension());
        app->editWallCotation(c.value);
        app->finishWallCotationEdition();
        EXPECT_FALSE(app->hasCommandGroup());
        EXPECT_EQ(app->undoStack().index(), history + c.steps);
        EXPECT_EQ(app->toBeSaved, c.marked);
        EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionNoMove);
        expectNear(positions(freeWallList()), c.ends, "after closing");
        if (c.steps > 0) {
            app->undo();
            expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "after undo");
            app->undoStack().discardNewest();
        }
        frame();
    }
}

// Typing the room's width moves its two side walls as wholes, each by half the change.
TEST_F(ApplicationDimensionEdit, ATypedWidthMovesTheSideWallsAsWholes) {
    core::WallCotationEntity* line = dimensionAt({4, 0}, arch::eWallSideRight);
    if (line == nullptr) line = dimensionAt({0, 0}, arch::eWallSideLeft);
    ASSERT_NE(line, nullptr);
    open(line);
    ASSERT_TRUE(app->editWallCotation(line->length() + 0.5f));
    std::vector<Vec2> moved = pointsOf(app->editedWallCotationFirstIds.get());
    const std::vector<Vec2> second = pointsOf(app->editedWallCotationSecondIds.get());
    moved.insert(moved.end(), second.begin(), second.end());
    std::sort(moved.begin(), moved.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    expectNear(moved, {{-0.25f, 0}, {-0.25f, 3}, {4.25f, 0}, {4.25f, 3}}, "the room's corners");
    app->finishWallCotationEdition();
}

TEST_F(ApplicationDimensionEdit, InTheTutorialProjectClosingReportsTheLastOutcome) {
    struct Case {
        const char* name;
        bool tutorial;
        float value;
        std::vector<int> heard;
    };
    const Case cases[] = {
        // The tutorial's rule: walls shorter than 4 m are too short.
        {"tutorial, too short", true, 1.4f, {arch::eWallTooShort}},
        {"tutorial, inexact", true, 0.1f, {arch::eCotationEditionInexactMove}},
        {"another project", false, 1.4f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->setIsTutoProject(c.tutorial);
        heard.roomCotationEdits.clear();
        open(freeWallDimension());
        app->editWallCotation(c.value);
        EXPECT_TRUE(heard.roomCotationEdits.empty()) << "nothing before the edit closes";
        app->finishWallCotationEdition();
        EXPECT_EQ(heard.roomCotationEdits, c.heard);
        frame();
    }
}

// ---- Opening and closing ----

TEST_F(ApplicationDimensionEdit, OpeningCollectsTheEndsAndTellsTheListeners) {
    core::WallCotationEntity* line = freeWallDimension();
    ASSERT_NE(line, nullptr);
    open(line);
    EXPECT_TRUE(app->editedWallCotationVisible());
    EXPECT_EQ(pointsOf(app->editedWallCotationFirstIds.get()), (std::vector<Vec2>{{0.6f, 1.5f}}));
    EXPECT_EQ(pointsOf(app->editedWallCotationSecondIds.get()), (std::vector<Vec2>{{1.6f, 1.5f}}));
    EXPECT_EQ(app->editedCotationFirstNodeLists, std::vector<arch::Id>{freeWallId});
    EXPECT_EQ(app->editedCotationSecondNodeLists, std::vector<arch::Id>{freeWallId});
    EXPECT_FLOAT_EQ(app->mEditedCotationOriginalDimension, line->length());
    EXPECT_NEAR(app->editedCotationDirection[0], 1.0f, 1e-6f);
    EXPECT_NEAR(app->editedCotationDirection[1], 0.0f, 1e-6f);
    EXPECT_EQ(app->editedCotationScreenOffset[0], line->screenOffset().x);
    EXPECT_EQ(app->editedCotationScreenOffset[1], line->screenOffset().y);
    EXPECT_EQ(app->wallCotationEditionValidity, arch::eCotationEditionNoMove);
    ASSERT_EQ(heard.wallEdits.size(), 1u);
    const DimensionListener::WallEdit& opened = heard.wallEdits[0];
    EXPECT_EQ(opened.offset, (Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(opened.editing);
    EXPECT_TRUE(opened.invalid) << "the outcome before any edit is 8";
    EXPECT_FLOAT_EQ(opened.value, line->length());
    EXPECT_FLOAT_EQ(opened.second, 10.0f);

    // A valid length, then another dimension opened: the first edit is closed (kept) first.
    ASSERT_TRUE(app->editWallCotation(1.4f));
    const int history = app->undoStack().index();
    core::WallCotationEntity* other = dimensionAt({0.0f, 0.0f}, arch::eWallSideRight);
    if (other == nullptr) other = dimensionAt({4.0f, 0.0f}, arch::eWallSideRight);
    ASSERT_NE(other, nullptr);
    open(other);
    ASSERT_EQ(heard.wallEdits.size(), 3u);
    EXPECT_FALSE(heard.wallEdits[1].editing);
    EXPECT_FALSE(heard.wallEdits[1].invalid);
    EXPECT_EQ(heard.wallEdits[1].value, 0.0f);
    EXPECT_TRUE(heard.wallEdits[2].editing);
    EXPECT_FALSE(heard.wallEdits[2].invalid) << "the closed edit's outcome was valid";
    EXPECT_EQ(app->undoStack().index(), history + 1);
    EXPECT_TRUE(app->hasCommandGroup());
    app->finishWallCotationEdition();
}

TEST_F(ApplicationDimensionEdit, AnEditOpenedInsideAGroupUsesThatGroupAndClosesIt) {
    utilities::UndoCommandGroup* outer = app->beginCommandGroup("outer", false);
    open(freeWallDimension());
    EXPECT_EQ(app->currentCommandGroup.get(), outer);
    app->finishWallCotationEdition();
    EXPECT_FALSE(app->hasCommandGroup());
}

TEST_F(ApplicationDimensionEdit, WithoutAnOpenEditATypedLengthAndClosingDoNothing) {
    const int history = app->undoStack().index();
    EXPECT_FALSE(app->editWallCotation(2.0f));
    app->finishWallCotationEdition();
    EXPECT_TRUE(heard.wallEdits.empty());
    EXPECT_EQ(app->undoStack().index(), history);
    expectNear(positions(freeWallList()), {{0.6f, 1.5f}, {1.6f, 1.5f}}, "the free wall");
    EXPECT_EQ(app->editedWallCotationPosition(), (Vec2{0.0f, 0.0f}));
}

} // namespace

namespace {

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

} // namespace

namespace {

// Where the editors sit: world points through the harness's plan camera (50 px per metre,
// (0, 0) at the screen's centre, y down), in points of the facade's screen scale.
class ApplicationDimensionEditors : public ApplicationDimensionEdit {
protected:
    Vec2 expectedScreen(const Vec3& world) {
        platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
        const float scale = platform != nullptr ? static_cast<float>(platform->getScreenScale()) : 1.0f;
        const Vec2 pixels = toScreen(world);
        return {pixels.x / scale, pixels.y / scale};
    }
};

TEST_F(ApplicationDimensionEditors, AnObjectDimensionStoresItsEditorAndANullOneOnlyTellsTheListeners) {
    core::ObjectCotationEntity line;
    app->setEditedObjectCotation(&line, Vec3{1.0f, 1.0f, 0.0f}, true, 0.8f, 2.5f);
    const Vec2 expected = expectedScreen({1.0f, 1.0f, 0.0f});
    EXPECT_EQ(app->editedObjectCotation, &line);
    EXPECT_TRUE(app->editCotationVisible());
    EXPECT_NEAR(app->editCotationPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(app->editCotationPosition().y, expected.y, 0.01f);
    EXPECT_FLOAT_EQ(app->editCotationValue(), 0.8f);
    EXPECT_FLOAT_EQ(app->editCotationRangeMax(), 2.5f);
    ASSERT_EQ(heard.objectEdits.size(), 1u);
    EXPECT_EQ(heard.objectEdits[0].entity, &line);
    EXPECT_EQ(heard.objectEdits[0].position, app->editCotationPosition());
    EXPECT_TRUE(heard.objectEdits[0].visible);
    EXPECT_FLOAT_EQ(heard.objectEdits[0].value, 0.8f);
    EXPECT_FLOAT_EQ(heard.objectEdits[0].maximum, 2.5f);

    app->setEditedObjectCotation(nullptr, Vec3{3.0f, 2.0f, 0.0f}, false, 0.1f, 0.2f);
    ASSERT_EQ(heard.objectEdits.size(), 2u);
    EXPECT_EQ(heard.objectEdits[1].entity, nullptr);
    EXPECT_EQ(heard.objectEdits[1].position, (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(heard.objectEdits[1].visible);
    EXPECT_EQ(app->editedObjectCotation, &line) << "the stored state is kept";
    EXPECT_TRUE(app->editCotationVisible());
    EXPECT_NEAR(app->editCotationPosition().x, expected.x, 0.01f);
    EXPECT_FLOAT_EQ(app->editCotationValue(), 0.8f);

    // The entities' face: anything that is not an object dimension counts as none.
    app->setCotationEdition(static_cast<core::Entity*>(&line), Vec3{0.0f, 0.0f, 0.0f}, true, 0.3f, 0.4f);
    EXPECT_EQ(heard.objectEdits.back().entity, &line);
    app->hideCotationEdition();
}

TEST_F(ApplicationDimensionEditors, ATypedDistanceReachesTheOpenObjectDimensionOnly) {
    arch::Object* sofa = sofaAt(2.0f, 1.0f);
    ASSERT_NE(sofa, nullptr);
    const int history = app->undoStack().index();
    app->editCotation(0.5f);
    EXPECT_EQ(app->undoStack().index(), history) << "no dimension open";

    // A distance dimension of the sofa: the typed value moves the sofa, as one undo step,
    // and the dimension then closes its editor.
    const Vec3 before = sofa->transform().position;
    core::ObjectCotationEntity line;
    line.construct(3, core::ObjectCotationEntity::kKindDistance);
    line.setTarget(site().objectEntityOf(sofa));
    app->setEditedObjectCotation(&line, before, true, 0.0f, 3.0f);
    app->editCotation(before.x + 0.5f);
    EXPECT_GT(std::abs(sofa->transform().position.x - before.x), 0.1f);
    EXPECT_EQ(app->undoStack().index(), history + 1);
    ASSERT_FALSE(heard.objectEdits.empty());
    EXPECT_EQ(heard.objectEdits.back().entity, &line);
    EXPECT_FALSE(heard.objectEdits.back().visible);
    line.setTarget(nullptr);
}

TEST_F(ApplicationDimensionEditors, TheWallEditorSitsAtTheMiddleOfTheEndsMovedByTheLineOffset) {
    core::WallCotationEntity* line = freeWallDimension();
    ASSERT_NE(line, nullptr);
    const Vec2 offset = line->screenOffset();
    open(line);
    core::EditorCamera* cameras = core::EditorCamera::getInstance();
    ASSERT_NE(cameras, nullptr);
    const Vec3 scale = cameras->getScreenScaleAtDistance(0.0f);
    const Vec2 expected = expectedScreen({1.1f + offset.x * scale.x, 1.5f + offset.y * scale.y, 0.0f});
    EXPECT_NE(offset, (Vec2{0.0f, 0.0f})) << "the line lies off the wall";
    EXPECT_NEAR(app->editedWallCotationPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(app->editedWallCotationPosition().y, expected.y, 0.01f);
    app->finishWallCotationEdition();
    EXPECT_EQ(app->editedWallCotationPosition(), (Vec2{0.0f, 0.0f}));
}

} // namespace

namespace {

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
