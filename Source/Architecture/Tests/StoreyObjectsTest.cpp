// Destroying objects in the building: what stands on a roof goes with it, what stands on
// anything else is re-placed, every link to the object is let go, and undo gives back
// the object, its constraints and its place in its supports' lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Architecture/Commands/CreateObjectCommand.h"
#include "Architecture/Commands/DestroyObjectCommand.h"
#include "Architecture/Tests/ObjectTestSupport.h"

namespace {

using arch::Object;
using model_test::FurnishedRoom;
using model_test::names;
using model_test::shallow;
using testing::UnorderedElementsAre;

void expectNear(const math::Vector3<float>& actual, const math::Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A roof on the ground carrying a dormer (a roof too) that carries a vent; the vent also
// leans on the roof, so the dormer's destruction takes it before the roof comes to it.
TEST(Storey, DestroyingARoofTakesWhatStandsOnItRecursively) {
    FurnishedRoom f;
    arch::Storey& storey = f.storey();
    const math::AABB3<float> box{{-1, -1, 0}, {1, 1, 1}};
    Object* roof =
        model_test::makeObject(storey, arch::eObjectConstraintTypeRoof, box, model_test::at(8, 8, 0));
    model_test::fasten(roof, {{nullptr, "Ground", {}}});
    Object* dormer =
        model_test::makeObject(storey, arch::eObjectConstraintTypeRoof, box, model_test::at(8, 8, 1));
    model_test::fasten(dormer, {{roof, "Top_sideOut", {}}});
    Object* vent =
        model_test::makeObject(storey, arch::eObjectConstraintTypeFloor, box, model_test::at(8, 8, 2));
    model_test::fasten(vent, {{dormer, "Top_sideOut", {}}, {roof, "Top_sideIn", {}}});
    const std::vector<arch::Id> ids{roof->id(), dormer->id(), vent->id()};
    std::vector<std::vector<arch::ShallowObjectConstraint2>> before;
    for (Object* object : {roof, dormer, vent}) before.push_back(shallow(object));
    f.building.openGroup();

    storey.destroyObject(roof);
    for (arch::Id id : ids) EXPECT_EQ(storey.findObject(id), nullptr);
    EXPECT_EQ(storey.objects().size(), 3u) << "the room's own objects stay";

    f.building.history.undo();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Object* back = storey.findObject(ids[i]);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(shallow(back), before[i]);
    }
    EXPECT_THAT(storey.findObject(ids[0])->objects(),
                UnorderedElementsAre(storey.findObject(ids[1]), storey.findObject(ids[2])));
    EXPECT_EQ(storey.findObject(ids[1])->objects(), std::vector<Object*>{storey.findObject(ids[2])});
}

// The sofa stands on the floor and against a wall, and carries the lamp.
TEST(Storey, DestroyingAnObjectReplacesWhatStandsOnItAndUndoGivesEveryConstraintBack) {
    FurnishedRoom f;
    arch::Storey& storey = f.storey();
    const arch::Id sofa = f.sofa->id();
    const auto sofaBefore = shallow(f.sofa);
    const auto lampBefore = shallow(f.lamp);
    const math::Vector3<float> lampPlace = f.lamp->transform().position;
    f.building.openGroup();

    storey.destroyObject(f.sofa);
    EXPECT_EQ(storey.findObject(sofa), nullptr);
    EXPECT_EQ(f.room->objects(), std::vector<Object*>{f.rug});
    EXPECT_TRUE(f.south->objects().empty());
    EXPECT_TRUE(f.lamp->constraints2().empty()) << "nothing else touches the lamp";
    expectNear(f.lamp->transform().position, lampPlace);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "undo" : "undo after a redo");
        f.building.history.undo();
        Object* back = storey.findObject(sofa);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(shallow(back), sofaBefore) << "the floor and the wall";
        EXPECT_THAT(f.room->objects(), UnorderedElementsAre(back, f.rug));
        EXPECT_EQ(f.south->objects(), std::vector<Object*>{back});
        EXPECT_EQ(shallow(f.lamp), lampBefore);
        EXPECT_EQ(back->objects(), std::vector<Object*>{f.lamp});
        expectNear(f.lamp->transform().position, lampPlace);
        f.building.history.redo();
        EXPECT_EQ(storey.findObject(sofa), nullptr);
        EXPECT_FALSE(names(f.lamp, back));
    }
}

// Destroyed without command, the object leaves every list; what rests on it is re-placed
// when asked, and otherwise stays where it is, its entry on the object naming nothing.
TEST(Storey, DestroyingAnObjectWithoutCommandLetsGoOfEveryLink) {
    for (bool detach : {true, false}) {
        SCOPED_TRACE(detach ? "re-placing" : "leaving in place");
        FurnishedRoom f;
        const math::Vector3<float> lampPlace = f.lamp->transform().position;
        Object* sofa = f.sofa;
        f.storey().destroyObjectWithoutCommand(sofa, detach);
        EXPECT_EQ(f.room->objects(), std::vector<Object*>{f.rug});
        EXPECT_TRUE(f.south->objects().empty());
        EXPECT_FALSE(names(f.lamp, sofa));
        if (detach) {
            EXPECT_TRUE(f.lamp->constraints2().empty());
        } else {
            ASSERT_EQ(f.lamp->constraints2().size(), 1u);
            EXPECT_EQ(f.lamp->constraints2()[0].element, nullptr);
            EXPECT_EQ(f.lamp->constraints2()[0].surfaceId, "Top_sideOut");
        }
        expectNear(f.lamp->transform().position, lampPlace);
    }
}

