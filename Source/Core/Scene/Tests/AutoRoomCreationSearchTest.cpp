// Automatic room creation, continued: the analytics event of a new room, loose objects
// snapped again, edges without their wall-end nodes, the scan import of a previous-generation
// project, contours through one place twice, and the cycle search against a reference search
// that records every cycle, on chosen and random plans, with its step limit.
#include "Core/Scene/Tests/AutoRoomCreationTestSupport.h"

namespace {

using auto_room_test::AutoRoomCreation;
using auto_room_test::LogLines;
using model_test::canonical;

using Vec2 = math::Vector2<float>;
namespace arc = core::AutoRoomCreation;

// The analytics events the platform facade is asked to send.
class RecordingFacade : public platform::PlatformSpecificationsLinux {
public:
    using platform::PlatformSpecificationsLinux::analyticsLogEvent;
    // Keeps the name alone and does not forward to the base class, so the test sees which events
    // were asked for but not their parameters.
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters&, bool) override {
        events.push_back(name);
    }
    std::vector<std::string> events;
};

// Draws a separate 4 x 3 loop for each case, closes it through create() and checks the event,
// flags, height, materials and name of the newest room. Nothing is cleared between cases, so the
// rooms pile up in one storey.
TEST_F(AutoRoomCreation, ARoomIsAnnouncedAndATerrainIsNot) {
    RecordingFacade facade;
    struct Case {
        bool terrain;
        bool ceiling;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, true, {"Create_new_room_from_free_walls"}}, {false, false, {}}, {true, false, {}}};
    // Shifts each loop by 10 m. The loops are 4 m wide, which leaves a 6 m gap, so chain(), which
    // reuses control points at the same place, never ties one case's walls to another's.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.terrain ? "terrain" : "room") + (c.ceiling ? ", ceiling" : ""));
        // One facade serves the whole loop, so without this a later case would still see the event
        // of an earlier one.
        facade.events.clear();
        // Walls 3.1 m high on their left: the height a room takes from them.
        chain({{x, 0}, {x + 4, 0}}, 0.0f, false, 3.1f);
        chain({{x + 4, 0}, {x + 4, 3}}, 0.0f, false, 3.1f);
        chain({{x + 4, 3}, {x, 3}}, 0.0f, false, 3.1f);
        arch::NodeList* last = chain({{x, 3}, {x, 0}}, 0.0f, false, 3.1f);
        // chain(), unlike wall(), leaves this call to its caller; it has to come before the room
        // is created from the loop.
        storey().walls();
        create(pointIds(last), true, c.terrain, c.ceiling, "oak", "plaster");
        x += 10.0f;
        ASSERT_FALSE(storey().rooms().empty());
        arch::Room* made = storey().rooms().back();
        // The expectation follows the terrain flag alone: a room without a visible ceiling is
        // announced as well.
        EXPECT_EQ(facade.events, c.terrain ? std::vector<std::string>{}
                                           : std::vector<std::string>{"Create_new_room_from_free_walls"});
        EXPECT_EQ(made->isTerrain(), c.terrain);
        if (c.terrain) {
            EXPECT_NE(made->height(), 3.1f) << "a terrain keeps the height it was made with";
        } else {
            EXPECT_FLOAT_EQ(made->height(), 3.1f);
        }
        EXPECT_EQ(made->isCeilingVisible(), c.ceiling);
        EXPECT_EQ(made->floorMaterial(), "oak");
        EXPECT_EQ(made->ceilingMaterial(), "plaster");
        // The default name is asked for after the room exists, so its number may already have
        // moved on. Only the part before the last three characters is compared: with a room ending
        // in " 01" and a default now ending in " 02", the room's own " 01" is appended to the
        // shared prefix.
        EXPECT_EQ(
            made->name(),
            core::RoomEntity::defaultName(context.site(), c.terrain).substr(0, made->name().size() - 3) +
                made->name().substr(made->name().size() - 3));
    }
}

TEST_F(AutoRoomCreation, ALooseObjectInsideIsSnappedAgainAndOneOutsideIsLeftAlone) {
    // Both objects are placed before the room exists. This one stands at (2, 1.5), the centre of
    // the coming 4 x 3 room; the other at (9, 9) is well clear of it.
    arch::Object* inside =
        model_test::makeObject(storey(), arch::eObjectConstraintTypeFloor,
                               {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}}, model_test::at(2, 1.5f, 0.0f));
    arch::Object* outside =
        model_test::makeObject(storey(), arch::eObjectConstraintTypeFloor,
                               {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}}, model_test::at(9, 9, 0.0f));
    // With no constraint at the start, the one found later can only come from creating the room.
    ASSERT_TRUE(inside->constraints2().empty());
    create(pointIds(rectangle(0, 0, 4, 3)));
    ASSERT_EQ(storey().rooms().size(), 1u);
    EXPECT_FALSE(inside->constraints2().empty()) << "resting on the new room's floor";
    EXPECT_TRUE(outside->constraints2().empty());
    EXPECT_NEAR(outside->transform().position.x, 9.0f, 1e-5f);
}

