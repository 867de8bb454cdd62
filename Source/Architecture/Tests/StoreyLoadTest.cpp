// Loading a storey: a generated house saved, loaded and saved again, ids, levels, the
// object the scene cannot make, and anchor sides stored without a height.

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ElementCreation.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Tests/StoreyLoadTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace {

using model_test::at;
using model_test::Building;
using model_test::fasten;
using model_test::makeObject;

proto::arch::Architecture saved(arch::Architecture& building) {
    proto::arch::Architecture message;
    building.save(&message);
    return message;
}

// A building loaded from a message, as a site loads a project.
struct Loaded {
    Loaded(const proto::arch::Architecture& message,
           std::int32_t version = arch::Architecture::kCurrentProtoVersion) {
        building.architecture.load(message, version);
    }
    arch::Storey& storey() { return building.storey(); }

    Building building;
};

// The catalogue's models of the house's objects: a type name, its constraint type and
// its model box.
struct Model {
    const char* typeName;
    int constraintType;
    math::AABB3<float> box;
};

const Model kModels[] = {
    {"sofa", arch::eObjectConstraintTypeFloor, {{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}}},
    {"lamp", arch::eObjectConstraintTypeFloorItem, {{-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.5f}}},
    {"window", arch::eObjectConstraintTypeInWall, {{-0.5f, -0.1f, 0.0f}, {0.5f, 0.1f, 1.2f}}},
    {"pendant", arch::eObjectConstraintTypeCeiling, {{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.3f}}},
    {"rug", arch::eObjectConstraintTypeRoomFloor, {{-1.0f, -0.7f, 0.0f}, {1.0f, 0.7f, 0.01f}}},
    {"roof", arch::eObjectConstraintTypeRoof, {{-3.0f, -2.5f, 0.0f}, {3.0f, 2.5f, 1.5f}}},
    {"hatch", arch::eObjectConstraintTypeInWallOrTopSlab, {{-0.4f, -0.4f, 0.0f}, {0.4f, 0.4f, 0.1f}}},
    {"picture", arch::eObjectConstraintTypeSingleSurface, {{-0.3f, -0.02f, 0.0f}, {0.3f, 0.02f, 0.4f}}},
    {"shelf", arch::eObjectConstraintTypeOnWall, {{-0.4f, -0.15f, 0.0f}, {0.4f, 0.15f, 0.05f}}},
    {"skylight", arch::eObjectConstraintTypeRoofPan, {{-0.4f, -0.4f, 0.0f}, {0.4f, 0.4f, 0.1f}}},
    {"post", arch::eObjectConstraintTypePoint, {{-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 2.0f}}},
};

// The catalogue and the scene as a site has them, knowing the house's models.
struct SceneFakes {
    SceneFakes() {
        for (const Model& model : kModels) {
            catalogue.types[model.typeName] = model.constraintType;
            creation.boxes[model.typeName] = model.box;
        }
    }
    model_test::FakeCatalogue catalogue;
    model_test::FakeElementCreation creation;
};

// A two-level house: a living room and a kitchen side by side on the ground floor,
// sharing their middle wall, a bedroom over the living room (on its control points, at
// the top of its slab), a partition inside the living room and a garden wall outside;
// one object of each constraint type, fastened where it stands to a wall, a room,
// another object or the ground; two wires, two comments and a plan image.
struct House {
    House() : sketch(building) {
        living = sketch.room({{0, 0}, {5, 0}, {5, 4}, {0, 4}});
        kitchen = sketch.room({{5, 0}, {9, 0}, {9, 4}, {5, 4}});
        bedroom = sketch.room({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, 2.75f, 2.4f);
        partition = sketch.path({{1, 2}, {3, 2}});
        garden = sketch.path({{11, 0}, {11, 4}});
        sketch.build();

        arch::Node* livingSouth = living->contour()->findNodeAt({0, 0}, 1e-4f);
        arch::Node* kitchenSouth = kitchen->contour()->findNodeAt({5, 0}, 1e-4f);
        arch::Node* kitchenNorth = kitchen->contour()->findNodeAt({9, 4}, 1e-4f);
        arch::Object* sofa = object(0, at(2, 0.35f, 0));
        fasten(sofa, {{living, "floor", {}}, {livingSouth, "eNodeAnchorSideLeft_side", {}}});
        fasten(object(1, at(2, 0.35f, 1)), {{sofa, "Top_sideOut", {}}});
        fasten(object(2, at(7, 0, 0.9f)), {{kitchenSouth, "eNodeAnchorSideLeft_center", {}}});
        fasten(object(3, at(2.5f, 1, 2.2f)), {{living, "ceiling", {}}});
        fasten(object(4, at(7, 2, 0)), {{kitchen, "floor", {}}});
        arch::Object* roof = object(5, at(2.5f, 2, 5.4f));
        fasten(roof, {{bedroom, "topSlabTop", {}}});
        fasten(object(6, at(1, 1, 2.75f)), {{living, "topSlabTop", {}}});
        fasten(object(7, at(7, 3.88f, 1.5f)), {{kitchenNorth, "eNodeAnchorSideLeft_side", {}}});
        fasten(object(8, at(2, 2.25f, 1.2f)), {{partition->firstNode(), "eNodeAnchorSideLeft_side", {}}});
        fasten(object(9, at(2.5f, 2, 6.9f)), {{roof, "Top_sideOut", {}}});
        fasten(object(10, at(12, 2, 0)), {{nullptr, "Ground", {}}});

        arch::Storey& storey = building.storey();
        for (float x : {1.0f, 7.0f}) {
            arch::WireSnapshot wire;
            wire.startPoint = {x, 0.5f, 0.3f};
            wire.endPoint = {x, 3.5f, 2.2f};
            storey.createWireWithoutCommand(wire);
        }
        const char* notes[] = {"Paint it blue", "Check the window sill"};
        for (int i = 0; i < 2; ++i) {
            arch::CommentSnapshot comment;
            comment.position = {2.0f + 4.0f * static_cast<float>(i), 2, 0};
            comment.text = notes[i];
            comment.color = {0.1f, 0.2f, 0.9f, 1.0f};
            comment.number = i + 1;
            storey.createCommentWithoutCommand(comment);
        }
        arch::PlanSnapshot plan;
        plan.transform = at(4.5f, 2, 0, 0.25f);
        plan.echelle = {12, 9};
        plan.localAABB = arch::planBoxForScale(plan.echelle, false);
        plan.imageRatio = 1.25f;
        plan.opacity = 0.6f;
        plan.typeName = "ground.jpg";
        storey.createPlanWithoutCommand(plan);
    }

    arch::Object* object(int model, const math::Transform3<float>& where) {
        const Model& m = kModels[model];
        return makeObject(building.storey(), m.constraintType, m.box, where, m.typeName);
    }

    Building building;
    model_test::Sketch sketch;
    arch::Room* living = nullptr;
    arch::Room* kitchen = nullptr;
    arch::Room* bedroom = nullptr;
    arch::NodeList* partition = nullptr;
    arch::NodeList* garden = nullptr;
};

// Every wall piece's footprint by its two control points (lower id first) and altitude,
// the ring turned to start at the lower id's point: the pieces run from the control
// point rebuilt first, which loading may rebuild in another order.
using Footprints = std::map<std::tuple<std::uint32_t, std::uint32_t, float>, math::Ring2<float>>;

Footprints footprints(arch::Storey& storey) {
    Footprints out;
    for (arch::Wall* wall : storey.walls()) {
        const std::uint32_t a = wall->controlPoint(0)->id().value();
        const std::uint32_t b = wall->controlPoint(1)->id().value();
        math::Ring2<float> ring = wall->geometry().outer;
        if (a > b) std::rotate(ring.begin(), ring.begin() + 3, ring.end());
        out[{std::min(a, b), std::max(a, b), wall->altitude()}] = ring;
    }
    return out;
}

void expectSameFootprints(const Footprints& expected, const Footprints& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (auto e = expected.begin(), a = actual.begin(); e != expected.end(); ++e, ++a) {
        ASSERT_EQ(e->first, a->first);
        ASSERT_EQ(e->second.size(), a->second.size());
        for (std::size_t i = 0; i < e->second.size(); ++i) {
            EXPECT_NEAR(e->second[i].x, a->second[i].x, 1e-5f);
            EXPECT_NEAR(e->second[i].y, a->second[i].y, 1e-5f);
        }
    }
}

void expectNear(const proto::math::Transform3f& a, const proto::math::Transform3f& b,
                const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(a.position().x(), b.position().x(), 1e-5f);
    EXPECT_NEAR(a.position().y(), b.position().y(), 1e-5f);
    EXPECT_NEAR(a.position().z(), b.position().z(), 1e-5f);
    EXPECT_NEAR(a.orientation().x(), b.orientation().x(), 1e-6f);
    EXPECT_NEAR(a.orientation().y(), b.orientation().y(), 1e-6f);
    EXPECT_NEAR(a.orientation().z(), b.orientation().z(), 1e-6f);
    EXPECT_NEAR(a.orientation().w(), b.orientation().w(), 1e-6f);
    EXPECT_NEAR(a.scale().x(), b.scale().x(), 1e-5f);
    EXPECT_NEAR(a.scale().y(), b.scale().y(), 1e-5f);
    EXPECT_NEAR(a.scale().z(), b.scale().z(), 1e-5f);
}

// Two saves of one model are the same field by field, but for the placements of objects
// and their local placements on surfaces, which are derived again at each load and may
// differ by rounding; those are compared within 1e-5 m and 1e-6 per quaternion component,
// or not at all without `placements`.
void expectSameSave(const proto::arch::Architecture& first, const proto::arch::Architecture& second,
                    bool placements = true) {
    ASSERT_EQ(first.storeys_size(), 1);
    ASSERT_EQ(second.storeys_size(), 1);
    proto::arch::Architecture aligned = second;
    const proto::arch::Storey& a = first.storeys(0);
    proto::arch::Storey* b = aligned.mutable_storeys(0);
    ASSERT_EQ(a.objects_size(), b->objects_size());
    for (int i = 0; i < a.objects_size(); ++i) {
        const std::string name = a.objects(i).type_name();
        if (placements) expectNear(a.objects(i).transform(), b->objects(i).transform(), name);
        *b->mutable_objects(i)->mutable_transform() = a.objects(i).transform();
        ASSERT_EQ(a.objects(i).constraints2_size(), b->objects(i).constraints2_size()) << name;
        for (int j = 0; j < a.objects(i).constraints2_size(); ++j) {
            if (placements)
                expectNear(a.objects(i).constraints2(j).transform(),
                           b->objects(i).constraints2(j).transform(),
                           name + " on " + a.objects(i).constraints2(j).surface_id());
            *b->mutable_objects(i)->mutable_constraints2(j)->mutable_transform() =
                a.objects(i).constraints2(j).transform();
        }
    }
    google::protobuf::util::MessageDifferencer differencer;
    std::string differences;
    differencer.ReportDifferencesToString(&differences);
    EXPECT_TRUE(differencer.Compare(first, aligned)) << differences;
    EXPECT_EQ(first.SerializeAsString(), aligned.SerializeAsString());
}

TEST(Storey, ASavedHouseLoadsAndSavesAgainTheSame) {
    SceneFakes scene;
    House house;
    arch::Storey& original = house.building.storey();
    const std::vector<arch::Wall*> walls = original.walls();
    ASSERT_FALSE(walls.empty());
    const proto::arch::Architecture first = saved(house.building.architecture);

    // Each element once in the field of its kind, and no wall anywhere.
    const proto::arch::Storey& stored = first.storeys(0);
    EXPECT_EQ(static_cast<std::size_t>(stored.nodes_size()), original.nodes().size());
    EXPECT_EQ(static_cast<std::size_t>(stored.node_lists_size()), original.nodeLists().size());
    EXPECT_EQ(static_cast<std::size_t>(stored.control_points_size()), original.controlPoints().size());
    EXPECT_EQ(static_cast<std::size_t>(stored.rooms_size()), original.rooms().size());
    EXPECT_EQ(static_cast<std::size_t>(stored.objects_size()), std::size(kModels));
    EXPECT_EQ(stored.wires_size(), 2);
    EXPECT_EQ(stored.comments_size(), 2);
    EXPECT_EQ(stored.plans_size(), 1);
    const std::size_t entries = stored.nodes_size() + stored.node_lists_size() +
                                stored.control_points_size() + stored.rooms_size() + stored.objects_size() +
                                stored.plans_size() + stored.wires_size() + stored.comments_size();
    EXPECT_EQ(entries, original.elements().size() - walls.size());

    Loaded second(first);
    const proto::arch::Architecture again = saved(second.building.architecture);
    Loaded third(again);
    const proto::arch::Architecture once_more = saved(third.building.architecture);
    expectSameSave(again, once_more);
    // The first load changes nothing stored but the placements, which the house's
    // fastening left to be derived.
    expectSameSave(first, again, false);

    // Each surface entry, read back on its surface, places its object where it stands.
    for (arch::Object* object : second.storey().objects()) {
        SCOPED_TRACE(object->typeName());
        const math::Transform3<float> placed = object->transform();
        for (const arch::ObjectConstraint2& entry : object->constraints2()) {
            const math::Vector3<float> there = object->worldTransform(entry, object->modelBox()).position;
            EXPECT_NEAR(there.x, placed.position.x, 1e-4f) << entry.surfaceId;
            EXPECT_NEAR(there.y, placed.position.y, 1e-4f) << entry.surfaceId;
            EXPECT_NEAR(there.z, placed.position.z, 1e-4f) << entry.surfaceId;
        }
    }
    // The walls come back from the control points as they were.
    expectSameFootprints(footprints(original), footprints(third.storey()));
    // Every object was made by the scene, without command, with its catalogue type.
    ASSERT_EQ(scene.creation.asked.size(), 2 * std::size(kModels));
    for (std::size_t i = 0; i < scene.creation.asked.size(); ++i) {
        EXPECT_FALSE(scene.creation.askedWithCommand[i]);
        EXPECT_EQ(scene.creation.asked[i].constraintType, kModels[i % std::size(kModels)].constraintType);
    }
}

TEST(Architecture, LoadedIdsContinueAboveTheHighestStored) {
    Building source;
    model_test::PlanBuilder plan(source.storey());
    arch::NodeList* path = plan.list();
    plan.node(path, {0, 0});
    plan.node(path, {3, 0});
    proto::arch::Architecture message = saved(source.architecture);
    // The last node of the path carries the highest id of the file.
    message.mutable_storeys(0)->mutable_nodes(1)->mutable_super()->mutable_super()->mutable_id()->set_value(
        57);
    for (proto::arch::Id& id : *message.mutable_storeys(0)->mutable_node_lists(0)->mutable_node_ids())
        if (id.value() == path->lastNode()->id().value()) id.set_value(57);
    for (proto::arch::ControlPoint& point : *message.mutable_storeys(0)->mutable_control_points())
        for (proto::arch::Id& id : *point.mutable_node_ids())
            if (id.value() == path->lastNode()->id().value()) id.set_value(57);

    Loaded loaded(message);
    ASSERT_NE(loaded.storey().findNode(arch::Id(57)), nullptr);
    EXPECT_EQ(loaded.storey().findNode(arch::Id(57))->nodeList()->nodeCount(), 2u);
    EXPECT_EQ(loaded.building.architecture.maxId(), arch::Id(57));
    EXPECT_EQ(loaded.building.architecture.newId(), arch::Id(58));
}

TEST(Architecture, SavedLevelsKeepTheirNamesAndStatusesThroughTheStorey) {
    Building source;
    model_test::Sketch sketch(source);
    sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2.75f, 2.4f);
    sketch.build();
    arch::Architecture& architecture = source.architecture;
    ASSERT_EQ(architecture.storeyDescs().size(), 3u) << "the ground, the first floor and the roof space";
    architecture.storeyDescs()[0]->name = "Rez-de-chaussée";
    architecture.setStoreyDescStatus(0, 2);
    architecture.storeyDescs()[1]->name = "Étage";
    architecture.setStoreyDescStatus(1, 2);
    architecture.setStoreyDescStatus(2, 0);
    const proto::arch::Architecture message = saved(architecture);

    Loaded loaded(message);
    const std::vector<arch::StoreyDesc*>& levels = loaded.building.architecture.storeyDescs();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]->name, "Rez-de-chaussée");
    EXPECT_EQ(levels[0]->status, 2);
    EXPECT_EQ(levels[1]->altitude, 2.75f);
    EXPECT_EQ(levels[1]->name, "Étage");
    EXPECT_EQ(levels[1]->status, 2);
    EXPECT_EQ(levels[2]->status, 0);
    EXPECT_EQ(levels[2]->name, "");
}

