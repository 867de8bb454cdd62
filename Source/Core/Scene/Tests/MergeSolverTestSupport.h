#pragma once
// The merge solver's test fixture: the editing harness's plan view inside a test group,
// snapping switched on where a test asks for it, and plans built through the storey's
// commands, as a tool builds them.

#include <map>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/SnapSettings.h"

namespace merge_solver_test {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using core::MergeSolver;

class MergeSolverPlan : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setMode(arch::eEditionModePlan);
        host->beginCommandGroup("MergeSolverPlan", false);
    }

    // A wall path through the points, 2.5 m high and 0.1 m thick, built with commands.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed = false) {
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) list->close();
        storey().walls();
        return list;
    }
    arch::Room* room(const std::vector<Vec2>& contour) {
        arch::NodeList* list = path(contour, true);
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        storey().walls();
        return made;
    }
    static arch::ControlPoint* pointOf(arch::NodeList* list, std::size_t index) {
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        return nodes.at(index)->controlPoint();
    }
    // Positions of every control point, by id.
    std::map<arch::Id, Vec3> positions() {
        std::map<arch::Id, Vec3> out;
        for (const auto& entry : storey().controlPoints()) out[entry.first] = entry.second->position();
        return out;
    }
    // A new node of `list` at p; on `shared`'s point when given.
    void addNode(arch::NodeList* list, const Vec2& p, arch::ControlPoint* shared = nullptr) {
        arch::NodeSnapshot snapshot = arch_test::wallNode(p);
        if (shared != nullptr) snapshot.controlPointId = shared->id();
        list->addNode(storey().createNode(snapshot));
    }
    // One frame moving the points by `by` (the caller's own change), then the solver.
    void moveFrame(MergeSolver& solver, const std::vector<arch::ControlPoint*>& points, const Vec2& by,
                   const std::vector<arch::NodeList*>& lists = {}, bool apply = true) {
        std::vector<arch::Id> ids;
        for (arch::ControlPoint* point : points) ids.push_back(point->id());
        std::vector<arch::Id> listIds;
        for (arch::NodeList* list : lists) listIds.push_back(list->id());
        solver.undoFrame();
        solver.beginFrame();
        solver.beginMove(ids, listIds);
        for (arch::ControlPoint* point : points) {
            const Vec3 p = point->position();
            point->setPosition({p.x + by.x, p.y + by.y, p.z});
        }
        solver.endMove(apply);
        solver.updateValidity();
    }
};

} // namespace merge_solver_test
