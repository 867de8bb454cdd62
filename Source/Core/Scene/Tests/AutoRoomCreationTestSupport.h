#pragma once
// The automatic-room-creation tests' fixture: the editing harness in plan mode with one
// command group open, and helpers that draw free walls, close them into a room and run the
// cycle search; and a sink collecting the log lines at WARNING and above.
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

namespace auto_room_test {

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

} // namespace auto_room_test