// The older attachments that name the object: one stands against it, another touches it
// with a second side. They let go of it when it goes, and get it back on undo.
TEST(Storey, DestroyingAnObjectReleasesTheAttachmentsThatNameIt) {
    FurnishedRoom f;
    arch::Storey& storey = f.storey();
    const arch::Id sofa = f.sofa->id();
    arch::ObjectConstraint against;
    against.object = f.sofa;
    against.objectSide = arch::eObjectSideFront;
    f.lamp->setConstraintValue(arch::ShallowObjectConstraint(against));
    arch::ObjectConstraint beside;
    beside.nodeList = f.room->contour();
    beside.secondaryObject = f.sofa;
    f.rug->setConstraintValue(arch::ShallowObjectConstraint(beside));
    ASSERT_THAT(f.sofa->constrainedObjects(), UnorderedElementsAre(f.lamp, f.rug));
    f.building.openGroup();

    storey.destroyObject(f.sofa);
    EXPECT_EQ(f.lamp->constraint().object, nullptr);
    EXPECT_EQ(f.rug->constraint().secondaryObject, nullptr);
    EXPECT_EQ(f.rug->constraint().nodeList, f.room->contour()) << "the rest of the attachment stays";

    f.building.history.undo();
    Object* back = storey.findObject(sofa);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(f.lamp->constraint().object, back);
    EXPECT_EQ(f.rug->constraint().secondaryObject, back);
    EXPECT_THAT(back->constrainedObjects(), UnorderedElementsAre(f.lamp, f.rug));

    // Without command the same links are let go, so none points at the deleted object.
    storey.destroyObjectWithoutCommand(back, true);
    EXPECT_EQ(f.lamp->constraint().object, nullptr);
    EXPECT_EQ(f.rug->constraint().secondaryObject, nullptr);
}

// The destroy command pushed on its own keeps the object's constraints in its snapshot,
// by id; the create command makes an object with the constraints of its snapshot. Either
// way the object is back in its supports' lists.
TEST(DestroyObjectCommand, UndoMakesTheObjectAgainWithItsConstraints) {
    FurnishedRoom f;
    arch::Storey& storey = f.storey();
    arch::ObjectConstraint inRoom;
    inRoom.nodeList = f.room->contour();
    f.sofa->setConstraintValue(arch::ShallowObjectConstraint(inRoom));
    const arch::Id sofa = f.sofa->id();
    const auto before = shallow(f.sofa);
    const arch::ObjectSnapshot snapshot(*f.sofa);
    EXPECT_EQ(snapshot.constraints2, before);
    EXPECT_EQ(snapshot.constraint.nodeList, f.room->contour()->id());
    f.building.openGroup();

    f.building.architecture.pushCommand(std::make_unique<arch::DestroyObjectCommand>(f.sofa, &storey));
    EXPECT_TRUE(f.south->objects().empty());
    EXPECT_EQ(f.room->contour()->objects(), std::vector<Object*>{});
    f.building.history.undo();
    Object* back = storey.findObject(sofa);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(shallow(back), before);
    EXPECT_EQ(back->constraint().nodeList, f.room->contour());
    EXPECT_EQ(f.south->objects(), std::vector<Object*>{back});
    EXPECT_THAT(f.room->objects(), UnorderedElementsAre(back, f.rug));
    EXPECT_EQ(f.room->contour()->objects(), std::vector<Object*>{back});
}

TEST(CreateObjectCommand, RedoMakesTheObjectWithTheSnapshotsConstraints) {
    FurnishedRoom f;
    arch::Storey& storey = f.storey();
    arch::ObjectSnapshot stool;
    stool.typeName = "stool";
    stool.constraintType = arch::eObjectConstraintTypeFloor;
    stool.modelBox = FurnishedRoom::kLampBox;
    stool.transform = model_test::at(3.5f, 3.5f, 0);
    stool.constraints2 = {
        arch::ShallowObjectConstraint2(f.room->id(), "floor", model_test::at(1.5f, 1.5f, 0))};
    f.building.openGroup();

    const arch::Id id = storey.createObject(stool)->id();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "made" : "made again");
        Object* made = storey.findObject(id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(shallow(made), stool.constraints2);
        EXPECT_THAT(f.room->objects(), UnorderedElementsAre(f.sofa, f.rug, made));
        expectNear(made->transform().position, {3.5f, 3.5f, 0});
        f.building.history.undo();
        EXPECT_EQ(storey.findObject(id), nullptr);
        EXPECT_THAT(f.room->objects(), UnorderedElementsAre(f.sofa, f.rug));
        f.building.history.redo();
    }
}

} // namespace
