// Painting walls by dragging a material onto a face: what a drop paints (one side, or the
// whole surface when the finger is near an end of the face), the command group that makes
// it one undo step or nothing, the guide lines, the quiet calls, and the paint as drawn.
//
// The scene's screen distance is the fake's: 100 screen points per metre of plan, and no
// skin density, so the reach near an end is 40 points, 0.4 m.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "Engine3D/Tests/MaterialTestSupport.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using core::WallEntity;
using engine3D::testing::classify;
using engine3D::testing::Seen;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr int kLeft = arch::eWallSideLeft;
constexpr int kRight = arch::eWallSideRight;
// The reach near an end of a face, in metres of plan at the fake's scale.
constexpr float kReach = 0.4f;

// One long side of one piece.
using Side = std::pair<arch::Wall*, int>;

class WallEntityPaint : public wall_faces_test::WallFacesFrame {
protected:
    void SetUp() override {
        WallFacesFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        frame(arch::eEditionMode3D);
    }

    static std::shared_ptr<engine3D::Material> material(const std::string& name) {
        auto made = std::make_shared<engine3D::Material>();
        made->setName(name);
        return made;
    }

    // The wall chunk at altitude 0 between a and b, either way.
    arch::Wall* between(Vec2 a, Vec2 b) {
        for (arch::Wall* wall : storey().walls()) {
            const math::Segment2<float> axis = wall->segment();
            const bool along = (axis.start == a && axis.end == b) || (axis.start == b && axis.end == a);
            if (along && !wall->isSlab() && std::fabs(wall->altitude()) < 1e-4f) return wall;
        }
        ADD_FAILURE() << "no wall between the two points";
        return nullptr;
    }
    // The point of the long face `side` at `fraction` of the way along its footprint edge.
    static Vec3 onFace(arch::Wall* wall, int side, float fraction) {
        const math::Segment2<float> edge = wall->geometrySegment(static_cast<arch::EWallSide>(side));
        const Vec2 at = edge.start + (edge.end - edge.start) * fraction;
        return {at.x, at.y, 1.0f};
    }
    // The side of the wall turned towards the room.
    static int sideTowards(arch::Wall* wall, arch::Room* room) {
        return wall->roomOnSideWithoutContaining(arch::eWallSideLeft) == room ? kLeft : kRight;
    }

    // A whole gesture over one face of the wall's entity.
    void enter(arch::Wall* wall, int face, const Vec3& at, bool quiet = false) {
        EXPECT_TRUE(entityOf(wall)->dragEntered(entityOf(wall)->face(face), at, dragged, quiet));
    }
    void move(arch::Wall* wall, int face, const Vec3& at, bool quiet = false) {
        entityOf(wall)->dragMoved(entityOf(wall)->face(face), at, dragged, quiet);
    }
    void exit(arch::Wall* wall, bool quiet = false) {
        entityOf(wall)->dragExited(entityOf(wall)->face(kLeft), {}, dragged, quiet);
    }
    void drop(arch::Wall* wall, int face, const Vec3& at, bool quiet = false) {
        entityOf(wall)->dropped(entityOf(wall)->face(face), at, dragged, quiet);
    }
    void dropOn(arch::Wall* wall, int face, const Vec3& at) {
        enter(wall, face, at);
        drop(wall, face, at);
    }
    WallEntity* entityOf(arch::Wall* wall) { return wallEntityOf(wall); }

