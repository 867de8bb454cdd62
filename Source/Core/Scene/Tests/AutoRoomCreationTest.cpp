// Automatic room creation over the editing harness: loops of free walls built through the
// storey's commands in one open group (as the wall tracer leaves them, their meeting points
// merged), then closed into a room. Covers the room and its contour, the choice among
// cycles and its conditions, the refusal of a contour that passes twice through a place,
// the terrain flags, undo, the step limit of the cycle search, and a reference search that
// records every cycle before judging them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/architecture.pb.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Scene/AutoRoomCreation.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/core.pb.h"
#include "Math/Ring2.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Logger.h"

namespace {

using model_test::canonical;

using Vec2 = math::Vector2<float>;
namespace arc = core::AutoRoomCreation;

// Collects the log lines at WARNING and above while it lives.
class LogLines : public platform::LogSink {
public:
    LogLines() { previous_ = platform::Logger::setSink(this); }
    ~LogLines() override { platform::Logger::setSink(previous_); }
    void write(int level, std::string_view, int, std::string_view text) override {
        if (level >= platform::kLogWarning) lines.emplace_back(text);
    }
    std::vector<std::string> lines;

private:
    platform::LogSink* previous_ = nullptr;
};

class AutoRoomCreation : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setMode(arch::eEditionModePlan);
        host->beginCommandGroup("AutoRoomCreation", false);
    }