TEST_F(AutoRoomCreation, AnEdgeWithoutItsWallEndNodesRejectsTheCycleWithAnErrorLine) {
    rectangle(0, 0, 4, 3);
    const Vec2 corners[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    std::vector<arc::Vertex> vertices(4);
    for (int i = 0; i < 4; ++i) {
        vertices[i].controlPoint = pointAt(corners[i]);
        // Two walls meet at each corner, so each vertex receives two nodes, one from either wall.
        vertices[i].controlPoint->appendNodes(vertices[i].nodes);
    }
    // The cycle is closed implicitly from the last vertex to the first: four edges with two wall
    // ends each give the 8 nodes expected below.
    std::vector<arc::Vertex*> cycle = {&vertices[0], &vertices[1], &vertices[2], &vertices[3]};
    {
        LogLines log;
        EXPECT_EQ(arc::findPairsOfNodes(cycle, 0.0f).size(), 8u) << "two wall ends per edge";
        EXPECT_TRUE(log.lines.empty());
    }
    // The second vertex holds none of its wall ends: one ERROR line, nothing kept.
    vertices[1].nodes.clear();
    // The first sink is gone with its block and has put the previous one back, so this one starts
    // empty.
    LogLines log;
    EXPECT_TRUE(arc::findPairsOfNodes(cycle, 0.0f).empty());
    // Both edges at the emptied vertex lack a wall end, 0 to 1 as well as 1 to 2, yet a single
    // line is expected, naming the edge that leaves it.
    const std::string expected = "Error : no pair of nodes found from control point ( " +
                                 std::to_string(vertices[1].controlPoint->id().value()) +
                                 " ) to control point ( " +
                                 std::to_string(vertices[2].controlPoint->id().value()) + " )";
    EXPECT_EQ(log.lines, std::vector<std::string>{expected});
}

// A loop of four free walls on eight control points of their own, saved as a project of
// the previous generation: only a scan's import closes it into a room.
TEST_F(AutoRoomCreation, AScanProjectsImportClosesItsLoopOfFreeWalls) {
    // SetUp left a command group open; it is closed while whole projects are loaded and opened
    // again at the end, so the fixture is left as SetUp made it.
    host->endCommandGroup();
    for (bool scan : {true, false}) {
        SCOPED_TRACE(scan ? "scan" : "previous generation");
        model_test::Building source;
        model_test::PlanBuilder plan(source.storey());
        const Vec2 corners[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (int i = 0; i < 4; ++i) {
            arch::NodeList* list = plan.list();
            plan.node(list, corners[i]);
            plan.node(list, corners[(i + 1) % 4]);
        }
        source.storey().walls();
        proto::core::ArchitectureSite message;
        source.architecture.save(message.mutable_architecture());
        // Set in both rounds, so the scan flag on the next line is the only difference between
        // them and must account for the room.
        message.mutable_architecture()->set_v2project(true);
        message.mutable_architecture()->set_vmrascanproject(scan);
        // Loaded under the current version number, so the flag in the message, not the version,
        // marks the project as previous-generation.
        site().load(message, arch::Architecture::kCurrentProtoVersion);
        frame();
        ASSERT_EQ(storey().rooms().size(), scan ? 1u : 0u);
        if (scan) {
            EXPECT_NEAR(areaOf(storey().rooms().front()), 12.0f, 1e-4f);
        }
    }
    host->beginCommandGroup("AutoRoomCreation", false);
}

TEST_F(AutoRoomCreation, AContourThroughOnePlaceTwiceMakesNoRoom) {
    // Two triangles meeting at (2, 2) through two distinct control points there: the only
    // cycle runs (0,0) (4,0) a (4,4) (0,4) b and back, through (2, 2) twice.
    const auto node = [this](const Vec2& p, arch::Id point = arch::Id()) {
        arch::NodeSnapshot snapshot;
        snapshot.position = p;
        dress(snapshot);
        snapshot.controlPointId = point;
        return storey().createNode(snapshot);
    };
    arch::NodeList* upper = storey().createNodeList();
    arch::Node* a = node({2, 2});
    upper->addNode(a);
    upper->addNode(node({4, 4}));
    upper->addNode(node({0, 4}));
    arch::Node* b = node({2, 2});
    upper->addNode(b);
    arch::NodeList* lower = storey().createNodeList();
    // The lower path starts on b's point and ends on a's, the reverse of the upper one. Neither
    // triangle closes by itself, which leaves one cycle through both.
    lower->addNode(node({2, 2}, b->controlPoint()->id()));
    lower->addNode(node({0, 0}));
    lower->addNode(node({4, 0}));
    lower->addNode(node({2, 2}, a->controlPoint()->id()));
    storey().walls();
    // If the two points were one, each triangle would be a simple cycle, and the lower one, 4 m²
    // in area, could become a room.
    ASSERT_NE(a->controlPoint(), b->controlPoint());
    const model_test::Canonical before = canonical(storey());
    create({pointAt({0, 0})->id()});
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(canonical(storey()), before) << "the free walls intact";
    EXPECT_EQ(storey().nodeLists().size(), 2u) << "the contour begun is destroyed";
}

TEST_F(AutoRoomCreation, TheSearchAsFoundChoosesWhatARecordEverythingSearchChooses) {
    struct Plan {
        const char* name;
        int g, h;
        // Must be a junction of the grid, since search() uses the point found there without
        // checking for null.
        Vec2 from;
    };
    const Plan grids[] = {{"2 x 2 from a corner", 2, 2, {0, 0}},
                          {"3 x 3 from a corner", 3, 3, {0, 0}},
                          {"3 x 3 from the centre side", 3, 3, {1, 1}},
                          {"4 x 4 from a corner", 4, 4, {0, 0}},
                          {"4 x 4 from the centre", 4, 4, {2, 2}}};
    for (const Plan& p : grids) {
        SCOPED_TRACE(p.name);
        clearPlan();
        grid(p.g, p.h);
        const Search asFound = search(p.from, arc::SearchMode::eAsFound);
        const Search literal = search(p.from, arc::SearchMode::eRecordAllFirst);
        EXPECT_FALSE(asFound.stopped);
        EXPECT_EQ(asFound.found, literal.found);
        // Contours are compared as node pointers, which works because both searches run on the
        // same plan without rebuilding it in between.
        EXPECT_EQ(asFound.contour, literal.contour);
        EXPECT_EQ(asFound.lines, literal.lines);
        EXPECT_EQ(asFound.steps, literal.steps);
        EXPECT_TRUE(asFound.found) << "a unit cell";
    }
}

TEST_F(AutoRoomCreation, RandomPlansChooseAsARecordEverythingSearchDoes) {
    // The fixed seed repeats the same plans from run to run, so a failing round can be reproduced
    // by its number.
    std::mt19937 random(1234);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        clearPlan();
        // Up to 12 junctions on a 4 x 3 lattice, joined along the lattice and its diagonals.
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        // Runs from 0.45 in round 0 to 0.80 in round 7, then starts again at 0.45 with fresh
        // draws. Diagonals appear at 0.3 times that, 0.135 to 0.24.
        const float density = 0.45f + 0.05f * float(round % 8);
        bool any = false;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const Vec2 a{float(x) * 2, float(y) * 2};
                // The bounds are tested before the draw, so a number is consumed only for edges
                // that fit the lattice; another draw here would change all later plans.
                if (x < 3 && chance(random) < density) wall(a, {a.x + 2, a.y}), any = true;
                if (y < 2 && chance(random) < density) wall(a, {a.x, a.y + 2}), any = true;
                // Diagonals run one way only, so no two walls cross between junctions.
                if (x < 3 && y < 2 && chance(random) < density * 0.3f)
                    wall(a, {a.x + 2, a.y + 2}), any = true;
            }
        if (!any) continue;
        // Tries the control points in turn as the start, with both settings of requireOnPath. The
        // searches must not add or remove points, as this loop is still walking the storey's map.
        for (const auto& entry : storey().controlPoints()) {
            const auto& q = entry.second->position();
            for (bool require : {true, false}) {
                const Search asFound = search({q.x, q.y}, arc::SearchMode::eAsFound, require);
                const Search literal = search({q.x, q.y}, arc::SearchMode::eRecordAllFirst, require);
                EXPECT_EQ(asFound.found, literal.found);
                EXPECT_EQ(asFound.contour, literal.contour);
                EXPECT_EQ(asFound.lines, literal.lines);
            }
        }
    }
}

TEST_F(AutoRoomCreation, ADenseGridStopsTheSearchOnceAndLeavesTheStoreyAlone) {
    struct Plan {
        const char* name;
        int g, h;
    };
    // The grids have 25 and 20 cells; the 4 x 4 grid with 16 is searched to its end in the test
    // above.
    for (const Plan& p : {Plan{"5 x 5", 5, 5}, Plan{"2 x 10", 2, 10}}) {
        SCOPED_TRACE(p.name);
        clearPlan();
        grid(p.g, p.h);
        const model_test::Canonical before = canonical(storey());
        // Installed after the grid is built, so lines logged while drawing walls are not counted.
        LogLines log;
        create({pointAt({0, 0})->id()});
        EXPECT_TRUE(storey().rooms().empty());
        EXPECT_EQ(canonical(storey()), before);
        // Stops the test here on a wrong count, because the next check reads the first line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "AutoRoomCreation: cycle search stopped after " +
                                    std::to_string(arc::kMaxHierarchySteps) + " steps");
    }
}

} // namespace