    // The materials of the side's node-anchor sides at both ends ("-" where there is none).
    static std::pair<std::string, std::string> sideMaterials(arch::Wall* wall, int side) {
        std::string names[2];
        for (int end : {0, 1}) {
            arch::NodeAnchorSide* anchorSide = wall->nodeAnchorSide(end, static_cast<arch::EWallSide>(side));
            names[end] = anchorSide != nullptr ? anchorSide->material() : "-";
        }
        return {names[0], names[1]};
    }
    // The long sides of every chunk of the storey with `name` at either end; each painted
    // side must have it at both.
    std::set<Side> paintedSides(const std::string& name) {
        std::set<Side> painted;
        for (arch::Wall* wall : storey().walls()) {
            if (wall->isSlab()) continue;
            for (int side : {kLeft, kRight}) {
                const auto [start, end] = sideMaterials(wall, side);
                if (start != name && end != name) continue;
                EXPECT_EQ(start, name) << wall->toString() << " side " << side;
                EXPECT_EQ(end, name) << wall->toString() << " side " << side;
                painted.insert({wall, side});
            }
        }
        return painted;
    }
    // The materials of every long side of every chunk.
    std::vector<std::pair<std::string, std::string>> allSideMaterials() {
        std::vector<std::pair<std::string, std::string>> all;
        for (arch::Wall* wall : storey().walls())
            for (int side : {kLeft, kRight}) all.push_back(sideMaterials(wall, side));
        return all;
    }
    // The sides of the room's chunks turned towards it.
    std::set<Side> roomSides(arch::Room* room) {
        std::set<Side> sides;
        for (arch::Wall* wall : storey().walls())
            for (int side : {kLeft, kRight})
                if (!wall->isSlab() &&
                    wall->roomOnSideWithoutContaining(static_cast<arch::EWallSide>(side)) == room)
                    sides.insert({wall, side});
        return sides;
    }
    // The steps the history can undo.
    int undoSteps() const { return host->history.index() + 1; }

    std::shared_ptr<engine3D::Material> dragged = material("parquet_022");
};

// ---- What a drop paints ----

TEST_F(WallEntityPaint, ADropInTheMiddleOfALongFacePaintsThatSideAloneInOneStep) {
    arch::Room* made = room(0, 0, 5, 4);
    arch::Wall* south = between({0, 0}, {5, 0});
    const int inside = sideTowards(south, made);
    dropOn(south, inside, onFace(south, inside, 0.5f));

    EXPECT_EQ(paintedSides("parquet_022"), (std::set<Side>{{south, inside}}));
    std::vector<arch::NodeAnchorSide*> anchorSides;
    for (int end : {0, 1})
        anchorSides.push_back(south->nodeAnchorSide(end, static_cast<arch::EWallSide>(inside)));
    for (arch::NodeAnchorSide* anchorSide : anchorSides) EXPECT_EQ(anchorSide->anchor()->node()->flags(), 1u);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(entityScene->recentMaterials, std::vector<std::string>{"parquet_022"});

    host->history.undo();
    EXPECT_TRUE(paintedSides("parquet_022").empty());
    for (arch::NodeAnchorSide* anchorSide : anchorSides) EXPECT_EQ(anchorSide->anchor()->node()->flags(), 0u);
    host->history.redo();
    EXPECT_EQ(paintedSides("parquet_022").size(), 1u);
}

// Near either end of any face of a closed room, on either side, the paint goes once around
// the surface: the four sides inside, or the four outside.
TEST_F(WallEntityPaint, NearAnEndThePaintGoesRoundTheRoomOnThatSide) {
    arch::Room* made = room(0, 0, 5, 4);
    const std::vector<std::pair<Vec2, Vec2>> edges{
        {{0, 0}, {5, 0}}, {{5, 0}, {5, 4}}, {{5, 4}, {0, 4}}, {{0, 4}, {0, 0}}};
    const std::set<Side> inside = roomSides(made);
    ASSERT_EQ(inside.size(), 4u);
    std::set<Side> outside;
    for (const Side& side : inside) outside.insert({side.first, side.second == kLeft ? kRight : kLeft});

    for (const auto& [a, b] : edges)
        for (const bool in : {true, false})
            for (const float fraction : {0.02f, 0.98f}) {
                arch::Wall* wall = between(a, b);
                const int side =
                    in ? sideTowards(wall, made) : (sideTowards(wall, made) == kLeft ? kRight : kLeft);
                SCOPED_TRACE(wall->toString() + (in ? " inside at " : " outside at ") +
                             std::to_string(fraction));
                const int steps = undoSteps();
                dropOn(wall, side, onFace(wall, side, fraction));
                EXPECT_EQ(paintedSides("parquet_022"), in ? inside : outside);
                EXPECT_EQ(undoSteps(), steps + 1);

                std::vector<WallEntity::PaintTarget> targets;
                entityOf(wall)->collectPaintTargets(side, targets);
                ASSERT_EQ(targets.size(), 4u);
                EXPECT_EQ(targets.front().entity, entityOf(wall));
                std::set<Side> reached;
                for (const WallEntity::PaintTarget& target : targets)
                    reached.insert({target.entity->wall(), target.side});
                EXPECT_EQ(reached, in ? inside : outside) << "each side once";
                host->history.undo();
                EXPECT_TRUE(paintedSides("parquet_022").empty());
            }
}