public:
    // One free wall from a to b (left height `left`, right height 2.5, 0.1 thick), its
    // ends merged with the points already there.
    arch::NodeList* wall(const Vec2& a, const Vec2& b, float altitude = 0.0f, float left = 2.5f) {
        arch::NodeList* list = storey().createNodeList();
        if (altitude != 0.0f) list->setAltitude(altitude);
        for (const Vec2& p : {a, b}) {
            arch::NodeSnapshot snapshot;
            snapshot.position = p;
            for (int side = 0; side < 2; ++side) {
                const float h = side == 0 ? left : 2.5f;
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = h;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            list->addNode(storey().createNode(snapshot));
        }
        std::vector<arch::Id> ids = pointIds(list);
        core::MergeSolver::mergeAfterMove(context, false, ids, {}, false);
        storey().walls();
        return list;
    }
    // The closed contour of a room, as the room tracer leaves it.
    arch::Room* room(const std::vector<Vec2>& contour) {
        arch::Room* made = buildRoom(contour);
        std::vector<arch::Id> ids;
        for (const auto& entry : storey().controlPoints()) ids.push_back(entry.first);
        core::MergeSolver::mergeAfterMove(context, false, ids, {}, false);
        storey().walls();
        return made;
    }
    static std::vector<arch::Id> pointIds(arch::NodeList* list) {
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        std::vector<arch::Id> ids;
        for (arch::Node* node : nodes) ids.push_back(node->controlPoint()->id());
        return ids;
    }
    arch::ControlPoint* pointAt(const Vec2& p) {
        for (const auto& entry : storey().controlPoints()) {
            const auto& q = entry.second->position();
            if (entry.second->nodeCount() == 0) continue;
            if (std::fabs(q.x - p.x) < 1e-4f && std::fabs(q.y - p.y) < 1e-4f) return entry.second;
        }
        return nullptr;
    }
    void create(std::vector<arch::Id> ids, bool requireOnPath = true, bool terrain = false,
                bool ceiling = true, const std::string& floor = "", const std::string& ceilingMaterial = "") {
        core::autoCreateRooms(context, ids, requireOnPath, floor, ceilingMaterial, terrain, ceiling);
        storey().walls();
    }
    std::size_t freeLists() {
        std::size_t count = 0;
        for (const auto& entry : storey().controlPoints()) {
            std::vector<arch::NodeList*> lists;
            entry.second->appendNodeLists(lists);
            for (arch::NodeList* list : lists) count += list->room() == nullptr ? 1 : 0;
        }
        return count;
    }
    static std::vector<Vec2> contourOf(arch::Room* room) {
        std::vector<arch::Node*> nodes;
        room->contour()->appendNodes(nodes);
        std::vector<Vec2> out;
        for (arch::Node* node : nodes) out.push_back(node->position());
        return out;
    }
    static float areaOf(arch::Room* room) {
        math::Ring2<float> ring;
        for (const Vec2& p : contourOf(room)) ring.push_back(p);
        return std::fabs(ring.signedArea());
    }
    // Starts a plan afresh: every room and node destroyed, the history emptied, a new
    // group open.
    void clearPlan() {
        host->endCommandGroup();
        host->beginCommandGroup("clear", false);
        for (arch::Room* r : std::vector<arch::Room*>(storey().rooms())) storey().destroyRoom(r);
        std::vector<arch::Node*> all;
        for (const auto& entry : storey().controlPoints()) entry.second->appendNodes(all);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        if (!all.empty()) storey().destroyNodes(all);
        host->endCommandGroup();
        host->history.clear();
        host->beginCommandGroup("AutoRoomCreation", false);
        storey().walls();
    }
    // A square of free walls, counter-clockwise, the last wall closing it.
    arch::NodeList* rectangle(float x0, float y0, float x1, float y1) {
        wall({x0, y0}, {x1, y0});
        wall({x1, y0}, {x1, y1});
        wall({x1, y1}, {x0, y1});
        return wall({x0, y1}, {x0, y0});
    }
    // 0.1 m thick and 2.5 m high on both sides of both anchors, the left sides `left` high.
    static void dress(arch::NodeSnapshot& snapshot, float left = 2.5f) {
        for (int side = 0; side < 2; ++side) {
            snapshot.nextSides[side].height = snapshot.previousSides[side].height = side == 0 ? left : 2.5f;
            snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
        }
    }
    // Free walls around the points, each its own list, sharing control points at the
    // corners without the merge solver (which would fuse points closer than its reach).
    void loop(const std::vector<Vec2>& points) {
        std::vector<arch::Id> ids(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            arch::NodeList* list = storey().createNodeList();
            for (std::size_t k : {i, (i + 1) % points.size()}) {
                arch::NodeSnapshot snapshot;
                snapshot.position = points[k];
                dress(snapshot);
                snapshot.controlPointId = ids[k];
                arch::Node* node = storey().createNode(snapshot);
                ids[k] = node->controlPoint()->id();
                list->addNode(node);
            }
        }
        storey().walls();
    }
    // A wall path through the points at the altitude, its nodes on the control points
    // already at those places and that altitude (new ones elsewhere).
    arch::NodeList* chain(const std::vector<Vec2>& points, float altitude = 0.0f, bool closed = false,
                          float left = 2.5f) {
        arch::NodeList* list = storey().createNodeList();
        if (altitude != 0.0f) list->setAltitude(altitude);
        for (const Vec2& p : points) {
            arch::NodeSnapshot snapshot;
            snapshot.position = p;
            dress(snapshot, left);
            for (const auto& entry : storey().controlPoints()) {
                const auto& q = entry.second->position();
                if (entry.second->nodeCount() > 0 && std::fabs(q.x - p.x) < 1e-4f &&
                    std::fabs(q.y - p.y) < 1e-4f && std::fabs(q.z - altitude) < 1e-4f)
                    snapshot.controlPointId = entry.first;
            }
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) list->close();
        return list;
    }
    // The 4 × 3 rectangle split by a wall at x: six walls around, one across.
    void split(float x) {
        wall({0, 0}, {x, 0});
        wall({x, 0}, {4, 0});
        wall({4, 0}, {4, 3});
        wall({4, 3}, {x, 3});
        wall({x, 3}, {0, 3});
        wall({0, 3}, {0, 0});
        wall({x, 0}, {x, 3});
    }
    // G × H cells of unit free walls, each edge its own wall.
    void grid(int g, int h) {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x < g; ++x) wall({float(x), float(y)}, {float(x + 1), float(y)});
        for (int x = 0; x <= g; ++x)
            for (int y = 0; y < h; ++y) wall({float(x), float(y)}, {float(x), float(y + 1)});
    }
    // The contour the search chooses from the first node of the point at p, and the log lines.
    struct Search {
        std::vector<arch::Node*> contour;
        std::vector<std::string> lines;
        bool found = false;
        std::size_t steps = 0;
        bool stopped = false;
    };
    Search search(const Vec2& p, arc::SearchMode mode, bool requireOnPath = true) {
        arch::ControlPoint* point = pointAt(p);
        std::vector<arch::Node*> nodes;
        point->appendNodes(nodes);
        arc::Context context;
        context.storey = &storey();
        context.mode = mode;
        context.givenControlPointIds = {point->id()};
        Search out;
        LogLines log;
        out.found = arc::generateNodeGraphAndFindBestPath(context, nodes.front(), out.contour, requireOnPath);
        out.lines = log.lines;
        out.steps = context.hierarchySteps;
        out.stopped = context.stopped;
        return out;
    }
};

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

// The analytics events the platform facade is asked to send.
class RecordingFacade : public platform::PlatformSpecificationsLinux {
public:
    using platform::PlatformSpecificationsLinux::analyticsLogEvent;
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters&, bool) override {
        events.push_back(name);
    }
    std::vector<std::string> events;
};