// The scene cannot make an object whose model is missing here. From a file of the
// current version its message goes back into the next save, unchanged and in its place
// among the objects, and its id is never handed out again; a later load with the model
// back makes it.
TEST(Storey, AnObjectTheSceneCannotMakeIsSavedAgainInItsPlace) {
    SceneFakes scene;
    Building source;
    arch::Storey& storey = source.storey();
    makeObject(storey, arch::eObjectConstraintTypeFloor, kModels[0].box, at(1, 1, 0), "sofa");
    arch::Object* missing =
        makeObject(storey, arch::eObjectConstraintTypeFloorItem, kModels[1].box, at(2, 1, 0), "lamp");
    missing->setMaterialsWithoutCommand({{"shade", "linen"}});
    fasten(missing, {{nullptr, "Ground", {}}});
    makeObject(storey, arch::eObjectConstraintTypeFloor, kModels[0].box, at(3, 1, 0), "sofa");
    const arch::Id missingId = missing->id();
    const proto::arch::Architecture message = saved(source.architecture);
    const proto::arch::Object& stored = message.storeys(0).objects(1);

    scene.creation.missingModels = {"lamp"};
    platform::ScopedLogCapture capture;
    Loaded loaded(message);
    ASSERT_EQ(loaded.storey().objects().size(), 2u);
    const std::vector<platform::LogEntry> errors = capture.at(platform::kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Null object \"lamp\"");
    const std::vector<platform::LogEntry> warnings = capture.at(platform::kLogWarning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("is kept"), std::string::npos) << warnings[0].text;

    // No new element takes its id.
    arch::Architecture& building = loaded.building.architecture;
    EXPECT_TRUE(building.isIdUsed(missingId));
    arch::Object* added =
        makeObject(loaded.storey(), arch::eObjectConstraintTypeFloor, kModels[0].box, at(5, 1, 0), "sofa");
    EXPECT_GT(added->id(), missingId);

    const proto::arch::Architecture next = saved(building);
    ASSERT_EQ(next.storeys(0).objects_size(), 4);
    EXPECT_EQ(next.storeys(0).objects(1).SerializeAsString(), stored.SerializeAsString());
    EXPECT_EQ(next.storeys(0).objects(0).type_name(), "sofa");
    EXPECT_EQ(next.storeys(0).objects(2).type_name(), "sofa");

    scene.creation.missingModels.clear();
    Loaded restored(next);
    arch::Object* back = restored.storey().findObject(missingId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->typeName(), "lamp");
    EXPECT_EQ(back->materials(), (std::map<std::string, std::string>{{"shade", "linen"}}));
    EXPECT_NEAR(back->transform().position.x, 2.0f, 1e-5f);
}