// Two rooms side by side: the shared wall runs one way for one room and the other way for
// the other, and three walls meet at each end of it. The paint of either room stays in it.
TEST_F(WallEntityPaint, ThePaintOfOneRoomStaysInItAcrossASharedWall) {
    arch::Room* west = room(0, 0, 5, 4);
    arch::ControlPoint* c50 = west->contour()->findNodeAt({5, 0}, 1e-4f)->controlPoint();
    arch::ControlPoint* c54 = west->contour()->findNodeAt({5, 4}, 1e-4f)->controlPoint();
    arch::Room* east = model_test::roomOn(storey(), *plan, 0.0f, 2.5f, {{5, 0}, {9, 0}, {9, 4}, {5, 4}},
                                          {c50, nullptr, nullptr, c54});
    frame(arch::eEditionMode3D);
    ASSERT_EQ(roomSides(east).size(), 4u);

    struct Case {
        const char* name;
        Vec2 a, b;
        arch::Room* room;
        float fraction;
    };
    const Case cases[] = {
        {"east room from its south wall", {5, 0}, {9, 0}, east, 0.03f},
        {"east room from its north wall", {9, 4}, {5, 4}, east, 0.97f},
        {"east room from the shared wall", {5, 0}, {5, 4}, east, 0.03f},
        {"west room from the shared wall", {5, 0}, {5, 4}, west, 0.97f},
        {"west room from its west wall", {0, 4}, {0, 0}, west, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Wall* wall = between(c.a, c.b);
        const int side = sideTowards(wall, c.room);
        dropOn(wall, side, onFace(wall, side, c.fraction));
        EXPECT_EQ(paintedSides("parquet_022"), roomSides(c.room));
        host->history.undo();
    }
}

// A free wall has no neighbour beyond its ends: the paint turns round them onto the other
// side. An L of two free walls is painted on its four sides from a corner of either.
TEST_F(WallEntityPaint, OnAFreeWallThePaintTurnsRoundItsFreeEnds) {
    arch::NodeList* path = plan->list(0.0f);
    plan->node(path, {0, 0});
    plan->node(path, {4, 0});
    plan->node(path, {4, 3});
    arch::Wall* lone = freeWall({0, 6}, {4, 6});
    frame(arch::eEditionMode3D);
    arch::Wall* first = between({0, 0}, {4, 0});
    arch::Wall* second = between({4, 0}, {4, 3});
    const std::set<Side> both{{lone, kLeft}, {lone, kRight}};
    const std::set<Side> all{{first, kLeft}, {first, kRight}, {second, kLeft}, {second, kRight}};

    struct Case {
        const char* name;
        arch::Wall* wall;
        int side;
        float fraction;
        std::set<Side> painted;
    };
    const std::vector<Case> cases{
        {"a lone wall near one end", lone, kLeft, 0.02f, both},
        {"a lone wall near the other end", lone, kRight, 0.98f, both},
        {"the L near its corner, inside", first, kLeft, 0.02f, all},
        {"the L near a free end, outside", second, kRight, 0.98f, all},
        {"a lone wall in the middle", lone, kLeft, 0.5f, {{lone, kLeft}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn(c.wall, c.side, onFace(c.wall, c.side, c.fraction));
        EXPECT_EQ(paintedSides("parquet_022"), c.painted);
        host->history.undo();
    }
}

// Pieces stacked between the same two control points take the paint of a side together
// when they face the same room (or no room) on it: a room's wall cut in two by a low free
// wall along it, and a free wall standing on another between the same points (no
// neighbour there, and each dressed by its own path: the other piece is reached only as
// stacked). A room above, on the same corners, faces the pieces above: they do not follow.
TEST_F(WallEntityPaint, StackedPiecesFacingTheSameRoomArePaintedTogether) {
    const auto lowPath = [this](arch::ControlPoint* a, arch::ControlPoint* b) {
        arch::NodeList* low = plan->list(0.0f);
        plan->height = 1.0f;
        plan->node(low, a->position().xy(), a);
        plan->node(low, b->position().xy(), b);
        plan->height = 2.5f;
    };
    const auto chunksBetween = [](arch::ControlPoint* a, arch::ControlPoint* b) {
        std::vector<arch::Wall*> chunks;
        for (arch::Wall* wall : model_test::piecesBetween(a, b))
            if (!wall->isSlab()) chunks.push_back(wall);
        return chunks;
    };
    const auto corner = [](arch::Room* room, Vec2 at) {
        return room->contour()->findNodeAt(at, 1e-4f)->controlPoint();
    };

    arch::Room* cutRoom = room(0, 0, 5, 4);
    lowPath(corner(cutRoom, {0, 0}), corner(cutRoom, {5, 0}));
    arch::NodeList* high = plan->list(1.0f);
    plan->height = 1.5f;
    arch::ControlPoint* f0 = plan->node(high, {10, 0})->controlPoint();
    arch::ControlPoint* f1 = plan->node(high, {14, 0})->controlPoint();
    plan->height = 2.5f;
    lowPath(f0, f1);
    arch::Room* lower = room(20, 0, 25, 4);
    std::vector<arch::ControlPoint*> corners;
    for (Vec2 at : {Vec2{20, 0}, Vec2{25, 0}, Vec2{25, 4}, Vec2{20, 4}}) corners.push_back(corner(lower, at));
    arch::Room* upper =
        model_test::roomOn(storey(), *plan, 2.75f, 2.4f, {{20, 0}, {25, 0}, {25, 4}, {20, 4}}, corners);
    frame(arch::eEditionMode3D);

    const std::vector<arch::Wall*> cutChunks =
        chunksBetween(corner(cutRoom, {0, 0}), corner(cutRoom, {5, 0}));
    ASSERT_EQ(cutChunks.size(), 2u) << "the room's south wall cut at 1 m";
    const std::vector<arch::Wall*> freeChunks = chunksBetween(f0, f1);
    ASSERT_EQ(freeChunks.size(), 2u);
    const std::set<Side> freeSides{
        {freeChunks[0], kLeft}, {freeChunks[0], kRight}, {freeChunks[1], kLeft}, {freeChunks[1], kRight}};
    arch::Wall* lowerSouth = between({20, 0}, {25, 0});
    ASSERT_EQ(roomSides(upper).size(), 4u);

    struct Case {
        std::string name;
        arch::Wall* wall;
        int side;
        std::set<Side> painted;
    };
    std::vector<Case> cases;
    for (arch::Wall* chunk : cutChunks)
        cases.push_back({"the cut room from " + chunk->toString(), chunk, sideTowards(chunk, cutRoom),
                         roomSides(cutRoom)});
    for (arch::Wall* chunk : freeChunks)
        cases.push_back({"the free walls from " + chunk->toString(), chunk, kLeft, freeSides});
    cases.push_back({"the room below another", lowerSouth, sideTowards(lowerSouth, lower), roomSides(lower)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.painted.count({c.wall, c.side}), 1u);
        dropOn(c.wall, c.side, onFace(c.wall, c.side, 0.02f));
        EXPECT_EQ(paintedSides("parquet_022"), c.painted);
        host->history.undo();
    }
}

// A fence or mesh material dresses both sides of each wall it reaches, and the top
// follows it.
TEST_F(WallEntityPaint, AFenceMaterialPaintsBothSidesAndTheTopFollows) {
    dragged = material("grillage_001");
    arch::Room* made = room(0, 0, 5, 4);
    arch::Wall* south = between({0, 0}, {5, 0});
    const int inside = sideTowards(south, made);

    dropOn(south, inside, onFace(south, inside, 0.5f));
    EXPECT_EQ(paintedSides("grillage_001"), (std::set<Side>{{south, kLeft}, {south, kRight}}));
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entityOf(south)->faceTopMaterialName.get(), "grillage_001");
    host->history.undo();

    dropOn(south, inside, onFace(south, inside, 0.02f));
    std::set<Side> every = roomSides(made);
    for (const Side& side : roomSides(made))
        every.insert({side.first, side.second == kLeft ? kRight : kLeft});
    EXPECT_EQ(paintedSides("grillage_001"), every);
}

// Over the ends, the top or the bottom nothing is painted; the group still opens and the
// drop ends it, as an undo step holding nothing.
TEST_F(WallEntityPaint, TheEndsTopAndBottomPaintNothing) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    frame(arch::eEditionMode3D);
    for (int face : {0, 2, 3, 5, arch::kWallFaceTop, arch::kWallFaceBottom}) {
        SCOPED_TRACE(face);
        enter(wall, face, {2, 0, 1});
        EXPECT_EQ(host->openGroups().size(), 1u);
        EXPECT_EQ(entityOf(wall)->enteredFace(), entityOf(wall)->face(face));
        drop(wall, face, {2, 0, 1});
        EXPECT_TRUE(host->openGroups().empty());
        EXPECT_TRUE(paintedSides("parquet_022").empty());
        EXPECT_FALSE(entityOf(wall)->startPaintLineSubEntity()->isVisible());
    }
}

// A face that shows no longer than three reaches from the finger to its two ends paints
// only itself, even near an end, and shows no guide lines.
TEST_F(WallEntityPaint, AFaceShortOnScreenPaintsOnlyItselfWithoutGuideLines) {
    arch::Room* made = room(0, 0, 1, 3);
    arch::Wall* shortWall = between({0, 0}, {1, 0});
    const int inside = sideTowards(shortWall, made);
    const Vec3 nearEnd = onFace(shortWall, inside, 0.05f);
    const math::Segment2<float> face = shortWall->geometrySegment(static_cast<arch::EWallSide>(inside));
    ASSERT_LE((face.end - face.start).length(), 3 * kReach);
    enter(shortWall, inside, nearEnd);
    EXPECT_FALSE(entityOf(shortWall)->startPaintLineSubEntity()->isVisible());
    EXPECT_FALSE(entityOf(shortWall)->endPaintLineSubEntity()->isVisible());
    drop(shortWall, inside, nearEnd);
    EXPECT_EQ(paintedSides("parquet_022"), (std::set<Side>{{shortWall, inside}}));

    // Zoomed in, the same face is long enough on screen to spread the paint.
    host->history.undo();
    entityScene->screenPointsPerMetre = 400.0f;
    dropOn(shortWall, inside, nearEnd);
    EXPECT_EQ(paintedSides("parquet_022"), roomSides(made));
}

// ---- The group ----

// Leaving the wall undoes the preview and leaves the history as it was, whatever was
// painted before.
TEST_F(WallEntityPaint, LeavingTheWallRestoresEveryMaterialAndTheHistory) {
    arch::Room* made = room(0, 0, 5, 4);
    arch::Wall* south = between({0, 0}, {5, 0});
    const int inside = sideTowards(south, made);
    dragged = material("beige_010");
    dropOn(south, inside, onFace(south, inside, 0.5f));
    const auto before = allSideMaterials();
    const int steps = undoSteps();

    dragged = material("parquet_022");
    enter(south, inside, onFace(south, inside, 0.5f));
    EXPECT_EQ(entityOf(south)->dragCommandGroup(), host->openGroups().front());
    // Moves repaint from scratch: the middle paints one side, the corner the room.
    move(south, inside, onFace(south, inside, 0.02f));
    EXPECT_EQ(paintedSides("parquet_022"), roomSides(made));
    move(south, inside, onFace(south, inside, 0.5f));
    EXPECT_EQ(paintedSides("parquet_022").size(), 1u);
    move(south, inside, onFace(south, inside, 0.98f));
    EXPECT_EQ(paintedSides("parquet_022"), roomSides(made));

    exit(south);
    EXPECT_EQ(allSideMaterials(), before);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(entityOf(south)->dragCommandGroup(), nullptr);
    EXPECT_EQ(entityOf(south)->enteredFace(), nullptr);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(entityScene->recentMaterials, std::vector<std::string>{"beige_010"});
}

// Entering a selected wall empties the selection; a group left open is ended first.
TEST_F(WallEntityPaint, EnteringClearsTheSelectionAndEndsAGroupLeftOpen) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    tools->select(wall);
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(entityOf(wall)->isSelected());
    host->beginCommandGroup("left open", false);
    enter(wall, kLeft, onFace(wall, kLeft, 0.5f));
    EXPECT_TRUE(tools->selection.get().empty());
    EXPECT_EQ(host->openGroups().size(), 1u);
    drop(wall, kLeft, onFace(wall, kLeft, 0.5f));
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(paintedSides("parquet_022").size(), 1u);
}