TEST_F(AutoRoomCreation, ARoomIsAnnouncedAndATerrainIsNot) {
    RecordingFacade facade;
    struct Case {
        bool terrain;
        bool ceiling;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, true, {"Create_new_room_from_free_walls"}}, {false, false, {}}, {true, false, {}}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.terrain ? "terrain" : "room") + (c.ceiling ? ", ceiling" : ""));
        facade.events.clear();
        // Walls 3.1 m high on their left: the height a room takes from them.
        chain({{x, 0}, {x + 4, 0}}, 0.0f, false, 3.1f);
        chain({{x + 4, 0}, {x + 4, 3}}, 0.0f, false, 3.1f);
        chain({{x + 4, 3}, {x, 3}}, 0.0f, false, 3.1f);
        arch::NodeList* last = chain({{x, 3}, {x, 0}}, 0.0f, false, 3.1f);
        storey().walls();
        create(pointIds(last), true, c.terrain, c.ceiling, "oak", "plaster");
        x += 10.0f;
        ASSERT_FALSE(storey().rooms().empty());
        arch::Room* made = storey().rooms().back();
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
        EXPECT_EQ(
            made->name(),
            core::RoomEntity::defaultName(context.site(), c.terrain).substr(0, made->name().size() - 3) +
                made->name().substr(made->name().size() - 3));
    }
}

TEST_F(AutoRoomCreation, ALooseObjectInsideIsSnappedAgainAndOneOutsideIsLeftAlone) {
    arch::Object* inside =
        model_test::makeObject(storey(), arch::eObjectConstraintTypeFloor,
                               {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}}, model_test::at(2, 1.5f, 0.0f));
    arch::Object* outside =
        model_test::makeObject(storey(), arch::eObjectConstraintTypeFloor,
                               {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}}, model_test::at(9, 9, 0.0f));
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
        vertices[i].controlPoint->appendNodes(vertices[i].nodes);
    }
    std::vector<arc::Vertex*> cycle = {&vertices[0], &vertices[1], &vertices[2], &vertices[3]};
    {
        LogLines log;
        EXPECT_EQ(arc::findPairsOfNodes(cycle, 0.0f).size(), 8u) << "two wall ends per edge";
        EXPECT_TRUE(log.lines.empty());
    }
    // The second vertex holds none of its wall ends: one ERROR line, nothing kept.
    vertices[1].nodes.clear();
    LogLines log;
    EXPECT_TRUE(arc::findPairsOfNodes(cycle, 0.0f).empty());
    const std::string expected = "Error : no pair of nodes found from control point ( " +
                                 std::to_string(vertices[1].controlPoint->id().value()) +
                                 " ) to control point ( " +
                                 std::to_string(vertices[2].controlPoint->id().value()) + " )";
    EXPECT_EQ(log.lines, std::vector<std::string>{expected});
}

// A loop of four free walls on eight control points of their own, saved as a project of
// the previous generation: only a scan's import closes it into a room.
TEST_F(AutoRoomCreation, AScanProjectsImportClosesItsLoopOfFreeWalls) {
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
        message.mutable_architecture()->set_v2project(true);
        message.mutable_architecture()->set_vmrascanproject(scan);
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
    lower->addNode(node({2, 2}, b->controlPoint()->id()));
    lower->addNode(node({0, 0}));
    lower->addNode(node({4, 0}));
    lower->addNode(node({2, 2}, a->controlPoint()->id()));
    storey().walls();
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
        EXPECT_EQ(asFound.contour, literal.contour);
        EXPECT_EQ(asFound.lines, literal.lines);
        EXPECT_EQ(asFound.steps, literal.steps);
        EXPECT_TRUE(asFound.found) << "a unit cell";
    }
}

TEST_F(AutoRoomCreation, RandomPlansChooseAsARecordEverythingSearchDoes) {
    std::mt19937 random(1234);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        clearPlan();
        // Up to 12 junctions on a 4 x 3 lattice, joined along the lattice and its diagonals.
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        const float density = 0.45f + 0.05f * float(round % 8);
        bool any = false;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const Vec2 a{float(x) * 2, float(y) * 2};
                if (x < 3 && chance(random) < density) wall(a, {a.x + 2, a.y}), any = true;
                if (y < 2 && chance(random) < density) wall(a, {a.x, a.y + 2}), any = true;
                if (x < 3 && y < 2 && chance(random) < density * 0.3f)
                    wall(a, {a.x + 2, a.y + 2}), any = true;
            }
        if (!any) continue;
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
    for (const Plan& p : {Plan{"5 x 5", 5, 5}, Plan{"2 x 10", 2, 10}}) {
        SCOPED_TRACE(p.name);
        clearPlan();
        grid(p.g, p.h);
        const model_test::Canonical before = canonical(storey());
        LogLines log;
        create({pointAt({0, 0})->id()});
        EXPECT_TRUE(storey().rooms().empty());
        EXPECT_EQ(canonical(storey()), before);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "AutoRoomCreation: cycle search stopped after " +
                                    std::to_string(arc::kMaxHierarchySteps) + " steps");
    }
}

} // namespace
