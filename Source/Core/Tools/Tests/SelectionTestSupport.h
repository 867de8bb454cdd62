#pragma once
// What the selection tests share: the editing harness with its selection model, wall paths
// and rooms 2.5 m high built through commands (one closed group each), sofas, records built
// from elements and nodes, readable failure output for records, and a dependant that counts
// how often the selection list made it run.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace core {

inline void PrintTo(const SelectionModel::Selection& record, std::ostream* out) {
    auto text = [](arch::Id id) { return id.isValid() ? std::to_string(id.value()) : std::string("-"); };
    *out << "{" << text(record.element) << ", " << text(record.startNode) << ", " << text(record.endNode)
         << "}";
}

} // namespace core

namespace velmora_test {

using Selection = core::SelectionModel::Selection;
using Selections = core::SelectionModel::Selections;

// The record of an element other than a wall. A wall piece has no id of its own (it is
// selected as the runs of the wall path it covers): its record would name nothing, so the
// call fails the test instead; select a wall through its entity or runRecord.
inline Selection elementRecord(arch::Element* element) {
    if (element->asWall() != nullptr)
        ADD_FAILURE() << "elementRecord of a wall names nothing: a wall is selected by its runs";
    return {element->id(), arch::Id(), arch::Id()};
}
inline Selection runRecord(arch::Element* start, arch::Element* end) {
    return {arch::Id(), start->id(), end->id()};
}

class SelectionHarness : public EditingHarness {
protected:
    core::SelectionModel& model() { return *selection; }
    core::ElementEntity* entityOf(arch::Element* element) { return site().elementEntityOf(element); }

    // An open wall path through the points, its pieces built; its nodes in order.
    std::vector<arch::Node*> path(const std::vector<math::Vector2<float>>& points) {
        host->beginCommandGroup("SelectionHarness::path", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& point : points) list->addNode(node(point));
        host->endCommandGroup();
        return nodesOf(list);
    }
    // A room on the closed contour through the points, its pieces built.
    arch::Room* room(const std::vector<math::Vector2<float>>& contour) {
        host->beginCommandGroup("SelectionHarness::room", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& point : contour) list->addNode(node(point));
        list->close();
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        host->endCommandGroup();
        storey().walls();
        return made;
    }
    arch::Room* square(float x, float y) {
        return room({{x, y}, {x + 3.0f, y}, {x + 3.0f, y + 3.0f}, {x, y + 3.0f}});
    }
    std::vector<arch::Node*> nodesOf(arch::NodeList* list) {
        storey().walls();
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        return nodes;
    }
    arch::Object* sofaAt(float x, float y) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "canape_001";
        snapshot.transform.position = {x, y, 0.0f};
        return site().currentStoreyNode()->createObject(snapshot, false);
    }
    // The lowest piece along the segment from `start` that is not a slab.
    static arch::Wall* chunkFrom(arch::Node* start) {
        for (arch::Wall* wall : start->wallsToNextNode(true))
            if (!wall->isSlab()) return wall;
        return nullptr;
    }
    static arch::Wall* slabFrom(arch::Node* start, bool top) {
        for (arch::Wall* wall : start->wallsToNextNode(true))
            if (wall->isSlab() && (top ? wall->isTopWallSlab() : wall->isBottomWallSlab())) return wall;
        return nullptr;
    }

private:
    // A node 2.5 m high and 0.2 m thick on both sides of both anchors, on a new control point.
    arch::Node* node(const math::Vector2<float>& at) {
        const arch::NodeSnapshot snapshot = arch_test::wallNode(at);
        return storey().createNode(snapshot);
    }
};

// A computed value that reads the selection list; `runs` counts its evaluations.
class SelectionReader : public utilities::PropertyOwner {
public:
    explicit SelectionReader(core::SelectionModel& model) : model(model) {}

    std::uint32_t countBinding() {
        ++runs;
        model.getSelections();
        return value.nextCount();
    }

    core::SelectionModel& model;
    int runs = 0;
    utilities::Property<std::uint32_t, SelectionReader, &SelectionReader::countBinding,
                        &SelectionReader::emptySlot>
        value{this};
};

} // namespace velmora_test