// With the final flag set: entering only answers, moving does nothing, leaving and dropping
// only hide the guide lines (the drop also forgets the face); a real drag's group stays.
TEST_F(WallEntityPaint, QuietCallsDoOnlyTheirShare) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    frame(arch::eEditionMode3D);
    WallEntity* entity = entityOf(wall);
    const Vec3 middle = onFace(wall, kLeft, 0.5f);
    enter(wall, kLeft, middle, true);
    move(wall, kLeft, middle, true);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(entity->enteredFace(), nullptr);
    EXPECT_TRUE(paintedSides("parquet_022").empty());

    enter(wall, kLeft, middle);
    ASSERT_TRUE(entity->startPaintLineSubEntity()->isVisible());
    exit(wall, true);
    EXPECT_FALSE(entity->startPaintLineSubEntity()->isVisible());
    EXPECT_FALSE(entity->endPaintLineSubEntity()->isVisible());
    EXPECT_EQ(entity->enteredFace(), entity->face(kLeft));
    EXPECT_EQ(host->openGroups().size(), 1u);
    move(wall, kLeft, onFace(wall, kLeft, 0.02f), true);
    EXPECT_EQ(paintedSides("parquet_022").size(), 1u) << "the quiet move repainted nothing";
    drop(wall, kLeft, middle, true);
    EXPECT_EQ(entity->enteredFace(), nullptr);
    EXPECT_EQ(host->openGroups().size(), 1u);
    EXPECT_TRUE(entityScene->recentMaterials.empty());
    drop(wall, kLeft, middle);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(entityScene->recentMaterials, std::vector<std::string>{"parquet_022"});
}