// Only the current version's messages are kept: an older file's object holds values its
// object would have converted, so the save could not write it back as it is.
TEST(Storey, AnOlderFilesObjectTheSceneCannotMakeIsReportedAndDropped) {
    SceneFakes scene;
    Building source;
    makeObject(source.storey(), arch::eObjectConstraintTypeFloorItem, kModels[1].box, at(2, 1, 0), "lamp");
    const proto::arch::Architecture message = saved(source.architecture);

    scene.creation.missingModels = {"lamp"};
    platform::ScopedLogCapture capture;
    Loaded loaded(message, 8);
    EXPECT_TRUE(loaded.storey().objects().empty());
    const std::vector<platform::LogEntry> warnings = capture.at(platform::kLogWarning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("cannot be kept"), std::string::npos) << warnings[0].text;
    EXPECT_EQ(saved(loaded.building.architecture).storeys(0).objects_size(), 0);
}

// A side stored without a height (not a number) takes the other side's height; with
// neither, the file's default height. Every anchor of a two-node path gets the pair.
TEST(Storey, AnchorSidesWithoutAHeightTakeTheOtherSideOrTheDefault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float left;
        float right;
        float expected;
    };
    const Case cases[] = {
        {"left missing", nan, 2.5f, 2.5f},
        {"both missing: the file's default height", nan, nan, 3.1f},
        {"right missing", 2.5f, nan, 2.5f},
        {"both stored: the larger", 2.4f, 2.6f, 2.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building source;
        model_test::PlanBuilder plan(source.storey());
        arch::NodeList* path = plan.list();
        plan.node(path, {0, 0});
        plan.node(path, {3, 0});
        proto::arch::Architecture message = saved(source.architecture);
        message.set_default_height(3.1f);
        for (proto::arch::Node& node : *message.mutable_storeys(0)->mutable_nodes()) {
            for (proto::arch::NodeAnchor* anchor : {node.mutable_prev_anchor(), node.mutable_next_anchor()}) {
                anchor->mutable_left_side()->set_height(c.left);
                anchor->mutable_right_side()->set_height(c.right);
            }
        }

        Loaded loaded(message);
        ASSERT_EQ(loaded.storey().nodes().size(), 2u);
        for (arch::Node* node : loaded.storey().nodes())
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                    EXPECT_EQ(node->anchorSide(anchor, side)->height(), c.expected);
        for (arch::Wall* wall : loaded.storey().walls()) EXPECT_EQ(wall->height(), c.expected);
    }
}

} // namespace
