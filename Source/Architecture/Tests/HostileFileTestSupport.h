#pragma once
// A small saved house and a building to load it into, for the tests of what loading makes
// of hostile files: entries of the stored message found by id, the log captured, and the
// check that every element is found again by its own id.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/ArchitectureListener.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ElementCreation.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Tests/StoreyLoadTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace hostile_file {

using arch::Architecture;
using arch::Id;
using model_test::Building;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kLastId = 0xFFFFFFFEu;
constexpr math::AABB3<float> kSofaBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 0.8f}};

// A small house, saved: a room of four walls (its south-west node on the corner (0, 0)),
// a free wall from (6, 0) to (6, 4), a sofa on the room's floor against its south wall,
// a lamp standing on the sofa, a wire, a comment and a plan image. The ids of its
// elements as saved.
struct SmallHouse {
    SmallHouse() {
        Building source;
        model_test::Sketch sketch(source);
        arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        arch::NodeList* path = sketch.path({{6, 0}, {6, 4}});
        sketch.build();
        arch::Storey& storey = source.storey();
        arch::Node* corner = room->contour()->findNodeAt({0, 0}, 1e-4f);
        arch::Object* sofa = model_test::makeObject(storey, arch::eObjectConstraintTypeFloor, kSofaBox,
                                                    model_test::at(2, 0.35f, 0), "sofa");
        model_test::fasten(sofa, {{room, "floor", {}}, {corner, "eNodeAnchorSideLeft_side", {}}});
        arch::Object* lamp = model_test::makeObject(storey, arch::eObjectConstraintTypeFloorItem, kSofaBox,
                                                    model_test::at(2, 0.35f, 0.8f), "lamp");
        model_test::fasten(lamp, {{sofa, "Top_sideOut", {}}});
        arch::WireSnapshot wire;
        wire.startPoint = {1, 1, 0.3f};
        wire.endPoint = {1, 3, 0.3f};
        storey.createWireWithoutCommand(wire);
        arch::CommentSnapshot comment;
        comment.text = "Paint it blue";
        comment.color = {0.1f, 0.2f, 0.9f, 1.0f};
        storey.createCommentWithoutCommand(comment);
        arch::PlanSnapshot plan;
        plan.echelle = {12, 9};
        plan.localAABB = arch::planBoxForScale(plan.echelle, false);
        storey.createPlanWithoutCommand(plan);

        roomId = room->id().value();
        contourId = room->contour()->id().value();
        cornerId = corner->id().value();
        pathId = path->id().value();
        pathStartId = path->firstNode()->id().value();
        pathStartPointId = path->firstNode()->controlPoint()->id().value();
        sofaId = sofa->id().value();
        lampId = lamp->id().value();
        highest = source.architecture.maxId().value();
        message = saved(source.architecture);
    }

    static proto::arch::Architecture saved(Architecture& building) {
        proto::arch::Architecture out;
        building.save(&out);
        return out;
    }

    proto::arch::Architecture message;
    std::uint32_t roomId = 0;
    std::uint32_t contourId = 0;
    std::uint32_t cornerId = 0;
    std::uint32_t pathId = 0;
    std::uint32_t pathStartId = 0;
    std::uint32_t pathStartPointId = 0;
    std::uint32_t sofaId = 0;
    std::uint32_t lampId = 0;
    std::uint32_t highest = 0;
};

// ---- Finding stored entries by id ----

inline proto::arch::Identifier* identifierOf(proto::arch::Room& room) {
    return room.mutable_super()->mutable_super()->mutable_super();
}
template <typename Entry> proto::arch::Identifier* identifierOf(Entry& entry) {
    return entry.mutable_super()->mutable_super();
}

template <typename Entries> auto& entry(Entries* entries, std::uint32_t id) {
    for (auto& stored : *entries)
        if (identifierOf(stored)->id().value() == id) return stored;
    ADD_FAILURE() << "no stored entry " << id;
    return *entries->Mutable(0);
}

inline proto::arch::Storey& storeyOf(proto::arch::Architecture& message) {
    return *message.mutable_storeys(0);
}

inline void setId(proto::arch::Identifier* identifier, std::uint32_t id) {
    identifier->mutable_id()->set_value(id);
}

// The building a file is loaded into: a site's building already holding a project (one
// free wall), listened to, with the application and the plan editor stood in for and the
// log captured.
struct Target {
    Target() {
        model_test::PlanBuilder plan(building.storey());
        arch::NodeList* list = plan.list();
        plan.node(list, {0, 0});
        plan.node(list, {2, 0});
        listId = list->id();
        building.architecture.addListener(&listener);
    }
    ~Target() { building.architecture.removeListener(&listener); }

    Architecture::LoadResult load(const proto::arch::Architecture& message,
                                  std::int32_t version = Architecture::kCurrentProtoVersion) {
        return building.architecture.load(message, version);
    }
    Architecture& architecture() { return building.architecture; }
    arch::Storey& storey() { return building.storey(); }
    std::size_t warningsWith(const std::string& part) const {
        std::size_t count = 0;
        for (const platform::LogEntry& entry : capture.at(platform::kLogWarning))
            if (entry.text.find(part) != std::string::npos) ++count;
        return count;
    }
    // Every element of the storey but the wall pieces is found by its own id, in the
    // building's registry and in the storey.
    void expectEveryElementFoundByItsId() {
        for (arch::Element* element : storey().elements()) {
            if (element->asWall() != nullptr) continue;
            ASSERT_TRUE(element->id().isValid()) << element->toString();
            EXPECT_EQ(architecture().findElement(element->id()), element) << element->toString();
            EXPECT_EQ(storey().findElement(element->id()), element) << element->toString();
        }
    }

    struct Listener : arch::ArchitectureListener {
        void storeyAdded(arch::Storey*) override { ++calls; }
        void storeyRemoved(arch::Storey*) override { ++calls; }
        void environmentChanged(arch::Environment*) override { ++calls; }
        int calls = 0;
    };

    Building building;
    // The application and the plan editor, which imported projects are handed to.
    model_test::GroupingApplication application{building.architecture};
    model_test::FakePlanEditor editor{building.architecture};
    Listener listener;
    Id listId;
    platform::ScopedLogCapture capture;
};

inline arch::Node* nodeAt(arch::Storey& storey, math::Vector2<float> position) {
    for (arch::Node* node : storey.nodes())
        if (node->position() == position) return node;
    return nullptr;
}

} // namespace hostile_file