// ---- Guide lines ----

// Each line stands a reach inside an end of the face, 0.1 m towards the camera, from the
// wall's base to its top. Later moves move them; a face short on screen does not hide
// them, the drop does.
TEST_F(WallEntityPaint, GuideLinesStandInsideTheEndsTowardsTheCamera) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0}, 0.5f);
    frame(arch::eEditionMode3D);
    WallEntity* entity = wallEntityOf(wall);
    usePerspectiveCamera({0.4f, -6.0f, 1.2f}, {0.4f, 0.0f, 1.2f});
    // The right face runs from (0, -0.1) to (4, -0.1).
    enter(wall, kRight, onFace(wall, kRight, 0.5f));
    const Vec2 p2{3.6f, -0.1f};
    const Vec2 q2 = p2 + (Vec2{0.4f, -6.0f} - p2).normalized() * 0.1f;
    const struct {
        core::SubEntity* line;
        Vec2 at;
    } lines[] = {{entity->startPaintLineSubEntity(), {0.4f, -0.2f}}, {entity->endPaintLineSubEntity(), q2}};
    std::vector<engine3D::Renderable*> renderables;
    for (const auto& [line, at] : lines) {
        EXPECT_TRUE(line->isVisible());
        ASSERT_EQ(line->renderables().size(), 1u);
        engine3D::Renderable* renderable = line->renderable(0);
        renderables.push_back(renderable);
        EXPECT_EQ(renderable->getName().value_or(""), "WallPaintLine");
        EXPECT_EQ(renderable->getRenderLayers(), 64u);
        EXPECT_EQ(renderable->getScene(), host->getArchitectureScene());
        EXPECT_EQ(renderable->getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_LINES));
        const std::vector<Vec3> ends = renderable->getVertexData()->getPositions();
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_TRUE(Vec3::isEqual(ends[0], {at.x, at.y, 0.5f}, 1e-5f))
            << ends[0].x << ", " << ends[0].y << ", " << ends[0].z;
        EXPECT_TRUE(Vec3::isEqual(ends[1], {at.x, at.y, 3.0f}, 1e-5f))
            << ends[1].x << ", " << ends[1].y << ", " << ends[1].z;
    }

    // Zoomed out the face is short on screen: nothing moves, nothing hides; the paint stays
    // on the face.
    entityScene->screenPointsPerMetre = 20.0f;
    move(wall, kRight, onFace(wall, kRight, 0.3f));
    for (const auto& [line, at] : lines) {
        EXPECT_TRUE(line->isVisible());
        EXPECT_TRUE(Vec3::isEqual(line->renderable(0)->getVertexData()->getPositions()[0], {at.x, at.y, 0.5f},
                                  1e-5f));
    }
    // Zoomed in, the lines move nearer the ends, in the same renderables.
    entityScene->screenPointsPerMetre = 200.0f;
    move(wall, kRight, onFace(wall, kRight, 0.5f));
    EXPECT_EQ(entity->startPaintLineSubEntity()->renderable(0), renderables[0]);
    EXPECT_NEAR(entity->startPaintLineSubEntity()->renderable(0)->getVertexData()->getPositions()[0].x, 0.2f,
                0.01f);
    drop(wall, kRight, onFace(wall, kRight, 0.5f));
    for (const auto& [line, at] : lines) EXPECT_FALSE(line->isVisible());
}

