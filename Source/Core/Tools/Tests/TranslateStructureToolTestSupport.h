#pragma once
// The fixture of the translate structure tool's tests: the editing harness in the plan, wall
// paths and rooms built through the storey's commands, and the gesture driven as the
// selection tool drives it (the tool made on control points and structures, pressed inside
// an outer group of the test's own, one update per finger position).

#include <cstdint>
#include <memory>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TranslateStructureTool.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace tool_test {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

class TranslateStructureTool : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setMode(arch::eEditionModePlan);
    }
    void TearDown() override {
        tool.reset();
        EditingHarness::TearDown();
    }

    // A wall path through the points, 2.5 m high and 0.1 m thick, built as one step.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed = false) {
        host->beginCommandGroup("TranslateStructureToolTest::path", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) list->close();
        host->endCommandGroup();
        storey().walls();
        frame();
        return list;
    }
    arch::Room* room(const std::vector<Vec2>& contour) {
        arch::NodeList* list = path(contour, true);
        host->beginCommandGroup("TranslateStructureToolTest::room", false);
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        host->endCommandGroup();
        storey().walls();
        frame();
        return made;
    }
    static std::vector<arch::ControlPoint*> pointsOf(arch::NodeList* list) {
        std::vector<arch::ControlPoint*> points;
        list->appendControlPoints(points);
        return points;
    }
    // The walls along the list, as the structures a selection of them hands over.
    static std::vector<arch::Structure*> wallsOf(arch::NodeList* list) {
        std::vector<arch::Wall*> walls;
        list->appendWalls(walls, false);
        return {walls.begin(), walls.end()};
    }
    void make(const std::vector<arch::ControlPoint*>& points,
              const std::vector<arch::Structure*>& structures) {
        tool =
            std::make_unique<core::TranslateStructureTool>(toolManager->selectionTool(), points, structures);
    }
    // The finger over a plan point.
    Vec2 screenOver(const Vec2& plan, float altitude = 0.0f) { return toScreen({plan.x, plan.y, altitude}); }
    // The gesture as the selection tool runs it, inside the test's own group: press at
    // `from`, one update per finger position.
    void press(const Vec3& from) {
        host->beginCommandGroup("TranslateStructureToolTest::gesture", false);
        tool->begin(from, screenOver({from.x, from.y}, from.z));
    }
    void moveTo(const Vec2& plan) { tool->update({}, screenOver(plan)); }
    Vec3 at(arch::ControlPoint* point) { return point->position(); }
    // An object of the type at `position`, resting on the named surface of `element`.
    arch::Object* placedOn(const char* typeName, std::int32_t constraintType, const Vec3& position,
                           arch::Element* element, const char* surface) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform.position = position;
        arch::Object* object = site().currentStoreyNode()->createObject(snapshot, false);
        arch::ObjectConstraint2 entry{element, surface, {}};
        object->localTransform(entry, object->modelBox(), object->transform());
        object->setConstraints2Value({entry});
        frame();
        return object;
    }

    std::unique_ptr<core::TranslateStructureTool> tool;
};

} // namespace tool_test
