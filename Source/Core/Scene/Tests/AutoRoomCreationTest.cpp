// Automatic room creation over the editing harness: loops of free walls built through the
// storey's commands in one open group (as the wall tracer leaves them, their meeting points
// merged), then closed into a room. Covers the room and its contour, its name and number,
// the choice among cycles and its conditions, walls at another altitude or between two
// rooms, the terrain flags, undo, and a free wall's sides and window on the new contour.
#include "Core/Scene/Tests/AutoRoomCreationTestSupport.h"

namespace {

using auto_room_test::AutoRoomCreation;
using auto_room_test::LogLines;
using model_test::canonical;

using Vec2 = math::Vector2<float>;
namespace arc = core::AutoRoomCreation;

TEST_F(AutoRoomCreation, FourFreeWallsBecomeANamedRoomThatUndoTakesBack) {
    host->endCommandGroup();
    const model_test::Canonical empty = canonical(storey());
    host->beginCommandGroup("walls", false);
    wall({0, 0}, {4, 0});
    wall({4, 0}, {4, 3}, 0.0f, 3.1f);
    wall({4, 3}, {0, 3});
    arch::NodeList* last = wall({0, 3}, {0, 0});
    const std::string name = core::RoomEntity::defaultName(context.site(), false);
    create(pointIds(last));
    host->endCommandGroup();

    ASSERT_EQ(storey().rooms().size(), 1u);
    arch::Room* made = storey().rooms().front();
    EXPECT_NEAR(areaOf(made), 12.0f, 1e-4f);
    EXPECT_EQ(made->name(), name);
    EXPECT_EQ(name.substr(name.size() - 3), " 01");
    std::vector<arch::Node*> nodes;
    made->contour()->appendNodes(nodes);
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_TRUE(made->contour()->isClosed());
    float h = 0.0f;
    for (arch::Node* node : nodes) {
        h = std::max({h, node->anchorSide(arch::eNodeAnchorPrevious, arch::eNodeAnchorSideLeft)->height(),
                      node->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->height()});
        EXPECT_EQ(node->flags(), 1u);
    }
    EXPECT_FLOAT_EQ(made->height(), h);
    EXPECT_EQ(freeLists(), 0u) << "the free walls' nodes are destroyed";
    EXPECT_EQ(storey().controlPoints().size(), 4u) << "the contour's points merged with nothing left over";

    host->history.undo();
    storey().walls();
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(canonical(storey()), empty) << "walls and room were one step";
    host->history.redo();
    storey().walls();
    EXPECT_EQ(storey().rooms().size(), 1u);
}

TEST_F(AutoRoomCreation, TheSecondRoomTakesTheNextFreeNumberAndATerrainItsOwnWord) {
    create(pointIds(rectangle(0, 0, 4, 3)));
    create(pointIds(rectangle(10, 0, 14, 3)));
    create(pointIds(rectangle(20, 0, 24, 3)), true, true, false, "grass", "sky");
    ASSERT_EQ(storey().rooms().size(), 3u);
    const auto& rooms = storey().rooms();
    const std::string room = rooms[0]->name();
    EXPECT_EQ(room.substr(room.size() - 3), " 01");
    const std::string second = rooms[1]->name();
    EXPECT_EQ(second.substr(0, second.size() - 3), room.substr(0, room.size() - 3));
    EXPECT_EQ(second.substr(second.size() - 3), " 02");
    arch::Room* terrain = rooms[2];
    EXPECT_TRUE(terrain->isTerrain());
    EXPECT_FALSE(terrain->isCeilingVisible());
    EXPECT_EQ(terrain->floorMaterial(), "grass");
    EXPECT_EQ(terrain->ceilingMaterial(), "sky");
    EXPECT_NE(terrain->name().substr(0, terrain->name().size() - 3), room.substr(0, room.size() - 3));
    EXPECT_EQ(terrain->name().substr(terrain->name().size() - 3), " 01");
}

// Which cycle becomes the room: each case builds a plan and starts from the point at `from`.
TEST_F(AutoRoomCreation, TheSmallestPassingCycleWinsAndUnfitCyclesGiveNoRoom) {
    struct Case {
        const char* name;
        void (*build)(AutoRoomCreation&);
        Vec2 from;
        bool requireOnPath;
        std::vector<Vec2> extraGiven;
        float area; // 0: no room
    };
    const Case cases[] = {
        {"a rectangle split in two: a half",
         [](AutoRoomCreation& t) { t.split(2.0f); },
         {0, 0},
         true,
         {},
         6.0f},
        {"the larger of two unequal parts is not chosen",
         [](AutoRoomCreation& t) { t.split(1.0f); },
         {1, 0},
         true,
         {},
         3.0f},
        {"a given point off the cycle rejects it with requireOnPath",
         [](AutoRoomCreation& t) {
             t.rectangle(0, 0, 4, 3);
             t.wall({6, 6}, {7, 6});
         },
         {0, 0},
         true,
         {{6, 6}},
         0.0f},
        {"without it, a given point inside the cycle is accepted",
         [](AutoRoomCreation& t) {
             t.rectangle(0, 0, 4, 3);
             t.wall({1, 1}, {2, 1});
         },
         {0, 0},
         false,
         {{1, 1}},
         12.0f},
        {"and one outside rejects it",
         [](AutoRoomCreation& t) {
             t.rectangle(0, 0, 4, 3);
             t.wall({6, 6}, {7, 6});
         },
         {0, 0},
         false,
         {{6, 6}},
         0.0f},
        {"a cycle under a thousandth of a square metre",
         [](AutoRoomCreation& t) {
             t.loop({{0, 0}, {10, 0}, {5, 0.0001f}});
         },
         {0, 0},
         true,
         {},
         0.0f},
        // The same bound met by a triangle whose corners lie well apart: 0.0009 and 0.0012.
        {"a sliver triangle just under a thousandth",
         [](AutoRoomCreation& t) {
             t.loop({{0, 0}, {1, 0}, {0.5f, 0.0018f}});
         },
         {0, 0},
         true,
         {},
         0.0f},
        {"a sliver triangle just over a thousandth",
         [](AutoRoomCreation& t) {
             t.loop({{0, 0}, {1, 0}, {0.5f, 0.0024f}});
         },
         {0, 0},
         true,
         {},
         0.0012f},
        {"an open chain",
         [](AutoRoomCreation& t) {
             t.wall({0, 0}, {4, 0});
         },
         {0, 0},
         true,
         {},
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build(*this);
        const model_test::Canonical before = canonical(storey());
        ASSERT_NE(pointAt(c.from), nullptr);
        std::vector<arch::Id> ids = {pointAt(c.from)->id()};
        for (const Vec2& p : c.extraGiven) ids.push_back(pointAt(p)->id());
        const std::size_t rooms = storey().rooms().size();
        create(ids, c.requireOnPath);
        if (c.area == 0.0f) {
            EXPECT_EQ(storey().rooms().size(), rooms);
            EXPECT_EQ(canonical(storey()), before) << "the model is untouched";
        } else {
            ASSERT_EQ(storey().rooms().size(), rooms + 1);
            EXPECT_NEAR(areaOf(storey().rooms().back()), c.area, 1e-4f);
        }
        clearPlan();
    }
}

TEST_F(AutoRoomCreation, FreeWallsAtAnotherAltitudeAreIgnored) {
    // A 4 x 3 loop at the floor missing its west wall, and a closed loop over it 3 m up
    // (more than 0.001 away) that would close it if altitudes were ignored.
    const Vec2 high[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (int i = 0; i < 4; ++i) chain({high[i], high[(i + 1) % 4]}, 3.0f);
    chain({{0, 0}, {4, 0}});
    chain({{4, 0}, {4, 3}});
    arch::NodeList* last = chain({{4, 3}, {0, 3}});
    storey().walls();
    const model_test::Canonical before = canonical(storey());
    create(pointIds(last));
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(canonical(storey()), before);
    // Closing the floor loop makes its room at the floor; the upper loop stays free.
    arch::NodeList* west = chain({{0, 3}, {0, 0}});
    storey().walls();
    create(pointIds(west));
    ASSERT_EQ(storey().rooms().size(), 1u);
    EXPECT_NEAR(storey().rooms().front()->contour()->altitude(), 0.0f, 1e-6f);
    EXPECT_NEAR(areaOf(storey().rooms().front()), 12.0f, 1e-4f);
}

TEST_F(AutoRoomCreation, AWallWithRoomsOnBothSidesIsNeverOnTheContour) {
    // Two rooms share the wall x = 4; free walls around both close the outside. Without
    // the shared wall the smallest loop through (0, 0) is the whole 8 x 3 outline.
    const auto contour = [this](const std::vector<Vec2>& points) {
        arch::RoomSnapshot snapshot;
        snapshot.contourId = chain(points, 0.0f, true)->id();
        storey().createRoom(snapshot);
    };
    contour({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    contour({{4, 0}, {8, 0}, {8, 3}, {4, 3}});
    chain({{8, 0}, {10, 0}});
    chain({{10, 0}, {10, 3}});
    arch::NodeList* closing = chain({{10, 3}, {8, 3}});
    storey().walls();
    // From (4, 0), where the shared wall starts: with it the left room's outline (12 m²)
    // would be the smallest loop; without it the two rooms' outline (24 m²) is.
    const Search fromShared = search({4, 0}, arc::SearchMode::eAsFound, false);
    ASSERT_TRUE(fromShared.found);
    math::Ring2<float> ring;
    for (arch::Node* node : fromShared.contour) ring.push_back(node->position());
    EXPECT_NEAR(std::fabs(ring.signedArea()), 24.0f, 1e-3f);
    for (std::size_t i = 0; i + 1 < fromShared.contour.size(); ++i) {
        const Vec2 a = fromShared.contour[i]->position();
        const Vec2 b = fromShared.contour[i + 1]->position();
        EXPECT_FALSE(std::fabs(a.x - 4) < 1e-4f && std::fabs(b.x - 4) < 1e-4f && std::fabs(a.y - b.y) > 1e-4f)
            << "no edge along x = 4";
    }
    create(pointIds(closing));
    ASSERT_EQ(storey().rooms().size(), 3u);
    arch::Room* made = storey().rooms().back();
    EXPECT_NEAR(areaOf(made), 6.0f, 1e-4f) << "the east strip, against the right room's wall";
    for (const Vec2& p : contourOf(made)) EXPECT_GE(p.x, 8.0f - 1e-4f);
}

// The south wall drawn with the contour's direction or against it: its window keeps its
// place on the new contour, and the contour takes the wall's sides, swapped when it ran
// against it.
TEST_F(AutoRoomCreation, TheNewContourTakesAFreeWallsSidesAndItsWindow) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "drawn westwards" : "drawn eastwards");
        clearPlan();
        arch::NodeList* south =
            reversed ? wall({4, 0}, {0, 0}, 0.0f, 3.1f) : wall({0, 0}, {4, 0}, 0.0f, 3.1f);
        std::vector<arch::Node*> southNodes;
        south->appendNodes(southNodes);
        for (arch::Node* node : southNodes)
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                node->anchor(anchor)->setThickness(0.2f, 0.1f);
        arch::Object* window = model_test::makeObject(storey(), arch::eObjectConstraintTypeInWall,
                                                      {{-0.5f, -0.05f, 0}, {0.5f, 0.05f, 1}});
        arch::ObjectConstraint attached;
        attached.nodeList = south;
        attached.prevNode = southNodes.front();
        attached.positionFromCenter = {reversed ? 1.0f : -1.0f, 1.0f}; // over x = 1
        attached.nodeAnchorSide = 0;
        window->setConstraintValue(arch::ShallowObjectConstraint(attached));
        chain({{4, 0}, {4, 3}});
        chain({{4, 3}, {0, 3}});
        arch::NodeList* last = chain({{0, 3}, {0, 0}});
        storey().walls();
        const auto placed = window->transform().position;
        create(pointIds(last));
        ASSERT_EQ(storey().rooms().size(), 1u);
        arch::NodeList* contour = storey().rooms().front()->contour();
        const arch::ObjectConstraint& moved = window->constraint();
        ASSERT_EQ(moved.nodeList, contour) << "the window hangs on the new contour";
        ASSERT_NE(moved.prevNode, nullptr);
        arch::Node* from = moved.prevNode;
        arch::Node* to = from->nextNode();
        ASSERT_NE(to, nullptr);
        EXPECT_NEAR(from->position().y, 0.0f, 1e-4f);
        EXPECT_NEAR(to->position().y, 0.0f, 1e-4f);
        // Whether the contour runs along the south wall against the way it was drawn.
        const bool eastwards = to->position().x > from->position().x;
        const bool against = eastwards == reversed;
        EXPECT_EQ(moved.nodeAnchorSide, against ? 1 : 0);
        EXPECT_FLOAT_EQ(moved.positionFromCenter.x,
                        against ? -attached.positionFromCenter.x : attached.positionFromCenter.x);
        const auto now = window->transform().position;
        EXPECT_NEAR(now.x, placed.x, 1e-3f);
        EXPECT_NEAR(now.y, placed.y, 1e-3f);
        arch::NodeAnchor* segment = from->anchor(arch::eNodeAnchorNext);
        EXPECT_FLOAT_EQ(segment->side(arch::eNodeAnchorSideLeft)->thickness(), against ? 0.1f : 0.2f);
        EXPECT_FLOAT_EQ(segment->side(arch::eNodeAnchorSideRight)->thickness(), against ? 0.2f : 0.1f);
    }
}

} // namespace