// ---- As drawn ----

class WallEntityPaintDrawing : public WallEntityPaint {
protected:
    void SetUp() override {
        WallEntityPaint::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Made once the resource folder exists, so that the guide lines take its colour.
        skin = std::make_unique<core::SkinManager>();
        proto::engine3D::Material red = engine3D::testing::storedMaterial("velmora_test_red");
        engine3D::testing::setDiffuse(red, 1.0f, 0.0f, 0.0f);
        proto::engine3D::MaterialUniforms& uniforms = *red.mutable_uniforms(0);
        uniforms.set_shader_program_auto_selection_mask(0);
        uniforms.mutable_shader_program()->set_vertex_shader_path("Shader/DiffuseColor.vsh");
        uniforms.mutable_shader_program()->set_fragment_shader_path("Shader/DiffuseColor.fsh");
        engine3D::testing::writeMaterial(materialsFolder() + "/velmora_test_red.mat", red);
        dragged = material("velmora_test_red");
    }
    void TearDown() override {
        WallEntityPaint::TearDown();
        skin.reset();
    }

    static int distance(const engine3D::testing::Rgba& a, const engine3D::testing::Rgba& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }
    // The pixels where `with` differs from `without` and comes nearer the colour: where a
    // line of that colour covers (at least partly) what the other picture shows.
    static int pixelsAdded(const engine3D::testing::Picture& with, const engine3D::testing::Picture& without,
                           const engine3D::testing::Rgba& colour) {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const engine3D::testing::Rgba seen = with.at(x, y);
                const engine3D::testing::Rgba under = without.at(x, y);
                count +=
                    distance(seen, under) > 30 && distance(seen, colour) < distance(under, colour) ? 1 : 0;
            }
        return count;
    }

    std::unique_ptr<core::SkinManager> skin;
};

TEST_F(WallEntityPaintDrawing, TheDroppedMaterialShowsOnItsFaceAndTheGuideLinesDuringTheDrag) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    frame(arch::eEditionMode3D);
    site->groundEntity()->setVisible(false);
    const math::Vector4<float> line = skin->dimensionLineSelectedColor.get();
    const engine3D::testing::Rgba lineColour{static_cast<int>(std::lround(line.x * 255)),
                                             static_cast<int>(std::lround(line.y * 255)),
                                             static_cast<int>(std::lround(line.z * 255)), 255};
    // The left face looks towards +y.
    usePerspectiveCamera({2.0f, 6.0f, 1.25f}, {2.0f, 0.0f, 1.25f});
    enter(wall, kLeft, onFace(wall, kLeft, 0.5f));
    frame(arch::eEditionMode3D);
    const engine3D::testing::Picture during = draw();
    drop(wall, kLeft, onFace(wall, kLeft, 0.5f));
    frame(arch::eEditionMode3D);
    const engine3D::testing::Picture left = draw();

    // Two lines of about 90 pixels each, the wall's height seen from 6 m.
    EXPECT_GT(pixelsAdded(during, left, lineColour), 2 * 60) << "the guide lines during the drag";
    const engine3D::testing::Rgba middle = left.at(kSize / 2, kSize / 2);
    EXPECT_EQ(classify(middle), Seen::eBox) << engine3D::testing::describe(middle);
    usePerspectiveCamera({2.0f, -6.0f, 1.25f}, {2.0f, 0.0f, 1.25f});
    const engine3D::testing::Rgba centre = draw().at(kSize / 2, kSize / 2);
    EXPECT_NE(classify(centre), Seen::eBox) << engine3D::testing::describe(centre);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 30) << "the right face is drawn";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
